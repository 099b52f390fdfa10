# The Debian package of the installed game (scripts/package runs CPack on
# the package preset's build). The libraries it needs are read from the
# binary by dpkg-shlibdeps; what it opens by name at run time (the OpenGL
# libraries SDL loads, the font) is named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME salon)
set(CPACK_PACKAGE_VENDOR "Velvet Lane")
set(SALON_PACKAGE_MAINTAINER "Velvet Lane <salon@velvetlane.games>" CACHE STRING "The package's maintainer, name and address")
set(CPACK_PACKAGE_CONTACT ${SALON_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "first-person hair-salon game")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Walk through a hair salon, hang an apron on each customer, take scissors, razor, trimmer or foam brush "
    "from the racks with two hands, and cut the customer's hair with your finger while the camera circles "
    "the head. Ten levels of customers against the clock. Made for touch screens; plays with a game "
    "controller or the mouse and keyboard too.")
set(CPACK_PACKAGE_HOMEPAGE_URL ${SALON_HOMEPAGE})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libgl1, libegl1, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
include(CPack)

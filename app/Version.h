#pragma once
// The version the binary reports: the project's version, and the commit it
// was built from when the build ran in a git checkout, e.g.
// "0.1.0 (commit 9a0f9aa1b2c3)".

namespace salon {

const char* VersionText();

}  // namespace salon

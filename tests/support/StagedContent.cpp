// Linked into every test program: the shipped files the tests read (the
// level file, ...) are the ones this build staged, as the game in the build
// tree finds them; a test program does not sit where the game's binary does.
#include "engine/platform/ContentFolder.h"

namespace {

struct UseStagedContent {
    UseStagedContent() { engine::ContentFolder::Use(SALON_STAGED_CONTENT); }
} const kUseStagedContent;

}  // namespace

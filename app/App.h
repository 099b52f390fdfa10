#pragma once

#include "app/Options.h"

namespace salon {

// Runs the game with the given options; returns the process exit code.
int RunApp(const Options& options);

}  // namespace salon

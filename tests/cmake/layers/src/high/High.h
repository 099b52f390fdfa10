#pragma once
#include "src/low/Low.h"

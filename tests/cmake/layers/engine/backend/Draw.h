#pragma once
#include "engine/core/Core.h"
#include "engine/render/Records.h"

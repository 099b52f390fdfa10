#pragma once
// Marks a held object as a knife: chopping wants one in the right hand.

#include "engine/core/Component.h"

namespace salon {

class Knife : public engine::Component {};

}  // namespace salon

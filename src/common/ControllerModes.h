#pragma once
// The two ways the player acts: walking with the hands, or cutting with the
// orbit camera around a seated customer.

namespace salon {

enum class ControllerModes { HandsControlMode = 0, BarberMode = 1 };

}  // namespace salon

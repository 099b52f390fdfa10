#pragma once
// Numbers read from text that people write or that comes from outside: the
// command line, the level file, input recordings. One rule for all of them,
// so a value that one reader takes is never refused by another: the whole
// text is the number, written in the C locale, with no spaces around it, no
// '+' sign and no hexadecimal form. A value outside the range of the type the
// caller asks for, or one that is not finite, is refused, so a range check
// that follows always sees the value that will be used. Readers whose syntax
// allows spaces around a value (key = value lines) trim them first.

#include <cstdint>
#include <string_view>

namespace engine {

// Each returns false and leaves out unchanged when the text is not a number
// of that type.
bool ParseNumber(std::string_view text, int& out);
bool ParseNumber(std::string_view text, long long& out);
bool ParseNumber(std::string_view text, uint64_t& out);
bool ParseNumber(std::string_view text, float& out);
bool ParseNumber(std::string_view text, double& out);

}  // namespace engine

#include "engine/core/NumberParse.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

namespace engine {
namespace {

template <class T>
bool ParseWhole(std::string_view text, T& out) {
    if (text.empty()) return false;
    T value{};
    // from_chars takes no leading spaces, no '+' and no "0x", and reports a
    // value that does not fit the type (for floats: one that would round to
    // zero or infinity) as out of range, whatever the locale.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

}  // namespace

bool ParseNumber(std::string_view text, int& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, long long& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, uint64_t& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, float& out) { return ParseWhole(text, out); }
bool ParseNumber(std::string_view text, double& out) { return ParseWhole(text, out); }

}  // namespace engine

#pragma once
// Typed-out texts advance one character at a time. Player-entered names can
// carry multi-byte characters, so a "character" is a whole UTF-8 sequence:
// cutting one in half would show a broken glyph for a frame.

#include <cstddef>
#include <string_view>

namespace salon {

// Bytes of the character that starts at `pos` (1 for a stray byte).
inline size_t Utf8CharLength(std::string_view s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    size_t n = 1;
    if (lead >= 0xF0 && lead < 0xF8) n = 4;
    else if (lead >= 0xE0) n = lead < 0xF0 ? 3 : 1;
    else if (lead >= 0xC0) n = 2;
    if (pos + n > s.size()) return 1;
    for (size_t i = 1; i < n; ++i)
        if ((static_cast<unsigned char>(s[pos + i]) & 0xC0) != 0x80) return 1;
    return n;
}

}  // namespace salon

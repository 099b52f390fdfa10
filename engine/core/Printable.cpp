#include "engine/core/Printable.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 character at the start of s, or 0 when the
// bytes there are not one (stray continuation bytes, overlong forms,
// surrogates, code points past U+10FFFF, a sequence cut short).
size_t Utf8Length(std::string_view s) {
    const auto b = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (s.size() < n || b(1) < lo || b(1) > hi) return 0;
    for (size_t i = 2; i < n; ++i)
        if ((b(i) & 0xC0) != 0x80) return 0;
    return n;
}

void AppendHex(std::string& out, unsigned char c) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Bytes of the character at the start of rest when it may be printed as it
// is, or 0 when it must be escaped.
size_t PrintableLength(std::string_view rest) {
    const auto c = static_cast<unsigned char>(rest[0]);
    if (c < 0x20 || c == 0x7F) return 0;
    const size_t n = Utf8Length(rest);
    // U+0080 to U+009F: the C1 controls, which some terminals obey.
    if (n == 2 && c == 0xC2 && static_cast<unsigned char>(rest[1]) < 0xA0) return 0;
    return n;
}

}  // namespace

bool IsPrintable(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const size_t n = PrintableLength(text.substr(i));
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Printable(std::string_view text, size_t maxBytes) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (i >= maxBytes) {
            out += "...";
            break;
        }
        const std::string_view rest = text.substr(i);
        const size_t n = PrintableLength(rest);
        if (n == 0) {
            // A C1 control is two bytes; both are shown.
            const size_t bad = Utf8Length(rest) == 2 ? 2 : 1;
            for (size_t k = 0; k < bad; ++k) AppendHex(out, static_cast<unsigned char>(rest[k]));
            i += bad;
        } else {
            out.append(rest.substr(0, n));
            i += n;
        }
    }
    return out;
}

}  // namespace engine

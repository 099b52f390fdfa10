/*
 * Builds JSON text by appending to one string, without a tree in between. Each adder of JsonObject
 * first calls Key, which writes the comma, quoted key and colon, then appends its value and
 * returns the object for chaining. body_ holds the members without the outer braces, which str()
 * adds.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <cstdio>

namespace engine {

void AppendJsonString(std::string& out, std::string_view s) {
    out += '"';
    // Bytes are read unsigned so that those of UTF-8 sequences, 0x80 and up, pass through
    // unchanged instead of counting as negative control codes.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// JSON has no NaN or infinity, so they become null. 3.0 gives 3 and 0.1234567 gives 0.123457; from
// 1e15 on, whole numbers take the exponent form too, as in 1e+15.
std::string FormatJsonNumber(double v) {
    if (!std::isfinite(v)) return "null";
    char buf[32];
    if (v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v);
    } else {
        std::snprintf(buf, sizeof buf, "%.6g", v);
    }
    return buf;
}

void JsonObject::Key(std::string_view key) {
    // An empty body_ means this is the first member; repeated keys are not detected.
    if (!body_.empty()) body_ += ',';
    AppendJsonString(body_, key);
    body_ += ':';
}

JsonObject& JsonObject::Str(std::string_view key, std::string_view value) {
    Key(key);
    AppendJsonString(body_, value);
    return *this;
}
JsonObject& JsonObject::Num(std::string_view key, double value) {
    Key(key);
    body_ += FormatJsonNumber(value);
    return *this;
}
// Avoids double, which cannot hold every integer beyond 2^53 exactly.
JsonObject& JsonObject::Int(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}
JsonObject& JsonObject::Bool(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}
JsonObject& JsonObject::Raw(std::string_view key, std::string_view json) {
    Key(key);
    body_ += json;
    return *this;
}
JsonObject& JsonObject::NumArray(std::string_view key, const std::vector<double>& values) {
    Key(key);
    body_ += '[';
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) body_ += ',';
        body_ += FormatJsonNumber(values[i]);
    }
    body_ += ']';
    return *this;
}

}  // namespace engine

#pragma once
// Reads one field of a trace line as it is written: the text after
// "key": up to the next comma or closing brace (quotes kept on strings).
// Trace lines are flat objects of numbers, booleans and plain strings, so
// this is all a play's checks need.

#include <string>

namespace salon::testing {

inline std::string TraceField(const std::string& line, const std::string& key) {
    const size_t at = line.find("\"" + key + "\":");
    if (at == std::string::npos) return {};
    size_t b = at + key.size() + 3, e = b;
    while (e < line.size() && line[e] != ',' && line[e] != '}') ++e;
    return line.substr(b, e - b);
}

}  // namespace salon::testing

#pragma once
// Reads what a run traced. Every trace line is one JSON object,
// {"t":<game time>,"frame":<n>,"kind":...} with the fields of its kind; the
// lines are parsed as JSON and found by the values of their fields.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace salon::testing {

using Json = nlohmann::json;

// One line parsed. A line that is not a JSON object fails the test reading
// it and reads as an empty object.
inline Json ParseTraceLine(const std::string& line) {
    Json j = Json::parse(line, nullptr, false);
    if (j.is_object()) return j;
    ADD_FAILURE() << "a trace line that is not a JSON object: " << line;
    return Json::object();
}

// Whether the line holds every field of `fields` (an object) with an equal
// value: HasFields(line, {{"kind", "toast"}, {"text", "Time Up"}}).
inline bool HasFields(const Json& line, const Json& fields) {
    for (const auto& [key, value] : fields.items()) {
        auto it = line.find(key);
        if (it == line.end() || *it != value) return false;
    }
    return true;
}

// A field of a line, null when the line has none.
inline const Json& Field(const Json& line, const std::string& key) {
    static const Json none;
    if (!line.is_object()) return none;
    auto it = line.find(key);
    return it == line.end() ? none : *it;
}

// The kind of a line, empty when it has none.
inline std::string KindOf(const Json& line) {
    const Json& kind = Field(line, "kind");
    return kind.is_string() ? kind.get<std::string>() : std::string();
}

// The game time of a line.
inline double TimeOf(const Json& line) { return line.value("t", 0.0); }

// The lines of a trace, as written and parsed.
class TraceLines {
public:
    TraceLines() = default;
    explicit TraceLines(std::vector<std::string> raw) : raw_(std::move(raw)) {
        parsed_.reserve(raw_.size());
        for (const std::string& l : raw_) parsed_.push_back(ParseTraceLine(l));
    }
    // Every line of the trace file at `path`; none when it cannot be read.
    static TraceLines ReadFile(const std::string& path) {
        std::vector<std::string> raw;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) raw.push_back(line);
        return TraceLines(std::move(raw));
    }

    const std::vector<std::string>& raw() const { return raw_; }
    const std::vector<Json>& lines() const { return parsed_; }
    size_t size() const { return parsed_.size(); }

    // The lines that hold the fields, in order.
    std::vector<const Json*> All(const Json& fields) const {
        std::vector<const Json*> out;
        for (const Json& l : parsed_)
            if (HasFields(l, fields)) out.push_back(&l);
        return out;
    }
    // The first line that holds the fields, at game time `from` or later.
    const Json* First(const Json& fields, double from = -1.0) const {
        for (const Json& l : parsed_)
            if (TimeOf(l) >= from && HasFields(l, fields)) return &l;
        return nullptr;
    }
    // The last line that holds the fields.
    const Json* Last(const Json& fields) const {
        for (auto it = parsed_.rbegin(); it != parsed_.rend(); ++it)
            if (HasFields(*it, fields)) return &*it;
        return nullptr;
    }

private:
    std::vector<std::string> raw_;
    std::vector<Json> parsed_;
};

}  // namespace salon::testing

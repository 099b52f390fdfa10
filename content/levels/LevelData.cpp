#include "content/levels/LevelData.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "src/gameplay/LevelManager.h"

namespace salon {

namespace {

std::string_view Trim(std::string_view s) {
    const auto notSpace = [](char c) { return c != ' ' && c != '\t' && c != '\r'; };
    while (!s.empty() && !notSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && !notSpace(s.back())) s.remove_suffix(1);
    return s;
}

// Key names compare without regard to case or repeated spaces.
std::string NormaliseKey(std::string_view key) {
    std::string out;
    bool space = false;
    for (char c : key) {
        if (c == ' ' || c == '\t') {
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

bool ParseInt(std::string_view s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseFloat(std::string_view s, float& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

enum Key { kCustomers, kMinimumAccuracy, kOptimalTime, kCustomerTime, kChairs, kHairDensity, kKeyCount };
constexpr const char* kKeyNames[kKeyCount] = {"customers",     "minimum accuracy", "optimal time",
                                              "customer time", "chairs",           "hair density"};

struct Section {
    LevelData data;
    bool seen[kKeyCount] = {};
};

}  // namespace

const LevelData* LevelTable::Find(int level) const {
    for (const LevelData& d : levels)
        if (d.level == level) return &d;
    return nullptr;
}

bool ParseLevelTable(std::string_view text, std::string_view fileName, LevelTable& out, std::string& error) {
    out = {};
    const std::string file(fileName);
    std::vector<Section> sections;
    auto fail = [&](int line, const std::string& what) {
        error = file + ":" + std::to_string(line) + ": " + what;
        out = {};
        return false;
    };
    // Ends a section: every key must have been given.
    auto close = [&](int line) -> bool {
        if (sections.empty()) return true;
        const Section& s = sections.back();
        for (int k = 0; k < kKeyCount; ++k)
            if (!s.seen[k])
                return fail(line, "level " + std::to_string(s.data.level) + " (from line " +
                                      std::to_string(s.data.line) + ") has no '" + kKeyNames[k] + "'");
        return true;
    };

    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        if (line.front() == '[') {
            if (line.back() != ']') return fail(lineNo, "a section header must end with ']'");
            const std::string head = NormaliseKey(Trim(line.substr(1, line.size() - 2)));
            if (head.rfind("level ", 0) != 0)
                return fail(lineNo, "expected a section '[level N]', got '" + std::string(line) + "'");
            int n = 0;
            if (!ParseInt(Trim(std::string_view(head).substr(6)), n) || n < 1 || n > kLevelCount)
                return fail(lineNo, "the level number must be a whole number from 1 to " + std::to_string(kLevelCount) +
                                        ", got '" + std::string(line) + "'");
            for (const Section& s : sections)
                if (s.data.level == n)
                    return fail(lineNo, "level " + std::to_string(n) + " is given twice (first at line " +
                                            std::to_string(s.data.line) + ")");
            if (!close(lineNo)) return false;
            Section s;
            s.data.level = n;
            s.data.line = lineNo;
            sections.push_back(s);
            continue;
        }

        const size_t eq = line.find('=');
        if (eq == std::string_view::npos)
            return fail(lineNo, "expected 'key = value', got '" + std::string(line) + "'");
        if (sections.empty()) return fail(lineNo, "a value comes before the first '[level N]' section");
        const std::string key = NormaliseKey(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        int k = 0;
        while (k < kKeyCount && key != kKeyNames[k]) ++k;
        if (k == kKeyCount) return fail(lineNo, "unknown key '" + key + "'");
        Section& s = sections.back();
        if (s.seen[k]) return fail(lineNo, "'" + key + "' is given twice for level " + std::to_string(s.data.level));
        s.seen[k] = true;
        LevelData& d = s.data;
        const std::string shown = "'" + std::string(value) + "'";
        switch (k) {
            case kCustomers:
                if (!ParseInt(value, d.customers) || d.customers < 1 || d.customers > 100)
                    return fail(lineNo, "customers must be a whole number from 1 to 100, got " + shown);
                break;
            case kMinimumAccuracy:
                if (!ParseFloat(value, d.minimumAccuracy) || d.minimumAccuracy < 0 || d.minimumAccuracy > 100)
                    return fail(lineNo, "minimum accuracy must be a percentage from 0 to 100, got " + shown);
                break;
            case kOptimalTime:
                if (!ParseFloat(value, d.optimalTime) || d.optimalTime < 0)
                    return fail(lineNo, "optimal time must be a number of seconds, 0 or more, got " + shown);
                break;
            case kCustomerTime:
                if (!ParseFloat(value, d.customerTime) || d.customerTime <= 0)
                    return fail(lineNo, "customer time must be a number of seconds above 0, got " + shown);
                break;
            case kChairs:
                if (!ParseInt(value, d.chairs) || d.chairs < 1 || d.chairs > 4)
                    return fail(lineNo, "chairs must be a whole number from 1 to 4, got " + shown);
                break;
            case kHairDensity:
                if (!ParseFloat(value, d.hairDensity) || d.hairDensity <= 0 || d.hairDensity > 4)
                    return fail(lineNo, "hair density must be a number above 0 and at most 4, got " + shown);
                break;
        }
    }
    if (!close(lineNo)) return false;

    for (int n = 1; n <= kLevelCount; ++n) {
        const Section* found = nullptr;
        for (const Section& s : sections)
            if (s.data.level == n) found = &s;
        if (!found) return fail(lineNo, "level " + std::to_string(n) + " is missing");
        const LevelData& d = found->data;
        // After the first level a new customer never takes the chair of the
        // one before, so serving several needs a second chair.
        if (n > 1 && d.customers > 1 && d.chairs < 2)
            return fail(d.line, "level " + std::to_string(n) + " brings " + std::to_string(d.customers) +
                                    " customers but has only " + std::to_string(d.chairs) +
                                    " chair; it needs at least 2 chairs to seat them");
        out.levels.push_back(d);
    }
    out.file = file;
    return true;
}

bool LoadLevelTable(const std::string& path, LevelTable& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        out = {};
        error = path + ": the level file cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseLevelTable(text.str(), path, out, error);
}

std::string DefaultLevelFile() { return SALON_LEVELS_FILE; }

void ApplyLevelData(const LevelData& data, LevelManager& level) {
    level.totalCustomers = data.customers;
    level.MinimumAccuracy = data.minimumAccuracy;
    level.OptimalTime = data.optimalTime;
    level.customerTime = data.customerTime;
}

}  // namespace salon

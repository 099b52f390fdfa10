/*
 * Turns the text of a level file into a table with one entry per level, or an error naming the
 * place and the rule broken. LoadLevelTable reads the file and hands its text to ParseLevelTable,
 * which goes line by line, gathering sections and checking each value against kKeys. A section is
 * checked for completeness when the next begins or the text ends, and the whole set is checked
 * last. On failure the output table is left empty. ApplyLevelData then copies a chosen level's
 * numbers into the level manager.
 */
#include "content/levels/LevelData.h"

#include <cstdint>
#include <vector>

#include "engine/core/NumberParse.h"
#include "engine/core/Printable.h"
#include "engine/platform/ContentFolder.h"
#include "engine/storage/AtomicFile.h"
#include "src/gameplay/LevelManager.h"

namespace salon {

namespace {

// Returns a view into the same text, so it lives no longer than its source. Dropping '\r' lets
// files with Windows line ends parse alike.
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
            // A space is only noted here and written before the next character, so leading and
            // trailing ones vanish: "Minimum   Accuracy" becomes "minimum accuracy".
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}

// Text of the file quoted in a message.
std::string Shown(std::string_view text) { return "'" + engine::Printable(text) + "'"; }

// A level file is a page of text; anything far larger is not one.
constexpr size_t kMaxFileBytes = 1 << 20;

// The order must match kKeys, because the parser uses an index found in that table as a Key, both
// for the seen flags and for choosing the field.
enum Key { kCustomers, kMinimumAccuracy, kOptimalTime, kCustomerTime, kChairs, kHairDensity, kKeyCount };

// What each key takes. The ranges keep every level playable and every
// derived number finite: the clock runs from a customer time and revives to
// it, the queue and the room are built for the counts.
struct KeyRule {
    // Must be lower case with single spaces, as it is compared with a normalised key.
    const char* name;
    bool whole;
    double min, max;
    const char* what;  // the rule as the error states it
};
constexpr KeyRule kKeys[kKeyCount] = {
    {"customers", true, 1, 50, "a whole number from 1 to 50"},
    {"minimum accuracy", false, 0, 100, "a percentage from 0 to 100"},
    {"optimal time", false, 0, 3600, "a number of seconds from 0 to 3600 (an hour)"},
    {"customer time", false, 10, 3600, "a number of seconds from 10 to 3600 (an hour)"},
    {"chairs", true, 1, 4, "a whole number from 1 to 4"},
    {"hair density", false, 0.1, 4, "a number from 0.1 to 4"},
};

// Reads a value by its key's rule; false when it is not one.
bool ReadValue(const KeyRule& rule, std::string_view text, double& out) {
    if (rule.whole) {
        int n = 0;
        if (!engine::ParseNumber(text, n)) return false;
        out = n;
    } else {
        // Read as the float the level keeps, so the range check sees the
        // value that will be used.
        float f = 0;
        if (!engine::ParseNumber(text, f)) return false;
        out = f;
    }
    // Both ends are allowed. A NaN fails both comparisons and is refused. The text 0.1 passes the
    // hair density minimum because the nearest float is slightly above 0.1.
    return out >= rule.min && out <= rule.max;
}

// A level being read, with a flag per key, so that a repeated key and a missing one can both be
// told from a value that equals its default.
struct Section {
    LevelData data;
    bool seen[kKeyCount] = {};
};

}  // namespace

// The result points into this table and must not outlive it; null means the level is not there.
const LevelData* LevelTable::Find(int level) const {
    for (const LevelData& d : levels)
        if (d.level == level) return &d;
    return nullptr;
}

bool ParseLevelTable(std::string_view text, std::string_view fileName, LevelTable& out, std::string& error) {
    out = {};
    const std::string file(fileName);
    std::vector<Section> sections;
    // Builds the message as file:line: text, empties the table and returns false, so a caller can
    // report and leave in one statement.
    auto fail = [&](int line, const std::string& what) {
        error = engine::Printable(file, std::string::npos) + ":" + std::to_string(line) + ": " + what;
        out = {};
        return false;
    };
    // Ends a section: every key must have been given.
    auto close = [&](int line) -> bool {
        // Before the first header there is nothing to close.
        if (sections.empty()) return true;
        const Section& s = sections.back();
        for (int k = 0; k < kKeyCount; ++k)
            if (!s.seen[k])
                return fail(line, "level " + std::to_string(s.data.level) + " (from line " +
                                      std::to_string(s.data.line) + ") has no '" + kKeys[k].name + "'");
        return true;
    };

    // Editors on some systems start a UTF-8 file with a byte-order mark.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Lines count from 1 in messages, and blank and comment lines count too, so the numbers agree
    // with an editor.
    int lineNo = 0;
    size_t pos = 0;
    while (pos <= text.size()) {
        const size_t nl = text.find('\n', pos);
        std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // Going one past the end is what stops the loop. The condition is <=, so a last line
        // without a newline is still read, and a final newline yields one more empty line that is
        // skipped.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        // A '#' cuts the line wherever it stands, even after a value.
        if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        if (line.front() == '[') {
            if (line.back() != ']') return fail(lineNo, "a section header must end with ']'");
            // The brackets are two separate characters here, since a lone '[' has already failed
            // the test above. "[ Level  3 ]" becomes "level 3", and the number is read from
            // position 6.
            const std::string head = NormaliseKey(Trim(line.substr(1, line.size() - 2)));
            if (head.rfind("level ", 0) != 0) return fail(lineNo, "expected a section '[level N]', got " + Shown(line));
            int n = 0;
            if (!engine::ParseNumber(Trim(std::string_view(head).substr(6)), n) || n < 1 || n > kLevelCount)
                return fail(lineNo, "the level number must be a whole number from 1 to " + std::to_string(kLevelCount) +
                                        ", got " + Shown(line));
            // This runs before the previous section is closed, so a repeated level is reported
            // ahead of keys missing from the section above it.
            for (const Section& s : sections)
                if (s.data.level == n)
                    return fail(lineNo, "level " + std::to_string(n) + " is given twice (first at line " +
                                            std::to_string(s.data.line) + ")");
            // A missing key is reported at the line of the new header; the message also names the
            // line where the incomplete level began.
            if (!close(lineNo)) return false;
            Section s;
            s.data.level = n;
            s.data.line = lineNo;
            sections.push_back(s);
            continue;
        }

        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(lineNo, "expected 'key = value', got " + Shown(line));
        if (sections.empty()) return fail(lineNo, "a value comes before the first '[level N]' section");
        const std::string key = NormaliseKey(Trim(line.substr(0, eq)));
        const std::string_view value = Trim(line.substr(eq + 1));
        // A linear search; ending at kKeyCount means no name matched.
        int k = 0;
        while (k < kKeyCount && key != kKeys[k].name) ++k;
        if (k == kKeyCount) return fail(lineNo, "unknown key " + Shown(key));
        Section& s = sections.back();
        if (s.seen[k]) return fail(lineNo, Shown(key) + " is given twice for level " + std::to_string(s.data.level));
        s.seen[k] = true;
        const KeyRule& rule = kKeys[k];
        double v = 0;
        if (!ReadValue(rule, value, v))
            return fail(lineNo, std::string(rule.name) + " must be " + rule.what + ", got " + Shown(value));
        LevelData& d = s.data;
        // The index is known to be valid here and the value is within its range, so the casts to
        // int lose nothing: whole keys were parsed as int.
        switch (k) {
            case kCustomers:
                d.customers = static_cast<int>(v);
                break;
            case kMinimumAccuracy:
                d.minimumAccuracy = static_cast<float>(v);
                break;
            case kOptimalTime:
                d.optimalTime = static_cast<float>(v);
                break;
            case kCustomerTime:
                d.customerTime = static_cast<float>(v);
                break;
            case kChairs:
                d.chairs = static_cast<int>(v);
                break;
            case kHairDensity:
                d.hairDensity = static_cast<float>(v);
                break;
        }
    }
    if (!close(lineNo)) return false;

    // Sections may stand in any order in the file. Walking the numbers upward puts the table in
    // level order and finds the lowest missing level first.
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
        // Levels added before a later one fails do not survive, because fail empties the table.
        out.levels.push_back(d);
    }
    out.file = file;
    return true;
}

// A file that cannot be read, or is refused for its size, gives an error without a line number;
// parse errors carry one.
bool LoadLevelTable(const std::string& path, LevelTable& out, std::string& error) {
    out = {};
    std::vector<uint8_t> bytes;
    std::string why;
    if (!engine::ReadRegularFile(path, kMaxFileBytes, bytes, why)) {
        error = engine::Printable(path, std::string::npos) + ": the level file cannot be read: " + why;
        return false;
    }
    // The view borrows the bytes without copying, so the buffer has to stay alive until parsing
    // ends.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseLevelTable(text, path, out, error);
}

std::string DefaultLevelFile() { return engine::ContentFolder::File("levels.txt"); }

// Copies four of the values; chairs and hair density are not passed on here.
void ApplyLevelData(const LevelData& data, LevelManager& level) {
    level.totalCustomers = data.customers;
    level.MinimumAccuracy = data.minimumAccuracy;
    level.OptimalTime = data.optimalTime;
    level.customerTime = data.customerTime;
}

}  // namespace salon

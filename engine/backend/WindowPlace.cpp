/*
 * Writes a window place as key=value lines and reads such text back under strict checks. Parse
 * fills a local copy through a table that ties each key to its target and range, and hands the
 * copy over only when every key has been read once, so a refused text leaves the caller's place
 * untouched.
 */
#include "engine/backend/WindowPlace.h"

#include "engine/core/NumberParse.h"

namespace engine {

std::string WindowPlace::Format() const {
    return "x=" + std::to_string(x) + "\ny=" + std::to_string(y) + "\nwidth=" + std::to_string(width) +
           "\nheight=" + std::to_string(height) + "\nfullscreen=" + (fullScreen ? "1" : "0") + "\n";
}

bool WindowPlace::Parse(std::string_view text, WindowPlace& out, std::string& error) {
    struct Field {
        const char* key;
        int* value;
        int min, max;
        bool seen = false;
    };
    WindowPlace p;
    // The table points at ints, so the flag is read as 0 or 1 here and turned into a bool at the
    // end; "fullscreen=2" is refused.
    int full = 0;
    Field fields[] = {{"x", &p.x, -kMaxOffset, kMaxOffset},
                      {"y", &p.y, -kMaxOffset, kMaxOffset},
                      {"width", &p.width, kMinSize, kMaxSize},
                      {"height", &p.height, kMinSize, kMaxSize},
                      {"fullscreen", &full, 0, 1}};
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank lines are counted too, so the number in an error matches the line in the file.
        ++lineNo;
        // Accepts files with CRLF line ends, whose '\r' would otherwise make the number invalid.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        const std::string where = "line " + std::to_string(lineNo);
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            error = where + " is not key=value";
            return false;
        }
        const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        Field* field = nullptr;
        for (Field& f : fields)
            if (key == f.key) field = &f;
        if (!field) {
            // The key is cut to 40 characters to keep the message short when the text is garbage.
            error = where + ": unknown key '" + std::string(key.substr(0, 40)) + "'";
            return false;
        }
        if (field->seen) {
            error = where + ": " + field->key + " is given twice";
            return false;
        }
        int n = 0;
        if (!ParseNumber(value, n) || n < field->min || n > field->max) {
            error = where + ": " + field->key + " must be a whole number from " + std::to_string(field->min) +
                    " to " + std::to_string(field->max);
            return false;
        }
        *field->value = n;
        field->seen = true;
    }
    for (const Field& f : fields)
        if (!f.seen) {
            error = std::string(f.key) + " is missing";
            return false;
        }
    p.fullScreen = full != 0;
    out = p;
    return true;
}

}  // namespace engine

#pragma once
// Quoting outside text (a command-line value, a line of a data file, a file
// name) in a message. Such text may hold anything: terminal control codes,
// a carriage return that hides the start of the line, bytes that are not
// UTF-8. Printed raw they can garble or fake a terminal's output; printed
// this way a message stays one readable line whatever the input held.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The text with every control character (C0, DEL and C1) and every byte that
// is not part of a well-formed UTF-8 character written as \xNN; well-formed
// UTF-8 characters stay as they are. Text longer than maxBytes is cut at a
// character boundary and ends in "...". Printable text comes back unchanged,
// so a message may pass through it more than once on its way out.
std::string Printable(std::string_view text, size_t maxBytes = 120);
// Whether Printable would leave the text as it is (ignoring the length).
bool IsPrintable(std::string_view text);

}  // namespace engine

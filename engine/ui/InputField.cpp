/*
 * Keeps one line of UTF-8 text with a caret counted in code points, and shows both through a Text
 * label. Each frame ProcessTyping turns key presses and repeats into a set of keys for Edit, which
 * changes a copy of the text and hands it to Apply to store, display and announce. Clean filters
 * text on its way in, both for typing and for whole replacements. Focus changes go through the UI
 * system when there is one, and OnSelect and OnDeselect start and finish an edit.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

namespace engine {

namespace {

// Home, end and return are left out, so they act once per press however long they are held.
constexpr unsigned kRepeating = InputField::kBackspace | InputField::kDelete | InputField::kLeft | InputField::kRight;

// One line of printable text: control characters (including newlines and
// the C1 range) never reach the stored text.
bool Printable(char32_t c) { return !(c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)); }

// The byte offset of code point `index` in valid UTF-8.
size_t ByteOf(const std::string& s, int index) {
    // Steps over a lead byte and then its continuation bytes, so an erase or insert never splits a
    // character. An index past the end gives the size of the string.
    size_t i = 0;
    for (int n = 0; n < index && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    }
    return i;
}

int CodePoints(const std::string& s) {
    int n = 0;
    for (char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

double Now() { return Engine::exists() ? Engine::current().unscaledTime() : 0.0; }

}  // namespace

// `refused` is only ever set, never cleared, so the caller must start it at false. Dropped control
// characters use up no room: with room 2, "a", a line break, "b", "c" gives "ab" and sets
// `refused`.
std::string InputField::Clean(std::string_view raw, int room, bool& refused) {
    std::string out;
    out.reserve(raw.size());
    int count = 0;
    for (char32_t c : DecodeUtf8(raw)) {
        if (!Printable(c) || (room >= 0 && count >= room)) {
            refused = true;
            continue;
        }
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

std::string InputField::Sanitize(std::string_view raw) const {
    bool refused = false;
    return Clean(raw, characterLimit > 0 ? characterLimit : -1, refused);
}

int InputField::length() const { return CodePoints(text_); }

void InputField::SetCaretPosition(int position) {
    caret_ = std::clamp(position, 0, length());
    UpdateLabel();
}

// Text, caret and label are all updated before the event, so a handler that reads the field sees
// the new state.
void InputField::Apply(std::string next, int caret) {
    const bool changed = next != text_;
    text_ = std::move(next);
    caret_ = std::clamp(caret, 0, length());
    UpdateLabel();
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string_view t) {
    std::string clean = Sanitize(t);
    // Counted before the move, because the order in which arguments are evaluated is unspecified
    // and the string could already be empty.
    const int end = CodePoints(clean);
    Apply(std::move(clean), end);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    text_ = Sanitize(t);
    caret_ = length();
    UpdateLabel();
}

// Keys apply in a fixed order when several arrive in one frame: deletions, then caret moves, then
// typed text at the resulting caret.
void InputField::Edit(unsigned keys, std::string_view typed) {
    std::string next = text_;
    int caret = std::clamp(caret_, 0, CodePoints(next));
    if ((keys & kBackspace) && caret > 0) {
        const size_t from = ByteOf(next, caret - 1);
        next.erase(from, ByteOf(next, caret) - from);
        --caret;
    }
    if ((keys & kDelete) && caret < CodePoints(next)) {
        const size_t from = ByteOf(next, caret);
        next.erase(from, ByteOf(next, caret + 1) - from);
    }
    if (keys & kLeft) caret = std::max(0, caret - 1);
    if (keys & kRight) caret = std::min(CodePoints(next), caret + 1);
    if (keys & kHome) caret = 0;
    if (keys & kEnd) caret = CodePoints(next);
    bool refused = false;
    if (!typed.empty()) {
        // Measured after the deletions, so with limit 3 and "abc", backspace and "d" in the same
        // frame give "abd" and nothing is refused.
        const int room = characterLimit > 0 ? std::max(0, characterLimit - CodePoints(next)) : -1;
        const std::string clean = Clean(typed, room, refused);
        next.insert(ByteOf(next, caret), clean);
        caret += CodePoints(clean);
    }
    // The caret shows steadily while the player types, blinking only when idle.
    focusTime_ = Now();
    Apply(std::move(next), caret);
    if (refused) onRefused.Invoke();
}

void InputField::ProcessTyping(std::string_view typed, unsigned down, unsigned held) {
    if (!focused_) return;
    // A held key repeats: the newest press of a repeating key takes over,
    // letting it go stops it.
    unsigned fire = down;
    const double now = Now();
    if (unsigned pressed = down & kRepeating) {
        // Isolates the lowest set bit: delete and left together are 6, which leaves 2, delete. The
        // other key still fires once through `fire`.
        repeating_ = pressed & (~pressed + 1);  // one key: the lowest pressed
        repeatAt_ = now + repeatDelay;
    } else if (repeating_ && (held & repeating_)) {
        const double step = repeatRate > 0 ? 1.0 / repeatRate : 1e9;
        if (now >= repeatAt_) {
            fire |= repeating_;
            // A long frame repeats once, not a burst.
            repeatAt_ = std::max(repeatAt_ + step, now);
        }
    } else {
        repeating_ = 0;
    }
    // Runs before the submit, so text typed in the same frame as return is part of the submitted
    // value.
    if ((fire & ~kSubmit) || !typed.empty()) Edit(fire, typed);
    if (fire & kSubmit) {
        // A copy, since a handler may change the field's text while the event is still being
        // delivered.
        std::string value = text_;
        onSubmit.Invoke(value);
        if (UISystem* ui = UISystem::Find(); ui && ui->focused() == this) ui->SetFocus(nullptr);  // ends the edit
        else DeactivateInputField();
    }
}

// Only without a UI system, or when it already has this field as its focus, is OnSelect called
// directly.
void InputField::ActivateInputField() {
    if (UISystem* ui = UISystem::Find(); ui && ui->focused() != this) {
        ui->SetFocus(this);
        return;
    }
    OnSelect();
}

void InputField::DeactivateInputField() {
    if (UISystem* ui = UISystem::Find(); ui && ui->focused() == this) {
        ui->SetFocus(nullptr);
        return;
    }
    OnDeselect();
}

void InputField::OnSelect() {
    // Selecting a focused field again must not move the caret to the end.
    if (focused_) return;
    focused_ = true;
    focusTime_ = Now();
    repeating_ = 0;
    // Typing goes on where the text ends.
    caret_ = length();
    UpdateLabel();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    // Cleared before the event, so a handler that deactivates the field again does not raise
    // onEndEdit twice.
    focused_ = false;
    repeating_ = 0;
    UpdateLabel();
    std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnEnable() {
    // Applies the current limit to the stored text without raising onValueChanged.
    text_ = Sanitize(text_);
    caret_ = std::clamp(caret_, 0, length());
    UpdateLabel();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

void InputField::LateUpdate() {
    Text* label = textComponent.get();
    if (!label) return;
    bool on = focused_;
    if (on && caretBlinkRate > 0 && Engine::exists()) {
        double t = Engine::current().unscaledTime() - focusTime_;
        // Visible for the first half of each period: at 0.85 blinks a second, about 0.59 s on and
        // 0.59 s off. Edit resets focusTime_, which restarts the visible half.
        on = std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    }
    label->SetCaret(on, caretColor, caretWidth, caret_);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->text = text_;
        label->SetCaret(focused_, caretColor, caretWidth, caret_);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine

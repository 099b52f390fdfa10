#pragma once
// A single line of text the player types: a tap focuses it, typed and
// pasted text goes in at the caret, backspace and delete remove the
// character before or after it, the arrows, home and end move it, and
// return submits. Held editing keys repeat. The text is kept exactly as
// typed (valid UTF-8) and is never interpreted; what the line cannot hold
// (control characters, line breaks, characters past the limit) is left out
// and onRefused tells whoever shows the field, so the player learns why a
// key did nothing.

#include <string>

#include "engine/core/EventList.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable {
public:
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;  // shown while the text is empty
    int characterLimit = 0;    // in characters (code points); 0: no limit
    Color caretColor = Color::black();
    float caretWidth = 2;
    float caretBlinkRate = 0.85f;  // blinks per second; 0: steady
    // A held editing key (backspace, delete, the arrows) repeats after
    // this long, this many times a second; real time.
    float repeatDelay = 0.5f;
    float repeatRate = 25.0f;

    EventList<std::string> onValueChanged;
    EventList<std::string> onEndEdit;  // focus lost or submitted
    EventList<std::string> onSubmit;   // return pressed
    EventList<> onRefused;             // typed or pasted text had characters the field does not take

    const std::string& text() const { return text_; }
    void SetText(std::string_view text);
    void SetTextWithoutNotify(std::string_view text);
    bool isFocused() const { return focused_; }
    // The caret, in code points from the start (0 to the text's length).
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int length() const;

    // Focus from code; the UI system gives and takes it on taps.
    void ActivateInputField();
    void DeactivateInputField();

    // The editing keys of one frame, each as pressed this frame (`down`)
    // and held (`held`), for repeats.
    enum EditKey : unsigned {
        kBackspace = 1u << 0,
        kDelete = 1u << 1,
        kLeft = 1u << 2,
        kRight = 1u << 3,
        kHome = 1u << 4,
        kEnd = 1u << 5,
        kSubmit = 1u << 6,
    };
    // One frame of typing while focused (called by the UI system).
    void ProcessTyping(std::string_view typed, unsigned down, unsigned held);

    // Cleans text for the field: valid UTF-8, no control characters, at most the limit.
    std::string Sanitize(std::string_view raw) const;

    bool wantsFocus() const override { return true; }
    void OnSelect() override;
    void OnDeselect() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    // Keeps what the line can hold of `raw`, taking at most `room`
    // characters (-1: any number); `refused` is set when anything was left out.
    static std::string Clean(std::string_view raw, int room, bool& refused);
    void Apply(std::string next, int caret);
    void Edit(unsigned keys, std::string_view typed);
    void UpdateLabel();
    std::string text_;
    int caret_ = 0;
    bool focused_ = false;
    double focusTime_ = 0;
    unsigned repeating_ = 0;  // the held key that repeats
    double repeatAt_ = 0;
};

}  // namespace engine

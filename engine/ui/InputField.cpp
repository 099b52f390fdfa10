#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/ui/Font.h"
#include "engine/ui/UISystem.h"

namespace engine {

std::string InputField::Sanitize(std::string_view raw) const {
    std::string out;
    out.reserve(raw.size());
    int count = 0;
    for (char32_t c : DecodeUtf8(raw)) {
        // One line of printable text: control characters (including
        // newlines and the C1 range) never reach the stored text.
        if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) continue;
        if (characterLimit > 0 && count >= characterLimit) break;
        AppendUtf8(out, c);
        ++count;
    }
    return out;
}

void InputField::SetText(std::string_view t) {
    std::string clean = Sanitize(t);
    if (clean == text_) return;
    text_ = std::move(clean);
    UpdateLabel();
    onValueChanged.Invoke(text_);
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    text_ = Sanitize(t);
    UpdateLabel();
}

void InputField::ProcessTyping(std::string_view typed, bool backspace, bool submit) {
    if (!focused_) return;
    std::string next = text_;
    if (backspace && !next.empty()) {
        // Remove the last whole character, not the last byte.
        size_t i = next.size() - 1;
        while (i > 0 && (static_cast<unsigned char>(next[i]) & 0xC0) == 0x80) --i;
        next.erase(i);
    }
    if (!typed.empty()) next += Sanitize(typed);
    SetText(next);
    if (submit) {
        std::string value = text_;
        onSubmit.Invoke(value);
        if (UISystem* ui = UISystem::Find(); ui && ui->focused() == this) ui->SetFocus(nullptr);  // ends the edit
        else DeactivateInputField();
    }
}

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
    if (focused_) return;
    focused_ = true;
    focusTime_ = Engine::exists() ? Engine::current().unscaledTime() : 0.0;
    UpdateLabel();
}

void InputField::OnDeselect() {
    if (!focused_) return;
    focused_ = false;
    UpdateLabel();
    std::string value = text_;
    onEndEdit.Invoke(value);
}

void InputField::OnEnable() {
    text_ = Sanitize(text_);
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
        on = std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    }
    label->SetCaret(on, caretColor, caretWidth);
}

void InputField::UpdateLabel() {
    if (Text* label = textComponent.get()) {
        label->text = text_;
        label->SetCaret(focused_, caretColor, caretWidth);
    }
    if (Graphic* p = placeholder.get()) p->SetEnabled(text_.empty());
}

}  // namespace engine

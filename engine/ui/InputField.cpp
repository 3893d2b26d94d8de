#include "engine/ui/InputField.h"

#include <cctype>

#include "engine/core/Engine.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiEventSystem.h"

namespace engine {

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CharCount(std::string_view s) {
  size_t n = 0;
  for (char c : s) n += IsContinuation(c) ? 0 : 1;
  return n;
}

}  // namespace

void InputField::Text(std::string text) {
  if (characterLimit_ > 0) {
    // Cut at a character boundary so the text stays valid UTF-8.
    size_t chars = 0, at = 0;
    for (; at < text.size(); ++at) {
      if (!IsContinuation(text[at]) && chars++ == static_cast<size_t>(characterLimit_)) break;
    }
    text.resize(at);
  }
  text_ = std::move(text);
  Show();
}

void InputField::TextComponent(Label* label) {
  label_ = label;
  Show();
}

void InputField::Focus() {
  if (!interactable_ || !IsActiveAndEnabled() || !FadeGroup::InteractableAt(*gameObject())) return;
  focused_ = true;
  engine().GetSystem<UiEventSystem>().Select(this);
}

bool InputField::Accepts(char c) const {
  if (contentType_ == ContentType::Standard) return c != '\n' && c != '\r';
  if (std::isdigit(static_cast<unsigned char>(c))) return true;
  return c == '-' && text_.empty();
}

void InputField::Type(std::string_view typed) {
  if (!focused_) return;
  for (size_t i = 0; i < typed.size();) {
    // One whole UTF-8 character at a time, so a limit never splits one.
    size_t len = 1;
    while (i + len < typed.size() && IsContinuation(typed[i + len])) ++len;
    const bool ascii = static_cast<unsigned char>(typed[i]) < 0x80;
    const bool allowed = ascii ? Accepts(typed[i]) : contentType_ == ContentType::Standard;
    if (allowed && (characterLimit_ == 0 || CharCount(text_) < static_cast<size_t>(characterLimit_)))
      text_.append(typed.substr(i, len));
    i += len;
  }
  Show();
}

void InputField::Backspace() {
  if (!focused_ || text_.empty()) return;
  size_t at = text_.size() - 1;
  while (at > 0 && IsContinuation(text_[at])) --at;
  text_.resize(at);
  Show();
}

void InputField::Submit() {
  if (!focused_) return;
  focused_ = false;
  OnEndEdit(text_);
}

void InputField::OnPointerClick(const PointerEventData&) { Focus(); }

// Losing the field (a closed panel, a scene unload, shutdown) keeps the text but raises nothing:
// listeners may already be gone by then.
void InputField::OnDisable() { focused_ = false; }

void InputField::Show() {
  if (Label* l = label_.Get()) l->Text(text_);
}

}  // namespace engine

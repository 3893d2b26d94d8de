#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Label;

// A one-line text entry. A click focuses it; typed characters go into the text while it is
// focused; ending the edit (Submit, or a press elsewhere) raises OnEndEdit with the text. A field that
// is disabled or deactivated while focused just loses the focus.
class InputField : public Component, public IPointerClickHandler {
 public:
  enum class ContentType : std::int32_t {
    Standard = 0,
    IntegerNumber = 1,  // digits, with one leading minus sign
  };

  const std::string& Text() const { return text_; }
  // Set from code: the character limit applies, the content type does not.
  void Text(std::string text);
  engine::InputField::ContentType Content() const { return contentType_; }
  void Content(ContentType type) { contentType_ = type; }
  // 0 means no limit; counted in characters.
  int CharacterLimit() const { return characterLimit_; }
  void CharacterLimit(int limit) { characterLimit_ = limit < 0 ? 0 : limit; }
  bool Interactable() const { return interactable_; }
  void Interactable(bool on) { interactable_ = on; }
  // The label that shows the text, if any; it is kept in step with the text.
  void TextComponent(Label* label);

  bool IsFocused() const { return focused_; }
  void Focus();
  // Adds typed text while focused; characters the content type does not allow are dropped.
  void Type(std::string_view typed);
  void Backspace();
  // Ends the edit and raises OnEndEdit; nothing happens when not focused.
  void Submit();

  void OnPointerClick(const PointerEventData& eventData) override;
  void OnDisable() override;

  Event<std::string> OnEndEdit;

  const char* TypeName() const override { return "InputField"; }

 private:
  bool Accepts(char c) const;
  void Show();

  std::string text_;
  ContentType contentType_ = ContentType::Standard;
  int characterLimit_ = 0;
  bool interactable_ = true;
  bool focused_ = false;
  Ref<Label> label_;
};

}  // namespace engine

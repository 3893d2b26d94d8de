/*
 * Drives an input field with pointer taps and direct typing calls, and checks when an edit begins,
 * which characters it keeps and when it ends. The fixture's listener appends the text of each
 * finished edit to a list, so a test can tell an edit that ended from one that merely lost focus.
 * A tap inside the field has to come before typing, because text typed without focus is dropped.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

using engine::InputField;
using ui_test::UiTest;

namespace {

class FieldTest : public UiTest {
 protected:
  FieldTest() : field(Box("field", {0, 0}, {300, 60}).AddComponent<InputField>()) {
    field.OnEndEdit.Add([this](std::string text) { ended.push_back(std::move(text)); });
  }
  void Tap(engine::Vec2 at) {
    events.PointerDown(at);
    events.PointerUp(at);
    Frame();
  }
  InputField& field;
  std::vector<std::string> ended;
};

TEST_F(FieldTest, TypingNeedsFocusAndSubmitEndsTheEdit) {
  field.Type("12");
  EXPECT_EQ(field.Text(), "");
  Tap({10, 10});
  EXPECT_TRUE(field.IsFocused());
  field.Type("42");
  // Takes off the 2, so 42 becomes 4 and the next key makes it 47.
  field.Backspace();
  field.Type("7");
  field.Submit();
  EXPECT_EQ(ended, std::vector<std::string>{"47"});
  EXPECT_FALSE(field.IsFocused());
  field.Submit();  // not focused any more: no second end
  EXPECT_EQ(ended.size(), 1u);
}

TEST_F(FieldTest, PressElsewhereEndsTheEdit) {
  Box("elsewhere", {400, 400}, {100, 100});
  Tap({10, 10});
  field.Type("hi");
  Tap({450, 450});
  EXPECT_EQ(ended, std::vector<std::string>{"hi"});
}

TEST_F(FieldTest, IntegerFieldRefusesOtherCharacters) {
  field.Content(InputField::ContentType::IntegerNumber);
  field.CharacterLimit(4);
  Tap({10, 10});
  // Refused characters use up none of the limit of 4: '-', '1', '2' and '3' fill it, then '4' and
  // '5' are dropped.
  field.Type("-1a2;DROP 345");
  EXPECT_EQ(field.Text(), "-123");
}

TEST_F(FieldTest, LimitCountsCharactersNotBytesAndLabelFollows) {
  auto& label = e.CreateObject("text", &field.transform()).AddComponent<engine::Label>();
  field.TextComponent(&label);
  field.CharacterLimit(3);
  field.Text("h\xC3\xA9llo");  // "héllo"
  EXPECT_EQ(field.Text(), "h\xC3\xA9l");
  EXPECT_EQ(label.Text(), field.Text());
  Tap({10, 10});
  field.Backspace();
  // Removes both bytes of the é in one step, leaving "h".
  field.Backspace();
  EXPECT_EQ(field.Text(), "h");
}

TEST_F(FieldTest, DeactivatedFieldDropsFocusWithoutEndingTheEdit) {
  Tap({10, 10});
  field.Type("5");
  field.gameObject()->SetActive(false);
  EXPECT_FALSE(field.IsFocused());
  EXPECT_TRUE(ended.empty());
  EXPECT_EQ(field.Text(), "5");
}

TEST_F(FieldTest, NotInteractableFieldTakesNoFocus) {
  field.Interactable(false);
  Tap({10, 10});
  EXPECT_FALSE(field.IsFocused());
}

}  // namespace

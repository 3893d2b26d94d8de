#include "frontend/TextFeed.h"

#include "engine/core/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiEventSystem.h"

namespace frontend {

namespace {

engine::InputField* Focused(engine::Engine& engine) {
  auto* ui = engine.FindSystem<engine::UiEventSystem>();
  return ui ? ui->Focused() : nullptr;
}

}  // namespace

bool TextFeed::Wanted(engine::Engine& engine) { return Focused(engine) != nullptr; }

bool TextFeed::Feed(engine::Engine& engine, const InputEvent& event) {
  engine::InputField* field = Focused(engine);
  if (!field) return false;
  if (event.kind == InputEvent::Kind::Text) {
    field->Type(event.text);
    return true;
  }
  if (event.kind != InputEvent::Kind::Key) return false;
  switch (event.key) {
    case Key::Backspace:
      field->Backspace();
      return true;
    case Key::Return:
    case Key::Escape:
      field->Submit();
      return true;
    case Key::P:
    case Key::Period:
    case Key::Right:
    case Key::Other:
      return true;  // a key of the typing (its text comes as a Text event), not a command
    default:
      return false;  // the function keys stay the window's
  }
}

}  // namespace frontend

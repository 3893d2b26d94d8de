/*
 * Plays by touch: once per frame Step reads the scene and drives one simulated finger through
 * Press, Move and Release. A visible result button comes first, then a level that is not ready,
 * and only then does Steer drag. finger_ and pointer_ carry the touch from one frame to the next,
 * so a drag is made of many calls. Step must pass LevelReady before Steer, which dereferences the
 * level, its weapon and its player unchecked.
 */
#include "app/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/WinUI.h"

namespace app {

namespace {

// The midpoint of corners 0 and 2; a button without a RectTransform falls back to its own
// position.
engine::Vec2 Centre(const engine::Button& button) {
  if (auto* rect = button.gameObject()->GetComponent<engine::RectTransform>()) {
    const auto corners = rect->WorldCorners();
    return (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
  }
  return engine::Vec2(button.transform().Position());
}

// A panel counts as seen once it has faded most of the way in.
bool Visible(CanvasGroupUI* panel) {
  if (!panel || !panel->gameObject()->ActiveInHierarchy()) return false;
  engine::FadeGroup* group = panel->CanvasGroup();
  return !group || group->Alpha() > 0.9f;
}

}  // namespace

Bot::Bot(engine::Engine& engine, BotSettings settings) : engine_(&engine), settings_(settings) {}

engine::Button* Bot::VisibleResultButton() const {
  MenuUI* menu = MenuUI::Instance();
  if (!menu) return nullptr;
  if (WinUI* win = menu->winUI.Get(); Visible(win) && win->button && win->button->IsInteractable())
    return win->button.Get();
  if (LoseUI* lose = menu->loseUI.Get(); Visible(lose) && lose->button && lose->button->IsInteractable())
    return lose->button.Get();
  return nullptr;
}

// The level is on the screen: the cover has lifted and the weapon stands in front of the hero.
bool Bot::LevelReady() const {
  LevelController* level = LevelController::Instance();
  if (!level || !level->Stick() || !level->Player()) return false;
  if (MenuUI* menu = MenuUI::Instance(); menu && menu->blackImage) {
    if (menu->blackImage->Color().a > 0.1f) return false;
  }
  return true;
}

void Bot::Step(float dt) {
  ++frame_;
  if (engine::Button* button = VisibleResultButton()) {
    if (finger_ == Finger::Down) Release();
    // Time adds up only while a button shows. With 0.25 s frames and the default 0.6 s delay it
    // reads 0.25, 0.5, 0.75: the press falls in the third frame, the release in the fourth.
    resultSeen_ += dt;
    if (tapPending_) {
      Release();  // lifts the finger over the button: the tap
      tapPending_ = false;
      ++buttonTaps_;
      resultSeen_ = 0.0f;
    } else if (resultSeen_ >= settings_.resultDelay) {
      Press(Centre(*button));
      tapPending_ = true;
    }
    return;
  }
  resultSeen_ = 0.0f;
  // The button went away between press and release: lift now, or Steer would take the held finger
  // for a drag already begun.
  if (tapPending_) {
    Release();
    tapPending_ = false;
  }
  if (!LevelReady()) {
    if (finger_ == Finger::Down) Release();
    return;
  }
  Steer();
}

void Bot::Steer() {
  auto& input = engine_->GetSystem<engine::InputState>();
  const engine::Vec2 screen = input.ScreenSize();
  const engine::Vec2 home(screen.x * 0.5f, screen.y * 0.35f);
  if (finger_ == Finger::Up) {
    Press(home);
    return;
  }
  LevelController* level = LevelController::Instance();
  engine::Camera* camera = engine::Camera::Main(*engine_);
  if (!level->IsGameGoes || !camera) {
    // The first drag: past the drag threshold in one step.
    Move(pointer_ + engine::Vec2(0.0f, 16.0f));
    return;
  }
  const engine::Vec3 weapon = level->Stick()->transform().Position();
  const engine::Vec3 hero = level->Player()->transform().Position();
  // The nearest living enemy in front of the camera.
  engine::Vec3 target = hero + level->Player()->transform().Forward() * 5.0f;
  // With no candidate the target stays 5 units ahead of the hero, so the finger keeps steering
  // forward.
  float nearest = std::numeric_limits<float>::max();
  for (EnemyBrain* enemy : engine_->FindObjectsOfType<EnemyBrain>()) {
    if (enemy->IsDead() || !enemy->IsAlive()) continue;
    const engine::Vec3 at = enemy->transform().Position();
    if (camera->WorldToScreenPoint(at).z <= 0.0f) continue;
    const float d = glm::length(at - hero);
    if (d < nearest) {
      nearest = d;
      target = at;
    }
  }
  const engine::Vec3 w = camera->WorldToScreenPoint(weapon);
  const engine::Vec3 t = camera->WorldToScreenPoint(target);
  if (w.z <= 0.0f || t.z <= 0.0f) return;
  // A gap of 100 px gives a step of 20 at the default gain; 400 px would give 80 and is cut to 45.
  engine::Vec2 step = (engine::Vec2(t) - engine::Vec2(w)) * settings_.gain;
  const float length = glm::length(step);
  // Comes before pointer_ changes: a NaN or infinity stored there would carry into the next step.
  if (!std::isfinite(length)) return;
  if (length > settings_.maxStep) step *= settings_.maxStep / length;
  if (length < 1.0f) step = engine::Vec2(std::sin(frame_ * 0.3f) * 2.0f, 0.0f);  // a hand never rests still
  const engine::Vec2 next = pointer_ + step;
  const float m = settings_.margin;
  // On a 1000 px wide screen the default margin keeps the finger's x between 60 and 940.
  if (next.x < m || next.y < m || next.x > screen.x - m || next.y > screen.y - m) {
    Release();  // lift, and press again near the middle next frame
    return;
  }
  Move(next);
}

void Bot::Press(const engine::Vec2& at) {
  pointer_ = at;
  engine_->GetSystem<engine::UiEventSystem>().PointerDown(at);
  finger_ = Finger::Down;
}

void Bot::Move(const engine::Vec2& to) {
  pointer_ = to;
  engine_->GetSystem<engine::UiEventSystem>().PointerMove(to);
}

// Lifts where the finger last was, so a tap ends on the spot where it began.
void Bot::Release() {
  engine_->GetSystem<engine::UiEventSystem>().PointerUp(pointer_);
  finger_ = Finger::Up;
}

}  // namespace app

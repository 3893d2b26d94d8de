#include "bot/Bot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"
#include "game/hero/BallDrag.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/WinUI.h"

namespace bot {

namespace {

// How fast the hero and an enemy close before the bot has seen it move, metres per second.
constexpr float kClosingSpeed = 10.0f;
// How much of its seen correction a slow hand gives, beside the learnt finger speed.
constexpr float kSlowCorrection = 0.1f;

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

BotSettings BotSettings::HumanLike() {
  BotSettings s;
  s.reactionDelay = 0.25f;
  s.aimError = 8.0f;
  s.fingerSpeed = 3.0f;
  return s;
}

Bot::Bot(engine::Engine& engine, BotSettings settings, std::uint64_t seed)
    : engine_(&engine), settings_(settings), hand_(seed) {}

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
  if (MenuUI* menu = MenuUI::Instance()) {
    if (menu->blackImage && menu->blackImage->Color().a > 0.1f) return false;
    // A result screen still showing lies over the play area and would take the press; one fading out
    // lets presses through.
    for (CanvasGroupUI* panel :
         {static_cast<CanvasGroupUI*>(menu->winUI.Get()), static_cast<CanvasGroupUI*>(menu->loseUI.Get())}) {
      if (!panel || !panel->gameObject()->ActiveInHierarchy()) continue;
      engine::FadeGroup* group = panel->CanvasGroup();
      if (!group || group->BlocksPointer()) return false;
    }
  }
  return true;
}

void Bot::Step(float dt) {
  ++frame_;
  dt_ = dt;
  if (engine::Button* button = VisibleResultButton()) {
    if (finger_ == Finger::Down) Release();
    resultSeen_ += dt;
    if (tapPending_) {
      Release();  // lifts the finger over the button: the tap
      tapPending_ = false;
      ++buttonTaps_;
      // After a loss the next try starts a little later, so the weapon's swing meets the enemies
      // differently; a win starts the next level at once.
      MenuUI* menu = MenuUI::Instance();
      const bool lost = menu && menu->loseUI && button == menu->loseUI->button.Get();
      retries_ = lost ? retries_ + 1 : 0;
      resultSeen_ = 0.0f;
    } else if (resultSeen_ >= settings_.resultDelay) {
      Press(Centre(*button));
      tapPending_ = true;
    }
    return;
  }
  resultSeen_ = 0.0f;
  if (tapPending_) {
    Release();
    tapPending_ = false;
  }
  if (!LevelReady()) {
    if (finger_ == Finger::Down) Release();
    readyFrames_ = 0;
    wanderDrawn_ = false;
    sights_.clear();  // a new run is seen afresh
    pushes_.clear();
    delayedPush_ = 0.0f;
    return;
  }
  if (readyFrames_++ < (retries_ % 6) * 11) return;
  Steer();
}

void Bot::Steer() {
  clock_ += dt_;
  auto& input = engine_->GetSystem<engine::InputState>();
  const engine::Vec2 screen = input.ScreenSize();
  const engine::Vec2 home(screen.x * 0.5f, screen.y * 0.35f);
  if (finger_ == Finger::Up) {
    Press(home);
    return;
  }
  LevelController* level = LevelController::Instance();
  if (!level->IsGameGoes) {
    // The first drag: past the drag threshold in one step, to and fro. A press that the run does not
    // hear within half a second is lifted and made again.
    if (++startFrames_ > 30) {
      startFrames_ = 0;
      Release();
      return;
    }
    Move(pointer_ + engine::Vec2(0.0f, (startFrames_ % 2) ? 16.0f : -16.0f));
    return;
  }
  startFrames_ = 0;
  if (level->Weapon() == Weapons::Thor_Hammer) {
    // The hammer whirls round the hero on its own motor; the finger only nudges it along its way.
    float sideways = 0.0f;
    if (auto* body = level->Stick()->GetComponent<engine::Rigidbody>())
      sideways = glm::dot(body->Velocity(), level->Stick()->transform().Right());
    Drag(
        FingerLimit(Delayed(std::clamp(sideways * settings_.spinNudge, -settings_.maxStep, settings_.maxStep)), screen),
        home, screen);
    return;
  }
  engine::GameObject* stick = level->Stick();
  const engine::Transform& heroNode = level->Player()->transform();
  const engine::Vec3 hero = heroNode.Position();
  const engine::Vec3 forward = heroNode.Forward();
  const engine::Vec3 right = heroNode.Right();
  // The weapon swings on a hinge around the hero, so what the finger sets is its angle: to the right of
  // the hero's line is positive.
  const engine::Vec3 weapon = stick->transform().Position() - hero;
  const float angle = std::atan2(glm::dot(weapon, right), glm::dot(weapon, forward));
  const float radius = std::max(glm::length(engine::Vec2(weapon.x, weapon.z)), 1.0f);
  // During the run walls stand beside the track, so the weapon stays within the track's width; in the
  // finish fight the arena is open.
  const float limit =
      level->IsFinishFight() ? glm::radians(settings_.finishArc) : std::asin(std::min(settings_.reach / radius, 1.0f));
  // The threat: the living enemy nearest to the hero within the weapon's arc.
  float wanted = 0.0f;
  float nearest = std::numeric_limits<float>::max();
  EnemyBrain* threat = nullptr;
  // Looking over the whole scene for enemies is dear; a tenth of a second between looks is quick enough.
  if (frame_ - enemiesSeen_ >= 6) {
    enemiesSeen_ = frame_;
    enemies_.clear();
    for (EnemyBrain* enemy : engine_->FindObjectsOfType<EnemyBrain>()) enemies_.emplace_back(enemy);
  }
  for (const engine::Ref<EnemyBrain>& ref : enemies_) {
    EnemyBrain* enemy = ref.Get();
    if (!enemy || enemy->IsDead() || !enemy->IsAlive()) continue;
    const engine::Vec3 to = enemy->transform().Position() - hero;
    const float ahead = glm::dot(to, forward);
    if (ahead < 0.5f) continue;
    const float d = glm::length(to);
    if (d < nearest) {
      nearest = d;
      threat = enemy;
      wanted = std::atan2(glm::dot(to, right), ahead);
    }
  }
  // How fast the threat closes, as seen from one frame to the next (the hero's own speed until then).
  float closing = kClosingSpeed;
  if (threat && threat == threat_.Get() && dt_ > 0.0f) closing = std::max((threatDistance_ - nearest) / dt_, 0.0f);
  threat_ = threat;
  threatDistance_ = nearest;
  // An enemy within striking distance is swept through, not followed: the weapon aims past it on the
  // side away from where it now is, so it crosses the enemy with speed; and it goes as far to the side
  // as that takes, since such an enemy is already off the track's line.
  float arc = limit;
  // A slow hand starts its sweep as much earlier as its reaction takes, the enemy closing meanwhile.
  const float strikeRange = settings_.strikeRange + closing * settings_.reactionDelay;
  if (nearest < strikeRange) {
    const float side = wanted >= angle ? 1.0f : -1.0f;
    wanted += side * glm::radians(settings_.overshoot);
    arc = std::max(limit, glm::radians(settings_.strikeArc));
  }
  // A less able hand aims off the target, wandering slowly from one side to the other.
  if (settings_.aimError > 0.0f) wanted += glm::radians(settings_.aimError) * AimWander();
  wanted = std::clamp(wanted, -arc, arc);
  float sideways = 0.0f;
  if (auto* body = stick->GetComponent<engine::Rigidbody>())
    sideways = glm::dot(body->Velocity(), stick->transform().Right());
  // What the finger acts on is what was seen a reaction ago, carried on.
  const Sight seen = Seen({clock_, angle, sideways / radius, wanted, radius});
  // The finger pushes the weapon in its own axes (finger right is its right): a spring towards the wanted
  // angle, damped by the weapon's own sideways speed. A slow hand, whose corrections would come a
  // reaction late and swing the weapon to and fro, leans on what it has learnt of the weapon instead:
  // the finger speed that holds it where it is wanted, corrected only gently by what it sees.
  float push = (seen.wanted - seen.angle) * seen.radius * settings_.gain - seen.rate * seen.radius * settings_.damping;
  if (settings_.reactionDelay > 0.0f) push = Learnt(seen, *stick) + kSlowCorrection * push;
  Drag(FingerLimit(std::clamp(push, -settings_.maxStep, settings_.maxStep), screen), home, screen);
}

// A player acts on what he saw a reaction ago: the weapon where it was then, and where he then meant it
// to go. Without a delay, what is seen now.
Bot::Sight Bot::Seen(const Sight& now) {
  const float delay = settings_.reactionDelay;
  if (delay <= 0.0f) return now;
  sights_.push_back(now);
  while (sights_.size() > 1 && sights_[1].at <= now.at - delay) sights_.pop_front();
  return sights_.front();
}

// The finger movement a player has learnt holds the weapon at the bearing he wants: its spring pulls it
// back to rest as hard as the push of each frame's movement sends it out (the pushes of a physics
// step's frames add up). Nothing for a weapon without a spring.
float Bot::Learnt(const Sight& seen, engine::GameObject& stick) const {
  auto* joint = stick.GetComponent<engine::HingeJoint>();
  auto* drag = stick.GetComponent<BallDrag>();
  const float step = engine_->Time().fixedDeltaTime;
  if (!joint || !joint->UseSpring() || !drag || drag->dragSpeedInput <= 0.0f || step <= 0.0f) return 0.0f;
  const float torque = (seen.wanted - glm::radians(joint->Spring().targetPosition)) * joint->Spring().spring;
  return torque / (seen.radius * drag->dragSpeedInput) * (dt_ / step);
}

// A finger moves no faster than `fingerSpeed` screen widths a second.
float Bot::FingerLimit(float dx, const engine::Vec2& screen) const {
  if (settings_.fingerSpeed <= 0.0f) return dx;
  const float most = settings_.fingerSpeed * screen.x * dt_;
  return std::clamp(dx, -most, most);
}

// Where the aim's wander stands this frame, from -1 to 1. Each level's run starts it at a phase and
// swings it at a rate drawn for that run (a swing of 1.3 to 3.5 s), so runs with other seeds meet the
// same enemies with the aim elsewhere.
float Bot::AimWander() {
  if (!wanderDrawn_) {
    wanderDrawn_ = true;
    wanderPhase_ = std::uniform_real_distribution<float>(0.0f, 2.0f * glm::pi<float>())(hand_);
    wanderRate_ = std::uniform_real_distribution<float>(0.03f, 0.08f)(hand_);
  }
  return std::sin(wanderPhase_ + static_cast<float>(frame_) * wanderRate_);
}

// The finger movement of `reactionDelay` seconds ago: what the bot saw then is what it acts on now.
float Bot::Delayed(float dx) {
  if (settings_.reactionDelay <= 0.0f) return dx;
  pushes_.emplace_back(clock_, dx);
  while (!pushes_.empty() && pushes_.front().first <= clock_ - settings_.reactionDelay) {
    delayedPush_ = pushes_.front().second;
    pushes_.pop_front();
  }
  return delayedPush_;
}

// Moves the finger sideways by `dx` pixels; before it would leave the screen it lifts and carries on
// from `home` in the same frame.
void Bot::Drag(float dx, const engine::Vec2& home, const engine::Vec2& screen) {
  if (!std::isfinite(dx)) return;
  engine::Vec2 step(dx, 0.0f);
  if (std::abs(dx) < 1.0f) step.y = std::sin(frame_ * 0.3f) * 2.0f;  // a hand never rests still
  const float m = settings_.margin;
  if (pointer_.x + step.x < m || pointer_.x + step.x > screen.x - m) {
    Release();
    Press(home);
  }
  Move(pointer_ + step);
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

void Bot::Release() {
  engine_->GetSystem<engine::UiEventSystem>().PointerUp(pointer_);
  finger_ = Finger::Up;
}

}  // namespace bot

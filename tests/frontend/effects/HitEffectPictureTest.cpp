// A hit effect from the game's content, drawn offscreen at level 1: it shows in its own colour where it
// was spawned, and is gone once its particles have lived.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "game/combat/HitParticlesHolder.h"
#include "game/hero/Weapons.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr float kFrame = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

Rgb At(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const size_t i = (static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

// The pink of the toy weapon's hit: far from the track's salmon, the sky's and the sea's blue and the
// figures' greys.
bool Pink(const Rgb& c) { return c.r > 200 && c.b > 150 && c.g < 150; }

// Pink pixels within `radius` pixels of (x, y) (origin top-left).
int PinkAround(const std::vector<std::uint8_t>& rgba, int x, int y, int radius) {
  int n = 0;
  for (int py = std::max(0, y - radius); py < std::min(kHeight, y + radius); ++py) {
    for (int px = std::max(0, x - radius); px < std::min(kWidth, x + radius); ++px) n += Pink(At(rgba, px, py)) ? 1 : 0;
  }
  return n;
}

TEST(HitEffectPicture, TheToyWeaponsHitShowsPinkWhereItStruckAndThenGoes) {
  frontend::OffscreenView view;
  std::string error;
  ASSERT_TRUE(view.Open(kWidth, kHeight, std::string(SWINGRUN_SOURCE_DIR) + "/content", &error)) << error;
  bot::SessionOptions options;
  options.content = std::string(SWINGRUN_SOURCE_DIR) + "/content";
  options.startLevel = 1;
  bot::BotSession session(options);
  ASSERT_TRUE(session.Boot(&error)) << error;
  engine::Engine& engine = session.Engine();
  engine.GetSystem<engine::InputState>().SetScreenSize(kWidth, kHeight);
  frontend::GameView::Attach(engine);
  engine.RunFrames(60, kFrame);  // the level is in; nobody plays, the hero waits at the start

  HitParticlesHolder* holder = HitParticlesHolder::Instance();
  ASSERT_NE(holder, nullptr);
  const auto kind = static_cast<size_t>(Weapons::Dildo);
  ASSERT_GT(holder->HitParticles.size(), kind);
  ASSERT_NE(holder->HitParticles[kind], nullptr);
  engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  // On the track a few metres ahead of the camera, at a figure's chest height.
  const engine::Vec3 forward = camera->transform().Forward();
  engine::Vec3 at = camera->transform().Position() + glm::normalize(engine::Vec3(forward.x, 0.0f, forward.z)) * 7.0f;
  at.y = 1.2f;
  const engine::Vec3 screen = camera->WorldToScreenPoint(at);
  const int x = static_cast<int>(screen.x), y = kHeight - static_cast<int>(screen.y);
  ASSERT_TRUE(x > 20 && x < kWidth - 20 && y > 20 && y < kHeight - 20) << "the point is off screen";

  std::vector<std::uint8_t> before, during, after;
  view.Capture(engine, before);
  engine.Instantiate(*holder->HitParticles[kind], at, engine::Quat(1, 0, 0, 0));
  engine.RunFrames(6, kFrame);
  view.Capture(engine, during);
  engine.RunFrames(90, kFrame);  // its particles live under a second
  view.Capture(engine, after);

  EXPECT_LT(PinkAround(before, x, y, 60), 5);
  EXPECT_GT(PinkAround(during, x, y, 60), 150) << "no pink burst where the hit was";
  EXPECT_LT(PinkAround(after, x, y, 60), 5) << "the burst lingers";
}

}  // namespace

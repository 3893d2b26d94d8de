// The real window, driven by synthetic mouse and key events as the window system delivers them: a drag
// moves the weapon exactly as the bot's drag of the same path through the UI event system does; P
// pauses, F1 shows the debug panel, Esc quits.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bot/BotSession.h"
#include "engine/core/Engine.h"
#include "engine/ui/InputState.h"
#include "engine/ui/UiEventSystem.h"
#include "frontend/GameHost.h"
#include "frontend/GameView.h"
#include "frontend/WindowLoop.h"
#include "frontend/desktop/SdlWindow.h"
#include "tests/support/LevelOneOptions.h"

namespace {

constexpr int kWidth = 270;
constexpr int kHeight = 480;
constexpr int kFrames = 150;
constexpr float kFrame = 1.0f / 60.0f;

// One step of the finger: at frame `frame`, press, move or lift at window pixel (x, y) (origin
// top-left).
struct Step {
  int frame;
  frontend::InputEvent::Kind kind;
  int x, y;
};

std::vector<Step> DragPath() {
  std::vector<Step> steps;
  steps.push_back({40, frontend::InputEvent::Kind::PointerDown, 135, 400});
  for (int i = 1; i <= 40; ++i) steps.push_back({40 + i, frontend::InputEvent::Kind::PointerMove, 135 + 3 * i, 400});
  for (int i = 1; i <= 30; ++i)
    steps.push_back({80 + i, frontend::InputEvent::Kind::PointerMove, 255 - 5 * i, 400 - i});
  steps.push_back({111, frontend::InputEvent::Kind::PointerUp, 105, 370});
  return steps;
}

engine::Vec3 WeaponPosition(engine::Engine& engine) {
  engine::GameObject* weapon = engine.Find("Stick");
  return weapon ? weapon->transform().Position() : engine::Vec3(-999.0f);
}

// Frames of 1/60 s whatever the clock says, so that both runs tick alike.
class FixedFrames final : public frontend::GameHost {
 public:
  explicit FixedFrames(bot::BotSession& session) : session_(session) {}
  engine::Engine& Engine() override { return session_.Engine(); }
  void Advance(float) override { session_.Engine().Tick(kFrame); }

 private:
  bot::BotSession& session_;
};

bool NeedDisplay() { return std::getenv("SWINGRUN_NEED_DISPLAY") != nullptr; }

TEST(WindowDrag, AMouseDragInTheWindowMovesTheWeaponAsTheBotsDragOfTheSamePath) {
  if (!frontend::SdlWindow::DisplayAvailable()) {
    if (NeedDisplay()) FAIL() << "no display under xvfb-run";
    GTEST_SKIP() << "no display (the xvfb run of this test opens one)";
  }
  const std::vector<Step> path = DragPath();

  // Through the UI event system, as the bot touches the screen. (One session at a time: the game's
  // singletons are the process's.)
  std::string error;
  engine::Vec3 rest, byBot;
  {
    bot::BotSession direct(testing_support::LevelOneOptions());
    ASSERT_TRUE(direct.Boot(&error)) << error;
    direct.Engine().GetSystem<engine::InputState>().SetScreenSize(kWidth, kHeight);
    frontend::GameView::Attach(direct.Engine());
    rest = WeaponPosition(direct.Engine());
    auto& ui = direct.Engine().GetSystem<engine::UiEventSystem>();
    for (int frame = 0; frame < kFrames; ++frame) {
      for (const Step& s : path) {
        if (s.frame != frame) continue;
        const engine::Vec2 at(static_cast<float>(s.x), static_cast<float>(kHeight - s.y));
        if (s.kind == frontend::InputEvent::Kind::PointerDown) ui.PointerDown(at);
        if (s.kind == frontend::InputEvent::Kind::PointerMove) ui.PointerMove(at);
        if (s.kind == frontend::InputEvent::Kind::PointerUp) ui.PointerUp(at);
      }
      direct.Engine().Tick(kFrame);
    }
    byBot = WeaponPosition(direct.Engine());
  }

  // Through the real window: the same path as mouse events, then Esc.
  frontend::SdlWindow window;
  frontend::WindowSettings settings;
  settings.width = kWidth;
  settings.height = kHeight;
  settings.vsync = false;
  ASSERT_TRUE(window.Open(settings, &error)) << error;
  ASSERT_EQ(window.Width(), kWidth);
  ASSERT_EQ(window.Height(), kHeight);
  frontend::GameView view;
  ASSERT_TRUE(view.Init(testing_support::LevelOneOptions().content, &error)) << error;
  bot::BotSession windowed(testing_support::LevelOneOptions());
  ASSERT_TRUE(windowed.Boot(&error)) << error;
  FixedFrames host(windowed);
  frontend::WindowLoop loop(window, host, view);
  frontend::LoopOptions options;
  options.maxFrames = kFrames + 40;
  double pausedAt = -1.0;
  // After the drag: P pauses (the game's clock stands still), F1 opens the debug panel, Esc quits.
  options.beforeFrame = [&](frontend::WindowLayer& w, int frame) {
    for (const Step& s : path) {
      if (s.frame == frame) w.InjectMouse(s.kind, s.x, s.y);
    }
    if (frame == kFrames) w.InjectKey(frontend::Key::P);
    if (frame == kFrames + 1) pausedAt = windowed.Engine().Time().time;
    if (frame == kFrames + 2) w.InjectKey(frontend::Key::F1);
    if (frame == kFrames + 10) w.InjectKey(frontend::Key::Escape);
  };
  const int frames = loop.Run(options);
  EXPECT_EQ(frames, kFrames + 10);  // Esc ended the loop before its frame was drawn
  EXPECT_TRUE(loop.Paused());
  EXPECT_TRUE(loop.OverlayShown());
  EXPECT_EQ(windowed.Engine().Time().time, pausedAt);
  const engine::Vec3 byMouse = WeaponPosition(windowed.Engine());

  EXPECT_GT(glm::distance(rest, byBot), 0.5f) << "the drag did not move the weapon";
  EXPECT_NEAR(byMouse.x, byBot.x, 1e-4f);
  EXPECT_NEAR(byMouse.y, byBot.y, 1e-4f);
  EXPECT_NEAR(byMouse.z, byBot.z, 1e-4f);
}

}  // namespace

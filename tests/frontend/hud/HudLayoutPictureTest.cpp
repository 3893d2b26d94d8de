// The HUD at the phone shapes players have: a phone, a larger phone, a tall phone and a tablet. Its
// title, coin count, coin icon and buttons lie on the screen without overlapping, the count sits beside
// its icon, and each shows in its own pixels, also when the 3D scene has something right in front of
// the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bot/BotSession.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
const std::string kContent = std::string(SWINGRUN_SOURCE_DIR) + "/content";

struct Rgb {
  int r, g, b;
};

// A screen rectangle in pixels, origin top-left as pictures count.
struct Box {
  std::string name;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
  float CentreY() const { return 0.5f * static_cast<float>(y0 + y1); }
};

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // The share of a box's pixels for which `is` holds.
  template <class F>
  float Share(const Box& b, F is) const {
    int n = 0, all = 0;
    for (int y = std::max(0, b.y0); y < std::min(height, b.y1); ++y) {
      for (int x = std::max(0, b.x0); x < std::min(width, b.x1); ++x, ++all) n += is(At(x, y)) ? 1 : 0;
    }
    return all > 0 ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
  }
};

bool White(const Rgb& c) { return c.r > 215 && c.g > 215 && c.b > 215; }
bool Gold(const Rgb& c) { return c.r > 200 && c.g > 150 && c.b < 90; }

std::string PathOf(engine::GameObject& go) {
  std::string path = go.Name();
  for (engine::Transform* p = go.transform().Parent(); p; p = p->Parent()) path = p->gameObject().Name() + "/" + path;
  return path;
}

class HudLayout : public ::testing::TestWithParam<std::pair<int, int>> {
 protected:
  // The rectangle of an element of the main scene's canvas, as the HUD lays it out on this screen.
  Box BoxOf(engine::Engine& engine, const std::string& path, int height) {
    engine::RectTransform* rect = nullptr;
    engine.ForEachObject([&](engine::GameObject& go) {
      if (!rect && PathOf(go) == path) rect = go.GetComponent<engine::RectTransform>();
    });
    EXPECT_NE(rect, nullptr) << path;
    if (!rect) return {path};
    const auto c = rect->WorldCorners();  // screen pixels, origin bottom-left
    const float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
    const float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
    return {path, static_cast<int>(x0), height - static_cast<int>(y1), static_cast<int>(x1),
            height - static_cast<int>(y0)};
  }
};

TEST_P(HudLayout, TitleCoinsAndButtonsLieApartOnTheScreenAndShowOverTheScene) {
  const auto [width, height] = GetParam();
  frontend::OffscreenView view;
  std::string error;
  ASSERT_TRUE(view.Open(width, height, kContent, &error)) << error;
  bot::SessionOptions options;
  options.content = kContent;
  options.startLevel = 1;
  bot::BotSession session(options);
  ASSERT_TRUE(session.Boot(&error)) << error;
  engine::Engine& engine = session.Engine();
  engine.GetSystem<engine::InputState>().SetScreenSize(width, height);
  frontend::GameView::Attach(engine);
  // The bot plays a few seconds: the run is on, coins have come in, enemies stand ahead.
  for (int i = 0; i < 300; ++i) session.Frame();

  Picture shot{width, height, {}};
  view.Capture(engine, shot.rgba);
  const Box title = BoxOf(engine, "Canvas/LevelUI/LevelText", height);
  const Box count = BoxOf(engine, "Canvas/Coins/CoinCount", height);
  const Box icon = BoxOf(engine, "Canvas/Coins/CoinIcon", height);
  const Box restart = BoxOf(engine, "Canvas/RestartButton", height);
  const Box settings = BoxOf(engine, "Canvas/Settings/Gear", height);
  const Box progress = BoxOf(engine, "Canvas/RunProgress", height);
  const Box best = BoxOf(engine, "Canvas/LevelUI/MaxComboText", height);
  const Box bestCaption = BoxOf(engine, "Canvas/LevelUI/MaxComboCaption", height);
  const std::vector<Box> hud = {title, count, icon, restart, settings, progress, best, bestCaption};
  for (const Box& b : hud) {
    EXPECT_TRUE(b.x0 >= 0 && b.y0 >= 0 && b.x1 <= width && b.y1 <= height) << b.name << " is not all on the screen";
  }
  for (size_t i = 0; i < hud.size(); ++i) {
    for (size_t j = i + 1; j < hud.size(); ++j)
      EXPECT_FALSE(hud[i].Overlaps(hud[j])) << hud[i].name << " and " << hud[j].name;
  }
  // The count sits beside its icon: on its left, close, on the same line.
  const int gap = icon.x0 - count.x1;
  EXPECT_GE(gap, 0);
  EXPECT_LT(gap, icon.x1 - icon.x0) << "the count is far from its icon";
  EXPECT_NEAR(count.CentreY(), icon.CentreY(), 0.1f * static_cast<float>(icon.y1 - icon.y0));
  // and its digits end against the icon's side, however many there are.
  int rightmostDigit = -1;
  for (int y = count.y0; y < count.y1; ++y) {
    for (int x = count.x0; x < count.x1; ++x) {
      if (White(shot.At(x, y))) rightmostDigit = std::max(rightmostDigit, x);
    }
  }
  EXPECT_GT(rightmostDigit, count.x1 - (icon.x1 - icon.x0) / 4) << "the digits stop short of the icon";

  // Each shows: the title's and the count's white letters, the gold coin, the white round buttons.
  auto shows = [](const Picture& p, const Box& title, const Box& count, const Box& icon, const Box& restart,
                  const Box& settings) {
    EXPECT_GT(p.Share(title, White), 0.05f) << "the title";
    EXPECT_GT(p.Share(count, White), 0.04f) << "the coin count";
    EXPECT_GT(p.Share(icon, Gold), 0.3f) << "the coin icon";
    EXPECT_GT(p.Share(restart, White), 0.3f) << "the restart button";
    EXPECT_GT(p.Share(settings, White), 0.3f) << "the settings button";
  };
  shows(shot, title, count, icon, restart, settings);

  // A black wall right in front of the camera covers the whole 3D view: the HUD still shows on it, as
  // it is drawn over the scene.
  engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  engine::GameObject& wall = engine.CreateObject("Wall");
  wall.transform().Position(camera->transform().Position() +
                            camera->transform().Forward() * (camera->NearClipPlane() + 0.2f));
  wall.transform().Rotation(camera->transform().Rotation());
  wall.AddComponent<engine::MeshRenderer>().MaterialColor(engine::Color(0.0f, 0.0f, 0.0f, 1.0f));
  wall.AddComponent<engine::BoxCollider>().Size(engine::Vec3(50.0f, 50.0f, 0.01f));
  Picture covered{width, height, {}};
  view.Capture(engine, covered.rgba);
  auto dark = [](const Rgb& c) { return c.r < 20 && c.g < 20 && c.b < 20; };
  const Box middle{"middle", width / 4, height * 2 / 5, width * 3 / 4, height * 3 / 5};
  ASSERT_GT(covered.Share(middle, dark), 0.9f) << "the wall does not cover the view";
  shows(covered, title, count, icon, restart, settings);
}

INSTANTIATE_TEST_SUITE_P(PhoneShapes, HudLayout,
                         ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}, std::pair{1080, 2340},
                                           std::pair{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace

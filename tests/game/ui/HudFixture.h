/*
 * Builds a playable HUD scene in code and hands UI tests direct pointers to its parts. Boot
 * creates an engine over a test store, adds and links the objects inside one batch, then ticks
 * until level 0 is running. Tests act through the small helpers or the components themselves, let
 * simulated time pass with Run, and read back labels, colours, scales and saved data. The store's
 * contents belong to the fixture and not to the engine, so a test that boots twice finds in the
 * second run what the first one saved.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "game/flow/CustomLevelsProvider.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/flow/LevelsController.h"
#include "game/hero/InputSystem.h"
#include "game/save/SLS.h"
#include "game/save/SaveLoadSystem.h"
#include "game/save/TestStore.h"
#include "game/ui/Coin.h"
#include "game/ui/CoinsForm.h"
#include "game/ui/LevelUI.h"
#include "game/ui/LoseUI.h"
#include "game/ui/MenuUI.h"
#include "game/ui/PerfectController.h"
#include "game/ui/WinUI.h"

namespace hud_test {

constexpr float kFrame = 1.0f / 60.0f;
// Combo colours in the order in which the HUD steps through them. They are opaque, so a test has
// to remove the label's fade before comparing.
const engine::Color kBase{1, 1, 1, 1};
const engine::Color kSecond{1, 1, 0, 1};
const engine::Color kThird{1, 0, 0, 1};

// The main scene's screen built in code: save system, session, loader (levels already present), input
// surface, main camera, a level controller without templates, and a screen canvas with the HUD, the coin
// counter, both result screens and the black cover. The session initialises and starts level 0 on the
// second frame, which Boot runs through.
class HudTest : public ::testing::Test {
 protected:
  void SetUp() override { Boot(); }

  // May be called again within a test, but the caller should reset the engine first: plain
  // assignment would construct the new engine while the old one still exists.
  void Boot() {
    engine = std::make_unique<engine::Engine>();
    log = std::make_unique<engine::LogCapture>();
    // Installed before the first object is created, so nothing in the scene can run against a
    // different store.
    engine->GetSystem<engine::Platform>().SetStore(std::make_unique<test_support::TestStore>(shared));
    engine::Engine& e = *engine;
    {
      // Components are added first and their references filled in afterwards, so the batch spans
      // the whole construction. It closes when the last link is in place, before the first tick.
      engine::Engine::AwakeBatch batch(e);
      e.CreateObject("SaveLoadSystem").AddComponent<SaveLoadSystem>();
      e.CreateObject("GameC").AddComponent<GameC>();
      auto& levels = e.CreateObject("LevelsController");
      levels.AddComponent<LevelsController>();
      levels.AddComponent<CustomLevelsProvider>();
      auto& cam = e.CreateObject("Main Camera");
      cam.Tag(engine::Camera::kMainCameraTag);
      cam.AddComponent<engine::Camera>();
      cam.transform().Position({0, 0, -10});
      level = &e.CreateObject("Level").AddComponent<LevelController>();

      auto& canvasGo = e.CreateObject("Canvas");
      canvasGo.AddComponent<engine::Canvas>();
      Transform* root = &canvasGo.transform();

      // An invisible image over the whole canvas gives the input system something to receive drags
      // on.
      auto& surface = Element("Input", root, {0, 0}, {1, 1}, {0, 0});
      surface.AddComponent<engine::Image>().Color(engine::Color::Clear());
      surface.AddComponent<InputSystem>();

      auto& hudGo = Element("LevelUI", root, {0, 0}, {1, 1}, {0, 0});
      hud = &hudGo.AddComponent<Vantle::UI::LevelUI>();
      levelLabel =
          &Element("Level", &hudGo.transform(), {0.5f, 0.9f}, {0.5f, 0.9f}, {300, 80}).AddComponent<engine::Label>();
      combo =
          &Element("Combo", &hudGo.transform(), {0.5f, 0.7f}, {0.5f, 0.7f}, {300, 200}).AddComponent<engine::Label>();
      // The HUD takes this maximum of 40 as the combo's starting font size, and growth is measured
      // from it.
      combo->AutoSizing(true);
      combo->FontSizeMax(40.0f);
      best = &Element("Best", &hudGo.transform(), {0.8f, 0.9f}, {0.8f, 0.9f}, {200, 80}).AddComponent<engine::Label>();
      tap = &Element("TapToPlay", &hudGo.transform(), {0.5f, 0.3f}, {0.5f, 0.3f}, {400, 100})
                 .AddComponent<engine::Image>();
      // Decoration must not catch pointers, or a drag that starts on it would not reach the input
      // surface.
      tap->RaycastTarget(false);
      auto& popupGo = Element("Perfect", &hudGo.transform(), {0.5f, 0.6f}, {0.5f, 0.6f}, {400, 100});
      praise = &popupGo.AddComponent<engine::Label>();
      perfect = &popupGo.AddComponent<PerfectController>();
      // Hidden by its zero scale until a praise makes it grow to 1.
      popupGo.transform().LocalScale(engine::Vec3(0.0f));
      hud->levelText = levelLabel;
      hud->_comboText = combo;
      hud->_maxComboText = best;
      hud->_tapToPlayButton = tap;
      hud->_perfectController = perfect;
      hud->_textColors = {kBase, kSecond, kThird};

      auto& coinsGo = Element("Coins", root, {0, 0}, {1, 1}, {0, 0});
      coins = &coinsGo.AddComponent<CoinsForm>();
      // Shares its anchors and size with the icon below, so coins that fly to the target end on
      // the icon.
      coinTarget = &Element("CoinTarget", &coinsGo.transform(), {0.9f, 0.95f}, {0.9f, 0.95f}, {60, 60})
                        .AddComponent<engine::RectTransform>();
      coinIcon = &Element("CoinIcon", &coinsGo.transform(), {0.9f, 0.95f}, {0.9f, 0.95f}, {60, 60});
      coinIcon->AddComponent<engine::Image>().RaycastTarget(false);
      coinLabel = &Element("CoinCount", &coinsGo.transform(), {0.8f, 0.95f}, {0.8f, 0.95f}, {120, 60})
                       .AddComponent<engine::Label>();
      coins->coinsCount = coinLabel;
      coins->_rectTransform = coinTarget;
      coins->_coinSprite = coinIcon;
      // The peak scale of the icon's punch, which the punch test expects to measure.
      coins->_scaleCoin = 1.5f;
      coins->_coinPrefab = CoinTemplate(coinSpeed);

      auto& winGo = Element("WinUI", root, {0, 0}, {1, 1}, {0, 0});
      // Both result screens start transparent and, once wired, inactive. A test that finds one
      // active at full alpha therefore knows that the game showed it.
      winGo.AddComponent<engine::FadeGroup>().Alpha(0.0f);
      win = &winGo.AddComponent<WinUI>();
      winButton = &ButtonIn(winGo.transform(), "Continue");
      win->button = winButton;
      winGo.SetActive(false);

      auto& loseGo = Element("LoseUI", root, {0, 0}, {1, 1}, {0, 0});
      loseGo.AddComponent<engine::FadeGroup>().Alpha(0.0f);
      lose = &loseGo.AddComponent<LoseUI>();
      loseButton = &ButtonIn(loseGo.transform(), "Retry");
      lose->button = loseButton;
      loseGo.SetActive(false);

      restart = &ButtonIn(*root, "Restart");
      // ButtonIn puts its buttons at the same anchor. Without this move, Restart would lie over
      // Continue and Retry, and a press there could reach the wrong button.
      restart->transform().LocalPosition({300, 580, 0});
      auto& coverGo = Element("Black", root, {0, 0}, {1, 1}, {0, 0});
      cover = &coverGo.AddComponent<engine::Image>();
      cover->Color(engine::Color::Black().WithAlpha(0.0f));
      // The cover spans the canvas even while transparent; as a raycast target it would take the
      // presses meant for the buttons.
      cover->RaycastTarget(false);

      auto& menuGo = e.CreateObject("MenuUI", root);
      menu = &menuGo.AddComponent<MenuUI>();
      menu->winUI = win;
      menu->loseUI = lose;
      menu->levelUI = hud;
      menu->blackImage = cover;
      menu->restartButton = restart;
    }
    engine->Tick(kFrame);  // first frame: subscriptions
    engine->Tick(kFrame);  // second frame: initialisation and level 0
  }

  using Transform = engine::Transform;

  // Anchors are fractions of the parent and the size is added to the span between them. Anchors
  // {0, 0} and {1, 1} with size zero fill the parent, while two equal anchors of {0.5, 0.9} with
  // {300, 80} give a box of 300 by 80 around that point.
  engine::GameObject& Element(const std::string& name, Transform* parent, engine::Vec2 anchorMin,
                              engine::Vec2 anchorMax, engine::Vec2 size) {
    auto& go = engine->CreateObject(name, parent);
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.AnchorMin(anchorMin);
    rect.AnchorMax(anchorMax);
    rect.SizeDelta(size);
    return go;
  }

  engine::Button& ButtonIn(Transform& parent, const std::string& name) {
    auto& go = Element(name, &parent, {0.5f, 0.2f}, {0.5f, 0.2f}, {240, 100});
    go.AddComponent<engine::Image>();
    return go.AddComponent<engine::Button>();
  }

  // Describes a coin without creating one; the component functions run when the template is
  // instantiated. Scale 0.5 and alpha 0.2 differ from the values a coin has on arrival, so tests
  // can tell that the flight changed them.
  static engine::TemplatePtr CoinTemplate(float speed) {
    auto t = std::make_shared<engine::Template>("Coin");
    t->Root().scale = engine::Vec3(0.5f);
    t->Root().components.push_back(
        {"RectTransform",
         [](engine::GameObject& go) -> engine::Component& { return go.AddComponent<engine::RectTransform>(); },
         {}});
    t->Root().components.push_back({"Image",
                                    [](engine::GameObject& go) -> engine::Component& {
                                      auto& image = go.AddComponent<engine::Image>();
                                      image.Color({1, 1, 1, 0.2f});
                                      image.RaycastTarget(false);
                                      return image;
                                    },
                                    {}});
    // The speed is captured by value because this function has returned by the time a coin is
    // made. Coin is listed after the rect and the image that it works with.
    t->Root().components.push_back({"Coin",
                                    [speed](engine::GameObject& go) -> engine::Component& {
                                      auto& coin = go.AddComponent<Coin>();
                                      coin._speed = speed;
                                      return coin;
                                    },
                                    {}});
    return t;
  }

  // A press and release at the middle of a button, through the pointer input a player uses.
  void Press(const engine::Button& button) {
    auto corners = button.gameObject()->GetComponent<engine::RectTransform>()->WorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their mean is the centre: (240, 200) and (480,
    // 300) give (360, 250).
    const engine::Vec2 at = (engine::Vec2(corners[0]) + engine::Vec2(corners[2])) * 0.5f;
    auto& events = engine->GetSystem<engine::UiEventSystem>();
    // Down and up come in the same frame, with no tick between them. Callers tick once before
    // checking the effect.
    events.PointerDown(at);
    events.PointerUp(at);
  }

  // Advances the combo and nothing else: no enemy dies and no coins are spawned.
  void Kill() { hud->AddCombo(); }
  void Run(float seconds, float dt = kFrame) { engine->RunSeconds(seconds, dt); }
  // Looks the data up on each call, so after a second Boot it returns the new run's data. It needs
  // a booted engine.
  SaveLoadData& Data() { return *SLS::Data(); }
  int StoredCoins() { return Data().Game.Coins.Value(); }
  // A zero-based index; the HUD shows it plus one, so 0 reads "Level 1".
  int StoredLevel() { return Data().Game.Level.Value(); }

  // Flight speed in pixels per second, read when Boot builds the coin template.
  float coinSpeed = 2000.0f;
  std::shared_ptr<test_support::TestStore::Shared> shared = std::make_shared<test_support::TestStore::Shared>();
  // Owns the objects that the raw pointers below refer to. They go stale when it is reset and are
  // assigned again by Boot.
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::LogCapture> log;
  LevelController* level = nullptr;
  Vantle::UI::LevelUI* hud = nullptr;
  engine::Label* levelLabel = nullptr;
  engine::Label* combo = nullptr;
  engine::Label* best = nullptr;
  engine::Label* praise = nullptr;
  engine::Image* tap = nullptr;
  PerfectController* perfect = nullptr;
  CoinsForm* coins = nullptr;
  engine::RectTransform* coinTarget = nullptr;
  engine::GameObject* coinIcon = nullptr;
  engine::Label* coinLabel = nullptr;
  WinUI* win = nullptr;
  LoseUI* lose = nullptr;
  engine::Button* winButton = nullptr;
  engine::Button* loseButton = nullptr;
  engine::Button* restart = nullptr;
  engine::Image* cover = nullptr;
  MenuUI* menu = nullptr;
};

}  // namespace hud_test

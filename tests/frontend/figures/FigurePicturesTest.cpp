// The shipped hero and enemy, drawn offscreen on a flat track: a figure of limbs in its material
// colour that stands, runs, and falls over as a ragdoll when it dies (flashing, then grey, for an enemy).
// With FIGURE_PNGS=DIR set, every picture taken is also written to DIR, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Ragdoll.h"
#include "engine/physics/Rigidbody.h"
#include "engine/slicer/Plane.h"
#include "engine/slicer/SliceResult.h"
#include "engine/slicer/SliceableCharacter.h"
#include "engine/slicer/Slicer.h"
#include "engine/ui/InputState.h"
#include "frontend/GameView.h"
#include "frontend/OffscreenView.h"
#include "frontend/PngFile.h"
#include "game/GameModule.h"
#include "game/combat/EnemyBrain.h"
#include "game/flow/LevelController.h"
#include "game/hero/PlayerConfiguration.h"

namespace {

using engine::Vec3;

constexpr int kWidth = 160;
constexpr int kHeight = 240;
constexpr float kFrame = 1.0f / 60.0f;

struct Rgb {
  int r, g, b;
};

// The enemies' violet, lit or in shade: blue and red well above green.
bool EnemyLike(const Rgb& p) { return p.b > 90 && p.b > p.g + 45 && p.r > p.g + 15; }
// Greys and whites with no tint: a collider drawn in the default white, or a dead enemy's grey.
bool Neutral(const Rgb& p) {
  return p.r > 60 && std::abs(p.r - p.g) < 14 && std::abs(p.g - p.b) < 14 && std::abs(p.r - p.b) < 14;
}
bool Whitish(const Rgb& p) { return Neutral(p) && p.r > 170; }
// The hero's ink, lit or not.
bool HeroLike(const Rgb& p) { return p.r < 70 && p.g < 70 && p.b < 80; }

// Where the pixels of one kind lie, in pixels from the top left.
struct Extent {
  int count = 0;
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

class FigurePictures : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(view_.Open(kWidth, kHeight, SWINGRUN_SOURCE_DIR "/content", &error)) << error;
    e_.GetLogger().SetConsole(false);
    game::Install(e_);
    e_.GetSystem<engine::InputState>().SetScreenSize(kWidth, kHeight);
    frontend::GameView::Attach(e_);
    library_ = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                        e_.GetSystem<engine::ComponentRegistry>(), e_.Layers());
    ASSERT_TRUE(library_->LoadLayerTable(e_.Layers()));
    auto& track = e_.CreateObject("Track");
    track.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    track.AddComponent<engine::BoxCollider>().Size(Vec3(20.0f, 1.0f, 200.0f));
    auto& eye = e_.CreateObject("Main Camera");
    eye.Tag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    Look(Vec3(0.0f));
  }

  engine::GameObject& Make(const char* name, const Vec3& at, float yaw = 180.0f) {
    engine::TemplatePtr prefab = library_->LoadTemplate(name);
    for (const auto& p : library_->Problems()) ADD_FAILURE() << p.ToString();
    EXPECT_TRUE(prefab) << name;
    return e_.Instantiate(*prefab, at, engine::EulerToQuat(Vec3(0.0f, yaw, 0.0f)));
  }

  // The camera 6 m behind `ground` (towards -Z) and 2.5 m up, looking at a point 0.8 m above it.
  void Look(const Vec3& ground) {
    engine::Transform& eye = engine::Camera::Main(e_)->transform();
    eye.Position(ground + Vec3(0.0f, 2.5f, -6.0f));
    eye.LookAt(ground + Vec3(0.0f, 0.8f, 0.0f));
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) e_.Tick(kFrame);
  }

  void Capture() {
    view_.Capture(e_, pixels_);
    static int n = 0;  // one number per picture of the run
    if (const char* dir = std::getenv("FIGURE_PNGS")) {
      std::string err;
      frontend::WritePng(std::string(dir) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                             std::to_string(++n) + ".png",
                         kWidth, kHeight, pixels_, &err);
    }
  }

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  template <class F>
  Extent Find(F is) const {
    Extent out;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        if (!is(At(x, y))) continue;
        ++out.count;
        out.left = std::min(out.left, x);
        out.right = std::max(out.right, x);
        out.top = std::min(out.top, y);
        out.bottom = std::max(out.bottom, y);
      }
    }
    return out;
  }

  frontend::OffscreenView view_;
  engine::Engine e_;
  std::shared_ptr<engine::ContentLibrary> library_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(FigurePictures, AStandingEnemyIsAFigureInItsColourWhereItStandsNotAWhiteCollider) {
  Make("Enemy", Vec3(0.0f));
  Frames(10);
  Capture();
  const Extent figure = Find(EnemyLike);
  EXPECT_GT(figure.count, 250);
  // Upright, in the middle of the picture, where the camera looks.
  EXPECT_GT(figure.Height(), 2 * figure.Width());
  EXPECT_LT(figure.left, kWidth / 2);
  EXPECT_GT(figure.right, kWidth / 2);
  // No white body: the collider is not what is drawn.
  EXPECT_LT(Find(Whitish).count, 10);
}

TEST_F(FigurePictures, AKilledEnemyFlashesThenLiesLowAndWideInGrey) {
  EnemyBrain& enemy = *Make("Enemy", Vec3(0.0f)).GetComponent<EnemyBrain>();
  Frames(10);
  Capture();
  const Extent standing = Find(EnemyLike);
  ASSERT_GT(standing.count, 250);

  // A blow from the right: the push sends it to the left, where it falls on its side.
  enemy.Death(Vec3(1.0f, 0.0f, 0.0f));
  Frames(1);
  Capture();
  EXPECT_GT(Find([](const Rgb& p) { return Neutral(p) && p.r > 110; }).count, standing.count / 2)
      << "the whole figure flashes";
  EXPECT_LT(Find(EnemyLike).count, standing.count / 4);

  Frames(150);
  ASSERT_TRUE(enemy.GetComponent<engine::Ragdoll>()->HasTakenOver());
  Look(Vec3(enemy.GetComponent<engine::Ragdoll>()->Limbs().front()->Position().x, 0.0f, 0.0f));
  Capture();
  EXPECT_LT(Find(EnemyLike).count, 10) << "greyed all over";
  const Extent lying = Find([](const Rgb& p) { return Neutral(p) && p.r < 170; });
  EXPECT_GT(lying.count, standing.count / 4);
  EXPECT_GT(lying.Width(), lying.Height());
  // Its highest point is well below the standing head.
  EXPECT_GT(lying.top, standing.top + standing.Height() / 3);
}

TEST_F(FigurePictures, ARunningEnemyMovesItsLimbs) {
  engine::GameObject& enemy = Make("Enemy", Vec3(0.0f), 90.0f);  // side on: the legs swing across
  enemy.GetComponent<engine::Animator>()->SetBool(engine::Animator::kRun, true);
  Frames(10);
  Capture();
  const std::vector<std::uint8_t> first = pixels_;
  Frames(18);  // half a stride
  Capture();
  int changed = 0;
  for (size_t i = 0; i < pixels_.size(); i += 4) {
    const bool was = EnemyLike({first[i], first[i + 1], first[i + 2]});
    const bool is = EnemyLike({pixels_[i], pixels_[i + 1], pixels_[i + 2]});
    changed += was != is ? 1 : 0;
  }
  EXPECT_GT(changed, 60);
}

TEST_F(FigurePictures, AnEnemyCutInTwoFlashesShowsItsHalvesInItsColourThenGreys) {
  engine::GameObject& enemy = Make("Enemy", Vec3(0.0f));
  Frames(10);
  Capture();
  const Extent whole = Find(EnemyLike);
  ASSERT_GT(whole.count, 250);
  // Across the chest and the upper arms.
  engine::SliceResult result;
  enemy.GetComponent<engine::SliceableCharacter>()->Slice(engine::Plane::Through(Vec3(0, 1, 0), Vec3(0, 1.3f, 0)), 7,
                                                          [&](const engine::SliceResult& r) { result = r; });
  e_.GetSystem<engine::Slicer>().WaitIdle();
  Frames(2);
  ASSERT_TRUE(result.cut);
  Capture();
  EXPECT_GT(Find([](const Rgb& p) { return Neutral(p) && p.r > 110; }).count, whole.count / 2) << "both halves flash";
  EXPECT_LT(Find(EnemyLike).count, whole.count / 4);

  // Back in its colour once the flash has faded, before the grey sets in.
  Frames(22);
  Capture();
  EXPECT_GT(Find(EnemyLike).count, whole.count / 2);
  EXPECT_LT(Find(Whitish).count, 10) << "the pieces of the cut limbs are not white";

  Frames(96);
  Capture();
  EXPECT_LT(Find(EnemyLike).count, 10) << "both halves greyed all over";
  EXPECT_GT(Find([](const Rgb& p) { return Neutral(p) && p.r < 170; }).count, whole.count / 4);
}

TEST_F(FigurePictures, TheHeroLiesLowAfterAnEnemyKillsHim) {
  auto& level = e_.CreateObject("LevelController").AddComponent<LevelController>();
  engine::GameObject& hero = Make("Hero", Vec3(0.0f), 0.0f);
  engine::GameObject& enemy = Make("Enemy", Vec3(0.0f, 0.0f, 10.0f), 180.0f);
  enemy.GetComponent<EnemyBrain>()->InitPlayerTransform(&hero);
  hero.GetComponent<PlayerConfiguration>()->SetPlayerModel(Weapons::SimpleStick);
  Frames(1);
  Capture();
  const Extent standing = Find(HeroLike);
  ASSERT_GT(standing.count, 150);
  EXPECT_GT(standing.Height(), standing.Width());

  level.StartPlay();
  engine::Ragdoll* ragdoll = hero.GetComponentInChildren<engine::Ragdoll>(true);
  for (int i = 0; i < 300 && !ragdoll->HasTakenOver(); ++i) Frames(1);
  ASSERT_TRUE(ragdoll->HasTakenOver()) << "the enemy never reached the hero";
  Frames(120);
  enemy.SetActive(false);  // out of the picture: only the hero is looked at
  Look(ragdoll->Limbs().front()->Position() * Vec3(1.0f, 0.0f, 1.0f));
  Capture();
  const Extent lying = Find(HeroLike);
  EXPECT_GT(lying.count, standing.count / 4);
  EXPECT_GT(lying.top, standing.top + standing.Height() / 3) << "his highest point is far below his standing head";
}

}  // namespace

// The shipped enemy's skeleton shows, on every limb and every frame, the limb's clip for the controller's
// state at the controller's time: checked against sampling the limb's keys straight, over whole clips
// and across switches between them, for a few enemies at different points of their clips.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Limb.h"
#include "engine/anim/Skeleton.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "game/GameModule.h"

namespace {

using engine::AnimatorState;
using engine::Quat;
using engine::Vec3;
using engine::Vec4;

bool Repeats(AnimatorState s) {
  return s == AnimatorState::Idle || s == AnimatorState::Run || s == AnimatorState::Dance;
}

// The rotation `seconds` into a clip of keys [time, x, y, z], worked out from the keys alone.
Quat Straight(const std::vector<Vec4>& keys, bool repeats, float seconds, const Quat& rest) {
  if (keys.empty()) return rest;
  const auto at = [&](size_t i) { return engine::EulerToQuat(Vec3(keys[i].y, keys[i].z, keys[i].w)); };
  const float length = keys.back().x;
  float t = seconds;
  if (repeats && length > 0.0f) t = std::fmod(t, length);
  if (keys.size() == 1 || t <= keys.front().x) return at(0);
  if (t >= length) return at(keys.size() - 1);
  for (size_t i = 1; i < keys.size(); ++i) {
    if (keys[i].x < t) continue;
    const float u = (t - keys[i - 1].x) / (keys[i].x - keys[i - 1].x);
    const Quat a = at(i - 1);
    Quat b = at(i);
    if (glm::dot(a, b) < 0.0f) b = -b;
    return glm::normalize(a * (1.0f - u) + b * u);
  }
  return at(keys.size() - 1);
}

struct Figure {
  engine::GameObject* root = nullptr;
  engine::Animator* animator = nullptr;
  std::vector<engine::Limb*> limbs;
  std::vector<Quat> rests;  // each limb's rotation as it was made
};

class SkeletonTest : public ::testing::Test {
 protected:
  SkeletonTest() {
    e.GetLogger().SetConsole(false);
    game::Install(e);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                       e.GetSystem<engine::ComponentRegistry>(), e.Layers());
    EXPECT_TRUE(library->LoadLayerTable(e.Layers()));
    enemy = library->LoadTemplate("Enemy");
    for (const auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
  }

  Figure Make(const Vec3& at) {
    Figure f;
    f.root = &e.Instantiate(*enemy, at, Quat(1, 0, 0, 0));
    f.animator = f.root->GetComponent<engine::Animator>();
    f.limbs = f.root->GetComponentsInChildren<engine::Limb>(true);
    for (const engine::Limb* limb : f.limbs) f.rests.push_back(limb->transform().LocalRotation());
    return f;
  }

  // Every limb stands where its clip puts it now: turned by the clip about its pivot.
  static void ExpectPosed(const Figure& f, const std::string& where) {
    const AnimatorState state = f.animator->State();
    const float time = f.animator->StateTime();
    for (size_t i = 0; i < f.limbs.size(); ++i) {
      const engine::Limb& limb = *f.limbs[i];
      const engine::Transform& t = limb.transform();
      Quat want = Straight(limb.Keys(state), Repeats(state), time, f.rests[i]);
      const Quat shown = t.LocalRotation();
      if (glm::dot(want, shown) < 0.0f) want = -want;
      const std::string what =
          where + " " + t.gameObject().Name() + " in " + engine::ToString(state) + " at " + std::to_string(time) + " s";
      for (int c = 0; c < 4; ++c) ASSERT_NEAR(shown[c], want[c], 2e-6f) << what;
      const Vec3 stands = limb.PositionFor(want);
      for (int c = 0; c < 3; ++c) ASSERT_NEAR(t.LocalPosition()[c], stands[c], 2e-6f) << what;
    }
  }

  engine::Engine e;
  std::shared_ptr<engine::ContentLibrary> library;
  engine::TemplatePtr enemy;
};

TEST_F(SkeletonTest, EveryLimbShowsItsClipAtTheControllersTimeThroughWholeClipsAndSwitches) {
  // Three enemies a few frames apart, each through idle, run, punches, idle again and the dance; frames
  // of two lengths, so that the clip times fall all over the keys.
  constexpr int kApart = 7;
  std::vector<Figure> figures;
  int frame = 0;
  for (; frame < 3 * kApart + 560; ++frame) {
    if (frame % kApart == 0 && figures.size() < 3) figures.push_back(Make(Vec3(3.0f * figures.size(), 0, 0)));
    for (size_t k = 0; k < figures.size(); ++k) {
      engine::Animator& a = *figures[k].animator;
      switch (frame - static_cast<int>(k) * kApart) {
        case 150:  // after more than one idle loop
          a.SetBool(engine::Animator::kRun, true);
          break;
        case 260:
        case 300:  // a punch from a run, another one once it is back
          a.SetTrigger(engine::Animator::kPunch);
          break;
        case 280:  // running stops during the punch, which then ends in idle
          a.SetBool(engine::Animator::kRun, false);
          break;
        case 320:
          a.SetBool(engine::Animator::kRun, true);
          break;
        case 340:  // a punch, then the dance in the middle of it
          a.SetTrigger(engine::Animator::kPunch);
          break;
        case 350:
          a.SetTrigger(engine::Animator::kDance);
          break;
        default:
          break;
      }
    }
    e.Tick(frame % 3 == 0 ? 1.0f / 30.0f : 1.0f / 60.0f);
    for (size_t k = 0; k < figures.size(); ++k) {
      ASSERT_NO_FATAL_FAILURE(
          ExpectPosed(figures[k], "enemy " + std::to_string(k) + " frame " + std::to_string(frame)));
    }
  }
  for (const Figure& f : figures) EXPECT_EQ(f.animator->State(), AnimatorState::Dance);
}

TEST_F(SkeletonTest, ALimbGivenAnotherClipShowsItAndALimbThatGoesIsLeftOut) {
  Figure a = Make(Vec3(0, 0, 0));
  Figure b = Make(Vec3(3, 0, 0));
  for (Figure* f : {&a, &b}) f->animator->SetBool(engine::Animator::kRun, true);
  e.RunFrames(20);
  // One enemy's leg swings another way; the other enemy, made from the same template, keeps its clip.
  engine::Limb& leg = *a.root->transform().Find("Hips/UpperLegL")->gameObject().GetComponent<engine::Limb>();
  leg.Clip(AnimatorState::Run, {Vec4(0, 0, 0, -40), Vec4(0.2f, 0, 0, 40), Vec4(0.4f, 0, 0, -40)});
  for (int i = 0; i < 30; ++i) {
    e.Tick(1.0f / 60.0f);
    ASSERT_NO_FATAL_FAILURE(ExpectPosed(a, "changed"));
    ASSERT_NO_FATAL_FAILURE(ExpectPosed(b, "unchanged"));
  }
  // A lower leg goes with its object, and an arm's limb on its own: the rest go on moving.
  engine::GameObject& shin = a.root->transform().Find("Hips/UpperLegL/LowerLegL")->gameObject();
  engine::Transform& armPlace = *a.root->transform().Find("Hips/Chest/UpperArmR");
  engine::Limb& arm = *armPlace.gameObject().GetComponent<engine::Limb>();
  e.Destroy(shin);
  e.Destroy(arm);
  for (size_t i = a.limbs.size(); i-- > 0;) {
    if (a.limbs[i] == &arm || &a.limbs[i]->transform().gameObject() == &shin) {
      a.limbs.erase(a.limbs.begin() + static_cast<std::ptrdiff_t>(i));
      a.rests.erase(a.rests.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  ASSERT_EQ(a.limbs.size(), 9u);
  e.Tick(1.0f / 60.0f);
  const Quat armLeftAt = armPlace.LocalRotation();
  for (int i = 0; i < 30; ++i) {
    e.Tick(1.0f / 60.0f);
    ASSERT_NO_FATAL_FAILURE(ExpectPosed(a, "after the losses"));
    ASSERT_NO_FATAL_FAILURE(ExpectPosed(b, "whole"));
    ASSERT_EQ(armPlace.LocalRotation(), armLeftAt) << "an arm without its limb is posed no more";
  }
}

}  // namespace

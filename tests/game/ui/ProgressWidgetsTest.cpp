/*
 * Wires small scenes by hand in a bare engine, then checks what the widgets leave in their images,
 * labels and transforms. Bar, marker and star results are read straight after each call, while the
 * Spliter and the camera glide need Tick to move on. The mini-scene fixture adds a camera and two
 * viewpoints and leaves the scene stopped, so it has to be started before the camera is used. The
 * last fixture parses JSON templates to check how stage records and their image references are
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/GameModule.h"
#include "game/ui/MiniSceneHelper.h"
#include "game/ui/ProgressBar.h"
#include "game/ui/Spliter.h"
#include "game/ui/StageDemoForm.h"
#include "game/ui/StageProgress.h"
#include "game/ui/StarsUI.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
using Vantle::UI::ProgressBar;

// gtest builds a new fixture for every test, so no objects carry over. The references the helpers
// return belong to this engine and end with it.
class WidgetTest : public ::testing::Test {
 protected:
  engine::Image& NewImage(const std::string& name) { return e.CreateObject(name).AddComponent<engine::Image>(); }
  ProgressBar& NewBar() {
    auto& go = e.CreateObject("Progress");
    auto& bar = go.AddComponent<ProgressBar>();
    bar.bar = &NewImage("Fill");
    bar.text = &e.CreateObject("Caption").AddComponent<engine::Label>();
    return bar;
  }
  engine::Engine e;
};

struct CaptionCase {
  const char* name;
  std::string format;
  float progress;  // used when count is 0
  int current;
  // Also picks the overload: 0 means the fraction is used, so a real count of zero has its own
  // test.
  int count;
  std::string caption;
  float fill;
};

class ProgressCaption : public WidgetTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ProgressCaption, FillsTheBarAndFormatsTheCaption) {
  const CaptionCase& c = GetParam();
  ProgressBar& bar = NewBar();
  if (!c.format.empty()) bar.format = c.format;
  if (c.count == 0) {
    bar.SetProgress(c.progress);
  } else {
    // The fill is current / count, 3 of 4 giving 0.75, while the caption gets the two numbers
    // themselves.
    bar.SetProgress(c.current, c.count);
  }
  EXPECT_EQ(bar.text->Text(), c.caption);
  EXPECT_FLOAT_EQ(bar.bar->FillAmount(), c.fill);
}

// A fraction is shown as a percentage in its shortest form: 0.125 gives 12.5, and 0.1f gives 10
// with no rounding tail. In Braces, the doubled braces become single ones around the inserted 1,
// and the resulting {1} must not be substituted again: a second pass would give "2 of 2".
// Placeholders without an argument and unclosed ones stay as written.
INSTANTIATE_TEST_SUITE_P(Cases, ProgressCaption,
                         ::testing::Values(CaptionCase{"Quarter", "", 0.25f, 0, 0, "25 %", 0.25f},
                                           CaptionCase{"ShortestFloat", "", 0.125f, 0, 0, "12.5 %", 0.125f},
                                           CaptionCase{"Half", "", 0.5f, 0, 0, "50 %", 0.5f},
                                           CaptionCase{"Tenth", "", 0.1f, 0, 0, "10 %", 0.1f},
                                           CaptionCase{"Full", "", 1.0f, 0, 0, "100 %", 1.0f},
                                           CaptionCase{"CountOfSlash", "{0}/{1}", 0, 3, 4, "3/4", 0.75f},
                                           CaptionCase{"CountDefaultFormat", "", 0, 3, 4, "3 %", 0.75f},
                                           CaptionCase{"Braces", "{{{0}}} of {1}", 0, 1, 2, "{1} of 2", 0.5f},
                                           CaptionCase{"MissingArgumentStays", "{0} {2} {x", 0, 1, 2, "1 {2} {x",
                                                       0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The result of dividing by zero must not reach the image: 3 of 0 ends as a full bar, and 0 of 0,
// not a number in float division, as an empty one.
TEST_F(WidgetTest, ACountOfZeroFillsNothingPastTheEnds) {
  ProgressBar& bar = NewBar();
  bar.SetProgress(3, 0);
  EXPECT_EQ(bar.text->Text(), "3 %");
  EXPECT_FLOAT_EQ(bar.bar->FillAmount(), 1.0f);
  bar.SetProgress(0, 0);
  EXPECT_FLOAT_EQ(bar.bar->FillAmount(), 0.0f);
}

TEST_F(WidgetTest, ResetsEmptyTheBar) {
  ProgressBar& bar = NewBar();
  bar.SetProgress(0.7f);
  bar.Reset();
  EXPECT_EQ(bar.text->Text(), "0 %");
  EXPECT_FLOAT_EQ(bar.bar->FillAmount(), 0.0f);
  // Filled again so that the next check sees the form empty the bar, not the zero left by Reset.
  bar.SetProgress(0.7f);
  auto& form = e.CreateObject("Form").AddComponent<StageDemoForm>();
  form.ProgressBar = &bar;
  form.ShowInternal();
  EXPECT_FLOAT_EQ(bar.bar->FillAmount(), 0.0f);
}

// Stage numbers count from 1: EndStage(1) marks stages[0] done and puts stages[1] in progress.
TEST_F(WidgetTest, StageMarkersFollowTheEndedStages) {
  auto& progress = e.CreateObject("Stages").AddComponent<StageProgress>();
  for (int i = 0; i < 3; ++i) {
    progress.stages.push_back({&NewImage("Stage"), "off", "now", "done"});
  }
  auto looks = [&] {
    std::string out;
    for (auto& s : progress.stages) out += (out.empty() ? "" : " ") + s.image->Sprite();
    return out;
  };
  progress.InitInternal();
  EXPECT_EQ(looks(), "now off off");
  progress.EndStage(1);
  EXPECT_EQ(looks(), "done now off");
  progress.EndStage(2);
  progress.EndStage(3);
  EXPECT_EQ(looks(), "done done done");
  progress.EndStage(4);  // past the last: nothing to mark
  progress.EndStage(-2);
  EXPECT_EQ(looks(), "done done done");
  progress.Reset();
  EXPECT_EQ(looks(), "now off off");

  // With no stages there is no first marker to switch on, and both calls just have to return.
  auto& empty = e.CreateObject("None").AddComponent<StageProgress>();
  empty.Reset();
  empty.EndStage(1);
}

// Stars fill from the front, and the count is held to the list's range: with five images, -1 shows
// none and 9 shows five.
TEST_F(WidgetTest, StarsShowTheCount) {
  auto& stars = e.CreateObject("Stars").AddComponent<Vantle::UI::StarsUI>();
  for (int i = 0; i < 5; ++i) stars.stars.push_back(&NewImage("Star"));
  stars.starIcon = "star";
  stars.starBackgroundIcon = "slot";
  auto shown = [&] {
    int n = 0;
    for (auto& s : stars.stars) n += s->Sprite() == "star" ? 1 : 0;
    return n;
  };
  stars.SetCount(2);
  EXPECT_EQ(shown(), 2);
  EXPECT_EQ(stars.stars[1]->Sprite(), "star");
  EXPECT_EQ(stars.stars[2]->Sprite(), "slot");
  stars.SetCount(-1);
  EXPECT_EQ(shown(), 0);
  stars.SetCount(9);
  EXPECT_EQ(shown(), 5);
}

// The child's local transform has to be rebuilt when it loses its parent. The marker stands at x =
// 5 with scale 2, so a child at local x = 1 is at world x = 5 + 2 * 1 = 7 and must stay there.
// Carrying over the offset without the scale would give 6.
TEST_F(WidgetTest, SpliterLetsGoOfItsChildrenWhereTheyStand) {
  auto& marker = e.CreateObject("---- Enemies ----");
  marker.AddComponent<Spliter>();
  marker.transform().Position({5, 0, 0});
  marker.transform().LocalScale(engine::Vec3(2.0f));
  auto& child = e.CreateObject("Enemy", &marker.transform());
  child.transform().LocalPosition({1, 0, 0});
  const engine::Vec3 world = child.transform().Position();
  e.Tick(kFrame);
  EXPECT_EQ(child.transform().Parent(), nullptr);
  EXPECT_EQ(marker.transform().ChildCount(), 0);
  EXPECT_NEAR(glm::distance(child.transform().Position(), world), 0.0f, 1e-5f);
  const Spliter& spliter = *marker.GetComponent<Spliter>();
  EXPECT_EQ(spliter.TextColor(), engine::Color::White());
  EXPECT_EQ(spliter.BackgroundColor(), engine::Color::Black());
  EXPECT_EQ(spliter.TextAlignment(), engine::TextAnchor::MiddleCenter);
  EXPECT_FALSE(spliter.Extend());
}

// --- the mini scene ------------------------------------------------------------------------------

class MiniSceneTest : public WidgetTest {
 protected:
  // The helper is given its viewpoints but no camera, and has to find that itself. After the
  // closing frame its object is inactive, hence the StartScene calls in the tests.
  void SetUp() override {
    auto& cam = e.CreateObject("Main Camera");
    cam.Tag(engine::Camera::kMainCameraTag);
    camera = &cam.AddComponent<engine::Camera>();
    cam.transform().Position({0, 10, -10});
    {
      engine::Engine::AwakeBatch batch(e);
      auto& root = e.CreateObject("MiniScene");
      helper = &root.AddComponent<MiniSceneHelper>();
      for (int i = 0; i < 2; ++i) {
        auto& point = e.CreateObject("View", &root.transform());
        // The views differ in place and heading, x = 3 at 0 degrees and x = 6 at 90, so a mix-up
        // shows in both checks.
        point.transform().Position({3.0f * static_cast<float>(i + 1), 1, 0});
        point.transform().EulerAngles({0, 90.0f * static_cast<float>(i), 0});
        helper->CameraPositions.push_back(&point);
        views.push_back(&point.transform());
      }
    }
    e.Tick(kFrame);
  }
  engine::Transform& Cam() { return camera->transform(); }
  // Undoing the view's rotation leaves the turn from view to camera, whose angle is 0 when the two
  // agree.
  float AngleToView(int i) {
    return glm::degrees(glm::angle(glm::inverse(views[static_cast<size_t>(i)]->Rotation()) * Cam().Rotation()));
  }

  engine::Camera* camera = nullptr;
  MiniSceneHelper* helper = nullptr;
  std::vector<engine::Transform*> views;
};

TEST_F(MiniSceneTest, StartsStoppedAndSwitchesOnAndOff) {
  EXPECT_FALSE(helper->gameObject()->ActiveSelf());
  helper->StartScene();
  EXPECT_TRUE(helper->gameObject()->ActiveSelf());
  helper->StopScene();
  EXPECT_FALSE(helper->gameObject()->ActiveSelf());
}

// No frame runs between the calls and the checks, so SetCamera has to do all of this itself.
TEST_F(MiniSceneTest, AnInstantCutPutsTheCameraAtTheViewpointAndCallsBackBeforeReturning) {
  helper->StartScene();
  int calls = 0;
  helper->SetCamera(1, 0.0f, [&] {
    ++calls;
    EXPECT_EQ(Cam().Parent(), views[1]);
  });
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(glm::distance(Cam().Position(), views[1]->Position()), 0.0f, 1e-5f);
  EXPECT_NEAR(AngleToView(1), 0.0f, 0.01f);
  // A negative duration cuts at once, as zero does.
  helper->SetCamera(0, -1.0f, {});  // no callback is fine
  EXPECT_EQ(Cam().Parent(), views[0]);
}

TEST_F(MiniSceneTest, AGlideStartsWhereTheCameraIsAndEndsExactlyOnTheViewpoint) {
  helper->StartScene();
  const engine::Vec3 start = Cam().Position();
  int calls = 0;
  helper->SetCamera(1, 0.5f, [&] { ++calls; });
  // The parent changes at once while the world position is kept; the glide then brings the local
  // offset down to zero.
  EXPECT_EQ(Cam().Parent(), views[1]);
  // The frame of the call shows u = 0: the camera starts moving on the next one.
  EXPECT_NEAR(glm::distance(Cam().Position(), start), 0.0f, 1e-4f);
  float last = glm::distance(Cam().Position(), views[1]->Position());
  // These are 29 of the 30 frames in 0.5 s, so the glide is still running and each frame must
  // bring the camera nearer.
  for (int i = 0; i < 29; ++i) {
    e.Tick(kFrame);
    const float now = glm::distance(Cam().Position(), views[1]->Position());
    EXPECT_LT(now, last);
    last = now;
  }
  EXPECT_EQ(calls, 0);
  // One frame more than needed, which allows for rounding in the summed frame times.
  e.RunFrames(2);
  EXPECT_EQ(calls, 1);
  // Compared exactly: the end pose may not keep an interpolation error. The quaternion has w
  // first, so it means no rotation.
  EXPECT_EQ(Cam().LocalPosition(), engine::Vec3(0.0f));
  EXPECT_EQ(Cam().LocalRotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(MiniSceneTest, StoppingTheSceneCutsTheGlideWithoutTheCallback) {
  helper->StartScene();
  int calls = 0;
  helper->SetCamera(0, 0.5f, [&] { ++calls; });
  e.RunFrames(10);
  helper->StopScene();
  // The glide had 20 frames left, so one that kept running would have called back by now.
  e.RunFrames(60);
  EXPECT_EQ(calls, 0);
  EXPECT_NE(Cam().LocalPosition(), engine::Vec3(0.0f));
}

// With two viewpoints the valid indices are 0 and 1. The zero duration makes an accepted call show
// at once, without ticks.
TEST_F(MiniSceneTest, AViewpointOutsideTheListIsRefusedWithAnError) {
  engine::LogCapture log;
  helper->StartScene();
  const engine::Vec3 before = Cam().Position();
  int calls = 0;
  helper->SetCamera(2, 0.0f, [&] { ++calls; });
  helper->SetCamera(-1, 0.0f, [&] { ++calls; });
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Cam().Position(), before);
  EXPECT_EQ(Cam().Parent(), nullptr);
  EXPECT_TRUE(log.Contains("MiniSceneHelper: there is no viewpoint 2"));
}

// --- content ---------------------------------------------------------------------------------------

class WidgetContentTest : public ::testing::Test {
 protected:
  // The game is installed before the library is built, since the templates name game components
  // such as StageProgress.
  void SetUp() override {
    game::Install(e);
    library = std::make_shared<engine::ContentLibrary>(SWINGRUN_SOURCE_DIR "/content",
                                                       e.GetSystem<engine::ComponentRegistry>(), e.Layers());
  }
  engine::Engine e;
  std::shared_ptr<engine::ContentLibrary> library;
};

// Image paths start at the template root's own name and resolve to components of the new instance.
// Members left out of a record stay empty.
TEST_F(WidgetContentTest, StageRecordsReadFromContent) {
  auto tmpl = library->ParseTemplate("stages.json", R"({"name": "Stages",
      "components": [{"type": "StageProgress", "stages": [
        {"image": "Stages/A", "inactiveSprite": "off", "inProgressSprite": "now", "doneSprite": "done"},
        {"image": "Stages/B", "doneSprite": "done"}]}],
      "children": [{"name": "A", "components": [{"type": "Image"}]},
                   {"name": "B", "components": [{"type": "Image"}]}]})");
  for (auto& p : library->Problems()) ADD_FAILURE() << p.ToString();
  ASSERT_NE(tmpl, nullptr);
  auto& go = e.Instantiate(*tmpl);
  auto* progress = go.GetComponent<StageProgress>();
  ASSERT_EQ(progress->stages.size(), 2u);
  EXPECT_EQ(progress->stages[0].image.Get(), go.transform().Find("A")->gameObject().GetComponent<engine::Image>());
  EXPECT_EQ(progress->stages[1].image.Get(), go.transform().Find("B")->gameObject().GetComponent<engine::Image>());
  EXPECT_EQ(progress->stages[1].inactiveSprite, "");
  progress->EndStage(2);
  EXPECT_EQ(progress->stages[1].image->Sprite(), "done");
}

// One misspelled member fails the whole template instead of leaving a sprite empty. The problem
// text gives the field, the item's index from 0 and the name as written.
TEST_F(WidgetContentTest, AnUnknownStageMemberIsRefusedByName) {
  auto tmpl = library->ParseTemplate("stages.json", R"({"name": "Stages",
      "components": [{"type": "StageProgress", "stages": [{"image": null, "doneSprit": "done"}]}]})");
  EXPECT_EQ(tmpl, nullptr);
  ASSERT_FALSE(library->Problems().empty());
  const std::string problem = library->Problems()[0].ToString();
  EXPECT_NE(problem.find("stages"), std::string::npos) << problem;
  EXPECT_NE(problem.find("item 0: unknown member 'doneSprit'"), std::string::npos) << problem;
}

}  // namespace

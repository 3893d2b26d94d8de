/*
 * Drives the pointer event system from queued presses, moves and releases through to the handlers
 * and buttons that receive them. Raycast answers at once, but queued events are delivered in order
 * when a frame runs, and the recording handlers append what they get to a shared log. A press is
 * bound to the object that takes it, and that object gets the drags and the release; a click
 * follows if the release is over it too. The later tests cover lost releases, handlers that
 * destroy themselves, several pointers and buttons that may not be clicked.
 */
#include <gtest/gtest.h>

#include <limits>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"

using engine::Vec2;
using Log = std::vector<std::string>;
using ui_test::UiTest;

namespace {

// --- hit testing -----------------------------------------------------------------------------------

TEST_F(UiTest, TopmostTargetIsTheLaterSiblingAndTheChildOverItsParent) {
  auto& back = Box("back", {0, 0}, {400, 400});
  auto& front = Box("front", {100, 100}, {200, 200});
  auto& child = Box("child", {10, 10}, {20, 20}, &back);
  EXPECT_EQ(events.Raycast({150, 150}), &front);
  EXPECT_EQ(events.Raycast({50, 50}), &back);
  EXPECT_EQ(events.Raycast({15, 15}), &child);
  EXPECT_EQ(events.Raycast({500, 500}), nullptr);
  // The point (400, 400) is the far corner of a box that starts at the origin.
  EXPECT_EQ(events.Raycast({400, 400}), &back);  // edges count
}

enum class Blocker { Inactive, NotRaycastTarget, DisabledGraphic, NonBlockingGroup, BlockingGroupAlphaZero };

class BlockedTarget : public UiTest, public ::testing::WithParamInterface<Blocker> {};

// Front and its child inner both cover the probed point, so a way of blocking must take out both
// before back is hit.
TEST_P(BlockedTarget, PressFallsThroughToWhatIsBeneath) {
  auto& back = Box("back", {0, 0}, {400, 400});
  auto& front = Box("front", {0, 0}, {400, 400});
  auto& inner = Box("inner", {0, 0}, {100, 100}, &front);
  switch (GetParam()) {
    case Blocker::Inactive:
      // Deactivating the parent is enough to take its child out of the hit test as well.
      front.SetActive(false);
      break;
    case Blocker::NotRaycastTarget:
      // This flag belongs to one graphic and does not reach children, so inner needs it too.
      front.GetComponent<engine::Image>()->RaycastTarget(false);
      inner.GetComponent<engine::Image>()->RaycastTarget(false);
      break;
    case Blocker::DisabledGraphic:
      front.GetComponent<engine::Image>()->Enabled(false);
      inner.GetComponent<engine::Image>()->Enabled(false);
      break;
    case Blocker::NonBlockingGroup:
      // A group acts on everything beneath it, so inner stops blocking along with front.
      front.AddComponent<engine::FadeGroup>().BlocksPointer(false);
      break;
    case Blocker::BlockingGroupAlphaZero:
      // An invisible panel that still blocks keeps taking presses.
      front.AddComponent<engine::FadeGroup>().Alpha(0.0f);
      EXPECT_EQ(events.Raycast({50, 50}), &inner);
      // Leaves before the final check, since here the press must not fall through to back.
      return;
  }
  EXPECT_EQ(events.Raycast({50, 50}), &back);
}

INSTANTIATE_TEST_SUITE_P(Ways, BlockedTarget,
                         ::testing::Values(Blocker::Inactive, Blocker::NotRaycastTarget, Blocker::DisabledGraphic,
                                           Blocker::NonBlockingGroup, Blocker::BlockingGroupAlphaZero));

TEST_F(UiTest, HigherSortOrderCanvasIsOnTop) {
  auto& overlayGo = e.CreateObject("Overlay");
  overlayGo.AddComponent<engine::RectTransform>();
  auto& overlay = overlayGo.AddComponent<engine::Canvas>();
  auto& top = Box("top", {0, 0}, {100, 100}, &overlayGo);
  auto& base = Box("base", {0, 0}, {100, 100});
  EXPECT_EQ(events.Raycast({50, 50}), &top);  // same order: the later canvas
  // The sort order outranks creation order: 5 lifts the earlier canvas above the later one.
  canvas->SortOrder(5);
  EXPECT_EQ(events.Raycast({50, 50}), &base);
  // With the orders equal again the overlay would win, so base can be hit only because a disabled
  // canvas is left out.
  overlay.Enabled(false);
  canvas->SortOrder(0);
  EXPECT_EQ(events.Raycast({50, 50}), &base);
}

// --- delivery --------------------------------------------------------------------------------------

TEST_F(UiTest, PressGoesToTheNearestHandlerAboveTheHit) {
  auto& panel = Box("panel", {0, 0}, {400, 400});
  // The icon is what the pointer hits, but it has no handler, so the press climbs to the panel.
  // The click climbs the same way, which is why it still counts as a click on the panel.
  Box("icon", {10, 10}, {50, 50}, &panel);
  Record(panel, "panel");
  events.PointerDown({20, 20});
  events.PointerUp({20, 20});
  Frame();
  EXPECT_EQ(log, (Log{"panel.down", "panel.up", "panel.click"}));
}

TEST_F(UiTest, EventsWaitForTheInputPhase) {
  Record(Box("a", {0, 0}, {100, 100}), "a");
  events.PointerDown({10, 10});
  // Queueing alone must not call handlers; they run inside the frame.
  EXPECT_TRUE(log.empty());
  Frame();
  EXPECT_EQ(log, Log{"a.down"});
  EXPECT_TRUE(events.IsPointerDown());
}

TEST_F(UiTest, ReleaseGoesToThePressedObjectWherever) {
  auto& a = Box("a", {0, 0}, {100, 100});
  auto& b = Box("b", {200, 0}, {100, 100});
  Record(a, "a");
  Record(b, "b");
  events.PointerDown({50, 50});
  Frame();
  // The move passes the drag threshold, so the pressed object gets a drag before the release.
  // Object b gets nothing although the pointer is over it, because it was not pressed.
  events.PointerMove({250, 50});
  events.PointerUp({250, 50});
  Frame();
  // No click: the release was over another object.
  EXPECT_EQ(log, (Log{"a.down", "a.drag(200,0)", "a.up"}));
}

TEST_F(UiTest, HandlersReadThePointerPositionOfTheirEvent) {
  struct PositionReader : engine::Component, engine::IPointerUpHandler {
    Vec2 seen{-1.0f};
    void OnPointerUp(const engine::PointerEventData&) override {
      seen = engine().GetSystem<engine::InputState>().PointerPosition();
    }
  };
  auto& reader = Box("a", {0, 0}, {300, 300}).AddComponent<PositionReader>();
  events.PointerDown({10, 10});
  // Press and release are queued for the same frame, so the shared input state must already stand
  // at the release point when this handler runs.
  events.PointerUp({120, 80});
  Frame();
  EXPECT_EQ(reader.seen, Vec2(120, 80));
}

// --- drags -----------------------------------------------------------------------------------------

struct DragCase {
  const char* name;
  float threshold;
  std::vector<std::vector<Vec2>> framesOfMoves;  // pointer moves queued before each frame
  Log expected;
};

class Drag : public UiTest, public ::testing::WithParamInterface<DragCase> {};

// The press gets a frame of its own and the log is then cleared, so that the expected lists hold
// drags alone. Each inner list of moves is then played as one frame.
TEST_P(Drag, FollowsThresholdAndFrames) {
  const DragCase& c = GetParam();
  events.DragThreshold(c.threshold);
  Record(Box("surface", {0, 0}, {720, 1280}), "s");
  events.PointerDown({100, 100});
  Frame();
  log.clear();
  for (const auto& moves : c.framesOfMoves) {
    for (Vec2 m : moves) events.PointerMove(m);
    Frame();
  }
  EXPECT_EQ(log, c.expected);
}

// The threshold is the straight distance from the press and has to be exceeded: (108, 104) is
// about 8.9 away and starts nothing, nor does exactly 10. The reported delta is measured from the
// previous frame instead: after 106 and then 112 the first drag reports 6, not 12. Moves within a
// frame are merged, so going out to 140 and back to 130 where the last frame ended reports
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Drag,
    ::testing::Values(
        DragCase{"TwelvePixelsThenStill", 10, {{{112, 100}}, {}, {}}, {"s.drag(12,0)"}},
        DragCase{"WithinThresholdNoDrag", 10, {{{105, 100}}, {{108, 104}}}, {}},
        DragCase{"ExactlyThresholdIsNotBeyond", 10, {{{110, 100}}}, {}},
        DragCase{"DeltaIsSincePreviousFrameNotPress",
                 10,
                 {{{106, 100}}, {{112, 100}}, {{115, 96}}},
                 {"s.drag(6,0)", "s.drag(3,-4)"}},
        DragCase{"SeveralMovesInOneFrameMakeOneDrag", 10, {{{105, 100}, {110, 100}, {120, 100}}}, {"s.drag(20,0)"}},
        DragCase{"BackToLastFramePositionIsNoMove", 0, {{{130, 100}}, {{140, 100}, {130, 100}}}, {"s.drag(30,0)"}},
        DragCase{"ZeroThresholdDragsOnAnyMove", 0, {{{101, 100}}}, {"s.drag(1,0)"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, DragRecordCarriesPressAndCurrentPositions) {
  auto& rec = Record(Box("surface", {0, 0}, {720, 1280}), "s");
  events.PointerDown({100, 100});
  // Press and move share one frame, so there is no earlier frame to measure from and the delta
  // counts from the press.
  events.PointerMove({100, 130});
  Frame();
  EXPECT_EQ(rec.lastDrag.pressPosition, Vec2(100, 100));
  EXPECT_EQ(rec.lastDrag.position, Vec2(100, 130));
  EXPECT_EQ(rec.lastDrag.delta, Vec2(0, 30));
  EXPECT_TRUE(rec.lastDrag.dragging);
}

TEST_F(UiTest, MoveAndReleaseInOneFrameDragsBeforeTheRelease) {
  Record(Box("surface", {0, 0}, {720, 1280}), "s");
  events.PointerDown({100, 100});
  Frame();
  events.PointerMove({150, 100});
  events.PointerUp({160, 100});
  Frame();
  // The single drag runs to the release point, 160 - 100 = 60, and takes in the move to 150. The
  // click still comes after a drag, because the release is over the pressed object.
  EXPECT_EQ(log, (Log{"s.down", "s.drag(60,0)", "s.up", "s.click"}));
}

// --- robustness ------------------------------------------------------------------------------------

TEST_F(UiTest, HandlerThatDestroysItsObjectEndsThePressQuietly) {
  struct SelfDestroyer : engine::Component, engine::IPointerDownHandler, engine::IDragHandler {
    // The object goes away while its own press is being delivered, so the event system must not
    // hold on to the handler for the drag and release that follow.
    void OnPointerDown(const engine::PointerEventData&) override { engine().Destroy(*gameObject()); }
    void OnDrag(const engine::PointerEventData&) override { ADD_FAILURE() << "destroyed handler dragged"; }
  };
  Box("doomed", {0, 0}, {100, 100}).AddComponent<SelfDestroyer>();
  events.PointerDown({10, 10});
  Frame();
  events.PointerMove({90, 90});
  events.PointerUp({90, 90});
  Frame();
  EXPECT_EQ(events.Raycast({10, 10}), nullptr);
  // The release still ends the press although nobody was left to receive it.
  EXPECT_FALSE(events.IsPointerDown());
}

TEST_F(UiTest, NonFiniteAndUnpairedEventsAreHarmless) {
  Record(Box("a", {0, 0}, {100, 100}), "a");
  events.PointerUp({10, 10});  // release without a press
  // The press is dropped for its position, so the move after it has no press to belong to.
  events.PointerDown({std::numeric_limits<float>::quiet_NaN(), 0});
  events.PointerMove({50, 50});  // move without a press
  Frame();
  EXPECT_TRUE(log.empty());
  events.PointerDown({10, 10});
  events.PointerDown({20, 20});  // a lost release: the first press ends without a click
  events.PointerUp({20, 20});
  Frame();
  // The second press on the same pointer first closes the open one with an up. Only the second
  // press gets a click, as only it was really released.
  EXPECT_EQ(log, (Log{"a.down", "a.up", "a.down", "a.up", "a.click"}));
}

TEST_F(UiTest, TwoPointersArePressedIndependently) {
  Record(Box("a", {0, 0}, {100, 100}), "a");
  Record(Box("b", {200, 0}, {100, 100}), "b");
  // The second argument tells the pointers apart, and each keeps its own pressed object and state.
  events.PointerDown({10, 10}, 0);
  events.PointerDown({210, 10}, 1);
  events.PointerUp({10, 10}, 0);
  Frame();
  // Events of different pointers keep the order in which they were queued; releasing pointer 0
  // sends nothing to b.
  EXPECT_EQ(log, (Log{"a.down", "b.down", "a.up", "a.click"}));
  EXPECT_TRUE(events.IsPointerDown(1));
  EXPECT_FALSE(events.IsPointerDown(0));
}

// --- buttons ---------------------------------------------------------------------------------------

enum class ButtonState { Ready, NotInteractable, GroupNotInteractable, ReleasedElsewhere, Disabled };

class ButtonClick : public UiTest, public ::testing::WithParamInterface<ButtonState> {};

// Each state is tried twice, by pointer and by script, and the clicks add up. Ready ends at 2,
// ReleasedElsewhere at 1 because only the scripted press counts, and the other states at 0.
TEST_P(ButtonClick, RaisesOnlyWhileInteractable) {
  auto& panel = Box("panel", {0, 0}, {400, 400});
  auto& go = Box("button", {0, 0}, {100, 100}, &panel);
  auto& button = go.AddComponent<engine::Button>();
  int clicks = 0;
  button.OnClick.Add([&] { ++clicks; });
  Vec2 release{50, 50};
  switch (GetParam()) {
    case ButtonState::Ready:
      break;
    case ButtonState::NotInteractable:
      button.Interactable(false);
      break;
    case ButtonState::GroupNotInteractable:
      // The group sits on the parent, so this checks that a button also obeys the groups above it.
      panel.AddComponent<engine::FadeGroup>().Interactable(false);
      break;
    case ButtonState::ReleasedElsewhere:
      // This point is on the panel but outside the button.
      release = {300, 300};
      break;
    case ButtonState::Disabled:
      button.Enabled(false);
      break;
  }
  events.PointerDown({50, 50});
  events.PointerUp(release);
  Frame();
  const bool pointerClick = GetParam() == ButtonState::Ready;
  EXPECT_EQ(clicks, pointerClick ? 1 : 0);
  button.Click();  // the scripted press obeys the interactable rule too
  const bool interactable = GetParam() == ButtonState::Ready || GetParam() == ButtonState::ReleasedElsewhere;
  EXPECT_EQ(clicks, (pointerClick ? 1 : 0) + (interactable ? 1 : 0));
}

INSTANTIATE_TEST_SUITE_P(States, ButtonClick,
                         ::testing::Values(ButtonState::Ready, ButtonState::NotInteractable,
                                           ButtonState::GroupNotInteractable, ButtonState::ReleasedElsewhere,
                                           ButtonState::Disabled));

TEST_F(UiTest, ButtonTurnedOffByItsOwnClickIgnoresTheSecondPress) {
  auto& button = Box("next", {0, 0}, {100, 100}).AddComponent<engine::Button>();
  int advances = 0;
  // The callback changes the button in the middle of its own click; the next press has to see the
  // new state.
  button.OnClick.Add([&] {
    ++advances;
    button.Interactable(false);
  });
  for (int i = 0; i < 2; ++i) {
    events.PointerDown({50, 50});
    events.PointerUp({50, 50});
    Frame();
  }
  EXPECT_EQ(advances, 1);
}

}  // namespace

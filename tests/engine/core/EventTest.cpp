/*
 * Pins down how Event calls its subscribers: in the order added, from a snapshot taken when the
 * raise begins, and without those whose component is gone. Handlers append to a local vector, so
 * one comparison checks both who ran and in what order.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

using engine::Engine;
using engine::Event;

namespace {

struct Listener : engine::Component {
  std::vector<int>* seen = nullptr;
  int id = 0;
  // Packs the listener and the value into one number: id 2 receiving 5 records 205.
  void OnValue(int v) { seen->push_back(id * 100 + v); }
};

TEST(Event, RaisesInOrderAdded) {
  Event<int> ev;
  std::vector<int> seen;
  ev.Add([&](int v) { seen.push_back(v); });
  ev.Add([&](int v) { seen.push_back(v * 10); });
  ev.Invoke(2);
  EXPECT_EQ(seen, (std::vector<int>{2, 20}));
}

TEST(Event, EmptyRaiseDoesNothing) {
  Event<> ev;
  ev.Invoke();
  EXPECT_TRUE(ev.Empty());
}

TEST(Event, ChangesDuringRaiseAffectOnlyTheNextRaise) {
  Event<> ev;
  std::vector<std::string> seen;
  // Both tokens are declared before the first handler because it captures them by reference.
  // second is filled in after that handler is added, but before the raise that reads it.
  Event<>::Token second = 0;
  Event<>::Token self = 0;
  self = ev.Add([&] {
    seen.push_back("first");
    ev.Remove(self);    // removes itself
    ev.Remove(second);  // and a later subscriber, which still runs this time
    ev.Add([&] { seen.push_back("added"); });
  });
  second = ev.Add([&] { seen.push_back("second"); });

  ev.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
  seen.clear();
  ev.Invoke();
  EXPECT_EQ(seen, (std::vector<std::string>{"added"}));
}

TEST(Event, BoundSubscriptionsExpireWithTheirComponent) {
  Engine e;
  std::vector<int> seen;
  Event<int> ev;
  auto& a = e.CreateObject().AddComponent<Listener>();
  auto& bObj = e.CreateObject();
  auto& b = bObj.AddComponent<Listener>();
  a.seen = b.seen = &seen;
  a.id = 1;
  b.id = 2;
  ev.Add(&a, &Listener::OnValue);
  ev.Add(&b, &Listener::OnValue);
  ev.Invoke(5);
  EXPECT_EQ(seen, (std::vector<int>{105, 205}));

  e.Destroy(bObj);
  e.Tick(1.0f / 60);
  seen.clear();
  ev.Invoke(6);
  EXPECT_EQ(seen, (std::vector<int>{106}));
  // Only the subscription of a is left, so the one bound to the destroyed component no longer
  // counts.
  EXPECT_EQ(ev.Count(), 1u);
}

TEST(Event, BoundSubscriptionRemovedBySamePair) {
  Engine e;
  std::vector<int> seen;
  Event<int> ev;
  auto& a = e.CreateObject().AddComponent<Listener>();
  a.seen = &seen;
  ev.Add(&a, &Listener::OnValue);
  ev.Add([&](int v) { seen.push_back(-v); });
  // A bound subscription needs no token: the same object and method identify it.
  ev.Remove(&a, &Listener::OnValue);
  ev.Invoke(3);
  EXPECT_EQ(seen, (std::vector<int>{-3}));
}

TEST(Event, NestedRaiseSeesItsOwnSnapshot) {
  Event<int> ev;
  std::vector<int> seen;
  ev.Add([&](int depth) {
    seen.push_back(depth);
    // The depth test ends the recursion: Invoke(0) records 0 and raises 1, which records 1 and
    // stops.
    if (depth == 0) ev.Invoke(1);
  });
  ev.Invoke(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}

}  // namespace

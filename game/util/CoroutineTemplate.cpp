/*
 * Builds timed routines (waits, repeats, interpolations, an HTTP probe) and starts them on host
 * components. Factories return a Routine, which makes a fresh step sequence on each call; starters
 * pass one to Run, which starts it at once, or to Chain, which starts it at once only for a
 * chain's head. Interpolations go through Base to LerpLoop, which turns frame time into progress,
 * bends it by the curve and hands it to the action. The colour, move, scale and rotate factories
 * read their start value when called, not when the routine runs.
 */
#include "game/util/CoroutineTemplate.h"

#include <algorithm>
#include <climits>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Graphic.h"

using Host = CoroutineTemplate::Host;
using Object = CoroutineTemplate::Object;
using Axis = CoroutineTemplate::Axis;
using Space = CoroutineTemplate::Space;
using Routine = CoroutineTemplate::Routine;
using Action = CoroutineTemplate::Action;
using OptSettings = CoroutineTemplate::OptSettings;
using engine::Color;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

// Waits never take a negative or NaN length.
float Seconds(float s) { return s > 0.0f ? s : 0.0f; }

// A length drawn from the random source of the engine that runs the routine.
float RandomIn(engine::Engine& e, Vec2 range) {
  // The ends may come in either order and negative ones count as 0: (3, 1) draws from 1 to 3 and
  // (-1, 2) from 0 to 2.
  const float lo = std::min(Seconds(range.x), Seconds(range.y));
  const float hi = std::max(Seconds(range.x), Seconds(range.y));
  return e.GetRandom().Range(lo, hi);
}

// The item starts during construction. The routine is handed to the host, so a caller that does
// not need to stop it may drop the returned item, as the tutorial hints do.
CoroutineTemplate::Item Run(Host& host, Routine routine) {
  return std::make_shared<CoroutineItem>(host, std::move(routine), true);
}

// With `head` false nothing runs yet; Then links a copy of the element, and that copy starts when
// the one before it has ended. Elements live in a shared_ptr because Then records the parent
// through weak_from_this.
CoroutineTemplate::ChainItem Chain(Host& host, bool head, Routine routine) {
  return std::make_shared<CoroutineChainItem>(host, std::move(routine), head);
}

// `c` is not clamped, so a curve that leaves 0 to 1 overshoots the ends: from 2 to 10, 0.25 gives
// 4 and 1.25 gives 12.
float Mix(float from, float to, float c) { return from + (to - from) * c; }
Vec2 Mix(Vec2 from, Vec2 to, float c) { return from + (to - from) * c; }
Vec3 Mix(Vec3 from, Vec3 to, float c) { return from + (to - from) * c; }
Color Mix(Color from, Color to, float c) { return Color::Lerp(from, to, c); }
// Mixes the four components and scales the result back to length 1, so the turn does not have an
// even speed. Neither end is negated first: the sign of `to` decides which way round the turn
// goes. The negated length test below sends a NaN length to the fallback as well.
Quat Mix(Quat from, Quat to, float c) {
  const Quat q(Mix(from.w, to.w, c), Mix(from.x, to.x, c), Mix(from.y, to.y, c), Mix(from.z, to.z, c));
  const float length = glm::length(q);
  // Opposite rotations pass through zero halfway; hold the nearer end there instead of a NaN.
  if (!(length > 1e-6f)) return c < 0.5f ? from : to;
  return q / length;
}

glm::bvec3 Mask(Axis axis) {
  switch (axis) {
    case Axis::X:
      return {true, false, false};
    case Axis::Y:
      return {false, true, false};
    case Axis::Z:
      return {false, false, true};
    case Axis::XY:
      return {true, true, false};
    case Axis::XZ:
      return {true, false, true};
    case Axis::YZ:
      return {false, true, true};
    case Axis::ALL:
      return {true, true, true};
  }
  return {false, false, false};
}

// With a mask of X and Z, driven (1, 2, 3) and kept (7, 8, 9) give (1, 8, 3).
Vec3 Pick(glm::bvec3 mask, Vec3 driven, Vec3 kept) {
  return {mask.x ? driven.x : kept.x, mask.y ? driven.y : kept.y, mask.z ? driven.z : kept.z};
}

Vec3 ReadPosition(Object& o, Space space) {
  return space == Space::Local ? o.transform().LocalPosition() : o.transform().Position();
}
void WritePosition(Object& o, Space space, Vec3 p) {
  if (space == Space::Local) {
    o.transform().LocalPosition(p);
  } else {
    o.transform().Position(p);
  }
}
Vec3 ReadAngles(Object& o, Space space) {
  return space == Space::Local ? o.transform().LocalEulerAngles() : o.transform().EulerAngles();
}
void WriteAngles(Object& o, Space space, Vec3 a) {
  if (space == Space::Local) {
    o.transform().LocalEulerAngles(a);
  } else {
    o.transform().EulerAngles(a);
  }
}

// Serves the starters without an object argument. The host must be attached to a game object,
// since the pointer is dereferenced here.
Object& HostObject(Host& host) { return *host.gameObject(); }

// The step functions take their arguments by value, because a coroutine keeps its parameters
// across waits and a reference could outlive its target.
engine::Routine WaitAndDoSteps(float time, Action action) {
  co_await engine::WaitSeconds{Seconds(time)};
  if (action) action();
}

engine::Routine NextFrameSteps(Action action) {
  co_await engine::NextFrame{};
  if (action) action();
}

// Waits before each action: 3 repetitions of 0.5 seconds act at about 0.5, 1.0 and 1.5 with i = 0,
// 1, 2, and `onEnd` follows the last one directly. A count of 0 or less calls `onEnd` without a
// wait.
engine::Routine CountedFixedSteps(int repetitions, float interval, std::function<void(int)> action, Action onEnd) {
  for (int i = 0; i < repetitions; ++i) {
    co_await engine::WaitSeconds{Seconds(interval)};
    if (action) action(i);
  }
  if (onEnd) onEnd();
}

// Acts before each wait, unlike the fixed version: the first action comes at once, and `onEnd`
// comes after the wait that follows the last action.
engine::Routine CountedRandomSteps(int repetitions, Vec2 interval, std::function<void(int)> action, Action onEnd) {
  engine::Engine& e = co_await engine::ThisEngine{};
  for (int i = 0; i < repetitions; ++i) {
    if (action) action(i);
    co_await engine::WaitSeconds{RandomIn(e, interval)};
  }
  if (onEnd) onEnd();
}

// Has no end of its own and so no `onEnd`; it runs until it is stopped. The wait length is asked
// for anew after each action, which gives the random version a new draw each time.
engine::Routine EndlessSteps(std::function<float(engine::Engine&)> nextWait, std::function<void(int)> action) {
  engine::Engine& e = co_await engine::ThisEngine{};
  // The counter stays at INT_MAX once there, since one more increment would overflow a signed int.
  for (int i = 0;; i = i < INT_MAX ? i + 1 : i) {
    if (action) action(i);
    co_await engine::WaitSeconds{nextWait(e)};
  }
}

// Sends a HEAD request to `echoServer` and reports true only for a completed request without
// errors and with status 200; another success code such as 204 counts as unreachable. A negative
// timeout is raised to 0.
engine::Routine ProbeSteps(std::function<void(bool)> callback, int timeout, std::string echoServer) {
  bool reachable = false;
  {
    engine::Engine& e = co_await engine::ThisEngine{};
    // The request is released when this block ends, or with the routine's frame when it is stopped.
    engine::HttpRequest request =
        e.GetSystem<engine::Platform>().Http().Head(echoServer, static_cast<float>(std::max(timeout, 0)));
    co_await request.Operation();
    const engine::HttpResponse& r = request.Response();
    reachable = r.completed && !r.connectionError && !r.protocolError && r.status == 200;
  }
  if (callback) callback(reachable);
}

}  // namespace

// --- settings and curves -----------------------------------------------------------------------

CoroutineTemplate::Settings::Settings()
    : invokeOnceBeforeDelay(false), delay(0.0f), pingPong(false), repeat(false), interval(0.0f), curve(LinearCurve()) {}

// A null curve becomes the linear one; LerpLoop makes the same substitution when it starts.
CoroutineTemplate::Settings::Settings(bool invokeOnceBeforeDelay_, float delay_, bool pingPong_, bool repeat_,
                                      float interval_, Curve curve_)
    : invokeOnceBeforeDelay(invokeOnceBeforeDelay_),
      delay(delay_),
      pingPong(pingPong_),
      repeat(repeat_),
      interval(interval_),
      curve(curve_ ? std::move(curve_) : LinearCurve()) {}

// Maps 0 to 0 and 1 to 1, as EaseInOutCurve does; the two differ in the last two numbers of each
// key. A new curve object is made on each call, so two settings share one only if the caller
// passes it to both.
CoroutineTemplate::Curve CoroutineTemplate::LinearCurve() {
  return std::make_shared<ResponseCurve>(std::vector<ResponseCurve::Key>{{0, 0, 1, 1}, {1, 1, 1, 1}});
}

CoroutineTemplate::Curve CoroutineTemplate::EaseInOutCurve() {
  return std::make_shared<ResponseCurve>(std::vector<ResponseCurve::Key>{{0, 0, 0, 0}, {1, 1, 0, 0}});
}

// --- the lerp loop -----------------------------------------------------------------------------

engine::Routine CoroutineTemplate::LerpLoop(float time, std::function<void(float)> action, Action onEnd, Settings s) {
  const engine::Clock& clock = (co_await engine::ThisEngine{}).Time();
  const Curve curve = s.curve ? s.curve : LinearCurve();
  // The curve is applied here, so the action gets the curved value and not the raw share of time.
  // With an empty action the loop is a plain timer.
  auto deliver = [&](float k) {
    if (action) action(curve->Evaluate(k));
  };
  // Taken once, before the first pass, and not again on a repeat. Unless `invokeOnceBeforeDelay`
  // is set, this routine leaves the target untouched during the delay.
  if (s.delay > 0.0f) {
    if (s.invokeOnceBeforeDelay) deliver(0.0f);
    co_await engine::WaitSeconds{s.delay};
  }
  do {
    // A time of 0 or less skips the passes, so t / time is never taken with such a time.
    float t = 0.0f;
    // With `time` 1 and frames of 0.4 seconds this delivers 0, 0.4 and 0.8; the loop then leaves
    // at 1.2, and the exact end comes from the step below.
    while (t < time) {
      deliver(t / time);
      co_await engine::NextFrame{};
      t += clock.frameDeltaTime;
    }
    if (!s.pingPong) {
      // Lands on the exact end whatever the frame lengths were; for a `time` of 0 or less it is
      // the only value delivered in the pass.
      deliver(1.0f);
    } else {
      // The overshoot of the way up is dropped, so the way back opens with exactly 1: with `time`
      // 1 and frames of 0.4 seconds it delivers 1, 0.6 and 0.2. A `time` of 0 or less skips this
      // loop too and delivers only the 0 below.
      t = time;
      while (t > 0.0f) {
        deliver(t / time);
        co_await engine::NextFrame{};
        t -= clock.frameDeltaTime;
      }
      // With a curve that maps 0 to 0 this puts the target back on its start value.
      // Tutorial_TapToPlay depends on it, since each tap reads the current scale and alpha as its
      // start.
      deliver(0.0f);
    }
    // Called after each pass, so a repeating routine calls it once per round, before the interval.
    if (onEnd) onEnd();
    // Also taken when nothing repeats, so a chained follower starts after the interval. In a
    // repeat with a `time` of 0 or less it is the one wait in the loop.
    co_await engine::WaitSeconds{Seconds(s.interval)};
  } while (s.repeat);
}

// Adapts a typed action to the plain progress that LerpLoop delivers, through the Mix for T. An
// empty action leaves `progress` empty too, so the duration and `onEnd` still work.
template <class T>
Routine CoroutineTemplate::BaseCor(float time, T from, T to, std::function<void(T)> action, Action onEnd,
                                   OptSettings settings) {
  std::function<void(float)> progress;
  if (action) progress = [from, to, action = std::move(action)](float c) { action(Mix(from, to, c)); };
  return Base(time, std::move(progress), std::move(onEnd), std::move(settings));
}

// The other interpolation factories end here. Settings left out become the defaults once, at this
// call; the lambda hands copies to LerpLoop on each run, so the same Routine can run again from
// its beginning.
Routine CoroutineTemplate::Base(float time, std::function<void(float)> action, Action onEnd, OptSettings settings) {
  return [time, action = std::move(action), onEnd = std::move(onEnd), s = settings.value_or(Settings())] {
    return LerpLoop(time, action, onEnd, s);
  };
}

Routine CoroutineTemplate::Base(float time, float from, float to, std::function<void(float)> action, Action onEnd,
                                OptSettings settings) {
  return BaseCor<float>(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Color from, Color to, std::function<void(Color)> action, Action onEnd,
                                OptSettings settings) {
  return BaseCor<Color>(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Vec2 from, Vec2 to, std::function<void(Vec2)> action, Action onEnd,
                                OptSettings settings) {
  return BaseCor<Vec2>(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Vec3 from, Vec3 to, std::function<void(Vec3)> action, Action onEnd,
                                OptSettings settings) {
  return BaseCor<Vec3>(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}
Routine CoroutineTemplate::Base(float time, Quat from, Quat to, std::function<void(Quat)> action, Action onEnd,
                                OptSettings settings) {
  return BaseCor<Quat>(time, from, to, std::move(action), std::move(onEnd), std::move(settings));
}

// --- other factories ---------------------------------------------------------------------------

Routine CoroutineTemplate::WaitAndDo(float time, Action action) {
  return [time, action = std::move(action)] { return WaitAndDoSteps(time, action); };
}

Routine CoroutineTemplate::DoAfterNextFrame(Action action) {
  return [action = std::move(action)] { return NextFrameSteps(action); };
}

// The type of `interval` also decides the order: a float waits before each action, while a Vec2
// range acts first and waits after.
Routine CoroutineTemplate::Repeat(int repetitions, float interval, std::function<void(int)> action, Action onEnd) {
  return [=] { return CountedFixedSteps(repetitions, interval, action, onEnd); };
}

Routine CoroutineTemplate::Repeat(int repetitions, Vec2 interval, std::function<void(int)> action, Action onEnd) {
  return [=] { return CountedRandomSteps(repetitions, interval, action, onEnd); };
}

// Without a count the repeat is endless and acts at once, then after each interval. The looping
// hints use this form through RepeatCoroutine, so their first round has no lead-in.
Routine CoroutineTemplate::Repeat(float interval, std::function<void(int)> action) {
  return [=] { return EndlessSteps([interval](engine::Engine&) { return Seconds(interval); }, action); };
}

Routine CoroutineTemplate::Repeat(Vec2 interval, std::function<void(int)> action) {
  return [=] { return EndlessSteps([interval](engine::Engine& e) { return RandomIn(e, interval); }, action); };
}

Routine CoroutineTemplate::CheckInternetConnection(std::function<void(bool)> callback, int timeout,
                                                   std::string echoServer) {
  return [=] { return ProbeSteps(callback, timeout, echoServer); };
}

// The start colour is fixed here. The graphic is held by Ref and looked up at each step: once the
// Ref is empty the steps do nothing, while the timing and `onEnd` go on.
Routine CoroutineTemplate::ChangeColor(float time, engine::Graphic& graphic, Color to, Action onEnd,
                                       OptSettings settings) {
  engine::Ref<engine::Graphic> target(&graphic);
  return Base(time, graphic.Color(), to, std::function<void(Color)>([target](Color c) {
                if (engine::Graphic* g = target.Get()) g->Color(c);
              }),
              std::move(onEnd), std::move(settings));
}

// Axes outside the mask are read back from the object at each step, so two routines can drive the
// same object, one on X and one on Y, without undoing each other.
Routine CoroutineTemplate::MoveTo(Object& object, Vec3 target, float time, Axis scaleAxes, Space space, Action onEnd,
                                  OptSettings settings) {
  engine::Ref<Object> driven(&object);
  const glm::bvec3 mask = Mask(scaleAxes);
  return Base(time, ReadPosition(object, space), target, std::function<void(Vec3)>([driven, mask, space](Vec3 v) {
                if (Object* o = driven.Get()) WritePosition(*o, space, Pick(mask, v, ReadPosition(*o, space)));
              }),
              std::move(onEnd), std::move(settings));
}

// As in MoveTo, undriven axes follow the object. In a chain the start scale is the one at the time
// of building, so a step that follows another scaling may need a LerpCoroutine with its own start,
// as in Tutorial_HoldToMove.
Routine CoroutineTemplate::ScaleTo(Object& object, Vec3 target, float time, Axis scaleAxes, Action onEnd,
                                   OptSettings settings) {
  engine::Ref<Object> driven(&object);
  const glm::bvec3 mask = Mask(scaleAxes);
  return Base(time, object.transform().LocalScale(), target, std::function<void(Vec3)>([driven, mask](Vec3 v) {
                if (Object* o = driven.Get()) o->transform().LocalScale(Pick(mask, v, o->transform().LocalScale()));
              }),
              std::move(onEnd), std::move(settings));
}

// Interpolates the angles as numbers and looks for no shorter way round: 350 to 10 passes through
// 180, while 350 to 370 goes on by 20. `target` is absolute here; the starters named Rotate add an
// offset to the present angles first.
Routine CoroutineTemplate::Rotate(Object& object, Vec3 target, float time, Axis scaleAxes, Space space, Action onEnd,
                                  OptSettings settings) {
  engine::Ref<Object> driven(&object);
  const glm::bvec3 mask = Mask(scaleAxes);
  const Vec3 start = ReadAngles(object, space);
  return Base(time, start, target, std::function<void(Vec3)>([driven, mask, space, start](Vec3 v) {
                // Undriven angles stay at their start values, whatever else turned the object meanwhile.
                if (Object* o = driven.Get()) WriteAngles(*o, space, Pick(mask, v, start));
              }),
              std::move(onEnd), std::move(settings));
}

// --- starters ----------------------------------------------------------------------------------

#define SWINGRUN_LERP_STARTERS(T)                                                                                     \
  CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(                                                           \
      Host& host, float time, T from, T to, std::function<void(T)> action, Action onEnd, OptSettings settings) {      \
    return Run(host, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));                 \
  }                                                                                                                   \
  CoroutineTemplate::ChainItem CoroutineTemplate::LerpCoroutine(Host& host, bool chainHead, float time, T from, T to, \
                                                                std::function<void(T)> action, Action onEnd,          \
                                                                OptSettings settings) {                               \
    return Chain(host, chainHead, Base(time, from, to, std::move(action), std::move(onEnd), std::move(settings)));    \
  }

// Each use defines two starters for its type, one that runs at once and one for chains, told apart
// by the bool after the host. A further type needs a matching Base overload and a Mix behind it.
SWINGRUN_LERP_STARTERS(float)
SWINGRUN_LERP_STARTERS(Color)
SWINGRUN_LERP_STARTERS(Vec2)
SWINGRUN_LERP_STARTERS(Vec3)
SWINGRUN_LERP_STARTERS(Quat)
#undef SWINGRUN_LERP_STARTERS

CoroutineTemplate::Item CoroutineTemplate::LerpCoroutine(Host& host, float time, std::function<void(float)> action,
                                                         Action onEnd, OptSettings settings) {
  // No ends are given here, so the action receives the curve's value itself, which goes from 0 to
  // 1 with the built-in curves.
  return Run(host, Base(time, std::move(action), std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::LerpCoroutine(Host& host, bool chainHead, float time,
                                                              std::function<void(float)> action, Action onEnd,
                                                              OptSettings settings) {
  return Chain(host, chainHead, Base(time, std::move(action), std::move(onEnd), std::move(settings)));
}

CoroutineTemplate::Item CoroutineTemplate::WaitAndDoCoroutine(Host& host, float time, Action action) {
  return Run(host, WaitAndDo(time, std::move(action)));
}
// The chain flag is the last argument here and in DoAfterNextFrameCoroutine, while the other chain
// starters take it right after the host.
CoroutineTemplate::ChainItem CoroutineTemplate::WaitAndDoCoroutine(Host& host, float time, Action action,
                                                                   bool chianHead) {
  return Chain(host, chianHead, WaitAndDo(time, std::move(action)));
}
CoroutineTemplate::Item CoroutineTemplate::DoAfterNextFrameCoroutine(Host& host, Action action) {
  return Run(host, DoAfterNextFrame(std::move(action)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::DoAfterNextFrameCoroutine(Host& host, Action action, bool chianHead) {
  return Chain(host, chianHead, DoAfterNextFrame(std::move(action)));
}

CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Host& host, int repetitions, float interval,
                                                           std::function<void(int)> action, Action onEnd) {
  return Run(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}
CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Host& host, int repetitions, Vec2 interval,
                                                           std::function<void(int)> action, Action onEnd) {
  return Run(host, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}
CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Host& host, float interval,
                                                           std::function<void(int)> action) {
  return Run(host, Repeat(interval, std::move(action)));
}
CoroutineTemplate::Item CoroutineTemplate::RepeatCoroutine(Host& host, Vec2 interval, std::function<void(int)> action) {
  return Run(host, Repeat(interval, std::move(action)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::RepeatCoroutine(Host& host, bool chainHead, int repetitions,
                                                                float interval, std::function<void(int)> action,
                                                                Action onEnd) {
  return Chain(host, chainHead, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::RepeatCoroutine(Host& host, bool chainHead, int repetitions,
                                                                Vec2 interval, std::function<void(int)> action,
                                                                Action onEnd) {
  return Chain(host, chainHead, Repeat(repetitions, interval, std::move(action), std::move(onEnd)));
}
// An endless repeat does not end by itself, so an element chained after it gets no turn; it
// belongs at the end of a chain.
CoroutineTemplate::ChainItem CoroutineTemplate::RepeatCoroutine(Host& host, bool chainHead, float interval,
                                                                std::function<void(int)> action) {
  return Chain(host, chainHead, Repeat(interval, std::move(action)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::RepeatCoroutine(Host& host, bool chainHead, Vec2 interval,
                                                                std::function<void(int)> action) {
  return Chain(host, chainHead, Repeat(interval, std::move(action)));
}

// The leading host tells this starter from the factory of the same name, which only makes the
// Routine. The result arrives through `callback`, not through the returned item.
CoroutineTemplate::Item CoroutineTemplate::CheckInternetConnection(Host& host, std::function<void(bool)> callback,
                                                                   int timeout, std::string echoServer) {
  return Run(host, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::CheckInternetConnection(Host& host, bool chainHead,
                                                                        std::function<void(bool)> callback, int timeout,
                                                                        std::string echoServer) {
  return Chain(host, chainHead, CheckInternetConnection(std::move(callback), timeout, std::move(echoServer)));
}

CoroutineTemplate::Item CoroutineTemplate::ChangeColor(Host& host, float time, engine::Graphic& graphic, Color to,
                                                       Action onEnd, OptSettings settings) {
  return Run(host, ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)));
}
// An element that is not the head also fixes its start colour here, even if earlier elements
// change the graphic before its turn.
CoroutineTemplate::ChainItem CoroutineTemplate::ChangeColor(Host& host, bool chainHead, float time,
                                                            engine::Graphic& graphic, Color to, Action onEnd,
                                                            OptSettings settings) {
  return Chain(host, chainHead, ChangeColor(time, graphic, to, std::move(onEnd), std::move(settings)));
}
// Fades the whole colour to itself with another alpha. Red, green and blue are written at each
// step too, so a change made to them from elsewhere during the fade is overwritten.
CoroutineTemplate::Item CoroutineTemplate::ChangeAlpha(Host& host, float time, engine::Graphic& graphic, float to,
                                                       Action onEnd, OptSettings settings) {
  return ChangeColor(host, time, graphic, graphic.Color().WithAlpha(to), std::move(onEnd), std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::ChangeAlpha(Host& host, bool chainHead, float time,
                                                            engine::Graphic& graphic, float to, Action onEnd,
                                                            OptSettings settings) {
  return ChangeColor(host, chainHead, time, graphic, graphic.Color().WithAlpha(to), std::move(onEnd),
                     std::move(settings));
}

CoroutineTemplate::Item CoroutineTemplate::MoveTo(Host& host, Object& object, Vec3 target, float time, Axis axis,
                                                  Space space, Action onEnd, OptSettings settings) {
  return Run(host, MoveTo(object, target, time, axis, space, std::move(onEnd), std::move(settings)));
}
// Moves the host's own object, as do the other overloads without an object argument.
CoroutineTemplate::Item CoroutineTemplate::MoveTo(Host& host, Vec3 target, float time, Axis axis, Space space,
                                                  Action onEnd, OptSettings settings) {
  return MoveTo(host, HostObject(host), target, time, axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::MoveTo(Host& host, bool chainHead, Object& object, Vec3 target,
                                                       float time, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  return Chain(host, chainHead, MoveTo(object, target, time, axis, space, std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::MoveTo(Host& host, bool chainHead, Vec3 target, float time, Axis axis,
                                                       Space space, Action onEnd, OptSettings settings) {
  return MoveTo(host, chainHead, HostObject(host), target, time, axis, space, std::move(onEnd), std::move(settings));
}
// The offset becomes an absolute target at once: from (1, 2, 0), an offset of (0, 3, 0) gives (1,
// 5, 0). `time` ahead of the object marks the relative form. An offset on an axis outside the mask
// has no effect.
CoroutineTemplate::Item CoroutineTemplate::MoveTo(Host& host, float time, Object& object, float x, float y, float z,
                                                  Axis axis, Space space, Action onEnd, OptSettings settings) {
  const Vec3 target = ReadPosition(object, space) + Vec3(x, y, z);
  return MoveTo(host, object, target, time, axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::Item CoroutineTemplate::MoveTo(Host& host, float time, float x, float y, float z, Axis axis,
                                                  Space space, Action onEnd, OptSettings settings) {
  return MoveTo(host, time, HostObject(host), x, y, z, axis, space, std::move(onEnd), std::move(settings));
}
// The target is worked out while the chain is built: two moves of +1 in x, built together at x =
// 0, both aim at 1.
CoroutineTemplate::ChainItem CoroutineTemplate::MoveTo(Host& host, bool chainHead, float time, Object& object, float x,
                                                       float y, float z, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  const Vec3 target = ReadPosition(object, space) + Vec3(x, y, z);
  return MoveTo(host, chainHead, object, target, time, axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::MoveTo(Host& host, bool chainHead, float time, float x, float y,
                                                       float z, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  return MoveTo(host, chainHead, time, HostObject(host), x, y, z, axis, space, std::move(onEnd), std::move(settings));
}

CoroutineTemplate::Item CoroutineTemplate::ScaleTo(Host& host, Object& object, Vec3 target, float time, Axis axis,
                                                   Action onEnd, OptSettings settings) {
  return Run(host, ScaleTo(object, target, time, axis, std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::ScaleTo(Host& host, Vec3 target, float time, Axis axis, Action onEnd,
                                                   OptSettings settings) {
  return ScaleTo(host, HostObject(host), target, time, axis, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::ScaleTo(Host& host, bool chainHead, Object& object, Vec3 target,
                                                        float time, Axis axis, Action onEnd, OptSettings settings) {
  return Chain(host, chainHead, ScaleTo(object, target, time, axis, std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::ScaleTo(Host& host, bool chainHead, Vec3 target, float time, Axis axis,
                                                        Action onEnd, OptSettings settings) {
  return ScaleTo(host, chainHead, HostObject(host), target, time, axis, std::move(onEnd), std::move(settings));
}

// Goes to absolute angles in `space`. The factory Rotate called here takes its target the same
// way, in spite of sharing its name with the relative starters.
CoroutineTemplate::Item CoroutineTemplate::RotateTo(Host& host, float time, Object& object, Vec3 target, Axis axis,
                                                    Space space, Action onEnd, OptSettings settings) {
  return Run(host, Rotate(object, target, time, axis, space, std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::Item CoroutineTemplate::RotateTo(Host& host, float time, Vec3 target, Axis axis, Space space,
                                                    Action onEnd, OptSettings settings) {
  return RotateTo(host, time, HostObject(host), target, axis, space, std::move(onEnd), std::move(settings));
}
// The start angles are read here for a waiting element too, and its undriven axes go back to them
// when its turn comes.
CoroutineTemplate::ChainItem CoroutineTemplate::RotateTo(Host& host, bool chainHead, float time, Object& object,
                                                         Vec3 target, Axis axis, Space space, Action onEnd,
                                                         OptSettings settings) {
  return Chain(host, chainHead, Rotate(object, target, time, axis, space, std::move(onEnd), std::move(settings)));
}
CoroutineTemplate::ChainItem CoroutineTemplate::RotateTo(Host& host, bool chainHead, float time, Vec3 target, Axis axis,
                                                         Space space, Action onEnd, OptSettings settings) {
  return RotateTo(host, chainHead, time, HostObject(host), target, axis, space, std::move(onEnd), std::move(settings));
}

// Adds `value` to the present angles and does not wrap the sum: 350 + 20 aims at 370, so the turn
// covers 20 and not the 340 back to 10.
CoroutineTemplate::Item CoroutineTemplate::Rotate(Host& host, float time, Object& object, Vec3 value, Axis axis,
                                                  Space space, Action onEnd, OptSettings settings) {
  return RotateTo(host, time, object, ReadAngles(object, space) + value, axis, space, std::move(onEnd),
                  std::move(settings));
}
CoroutineTemplate::Item CoroutineTemplate::Rotate(Host& host, float time, Vec3 value, Axis axis, Space space,
                                                  Action onEnd, OptSettings settings) {
  return Rotate(host, time, HostObject(host), value, axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::Item CoroutineTemplate::Rotate(Host& host, float time, Object& object, float x, float y, float z,
                                                  Axis axis, Space space, Action onEnd, OptSettings settings) {
  return Rotate(host, time, object, Vec3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::Item CoroutineTemplate::Rotate(Host& host, float time, float x, float y, float z, Axis axis,
                                                  Space space, Action onEnd, OptSettings settings) {
  return Rotate(host, time, HostObject(host), Vec3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}
// Like the relative chain move, this fixes its target when built, so two turns of +90 built
// together from 0 both end at 90.
CoroutineTemplate::ChainItem CoroutineTemplate::Rotate(Host& host, bool chainHead, float time, Object& object,
                                                       Vec3 value, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  return RotateTo(host, chainHead, time, object, ReadAngles(object, space) + value, axis, space, std::move(onEnd),
                  std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::Rotate(Host& host, bool chainHead, float time, Vec3 value, Axis axis,
                                                       Space space, Action onEnd, OptSettings settings) {
  return Rotate(host, chainHead, time, HostObject(host), value, axis, space, std::move(onEnd), std::move(settings));
}
CoroutineTemplate::ChainItem CoroutineTemplate::Rotate(Host& host, bool chainHead, float time, Object& object, float x,
                                                       float y, float z, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  return Rotate(host, chainHead, time, object, Vec3(x, y, z), axis, space, std::move(onEnd), std::move(settings));
}
// Passes through the same stages as the other relative turns: host object, offset vector, absolute
// target, then Chain.
CoroutineTemplate::ChainItem CoroutineTemplate::Rotate(Host& host, bool chainHead, float time, float x, float y,
                                                       float z, Axis axis, Space space, Action onEnd,
                                                       OptSettings settings) {
  return Rotate(host, chainHead, time, HostObject(host), Vec3(x, y, z), axis, space, std::move(onEnd),
                std::move(settings));
}

/*
 * Builds step sequences that run over time and, on request, starts them on a host component. An
 * operation comes in up to three forms, told apart by arguments and result: with a host it gives
 * an Item, with a host and a head flag a ChainItem, and with no host a bare Routine that the
 * caller still has to start. A typed lerp is rewritten as a function of progress and handed to one
 * shared loop, which applies the delay, curve, ping-pong, repetition and pause from Settings. The
 * class has no data members, so two runs share nothing here except what their callers pass to
 * both, such as a curve or a driven object.
 */
#pragma once

// The game's library of timed routines on a host component:
//   lerps       LerpCoroutine (progress, float, colour, 2- and 3-vectors, rotation), through a curve,
//               with an optional delay, ping-pong, endless repetition and a pause after each pass
//   delays      WaitAndDoCoroutine, DoAfterNextFrameCoroutine
//   repeats     RepeatCoroutine: counted or endless, at a fixed or random interval
//   probe       CheckInternetConnection: an HTTP HEAD request that must answer 200
//   UI colour   ChangeColor, ChangeAlpha
//   placement   MoveTo, ScaleTo, RotateTo, Rotate, along chosen axes, in world or local space
// Every starter answers a handle already running. Its chain twin takes `chainHead` (for the delays,
// `chianHead`, last) and runs at once only as the head of a chain (see CoroutineChainItem).
// The factories at the end make the same step sequences without starting them.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/util/CoroutineChainItem.h"
#include "game/util/CoroutineItem.h"
#include "game/util/ResponseCurve.h"

namespace engine {
// Declarations are enough here because these types appear only as references. A caller passing a
// derived component must include that component's full definition, or the conversion to Component
// will not compile.
class Component;
class GameObject;
class Graphic;
}  // namespace engine

// The functions are static, so no instance is needed. Hosts, objects and graphics arrive as plain
// references, which keep nothing alive, while the work goes on after the call has returned.
// Callbacks follow the same rule: whatever a lambda captures by reference must still exist when a
// later step calls it.
class CoroutineTemplate {
 public:
  using Action = std::function<void()>;
  using Curve = std::shared_ptr<const ResponseCurve>;
  using Item = std::shared_ptr<CoroutineItem>;
  using ChainItem = std::shared_ptr<CoroutineChainItem>;
  using Routine = CoroutineItem::Routine;

  // Timing of a run. With time 2, delay 1, interval 0.5, repeat on and ping-pong off, the passes
  // begin about 1, 3.5 and 6 seconds after the start: the delay counts once, the pause each time.
  // With repeat off, the same run still waits its 0.5 seconds after the single pass. The object is
  // passed by value, but copies share the curve they point to.
  class Settings {
   public:
    // No delay, no ping-pong, no repetition, no pause, a linear curve.
    Settings();
    // A null curve is taken as the linear curve.
    Settings(bool invokeOnceBeforeDelay, float delay, bool pingPong, bool repeat, float interval, Curve curve);

    // Matters when the driven thing does not yet stand at the start value: without the early
    // delivery it keeps its old look through the delay and jumps when the first pass begins. It
    // has no effect when there is no delay.
    bool invokeOnceBeforeDelay;  // with a delay: deliver curve(0) once before waiting
    float delay;                 // seconds before the first pass only
    // Since progress returns to 0, a typed lerp ends at `from` again and not at `to`, provided the
    // curve maps 0 to 0 as both curves below do.
    bool pingPong;               // after the forward pass, run back to 0
    bool repeat;                 // run again after the pause, endlessly
    float interval;              // seconds of pause after each pass, the last one included
    // The constructor replaces a null curve, but the field is public, and a null assigned to it
    // later does not pass through that replacement.
    Curve curve;                 // progress in [0, 1] -> delivered value
  };

  // A new curve each call: value k, and 3k^2 - 2k^3 (flat at both ends).
  static Curve LinearCurve();
  // Slow at both ends and fastest in the middle: k = 0.25 gives 0.1875 - 0.03125 = 0.15625, k =
  // 0.5 gives 0.5, and k = 0.75 gives 0.84375. A lerp from 10 to 20 therefore stands at about
  // 11.56 after a quarter of its time, where the linear curve would give 12.5.
  static Curve EaseInOutCurve();

  // The values are consecutive numbers and not bit flags, so they cannot be combined or tested
  // with masks: Y | Z is 1 | 2 = 3, which is XY. Compare against the named combinations instead.
  enum class Axis : std::int32_t { X = 0, Y = 1, Z = 2, XY = 3, XZ = 4, YZ = 5, ALL = 6 };
  enum class Space : std::int32_t { World = 0, Local = 1 };

  using OptSettings = std::optional<Settings>;
  using Vec2 = engine::Vec2;
  using Vec3 = engine::Vec3;
  using Quat = engine::Quat;
  using Color = engine::Color;
  using Host = engine::Component;
  using Object = engine::GameObject;

  // --- lerps ---------------------------------------------------------------------------------
  static Item LerpCoroutine(Host& host, float time, std::function<void(float)> action, Action onEnd = {},
                            OptSettings settings = std::nullopt);
  // Here the action receives the interpolated value, while the form without `from` and `to` hands
  // it the curve's output. There is one overload per type because a lambda cannot be deduced as
  // std::function<void(T)>; a plain template would force callers to wrap their lambdas first.
  static Item LerpCoroutine(Host& host, float time, float from, float to, std::function<void(float)> action,
                            Action onEnd = {}, OptSettings settings = std::nullopt);
  static Item LerpCoroutine(Host& host, float time, Color from, Color to, std::function<void(Color)> action,
                            Action onEnd = {}, OptSettings settings = std::nullopt);
  static Item LerpCoroutine(Host& host, float time, Vec2 from, Vec2 to, std::function<void(Vec2)> action,
                            Action onEnd = {}, OptSettings settings = std::nullopt);
  static Item LerpCoroutine(Host& host, float time, Vec3 from, Vec3 to, std::function<void(Vec3)> action,
                            Action onEnd = {}, OptSettings settings = std::nullopt);
  // The two ends are orientations and carry no count of turns: 0 and 360 degrees about an axis are
  // the same orientation, so a full spin cannot be asked for with one such pair.
  static Item LerpCoroutine(Host& host, float time, Quat from, Quat to, std::function<void(Quat)> action,
                            Action onEnd = {}, OptSettings settings = std::nullopt);
  // C++ cannot overload on the return type alone, so the extra bool is what selects the chain
  // form. Passing false does not fall back to the plain starter: it yields an item that waits for
  // its chain to run it.
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, std::function<void(float)> action,
                                 Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, float from, float to,
                                 std::function<void(float)> action, Action onEnd = {},
                                 OptSettings settings = std::nullopt);
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, Color from, Color to,
                                 std::function<void(Color)> action, Action onEnd = {},
                                 OptSettings settings = std::nullopt);
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, Vec2 from, Vec2 to,
                                 std::function<void(Vec2)> action, Action onEnd = {},
                                 OptSettings settings = std::nullopt);
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, Vec3 from, Vec3 to,
                                 std::function<void(Vec3)> action, Action onEnd = {},
                                 OptSettings settings = std::nullopt);
  static ChainItem LerpCoroutine(Host& host, bool chainHead, float time, Quat from, Quat to,
                                 std::function<void(Quat)> action, Action onEnd = {},
                                 OptSettings settings = std::nullopt);

  // --- delays --------------------------------------------------------------------------------
  static Item WaitAndDoCoroutine(Host& host, float time, Action action);
  // The flag has no default on purpose of overload resolution: with one, a call that gives only
  // host, time and action would match both forms and be ambiguous. Either value of the flag
  // selects the chain form.
  static ChainItem WaitAndDoCoroutine(Host& host, float time, Action action, bool chianHead);
  static Item DoAfterNextFrameCoroutine(Host& host, Action action);
  // As with the other delay, writing false here still returns a chain item, and the action does
  // not run until the chain gets to it. Leave the argument out to start at once.
  static ChainItem DoAfterNextFrameCoroutine(Host& host, Action action, bool chianHead);

  // --- repeats (the action receives the pass number, from 0) ---------------------------------
  static Item RepeatCoroutine(Host& host, int repetitions, float interval, std::function<void(int)> action,
                              Action onEnd = {});
  // The type of `interval` makes the choice: a float gives a fixed pause, a Vec2 a random one. The
  // count works as in the fixed form, so 3 repetitions call the action with 0, 1 and 2.
  static Item RepeatCoroutine(Host& host, int repetitions, Vec2 interval, std::function<void(int)> action,
                              Action onEnd = {});
  // Endless, hence no `onEnd` parameter. Mind the argument count: RepeatCoroutine(host, 3, action)
  // does not mean three passes, because the 3 converts to float and becomes the interval of an
  // endless run.
  static Item RepeatCoroutine(Host& host, float interval, std::function<void(int)> action);
  static Item RepeatCoroutine(Host& host, Vec2 interval, std::function<void(int)> action);
  static ChainItem RepeatCoroutine(Host& host, bool chainHead, int repetitions, float interval,
                                   std::function<void(int)> action, Action onEnd = {});
  static ChainItem RepeatCoroutine(Host& host, bool chainHead, int repetitions, Vec2 interval,
                                   std::function<void(int)> action, Action onEnd = {});
  // Only the type of the second argument separates this from the counted plain form. With (host,
  // true, 0.5f, action) the bool matches exactly and an endless chain item results; with (host, 3,
  // 0.5f, action) the int matches `repetitions` and three passes start at once. An unsigned or
  // float count converts equally well to int and bool, so that call is ambiguous and does not
  // compile.
  static ChainItem RepeatCoroutine(Host& host, bool chainHead, float interval, std::function<void(int)> action);
  static ChainItem RepeatCoroutine(Host& host, bool chainHead, Vec2 interval, std::function<void(int)> action);

  // --- connectivity probe --------------------------------------------------------------------
  static constexpr const char* kDefaultEchoServer = "https://example.com/";
  // The callback learns about one server only. Any answer other than 200 counts as a failure, even
  // another success code such as 204, so a custom `echoServer` must reply to HEAD with exactly
  // 200. False can therefore also mean that this server is down while the network works.
  static Item CheckInternetConnection(Host& host, std::function<void(bool)> callback, int timeout = 5,
                                      std::string echoServer = kDefaultEchoServer);
  static ChainItem CheckInternetConnection(Host& host, bool chainHead, std::function<void(bool)> callback,
                                           int timeout = 5, std::string echoServer = kDefaultEchoServer);

  // --- UI colour -----------------------------------------------------------------------------
  static Item ChangeColor(Host& host, float time, engine::Graphic& graphic, Color to, Action onEnd = {},
                          OptSettings settings = std::nullopt);
  static ChainItem ChangeColor(Host& host, bool chainHead, float time, engine::Graphic& graphic, Color to,
                               Action onEnd = {}, OptSettings settings = std::nullopt);
  // Takes a single float where ChangeColor takes a whole Color. Unlike ChangeColor it has no
  // factory among the unstarted sequences below.
  static Item ChangeAlpha(Host& host, float time, engine::Graphic& graphic, float to, Action onEnd = {},
                          OptSettings settings = std::nullopt);
  static ChainItem ChangeAlpha(Host& host, bool chainHead, float time, engine::Graphic& graphic, float to,
                               Action onEnd = {}, OptSettings settings = std::nullopt);

  // --- placement (without an object, the host's own object is driven) ------------------------
  static Item MoveTo(Host& host, Object& object, Vec3 target, float time, Axis axis = Axis::ALL,
                     Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  // The argument order separates the two kinds of move: a Vec3 target before the time is a
  // destination, while the time first, followed by loose x, y and z, is an offset. With axis XZ
  // and target (1, 9, 3), the move concerns x = 1 and z = 3, and the 9 plays no part.
  static Item MoveTo(Host& host, Vec3 target, float time, Axis axis = Axis::ALL, Space space = Space::World,
                     Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem MoveTo(Host& host, bool chainHead, Object& object, Vec3 target, float time, Axis axis = Axis::ALL,
                          Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem MoveTo(Host& host, bool chainHead, Vec3 target, float time, Axis axis = Axis::ALL,
                          Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  // Moves by (x, y, z) from where the driven object is when the call is made.
  static Item MoveTo(Host& host, float time, Object& object, float x = 0, float y = 0, float z = 0,
                     Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                     OptSettings settings = std::nullopt);
  // Pass the time as a float, such as 1.0f. In MoveTo(host, 1, 5) the int 1 converts equally well
  // to this `time` and to the `chainHead` of the chain twin, so the call is ambiguous; a double
  // literal has the same problem. Offsets left out are 0.
  static Item MoveTo(Host& host, float time, float x = 0, float y = 0, float z = 0, Axis axis = Axis::ALL,
                     Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  // The offset counts from the position at this call, not from where the object is when the chain
  // reaches the item. With an object at x = 0, two items of x = 5 created one after the other
  // before anything moves both aim at x = 5, not at 5 and then 10. For successive steps use
  // absolute targets, or create the later item once the earlier has finished.
  static ChainItem MoveTo(Host& host, bool chainHead, float time, Object& object, float x = 0, float y = 0, float z = 0,
                          Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                          OptSettings settings = std::nullopt);
  static ChainItem MoveTo(Host& host, bool chainHead, float time, float x = 0, float y = 0, float z = 0,
                          Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                          OptSettings settings = std::nullopt);

  // There is no Space choice, so `onEnd` follows `axis` directly; an argument list copied from
  // MoveTo does not fit unchanged. There is also no overload with loose x, y and z.
  static Item ScaleTo(Host& host, Object& object, Vec3 target, float time, Axis axis = Axis::ALL, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Item ScaleTo(Host& host, Vec3 target, float time, Axis axis = Axis::ALL, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static ChainItem ScaleTo(Host& host, bool chainHead, Object& object, Vec3 target, float time, Axis axis = Axis::ALL,
                           Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem ScaleTo(Host& host, bool chainHead, Vec3 target, float time, Axis axis = Axis::ALL,
                           Action onEnd = {}, OptSettings settings = std::nullopt);

  // To the target angles (degrees).
  static Item RotateTo(Host& host, float time, Object& object, Vec3 target, Axis axis = Axis::ALL,
                       Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  // The time comes before the target, the reverse of the absolute MoveTo and ScaleTo. The order
  // therefore says nothing about absolute or relative here; the name does. For an object at 30
  // degrees about y, RotateTo with y = 90 ends at 90, while Rotate with y = 90 ends at 120.
  static Item RotateTo(Host& host, float time, Vec3 target, Axis axis = Axis::ALL, Space space = Space::World,
                       Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem RotateTo(Host& host, bool chainHead, float time, Object& object, Vec3 target, Axis axis = Axis::ALL,
                            Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem RotateTo(Host& host, bool chainHead, float time, Vec3 target, Axis axis = Axis::ALL,
                            Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);

  // By `value` degrees from the driven object's angles when the call is made.
  static Item Rotate(Host& host, float time, Object& object, Vec3 value, Axis axis = Axis::ALL,
                     Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  static Item Rotate(Host& host, float time, Vec3 value, Axis axis = Axis::ALL, Space space = Space::World,
                     Action onEnd = {}, OptSettings settings = std::nullopt);
  static Item Rotate(Host& host, float time, Object& object, float x = 0, float y = 0, float z = 0,
                     Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                     OptSettings settings = std::nullopt);
  // The time must be a float here too, since an int or double converts equally well to the
  // `chainHead` of the chain twin and leaves the call ambiguous.
  static Item Rotate(Host& host, float time, float x = 0, float y = 0, float z = 0, Axis axis = Axis::ALL,
                     Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  // The starting angles are taken at this call, so chain items created together count from the
  // same angles and do not add up: from 0, two items of 90 degrees both aim at 90.
  static ChainItem Rotate(Host& host, bool chainHead, float time, Object& object, Vec3 value, Axis axis = Axis::ALL,
                          Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem Rotate(Host& host, bool chainHead, float time, Vec3 value, Axis axis = Axis::ALL,
                          Space space = Space::World, Action onEnd = {}, OptSettings settings = std::nullopt);
  static ChainItem Rotate(Host& host, bool chainHead, float time, Object& object, float x = 0, float y = 0, float z = 0,
                          Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                          OptSettings settings = std::nullopt);
  static ChainItem Rotate(Host& host, bool chainHead, float time, float x = 0, float y = 0, float z = 0,
                          Axis axis = Axis::ALL, Space space = Space::World, Action onEnd = {},
                          OptSettings settings = std::nullopt);

  // --- factories: step sequences, not started ------------------------------------------------
  static Routine Base(float time, std::function<void(float)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  // The typed factories differ from the progress form in that the loop's value is first mapped
  // between `from` and `to`. A further value type needs its own overload here, because the
  // template that does the mapping is private, and a pair of LerpCoroutine overloads if it is to
  // be started directly.
  static Routine Base(float time, float from, float to, std::function<void(float)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Routine Base(float time, Color from, Color to, std::function<void(Color)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Routine Base(float time, Vec2 from, Vec2 to, std::function<void(Vec2)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Routine Base(float time, Vec3 from, Vec3 to, std::function<void(Vec3)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Routine Base(float time, Quat from, Quat to, std::function<void(Quat)> action, Action onEnd = {},
                      OptSettings settings = std::nullopt);
  static Routine WaitAndDo(float time, Action action);
  // Having no host, a factory cannot start anything: its action stays uncalled until the returned
  // sequence is run on some component.
  static Routine DoAfterNextFrame(Action action);
  static Routine Repeat(int repetitions, float interval, std::function<void(int)> action, Action onEnd = {});
  static Routine Repeat(int repetitions, Vec2 interval, std::function<void(int)> action, Action onEnd = {});
  // Same trap as in the starters: Repeat(3, action) is an endless run with an interval of 3, not
  // three passes.
  static Routine Repeat(float interval, std::function<void(int)> action);
  static Routine Repeat(Vec2 interval, std::function<void(int)> action);
  static Routine CheckInternetConnection(std::function<void(bool)> callback, int timeout = 5,
                                         std::string echoServer = kDefaultEchoServer);
  static Routine ChangeColor(float time, engine::Graphic& graphic, Color to, Action onEnd = {},
                             OptSettings settings = std::nullopt);
  // The axes and the space have no defaults here, unlike in the starters, so they must be spelled
  // out. Despite its name, `scaleAxes` selects the axes of the move.
  static Routine MoveTo(Object& object, Vec3 target, float time, Axis scaleAxes, Space space, Action onEnd = {},
                        OptSettings settings = std::nullopt);
  static Routine ScaleTo(Object& object, Vec3 target, float time, Axis scaleAxes, Action onEnd = {},
                         OptSettings settings = std::nullopt);
  static Routine Rotate(Object& object, Vec3 target, float time, Axis scaleAxes, Space space, Action onEnd = {},
                        OptSettings settings = std::nullopt);

 private:
  // The one lerp loop: every typed lerp is turned into its progress form.
  template <class T>
  static Routine BaseCor(float time, T from, T to, std::function<void(T)> action, Action onEnd, OptSettings settings);
  // Knows nothing of value types: it hands the curve's output to `action`, and for a typed lerp
  // that action is a wrapper that blends `from` and `to`. For 10 to 20, an output of 0.25 arrives
  // at the caller's function as 12.5. Settings is no longer optional at this point, so the choice
  // of defaults has to be made before the call. The parameters are values because the steps run
  // after the caller has returned, when references to its locals would dangle.
  static engine::Routine LerpLoop(float time, std::function<void(float)> action, Action onEnd, Settings settings);
};

#pragma once

// The tweens the game starts, one call each. Every helper finds the runner through its target's engine,
// starts the tween at once (it first moves in this frame's tween step) and hands back a weak handle for
// easing, loops, delay and OnComplete. Durations are seconds; the ease is kDefaultEase unless set.
//
// Transform tweens are aimed at the node's scene object: destroying the object stops them, and
// KillTweens(object) or KillTweens(transform) finds them.
//
// Any other value goes through a getter and a setter aimed at the object that owns the value. A UI
// rectangle's local position and scale, for instance:
//
//   TweenValue<Vec2>(rect, [&rect] { return rect.AnchoredPosition(); },
//                    [&rect](const Vec2& v) { rect.AnchoredPosition(v); }, Vec2(0, 120), 0.5f)
//       .SetEase(Ease::OutCubic);
//   TweenValue<Vec3>(rect, [&rect] { return rect.LocalScale(); },
//                    [&rect](const Vec3& s) { rect.LocalScale(s); }, Vec3(1), 1.0f);
//
// The lambdas may capture the target by reference: a tween never calls them once the target is gone.
// Colours work the same way with TweenColor and TweenAlpha (the alpha tween leaves r, g, b as they are
// at each step, so it combines with a colour change made meanwhile).

#include <memory>
#include <utility>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/PropertyTween.h"
#include "engine/tween/PunchDriver.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenRunner.h"
#include "engine/tween/ValueDriver.h"

namespace engine {

class Engine;
class Transform;

// The engine a scene object or component lives in (Engine::Current() for other objects), or null.
Engine* EngineOf(const Object& target);
// The runner of that engine, or null (a warning is logged) when there is none.
TweenRunner* RunnerOf(const Object& target);

// Starts a tween aimed at `target`; an empty handle when `target` has no engine.
TweenHandle StartTween(const Object& target, std::unique_ptr<TweenDriver> driver, float duration);

// Transform tweens.
TweenHandle TweenPosition(Transform& node, const Vec3& to, float duration);       // world position
TweenHandle TweenLocalPosition(Transform& node, const Vec3& to, float duration);  // local position
TweenHandle TweenRotation(Transform& node, const Quat& to, float duration);       // world rotation, shorter way
TweenHandle TweenRotation(Transform& node, const Vec3& toEulerDegrees, float duration);
TweenHandle TweenLocalScale(Transform& node, const Vec3& to, float duration);
TweenHandle TweenLocalScale(Transform& node, float uniform, float duration);
// Turns by Euler degrees relative to the current rotation, about the node's own axes, taken literally
// (past 360 too) and adding up with other relative rotations on the node (RelativeRotationDriver.h).
TweenHandle TweenRelativeRotation(Transform& node, const Vec3& byEulerDegrees, float duration);
// Punches (curve in PunchDriver.h): the value swings around its start and ends exactly there.
TweenHandle PunchLocalScale(Transform& node, const Vec3& strength, float duration, int vibrato = 10,
                            float elasticity = 1.0f);
TweenHandle PunchLocalPosition(Transform& node, const Vec3& strength, float duration, int vibrato = 10,
                               float elasticity = 1.0f);

// Any float, Vec2, Vec3, Vec4, Quat or Color through a getter and a setter.
template <class T, class Get, class Set>
TweenHandle TweenValue(const Object& target, Get get, Set set, const T& to, float duration) {
  return StartTween(target, std::make_unique<ValueDriver<T, Get, Set>>(std::move(get), std::move(set), to), duration);
}

template <class Get, class Set>
TweenHandle TweenColor(const Object& target, Get get, Set set, const Color& to, float duration) {
  return TweenValue<Color>(target, std::move(get), std::move(set), to, duration);
}

// The alpha alone: `get` and `set` read and write the whole colour.
template <class Get, class Set>
TweenHandle TweenAlpha(const Object& target, Get get, Set set, float to, float duration) {
  auto getAlpha = [get]() { return static_cast<Color>(get()).a; };
  auto setAlpha = [get, set](float a) { set(static_cast<Color>(get()).WithAlpha(a)); };
  return TweenValue<float>(target, std::move(getAlpha), std::move(setAlpha), to, duration);
}

// A punch of any float, Vec2 or Vec3 through a getter and a setter.
template <class T, class Get, class Set>
TweenHandle PunchValue(const Object& target, Get get, Set set, const T& strength, float duration, int vibrato = 10,
                       float elasticity = 1.0f) {
  return StartTween(
      target, std::make_unique<PunchDriver<T, Get, Set>>(std::move(get), std::move(set), strength, vibrato, elasticity),
      duration);
}

// An empty sequence in `engine`'s runner; append to it in this frame, before it starts.
SequenceHandle CreateSequence(Engine& engine);

// See TweenRunner::KillTweensOf. The transform form stops the tweens of the node's scene object.
int KillTweens(const Object& target, bool complete = false);
int KillTweens(Transform& node, bool complete = false);

}  // namespace engine

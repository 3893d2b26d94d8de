/*
 * Builds the ready-made tweens for transforms and starts them in the runner of the target's
 * engine. The helpers wrap a property in a getter and a setter, or build a driver for the node,
 * and end in StartTween, which sets the target and adds the tween to the runner. The start value
 * is read later, when the tween starts, so a delayed tween sets out from wherever the node is by
 * then.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/RelativeRotationDriver.h"

namespace engine {

Engine* EngineOf(const Object& target) {
  if (const auto* go = dynamic_cast<const GameObject*>(&target)) return &go->engine();
  if (const auto* c = dynamic_cast<const Component*>(&target)) {
    // A component not attached to a scene object has no engine to ask, so it falls through to the
    // current one.
    if (c->gameObject()) return &c->engine();
  }
  return Engine::Current();
}

TweenRunner* RunnerOf(const Object& target) {
  Engine* e = EngineOf(target);
  if (!e) {
    Log::Warning("Tween: no engine is running, the tween is not started");
    return nullptr;
  }
  return &e->GetSystem<TweenRunner>();
}

TweenHandle StartTween(const Object& target, std::unique_ptr<TweenDriver> driver, float duration) {
  TweenRunner* runner = RunnerOf(target);
  // The driver is destroyed unused, and the empty handle lets the caller go on chaining setters
  // with no effect.
  if (!runner) return {};
  auto tween = std::make_shared<PropertyTween>(std::move(driver), duration);
  tween->SetTarget(&target);
  return runner->Add(std::move(tween));
}

namespace {

template <class T, class Get, class Set>
TweenHandle NodeTween(Transform& node, Get get, Set set, const T& to, float duration) {
  // Aimed at the scene object, not the transform. The lambdas passed in hold a bare pointer to the
  // node, so they rely on the tween checking that object before it reads or writes.
  return TweenValue<T>(node.gameObject(), std::move(get), std::move(set), to, duration);
}

}  // namespace

TweenHandle TweenPosition(Transform& node, const Vec3& to, float duration) {
  Transform* n = &node;
  return NodeTween<Vec3>(
      node, [n] { return n->Position(); }, [n](const Vec3& v) { n->Position(v); }, to, duration);
}

TweenHandle TweenLocalPosition(Transform& node, const Vec3& to, float duration) {
  Transform* n = &node;
  return NodeTween<Vec3>(
      node, [n] { return n->LocalPosition(); }, [n](const Vec3& v) { n->LocalPosition(v); }, to, duration);
}

TweenHandle TweenRotation(Transform& node, const Quat& to, float duration) {
  Transform* n = &node;
  // The blend is a slerp, which expects unit quaternions: a target with w = 2 and the rest 0 is
  // scaled to w = 1 first.
  return NodeTween<Quat>(
      node, [n] { return n->Rotation(); }, [n](const Quat& q) { n->Rotation(q); }, glm::normalize(to), duration);
}

TweenHandle TweenRotation(Transform& node, const Vec3& toEulerDegrees, float duration) {
  // The angles become a single orientation, so whole turns are lost: from no rotation, 270 degrees
  // about one axis plays as 90 degrees the other way. TweenRelativeRotation keeps the full angle.
  return TweenRotation(node, EulerToQuat(toEulerDegrees), duration);
}

TweenHandle TweenLocalScale(Transform& node, const Vec3& to, float duration) {
  Transform* n = &node;
  return NodeTween<Vec3>(
      node, [n] { return n->LocalScale(); }, [n](const Vec3& v) { n->LocalScale(v); }, to, duration);
}

TweenHandle TweenLocalScale(Transform& node, float uniform, float duration) {
  return TweenLocalScale(node, Vec3(uniform), duration);
}

TweenHandle TweenRelativeRotation(Transform& node, const Vec3& byEulerDegrees, float duration) {
  // The driver works on the node itself, so no getter and setter are needed. The target is still
  // the scene object, and KillTweens finds this tween like the others.
  return StartTween(node.gameObject(), std::make_unique<RelativeRotationDriver>(node, byEulerDegrees), duration);
}

TweenHandle PunchLocalScale(Transform& node, const Vec3& strength, float duration, int vibrato, float elasticity) {
  Transform* n = &node;
  return PunchValue<Vec3>(
      node.gameObject(), [n] { return n->LocalScale(); }, [n](const Vec3& v) { n->LocalScale(v); }, strength, duration,
      vibrato, elasticity);
}

TweenHandle PunchLocalPosition(Transform& node, const Vec3& strength, float duration, int vibrato, float elasticity) {
  Transform* n = &node;
  return PunchValue<Vec3>(
      node.gameObject(), [n] { return n->LocalPosition(); }, [n](const Vec3& v) { n->LocalPosition(v); }, strength,
      duration, vibrato, elasticity);
}

SequenceHandle CreateSequence(Engine& engine) { return engine.GetSystem<TweenRunner>().CreateSequence(); }

int KillTweens(const Object& target, bool complete) {
  Engine* e = EngineOf(target);
  if (!e) return 0;
  TweenRunner* runner = e->FindSystem<TweenRunner>();
  // Without an engine or a runner there is no tween to stop, so the answer is 0 and, unlike in
  // RunnerOf, no warning is logged.
  return runner ? runner->KillTweensOf(target, complete) : 0;
}

int KillTweens(Transform& node, bool complete) { return KillTweens(node.gameObject(), complete); }

}  // namespace engine

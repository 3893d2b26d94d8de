/*
 * Moves the main camera by parenting it to a viewpoint and then removing whatever local offset is
 * left. SetCamera validates the viewpoint and the camera first, so a refused call changes nothing
 * and drops its callback. With no time to spend it clears the offset itself; otherwise it hands
 * the camera to Glide, which shrinks the offset frame by frame. Both paths run the callback last,
 * once the camera is in place.
 */
#include "game/ui/MiniSceneHelper.h"

#include <algorithm>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

void MiniSceneHelper::Start() { StopScene(); }

void MiniSceneHelper::StartScene() { gameObject()->SetActive(true); }

void MiniSceneHelper::StopScene() { gameObject()->SetActive(false); }

void MiniSceneHelper::SetCamera(int position, float time, std::function<void()> callback) {
  engine::GameObject* viewpoint = position >= 0 && position < static_cast<int>(CameraPositions.size())
                                      ? CameraPositions[static_cast<size_t>(position)].Get()
                                      : nullptr;
  if (!viewpoint) {
    engine::Log::Error("MiniSceneHelper: there is no viewpoint " + std::to_string(position), this);
    return;
  }
  engine::Camera* camera = engine::Camera::Main(engine());
  if (!camera) {
    engine::Log::Error("MiniSceneHelper: there is no main camera", this);
    return;
  }
  engine::Transform& node = camera->transform();
  // Keeping the world pose avoids a visible jump and turns the local pose into exactly the offset
  // still to be covered.
  node.SetParent(&viewpoint->transform(), true);
  if (time > 0.0f) {
    StartRoutine(Glide(camera->gameObject(), time, std::move(callback)));
    return;
  }
  node.LocalPosition(engine::Vec3(0.0f));
  node.LocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (callback) callback();
}

engine::Routine MiniSceneHelper::Glide(engine::Ref<engine::GameObject> camera, float time,
                                       std::function<void()> callback) {
  if (!camera) co_return;
  const engine::Vec3 p0 = camera->transform().LocalPosition();
  engine::Quat r0 = camera->transform().LocalRotation();
  const engine::Quat none(1.0f, 0.0f, 0.0f, 0.0f);
  // The blend takes the short way round: q and -q are the same turn.
  if (glm::dot(r0, none) < 0.0f) r0 = -r0;
  float u = 0.0f;
  while (u < 1.0f) {
    // The camera may be destroyed while the routine waits for a frame, so it is tested again after
    // each wait.
    if (!camera) co_return;
    const float k = std::clamp(u, 0.0f, 1.0f);
    camera->transform().LocalPosition(p0 * (1.0f - k));
    // A weighted sum of two unit quaternions is generally shorter than 1, so it must be normalized
    // to stay a pure rotation. At u = 0.25 the offset keeps 0.75 of p0.
    camera->transform().LocalRotation(glm::normalize(r0 * (1.0f - k) + none * k));
    co_await engine::NextFrame{};
    u += engine().Time().deltaTime() / time;
  }
  if (!camera) co_return;
  // The loop ends before it writes a pose for u >= 1, so the exact end pose is set here.
  camera->transform().LocalPosition(engine::Vec3(0.0f));
  camera->transform().LocalRotation(none);
  if (callback) callback();
}

void MiniSceneHelper::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<MiniSceneHelper>("MiniSceneHelper")
                   .Field("CameraPositions", &MiniSceneHelper::CameraPositions));
}

#pragma once

// The finish-fight chase written straight on Bullet with its stock pieces and settings: one capsule
// (radius 0.4, height 2) per enemy standing on a floor, each set a fixed distance closer to a target
// every step and given a velocity toward it. The engine's fight is measured against this. Header only:
// only the benchmarks that link Bullet themselves include it.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace bench {

class PlainBulletChase {
 public:
  PlainBulletChase(const std::vector<engine::Vec3>& feet, float stepLength)
      : floor_(btRigidBody::btRigidBodyConstructionInfo(0, nullptr, &floorShape_)), stepLength_(stepLength) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    floor_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
    world_.addRigidBody(&floor_);
    btVector3 inertia;
    capsule_.calculateLocalInertia(kMass, inertia);
    for (const engine::Vec3& p : feet) {
      auto body =
          std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(kMass, nullptr, &capsule_, inertia));
      body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 1.0f, p.z)));
      // Turning about the vertical only, as the enemies do.
      body->setAngularFactor(btVector3(0, 1, 0));
      world_.addRigidBody(body.get());
      bodies_.push_back(std::move(body));
    }
  }
  ~PlainBulletChase() {
    for (auto& b : bodies_) world_.removeRigidBody(b.get());
    world_.removeRigidBody(&floor_);
  }
  PlainBulletChase(const PlainBulletChase&) = delete;
  PlainBulletChase& operator=(const PlainBulletChase&) = delete;

  // One chase step toward `target` (a point on the floor), then one simulation step.
  void Step(const engine::Vec3& target, float dt) {
    const btVector3 goal(target.x, 1.0f, target.z);
    for (auto& b : bodies_) {
      btTransform t = b->getWorldTransform();
      const btVector3 to = goal - t.getOrigin();
      if (to.length2() > btScalar(1e-12)) {
        t.setOrigin(t.getOrigin() + to.normalized() * stepLength_);
        b->setWorldTransform(t);
        b->setInterpolationWorldTransform(t);
        const btVector3 ahead = goal - t.getOrigin();
        if (ahead.length2() > btScalar(1e-12)) b->setLinearVelocity(ahead.normalized() * stepLength_);
      }
      b->activate();
    }
    world_.stepSimulation(dt, 0, dt);
  }

 private:
  static constexpr btScalar kMass = 2.0f;
  btDefaultCollisionConfiguration configuration_;
  btCollisionDispatcher dispatcher_{&configuration_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
  btBoxShape floorShape_{btVector3(300, 0.5f, 300)};
  btRigidBody floor_;
  btCapsuleShape capsule_{0.4f, 1.2f};  // 2 m tall with its caps
  std::vector<std::unique_ptr<btRigidBody>> bodies_;
  float stepLength_;
};

}  // namespace bench

#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using engine::Vec3;

constexpr float kStep = 0.02f;

// Writes every contact report it receives, with the other side's name and the first contact normal.
class ContactLog : public engine::Component {
 public:
  struct Entry {
    std::string kind;
    std::string other;
    Vec3 normal{0.0f};
    int points = 0;
  };
  std::vector<Entry> entries;

  void OnCollisionEnter(const engine::Collision& c) override { Add("enter", c); }
  void OnCollisionStay(const engine::Collision& c) override { Add("stay", c); }
  void OnTriggerEnter(engine::Collider& other) override {
    entries.push_back({"trigger", other.gameObject()->Name(), Vec3(0.0f), 0});
  }

  int Count(const std::string& kind) const {
    int n = 0;
    for (auto& e : entries) n += e.kind == kind ? 1 : 0;
    return n;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (auto& e : entries) out.push_back(e.kind);
    return out;
  }

 private:
  void Add(const char* kind, const engine::Collision& c) {
    entries.push_back({kind, c.gameObject ? c.gameObject->Name() : "?",
                       c.contacts.empty() ? Vec3(0.0f) : c.contacts[0].normal, c.ContactCount()});
  }
};

// An engine with helpers for the usual props: a static floor whose top is at y = 0 and balls.
class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { e.GetLogger().SetConsole(false); }

  void Step(int steps = 1) {
    for (int i = 0; i < steps; ++i) e.Tick(kStep);
  }

  engine::GameObject& Floor(int layer = 0) {
    auto& go = e.CreateObject("floor");
    go.Layer(layer);
    go.transform().Position(Vec3(0.0f, -0.5f, 0.0f));
    go.AddComponent<engine::BoxCollider>().Size(Vec3(40.0f, 1.0f, 40.0f));
    return go;
  }

  // A ball of radius 0.5 whose bottom rests at `bottom` above the floor's top.
  engine::GameObject& Ball(const std::string& name, Vec3 at = Vec3(0.0f, 0.5f, 0.0f), int layer = 0) {
    auto& go = e.CreateObject(name);
    go.Layer(layer);
    go.transform().Position(at);
    go.AddComponent<engine::SphereCollider>();
    go.AddComponent<engine::Rigidbody>();
    return go;
  }

  engine::PhysicsWorld& World() { return e.GetSystem<engine::PhysicsWorld>(); }

  engine::Engine e;
};

}  // namespace physics_test

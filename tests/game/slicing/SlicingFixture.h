#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHaptics.h"
#include "engine/slicer/SliceableObject.h"
#include "engine/slicer/Slicer.h"
#include "game/combat/SliceSword.h"
#include "game/util/Taptic.h"

namespace slicing_test {

using engine::GameObject;
using engine::Vec3;

constexpr int kEnemyLayer = 9;
constexpr int kDestroyedPartLayer = 12;
// A frame of exactly a quarter second keeps game time exact, so cooldown edges are exact too.
constexpr float kFrame = 0.25f;

inline bool Gone(const engine::Ref<GameObject>& object) { return !object || object->IsDestroyed(); }

// An engine with the game's layer names, recorded haptics, and helpers for a sword and the things it
// strikes. The sword's blade points along +z unless told otherwise.
class SlicingTest : public ::testing::Test {
 protected:
  SlicingTest() {
    e.GetLogger().SetConsole(false);
    e.Layers().SetName(kEnemyLayer, "Enemy");
    e.Layers().SetName(kDestroyedPartLayer, "DestroyedPart");
    auto recorder = std::make_unique<engine::RecordingHaptics>();
    haptics = recorder.get();
    e.GetSystem<engine::Platform>().SetHaptics(std::move(recorder));
    Taptic::tapticOn = true;
    e.CreateObject("Taptic").AddComponent<Taptic>();
  }

  void Frame(int frames = 1) {
    for (int i = 0; i < frames; ++i) e.Tick(kFrame);
  }

  SliceSword& Sword(float cooldown = 0.5f, const Vec3& blade = engine::kForward) {
    auto& go = e.CreateObject("Sword");
    auto& sword = go.AddComponent<SliceSword>();
    sword.isPlayerSword = true;
    sword.cooldown = cooldown;
    auto& direction = e.CreateObject("Blade", &go.transform());
    direction.transform().Rotation(
        engine::LookRotation(blade, std::abs(blade.y) > 0.9f ? engine::kRight : engine::kUp));
    sword.swordDirectionT = &direction;
    return sword;
  }

  // Tracks two positions, so the sword's latest movement runs from `from` to `to`.
  void Swing(SliceSword& sword, const Vec3& from, const Vec3& to) {
    sword.transform().Position(from);
    Frame();
    sword.transform().Position(to);
    Frame();
  }

  // A unit box that the slicer can cut, centred on `at`.
  engine::BoxCollider& Crate(const Vec3& at, const std::string& name = "Crate") {
    auto& go = e.CreateObject(name);
    go.transform().Position(at);
    auto& box = go.AddComponent<engine::BoxCollider>();
    box.Size(Vec3(1.0f));
    go.AddComponent<engine::SliceableObject>();
    return box;
  }

  bool TappedLight() const {
    for (engine::HapticKind k : haptics->Played()) {
      if (k == engine::HapticKind::LightImpact) return true;
    }
    return false;
  }

  engine::Engine e;
  engine::RecordingHaptics* haptics = nullptr;
};

}  // namespace slicing_test

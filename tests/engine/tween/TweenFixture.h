/*
 * Gives each test a fresh engine stepped by hand at a fixed sixtieth of a second, so 30 frames are
 * half a second.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

constexpr float kFrame = 1.0f / 60.0f;

// One engine, one node and a plain float that tweens can drive.
class TweenTest : public ::testing::Test {
 protected:
  engine::TweenHandle TweenFloat(float to, float duration) {
    return engine::TweenValue<float>(
               go, [this] { return value; }, [this](float v) { value = v; }, to, duration)
        .SetEase(engine::Ease::Linear);
  }
  void Frames(int n) { e.RunFrames(n, kFrame); }
  engine::TweenRunner& Runner() { return e.GetSystem<engine::TweenRunner>(); }

  // Must stay above go and node, which are initialised from it in declaration order.
  engine::Engine e;
  engine::GameObject& go = e.CreateObject("node");
  engine::Transform& node = go.transform();
  float value = 0.0f;
};

}  // namespace tween_test

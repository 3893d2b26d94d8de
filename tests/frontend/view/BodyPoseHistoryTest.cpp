// Bodies are drawn between their last two physics steps: where the frame falls between steps decides
// how far, and a body placed by the game since its step is drawn where it is.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "frontend/render/BodyPoseHistory.h"

namespace {

class BodyPoseHistoryTest : public testing::Test {
 protected:
  void SetUp() override {
    ball_ = &engine_.CreateObject("Ball");
    ball_->transform().Position({0.0f, 10.0f, 0.0f});
    ball_->AddComponent<engine::SphereCollider>();
    ball_->AddComponent<engine::Rigidbody>();
    history_ = &engine_.GetSystem<frontend::BodyPoseHistory>();
  }

  float DrawnY() const {
    const engine::Mat4 drawn = history_->Correction(*ball_, history_->Alpha()) * ball_->transform().LocalToWorld();
    return drawn[3].y;
  }

  engine::Engine engine_;
  engine::GameObject* ball_ = nullptr;
  frontend::BodyPoseHistory* history_ = nullptr;
};

TEST_F(BodyPoseHistoryTest, AFrameHalfWayToTheNextStepShowsTheBodyHalfWayFromItsLastStep) {
  for (int i = 0; i < 5; ++i) engine_.Tick(0.02f);  // one step each
  const float before = ball_->transform().Position().y;
  engine_.Tick(0.02f);
  const float after = ball_->transform().Position().y;
  ASSERT_LT(after, before);  // falling
  EXPECT_NEAR(history_->Alpha(), 0.0f, 1e-3f);
  EXPECT_NEAR(DrawnY(), before, 1e-4f);  // a frame right on a step shows the step before
  engine_.Tick(0.01f);                   // half a step: no new step
  EXPECT_EQ(ball_->transform().Position().y, after);
  EXPECT_NEAR(history_->Alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(DrawnY(), 0.5f * (before + after), 1e-4f);
}

TEST_F(BodyPoseHistoryTest, ABodyPlacedSinceItsStepOrKinematicIsDrawnWhereItIs) {
  for (int i = 0; i < 5; ++i) engine_.Tick(0.02f);
  engine_.Tick(0.01f);
  ball_->transform().Position({3.0f, 2.0f, 1.0f});  // the game moves it between steps
  EXPECT_NEAR(DrawnY(), 2.0f, 1e-5f);

  engine_.Tick(0.01f);
  ball_->GetComponent<engine::Rigidbody>()->IsKinematic(true);
  engine_.Tick(0.02f);
  engine_.Tick(0.01f);
  EXPECT_NEAR(DrawnY(), ball_->transform().Position().y, 1e-5f);
}

}  // namespace

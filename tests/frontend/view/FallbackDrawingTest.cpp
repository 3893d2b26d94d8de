// What the renderer does with content it cannot draw as meant: a mesh name with no model file, a model
// or picture file that is broken. The game goes on, the object is drawn with its colliders (a picture
// as a plain rectangle of its colour), and the reason is logged once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/RectTransform.h"
#include "frontend/OffscreenView.h"

namespace {

constexpr int kWidth = 160;
constexpr int kHeight = 120;

struct Pixel {
  int r, g, b;
};

class FallbackDrawing : public testing::Test {
 protected:
  void SetUp() override {
    // Tests run in parallel processes: the folder is this process's own.
    content_ = testing::TempDir() + "/fallback_content_" + std::to_string(getpid());
    std::filesystem::remove_all(content_);
    std::filesystem::create_directories(content_ + "/meshes/props");
    std::filesystem::create_directories(content_ + "/sprites/ui");
    std::ofstream(content_ + "/meshes/props/broken.glb") << "glTF but not really";
    std::ofstream(content_ + "/sprites/ui/broken.png") << "\x89PNG but not really";
    std::string error;
    ASSERT_TRUE(view_.Open(kWidth, kHeight, content_, &error)) << error;
    engine_.GetSystem<engine::InputState>().SetScreenSize(kWidth, kHeight);
    auto& eye = engine_.CreateObject("Main Camera");
    eye.Tag(engine::Camera::kMainCameraTag);
    eye.AddComponent<engine::Camera>();
    eye.transform().Position({0.0f, 0.0f, -6.0f});
  }

  // A box of 2 m in front of the camera with a mesh renderer of `mesh` in `color`.
  engine::GameObject& Box(const std::string& mesh, const engine::Color& color) {
    auto& box = engine_.CreateObject("Box");
    auto& renderer = box.AddComponent<engine::MeshRenderer>();
    renderer.Mesh(mesh);
    renderer.MaterialColor(color);
    box.AddComponent<engine::BoxCollider>().Size({2.0f, 2.0f, 2.0f});
    return box;
  }

  Pixel At(int x, int y) {  // y from the top
    const size_t i = (static_cast<size_t>(y) * kWidth + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine_.Tick(1.0f / 60.0f);
      view_.Capture(engine_, pixels_);
    }
  }

  static int Count(const engine::LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& line : log.Lines()) n += line.text.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  std::string content_;
  frontend::OffscreenView view_;
  engine::Engine engine_;
  std::vector<std::uint8_t> pixels_;
};

TEST_F(FallbackDrawing, AMeshNameWithNoFileDrawsItsCollidersInItsColourAndIsLoggedOnce) {
  engine::LogCapture log;
  Box("props/not_made_yet", {0.9f, 0.1f, 0.1f, 1.0f});
  Frames(3);
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.r, 120);
  EXPECT_LT(centre.g, 60);
  EXPECT_LT(centre.b, 60);
  EXPECT_EQ(Count(log, "props/not_made_yet"), 1);
  EXPECT_EQ(Count(log, "no model file"), 1);
}

TEST_F(FallbackDrawing, ABrokenModelFileIsLoggedWithItsPathAndTheObjectStillDraws) {
  engine::LogCapture log;
  Box("props/broken", {0.1f, 0.2f, 0.9f, 1.0f});
  Frames(2);
  const Pixel centre = At(kWidth / 2, kHeight / 2);
  EXPECT_GT(centre.b, 120);
  EXPECT_LT(centre.r, 80);
  EXPECT_EQ(Count(log, "cannot be read"), 1);
  EXPECT_EQ(Count(log, "broken.glb"), 1);
}

TEST_F(FallbackDrawing, ABrokenPictureIsLoggedAndItsImageDrawsAsARectangleOfItsColour) {
  engine::LogCapture log;
  auto& canvasObject = engine_.CreateObject("Canvas");
  auto& canvas = canvasObject.AddComponent<engine::Canvas>();
  canvas.ReferenceResolution({static_cast<float>(kWidth), static_cast<float>(kHeight)});
  auto& panel = engine_.CreateObject("Panel", &canvasObject.transform());
  auto& rect = panel.AddComponent<engine::RectTransform>();
  rect.AnchorMin({0.0f, 0.0f});
  rect.AnchorMax({0.5f, 1.0f});
  rect.SizeDelta({0.0f, 0.0f});
  auto& image = panel.AddComponent<engine::Image>();
  image.Sprite("ui/broken");
  image.Color({0.1f, 0.8f, 0.2f, 1.0f});
  auto& other = engine_.CreateObject("Other", &canvasObject.transform());
  auto& otherRect = other.AddComponent<engine::RectTransform>();
  otherRect.AnchorMin({0.5f, 0.0f});
  otherRect.AnchorMax({1.0f, 1.0f});
  otherRect.SizeDelta({0.0f, 0.0f});
  other.AddComponent<engine::Image>().Sprite("ui/never_drawn");
  Frames(2);
  const Pixel left = At(kWidth / 4, kHeight / 2);
  EXPECT_GT(left.g, 150);
  EXPECT_LT(left.r, 80);
  const Pixel right = At(3 * kWidth / 4, kHeight / 2);
  EXPECT_GT(right.r, 230);  // white: no picture, the image's own colour
  EXPECT_GT(right.b, 230);
  EXPECT_EQ(Count(log, "cannot be read"), 1);
  EXPECT_EQ(Count(log, "broken.png"), 1);
  EXPECT_EQ(Count(log, "ui/never_drawn"), 1);
}

}  // namespace

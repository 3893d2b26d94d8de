/*
 * Checks when a renderer draws the shared material and when it has its own. Writing or reading
 * MaterialColor gives the renderer its own material, while DrawnMaterial shows what is drawn
 * without splitting it off. The fixture makes two renderers from one template, so a change that
 * leaks through the shared material shows on the other one. Tween tests advance the engine by
 * frames and then read the colours.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/MaterialTweens.h"
#include "engine/render/MeshRenderer.h"

using engine::Color;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Two enemies from one template that shares one material.
class MaterialTest : public ::testing::Test {
 protected:
  MaterialTest() {
    shared->color = Color(0.2f, 0.4f, 0.6f, 1);
    engine::ComponentRecipe recipe;
    recipe.type = "MeshRenderer";
    // A local copy for the lambda to capture by value: the recipe then holds the material itself
    // and does not reach through the fixture.
    auto material = shared;
    recipe.create = [material](engine::GameObject& go) -> engine::Component& {
      auto& r = go.AddComponent<engine::MeshRenderer>();
      r.SharedMaterial(material);
      return r;
    };
    tmpl.Root().components.push_back(recipe);
    a = e.Instantiate(tmpl).GetComponent<engine::MeshRenderer>();
    b = e.Instantiate(tmpl).GetComponent<engine::MeshRenderer>();
  }

  engine::Engine e;
  engine::MaterialPtr shared = std::make_shared<engine::Material>();
  engine::Template tmpl{"Enemy"};
  engine::MeshRenderer* a = nullptr;
  engine::MeshRenderer* b = nullptr;
};

TEST_F(MaterialTest, WritingOneObjectsColourChangesNoOther) {
  a->MaterialColor(Color::Red());
  EXPECT_EQ(a->MaterialColor(), Color::Red());
  EXPECT_EQ(b->MaterialColor(), Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 1));
  EXPECT_EQ(a->DrawnMaterial()->color, Color::Red());
}

TEST_F(MaterialTest, ReadingTheColourAlreadyGivesTheObjectItsOwnMaterial) {
  EXPECT_FALSE(b->HasOwnMaterial());
  const Color start = b->MaterialColor();  // an enemy keeps its start colour on its first frame
  EXPECT_TRUE(b->HasOwnMaterial());
  // b split off at the read above, so this edit passes it by; a has not read its colour yet and
  // still draws the shared one.
  shared->color = Color::Black();  // later edits of the shared material no longer reach it
  EXPECT_EQ(b->MaterialColor(), start);
  EXPECT_EQ(a->DrawnMaterial()->color, Color::Black());
}

TEST_F(MaterialTest, WithoutASharedMaterialTheOwnOneIsDefaultWhite) {
  auto& plain = e.CreateObject().AddComponent<engine::Renderer>();
  EXPECT_EQ(plain.DrawnMaterial(), nullptr);
  EXPECT_EQ(plain.MaterialColor(), Color::White());
}

TEST_F(MaterialTest, BlinkTweensOnlyTheBlinkingObject) {
  a->MaterialColor(Color(1, 1, 1, 1));
  engine::TweenMaterialColor(*a, Color(0.5f, 0.5f, 0.5f, 1), 1.0f).SetEase(engine::Ease::InCirc);
  engine::TweenMaterialAlpha(*b, 0.0f, 0.5f);
  // 60 frames of 1/60 s make 1 s: the colour tween just ends and the 0.5 s fade is long done. The
  // fade moves alpha alone, so b keeps 0.2, 0.4, 0.6.
  e.RunFrames(60, kFrame);
  EXPECT_EQ(a->MaterialColor(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(b->MaterialColor(), Color(0.2f, 0.4f, 0.6f, 0));
  EXPECT_EQ(shared->color, Color(0.2f, 0.4f, 0.6f, 1));
}

TEST_F(MaterialTest, ColourTweenStopsWhenTheRendererGoes) {
  auto h = engine::TweenMaterialColor(*a, Color::Black(), 1.0f);
  e.RunFrames(10, kFrame);
  e.Destroy(*a);
  e.RunFrames(60, kFrame);
  EXPECT_FALSE(h.IsActive());
}

TEST_F(MaterialTest, APieceSharingAnObjectsMaterialChangesColourWithItAndWithNoOther) {
  auto& piece = e.CreateObject("piece").AddComponent<engine::Renderer>();
  piece.ShareOwnMaterial(*a);
  EXPECT_EQ(piece.MaterialColor(), Color(0.2f, 0.4f, 0.6f, 1));
  engine::TweenMaterialColor(*a, Color(0.5f, 0.5f, 0.5f, 1), 0.5f);
  // 40 frames are about 0.67 s, past the end of the 0.5 s tween.
  e.RunFrames(40, kFrame);
  EXPECT_EQ(piece.MaterialColor(), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(b->MaterialColor(), Color(0.2f, 0.4f, 0.6f, 1));
  // The piece keeps the material when what it was cut from is gone.
  e.Destroy(*a->gameObject());
  e.RunFrames(1, kFrame);
  EXPECT_EQ(piece.MaterialColor(), Color(0.5f, 0.5f, 0.5f, 1));
}

}  // namespace

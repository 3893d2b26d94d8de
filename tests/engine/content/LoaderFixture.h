#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"

namespace content_test {

// An engine with the test components registered and a library over a temporary content folder that
// already holds a layer table.
class LoaderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestComponents(registry);
    folder.WriteLayers();
    ASSERT_TRUE(library->LoadLayerTable(engine.Layers())) << AllProblems();
  }

  std::string AllProblems() const {
    std::string s;
    for (auto& p : library->Problems()) s += p.ToString() + "\n";
    return s;
  }

  // Parses a template file's text and instantiates it, failing the test on any problem.
  engine::GameObject& Make(const std::string& text) {
    tmpl = library->ParseTemplate("t.json", text);
    EXPECT_NE(tmpl, nullptr) << AllProblems();
    if (!tmpl) tmpl = std::make_shared<engine::Template>("empty");
    return engine.Instantiate(*tmpl);
  }

  engine::Engine engine;
  engine::ComponentRegistry& registry = engine.GetSystem<engine::ComponentRegistry>();
  ContentFolder folder;
  std::shared_ptr<engine::ContentLibrary> library =
      std::make_shared<engine::ContentLibrary>(folder.Root(), registry, engine.Layers());
  engine::TemplatePtr tmpl;
};

}  // namespace content_test

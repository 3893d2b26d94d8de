/*
 * Checks how component types are registered under names and looked up again by name, by type or
 * from a live component. Most tests use a registry of their own, so its contents are just what the
 * test adds; naming a live component goes through the engine's registry instead. The refusal tests
 * capture the log, since Add returns only true or false and the reason appears as an error
 * message.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/content/ComponentType.h"
#include "engine/core/Log.h"

namespace content_test {
namespace {

// Does not override TypeName(), so it reports the inherited "Component"; this makes it useful both
// as an unregistered type and as one whose name cannot agree.
class Other : public engine::Component {};

TEST(ComponentRegistryTest, RecordsFieldsWithTheirConstructionDefaults) {
  engine::ComponentRegistry registry;
  RegisterTestComponents(registry);
  const engine::ComponentTypeInfo* t = registry.Find("Tuning");
  ASSERT_NE(t, nullptr);
  const engine::FieldInfo* speed = t->FindField("Speed");
  ASSERT_NE(speed, nullptr);
  EXPECT_EQ(speed->kind, engine::FieldKind::Float);
  EXPECT_EQ(speed->defaultValue, 1.5);
  ASSERT_TRUE(speed->range.has_value());
  EXPECT_EQ(speed->range->max, 100.0);
  const engine::FieldInfo* mode = t->FindField("Mode");
  ASSERT_NE(mode, nullptr);
  // An enum's default is recorded by name, not by number.
  EXPECT_EQ(mode->defaultValue, "Run");
  const engine::FieldInfo* points = t->FindField("Points");
  ASSERT_NE(points, nullptr);
  // For a list field the kind describes one element, and isList tells it apart from a single
  // reference.
  EXPECT_EQ(points->kind, engine::FieldKind::ObjectRef);
  EXPECT_TRUE(points->isList);
  const engine::FieldInfo* marker = t->FindField("MarkerRef");
  ASSERT_NE(marker, nullptr);
  ASSERT_TRUE(marker->componentType.has_value());
  EXPECT_EQ(registry.Find(*marker->componentType), registry.Find("Marker"));
  // A member of Tuning that is not registered as a field, so content cannot set it and the lookup
  // gives null.
  EXPECT_EQ(t->FindField("speedAtAwake"), nullptr);
}

TEST(ComponentRegistryTest, NamesTheTypeOfALiveComponent) {
  engine::Engine e;
  auto& registry = e.GetSystem<engine::ComponentRegistry>();
  RegisterTestComponents(registry);
  auto& go = e.CreateObject("x");
  EXPECT_EQ(registry.NameOf(go.AddComponent<Special>()), "Special");
  EXPECT_EQ(registry.NameOf(go.AddComponent<Other>()), "");
}

TEST(ComponentRegistryTest, RegisteringTwiceIsHarmlessButANameCannotBeTakenTwice) {
  engine::ComponentRegistry registry;
  engine::LogCapture log;
  EXPECT_TRUE(registry.Add(engine::ComponentType<Marker>("Marker")));
  // The same type under the same name again is accepted and adds no second entry, as the size of 1
  // at the end confirms.
  EXPECT_TRUE(registry.Add(engine::ComponentType<Marker>("Marker")));
  EXPECT_FALSE(registry.Add(engine::ComponentType<Other>("Marker")));
  // The reverse conflict: the name is free, but the type already has one.
  EXPECT_FALSE(registry.Add(engine::ComponentType<Marker>("Marker2")));
  EXPECT_TRUE(
      log.Contains("component type name 'Marker' is already registered for another type", engine::LogLevel::Error));
  EXPECT_EQ(registry.Types().size(), 1u);
}

// A type that names itself otherwise, or not at all, cannot be registered under a name.
class Misnamed : public engine::Component {
 public:
  const char* TypeName() const override { return "Misnamed"; }
};

TEST(ComponentRegistryTest, ANameOtherThanTheTypesOwnIsRefused) {
  engine::ComponentRegistry registry;
  engine::LogCapture log;
  EXPECT_FALSE(registry.Add(engine::ComponentType<Misnamed>("Misnamd")));
  EXPECT_FALSE(registry.Add(engine::ComponentType<Other>("Other")));
  EXPECT_TRUE(
      log.Contains("component type 'Misnamd' names itself 'Misnamed' (TypeName()); the two must agree, so it "
                   "was not registered",
                   engine::LogLevel::Error));
  EXPECT_TRUE(
      log.Contains("component type 'Other' names itself 'Component' (TypeName()); the two must agree, so it "
                   "was not registered",
                   engine::LogLevel::Error));
  EXPECT_TRUE(registry.Types().empty());
  // The earlier refusal left nothing behind, so the same type registers once the names agree.
  EXPECT_TRUE(registry.Add(engine::ComponentType<Misnamed>("Misnamed")));
}

}  // namespace
}  // namespace content_test

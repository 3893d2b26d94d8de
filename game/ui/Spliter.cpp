/*
 * Detaches the object's children on every update and registers the marker's display settings.
 * Because the pass repeats each frame, a child attached later is released by the next Update as
 * well.
 */
#include "game/ui/Spliter.h"

#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"

void Spliter::Update() {
  // A copy: letting go of a child changes the list being walked.
  const std::vector<engine::Transform*> children = transform().Children();
  // Only direct children are released; deeper descendants stay under their own parents and move
  // with them.
  for (engine::Transform* child : children) child->SetParent(nullptr, true);
}

void Spliter::RegisterType(engine::ComponentRegistry& registry) {
  using engine::TextAnchor;
  // The alignment is registered with a name for each of its nine values, so a new TextAnchor value
  // needs an entry here before content can name it.
  registry.Add(engine::ComponentType<Spliter>("Spliter")
                   .Field("textColor", &Spliter::textColor)
                   .Field("backgroundColor", &Spliter::backgroundColor)
                   .Enum("textAlignment", &Spliter::textAlignment,
                         {{"UpperLeft", TextAnchor::UpperLeft},
                          {"UpperCenter", TextAnchor::UpperCenter},
                          {"UpperRight", TextAnchor::UpperRight},
                          {"MiddleLeft", TextAnchor::MiddleLeft},
                          {"MiddleCenter", TextAnchor::MiddleCenter},
                          {"MiddleRight", TextAnchor::MiddleRight},
                          {"LowerLeft", TextAnchor::LowerLeft},
                          {"LowerCenter", TextAnchor::LowerCenter},
                          {"LowerRight", TextAnchor::LowerRight}})
                   .Field("extend", &Spliter::extend));
}

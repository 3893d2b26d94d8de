/*
 * Asks the engine for a delayed destroy on every enable, passing the value `sec` has at that
 * moment.
 */
#include "game/debug/AutoDestroy.h"

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"

void AutoDestroy::OnEnable() { engine().Destroy(*gameObject(), sec); }

void AutoDestroy::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<AutoDestroy>("AutoDestroy")
                   .Field("sec", &AutoDestroy::sec, engine::FieldRange{0.0, 3600.0}));
}

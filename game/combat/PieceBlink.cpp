#include "game/combat/PieceBlink.h"

#include "engine/core/ComponentCast.h"
#include "engine/core/Engine.h"
#include "engine/slicer/Slicer.h"
#include "game/combat/EnemyBrain.h"

namespace {

// The brain of an enemy whose whole body was cut: the cut is destroying its object, which the
// component look-ups already pass over, but which stays in memory until the end of the frame.
EnemyBrain* GoingBrain(const engine::GameObject& original) {
  for (const auto& c : original.Components()) {
    if (auto* brain = engine::ComponentCast<EnemyBrain>(c.get())) return brain;
  }
  return nullptr;
}

}  // namespace

PieceBlink::PieceBlink(engine::Engine& engine) {
  // A plain function, never removed: it holds nothing that could outlive the engine's systems.
  engine.GetSystem<engine::Slicer>().OnPieceMade.Add(
      [](engine::GameObject& piece, engine::GameObject& original) { OnPieceMade(piece, original); });
}

void PieceBlink::Install(engine::Engine& engine) { engine.GetSystem<PieceBlink>(); }

void PieceBlink::OnPieceMade(engine::GameObject& piece, engine::GameObject& original) {
  EnemyBrain* brain = piece.GetComponentInChildren<EnemyBrain>(true);
  if (!brain) brain = original.GetComponentInParent<EnemyBrain>();
  if (!brain) brain = GoingBrain(original);
  if (brain) brain->PartBlink(piece);
}

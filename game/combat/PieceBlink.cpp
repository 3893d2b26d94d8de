#include "game/combat/PieceBlink.h"

#include "engine/core/Engine.h"
#include "engine/slicer/Slicer.h"
#include "game/combat/EnemyBrain.h"

PieceBlink::PieceBlink(engine::Engine& engine) {
  // A plain function, never removed: it holds nothing that could outlive the engine's systems.
  engine.GetSystem<engine::Slicer>().OnPieceMade.Add(
      [](engine::GameObject& piece, engine::GameObject& original) { OnPieceMade(piece, original); });
}

void PieceBlink::Install(engine::Engine& engine) { engine.GetSystem<PieceBlink>(); }

void PieceBlink::OnPieceMade(engine::GameObject& piece, engine::GameObject& original) {
  EnemyBrain* brain = piece.GetComponentInChildren<EnemyBrain>(true);
  if (!brain) brain = original.GetComponentInParent<EnemyBrain>();
  if (brain) brain->PartBlink();
}

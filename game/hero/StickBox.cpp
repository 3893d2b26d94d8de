#include "game/hero/StickBox.h"

#include "engine/core/Engine.h"
#include "game/flow/LevelController.h"
#include "game/hero/HeroFlow.h"

namespace {
// The loaded scene at position 1 is the level's own: objects moved there go when the level unloads.
void MoveIntoLevel(engine::Engine& e, engine::GameObject& go) {
  const engine::Scene level = e.Scenes().GetSceneAt(1);
  if (level.IsValid()) e.Scenes().MoveToScene(go, level);
}

engine::GameObject* Make(engine::Engine& e, const engine::TemplatePtr& tmpl) {
  if (!tmpl) return nullptr;
  engine::GameObject& go = e.Instantiate(*tmpl);
  MoveIntoLevel(e, go);
  return &go;
}
}  // namespace

void StickBox::Awake() { Subscribe(); }

void StickBox::Subscribe() {
  if (_subscribed) return;
  if (LevelController* level = LevelController::Instance()) {
    level->OnStartFinish.Add(this, &StickBox::SetSecondBox);
    _subscribed = true;
  }
}

void StickBox::Start() {
  // A box made in the same scene build before the level controller finds no controller when
  // created; by the first frame every object of the scene has been created.
  Subscribe();
  _stickBox = Make(engine(), hero_flow::StickBoxPrefab());
  _stickBoxFinish = Make(engine(), hero_flow::StickBoxFinishPrefab());
  if (engine::GameObject* finish = _stickBoxFinish.Get()) finish->SetActive(false);
}

void StickBox::Update() {
  engine::GameObject* box = _stickBox.Get();
  if (!box) return;
  box->transform().Position(transform().Position());
  box->transform().Rotation(transform().Rotation());
}

void StickBox::SetSecondBox() {
  if (engine::GameObject* box = _stickBox.Get()) box->SetActive(false);
  engine::GameObject* finish = _stickBoxFinish.Get();
  if (!finish) return;
  finish->SetActive(true);
  finish->transform().SetPositionAndRotation(transform().Position(), transform().Rotation());
}

void StickBox::OnDestroy() {
  if (!_subscribed) return;
  if (LevelController* level = LevelController::Instance()) level->OnStartFinish.Remove(this, &StickBox::SetSecondBox);
}

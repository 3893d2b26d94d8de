#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

// Keeps a weapon box at this object's pose during the run and swaps it for the finish box when the
// finish fight begins. Both boxes are made from the level loader's templates and belong to the level.
class StickBox : public engine::Component {
 public:
  // Hides the run box and puts the finish box at this object's pose, once (on OnStartFinish).
  void SetSecondBox();

  engine::GameObject* RunBox() const { return _stickBox.Get(); }
  engine::GameObject* FinishBox() const { return _stickBoxFinish.Get(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "StickBox"; }

 private:
  void Subscribe();

  engine::Ref<engine::GameObject> _stickBox;
  engine::Ref<engine::GameObject> _stickBoxFinish;
  bool _subscribed = false;
};

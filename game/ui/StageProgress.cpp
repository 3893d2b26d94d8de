/*
 * Switches stage markers between three sprites. Reset gives the starting look, and EndStage then
 * advances it by touching at most two markers, so earlier stages keep the look they had. Both
 * reach single stages through At, which answers null outside the list.
 */
#include "game/ui/StageProgress.h"

#include "engine/content/ComponentType.h"

namespace {

void Show(const engine::Ref<engine::Image>& image, const std::string& sprite) {
  if (image) image->Sprite(sprite);
}

}  // namespace

void StageProgress::Stage::Inactive() { Show(image, inactiveSprite); }
void StageProgress::Stage::InProgress() { Show(image, inProgressSprite); }
void StageProgress::Stage::Done() { Show(image, doneSprite); }

// The table is built on the first call and shared by later ones, so the returned reference stays
// valid.
const engine::RecordFields<StageProgress::Stage>& StageProgress::Stage::ContentFields() {
  static const engine::RecordFields<Stage> fields = engine::RecordFields<Stage>()
                                                        .Field("image", &Stage::image)
                                                        .Sprite("inactiveSprite", &Stage::inactiveSprite)
                                                        .Sprite("inProgressSprite", &Stage::inProgressSprite)
                                                        .Sprite("doneSprite", &Stage::doneSprite);
  return fields;
}

StageProgress::Stage* StageProgress::At(long long index) {
  if (index < 0 || index >= static_cast<long long>(stages.size())) return nullptr;
  return &stages[static_cast<size_t>(index)];
}

void StageProgress::Reset() {
  for (Stage& stage : stages) stage.Inactive();
  if (Stage* first = At(0)) first->InProgress();
}

// `stage` counts from 1 but the list from 0, so it is also the index of the next stage. With three
// stages, EndStage(2) finishes index 1 and starts index 2; EndStage(3) only finishes index 2.
// Widening before the subtraction avoids integer overflow.
void StageProgress::EndStage(int stage) {
  if (Stage* done = At(static_cast<long long>(stage) - 1)) done->Done();
  if (Stage* next = At(stage)) next->InProgress();
}

void StageProgress::InitInternal() { Reset(); }

void StageProgress::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<StageProgress>("StageProgress").Field("stages", &StageProgress::stages));
}

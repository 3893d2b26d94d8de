#include "game/save/SaveLoadSystem.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

engine::SettingsStore& SaveLoadSystem::Store() const { return engine().GetSystem<engine::Platform>().Store(); }

void SaveLoadSystem::Awake() {
  instance_.Claim(this);

  engine::SettingsStore& store = Store();
  const std::string text = store.GetString(DataKey, "");
  auto data = std::make_unique<SaveLoadData>();
  if (!text.empty()) {
    const std::vector<std::string> problems = data->ReadJson(text);
    if (!problems.empty()) {
      // Keep the text before anything can overwrite "Data"; the readable members are used as they are.
      store.SetString(UnreadableKey, text);
      std::string list;
      for (const auto& p : problems) list += (list.empty() ? "" : ", ") + p;
      engine::Log::Warning("the saved progress could not be read whole (" + list +
                               "); those parts start fresh and the stored text is kept under \"" + UnreadableKey + "\"",
                           this);
    }
  }
  data_ = std::move(data);

  engine().Scenes().KeepAcrossLoads(*gameObject());
  engine().OnQuit.Add(this, &SaveLoadSystem::OnApplicationQuit);
}

void SaveLoadSystem::OnDestroy() {
  engine().OnQuit.Remove(this, &SaveLoadSystem::OnApplicationQuit);
  // Destroyed while the game goes on: the pending change must not wait for a window that will never close.
  if (needSave && !engine().IsShutDown()) Write();
}

void SaveLoadSystem::Save() {
  if (delay > 0.0f) {
    needSave = true;
    return;
  }
  SaveData();
}

void SaveLoadSystem::SaveData() {
  if (!data_) return;
  Write();
  countdown_.Stop();
  countdown_ = StartRoutine(Countdown());
}

void SaveLoadSystem::Write() {
  Store().SetString(DataKey, data_->ToJson());
  needSave = false;
}

engine::Routine SaveLoadSystem::Countdown() {
  delay = saveDelay;
  while (delay > 0.0f) {
    co_await engine::NextFrame{};
    delay -= engine().Time().frameDeltaTime;
  }
  delay = 0.0f;
  if (needSave) SaveData();
}

void SaveLoadSystem::OnApplicationQuit() {
  if (!data_) return;
  if (needSave) Write();
  Store().Save();
}

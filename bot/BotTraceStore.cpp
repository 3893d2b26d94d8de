#include "bot/BotTraceStore.h"

#include <utility>

namespace app {

BotTraceStore::BotTraceStore(std::unique_ptr<engine::SettingsStore> inner, Observer observer)
    : inner_(std::move(inner)), observer_(std::move(observer)) {}

int BotTraceStore::GetInt(std::string_view key, int fallback) { return inner_->GetInt(key, fallback); }
float BotTraceStore::GetFloat(std::string_view key, float fallback) { return inner_->GetFloat(key, fallback); }
std::string BotTraceStore::GetString(std::string_view key, std::string_view fallback) {
  return inner_->GetString(key, fallback);
}

void BotTraceStore::SetInt(std::string_view key, int value) {
  inner_->SetInt(key, value);
  if (observer_) observer_(key, std::to_string(value));
}

void BotTraceStore::SetFloat(std::string_view key, float value) {
  inner_->SetFloat(key, value);
  if (observer_) observer_(key, std::to_string(value));
}

void BotTraceStore::SetString(std::string_view key, std::string_view value) {
  inner_->SetString(key, value);
  if (observer_) observer_(key, value);
}

bool BotTraceStore::HasKey(std::string_view key) { return inner_->HasKey(key); }
void BotTraceStore::DeleteKey(std::string_view key) { inner_->DeleteKey(key); }
void BotTraceStore::DeleteAll() { inner_->DeleteAll(); }
void BotTraceStore::Save() { inner_->Save(); }
std::vector<std::string> BotTraceStore::Keys() { return inner_->Keys(); }

}  // namespace app

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A persistent key-value store (one per player profile). A key holds one kind of value; reading it as
// another kind gives the default. Every set is durable once it returns; Save() flushes to disk.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int fallback = 0) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  virtual void Save() = 0;
  virtual std::vector<std::string> Keys() = 0;
};

}  // namespace engine

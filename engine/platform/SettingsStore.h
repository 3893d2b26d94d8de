#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class SettingKind : int { Int = 0, Float = 1, String = 2 };

inline const char* ToString(SettingKind kind) {
  switch (kind) {
    case SettingKind::Int:
      return "int";
    case SettingKind::Float:
      return "float";
    case SettingKind::String:
      return "string";
  }
  return "?";
}

// A persistent key-value store (one per player profile). A key holds one kind of value; reading it as
// another kind gives the default. Every write answers whether the store took it: false means nothing
// changed (the caller still holds what it wanted to keep). A write that was taken is durable once it
// returns; Save() flushes to disk.
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual int GetInt(std::string_view key, int fallback = 0) = 0;
  virtual float GetFloat(std::string_view key, float fallback = 0.0f) = 0;
  virtual std::string GetString(std::string_view key, std::string_view fallback = {}) = 0;
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetFloat(std::string_view key, float value) = 0;
  virtual bool SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) = 0;
  // The kind of value a key holds; empty when the key is missing or holds a value of no kind of ours
  // (written by some other tool), which HasKey still sees.
  virtual std::optional<SettingKind> KindOf(std::string_view key) = 0;
  // Copies what `from` holds, whatever it is, byte for byte to the new key `to`. False when `from` is
  // missing, when `to` already holds a value (nothing is overwritten) or when the store refused.
  virtual bool CopyKey(std::string_view from, std::string_view to) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;
  virtual bool Save() = 0;
  virtual std::vector<std::string> Keys() = 0;
};

}  // namespace engine

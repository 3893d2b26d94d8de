#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ForwardingSettingsStore.h"
#include "engine/platform/MemorySettingsStore.h"

namespace test_support {

// A settings store whose contents outlive the engine that uses it (so a second engine can read what
// the first one wrote), which records every write of the save document and can be told to refuse
// writes, as a store blocked by another process or a full disk does.
class TestStore : public engine::ForwardingSettingsStore {
 public:
  struct Shared {
    engine::MemorySettingsStore values;
    std::vector<std::string> dataWrites;  // each string written under "Data" and taken, in order
    int refusedWrites = 0;
    int flushes = 0;
    bool refuse = false;  // every write and flush answers false and changes nothing
  };

  explicit TestStore(std::shared_ptr<Shared> shared)
      : ForwardingSettingsStore(std::shared_ptr<engine::SettingsStore>(shared, &shared->values)), s_(shared) {}

  bool SetInt(std::string_view key, int value) override { return Allowed() && s_->values.SetInt(key, value); }
  bool SetFloat(std::string_view key, float value) override { return Allowed() && s_->values.SetFloat(key, value); }
  bool SetString(std::string_view key, std::string_view value) override {
    if (!Allowed()) return false;
    if (key == "Data") s_->dataWrites.emplace_back(value);
    return s_->values.SetString(key, value);
  }
  bool CopyKey(std::string_view from, std::string_view to) override {
    return Allowed() && s_->values.CopyKey(from, to);
  }
  bool DeleteKey(std::string_view key) override { return Allowed() && s_->values.DeleteKey(key); }
  bool DeleteAll() override { return Allowed() && s_->values.DeleteAll(); }
  bool Save() override {
    if (!Allowed()) return false;
    ++s_->flushes;
    return true;
  }

 private:
  bool Allowed() {
    if (!s_->refuse) return true;
    ++s_->refusedWrites;
    return false;
  }

  std::shared_ptr<Shared> s_;
};

}  // namespace test_support

#pragma once

#include <string>
#include <vector>

namespace app {

// Reads `--name value` pairs from a command's arguments; bad numbers are collected as errors.
class Options {
 public:
  explicit Options(std::vector<std::string> args) : args_(std::move(args)) {}

  bool Has(const std::string& name) const;
  std::string String(const std::string& name, const std::string& fallback) const;
  int Int(const std::string& name, int fallback);
  float Float(const std::string& name, float fallback);
  // The arguments that are neither options nor their values.
  std::vector<std::string> Positional(const std::vector<std::string>& optionsWithValues) const;
  const std::vector<std::string>& Errors() const { return errors_; }

 private:
  const std::string* Value(const std::string& name) const;
  std::vector<std::string> args_;
  std::vector<std::string> errors_;
};

}  // namespace app

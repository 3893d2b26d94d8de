#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace testing_support {

// A shared log of what happened, in order, for tests that check call order.
struct Trace {
  std::vector<std::string> lines;
  void Add(std::string s) { lines.push_back(std::move(s)); }
};

// A component that writes each hook it receives into a trace, prefixed with its label.
class HookRecorder : public engine::Component {
 public:
  HookRecorder(Trace& trace, std::string label) : trace_(&trace), label_(std::move(label)) {}
  void Awake() override { trace_->Add(label_ + ".Awake"); }
  void OnEnable() override { trace_->Add(label_ + ".OnEnable"); }
  void Start() override { trace_->Add(label_ + ".Start"); }
  void FixedUpdate() override { trace_->Add(label_ + ".FixedUpdate"); }
  void Update() override { trace_->Add(label_ + ".Update"); }
  void LateUpdate() override { trace_->Add(label_ + ".LateUpdate"); }
  void OnDisable() override { trace_->Add(label_ + ".OnDisable"); }
  void OnDestroy() override { trace_->Add(label_ + ".OnDestroy"); }

 private:
  Trace* trace_;
  std::string label_;
};

}  // namespace testing_support

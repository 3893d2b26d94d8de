#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputState.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"

namespace ui_test {

using engine::Vec2;

// Writes every pointer call it gets as "<label>.<kind>", drags with their delta and press point.
class PointerRecorder : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IDragHandler,
                        public engine::IPointerClickHandler {
 public:
  PointerRecorder(std::vector<std::string>& log, std::string label) : log_(&log), label_(std::move(label)) {}
  void OnPointerDown(const engine::PointerEventData&) override { log_->push_back(label_ + ".down"); }
  void OnPointerUp(const engine::PointerEventData&) override { log_->push_back(label_ + ".up"); }
  void OnPointerClick(const engine::PointerEventData&) override { log_->push_back(label_ + ".click"); }
  void OnDrag(const engine::PointerEventData& d) override {
    log_->push_back(label_ + ".drag(" + std::to_string(static_cast<int>(d.delta.x)) + "," +
                    std::to_string(static_cast<int>(d.delta.y)) + ")");
    lastDrag = d;
  }
  engine::PointerEventData lastDrag;

 private:
  std::vector<std::string>* log_;
  std::string label_;
};

// A 720 x 1280 screen with one canvas at the same reference size, so canvas units are pixels.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    e.GetLogger().SetConsole(false);
    input.SetScreenSize(720, 1280);
    auto& go = e.CreateObject("Canvas");
    go.AddComponent<engine::RectTransform>();
    canvas = &go.AddComponent<engine::Canvas>();
  }

  // An image whose rectangle has its bottom-left corner at `min` (pixels, anchored to the
  // parent's bottom-left corner) and the given size.
  engine::GameObject& Box(const std::string& name, Vec2 min, Vec2 size, engine::GameObject* parent = nullptr) {
    auto& go = e.CreateObject(name, parent ? &parent->transform() : &canvas->transform());
    auto& rect = go.AddComponent<engine::RectTransform>();
    rect.AnchorMin({0, 0});
    rect.AnchorMax({0, 0});
    rect.Pivot({0, 0});
    rect.SizeDelta(size);
    rect.AnchoredPosition(min);
    go.AddComponent<engine::Image>();
    return go;
  }

  PointerRecorder& Record(engine::GameObject& go, const std::string& label) {
    return go.AddComponent<PointerRecorder>(log, label);
  }

  void Frame() { e.Tick(1.0f / 60.0f); }

  engine::Engine e;
  engine::InputState& input = e.GetSystem<engine::InputState>();
  engine::UiEventSystem& events = e.GetSystem<engine::UiEventSystem>();
  engine::Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

}  // namespace ui_test

#include "frontend/DebugOverlay.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdUnitStatus.h"

namespace frontend {

namespace {

// The share of the window's height, from the top, that the game's corner buttons take.
constexpr float kTopFree = 0.22f;
// Where the mediation debugger opens, as a share of the window's height from the top.
constexpr float kDebuggerTop = 0.5f;

struct BodyCount {
  int awake = 0;
  int asleep = 0;
};

}  // namespace

bool DebugOverlay::Build(engine::Engine& engine, const FrameTimes& times, const RenderStats& stats,
                         const GameFacts& facts, bool paused) {
  // Smoothed over about half a second, so the numbers can be read.
  const float k = 0.05f;
  if (times.frame > 0.0f) fps_ += (1.0f / times.frame - fps_) * k;
  smooth_.frame += (times.frame - smooth_.frame) * k;
  smooth_.physics += (times.physics - smooth_.physics) * k;
  smooth_.game += (times.game - smooth_.game) * k;
  smooth_.render += (times.render - smooth_.render) * k;
  smooth_.present += (times.present - smooth_.present) * k;
  smooth_.wait += (times.wait - smooth_.wait) * k;
  const float rest =
      std::max(0.0f, smooth_.frame - smooth_.physics - smooth_.game - smooth_.render - smooth_.present - smooth_.wait);
  BodyCount bodies;
  engine.ForEachObject([count = &bodies](engine::GameObject& go) {
    if (!go.ActiveInHierarchy()) return;
    auto* body = go.GetComponent<engine::Rigidbody>();
    if (!body || !body->InWorld()) return;
    (body->IsSleeping() ? count->asleep : count->awake) += 1;
  });

  // On the left below the game's corner buttons (restart, settings), which stay free to press; the
  // text grows with large windows so that it reads at the same size against the game.
  ImGuiIO& io = ImGui::GetIO();
  const ImVec2 display = io.DisplaySize;
  io.FontGlobalScale =
      std::clamp(std::floor(std::min(display.x / 540.0f, display.y / 960.0f) * 2.0f) / 2.0f, 1.0f, 3.0f);
  ImGui::SetNextWindowPos(ImVec2(8.0f, std::max(8.0f, kTopFree * display.y)), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.75f);
  ImGui::Begin("swingrun debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing);
  ImGui::Text("%4.0f frames per second%s", static_cast<double>(fps_), paused ? " (paused)" : "");
  ImGui::Text("frame %.2f ms", static_cast<double>(smooth_.frame * 1000.0f));
  ImGui::Text("  physics %.2f ms", static_cast<double>(smooth_.physics * 1000.0f));
  ImGui::Text("  game    %.2f ms", static_cast<double>(smooth_.game * 1000.0f));
  ImGui::Text("  render  %.2f ms, %d draw calls", static_cast<double>(smooth_.render * 1000.0f), stats.drawCalls);
  // The swap, the loop's own wait for the frame-rate target (without vsync) and the rest (input).
  ImGui::Text("  present %.2f, wait %.2f, rest %.2f ms", static_cast<double>(smooth_.present * 1000.0f),
              static_cast<double>(smooth_.wait * 1000.0f), static_cast<double>(rest * 1000.0f));
  ImGui::Separator();
  ImGui::Text("bodies awake %d, asleep %d", bodies.awake, bodies.asleep);
  ImGui::Text("enemies alive %d", facts.enemiesAlive);
  ImGui::Text("level %d   combo %d   coins %d", facts.level, facts.combo, facts.coins);
  ImGui::Text("game time %.1f s", engine.Time().time);
  ImGui::Separator();
  const bool bugReport = ImGui::Button("Bug report (F2)");
  ImGui::TextDisabled("F1 hide  P pause  Esc quit");
  ImGui::End();
  return bugReport;
}

void DebugOverlay::BuildAdDebugger(engine::AdDesktopService& ads) {
  // Below where the debug panel sits, so that both can be open.
  ImGui::SetNextWindowPos(ImVec2(8.0f, kDebuggerTop * ImGui::GetIO().DisplaySize.y), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.9f);
  ImGui::Begin("Mediation debugger", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
  ImGui::Text("network %s, %s", engine::AdDesktopService::kNetworkName,
              ads.IsInitialized() ? "initialised" : "not initialised");
  ImGui::Separator();
  if (ImGui::BeginTable("units", 4, ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg)) {
    ImGui::TableSetupColumn("unit");
    ImGui::TableSetupColumn("state");
    ImGui::TableSetupColumn("retry attempt");
    ImGui::TableSetupColumn("last error");
    ImGui::TableHeadersRow();
    for (const engine::AdUnitStatus& unit : ads.Units()) {
      ImGui::TableNextRow();
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(unit.label.c_str());
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(unit.state.c_str());
      ImGui::TableNextColumn();
      ImGui::Text("%d", unit.retryAttempt);
      ImGui::TableNextColumn();
      ImGui::TextUnformatted(unit.lastError.c_str());
    }
    ImGui::EndTable();
  }
  if (ImGui::Button("Close")) ads.CloseDebugger();
  ImGui::End();
}

}  // namespace frontend

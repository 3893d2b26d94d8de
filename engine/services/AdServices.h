#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/System.h"
#include "engine/services/AdDesktopService.h"
#include "engine/services/AdService.h"
#include "engine/services/AdSettings.h"

namespace engine {

class Engine;

// The ad-mediation service the game talks to. Reach it with engine.GetSystem<AdServices>().Service().
// Until another is installed it is the desktop house-ad service (Desktop()), which the engine advances
// each frame in the input phase; the window reads the card, the banners and the debugger from there.
class AdServices : public System {
 public:
  explicit AdServices(Engine& engine);
  ~AdServices() override;

  AdService& Service() { return *service_; }
  // Another service instead of the desktop one (a test's recording double, another network).
  void SetService(std::unique_ptr<AdService> service);
  // The desktop service while it is the one installed, else nullptr.
  AdDesktopService* Desktop() { return desktop_; }

  void Input() override;

 private:
  Engine* engine_;
  std::unique_ptr<AdService> service_;
  AdDesktopService* desktop_ = nullptr;  // service_ itself while it is the desktop one
};

// Sets the desktop ad service up for a game on `contentRoot`: its creatives from the content's ads/
// folder (a refused file is logged with its problems and left out) and `settings` for the rest. False,
// with the reason in `error` and the service left as it was, when the settings cannot be used.
bool InstallDesktopAds(Engine& engine, const std::filesystem::path& contentRoot, AdSettings settings,
                       std::string* error = nullptr);

}  // namespace engine

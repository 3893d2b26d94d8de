/*
 * Owns the ad service in use and drives it each time Input runs, if it is the desktop one.
 * desktop_ is a second, non-owning view of service_, null when another kind is installed, and the
 * two must change together.
 */
#include "engine/services/AdServices.h"

#include "engine/core/Engine.h"
#include "engine/services/AdCreatives.h"
#include "engine/services/AdFrequencyCap.h"

namespace engine {

AdServices::AdServices(Engine& engine) : engine_(&engine) {
  auto desktop = std::make_unique<AdDesktopService>();
  // Taken before the move, which leaves the local pointer empty.
  desktop_ = desktop.get();
  service_ = std::move(desktop);
}

AdServices::~AdServices() = default;

void AdServices::SetService(std::unique_ptr<AdService> service) {
  if (!service) return;
  // Destroys the previous service along with its events, so handlers registered there do not carry
  // over.
  service_ = std::move(service);
  desktop_ = dynamic_cast<AdDesktopService*>(service_.get());
}

void AdServices::Input() {
  if (desktop_) desktop_->Advance(engine_->Time().time);
}

bool InstallDesktopAds(Engine& engine, const std::filesystem::path& contentRoot, AdSettings settings,
                       std::string* error) {
  // Both refusals come before anything is read or configured, so a false return leaves the service
  // as it was.
  if (const std::string problem = settings.Problem(); !problem.empty()) {
    if (error) *error = problem;
    return false;
  }
  AdDesktopService* desktop = engine.GetSystem<AdServices>().Desktop();
  if (!desktop) {
    if (error) *error = "another ad service is installed";
    return false;
  }
  std::vector<ContentProblem> problems;
  settings.creatives = AdCreatives::Load(contentRoot, problems);
  for (const ContentProblem& p : problems) Log::Warning("advert left out: " + p.ToString());
  problems.clear();
  settings.cap = AdFrequencyCap::Load(contentRoot, problems);
  for (const ContentProblem& p : problems) Log::Warning("advert frequency cap: " + p.ToString());
  // Zero lifts the cap entirely, a positive value replaces only the interval and keeps firstAfter,
  // and a negative one leaves the file's cap.
  if (settings.minInterval == 0.0f) {
    settings.cap = AdFrequencyCap::None();
  } else if (settings.minInterval > 0.0f) {
    settings.cap.interval = settings.minInterval;
  }
  desktop->Configure(std::move(settings));
  return true;
}

}  // namespace engine

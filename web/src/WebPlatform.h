#pragma once

#include <string>

namespace engine {
class Engine;
}

namespace web {

// Installs the browser's services into the engine's Platform: the profile's SQLite settings store in
// the IndexedDB data folder, saved through to the browser after every save; HTTP through fetch; the
// device identifier made from the browser's install id; the logging haptics. False with `error` set
// when the store cannot be opened (the game must not start then: nothing it does would be kept).
bool InstallWebPlatform(engine::Engine& engine, const std::string& dataFolder, std::string* error);

}  // namespace web

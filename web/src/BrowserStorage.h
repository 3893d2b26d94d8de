#pragma once

#include <string>

namespace web {

// The browser's persistent storage as the game sees it. The profile folder lives on emscripten's
// IndexedDB file system, mounted at kDataFolder and read back from IndexedDB before the game starts
// (see web_library.js); files written there reach IndexedDB only when SyncToBrowser() runs.
inline constexpr const char* kDataFolder = "/data";

// Writes the data folder to IndexedDB. Asynchronous: a sync asked for while one is under way runs once
// more after it, so the last write is always kept.
void SyncToBrowser();

// Writes every file of the data folder to IndexedDB in one transaction, started before this returns,
// for when the page is hidden or goes away: an asynchronous sync would first read what IndexedDB holds
// and might never get to write.
void FlushToBrowser();

// A random identifier made on the first visit and kept in the browser's localStorage; the same on
// every visit from this browser until its storage is cleared.
std::string BrowserInstallId();

}  // namespace web

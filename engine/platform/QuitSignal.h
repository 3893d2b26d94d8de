#pragma once

namespace engine {

// The signal side of the quit notice. InstallQuitSignalHandlers() makes SIGINT and SIGTERM set a flag
// instead of ending the process; the main loop asks QuitRequested() once per frame and, when it is set,
// stops and calls Engine::Shutdown(), which raises Engine::OnQuit before any object is destroyed. A
// second signal while the flag is still set ends the process the default way, so a stuck game can
// still be interrupted.
//
// The flag is process-wide by nature (signals are); it is the one piece of global state here.
void InstallQuitSignalHandlers();
bool QuitRequested();
// The signal that asked for the quit (SIGINT or SIGTERM); 0 when none did. A process that stops for it
// exits with 128 + that number, as the shell expects of a process ended by the signal.
int QuitSignalNumber();
void ClearQuitRequest();  // for tests and for a loop that runs again after handling a quit

}  // namespace engine

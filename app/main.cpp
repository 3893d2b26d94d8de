// swingrun: the game, headless, and the tools for testers and designers. Each command lives in its own
// file of this folder and registers itself (see AppCommand.h).
#include <string>
#include <vector>

#include "app/CommandLine.h"

int main(int argc, char** argv) { return app::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc)); }

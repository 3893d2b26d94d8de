#pragma once

#include <cstdint>
#include <string>

namespace web {

// What the page asks of the game, from its address (`?bot=1&level=3&seed=7&stopAt=2&bench=1`), handed to main() as
// command-line arguments by the page.
struct WebOptions {
  bool bot = false;  // the bot plays (a demo, and the browser tests)
  int level = 0;     // start at this level (as players count, from 1); 0 continues the stored one
  std::uint64_t seed = 1;
  bool fresh = false;   // start from an empty profile
  bool tester = false;  // tester mode: the testers' tools are there
  double stopAt = 0.0;  // the game stands still from this many game seconds on, still drawn (0: never)
  bool bench = false;   // the bot hurries to the finish fight, then every frame is timed
  // The drawing buffer's pixels per CSS pixel at most: a phone's ratio of 3 costs more than twice the
  // pixels of 2 for little a player sees. The page lowers it further when frames run late.
  double maxPixelRatio = 2.0;
};

// Parses main()'s arguments. False with `error` set on anything it does not know.
bool ParseWebOptions(int argc, char** argv, WebOptions& options, std::string* error);

}  // namespace web

#pragma once

#include <string>

namespace engine {

// One thing wrong with a content file. Printed as `file: object/path: field: what is wrong`, with `-`
// standing in for a part that does not apply (a file that is not valid JSON has no object path).
struct ContentProblem {
  std::string file;
  std::string object;
  std::string field;
  std::string message;

  std::string ToString() const;
};

}  // namespace engine

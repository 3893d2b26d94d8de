#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Texts with numbered places: "Level {0}", "tutorial_{0}_started", "{0} {1}".
class Placeholders {
 public:
  // `format` with every "{n}" replaced by the n-th of `values`, in one pass from the left (a value is
  // never read again for places). A place without a value, and any other brace, stays as written.
  static std::string Fill(std::string_view format, std::initializer_list<std::string_view> values);
};

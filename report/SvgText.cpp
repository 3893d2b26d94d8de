/*
 * Turns raw text and numbers into strings that can stand in SVG or HTML markup.
 */
#include "report/SvgText.h"

#include <cmath>
#include <cstdio>

namespace report {

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string Num(double value) {
  // NaN and infinity have no valid SVG number form, so they become 0.
  if (!std::isfinite(value)) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", value);
  std::string s(buf);
  if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
  // A small negative such as -0.04 prints as -0.0, loses its .0 and would leave -0.
  if (s == "-0") s = "0";
  return s;
}

}  // namespace report

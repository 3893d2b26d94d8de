#pragma once

#include <string>

namespace report {

// Text made safe inside an SVG or HTML element or attribute.
std::string Escape(const std::string& text);
// A number with at most one decimal, as the figures are drawn ("12.5", "3").
std::string Num(double value);

}  // namespace report

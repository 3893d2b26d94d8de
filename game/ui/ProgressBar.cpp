/*
 * Turns progress values into a fill amount and a caption. Both SetProgress overloads set the
 * image, then build the text through Format; the bar and the label are each optional. Reset and
 * InitInternal go through the fraction overload with 0, so the default caption then reads "0 %".
 */
#include "game/ui/ProgressBar.h"

#include <charconv>
#include <cmath>

#include "engine/content/ComponentType.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Vantle::UI {

void ProgressBar::SetProgress(float progress) {
  if (bar) bar->FillAmount(progress);
  if (text) text->Text(Format(format, {ShortestFloat(progress * 100.0f)}));
}

void ProgressBar::SetProgress(int current, int count) {
  // Converting before the division keeps the fraction: 3 of 4 gives 0.75, where integer division
  // would give 0.
  if (bar) bar->FillAmount(static_cast<float>(current) / static_cast<float>(count));
  if (text) text->Text(Format(format, {std::to_string(current), std::to_string(count)}));
}

void ProgressBar::Reset() { SetProgress(0.0f); }

void ProgressBar::InitInternal() { SetProgress(0.0f); }

std::string ProgressBar::ShortestFloat(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  // to_chars writes no terminating zero, so the string is cut at the returned end pointer.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
  return std::string(buffer, result.ptr);
}

std::string ProgressBar::Format(const std::string& format, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size() + 8);
  for (size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    // Doubled braces are tested before placeholders, so "{{0}}" comes out as the literal "{0}".
    if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
      out += c;
      ++i;
      continue;
    }
    if (c != '{') {
      out += c;
      continue;
    }
    // {index} or {index,alignment:format}: the index picks the argument; the rest is not used here.
    size_t j = i + 1;
    size_t index = 0;
    bool digits = false;
    // The bound on index stops long digit runs from overflowing: "{12345}" stops at 1234 and is
    // then rejected below.
    while (j < format.size() && format[j] >= '0' && format[j] <= '9' && index < 1000) {
      index = index * 10 + static_cast<size_t>(format[j] - '0');
      digits = true;
      ++j;
    }
    const size_t close = format.find('}', j);
    // A rejected placeholder emits only its opening brace, and the scan goes on with the next
    // character. With two arguments "{5}" therefore comes out unchanged.
    if (!digits || close == std::string::npos || index >= args.size() ||
        (j < close && format[j] != ',' && format[j] != ':')) {
      out += c;
      continue;
    }
    out += args[index];
    // Continues after the closing brace, so "{0,5:F1}" yields just args[0].
    i = close;
  }
  return out;
}

void ProgressBar::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<ProgressBar>("ProgressBar")
                   .Field("bar", &ProgressBar::bar)
                   .Field("text", &ProgressBar::text)
                   .Field("format", &ProgressBar::format));
}

}  // namespace Vantle::UI

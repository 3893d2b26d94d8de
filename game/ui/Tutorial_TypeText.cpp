/*
 * Types a label's text one character at a time. Play splits the text with Characters, empties the
 * label and starts a counted repeat whose action appends the next piece; the pieces joined in
 * order give back the original text.
 */
#include "game/ui/Tutorial_TypeText.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/util/CoroutineTemplate.h"
#include "game/util/Extensions.h"

namespace Vantle::UI {

namespace {

// The text's characters, each a whole UTF-8 sequence, so that a letter is never typed in halves.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    // The lead byte gives the length: 0xC3 starts a two-byte character and 0xE2 a three-byte one,
    // while ASCII and a stray continuation byte count as one.
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    if (lead >= 0xF0) {
      length = 4;
    } else if (lead >= 0xE0) {
      length = 3;
    } else if (lead >= 0xC0) {
      length = 2;
    }
    size_t end = std::min(text.size(), i + length);
    // A broken sequence ends at the next byte that could start a character.
    for (size_t j = i + 1; j < end; ++j) {
      // For the bytes E2 82 61 the expected end is 3, but 61 is no continuation byte, so the piece
      // is E2 82 and 61 starts the next. `end` stays above `i`, so the loop advances.
      if ((static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        end = j;
        break;
      }
    }
    out.push_back(text.substr(i, end - i));
    i = end;
  }
  return out;
}

}  // namespace

void Tutorial_TypeText::Play() {
  Extensions::SetActive(*gameObject());
  engine::Label* label = text.Get();
  if (!label) return;
  auto characters = std::make_shared<const std::vector<std::string>>(Characters(label->Text()));
  label->Text("");
  const int count = static_cast<int>(characters->size());
  if (count == 0) return;
  // A `time` of 2 over 4 characters gives 0.5 seconds each; an empty text has already returned, so
  // `count` is not zero.
  const float delay = timeType == TimeType::FullTime ? time / static_cast<float>(count) : time;
  engine::Ref<engine::Label> target = label;
  CoroutineTemplate::RepeatCoroutine(*this, count, delay, [target, characters](int i) {
    if (target) target->Text(target->Text() + (*characters)[static_cast<size_t>(i)]);
  });
}

void Tutorial_TypeText::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<Tutorial_TypeText>("Tutorial_TypeText")
                   .Field("text", &Tutorial_TypeText::text)
                   .Field("time", &Tutorial_TypeText::time)
                   .Enum("timeType", &Tutorial_TypeText::timeType,
                         {{"TimeForEachChar", TimeType::TimeForEachChar}, {"FullTime", TimeType::FullTime}}));
}

}  // namespace Vantle::UI

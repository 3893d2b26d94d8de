#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/save/GameData.h"
#include "game/save/SettingsData.h"
#include "game/save/TutorialData.h"

// The whole save document. Stored as compact JSON: each record an object whose members follow the
// field order, each stored value an object with the single member "Value".
class SaveLoadData {
 public:
  GameData Game;
  SettingsData Settings;
  ::TutorialData TutorialData;

  std::string ToJson() const;

  // Fills this document from stored text. Members missing from the text keep their current values;
  // members the document does not define are ignored. Answers the paths of the members that could
  // not be read (bad JSON gives "Data"); those keep their current values too.
  std::vector<std::string> ReadJson(std::string_view text);
};

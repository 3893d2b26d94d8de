/*
 * Spells a weapon kind out as text for the report, with a numbered fallback.
 */
#include "report/WeaponName.h"

namespace report {

std::string WeaponName(Weapons weapon) {
  switch (weapon) {
    case Weapons::SimpleStick:
      return "SimpleStick";
    case Weapons::Thor_Hammer:
      return "Thor_Hammer";
    case Weapons::Sword:
      return "Sword";
    case Weapons::Dildo:
      return "Dildo";
    case Weapons::Sword_Simple:
      return "Sword_Simple";
  }
  // A value without a case keeps its number, as in "weapon 42".
  return "weapon " + std::to_string(static_cast<int>(weapon));
}

}  // namespace report

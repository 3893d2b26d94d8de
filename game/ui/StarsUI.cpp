/*
 * Gives each assigned star image the earned or the empty sprite by comparing its index with the
 * count.
 */
#include "game/ui/StarsUI.h"

#include "engine/content/ComponentType.h"
#include "engine/ui/Image.h"

namespace Vantle::UI {

void StarsUI::SetCount(int count) {
  for (size_t i = 0; i < stars.size(); ++i) {
    if (engine::Image* star = stars[i].Get()) {
      // The signed comparison makes a negative count show all slots empty; a count above the
      // number of slots fills them all.
      star->Sprite(static_cast<long long>(i) < count ? starIcon : starBackgroundIcon);
    }
  }
}

void StarsUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<StarsUI>("StarsUI")
                   .Field("stars", &StarsUI::stars)
                   .Sprite("starIcon", &StarsUI::starIcon)
                   .Sprite("starBackgroundIcon", &StarsUI::starBackgroundIcon));
}

}  // namespace Vantle::UI

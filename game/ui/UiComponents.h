#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the content tables of the HUD and screen components: LevelUI, PerfectController, CoinsForm, Coin,
// CoinMove, MenuUI, CanvasGroupUI, WinUI, LoseUI, StartForm, LoadingScreen.
void RegisterUiComponents(engine::ComponentRegistry& registry);

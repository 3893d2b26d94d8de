#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the content tables of the HUD and screen components: LevelUI, PerfectController, CoinsForm, Coin,
// CoinMove, MenuUI, CanvasGroupUI, WinUI, LoseUI, StartForm, LoadingScreen, the settings panel, the
// tutorial items and their controller and starter, and the progress widgets and mini scene.
void RegisterUiComponents(engine::ComponentRegistry& registry);

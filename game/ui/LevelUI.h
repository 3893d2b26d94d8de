#pragma once

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ComponentRegistry;
class Image;
class Label;
}  // namespace engine
class PerfectController;

namespace Vantle::UI {

// The in-level HUD: the level number, the tap-to-play prompt and the combo. A combo is a run of kills
// less than three seconds apart; each kill shakes and punches the combo label and grows its font, every
// tenth kill moves to the next colour and pops a praise word while colours last. The best combo of the
// level is taken whenever a combo ends. The first drag of a level starts the run.
class LevelUI : public engine::Component {
 public:
  // Content.
  engine::Ref<engine::Label> levelText;
  std::string levelFormat = "Level {0}";
  engine::Ref<PerfectController> _perfectController;
  engine::Ref<engine::Label> _comboText;
  engine::Ref<engine::Label> _maxComboText;
  engine::Ref<engine::Image> _tapToPlayButton;
  std::vector<engine::Color> _textColors{engine::Color::White()};

  // Set-up on the session's initialisation.
  void Init();
  // Level start: labels, combo, font, colour and shake back to their start; the prompt shows.
  void SetLevel(int levelNumber);
  // One kill.
  void AddCombo();
  // The per-frame fade of the combo label; ends the combo once it reaches 0.
  void ComboFade();
  // Ends the combo, taking it as the best one if it is higher.
  void ResetCombo();
  // Starts the run on the first drag of a level; later calls do nothing.
  void StartPlay();
  // Ends the running combo at once.
  void WinScore();
  // Restarts the level (for a button).
  void Restart();

  // What the HUD holds now.
  int ComboScore() const { return _comboScore; }
  int MaxComboScore() const { return _maxComboScore; }
  int ColorIndex() const { return _colorIndex; }
  float ComboFontStartSize() const { return _comboFontStartSize; }
  float ShakeValue() const { return _shakeValue; }
  float ComboFadeValue() const { return _comboFade; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  const char* TypeName() const override { return "LevelUI"; }

  static void RegisterType(engine::ComponentRegistry& registry);

 private:
  void SubscribeInit();
  void OnLevelEnd(bool playerWon);
  void OnDrag(engine::Vec2 delta);
  // Writes a colour to the combo label keeping its current alpha.
  void SetComboColor(const engine::Color& color);

  int _comboScore = 0;
  int _maxComboScore = 0;
  float _comboFontStartSize = 0.0f;
  float _comboFontAddSize = 0.0f;
  int _colorIndex = 0;
  float _shakeValue = 0.0f;
  engine::Vec3 _shakeVector{0.0f};
  float _comboFade = 0.0f;

  bool _initSubscribed = false;
  bool _initDone = false;
};

}  // namespace Vantle::UI

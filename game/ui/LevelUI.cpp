/*
 * Runs the combo as a countdown: AddCombo sets _comboFade to 1, Update drains it through
 * ComboFade, and at zero ResetCombo records the best score and clears the run. Awake or Start
 * hooks the session's initialisation, and Init then hooks the level start, the level end and
 * dragging. The combo label is shared by several effects, so each one is kept apart: the fade owns
 * the alpha, the shake owns a position offset that is taken back before the next one, and kills
 * own the font size and the scale punch.
 */
#include "game/ui/LevelUI.h"

#include <algorithm>
#include <string>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/flow/GameC.h"
#include "game/flow/LevelController.h"
#include "game/hero/InputSystem.h"
#include "game/save/SaturatingInt.h"
#include "game/ui/PerfectController.h"
#include "game/util/Placeholders.h"

namespace Vantle::UI {

namespace {

// A uniformly drawn point inside the unit sphere.
engine::Vec3 InsideUnitSphere(engine::Random& random) {
  // Points are drawn from the enclosing cube and those outside the sphere are rejected, which
  // keeps the spread even. About 52% of draws pass, so 32 misses in a row are very unlikely; the
  // centre is then used and the loop stays bounded.
  for (int tries = 0; tries < 32; ++tries) {
    const engine::Vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
  return engine::Vec3(0.0f);
}

}  // namespace

void LevelUI::Awake() { SubscribeInit(); }

// The session may be made after the HUD; then the subscription waits for the first frame.
void LevelUI::Start() { SubscribeInit(); }

void LevelUI::SubscribeInit() {
  // Awake and Start both call this, and the flag keeps the second call from subscribing again.
  if (_initSubscribed) return;
  if (GameC* game = GameC::Instance()) {
    game->OnInitComplite.Add(this, &LevelUI::Init);
    _initSubscribed = true;
  }
}

void LevelUI::OnDestroy() {
  if (GameC* game = GameC::Instance()) {
    game->OnInitComplite.Remove(this, &LevelUI::Init);
    game->OnLevelStart.Remove(this, &LevelUI::SetLevel);
    game->OnLevelEnd.Remove(this, &LevelUI::OnLevelEnd);
  }
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Remove(this, &LevelUI::OnDrag);
}

void LevelUI::Init() {
  // A repeated initialisation would double the handlers and take an already grown font as the
  // start size.
  if (_initDone) return;
  _initDone = true;
  if (GameC* game = GameC::Instance()) {
    game->OnLevelStart.Add(this, &LevelUI::SetLevel);
    game->OnLevelEnd.Add(this, &LevelUI::OnLevelEnd);
  }
  _comboFontAddSize = 0.4f;
  // The size set in the content is the base for growth and reset, so it must be read before the
  // first kill enlarges the label.
  if (_comboText) _comboFontStartSize = _comboText->FontSizeMax();
  _colorIndex = 0;
  if (!_textColors.empty()) SetComboColor(_textColors[0]);
  _shakeVector = engine::Vec3(0.0f);
  _shakeValue = 0.0f;
  if (InputSystem* input = InputSystem::Instance()) input->OnDragAction.Add(this, &LevelUI::OnDrag);
  _comboFade = 0.0f;
  if (_comboText) _comboText->Alpha(0.0f);
}

void LevelUI::OnLevelEnd(bool) { WinScore(); }

void LevelUI::OnDrag(engine::Vec2) { StartPlay(); }

void LevelUI::SetComboColor(const engine::Color& color) {
  if (_comboText) _comboText->Color(color.WithAlpha(_comboText->Alpha()));
}

void LevelUI::SetLevel(int levelNumber) {
  // Level numbers count from 0, so level 0 reads "Level 1" in the default format. The saturating
  // add keeps the largest int from wrapping to a negative number.
  if (levelText) levelText->Text(Placeholders::Fill(levelFormat, {std::to_string(saturating::Add(levelNumber, 1))}));
  _comboScore = 0;
  _maxComboScore = 0;
  if (_comboText) _comboText->Text("0");
  if (_maxComboText) _maxComboText->Text("0");
  if (_comboText) _comboText->FontSizeMax(_comboFontStartSize);
  _colorIndex = 0;
  if (!_textColors.empty()) SetComboColor(_textColors[0]);
  // The label goes back to where it stood without the shake.
  if (_comboText) _comboText->transform().Position(_comboText->transform().Position() - _shakeVector);
  _shakeVector = engine::Vec3(0.0f);
  _shakeValue = 0.0f;
  if (_tapToPlayButton) _tapToPlayButton->gameObject()->SetActive(true);
  _comboFade = 0.0f;
  if (_comboText) _comboText->Alpha(0.0f);
}

void LevelUI::StartPlay() {
  LevelController* level = LevelController::Instance();
  // Drag events keep coming during a run, so they are ignored once the level is going.
  if (!level || level->IsGameGoes) return;
  level->StartPlay();
  if (_tapToPlayButton) _tapToPlayButton->gameObject()->SetActive(false);
}

void LevelUI::Update() {
  const float dt = engine().Time().deltaTime();
  // The shake drains by 8 a second, so a single kill's 2 lasts a quarter of a second. The cap of
  // 30 stops a long streak from shaking on for much longer than 3.75 s.
  if (_shakeValue > 0.0f) _shakeValue = std::min(_shakeValue - 8.0f * dt, 30.0f);
  if (_comboText) {
    engine::Transform& node = _comboText->transform();
    // Last frame's offset is removed before a new one is added; otherwise the offsets would pile
    // up and the label would wander off.
    node.Position(node.Position() - _shakeVector);
    // Strength stops at 25 while the value may reach 30, so the excess prolongs the full shake
    // instead of widening it.
    _shakeVector = InsideUnitSphere(engine().GetRandom()) * std::clamp(_shakeValue, 0.0f, 25.0f);
    node.Position(node.Position() + _shakeVector);
  }
  ComboFade();
}

void LevelUI::ComboFade() {
  // Dividing by 3 makes a full fade last three seconds. Between combos the value keeps falling and
  // ResetCombo runs each frame, but with a score of 0 it leaves the best score alone.
  _comboFade -= engine().Time().deltaTime() / 3.0f;
  if (_comboFade <= 0.0f) ResetCombo();
  // The fade itself has no lower bound; the label is drawn with it kept inside [0, 1].
  if (_comboText) _comboText->Alpha(std::clamp(_comboFade, 0.0f, 1.0f));
}

void LevelUI::AddCombo() {
  _shakeValue += 2.0f;
  ++_comboScore;
  if (_comboText) {
    _comboText->Text(std::to_string(_comboScore));
    const float grown = _comboText->FontSizeMax() + _comboFontAddSize;
    // Growth stops at twice the start size: from 36, at 0.4 a kill, the limit of 72 is reached
    // after 90 kills.
    _comboText->FontSizeMax(std::clamp(grown, _comboFontStartSize, 2.0f * _comboFontStartSize));
    engine::Transform& node = _comboText->transform();
    // A kill during the previous punch would otherwise start from a distorted scale.
    engine::KillTweens(node);
    node.LocalScale(engine::Vec3(1.0f));
    engine::PunchLocalScale(node, node.LocalScale() * 1.2f, 0.2f, 10, 1.0f);
  }
  if (_comboScore % 10 == 0) {
    ++_colorIndex;
    // With three colours, kills 10 and 20 change the colour and praise. Kill 30 moves the index to
    // 3, past the end, so the last colour stays and no praise shows.
    if (_colorIndex < static_cast<int>(_textColors.size())) {
      SetComboColor(_textColors[static_cast<size_t>(_colorIndex)]);
      if (_perfectController) _perfectController->Show();
    }
  }
  _comboFade = 1.0f;
}

void LevelUI::ResetCombo() {
  // The comparison has to come before the score is cleared below.
  if (_maxComboScore < _comboScore) {
    _maxComboScore = _comboScore;
    if (_maxComboText) {
      _maxComboText->Text(std::to_string(_maxComboScore));
      engine::Transform& best = _maxComboText->transform();
      // The punch is sized by the combo label's current scale, so a combo label still in mid-punch
      // changes its strength.
      const engine::Vec3 comboScale = _comboText ? _comboText->transform().LocalScale() : engine::Vec3(1.0f);
      best.LocalScale(engine::Vec3(1.0f));
      engine::PunchLocalScale(best, comboScale * 1.3f, 0.3f, 10, 1.0f);
    }
  }
  _colorIndex = 0;
  _shakeValue = 0.0f;
  _comboScore = 0;
  if (!_textColors.empty()) SetComboColor(_textColors[0]);
}

void LevelUI::WinScore() {
  // Zeroing the fade as well lets the next Update draw the label invisible instead of finishing
  // the countdown.
  _comboFade = 0.0f;
  ResetCombo();
}

void LevelUI::Restart() {
  if (GameC* game = GameC::Instance()) game->RestartLevel();
}

void LevelUI::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<LevelUI>("LevelUI")
                   .Field("levelText", &LevelUI::levelText)
                   .Field("levelFormat", &LevelUI::levelFormat)
                   .Field("_perfectController", &LevelUI::_perfectController)
                   .Field("_comboText", &LevelUI::_comboText)
                   .Field("_maxComboText", &LevelUI::_maxComboText)
                   .Field("_tapToPlayButton", &LevelUI::_tapToPlayButton)
                   .Field("_textColors", &LevelUI::_textColors));
}

}  // namespace Vantle::UI

/*
 * Lets a tester type a scene number and jump to that level. LoadLevel hands the text to
 * LevelScene, which returns either a position or a reason for refusal. A reason goes to the label
 * and the log and the running level stays; a position closes the panel, starts unloading the
 * current level scene, stores the number in the save data and loads the new scene additively.
 */
#include "game/debug/QAConsole.h"

#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>

#include "engine/content/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "game/save/SLS.h"

namespace {

// The result is a view into the caller's text, so that text must outlive it.
std::string_view Trimmed(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return s;
}

// The scene-list position the typed text names, or why it names none. Level scenes follow the main
// scene, so they sit at positions 1 to `sceneCount` - 1.
std::variant<int, std::string> LevelScene(std::string_view typed, int sceneCount) {
  if (sceneCount < 2) return std::string("the scene list holds no level scene");
  // A list of 4 scenes gives "1 to 3"; a list of 2 gives just "1".
  const std::string range = sceneCount > 2 ? "1 to " + std::to_string(sceneCount - 1) : "1";
  const std::string_view text = Trimmed(typed);
  if (text.empty()) return "type a level scene number, " + range;
  bool digitsOnly = true;
  // Signs and decimal points fail here, so "-1" and "1.5" are reported as not whole numbers, not
  // as missing scenes.
  for (char c : text) digitsOnly = digitsOnly && c >= '0' && c <= '9';
  if (!digitsOnly) return "\"" + std::string(text) + "\" is not a whole number; type " + range;
  int n = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // With 4 scenes, "0" and "4" are both refused. A number too large for an int sets `ec` and gets
  // the same answer.
  if (ec != std::errc() || end != text.data() + text.size() || n < 1 || n >= sceneCount)
    return "there is no level scene " + std::string(text) + "; type " + range;
  return n;
}

}  // namespace

void QAConsole::Awake() {
  if (loadLevelButton) {
    loadLevelButton->OnClick.Add(this, &QAConsole::LoadLevel);
    // Remembered apart from the content field, so OnDestroy unhooks the same button even if the
    // field is changed later.
    _wiredLoad = loadLevelButton;
  }
  if (showQAConsoleButton) {
    showQAConsoleButton->OnClick.Add(this, &QAConsole::OpenConsole);
    _wiredShow = showQAConsoleButton;
  }
}

void QAConsole::OnDestroy() {
  if (_wiredLoad) _wiredLoad->OnClick.Remove(this, &QAConsole::LoadLevel);
  if (_wiredShow) _wiredShow->OnClick.Remove(this, &QAConsole::OpenConsole);
}

void QAConsole::OpenConsole() {
  // Works as a toggle: a press while the console is open closes it.
  isOpen = !isOpen;
  if (qaPanel) qaPanel->SetActive(isOpen);
}

void QAConsole::LoadLevel() {
  const std::string typed = levelInputField ? levelInputField->Text() : std::string();
  const auto scene = LevelScene(typed, engine().Scenes().SceneCountInList());
  if (const std::string* why = std::get_if<std::string>(&scene)) {
    Refuse(*why);
    return;
  }
  const int n = std::get<int>(scene);
  // Clears the refusal an earlier attempt may have left.
  if (messageText) messageText->Text("");
  if (qaPanel) qaPanel->SetActive(false);
  // Must follow the hidden panel: if it stayed true, the next press of the console button would
  // flip it to false and show nothing.
  isOpen = false;
  UnloadLogic(n);
  LoadLogic(n);
}

void QAConsole::Refuse(const std::string& why) {
  if (messageText) messageText->Text(why);
  engine::Log::Warning("QA console: " + why, this);
}

void QAConsole::UnloadLogic(int levelNumber) {
  // The scene loaded at index 0 stays; the one at index 1 is taken as the running level, and with
  // a single scene loaded there is none to unload.
  engine::SceneManager& scenes = engine().Scenes();
  // Not awaited: the unload and the load below run side by side.
  if (scenes.LoadedCount() > 1) scenes.UnloadSceneAsync(scenes.GetSceneAt(1));
  if (SaveLoadData* data = SLS::Data()) data->Game.Level.Value(levelNumber);
}

void QAConsole::LoadLogic(int levelNumber) {
  if (SaveLoadData* data = SLS::Data()) data->Game.Level.Value(levelNumber);
  engine().Scenes().LoadSceneAsync(levelNumber, engine::LoadSceneMode::Additive);
}

void QAConsole::RegisterType(engine::ComponentRegistry& registry) {
  registry.Add(engine::ComponentType<QAConsole>("QAConsole")
                   .Field("showQAConsoleButton", &QAConsole::showQAConsoleButton)
                   .Field("qaPanel", &QAConsole::qaPanel)
                   .Field("levelInputField", &QAConsole::levelInputField)
                   .Field("loadLevelButton", &QAConsole::loadLevelButton)
                   .Field("messageText", &QAConsole::messageText));
}

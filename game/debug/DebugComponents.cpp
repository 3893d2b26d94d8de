/*
 * Gathers the registration of the debug components behind one call.
 */
#include "game/debug/DebugComponents.h"

#include "game/debug/AnimationTester_Animator.h"
#include "game/debug/AnimationTester_Legacy.h"
#include "game/debug/AutoDestroy.h"
#include "game/debug/CheatMenu.h"
#include "game/debug/CheatOpener.h"
#include "game/debug/FPSCounter.h"
#include "game/debug/QAConsole.h"
#include "game/debug/TesterTools.h"

// Each type adds its own entry to the same registry, so a new tool needs its header included above
// and a call here.
void RegisterDebugComponents(engine::ComponentRegistry& registry) {
  CheatMenu::RegisterType(registry);
  CheatOpener::RegisterType(registry);
  QAConsole::RegisterType(registry);
  FPSCounter::RegisterType(registry);
  AnimationTester_Animator::RegisterType(registry);
  AnimationTester_Legacy::RegisterType(registry);
  AutoDestroy::RegisterType(registry);
  TesterTools::RegisterType(registry);
}

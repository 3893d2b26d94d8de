#pragma once

namespace engine {
class ComponentRegistry;
}

// Adds the content tables of the testers' tools: CheatMenu, CheatOpener, QAConsole, FPSCounter,
// AnimationTester_Animator, AnimationTester_Legacy, AutoDestroy, TesterTools.
void RegisterDebugComponents(engine::ComponentRegistry& registry);

#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/System.h"

namespace engine {

class Engine;

// The engine-wide side of cutting, reached with `engine.GetSystem<engine::Slicer>()`:
//
// - the setting that picks synchronous or background cutting. Synchronous, a cut is finished (pieces
//   made, callbacks run) before the request returns. In the background, the geometry runs on the
//   slicer's worker thread from data copied on the main thread; the pieces are made and the callbacks
//   run on the main thread, in the per-frame step (Update) of the sliced component on a later frame.
// - OnPieceMade(piece, original), raised on the main thread for each object a successful cut made, the
//   positive side first, before the completion callback of that cut. `original` is the object that was
//   cut (a character's root), still whole with its components until the end of the frame, so a handler
//   can tell what the piece came from. The game hangs its own reactions here (the pieces of an enemy
//   blink), whoever requested the cut.
//
//   auto& slicer = engine.GetSystem<engine::Slicer>();
//   slicer.Background(true);
//   slicer.OnPieceMade.Add(this, &EnemyEffects::OnPiece);  // void OnPiece(GameObject&, GameObject&)
class Slicer : public System {
 public:
  explicit Slicer(Engine& engine);
  ~Slicer() override;
  Slicer(const Slicer&) = delete;
  Slicer& operator=(const Slicer&) = delete;

  bool Background() const { return background_; }
  void Background(bool on) { background_ = on; }

  Event<GameObject&, GameObject&> OnPieceMade;

  // Runs `job` on the worker thread (in the call itself where no thread can be started). The job must
  // not touch the scene. Jobs run one at a time, in the
  // order given. After shutdown, jobs are dropped.
  void Submit(std::function<void()> job);
  // Blocks until every submitted job has run (tests, benchmarks, loading screens).
  void WaitIdle();

  void Shutdown() override;

 private:
  void WorkerLoop();
  void StopWorker();

  bool background_ = false;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  bool stopping_ = false;
  bool noThreads_ = false;  // no worker thread could be started: jobs run in Submit
  std::thread worker_;
};

}  // namespace engine

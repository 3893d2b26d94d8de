#include "engine/slicer/Slicer.h"

#include <system_error>
#include <utility>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

Slicer::Slicer(Engine& /*engine*/) {}

Slicer::~Slicer() { StopWorker(); }

void Slicer::Submit(std::function<void()> job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    // The thread starts with the first background cut, so a game that never cuts in the background
    // never has one. Where no thread can be had (a build without threads), jobs run here, one at a
    // time as on the worker; their results are still taken up on a later frame.
    if (!worker_.joinable() && !noThreads_) {
      try {
        worker_ = std::thread([this] { WorkerLoop(); });
      } catch (const std::system_error&) {
        noThreads_ = true;
      }
    }
    if (!noThreads_) {
      queue_.push_back(std::move(job));
      wake_.notify_one();
      return;
    }
  }
  job();
}

void Slicer::WaitIdle() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [this] { return (queue_.empty() || stopping_) && !busy_; });
}

void Slicer::Shutdown() { StopWorker(); }

void Slicer::WorkerLoop() {
#if defined(__linux__)
  // Below the main thread, so that waking the worker never takes the core from the frame that asked.
  setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) break;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    job = nullptr;  // whatever the job holds is released off the lock, still on this thread
    lock.lock();
    busy_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
  busy_ = false;
  idle_.notify_all();
}

void Slicer::StopWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  idle_.notify_all();
  if (worker_.joinable()) worker_.join();
}

}  // namespace engine

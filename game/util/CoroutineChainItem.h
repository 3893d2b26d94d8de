#pragma once

#include <memory>

#include "game/util/CoroutineItem.h"

// One element of a chain of routines on the same host: when its own routine has ended it starts the
// next element. A chain is built head first, `head->Then(a)->Then(b)`; only the head starts at once.
// A running element keeps the rest of its chain alive, so the handles need not be kept.
class CoroutineChainItem : public CoroutineItem, public std::enable_shared_from_this<CoroutineChainItem> {
 public:
  CoroutineChainItem(engine::Component& host, Routine routine, bool head);
  explicit CoroutineChainItem(const CoroutineItem& other);

  // Runs this element's routine as a separate routine on the host, waits for its end, then starts the
  // next element. Stop() stops only this waiting: the running step finishes, the next does not start.
  void Start() override;

  // Stops `next` if it runs, links a copy of it (same host and steps) after this element and answers
  // the copy.
  std::shared_ptr<CoroutineChainItem> Then(CoroutineItem& next);
  std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineItem>& next);
  std::shared_ptr<CoroutineChainItem> Then(const std::shared_ptr<CoroutineChainItem>& next);

  std::shared_ptr<CoroutineChainItem> ParrentCoroutine() const { return parrentCoroutine.lock(); }
  std::shared_ptr<CoroutineChainItem> NextCoroutine() const { return link_->nextCoroutine; }

 private:
  // Shared with the running wrapper, which reads the next element only when its step has ended.
  struct Link {
    std::shared_ptr<CoroutineChainItem> nextCoroutine;
  };
  static engine::Routine Wrapper(engine::Ref<engine::Component> host, Routine routine, std::shared_ptr<Link> link);

  std::shared_ptr<Link> link_ = std::make_shared<Link>();
  std::weak_ptr<CoroutineChainItem> parrentCoroutine;
};

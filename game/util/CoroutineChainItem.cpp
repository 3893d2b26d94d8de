/*
 * Runs routines one after another. Start launches Wrapper, which waits for the element's own step
 * and then starts the follower found in the shared Link; Then fills that Link, so it must be
 * called before the step has ended.
 */
#include "game/util/CoroutineChainItem.h"

#include "engine/core/Log.h"

CoroutineChainItem::CoroutineChainItem(engine::Component& host, Routine routine, bool head)
    : CoroutineItem(host, std::move(routine), false) {
  // Done here and not in the base constructor, which runs before `link_` exists.
  if (head) CoroutineChainItem::Start();
}

CoroutineChainItem::CoroutineChainItem(const CoroutineItem& other) : CoroutineItem(other) {}

void CoroutineChainItem::Start() {
  engine::Component* host = host_.Get();
  if (!host) {
    engine::Log::Warning("cannot start a routine: its host is gone");
    return;
  }
  coroutine_ = host->StartRoutine(Wrapper(host_, routine_, link_));
}

engine::Routine CoroutineChainItem::Wrapper(engine::Ref<engine::Component> host, Routine routine,
                                            std::shared_ptr<Link> link) {
  if (routine && host) {
    engine::RoutineHandle step = host->StartRoutine(routine());
    co_await step;
  }
  if (std::shared_ptr<CoroutineChainItem> next = link->nextCoroutine) next->Start();
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(CoroutineItem& next) {
  next.Stop();
  // The copy gets an empty link: followers already chained to `next` are not carried over.
  auto made = std::make_shared<CoroutineChainItem>(next);
  link_->nextCoroutine = made;
  made->parrentCoroutine = weak_from_this();
  return made;
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(const std::shared_ptr<CoroutineItem>& next) {
  if (next) return Then(*next);
  // Nothing to chain: an element without steps keeps the chain going to whatever follows it.
  engine::Log::Warning("Then: no routine to chain");
  // The cast picks the constructor with a fresh link; a plain copy would share `link_`, and the
  // element would become its own follower.
  auto made = std::make_shared<CoroutineChainItem>(static_cast<const CoroutineItem&>(*this));
  made->routine_ = nullptr;
  link_->nextCoroutine = made;
  made->parrentCoroutine = weak_from_this();
  return made;
}

std::shared_ptr<CoroutineChainItem> CoroutineChainItem::Then(const std::shared_ptr<CoroutineChainItem>& next) {
  return Then(std::static_pointer_cast<CoroutineItem>(next));
}

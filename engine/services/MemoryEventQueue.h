#pragma once

#include <deque>
#include <map>
#include <string>

#include "engine/services/EventQueue.h"

namespace engine {

// A queue in memory only: the default until the application installs the local database, and the
// queue of tests. Its events are lost with the process.
class MemoryEventQueue : public EventQueue {
 public:
  bool Append(QueuedEvent& event) override;
  std::vector<QueuedEvent> Oldest(std::string_view stream, std::size_t limit) const override;
  bool Remove(const std::vector<std::int64_t>& sequences) override;
  std::size_t Count(std::string_view stream = {}) const override;
  void SetStreamCap(std::size_t events) override { cap_ = events < 1 ? 1 : events; }
  std::size_t StreamCap() const override { return cap_; }
  std::uint64_t Dropped(std::string_view stream = {}) const override;

 private:
  std::deque<QueuedEvent> events_;
  std::map<std::string, std::size_t, std::less<>> counts_;  // events held per stream
  std::map<std::string, std::uint64_t, std::less<>> dropped_;
  std::size_t cap_ = kDefaultStreamCap;
  std::int64_t next_ = 1;
};

}  // namespace engine

#pragma once

#include <atomic>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "protocol/wire/GeneratedMessage.h"

namespace proto {

// Idle records, which parsing gives back and takes again. They keep their old values. Safe on any thread.
class MessagePool {
 public:
  static MessagePool& Instance();

  // The oldest idle object of the class. Without one, Fetch makes a new object and TryFetch gives none.
  IMessage Fetch(const MessageType& type);
  std::shared_ptr<void> TryFetch(const MessageType& type);

  // Takes the object only if `object` is its last holder: a record that a manager keeps is never overwritten.
  void Recycle(const MessageType& type, std::shared_ptr<void> object);
  void Clear();

 private:
  std::mutex mutex_;
  std::unordered_map<const MessageType*, std::deque<std::shared_ptr<void>>> idle_;
  std::atomic<size_t> idleCount_ = 0;  // Lets a parse skip the lock while the pool is empty.
};

}  // namespace proto

/*
 * Keeps idle objects in one first-in, first-out queue per message type, all under one mutex.
 */
#include "protocol/wire/MessagePool.h"

namespace proto {

MessagePool& MessagePool::Instance() {
  // Never destroyed: the network thread may still be parsing while the program exits.
  static MessagePool& pool = *new MessagePool;
  return pool;
}

IMessage MessagePool::Fetch(const MessageType& type) {
  std::shared_ptr<void> object = TryFetch(type);
  return {type, object ? std::move(object) : type.New()};
}

std::shared_ptr<void> MessagePool::TryFetch(const MessageType& type) {
  // Read without the lock, so the count may be out of date; the queue is checked again below, and
  // a miss only costs a new object.
  if (idleCount_ == 0) return nullptr;
  const std::lock_guard lock(mutex_);
  const auto queue = idle_.find(&type);
  if (queue == idle_.end() || queue->second.empty()) return nullptr;
  std::shared_ptr<void> object = std::move(queue->second.front());
  queue->second.pop_front();
  --idleCount_;
  return object;
}

void MessagePool::Recycle(const MessageType& type, std::shared_ptr<void> object) {
  // A null pointer has a count of 0 and is dropped here too, so callers can pass an absent record.
  if (object.use_count() != 1) return;
  const std::lock_guard lock(mutex_);
  idle_[&type].push_back(std::move(object));
  ++idleCount_;
}

void MessagePool::Clear() {
  const std::lock_guard lock(mutex_);
  idle_.clear();
  idleCount_ = 0;
}

}  // namespace proto

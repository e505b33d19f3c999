/*
 * Maps each message id to a shared, constant list of handlers. On and += go through Append, Off
 * and -= through RemoveLastRun, and both build a new list from the handlers still alive before
 * putting it in place. Invoke walks the list it found at the start, so changes made by a handler
 * count from the next call.
 */
#include "protocol/MessageDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "protocol/MessageHub.h"

namespace proto {

using Handler = MessageDispatcher::Handler;

// A list is never edited, only replaced, so a handler may subscribe and unsubscribe while its list is being called.
struct MessageDispatcher::Events : std::unordered_map<int16_t, std::shared_ptr<const std::vector<Handler>>> {};

Handler::Handler(int16_t id, const engine::CallbackBase& callback, Call call)
    : id_(id), callback_(callback), call_(call) {}

// This form hands the message on as it came, even when there is none, with no typed conversion.
Handler Handler::For(MsgIdEnum id, const engine::Callback<void(IMessage)>& callback) {
  return {static_cast<int16_t>(id), callback, [](const engine::CallbackBase& untyped, const IMessage& message) {
            engine::Callback<void(IMessage)>::Call(untyped, message);
          }};
}

MessageDispatcher::MessageDispatcher() : events_(std::make_unique<Events>()) {}

MessageDispatcher::~MessageDispatcher() = default;

Handler MessageDispatcher::On(MsgIdEnum id, const engine::Callback<void(IMessage)>& callback) {
  return On(Handler::For(id, callback));
}

Handler MessageDispatcher::On(const Handler& handler) {
  if (const auto entry = MessageHub::Find(handler.id_); !entry || !entry->fromServer) {
    throw engine::ArgumentError("There is no event for message " + std::to_string(handler.id_));
  }
  // An empty callback is not stored, yet the id is still checked and the handler returned.
  if (handler.callback_) Append(handler.id_, {&handler, 1});
  return handler;
}

void MessageDispatcher::Off(const Handler& handler) { RemoveLastRun(handler.id_, {&handler, 1}); }

void MessageDispatcher::Invoke(int16_t msgId, const IMessage& message) const {
  const auto event = events_->find(msgId);
  if (event == events_->end()) return;
  // This shared pointer keeps the list alive if a handler replaces it in the map.
  const auto handlers = event->second;
  for (const Handler& handler : *handlers) {
    // Tested just before each call, since an earlier handler may have destroyed this one's
    // receiver.
    if (handler.callback_) handler.call_(handler.callback_, message);
  }
}

int MessageDispatcher::HandlerCount(int16_t msgId) const { return static_cast<int>(LiveHandlers(msgId).size()); }

MessageDispatcher& MessageDispatcher::operator+=(const MessageDispatcher& other) {
  // LiveHandlers returns a copy and the id already has an entry, so adding a dispatcher to itself
  // doubles its handlers without disturbing the loop.
  for (const auto& [id, handlers] : *other.events_) Append(id, other.LiveHandlers(id));
  return *this;
}

MessageDispatcher& MessageDispatcher::operator-=(const MessageDispatcher& other) {
  for (const auto& [id, handlers] : *other.events_) RemoveLastRun(id, other.LiveHandlers(id));
  return *this;
}

void MessageDispatcher::Append(int16_t id, std::span<const Handler> handlers) {
  std::vector<Handler> list = LiveHandlers(id);
  list.insert(list.end(), handlers.begin(), handlers.end());
  (*events_)[id] = std::make_shared<std::vector<Handler>>(std::move(list));
}

void MessageDispatcher::RemoveLastRun(int16_t id, std::span<const Handler> handlers) {
  std::vector<Handler> list = LiveHandlers(id);
  // Compares callbacks only and needs them side by side. Taking A, B from A, B, C, A, B leaves A,
  // B, C, while A, C, B stays whole because no run is found and the erased range is empty.
  const auto run = std::ranges::find_end(list, handlers, {}, &Handler::callback_, &Handler::callback_);
  list.erase(run.begin(), run.end());
  (*events_)[id] = std::make_shared<std::vector<Handler>>(std::move(list));
}

std::vector<Handler> MessageDispatcher::LiveHandlers(int16_t id) const {
  std::vector<Handler> live;
  if (const auto event = events_->find(id); event != events_->end()) {
    for (const Handler& handler : *event->second) {
      if (handler.callback_) live.push_back(handler);
    }
  }
  return live;
}

}  // namespace proto

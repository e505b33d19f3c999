/*
 * Gives managers default life-cycle hooks and connects their message handlers to the server
 * connection.
 */
#include "network/BaseManager.h"

#include "network/ServerConnector.h"

namespace game {

BaseManager::BaseManager() = default;

BaseManager::~BaseManager() = default;

void BaseManager::OnGameDocInit() {}

void BaseManager::OnGameDocRemove() {}

bool BaseManager::InitCompleted() { return true; }

void BaseManager::AddListener(MessageDispatcher&) {}

void BaseManager::InitMessageDispatcher() {
  messageDispatcher_ = std::make_unique<MessageDispatcher>();
  // Handlers are collected before the dispatcher joins the connection's.
  AddListener(*messageDispatcher_);
  ServerConnector::MsgDispatcher() += *messageDispatcher_;
}

void BaseManager::RemoveListener() {
  // Null if InitMessageDispatcher never ran, as when Init stopped early.
  if (messageDispatcher_) ServerConnector::MsgDispatcher() -= *messageDispatcher_;
}

}  // namespace game

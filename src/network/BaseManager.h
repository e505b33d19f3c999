#pragma once

#include "common/Prelude.h"

namespace proto {
class MessageDispatcher;
}

namespace game {

// A feature's state and requests, from one log-in to the next. GameDocument makes and ends it; see REGISTER_MANAGER.
class BaseManager : public Object {
 public:
  BaseManager();
  ~BaseManager() override;

  // Runs once every manager exists.
  virtual void OnGameDocInit();
  virtual void OnGameDocRemove();
  // Entering the game waits until every manager answers true.
  virtual bool InitCompleted();

  // Puts the handlers of AddListener into the connection's dispatcher, and takes them out again.
  void InitMessageDispatcher();
  void RemoveListener();

 protected:
  // `d.On<SC_GangMain>(this, &GangManager::OnGangMain);`
  virtual void AddListener(MessageDispatcher& d);

 private:
  std::unique_ptr<MessageDispatcher> messageDispatcher_;
};

}  // namespace game

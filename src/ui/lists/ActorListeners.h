#pragma once

#include <any>

#include "common/Prelude.h"
#include "common/flow/SimActor.h"

namespace game {

/// Actors that hear the messages a manager or view sends to all of them. Each is held weakly and drops out when it is
/// destroyed.
class ActorListeners {
 public:
  /// False when it is listed already.
  template <class U>
    requires std::derived_from<U, Object> && std::derived_from<U, ISimActor>
  bool Add(U* actor) {
    return Add(actor, actor->Lifetime());
  }
  /// For an actor handed over by message, with the life of the object it belongs to.
  bool Add(ISimActor* actor, Life life) {
    if (IndexOf(actor) >= 0) return false;
    actors_.push_back({actor, life});
    return true;
  }
  /// False when it is not listed.
  bool Remove(ISimActor* actor) {
    const int index = IndexOf(actor);
    if (index < 0) return false;
    actors_.RemoveAt(index);
    return true;
  }
  /// In the order they were added, over a copy: changes made meanwhile count from the next call.
  void TellAll(const std::any& mes, ISimActor* sender) const {
    for (const Entry& entry : List<Entry>(actors_)) {
      if (entry.life.Alive()) Guard("ActorListeners.TellAll", [&] { entry.actor->Tell(mes, sender); });
    }
  }
  int Count() const { return actors_.Count(); }

 private:
  struct Entry {
    ISimActor* actor;
    Life life;
  };
  int IndexOf(const ISimActor* actor) const {
    return actors_.IndexWhere([&](const Entry& entry) { return entry.actor == actor && entry.life.Alive(); });
  }

  List<Entry> actors_;
};

}  // namespace game

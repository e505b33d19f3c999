#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sandbox/core/Player.h"

namespace sandbox {

// Another lord of this stand-in: the role of another of its accounts that goes by the name, whether he is online,
// away or only saved; null when no other account's role does. A rule acts on him as on the lord who asked: what it
// changes is pushed to him if he is online, and kept. One only saved is opened for the request, job or command under
// way, and saved and closed once it ends: the pointer lasts as long as that, and is not to be kept beyond it.
Player* OtherLordNamed(const Player& asking, std::string_view name);

// The same, found by the lord's id (as a chat line or a guild's card shows it).
Player* OtherLordById(const Player& asking, int64_t id);

// The roles of every other account, open or saved, whose data `is` picks out; those only saved are opened, as above.
std::vector<Player*> OtherLordsWhere(const Player& asking, const std::function<bool(const PlayerData&)>& is);

// The roles of the other accounts that this stand-in has open (signed in since it started): those who hear the
// world's channel.
std::vector<Player*> OtherLordsOpen(const Player& asking);

// What the accounts of this stand-in share, such as a guild that two of them serve: one record beside the accounts,
// kept under its name and saved once, whichever lord changes it. Its parts are made on first use, as a lord's are.
class SharedRecord {
 public:
  explicit SharedRecord(SavedValue saved = {});

  template <class T>
  T& State() {
    return *static_cast<T*>(StateOf(kStateType<T>));
  }
  // Whether the part was ever made, without making it.
  template <class T>
  bool Has() const {
    return parts_.Has(kStateType<T>);
  }

  SavedValue Save() const;
  // Whether a part was used since the last call.
  bool TakeTouched() { return std::exchange(touched_, false); }
  // To be saved again.
  void Touch() { touched_ = true; }

 private:
  void* StateOf(const StateType& type);

  SavedStates parts_;
  bool touched_ = false;
};

// The record of that name, made empty if there is none; it lasts as long as the server that keeps the accounts.
SharedRecord& SharedRecordNamed(std::string_view name);

// The server that keeps the accounts answers these while it runs (sandbox::GameServer sets itself).
struct LordsDirectory {
  std::function<Player*(const Player& asking, std::string_view name)> named;
  std::function<Player*(const Player& asking, int64_t id)> withId;
  std::function<std::vector<Player*>(const Player& asking, const std::function<bool(const PlayerData&)>& is)> where;
  std::function<std::vector<Player*>(const Player& asking)> open;
  std::function<SharedRecord&(std::string_view name)> shared;
};
void FindLordsWith(LordsDirectory directory);

}  // namespace sandbox

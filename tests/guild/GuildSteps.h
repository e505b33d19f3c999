#pragma once

#include "guild/GangManager.h"
#include "network/GameDocument.h"
#include "protocol/guild/Membership.h"

namespace game {

// The guild's common steps, over any journey with a sandbox.
template <class Base>
class GuildSteps : public Base {
 protected:
  using Base::Frame, Base::RunUntil;

  // Founds the guild "Oak Shield" with the gold it costs.
  void FoundAGuild() {
    this->server->RunCommand("grant 10:500");
    const Task<bool> founded = GameDocument::Instance()->GangManager->CreateGang(
        New<FlagData>(FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}), "Oak Shield", "OAK", "All welcome.");
    RunUntil([&] { return !founded.IsPending(); });
    ASSERT_TRUE(founded.Result());
    Frame(3);
  }
};

}  // namespace game

#pragma once

// The guild that tests of two accounts share: the lord signed in on the stand-in founds "Twin Keep", which admits at
// once. Header-only, since the sandbox's tests link the protocol without the client.

#include "engine/core/Ptr.h"
#include "protocol/guild/Membership.h"
#include "sandbox/GameServer.h"

namespace test {

// Whether the guild was founded and set to admit at once.
inline bool FoundTwinKeep(sandbox::GameServer& server) {
  server.RunCommand("grant 10:500");
  server.RunCommand("buildlv 1001 5");
  return server.Receive(engine::New<proto::CS_GangCreate>(proto::CS_GangCreate{
             .Flag = engine::New<proto::FlagData>(proto::FlagData{.Colour = 1001, .Picture = 2001, .Style = 3001}),
             .Name = "Twin Keep",
             .NameSimple = "TWK",
             .NoticeSide = "Brothers in arms."})) &&
         server.Receive(engine::New<proto::CS_GangJoinLimit>(
             proto::CS_GangJoinLimit{.Level = 1, .AutoJion = 1, .NoticeSide = "Come in."}));
}

}  // namespace test

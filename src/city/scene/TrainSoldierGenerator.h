#pragma once

#include "common/Prelude.h"
#include "engine/scene/Component.h"

namespace game {

/// At a training camp's gate: when a batch is done, sends the new soldiers out along the camp's path, three at a
/// time, one every `time` seconds.
class TrainSoldierGenerator : public Component {
  REFLECTED;

 public:
  /// The land of the camp it serves.
  int32_t posId = 0;
  /// The hidden walker: a CitySoldier with a CharacterContainer under it.
  Ref<Node> citySoldier;
  float time = 1;
  /// Walkers still to send.
  float count = 0;
  bool executing = false;

  /// Three more walkers; a loop already sending takes them along with the model it started with.
  Task<> Generate(std::string soldierModelName);

 protected:
  void OnCreate() override;

 private:
  void SendOne(const std::string& soldierModelName);
};

}  // namespace game

#pragma once

#include <string>

#include "common/Prelude.h"

namespace game {

class GameEntity;

/// The commands the server switches on and off for a formation: most are effects attached to it until switched off;
/// "Push", "Shake", "Splash", the charge and silence have meanings of their own.
namespace DisplayCmdsProcessor {
inline constexpr std::string_view PushKeyword = "Push";
inline constexpr std::string_view ShakeKeyword = "Shake";
inline constexpr std::string_view SplashKeyword = "Splash";
std::string_view ChongfengKeyword();
std::string_view SilentKeyword();
List<std::string> AllOverrideCmds();

void AddDisplayCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void RemoveDisplayCmd(GameEntity& target, const std::string& cmdName);
void RemoveAllDisplayCmds(GameEntity& target);

void AddEffect(GameEntity& target, const std::string& cmdName);
/// Marks one effect of that name for destruction.
void RemoveEffect(GameEntity& target, const std::string& cmdName);
void AddPushCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void AddShakeCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void AddSplash(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void AddChongfengCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void RemoveChongfengCmd(GameEntity& target, const std::string& cmdName);
void AddSilentCmd(GameEntity& target, const std::string& cmdName, int32_t fromActorId);
void RemoveSilentCmd(GameEntity& target, const std::string& cmdName);
}  // namespace DisplayCmdsProcessor

}  // namespace game

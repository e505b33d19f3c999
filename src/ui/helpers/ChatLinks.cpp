#include "ui/helpers/ChatLinks.h"

#include "common/text/Format.h"
#include "protocol/city/Warnings.h"
#include "protocol/worldmap/Rallies.h"

namespace game::UIUtils {
namespace {

constexpr std::string_view kGreen = "67D940FF";

std::string_view KindName(HrefEnum kind) {
  switch (kind) {
    case HrefEnum::pos: return "pos";
    case HrefEnum::report: return "report";
    case HrefEnum::mass: return "mass";
    case HrefEnum::escort: return "escort";
    case HrefEnum::help: return "help";
    case HrefEnum::joinGang: return "joinGang";
    case HrefEnum::joinTeam: return "joinTeam";
  }
  return "";
}

std::string Position(int x, int y) { return Concat("<color=#", kGreen, ">", Format("({0},{1})", x, y), "</color>"); }

}  // namespace

std::string ChatLink::Line() const { return Concat("{a href=", KindName(kind), "|", content, "}_", showText, "_{/a}"); }

ChatLink MassHref(const SC_MassInfo& rally) {
  return {HrefEnum::mass, Format("{0}:{1}:{2}", rally.PlayerId, rally.ArmyId, rally.MassId),
          Format("i{0}_{1}_{2}", 10670, rally.NameTar, Position(rally.Posx, rally.Posy))};
}

ChatLink HelpHref(std::string_view tarName, const SC_WarnHelpInfoMore& info) {
  return {HrefEnum::help, Format("{0}:{1}:{2}", info.AttPlayerId, info.AttArmyId, info.Id),
          Format("i{0}_{1}_{2}", 10677, Position(info.Posx, info.Posy), tarName)};
}

ChatLink JoinGangHref(int64_t gangId, std::string_view gangname) {
  return {HrefEnum::joinGang, Format("{0}", gangId), Format("i{0}_{1}_", 13032, gangname)};
}

ChatLink JoinTeamHref(int64_t teamId, int bossNameId, int64_t power) {
  return {HrefEnum::joinTeam, Format("{0}", teamId), Format("i{0}_i{1}_{2}", 13195, bossNameId, power)};
}

}  // namespace game::UIUtils

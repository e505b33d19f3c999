#pragma once

#include <map>

#include "common/Prelude.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"
#include "protocol/wire/GeneratedMessage.h"

namespace game {

/// Official ranks and the royal court. It keeps no rank of its own: windows ask for a fresh panel when they need one.
/// It keeps the last court message, with its seats by office and by player, and opens the court's two pop-ups that
/// the server may push at any time.
class OfficialManager : public BaseManager {
 public:
  /// New promotion-target states, in message order; never raised with an empty list.
  Event<List<Ptr<GuanZhiTargetInfo>>> OnOfficalConChange;
  /// Every rank panel that arrives, asked for or not; raised before the request that asked for it completes.
  Event<Ptr<SC_GuanZhiPanel>> OnOfficalPanelChange;
  /// After the seats below were rebuilt from a new court message.
  Event<Ptr<SC_HuangGong>> OnHuangGongMesAction;

  int64_t lastShowHuangGongVisitorTime = 0;
  /// Server milliseconds up to which the court's visitors were shown; the court window's visitor list keeps it.
  int64_t huanggongMesTime = 0;
  /// The last court message as it came; none before the first.
  Ptr<SC_HuangGong> huanggongMes;
  /// The seats of the last court message by office, vacant ones included. Read only.
  std::map<int32_t, Ptr<HuangGongPlayerData>> officialRolesDataDic;
  /// The occupied seats by holder; of a player on two seats, the later one.
  std::map<int64_t, Ptr<HuangGongPlayerData>> officialRolesDataPlayerDic;

  /// None when the request failed, was overtaken by another or timed out.
  Task<Ptr<SC_GuanZhiPanel>> GetOfficalPanel();
  /// True when the player rose to the next rank.
  Task<bool> UpOfficial();
  /// True when the rank's salary was collected.
  Task<bool> GetOfficialSalary();

  /// A rank of the dynamic kind, which the week's deeds give and take.
  static bool IsDynamicOfficial(int32_t guanzhiId);

  void OnOfficialCon(const Ptr<SC_RefreshTarget>& message);
  void OnOfficialPanel(const Ptr<SC_GuanZhiPanel>& message);
  void OnHuangGonaMes(const Ptr<SC_HuangGong>& message);
  void OnGivePanel(const Ptr<SC_ShowGivePanel>& message);
  void OnNoticeHuangGong(const Ptr<SC_NoticeHuangGong>& message);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  static Task<bool> Operation(MessageView request);
};

}  // namespace game

#pragma once

#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace game {

/// One title as the client shows it: a PlayerTitle row merged with the player's record of it.
class PlayerTitleClientData {
 public:
  int32_t Id = 0;
  /// -1 and 0 never lapse; else the end in milliseconds since 1970 UTC on the server clock. 0 while not held.
  int64_t Time = 0;
  /// It was worn when the list was built.
  bool Adron = false;
  bool UnLocked = false;
  Maybe<const PlayerTitleDefine> TitleDefine;

  void InitData(Maybe<const PlayerTitleDefine> define, const Ptr<PlayerTitleData>& serverdata, bool adron);
};

/// The player's titles: one entry per PlayerTitle row, held ones first, and the one worn. At most one is worn.
class TitleSystemManager : public BaseManager {
 public:
  List<Ptr<PlayerTitleClientData>> titleDatas;
  /// 0 while none is worn.
  int32_t UseId = 0;
  /// After every panel and every lapse.
  Event<> OnDataReceive;

  /// None when no reply came; the reply also reaches the list before this completes.
  Task<Ptr<SC_PlayerTitlePanel>> Send_CS_PlayerTitlePanel();
  /// 0 takes the worn title off. Changes nothing locally: the panel that follows does.
  Task<bool> Send_CS_UsePlayerTitle(int32_t id);
  /// The title window saw the title's end pass.
  void TitleTimeOut(int32_t id);
  void DataSort();

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnSC_PlayerTitlePanel(const Ptr<SC_PlayerTitlePanel>& response);
  /// Presents the title in the new-title pop-up, which queues those that come meanwhile.
  void OnGetNewtitle(const Ptr<SC_NoticePlayerTitle>& notice);
};

}  // namespace game

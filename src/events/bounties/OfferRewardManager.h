#pragma once

#include "network/BaseManager.h"

namespace proto {
struct ReleaseInfo;
struct SC_SearchNamePlayer;
struct SC_XSReleaseInfo;
struct SC_XSTaskList;
struct TaskOne;
}  // namespace proto

namespace game {

/// The bounty board as the bounty window shows it: the players the player may put a bounty on (the release side), and
/// the bounties the player has taken and may take (the accept side), paged in and dropped when they expire.
class OfferRewardManager : public BaseManager {
 public:
  /// The accept side changed; true asks the list to go back to its top.
  Event<bool> RewardDataRefresh;
  Event<> SearchAddPlayer;

  /// True without asking when the candidates are there already.
  Task<bool> GetPanelFB();
  /// 0 without an answer, 1 with a page stored, 2 when the last page came already.
  Task<int32_t> GetPanelLB();
  Task<bool> Send_CS_XSRelease(int64_t tarPlayerId, int32_t taskId, int32_t awardRate);
  Task<bool> Send_CS_XSCancel(int64_t tarPlayerId);
  Task<bool> Send_CS_XSReceive(int64_t xsId);
  Task<bool> Send_CS_XSGiveUp(int64_t xsId);
  Task<bool> Send_CS_XSAward(int64_t xsId);
  /// None when nobody has that name.
  Task<Ptr<SC_SearchNamePlayer>> Send_CS_SearchNamePlayer(std::string name);
  void AddSearchPlayer(const SC_SearchNamePlayer& found);
  /// -1 drops whatever has run out by the server's clock, silently; an id drops that bounty and says so.
  void DeleteTimeOut(int64_t xsId);
  void ClearRelease();
  void ClearAccept();
  void ClearCache();

  /// Sorted by bounty status, players without one first.
  const List<Ptr<ReleaseInfo>>& releaseinfos();
  /// The player's own bounties, then those on the board.
  const List<Ptr<TaskOne>>& rewardInfos();
  int32_t freeNum() const { return freeNum_; }
  int32_t rewardNum() const { return rewardNum_; }
  bool rewardEnd() const { return rewardEnd_; }
  int32_t rewardLastIdx() const { return rewardLastIdx_; }
  /// The player a search added last, so that the window can find the row after sorting.
  int64_t lastSearchPlayerId() const { return lastSearchPlayerId_; }
  const List<Ptr<TaskOne>>& rewardMylist() const { return rewardMylist_; }
  const List<Ptr<TaskOne>>& rewardAlllist() const { return rewardAlllist_; }

 private:
  void SaveAccept(const SC_XSTaskList& page);
  void SaveRelease(const SC_XSReleaseInfo& panel);
  bool TakeTaskList(const Ptr<SC_XSTaskList>& reply);

  List<Ptr<ReleaseInfo>> releaseInfos_;
  bool releasesort_ = true;
  int32_t freeNum_ = 0, rewardNum_ = 0, rewardLastIdx_ = 0;
  bool rewardEnd_ = false;
  int64_t lastSearchPlayerId_ = 0;
  List<Ptr<TaskOne>> rewardMylist_, rewardAlllist_;
  std::optional<List<Ptr<TaskOne>>> rewardinfos_;
};

}  // namespace game

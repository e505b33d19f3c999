/*
 * Caches the two sides of the bounty board, the release panel and the accept list, from server
 * replies. Changes on the release side only set releasesort_, and releaseinfos() sorts on the next
 * read. The accept side grows page by page through GetPanelLB, with rewardLastIdx_ as cursor and
 * rewardEnd_ as stop, while replies to receive, give up and award replace it outright.
 * rewardInfos() joins its two lists on demand, so code that changes either one has to reset
 * rewardinfos_.
 */
#include "events/bounties/OfferRewardManager.h"

#include "common/containers/Sort.h"
#include "network/GameDocument.h"
#include "network/ServerConnector.h"
#include "player/PlayerManager.h"
#include "protocol/events/Bounties.h"
#include "protocol/player/Player.h"

namespace game {

REGISTER_MANAGER(OfferRewardManager);

namespace {

constexpr int32_t kOpen = 0;

int64_t OwnId() {
  const Ref<GameDocument> document = GameDocument::Instance();
  // 0 stands for player data that is not there yet.
  return document && document->PlayerManager && document->PlayerManager->mPlayerData
             ? document->PlayerManager->mPlayerData->Id
             : 0;
}

int64_t ServerNow() { return ServerConnector::GameSvrTime().ClientTimeMillisecond(); }

}  // namespace

// ---- Release side

Task<bool> OfferRewardManager::GetPanelFB() {
  // A filled list answers without a request. After ClearRelease, or when the server sent no
  // entries, the next call asks again.
  if (!releaseInfos_.empty()) co_return true;
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_XSPanelFB{}).WithAwaiter<SC_XSReleaseInfo>();
  if (!reply.IsSuccess() || !reply.Result) co_return false;
  freeNum_ = reply.Result->FreeNum;
  for (const auto& info : reply.Result->Infos) {
    if (info) releaseInfos_.push_back(info);
  }
  releasesort_ = true;
  co_return true;
}

void OfferRewardManager::SaveRelease(const SC_XSReleaseInfo& panel) {
  freeNum_ = panel.FreeNum;
  // The reply carries the whole panel, so the list is replaced. A player added by AddSearchPlayer
  // who is not in the reply disappears here.
  releaseInfos_.clear();
  for (const auto& info : panel.Infos) {
    if (info) releaseInfos_.push_back(info);
  }
  releasesort_ = true;
}

Task<bool> OfferRewardManager::Send_CS_XSRelease(int64_t tarPlayerId, int32_t taskId, int32_t awardRate) {
  const auto reply = co_await ServerConnector::SendToGameSvr(
                         CS_XSRelease{.TarPlayerId = tarPlayerId, .TaskId = taskId, .AwardRate = awardRate})
                         .WithAwaiter<SC_XSReleaseInfo>();
  if (!reply.IsSuccess() || !reply.Result) co_return false;
  SaveRelease(*reply.Result);
  // Empties the accept side as well, so the next GetPanelLB starts again from index 0.
  ClearAccept();
  co_return true;
}

Task<bool> OfferRewardManager::Send_CS_XSCancel(int64_t tarPlayerId) {
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_XSCancel{.TarPlayerId = tarPlayerId}).WithAwaiter<SC_XSReleaseInfo>();
  if (!reply.IsSuccess() || !reply.Result) co_return false;
  SaveRelease(*reply.Result);
  co_return true;
}

Task<Ptr<SC_SearchNamePlayer>> OfferRewardManager::Send_CS_SearchNamePlayer(std::string name) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_SearchNamePlayer{.Name = std::move(name)})
                         .WithAwaiter<SC_SearchNamePlayer>();
  // A PlayerId of 0 means that nobody was found. The caller gets null for that and for a failed
  // request alike.
  if (!reply.IsSuccess() || !reply.Result || reply.Result->PlayerId == 0) co_return nullptr;
  co_return reply.Result;
}

void OfferRewardManager::AddSearchPlayer(const SC_SearchNamePlayer& found) {
  releaseInfos_.push_back(New<ReleaseInfo>(ReleaseInfo{.PlayerId = found.PlayerId,
                                                       .Name = found.Name,
                                                       .Isxs = 0,
                                                       .Power = found.Power,
                                                       .Posx = found.Posx,
                                                       .Posy = found.Posy,
                                                       .Head = found.Head}));
  releasesort_ = true;
  lastSearchPlayerId_ = found.PlayerId;
  // Raised last, so a listener that reads releaseinfos() or lastSearchPlayerId_ already sees the
  // new player.
  SearchAddPlayer.Raise();
}

const List<Ptr<ReleaseInfo>>& OfferRewardManager::releaseinfos() {
  // Sorting waits for a read, so several changes in a row cost one sort.
  if (releasesort_) {
    SortBy(releaseInfos_, &ReleaseInfo::Isxs);
    releasesort_ = false;
  }
  return releaseInfos_;
}

// ---- Accept side

Task<int32_t> OfferRewardManager::GetPanelLB() {
  // Returns 2 when the last page is already in, without a request; 0 when no answer came, with the
  // lists as they were; 1 when a page was added. If a reply has LastIdx 20 and End 0, the next
  // call asks from 20; once End is 1, further calls return 2.
  if (rewardEnd_) co_return 2;
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_XSPanelLB{.Idx = rewardLastIdx_}).WithAwaiter<SC_XSTaskList>();
  if (!reply.IsSuccess() || !reply.Result) co_return 0;
  // Expired bounties go before the new page is appended, so the sweep does not test the new
  // entries.
  DeleteTimeOut(-1);
  SaveAccept(*reply.Result);
  co_return 1;
}

bool OfferRewardManager::TakeTaskList(const Ptr<SC_XSTaskList>& reply) {
  if (!reply) return false;
  // SaveAccept appends, so the old lists must go first. The null check stands before this, and a
  // missing reply therefore leaves the board intact.
  ClearAccept();
  SaveAccept(*reply);
  return true;
}

Task<bool> OfferRewardManager::Send_CS_XSReceive(int64_t xsId) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_XSReceive{.XsId = xsId}).WithAwaiter<SC_XSTaskList>();
  co_return reply.IsSuccess() && TakeTaskList(reply.Result);
}

Task<bool> OfferRewardManager::Send_CS_XSGiveUp(int64_t xsId) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_XSGiveUp{.XsId = xsId}).WithAwaiter<SC_XSTaskList>();
  co_return reply.IsSuccess() && TakeTaskList(reply.Result);
}

Task<bool> OfferRewardManager::Send_CS_XSAward(int64_t xsId) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_XSAward{.XsId = xsId}).WithAwaiter<SC_XSTaskList>();
  co_return reply.IsSuccess() && TakeTaskList(reply.Result);
}

// The board keeps only what the player may take: open bounties that are neither the player's own nor on the player.
void OfferRewardManager::SaveAccept(const SC_XSTaskList& page) {
  rewardNum_ = page.Num;
  for (const auto& task : page.Mylist) {
    if (task) rewardMylist_.push_back(task);
  }
  for (const auto& task : page.Alllist) {
    if (task) rewardAlllist_.push_back(task);
  }
  rewardLastIdx_ = page.LastIdx;
  rewardEnd_ = page.End == 1;
  const int64_t own = OwnId();
  // Runs over the whole gathered list, not just this page. With own id 7, an open bounty from 3 on
  // 5 stays, while one from 7 or on 7 goes. rewardMylist_ is not filtered.
  std::erase_if(rewardAlllist_, [own](const Ptr<TaskOne>& task) {
    return task->State != kOpen || task->PlayerId == own || task->TarPlayerId == own;
  });
  rewardinfos_.reset();
}

// The player's own tasks come first, then the open ones. The reference points into the cached
// list, so don't keep it across a call that resets rewardinfos_.
const List<Ptr<TaskOne>>& OfferRewardManager::rewardInfos() {
  if (!rewardinfos_) {
    List<Ptr<TaskOne>> all = rewardMylist_;
    all.insert(all.end(), rewardAlllist_.begin(), rewardAlllist_.end());
    rewardinfos_ = std::move(all);
  }
  return *rewardinfos_;
}

void OfferRewardManager::DeleteTimeOut(int64_t xsId) {
  // -1 sweeps out what has expired; any other value removes the bounty of that id.
  if (xsId == -1) {
    const int64_t now = ServerNow();
    // Own tasks run against EndTimeExe, the others against EndTime. At 5000, an end of 4999 is
    // removed and one of 5000 stays.
    const size_t removed = std::erase_if(rewardMylist_, [now](const auto& task) { return task->EndTimeExe < now; }) +
                           std::erase_if(rewardAlllist_, [now](const auto& task) { return task->EndTime < now; });
    if (removed > 0) rewardinfos_.reset();
    // The sweep raises no event, so its caller has to redraw; removal by id below raises
    // RewardDataRefresh even if nothing matched.
    return;
  }
  const auto dropFirst = [xsId](List<Ptr<TaskOne>>& list) {
    const int at = list.IndexWhere([xsId](const Ptr<TaskOne>& task) { return task->XsId == xsId; });
    if (at >= 0) list.erase(list.begin() + at);
  };
  dropFirst(rewardMylist_);
  dropFirst(rewardAlllist_);
  rewardinfos_.reset();
  RewardDataRefresh.Raise(false);
}

void OfferRewardManager::ClearRelease() {
  releaseInfos_.clear();
  freeNum_ = 0;
}

void OfferRewardManager::ClearAccept() {
  rewardNum_ = 0;
  rewardMylist_.clear();
  rewardAlllist_.clear();
  rewardLastIdx_ = 0;
  // Has to be reset along with the lists: left set, it would make GetPanelLB return 2 over an
  // empty board.
  rewardEnd_ = false;
  rewardinfos_.reset();
}

void OfferRewardManager::ClearCache() {
  ClearRelease();
  ClearAccept();
}

}  // namespace game

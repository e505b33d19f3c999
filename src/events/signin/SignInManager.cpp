/*
 * Joins the configured sign-in rewards with the server's records, keyed by day number, and sends
 * the player's sign-in requests. Build lays out the days and boxes from the configuration row,
 * then hangs each server record on its entry. Pushes are ignored until a full answer is held in
 * data; after that a refresh replaces single records, and a badge push may ask for the whole
 * answer again. The sign, repair and box requests only show the granted items and leave the
 * dictionaries alone.
 */
#include "events/signin/SignInManager.h"

#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/events/SignIn.h"
#include "config/store/TableLoaderExtension.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "network/ServerConnector.h"
#include "protocol/events/SignIn.h"
#include "protocol/player/Privileges.h"
#include "ui/framework/UICanvasRoot.h"
#include "ui/reddot/RedPointTypeUtils.h"
#include "ui/tips/TipsMsg.h"

namespace game {

REGISTER_MANAGER(SignInManager);

namespace {

constexpr int kSignIn = 1, kMissed = 3, kSigned = 2;
constexpr float kTipTime = 0.2f, kTipFade = 2;

// A part that is not a number reads as 0; a missing part is a fault of the row.
int Lenient(const List<std::string>& parts, size_t at) {
  if (at >= parts.size()) throw std::out_of_range("missing part");
  return TryParseInt(Trim(parts[at])).value_or(0);
}

}  // namespace

// Starts with a record of its own, so dyData is not null for a configured day the server sends
// nothing about.
SignInListItemData::SignInListItemData() : dyData(New<EachDayRwData>()) {}
SignInBoxItemData::SignInBoxItemData() : dyData(New<TotalDayRwInfo>()) {}

void SignInManager::AddListener(MessageDispatcher& d) {
  d.On<SC_RefreshRw>(this, &SignInManager::Push_Refresh);
  d.On<SC_getRedPointState>(this, &SignInManager::Push_Badges);
}

Task<> SignInManager::Send_GetInfo() {
  // Emptied before the wait, so both dictionaries stay empty until the answer comes, and also if
  // the request fails.
  signInDic.clear();
  signInBoxDic.clear();
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetLoginRwInfo{}).WithAwaiter<SC_GetLoginRwInfo>();
  if (reply.IsSuccess()) Build(reply.Result);
}

void SignInManager::Build(const Ptr<SC_GetLoginRwInfo>& info) {
  signInDic.clear();
  signInBoxDic.clear();
  data = info;
  // Without a row both dictionaries stay empty, yet the answer is still kept and the listeners are
  // told.
  const auto row = ToLoginRewardDefine(info->Id);
  if (row) {
    for (const std::string& entry : Split(row->Reward, ',', EmptyPieces::Drop)) {
      auto day = New<SignInListItemData>();
      try {
        // "3:1001#20" reads as day 3, item 1001, count 20.
        const List<std::string> parts = Split(entry, ':');
        day->day = Lenient(parts, 0);
        if (parts.size() < 2) throw std::out_of_range("missing item");
        const List<std::string> item = Split(parts[1], '#');
        day->itemId = Lenient(item, 0);
        day->itemCount = Lenient(item, 1);
      } catch (const std::exception& e) {
        Log::Error("每日签到 - 签到数据分析失败，请检查配置表数据: {}", e.what());
      }
      // Stored even when the parse failed part of the way: a bare "4" is logged but still gives
      // day 4 an entry, without an item.
      signInDic.Set(day->day, day);
    }
    for (const std::string& entry : Split(row->BetterReward, ',', EmptyPieces::Drop)) {
      try {
        const List<std::string> parts = Split(entry, ':');
        // Extends days already built, so this loop must follow the one above; "3:2:5" gives day 3
        // vipLv 2 and vipNum 5, and a day not in the dictionary is skipped.
        const auto day = signInDic.Find(Lenient(parts, 0));
        if (!day) continue;
        (*day)->vipDay = Lenient(parts, 0);
        (*day)->vipLv = Lenient(parts, 1);
        (*day)->vipNum = Lenient(parts, 2);
      } catch (const std::exception& e) {
        // The rest of the answer is not taken.
        Log::Error("每日签到 - VIP数据分析失败，请检查配置表数据: {}", e.what());
        return;
      }
    }
    for (const std::string& entry : Split(row->TotalReward, ',', EmptyPieces::Drop)) {
      auto box = New<SignInBoxItemData>();
      try {
        const List<std::string> parts = Split(entry, ':');
        box->day = Lenient(parts, 0);
        box->itemGroupId = Lenient(parts, 1);
      } catch (const std::exception& e) {
        Log::Error("每日签到 - 累积奖励数据分析失败，请检查配置表数据: {}", e.what());
      }
      signInBoxDic.Set(box->day, box);
    }
  }
  // Runs after the entries exist, since a record without a configured day has nowhere to go and is
  // skipped. The entry shares the record with data rather than copying it.
  for (const auto& record : info->Rw) {
    if (const auto day = record ? signInDic.Find(record->Day) : nullptr) (*day)->dyData = record;
  }
  for (const auto& record : info->Trw) {
    if (const auto box = record ? signInBoxDic.Find(record->NeedDay) : nullptr) (*box)->dyData = record;
  }
  RaiseAll();
}

void SignInManager::Push_Refresh(const Ptr<SC_RefreshRw>& push) {
  if (!data) return;
  // Either part may be absent from a push; only what it carries is replaced.
  if (push->Rw) {
    if (const auto day = signInDic.Find(push->Rw->Day)) (*day)->dyData = push->Rw;
  }
  if (push->Trw) {
    if (const auto box = signInBoxDic.Find(push->Trw->NeedDay)) (*box)->dyData = push->Trw;
    const bool known = std::ranges::any_of(
        data->Trw, [&](const Ptr<TotalDayRwInfo>& record) { return record && record->NeedDay == push->Trw->NeedDay; });
    if (!known) data->Trw.push_back(push->Trw);
  }
  data->SignTime = push->SignTime;
  data->AddTime = push->AddTime;
  RaiseAll();
}

void SignInManager::Push_Badges(const Ptr<SC_getRedPointState>& push) {
  // Nothing is held before the page first asked, and the page asks afresh at its show.
  if (!data || !push) return;
  const bool toSign = std::ranges::any_of(push->States, [](const Ptr<RedPointState>& state) {
    return state && state->RedPointType == RedPointTypeUtils::EVERY_SGIN && state->State == 1;
  });
  if (!toSign) return;
  // The server says there is something to sign. If a day held here is already signable, the two
  // agree; if not, the held calendar is behind and is asked for again.
  for (const auto& [number, day] : signInDic) {
    if (day && day->dyData && day->dyData->State == kSignIn) return;
  }
  Send_GetInfo();
}

void SignInManager::RaiseAll() {
  push_callback1.Raise(data);
  push_callback2.Raise(signInDic);
  push_callback3.Raise(signInBoxDic);
}

void SignInManager::ShowRewards(const Ptr<SC_SignRewawrd>& reply) {
  if (!reply || reply->Result != 1) return;
  const Ref<UICanvasRoot> canvas = UICanvasRoot::Instance();
  // The items are shown only when the canvas and its tip widget exist; without them the reply is
  // dropped quietly.
  if (!canvas || !canvas->TipsItemMsg) return;
  for (const auto& reward : reply->Reward) {
    if (reward) canvas->TipsItemMsg->ShowAndIgnorePause(reward->ItemId, reward->ItemNum, kTipTime, kTipFade);
  }
}

Task<> SignInManager::Send_SignIn() {
  // Signing, repairing and collecting a box are answered by the same message type, which is why
  // all three end in ShowRewards.
  const auto reply =
      co_await ServerConnector::SendToGameSvr(CS_LoginRwSignIn{}).WithAwaiter<SC_SignRewawrd>(true, {}, AnyOfItsId());
  if (reply.IsSuccess()) ShowRewards(reply.Result);
}

Task<> SignInManager::Send_Repair(int day) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_LoginRwSignInAdd{.Day = day})
                         .WithAwaiter<SC_SignRewawrd>(true, {}, AnyOfItsId());
  if (reply.IsSuccess()) ShowRewards(reply.Result);
}

Task<> SignInManager::Send_GetReward(int day) {
  const auto reply = co_await ServerConnector::SendToGameSvr(CS_GetTotalLoginRw{.Day = day})
                         .WithAwaiter<SC_SignRewawrd>(true, {}, AnyOfItsId());
  if (reply.IsSuccess()) ShowRewards(reply.Result);
}

// Looks through the whole list for a signable day before it considers a missed one. With day 1
// signed, day 2 missed and day 3 signable the result is 3; with day 3 signed instead it is 2.
int SignInManager::GetCurrentDay() const {
  if (!data) return 0;
  for (const int state : {kSignIn, kMissed}) {
    for (const auto& record : data->Rw) {
      if (record && record->State == state) return record->Day;
    }
  }
  // With nothing to sign or repair, the highest signed day is taken, whatever order the records
  // are in; 0 means there is none.
  int last = 0;
  for (const auto& record : data->Rw) {
    if (record && record->State == kSigned) last = std::max(last, record->Day);
  }
  return last;
}

}  // namespace game

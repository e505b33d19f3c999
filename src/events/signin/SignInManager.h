#pragma once

#include "common/containers/OrderedMap.h"
#include "network/BaseManager.h"

namespace proto {
struct EachDayRwData;
struct TotalDayRwInfo;
struct SC_GetLoginRwInfo;
struct SC_RefreshRw;
struct SC_SignRewawrd;
struct SC_getRedPointState;
}  // namespace proto

namespace game {

/// One day of the sign-in cycle: its reward, its VIP multiple, and the server's state of it.
class SignInListItemData {
 public:
  SignInListItemData();

  int day = 0;
  int itemId = 0;
  int itemCount = 0;
  /// 0 when the day has no VIP multiple.
  int vipDay = 0;
  int vipLv = 0;
  int vipNum = 0;
  Ptr<EachDayRwData> dyData;
};

/// One box for a number of days signed.
class SignInBoxItemData {
 public:
  SignInBoxItemData();

  int day = 0;
  int itemGroupId = 0;
  Ptr<TotalDayRwInfo> dyData;
};

/// The daily sign-in: the days and boxes of the cycle, joined to the server's states, and the player's three actions.
class SignInManager : public BaseManager {
 public:
  using Days = OrderedMap<int, Ptr<SignInListItemData>>;
  using Boxes = OrderedMap<int, Ptr<SignInBoxItemData>>;

  /// None until the first answer.
  Ptr<SC_GetLoginRwInfo> data;
  Days signInDic;
  Boxes signInBoxDic;
  Event<const Ptr<SC_GetLoginRwInfo>&> push_callback1;
  Event<const Days&> push_callback2;
  Event<const Boxes&> push_callback3;

  const Ptr<SC_GetLoginRwInfo>& Data() const { return data; }

  /// Builds the days and boxes afresh from the answer.
  Task<> Send_GetInfo();
  Task<> Send_SignIn();
  Task<> Send_Repair(int day);
  Task<> Send_GetReward(int day);
  /// The day to sign in, else the first to make up, else the last signed; 0 without information.
  int GetCurrentDay() const;

  /// Takes an answer as if it had just arrived.
  void Build(const Ptr<SC_GetLoginRwInfo>& info);
  void Push_Refresh(const Ptr<SC_RefreshRw>& push);
  /// The server's day can turn before the client's estimate of its clock does: the sign-in badge, pushed as it
  /// lights, tells of a day to sign that the held information lacks, and the information is read again.
  void Push_Badges(const Ptr<SC_getRedPointState>& push);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void RaiseAll();
  static void ShowRewards(const Ptr<SC_SignRewawrd>& reply);
};

}  // namespace game

#pragma once

#include "platform/webapi/Endpoint.h"

namespace game {

// ---- The platform's limits record and its two endpoints on the account server

struct GetAntiInfoInput {
  std::string userId;
  JSON_FIELDS(userId)
};
/// Carried, not read.
struct AntiTouristsInfo {
  int32_t touristsEnable = 0, isTourists = 0;
  JSON_FIELDS(touristsEnable, isTourists)
};
/// `underageEnable` 0 switches the limits off; `isBindIdCard` 1 when a legal name and identity card are registered.
struct AntiUnderageInfo {
  int32_t underageEnable = 0, isBindIdCard = 0;
  std::string userId;
  JSON_FIELDS(underageEnable, isBindIdCard, userId)
};
/// Amounts are in yuan. `payLock` 1 applies the amount limits; `payAgeFlag` 4 is an adult.
struct AntiPayInfo {
  int32_t payLock = 0, canPay = 0;
  float paySum = 0;
  int32_t payAgeFlag = 0;
  float singlePay = 0, limitPay = 0;
  JSON_FIELDS(payLock, canPay, paySum, payAgeFlag, singlePay, limitPay)
};
struct AntiInfo {
  std::optional<AntiTouristsInfo> antiTouristsInfo;
  std::optional<AntiUnderageInfo> antiUnderageInfo;
  std::optional<AntiPayInfo> antiPayInfo;
  JSON_FIELDS(antiTouristsInfo, antiUnderageInfo, antiPayInfo)
};
struct GetAntiInfoRecords {
  using AntiTouristsInfo = game::AntiTouristsInfo;
  using AntiUnderageInfo = game::AntiUnderageInfo;
  using AntiPayInfo = game::AntiPayInfo;
  using AntiInfo = game::AntiInfo;
};
struct GetAntiInfoOutput : BasePlatformOutput {
  std::optional<GetAntiInfoRecords::AntiInfo> antiInfo;
  JSON_FIELDS_AFTER(BasePlatformOutput, antiInfo)
};
class GetAntiInfo : public BasePlatformAPI<GetAntiInfoInput, GetAntiInfoOutput> {
 public:
  using AntiInfo = GetAntiInfoRecords::AntiInfo;
  using BasePlatformAPI::BasePlatformAPI;
  std::string URLKey() const override { return "anti/getAntiInfo"; }
  PlatformServerType PlatformServer() const override { return PlatformServerType::Account; }
};

struct AntiBindIdCardInput {
  std::string userId, idCard, realName;
  JSON_FIELDS(userId, idCard, realName)
};
PLATFORM_ENDPOINT(AntiBindIdCard, AntiBindIdCardInput, EmptyOutput, "anti/bindIdCard", PlatformServerType::Account);

namespace PlatformInterface {
Task<Ptr<GetAntiInfoOutput>> GetAntiInfo(std::string userId);
Task<Ptr<EmptyOutput>> AntiBindIdCard(std::string userId, std::string idCard, std::string realName);
}  // namespace PlatformInterface

// ---- The flow and the purchase checks

/// What the binding dialog gives.
struct BindIdCardResult {
  bool CancelBind = false;
  std::string IdCard, RealName;
};

/// The dialogs of the limits, which the game supplies.
class IAntiAddictHandler {
 public:
  virtual ~IAntiAddictHandler() = default;
  virtual Task<BindIdCardResult> StartBindIdCard() = 0;
  virtual void ShowBindCardTip(const EmptyOutput& reply) = 0;
  virtual Task<> ShowAntiAddictTouristBox() = 0;
  virtual Task<> ShowAntiAddictEffectBox() = 0;
};

/// The platform's limits for minors: before entering a game server an account without a registered identity must
/// register one, guests and minors see a notice, and store purchases that the limits forbid are refused. The rules
/// that decide the values are the platform's.
namespace AntiAddictController {

enum class RetCode {
  Success = 0,
  Fail = 1,
  CantPurchase = 2,
  BeyondSinglePurchaseLimit = 3,
  BeyondMonthPurchaseLimit = 4
};

/// The feature switch, a setting; off at start. A refreshed record can switch it off.
bool Enabled();
void SetEnabled(bool enabled);
void SetAntiAddictHandler(Ptr<IAntiAddictHandler> handler);
Ptr<IAntiAddictHandler> AntiAddictHandler();
/// The last record received; none before the first successful refresh.
const std::optional<GetAntiInfoRecords::AntiInfo>& ZorvAntiInfo();

/// The current account's platform user id.
std::string UserId();

/// False only when the player cancelled the identity binding, which stops the entry into the game server.
Task<bool> StartAntiAddictFlow();
Task<> Refresh();
bool HasBindIdCard();
bool HasUnderageEffect();
Task<bool> AntiBindIdCard(std::string idCard, std::string realName);
RetCode CanPurchase();
/// For one purchase of that many yuan. Amounts equal to a limit are allowed.
RetCode CanPurchaseThisItem(float rmb);

}  // namespace AntiAddictController
}  // namespace game

/*
 * Two court pop-ups that fill themselves, wait and then close, each as a coroutine. The edict
 * stays 30 seconds unless OnOk closes it earlier and opens the court window. The notice turns a
 * message into a picture and a sentence, worded by the kind of action and by which side the player
 * was on, and stays 5 seconds. ShowView fills that same notice with a ready text and picture
 * instead.
 */
#include "court/office/CourtPopups.h"

#include "assets/AC_UI.h"
#include "common/flow/ViewWaits.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/court/Offices.h"
#include "config/store/TableLoaderExtension.h"
#include "court/office/OfficialWinObj.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/court/Offices.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/helpers/QuickOpen.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(ShengZhiWindow, WindowBase, FIELDS(obj), ACTIONS(OnOk));
COMPONENT(ShowGiveWindow, WindowBase, FIELDS(desTxt, image));

namespace {

constexpr float kEdictSeconds = 30, kNoticeSeconds = 5;
constexpr TextId kPunishedBy{15049}, kRewardedBy{15048}, kStrategyOn{15531}, kYouPunished{15524}, kYouRewarded{15525},
    kYouUsedOn{15530};
constexpr int32_t kRewardStrategy = 1;

// What the rewarding strategy gives: the amount of the first pair of its row.
int RewardAmount() {
  // Row data of "3:100,5:20" gives 100. A missing row, empty data, a pair without a colon or an
  // amount that is no number gives 0.
  const auto row = ToGuanzhiCelueDefine(kRewardStrategy);
  if (!row) return 0;
  const auto pairs = Split(row->Data, ',', EmptyPieces::Drop);
  if (pairs.empty()) return 0;
  const auto parts = Split(pairs.front(), ':');
  return parts.Count() > 1 ? TryParseInt(parts[1]).value_or(0) : 0;
}

std::string OfficeName(int32_t office) {
  const auto row = ToGuanZhiDefine(office);
  return row ? ToLanguage(row->NameId) : std::string();
}

}  // namespace

Task<> ShengZhiWindow::ShowShengzhi() {
  obj->ShowShengzhi();
  co_await WaitForSeconds(this, kEdictSeconds);
  FinishWindow();
}

void ShengZhiWindow::OnOk() {
  UIUtils::QuestsQuickOpen(Split("1,OfficialPartyWindow", ','));
  FinishWindow();
}

Task<> ShowGiveWindow::Show(SC_ShowGivePanel mes, bool isFromHuangdi) {
  static constexpr std::string_view kPictures[] = {"guanzhi_chengfa", "guanzhi_shangci", "weiweijiuzhao02"};
  // Kinds count from 1 and the array from 0, so kind 2 takes the picture at index 1. Any other
  // kind keeps the picture already there and ends with an empty text.
  if (mes.GiveType >= 1 && mes.GiveType <= 3) {
    image->SetSprite(AC_UI::GetAssetFromUI<Sprite>(std::string(kPictures[mes.GiveType - 1])));
  }
  const std::string other = UIUtils::PlayerTextInRich(mes.FromPlayerName);
  const int reward = RewardAmount();
  std::string text;
  switch (mes.GiveType) {
    case 1:
      text = isFromHuangdi ? FormatText(kYouPunished, other)
                           : FormatText(kPunishedBy, OfficeName(mes.FromGuanzhiId), other);
      break;
    case 2:
      // The second wording also splits the reward: with a reward of 500 and an ItemNum of 200 it
      // is given 500, 300 and 200. Widening to 64 bits first keeps the subtraction from
      // overflowing.
      text = isFromHuangdi ? FormatText(kYouRewarded, other, reward)
                           : FormatText(kRewardedBy, OfficeName(mes.FromGuanzhiId), other, reward,
                                        int64_t{reward} - mes.ItemNum, mes.ItemNum);
      break;
    case 3: text = isFromHuangdi ? FormatText(kYouUsedOn, other) : FormatText(kStrategyOn, other); break;
    default: break;
  }
  desTxt->SetText(text);
  co_await WaitForSeconds(this, kNoticeSeconds);
  FinishWindow();
}

Task<> ShowGiveWindow::ShowView(std::string desText, Ref<Sprite> picture, bool autoClose, float autoCloseTime) {
  desTxt->SetText(desText);
  image->SetSprite(picture);
  // Without autoClose the time is ignored and the window stays until something else closes it.
  if (!autoClose) co_return;
  co_await WaitForSeconds(this, autoCloseTime);
  FinishWindow();
}

}  // namespace game

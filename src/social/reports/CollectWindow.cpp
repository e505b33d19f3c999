/*
 * Fills the window from one mail. ShowData passes the mail to the base class, takes the Caiji part
 * out of the special mail and finishes the window when that part or the mail is missing. The Init
 * methods run only after this check, so they use both pointers untested, while the button handler
 * can be called at other times and tests for itself.
 */
#include "social/reports/CollectWindow.h"

#include "assets/AC_WorldMap.h"
#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "social/reports/SearchWindow.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Navigation.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ItemWidgets.h"

namespace game {

COMPONENT(CollectWindow, MailBaseWindow, FIELDS(timeLbl, nameLbl, cordLbl, headImg, resouceItem, soldierGroup, cordBtn),
          ACTIONS(CordBtn));

namespace {
constexpr std::string_view kTimePattern = "yyyy/MM/dd HH:mm";
constexpr std::string_view kUnknown = "???";
}  // namespace

void CollectWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  // Saved before a report can change the image, because InitBaseData puts this picture back for a
  // ResId without a row.
  unknownPoint_ = headImg->GetSprite();
  AddListener();
  cordBtn->onClick.Add(this, &CollectWindow::CordBtn);
}

void CollectWindow::OnDestroy() {
  RemoveListener();
  cordBtn->onClick.Remove(this, &CollectWindow::CordBtn);
  MailBaseWindow::OnDestroy();
}

void CollectWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  // Both arguments were moved into the base call, so from here on the report is read from the
  // members, not from the parameters.
  specialMailData = specialMail ? specialMail->Caiji : nullptr;
  if (!specialMailData || !mailData) {
    FinishWindow();
    return;
  }
  InitBaseData();
  InitSource();
  InitSoldierGroup();
  SetRecieveBtnState(false);
}

void CollectWindow::AddListener() { MailBaseWindow::AddListener(); }

void CollectWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void CollectWindow::CordBtn() {
  if (specialMailData) UIUtils::EnterWorldMap(specialMailData->Posx, specialMailData->Posy, true);
}

void CollectWindow::InitBaseData() {
  timeLbl->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(mailData->Time, kTimePattern));
  // A point at 120, 45 reads "(120 , 45)".
  cordLbl->SetText(Format("({0} , {1})", specialMailData->Posx, specialMailData->Posy));
  const Maybe<const ResourcesModelDefine> row = ToResourceDefine(specialMailData->ResId);
  if (!row) {
    // A point this client does not know: no earlier report's picture or name stays on it.
    headImg->SetSprite(unknownPoint_);
    nameLbl->SetText(kUnknown);
    return;
  }
  if (const Ref<Sprite> sprite = AC_WorldMap::GetAssetFromWorldMap<Sprite>(row->ImageName)) headImg->SetSprite(sprite);
  nameLbl->SetText(ToLanguage(row->NameId));
}

void CollectWindow::InitSource() {
  // The sign goes in front of the formatted amount, so it reads as a gain.
  resouceItem->SetData(specialMailData->ResType, Concat("+", UIUtils::ResourceFormatByInt(specialMailData->Value)));
}

void CollectWindow::InitSoldierGroup() { soldierGroup->SetData(specialMailData->ArmyInfo, true); }

}  // namespace game

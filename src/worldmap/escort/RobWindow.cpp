/*
 * Fills the rob hall from one hall record: the robs used, the goods robbed, the carts on offer
 * and, on request, the record of past robs. InitWindow stores the hall record and redraws the head
 * and the cart list, while the past robs are read from the stored data when their panel opens.
 * Each row keeps the entry its list hands it and draws from that. The buttons that need the escort
 * manager look it up at the press and do nothing when there is none.
 */
#include "worldmap/escort/RobWindow.h"

#include "assets/AC_UI.h"
#include "city/hud/ResourcesShow.h"
#include "common/text/Format.h"
#include "common/text/Strings.h"
#include "common/time/DateTimeUtils.h"
#include "config/items/Items.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "protocol/worldmap/Escort.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "worldmap/escort/EscortManager.h"

namespace game {

RECORD(RobCarListItem::UI, FIELDS(carName, power, count, ratio, time, type));
COMPONENT(RobCarListItem, BaseListViewItem, FIELDS(ui), ACTIONS(OnClick_GotoRob));
RECORD(RobInfoListItem::UI, FIELDS(content, time));
COMPONENT(RobInfoListItem, BaseListViewItem, FIELDS(ui));
RECORD(RobWindow::UI, FIELDS(robCount, robShow, carList, hintObj, robInfo, robInfoList));
COMPONENT(RobWindow, WindowBase, FIELDS(ui),
          ACTIONS(OnClick_Close, OnClick_OpenRobInfo, OnClick_CloseRobInfo, OnClick_RefreshEscortCar));

namespace {

constexpr TextId kRobbedByMe{15872}, kRobbedMe{15874};
constexpr int kOwnRob = 1;
constexpr std::string_view kRecordTime = "yy/MM/dd HH:mm:ss";

Ref<EscortManager> Manager() {
  const Ref<GameDocument> document = GameDocument::Instance();
  return document ? document->EscortManager : nullptr;
}

}  // namespace

// ---- A cart to rob.

void RobCarListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  // An entry that is not a cart record leaves data null; UpdateInfo then returns at once and the
  // row keeps whatever its widgets showed before.
  const auto* car = DataAs<Ptr<RobHallShowData>>(entry);
  data = car ? *car : nullptr;
  UpdateInfo();
}

void RobCarListItem::UpdateInfo() {
  if (!data) return;
  UIUtils::SetPlayerText(ui.carName, data->Name);
  ui.power->SetText(Format("{0}", data->Power));
  ui.count->SetText(Format("{0}", data->ResValue));
  // RobPer is already a percentage: 25 reads "25%", with no scaling here.
  ui.ratio->SetText(Format("{0}%", data->RobPer));
  // The row stays when its time runs out: the next fetch of the hall drops it.
  UIUtils::SetCountDownTimeWithEnd(ui.time, data->EndTime);
  // The table may have no row for this resource type, so the item is tested before its icon name
  // is read.
  const Maybe<const ItemDefine> item = ToItemDefine(data->ResType);
  ui.type->SetSprite(AC_UI::GetAssetFromUI<Sprite>(item ? std::string_view(item->IconName) : std::string_view()));
}

void RobCarListItem::OnClick_GotoRob() {
  if (const Ref<EscortManager> manager = Manager(); manager && data) manager->Send_GotoRob(data->CarPlayer);
}

// ---- A line of the record.

void RobInfoListItem::SetData(const std::any& entry, Ref<ListView> listView) {
  BaseListViewItem::SetData(entry, listView);
  const auto* record = DataAs<Ptr<RobRecord>>(entry);
  data = record ? *record : nullptr;
  UpdateInfo();
}

void RobInfoListItem::UpdateInfo() {
  if (!data) return;
  // Type 1 is a rob by the player; every other value takes the line for having been robbed.
  const std::string line = ToLanguage(data->Type == kOwnRob ? kRobbedByMe : kRobbedMe);
  ui.content->SetText(Replace(line, "{0}", UIUtils::PlayerTextInRich(data->Name)));
  ui.time->SetText(DateTimeUtils::ToMilliDateTimeStrFormat(data->Time, kRecordTime));
}

// ---- The hall.

void RobWindow::InitWindow(const Ptr<SC_GetRobHall>& hall) {
  data = hall;
  UpdateShowInfo();
  UpdateCarList();
}

void RobWindow::UpdateShowInfo() {
  if (!data) return;
  ui.robCount->SetText(Format("{0}/{1}", data->Robtime, data->TotalRobtime));
  // The loop walks the slots of the window, not the values. With four slots and two values, the
  // first two are filled and the last two are given nullopt, so they do not keep amounts from an
  // earlier hall; values beyond the last slot are not shown.
  for (int i = 0; i < ui.robShow.Count(); ++i) {
    if (!ui.robShow[i]) continue;
    if (i < data->ValueShow.Count() && data->ValueShow[i]) {
      const RobResValueShow& value = *data->ValueShow[i];
      ui.robShow[i]->Init(std::pair<int32_t, int64_t>{value.ResType, value.ResValue});
    } else {
      ui.robShow[i]->Init(std::nullopt);
    }
  }
}

void RobWindow::UpdateCarList() {
  // Null carts are dropped before the list sees them, so the hint also appears for a hall that
  // holds nothing but nulls, and for no hall at all.
  List<Ptr<RobHallShowData>> cars;
  if (data) {
    for (const Ptr<RobHallShowData>& car : data->Show) {
      if (car) cars.push_back(car);
    }
  }
  ui.carList->UpdateList(cars);
  ui.hintObj->SetActive(cars.empty());
}

void RobWindow::OpenRobInfo() {
  ui.robInfo->SetActive(true);
  // The lines are taken from the hall stored at this moment. InitWindow does not touch this list,
  // so a panel already open shows a newer hall only after it is opened again.
  List<Ptr<RobRecord>> records;
  if (data) {
    for (const Ptr<RobRecord>& record : data->Record) {
      if (record) records.push_back(record);
    }
  }
  ui.robInfoList->UpdateList(records);
}

void RobWindow::CloseRobInfo() { ui.robInfo->SetActive(false); }

void RobWindow::OnClick_Close() { FinishWindow(); }

void RobWindow::OnClick_OpenRobInfo() { OpenRobInfo(); }

void RobWindow::OnClick_CloseRobInfo() { CloseRobInfo(); }

void RobWindow::OnClick_RefreshEscortCar() {
  if (const Ref<EscortManager> manager = Manager()) manager->RefreshLobby();
}

}  // namespace game

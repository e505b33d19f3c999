#include "pve/arena/PvpRecordWindow.h"

#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/pve/Arena.h"
#include "ui/localisation/LanguageManager.h"

namespace game {

COMPONENT(PvpRecordItem, BaseListViewItem, FIELDS(time, content));
COMPONENT(PvpRecordListView, UGUIListView);
COMPONENT(PvpRecordWindow, WindowBase, FIELDS(listView, noObjTip), ACTIONS(OnClose));

namespace {

constexpr std::string_view kRecordTimeFormat = "MM/dd HH:mm";
// The most blanks a record's sentence has.
constexpr int kRecordBlanks = 10;

}  // namespace

void PvpRecordItem::SetData(const std::any& entry, Ref<ListView> list) {
  BaseListViewItem::SetData(entry, list);
  const auto* value = DataAs<Ptr<PvpFightInfo>>(entry);
  const auto* view = dynamic_cast<PvpRecordListView*>(list.Get());
  if (!value || !view) return;
  SetData(*value, view->datas.IndexOf(*value));
}

void PvpRecordItem::SetData(Ptr<PvpFightInfo> entry, int at) {
  data = std::move(entry);
  index = at;
  content->SetText("");
  if (!data) return;
  time->SetText(Concat("【", DateTimeUtils::ToMilliDateTimeStrFormat(data->Time, kRecordTimeFormat), "】"));
  const auto tip = ToTipDefine(data->Id);
  if (!tip) return;
  List<FormatArg> arguments;
  for (const std::string& param : data->Params) arguments.push_back(FormatArg(std::string_view(param)));
  // An entry that brings fewer strings than its sentence has blanks leaves the rest empty.
  while (arguments.Count() < kRecordBlanks) arguments.push_back(FormatArg(std::string_view()));
  const std::string sentence = ToLanguage(tip->ContentId);
  try {
    content->SetText(FormatWith(sentence, arguments));
  } catch (const FormatError& error) {
    Log::Error("arena record entry {0} has a sentence that cannot be filled: {1}", data->Id, error.what());
    content->SetText(sentence);
  }
}

void PvpRecordListView::ShowData(List<Ptr<PvpFightInfo>> entries) {
  datas = std::move(entries);
  UpdateList(datas);
}

void PvpRecordWindow::ShowData(const Ptr<SC_PvpFightLog>& reply) {
  List<Ptr<PvpFightInfo>> entries = reply ? reply->Logs : List<Ptr<PvpFightInfo>>{};
  noObjTip->SetActive(entries.empty());
  listView->ShowData(std::move(entries));
}

void PvpRecordWindow::OnClose() { FinishWindow(); }

}  // namespace game

/*
 * Shows the war report as a scrolling list that binds rows to lines by index. ShowData stores the
 * lines and tells the list how many there are; the list then calls back into SetItemData for a
 * row, which builds its text from a message definition and the line's values. OnUpdate follows the
 * scroll position and switches the arrow.
 */
#include "campaign/war/WarReportListView.h"

#include "common/text/Format.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/campaign/GodsWarRecords.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int32_t kReportRound = 11537, kOwnSide = 11533, kEnemySide = 4018;

}  // namespace

COMPONENT(WarReportListItem, BaseListViewItem, FIELDS(time, content));
COMPONENT(WarReportListView, Component, FIELDS(list), OPTIONAL(Arrow));

// ---- A line

void WarReportListItem::SetData(const std::any& line, Ref<ListView> listView) {
  BaseListViewItem::SetData(line, std::move(listView));
  // Data of another type leaves the row as it was.
  if (const auto* report = DataAs<Ptr<GodsWarRepot>>(line)) SetData(*report, index);
}

void WarReportListItem::SetData(Ptr<GodsWarRepot> line, int32_t row) {
  if (!line) return;
  data = std::move(line);
  index = row;
  InitData();
}

void WarReportListItem::InitData() {
  content->SetText({});
  time->SetText(Format(LanguageManager::ToLanguage(kReportRound), data->Round));
  content->SetText(LineText(*data));
}

// An id without a definition gives an empty text. Otherwise the values fill the places of the
// pattern in order, so "{0} beat {1}" with A and B reads "A beat B".
std::string WarReportListItem::LineText(const GodsWarRepot& line) {
  const Maybe<const TipMsgDefine> row = ToTipDefine(line.Id);
  if (!row) return {};
  const std::string pattern = LanguageManager::ToLanguage(row->ContentId);
  List<FormatArg> values;
  // The arguments are views into line.Parm, so they are good only while the line lives.
  for (const std::string& value : line.Parm) values.push_back(FormatArg(std::string_view(value)));
  try {
    return FormatWith(pattern, values);
  } catch (const FormatError& error) {
    // A line with fewer values than its text has places is a fault of the server's; show the text as it is.
    Log::Error("war report line {0}: {1}", line.Id, error.what());
    return pattern;
  }
}

std::string WarReportListItem::GetString(bool isSelf) {
  return LanguageManager::ToLanguage(isSelf ? kOwnSide : kEnemySide);
}

// ---- The list

void WarReportListView::ShowData(List<Ptr<GodsWarRepot>> lines) {
  // Stored before the binding, because the row callback reads datas and checks its index against
  // it.
  datas = std::move(lines);
  list->BindRows(datas.Count(),
                 {this, [this](const int& index, Ref<BaseListViewItem> row) { SetItemData(row, index); }});
}

void WarReportListView::SetItemData(Ref<BaseListViewItem> item, int index) {
  const Ref<WarReportListItem> row = item.As<WarReportListItem>();
  if (!row || index < 0 || index >= datas.Count()) return;
  row->SetData(datas[index], index);
}

void WarReportListView::OnBottom(bool flag) {
  if (Arrow) Arrow->SetActive(flag);
}

// A list filled before it was laid out draws its rows once it has its height.
void WarReportListView::OnUpdate() {
  // Before the list is set up there is no scroll position to ask for.
  if (!list->Inited()) return;
  list->RefreshWhenResized();
  const bool bottom = list->IsAtLastIndex();
  // Acts on a change only. atBottom_ starts false, so the first call comes when the last line is
  // in view.
  if (bottom != atBottom_) OnBottom(bottom);
  atBottom_ = bottom;
}

}  // namespace game

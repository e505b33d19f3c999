/*
 * Shows the arena's fight log as a list whose rows grow with their text. The window hands the
 * entries to the list, which measures each sentence on the row template and sets the row heights
 * before it shows the entries. Each row then builds the same sentence again and computes its own
 * height with the same ExtraHeight, so the list's layout and the row's size agree as long as both
 * go through Sentence and ExtraHeight.
 */
#include "pve/arena/PvpRecordWindow.h"

#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "config/app/Notices.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/scene/Node.h"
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
  // An entry of another type, or a list of another class, leaves the row as it was.
  if (!value || !view) return;
  // The index comes from the list's datas, which is why ShowData there stores the entries before
  // it updates the rows.
  SetData(*value, view->datas.IndexOf(*value));
}

void PvpRecordItem::SetData(Ptr<PvpFightInfo> entry, int at) {
  // Must run before the heights below change, or a grown row would be taken for the template.
  RememberTemplateSizes();
  data = std::move(entry);
  index = at;
  content->SetText("");
  if (!data) return;
  time->SetText(Concat("[", DateTimeUtils::ToMilliDateTimeStrFormat(data->Time, kRecordTimeFormat), "]"));
  const std::string sentence = Sentence(*data);
  // The row grows with its sentence, as its list measured it.
  const float extra = ExtraHeight(sentence);
  // Both heights start from the remembered template sizes, not the current ones, so a reused row
  // shrinks again for a shorter sentence.
  content->node->SetHeight(templateContentHeight_ + extra);
  node->SetHeight(templateRowHeight_ + extra);
  content->SetText(sentence);
}

std::string PvpRecordItem::Sentence(const PvpFightInfo& entry) {
  const auto tip = ToTipDefine(entry.Id);
  // An entry whose id has no tip gives an empty sentence and so a row of template height.
  if (!tip) return {};
  List<FormatArg> arguments;
  // With two strings, for example, blanks 0 and 1 are filled and 2 to 9 become empty text.
  for (const std::string& param : entry.Params) arguments.push_back(FormatArg(std::string_view(param)));
  // An entry that brings fewer strings than its sentence has blanks leaves the rest empty.
  while (arguments.Count() < kRecordBlanks) arguments.push_back(FormatArg(std::string_view()));
  const std::string sentence = ToLanguage(tip->ContentId);
  try {
    // A sentence that cannot be formatted is logged and shown with its blanks unfilled, so one bad
    // text does not stop the list.
    return FormatWith(sentence, arguments);
  } catch (const FormatError& error) {
    Log::Error("arena record entry {0} has a sentence that cannot be filled: {1}", entry.Id, error.what());
    return sentence;
  }
}

void PvpRecordItem::RememberTemplateSizes() {
  // Negative means not measured yet; later calls keep the first sizes.
  if (templateRowHeight_ >= 0) return;
  templateRowHeight_ = node->Size().y;
  templateContentHeight_ = content->node->Size().y;
}

float PvpRecordItem::ExtraHeight(const std::string& sentence) {
  RememberTemplateSizes();
  // The text is swapped in only to be measured, and the shown one is put back afterwards.
  const std::string shown = content->Value();
  content->SetText(sentence);
  const float needed = content->PreferredHeightFor(content->node->Size().x);
  content->SetText(shown);
  // Rounded up so the last line is not cut: a template of 40 and a need of 63.2 give 24 extra. A
  // need of 30 gives 0, so rows never get smaller than the template.
  return std::max(0.f, std::ceil(needed - templateContentHeight_));
}

void PvpRecordListView::ShowData(List<Ptr<PvpFightInfo>> entries) {
  datas = std::move(entries);
  // Each row is as tall as its sentence needs, measured on the row template at the list's width.
  if (const Ref<PvpRecordItem> model = ListViewItem.As<PvpRecordItem>()) {
    List<float> heights;
    for (const auto& entry : datas) {
      const float extra = entry ? model->ExtraHeight(PvpRecordItem::Sentence(*entry)) : 0.f;
      // Empty entries get a height too, which keeps the heights in step with the entries by index.
      heights.push_back(static_cast<float>(model->ItemHeight) + extra);
    }
    SetRowHeights(std::move(heights));
  }
  UpdateList(datas);
}

void PvpRecordWindow::ShowData(const Ptr<SC_PvpFightLog>& reply) {
  List<Ptr<PvpFightInfo>> entries = reply ? reply->Logs : List<Ptr<PvpFightInfo>>{};
  // Has to be read before the entries are moved into the list on the next line.
  noObjTip->SetActive(entries.empty());
  listView->ShowData(std::move(entries));
}

void PvpRecordWindow::OnClose() { FinishWindow(); }

}  // namespace game

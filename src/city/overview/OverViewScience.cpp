/*
 * Lists the researches held by the research manager and shows how far each has come. Refresh hands
 * the manager's entries to the list view, whose rows take them in SetData; a DataChange event
 * repeats this while the tab is enabled. Between events a row polls its remaining time alone,
 * through a bindable value whose handler writes the text. The speed-up button opens the research
 * window at the row's entry.
 */
#include "city/overview/OverViewScience.h"

#include "assets/AC_UI.h"
#include "city/research/ScienceBlockData.h"
#include "city/research/ScienceManager.h"
#include "city/research/ScienceWindow.h"
#include "common/text/Format.h"
#include "config/city/Science.h"
#include "engine/canvas/Image.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Formats.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {
namespace {

constexpr std::string_view kNoIcon = "TB_NOT_FOUND";

Ref<ScienceManager> Research() {
  const auto document = GameDocument::Instance();
  return document ? document->ScienceManager : Ref<ScienceManager>();
}

}  // namespace

COMPONENT(OverViewScienceItem, BaseListViewItem,
          FIELDS(Icon, Name, Type, Level, Schedule, State, LastTime, StateButtoEffect, SpeedUp), OPTIONAL(TypeNameId),
          ACTIONS(OnSpeedUp));

void OverViewScienceItem::SetData(const std::any& data, Ref<game::ListView> listView) {
  BaseListViewItem::SetData(data, listView);
  const auto entry = DataAs<Ptr<ScienceBlockData>>(data);
  if (!entry || !*entry) return;
  _data = *entry;
  OverViewScience = listView->node->GetInParent<game::OverViewScience>();
  // A row can be given new data, so the old handler goes first; otherwise the text would be
  // written once for each earlier binding.
  _time.OnValueChanged.Clear();
  _time.OnValueChanged.Add(this, &OverViewScienceItem::OnTimeChange);

  const auto& row = _data->scienceDefine;
  // Without a config row the current level is its own maximum, as in 4/4.
  const int32_t maxLevel = row ? row->MaxLevel : _data->level();
  if (row) {
    Name->SetText(ToLanguage(row->DesId));
    // BigType comes from the config and indexes TypeNameId, so a value outside the list gives a
    // blank type instead of a read past its end.
    const bool known = row->BigType >= 0 && static_cast<size_t>(row->BigType) < TypeNameId.size();
    Type->SetText(known ? ToLanguage(TypeNameId[static_cast<size_t>(row->BigType)]) : std::string());
  }
  Level->SetText(ToText(_data->level()));
  Schedule->SetText(Format("{0}/{1}", _data->level(), maxLevel));
  const bool top = _data->level() == maxLevel;
  StateButtoEffect->SetStatus(top, top);
  State->SetActive(_data->learning);
  StateButtoEffect->node->Parent()->SetActive(!_data->learning);
  SpeedUp->SetActive(_data->learning);
  // 0 stands for not learning, and OnTimeChange turns it into "--". Running the handler by hand
  // writes the text even if the number stayed the same.
  _time.SetValue(_data->learning ? static_cast<int>(_data->needTime()) : 0);
  _time.invokeThisValue();
  const auto sprite = row ? AC_UI::GetAssetFromUI<Sprite>(row->Icon) : Ref<Sprite>();
  Icon->SetSprite(sprite ? sprite : AC_UI::GetAssetFromUI<Sprite>(kNoIcon));
}

void OverViewScienceItem::OnTimeChange(int n, int) {
  LastTime->SetText(n != 0 ? UIUtils::ToTimespanFormatStrInShort(n, false) : "--");
}

// The state, the level and the buttons are not updated here; they change with the next SetData.
void OverViewScienceItem::OnUpdate() {
  if (_data) _time.SetValue(_data->learning ? static_cast<int>(_data->needTime()) : 0);
}

void OverViewScienceItem::OnSpeedUp() {
  if (!_data) return;
  // The callback captures the id alone, so it needs neither the row nor its data when it runs.
  const int32_t id = _data->Id;
  UIManager::Instance().OpenWindow<ScienceWindow>(
      [id](const Ref<ScienceWindow>& window) { window->OpenWindowWithScienceId(id); }, kPopUp);
}

COMPONENT(OverViewScience, Component, FIELDS(ListView));

void OverViewScience::OnEnable() {
  if (const auto research = Research()) research->DataChange.Add(this, &OverViewScience::Refresh);
  Refresh();
}

void OverViewScience::OnDisable() {
  if (const auto research = Research()) research->DataChange.Remove(this, &OverViewScience::Refresh);
}

void OverViewScience::Refresh() {
  List<Ptr<ScienceBlockData>> all;
  if (const auto research = Research()) {
    for (const auto& [id, data] : research->datas) all.push_back(data);
  }
  ListView->UpdateList(New<List<Ptr<ScienceBlockData>>>(std::move(all)));
}

}  // namespace game

/*
 * Builds one entry per allied army from a template node and lets a tap choose the army that the
 * formation panel shows. InitTeam rebuilds the entries and selects the first; Select moves the
 * mark, stores the index in the shared DrillGroundManager and redraws the panel. Only that index
 * is passed on, so the manager must already hold the same teams in the same order.
 */
#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"

namespace game {

COMPONENT(AidFormation, Component, FIELDS(_formation, _target, _toggle));

void AidFormation::InitTeam(const List<Ptr<ArmyFormation>>& teams) {
  for (const Ref<Node>& toggle : listObj) {
    if (toggle) toggle->Destroy();
  }
  listObj.clear();
  _toggle->SetActive(false);
  for (int i = 0; i < teams.Count(); ++i) {
    const Ref<Node> toggle = _toggle->Instantiate(_target);
    toggle->SetName(fmt::format("ally{}", i + 1));
    toggle->SetActive(true);
    // A null army still gets an entry, with empty texts, so that positions in listObj match team
    // indexes.
    const Ptr<ArmyFormation>& army = teams[i];
    if (const auto icon = toggle->FindDeep("Icon") ? toggle->FindDeep("Icon")->Get<Image>() : Ref<Image>()) {
      icon->SetSprite(UIUtils::GetIconByString(army ? army->OwnerIcon : ""));
    }
    if (const auto name = toggle->FindDeep("Name") ? toggle->FindDeep("Name")->Get<Text>() : Ref<Text>()) {
      UIUtils::SetPlayerText(name, army ? army->OwnerName : "");
    }
    if (const auto team = toggle->FindDeep("ArmyName") ? toggle->FindDeep("ArmyName")->Get<Text>() : Ref<Text>()) {
      team->SetText(army ? army->GetTeamName() : "");
    }
    if (const auto button = toggle->Get<Button>()) button->onClick.Add(this, [this, i] { Select(i); });
    listObj.push_back(toggle);
  }
  Select(0);
}

void AidFormation::Select(int index) {
  for (int i = 0; i < listObj.Count(); ++i) {
    if (const auto mark = listObj[i] ? listObj[i]->Find("mark") : Ref<Node>()) mark->SetActive(i == index);
  }
  // With no teams, InitTeam's Select(0) ends here: the manager's index stays as it was and the
  // panel is not redrawn.
  if (index < 0 || index >= listObj.Count()) return;
  GameDocument::Instance()->DrillGroundManager->CurTeamIndex = index;
  if (_formation) _formation->RefreshFormation();
}

}  // namespace game

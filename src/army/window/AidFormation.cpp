#include "army/ArmyFormation.h"
#include "army/DrillGroundManager.h"
#include "army/formation/FormationDisplay.h"
#include "army/window/DrillGroundWindow.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "network/GameDocument.h"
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
    if (const auto label = toggle->Find("label")) {
      if (const auto text = label->Get<Text>()) UIUtils::SetPlayerText(text, teams[i] ? teams[i]->OwnerName : "");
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
  if (index < 0 || index >= listObj.Count()) return;
  GameDocument::Instance()->DrillGroundManager->CurTeamIndex = index;
  if (_formation) _formation->RefreshFormation();
}

}  // namespace game

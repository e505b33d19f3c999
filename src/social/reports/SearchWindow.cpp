/*
 * Fills three scouting reports and the army block that shows one army's groups. Each ShowData
 * hands the mail to the base class, picks its own part of the special mail and finishes the window
 * if that part or the mail is missing. The two reports on a scouted city limit what they tell by
 * the report's Chaju: TroopText and IsShowArmy hold the steps, which differ between the two
 * windows, and a higher Chaju tells more. FillArmies sizes the grid, then gives each block its
 * army together with the window's verdict on showing the groups.
 */
#include "social/reports/SearchWindow.h"

#include "assets/AC_UI.h"
#include "city/troops/window/SoldierCountListItem.h"
#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "config/store/TableLoaderExtension.h"
#include "config/worldmap/Map.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/army/Armies.h"
#include "protocol/social/Mail.h"
#include "protocol/social/Reports.h"
#include "ui/helpers/ArmyPower.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/ItemWidgets.h"
#include "worldmap/WorldMapControl.h"

namespace game {

// The optional members may be unset, so the code tests them before use; gridCount is used directly
// and has to be set.
COMPONENT(SearchSoldierGroup, Component, FIELDS(gridCount), OPTIONAL(nameLbl, teamFitter, teamPanelFitter));
RECORD(SearchWindow::TransformData,
       FIELDS(lvLbl, vipLbl, timeLbl, nameLbl, partyLbl, buildLbl, fightLbl, headImg, woodItem, foodItem, ironItem,
              stoneItem, enemyNum, cityDefenceLbl, gridCount, cordBtn, cordLbl, armyScienceLbl, developScienceLbl,
              assistantScienceLbl),
       OPTIONAL(sizeFitter));
COMPONENT(SearchWindow, MailBaseWindow, FIELDS(data), ACTIONS(CordBtn));
RECORD(SearchOtherWindow::TransformData,
       FIELDS(timeLbl, nameLbl, partyLbl, headImg, enemyNum, gridCount, cordBtn, cordLbl));
COMPONENT(SearchOtherWindow, MailBaseWindow, FIELDS(data), ACTIONS(CordBtn));
RECORD(BeSearchedWindow::TransformData,
       FIELDS(selfCordBtn, targetCordBtn, headImg, nameLbl, partyLbl, selflbl, timeLbl, warningLbl),
       OPTIONAL(targetLbl, targetCordLbl, selfCordLbl));
COMPONENT(BeSearchedWindow, MailBaseWindow, FIELDS(data), ACTIONS(SelfCordBtn, TargetCordBtn));

namespace {

constexpr std::string_view kUnknown = "???";
constexpr std::string_view kLongTime = "yyyy/MM/dd HH:mm";
constexpr std::string_view kShortTime = "yy-MM-dd HH:mm";
constexpr TextId kKeepLevel{11134}, kScoutedBy{11130};
constexpr int kScoutWarning = 11003;
constexpr int kWood = 14, kFood = 13, kIron = 16, kStone = 15;

std::string Time(int64_t milliseconds, std::string_view pattern) {
  return DateTimeUtils::ToMilliDateTimeStrFormat(milliseconds, pattern);
}

std::string Cord(int x, int y) { return Format("({0} , {1})", x, y); }

int TotalTroops(const List<Ptr<MailArmyInfo>>& armys) {
  // Summed in 64 bits because the total of many groups can pass the int range. Two groups of
  // 2,000,000,000 make 4,000,000,000, which the clamp below turns into 2,147,483,647 instead of a
  // wrapped negative number.
  int64_t total = 0;
  for (const Ptr<MailArmyInfo>& army : armys) {
    if (!army) continue;
    for (const Ptr<GroupInfo>& group : army->Sold) {
      if (group) total += group->SoldNum;
    }
  }
  return static_cast<int>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
}

// Works for any window that has an IsShowArmy for a MailArmyInfo, so the two city reports share it
// although their rules differ.
template <class Window>
void FillArmies(const Ref<UIGridCount>& grid, const List<Ptr<MailArmyInfo>>& armys, const Window& window) {
  // The size is set first because ItemUsed is read afterwards; the loop still stops at the shorter
  // of the two lists.
  grid->SetCount(armys.Count());
  for (int i = 0; i < armys.Count() && i < grid->ItemUsed.Count(); ++i) {
    const auto block = grid->ItemUsed[i]->Get<SearchSoldierGroup>();
    // The null test comes first, so IsShowArmy never gets a missing army. SetData then receives
    // null and hides the block.
    if (block) block->SetData(armys[i], armys[i] && window.IsShowArmy(*armys[i]));
  }
}

void SetHead(const Ref<Image>& image, std::string_view head) { image->SetSprite(UIUtils::GetIconByString(head)); }

void MoveToEnd(const Ref<Button>& button) {
  // Becomes the last child of its parent, behind all its siblings. A window without this button is
  // accepted.
  if (button) button->node->SetAsLastSibling();
}

}  // namespace

// ---- One army

void SearchSoldierGroup::OnCreate() {
  if (!nameLbl) return;
  // Has to be read before SetData overwrites the label. The caption is cut after the first of two
  // spaces in a row: "Army  Name" has its gap at 4, so five characters, "Army " with one space,
  // are kept. A caption without such a gap gives an empty prefix, and the name then stands alone.
  const std::string caption = nameLbl->Value();
  const size_t gap = caption.find("  ");
  prefix_ = gap == std::string::npos ? std::string() : caption.substr(0, gap + 1);
}

void SearchSoldierGroup::SetData(Ptr<MailArmyInfo> data, bool show) {
  mailData = std::move(data);
  const bool hasGroups = mailData && !mailData->Sold.empty();
  // A block reused after an army without groups shows again.
  node->SetActive(hasGroups);
  if (!hasGroups) return;
  if (nameLbl) {
    // Rich text is turned off before the name goes in, so that tags in an owner's name show as
    // plain characters and do not style the label.
    nameLbl->SetRichText(false);
    nameLbl->SetText(prefix_ + UIUtils::CleanPlayerText(mailData->Name));
  }
  gridCount->SetCount(mailData->Sold.Count());
  for (int i = 0; i < mailData->Sold.Count() && i < gridCount->ItemUsed.Count(); ++i) {
    const auto view = gridCount->ItemUsed[i]->Get<SoldierItemBase>();
    const Ptr<GroupInfo>& group = mailData->Sold[i];
    if (!view) continue;
    // A hidden group still takes a cell and gets -1 for hero, soldier and number. The reader can
    // therefore count the groups of an army without learning what is in them. A null group is
    // treated the same way even when the army may be shown.
    if (show && group) {
      view->SetData(group->HeroId, group->SoldId, group->SoldNum);
    } else {
      view->SetData(-1, -1, -1);
    }
  }
  // Heights are set once the cells are in place; earlier they would fit the army shown before.
  if (teamFitter) teamFitter->SetHeight();
  if (teamPanelFitter) teamPanelFitter->SetHeight();
}

// ---- A lord's city

void SearchWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  AddListener();
  data.cordBtn->onClick.Add(this, &SearchWindow::CordBtn);
}

void SearchWindow::OnDestroy() {
  RemoveListener();
  // Removed with the same object and method as in OnCreate, before the base class ends its part,
  // so the button keeps no handler to this window.
  data.cordBtn->onClick.Remove(this, &SearchWindow::CordBtn);
  MailBaseWindow::OnDestroy();
}

void SearchWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  specialMailData = specialMail ? specialMail->Zhencha : nullptr;
  if (!specialMailData || !mailData) {
    FinishWindow();
    return;
  }
  const SpecialMailZhencha& report = *specialMailData;
  data.timeLbl->SetText(Time(mailData->Time, kLongTime));
  data.lvLbl->SetText(Format("{0}", report.Level));
  data.vipLbl->SetText(Format("{0}", report.VipLevel));
  // The names of the lord and of the gang go through SetPlayerText, while numbers and table texts
  // are set directly.
  UIUtils::SetPlayerText(data.nameLbl, report.TarName);
  data.cordLbl->SetText(Cord(report.Posx, report.Posy));
  UIUtils::SetPlayerText(data.partyLbl, report.GangName);
  data.buildLbl->SetText(Format(ToLanguage(kKeepLevel), report.CityLevel));
  data.fightLbl->SetText(Format("{0}", report.Power));
  SetHead(data.headImg, report.Head);
  data.cityDefenceLbl->SetText(Format("({0}/{1})", report.CityValue, report.CityValueMax));
  const auto amount = [&](int value) {
    return report.Chaju < 0 ? std::string(kUnknown) : UIUtils::ResourceFormat(value);
  };
  data.woodItem->SetData(kWood, amount(report.Wood));
  data.foodItem->SetData(kFood, amount(report.Food));
  data.ironItem->SetData(kIron, amount(report.Iron));
  data.stoneItem->SetData(kStone, amount(report.Stone));
  data.enemyNum->SetText(Concat("(", TroopText(TotalTroops(report.Armys), report.Chaju), ")"));
  // The second argument is the Type to look for in Kejis: 1, 2 and 3 for the three labels in turn.
  data.armyScienceLbl->SetText(ScienceText(report.Kejis, 1, report.Chaju));
  data.developScienceLbl->SetText(ScienceText(report.Kejis, 2, report.Chaju));
  data.assistantScienceLbl->SetText(ScienceText(report.Kejis, 3, report.Chaju));
  FillArmies(data.gridCount, report.Armys, *this);
  MoveToEnd(deleteBtn);
  // Comes last, so that the size follows the new texts and army blocks.
  if (data.sizeFitter) data.sizeFitter->Change();
}

void SearchWindow::AddListener() { MailBaseWindow::AddListener(); }

void SearchWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void SearchWindow::CordBtn() {
  if (specialMailData) WorldMapControl::Instance().EnterWorldMap(specialMailData->Posx, specialMailData->Posy, true);
}

bool SearchWindow::IsShowArmy(const MailArmyInfo& info) const {
  if (!specialMailData) return false;
  const int chaju = specialMailData->Chaju;
  // An army that bears the city lord's name opens from Chaju 6, the others from 11. At 8 the
  // lord's own army is shown and an army of another name is hidden; at 11 both are shown.
  return (info.Name == specialMailData->TarName && chaju > 5) || chaju > 10;
}

std::string SearchWindow::TroopText(int total, int chaju) {
  // Up to 1 the total is unknown, from 2 to 5 it is given in the words of GetSoldierCountDecs, and
  // from 6 as a formatted number. The total covers every army, including those whose groups
  // IsShowArmy still hides.
  if (chaju <= 1) return std::string(kUnknown);
  if (chaju <= 5) return UIUtils::GetSoldierCountDecs(total);
  return UIUtils::ResourceFormat(total);
}

std::string SearchWindow::ScienceText(const List<Ptr<MailKejiInfo>>& kejis, int type, int chaju) {
  // Below 16 nothing is told. From 16 on, a type without an entry reads "0", which means none and
  // not unknown. Null entries are passed over in the search.
  if (chaju < 16) return std::string(kUnknown);
  const Ptr<MailKejiInfo> found = kejis.Find([&](const Ptr<MailKejiInfo>& keji) { return keji && keji->Type == type; });
  return Format("{0}", found ? found->Num : 0);
}

// ---- A city of the map

void SearchOtherWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  // Taken while the image still has the template's picture, before the first ShowData can replace
  // it.
  unknownCity_ = data.headImg->GetSprite();
  AddListener();
  data.cordBtn->onClick.Add(this, &SearchOtherWindow::CordBtn);
}

void SearchOtherWindow::OnDestroy() {
  RemoveListener();
  data.cordBtn->onClick.Remove(this, &SearchOtherWindow::CordBtn);
  MailBaseWindow::OnDestroy();
}

void SearchOtherWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  specialMailData = specialMail ? specialMail->ZhenchaCity : nullptr;
  if (!specialMailData || !mailData) {
    FinishWindow();
    return;
  }
  const SpecialMailZhCCity& report = *specialMailData;
  data.timeLbl->SetText(Time(mailData->Time, kLongTime));
  data.cordLbl->SetText(Cord(report.X, report.Y));
  const Maybe<const MapCityDefine> city = ToMapCityDefine(report.CityID);
  data.nameLbl->SetText(city ? ToLanguage(city->NameId) : std::string(kUnknown));
  UIUtils::SetPlayerText(data.partyLbl, report.Holdname);
  // The view shows one report after another: a city that the tables do not know keeps no earlier report's picture.
  const Ref<Sprite> icon = city ? AC_UI::GetAssetFromUI<Sprite>(city->Icon) : nullptr;
  // The fallback also covers a city that has a row but whose icon is not found.
  data.headImg->SetSprite(icon ? icon : unknownCity_);
  data.enemyNum->SetText(Concat("(", TroopText(TotalTroops(report.Armys), report.Chaju), ")"));
  FillArmies(data.gridCount, report.Armys, *this);
  MoveToEnd(deleteBtn);
}

void SearchOtherWindow::AddListener() { MailBaseWindow::AddListener(); }

void SearchOtherWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void SearchOtherWindow::CordBtn() {
  if (specialMailData) WorldMapControl::Instance().EnterWorldMap(specialMailData->X, specialMailData->Y, true);
}

// One step for all armies, from Chaju 6 up, whoever owns them. The parameter is unused but lets
// FillArmies call both windows in the same way.
bool SearchOtherWindow::IsShowArmy(const MailArmyInfo&) const { return specialMailData && specialMailData->Chaju > 5; }

std::string SearchOtherWindow::TroopText(int total, int chaju) {
  // The steps differ from those of SearchWindow: unknown up to 0, words from 1 to 8, a formatted
  // number from 9. Between 6 and 8 the groups are already shown while the total is still in words.
  if (chaju <= 0) return std::string(kUnknown);
  if (chaju <= 8) return UIUtils::GetSoldierCountDecs(total);
  return UIUtils::ResourceFormat(total);
}

// ---- Scouted by another lord

void BeSearchedWindow::OnCreate() {
  MailBaseWindow::OnCreate();
  AddListener();
  data.selfCordBtn->onClick.Add(this, &BeSearchedWindow::SelfCordBtn);
  data.targetCordBtn->onClick.Add(this, &BeSearchedWindow::TargetCordBtn);
}

void BeSearchedWindow::OnDestroy() {
  RemoveListener();
  data.selfCordBtn->onClick.Remove(this, &BeSearchedWindow::SelfCordBtn);
  data.targetCordBtn->onClick.Remove(this, &BeSearchedWindow::TargetCordBtn);
  MailBaseWindow::OnDestroy();
}

void BeSearchedWindow::ShowData(Ptr<MailInfo> mailInfo, Ptr<SpecialMail> special, bool show) {
  MailBaseWindow::ShowData(std::move(mailInfo), std::move(special), show);
  specialMailData = specialMail ? specialMail->Bezhencha : nullptr;
  if (!specialMailData || !mailData) {
    FinishWindow();
    return;
  }
  const SpecialMailBeiZhencha& report = *specialMailData;
  SetHead(data.headImg, report.Head);
  UIUtils::SetPlayerText(data.nameLbl, report.TarName);
  UIUtils::SetPlayerText(data.partyLbl, report.GangName);
  // The whole message goes into selflbl, so these optional labels are emptied and no template text
  // stays beside it. The sentence takes GangName, TarName, the scout's place and the player's own
  // place as its arguments 0 to 3.
  for (const Ref<Text>& label : {data.targetLbl, data.targetCordLbl, data.selfCordLbl}) {
    if (label) label->SetText("");
  }
  // The line is rich text of ours; the scout's names in it open no tag.
  data.selflbl->SetText(Format(ToLanguage(kScoutedBy), UIUtils::PlayerTextInRich(report.GangName),
                               UIUtils::PlayerTextInRich(report.TarName), Format("({0},{1})", report.Posx, report.Posy),
                               Format("({0},{1})", report.Myposx, report.Myposy)));
  data.timeLbl->SetText(Time(mailData->Time, kShortTime));
  data.warningLbl->SetText(UIUtils::GetTipsById(kScoutWarning));
}

void BeSearchedWindow::AddListener() { MailBaseWindow::AddListener(); }

void BeSearchedWindow::RemoveListener() { MailBaseWindow::RemoveListener(); }

void BeSearchedWindow::SelfCordBtn() {
  if (specialMailData) {
    // Goes to the player's own place, the last one in the sentence; TargetCordBtn goes to Posx and
    // Posy, the scout's place.
    WorldMapControl::Instance().EnterWorldMap(specialMailData->Myposx, specialMailData->Myposy, true);
  }
}

void BeSearchedWindow::TargetCordBtn() {
  if (specialMailData) WorldMapControl::Instance().EnterWorldMap(specialMailData->Posx, specialMailData->Posy, true);
}

}  // namespace game

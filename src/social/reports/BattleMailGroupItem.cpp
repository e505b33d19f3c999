/*
 * Fills the rows a battle report is built from: an engagement with its two grids of squares, the
 * effects in force for a side, and small analysis rows. A list hands each grid row its entry as
 * std::any through ShowData; the row unwraps it, writes its labels and then refits its height. An
 * engagement row is the centre: it fills both troop grids, collects the hero ids of each side and
 * passes them to its two effect panels, then sets its starting fold. Heights are settled from the
 * inside out, and a fold ends with OnHeightChange so that the owner can refit what surrounds the
 * row.
 */
#include "social/reports/BattleMailGroupItem.h"

#include "assets/AC_UI.h"
#include "battle/view/GameplayController.h"
#include "common/text/Format.h"
#include "config/army/Armies.h"
#include "config/heroes/Heroes.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "protocol/social/Reports.h"
#include "ui/helpers/HeroBonds.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ColorUtils.h"
#include "ui/widgets/Fitters.h"
#include "ui/widgets/UISelectGroup.h"

namespace game {

// In these declarations a reference under FIELDS is used below without a null check, while one
// under OPTIONAL is reached through a check or a helper that makes one. Moving a name from FIELDS
// to OPTIONAL therefore needs a check wherever it is used.
COMPONENT(BattleMailTeamItem, UIGridItemBase,
          OPTIONAL(headIconImg, headBgImg, nameTxt, lvTxt, loyalty, exp, soldierName, soldierCount, hurtSoldier,
                   diedSoldier, lastSoldier, bgObj));
COMPONENT(BattleMailEffectDescItem, UIGridItemBase, FIELDS(desc), OPTIONAL(fitter));
COMPONENT(BattleMailEffectItem, Component, FIELDS(relationGrid, texinGrid, formationGrid),
          OPTIONAL(relationTitle, texinTitle, formationTitle, relationFitter, texinFitter, formationFitter, fitter));
COMPONENT(BattleMailGroupItem, UIGridItemBase,
          FIELDS(titleTxt, selfNameTxt, targetNameTxt, replayBtn, foldBtn, selfTeamGrid, targetTeamGrid),
          OPTIONAL(foldSelect, titleSelf, titleTarget, selfFitter, targetFitter, fitter, selfEffect, enemyEffect));
COMPONENT(BattleMailAnalysisItem, Component, OPTIONAL(SelfLbl, TargetLbl));
RECORD(BattleMailAtributeItem::Data, OPTIONAL(nameTxt, countTxt, addTxt));
COMPONENT(BattleMailAtributeItem, Component, OPTIONAL(data));
COMPONENT(MailAnalysisSetItem, UIGridItemBase, OPTIONAL(content, fitter));
COMPONENT(MailAnalysisTitleNumItem, Component, OPTIONAL(title, num));
COMPONENT(MailAnalysisArmyItem, UIGridItemBase);

namespace {

constexpr TextId kHeroLevel{10603};
constexpr TextId kEngagement{11061};
constexpr int kUnfolded = 1, kFolded = 2;
constexpr std::string_view kUnknown = "???";

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a wrong entry
// ends up as a null record. The match is exact: the entry must hold a Ptr<T>, not a T or a pointer
// to a related type.
template <class T>
Ptr<T> EntryOf(const std::any& data) {
  if (const auto* entry = std::any_cast<Ptr<T>>(&data)) return *entry;
  return nullptr;
}

void SetLabel(const Ref<Text>& label, std::string_view text) {
  if (label) label->SetText(text);
}

void Show(const Ref<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}

void Refit(const Ref<UIContentHeightFitter>& fitter) {
  if (fitter) fitter->SetHeight();
}

}  // namespace

// ---- A square of troops

void BattleMailTeamItem::ShowData(const std::any& data) {
  teamInfo = EntryOf<SquareFightInfo>(data);
  SetData();
}

void BattleMailTeamItem::SetData() {
  SetHeroInfo();
  if (!teamInfo) return;
  SetLabel(loyalty, LoyaltyText(teamInfo->AddLoyalty));
  SetLabel(exp, ExpText(teamInfo->AddExp));
  const Maybe<const SoldierDefine> soldier = ToSoldierDefine(teamInfo->SqoConfigId);
  SetLabel(soldierName, soldier ? ToLanguage(soldier->NameId) : std::string());
  SetLabel(soldierCount, Format("{0}", teamInfo->AllSold));
  SetLabel(hurtSoldier, Format("{0}", teamInfo->HurtSold));
  SetLabel(diedSoldier, Format("{0}", teamInfo->DieSold));
  SetLabel(lastSoldier, Format("{0}", teamInfo->SoldNum));
}

// A square that no hero led (a monster's or a boss's) shows its soldiers in the hero's place, as a hero's portrait
// does without a hero: their picture in the first grade's frame, their name and their level.
void BattleMailTeamItem::SetHeroInfo() {
  if (!teamInfo) return;
  const Maybe<const HeroDefine> hero = ToHeroDefine(teamInfo->HeroConfigId);
  // The soldier is looked up just when there is no hero, so below a non-null soldier also means
  // that the square had no hero.
  const Maybe<const SoldierDefine> soldier =
      hero ? Maybe<const SoldierDefine>() : ToSoldierDefine(teamInfo->SqoConfigId);
  const std::string head = hero ? hero->HeadIcon : soldier ? soldier->IconName : std::string();
  if (headIconImg && !head.empty()) {
    if (const Ref<Sprite> sprite = AC_UI::GetAssetFromUI<Sprite>(head)) headIconImg->SetSprite(sprite);
  }
  if (headBgImg && (hero || soldier)) {
    headBgImg->SetSprite(UIUtils::GetItemIconBgByQuatity(hero ? hero->Grade : 1, UIUtils::ItemIconType::Hero));
  }
  SetLabel(nameTxt, hero ? ToLanguage(hero->NameId) : soldier ? ToLanguage(soldier->NameId) : std::string());
  // The soldier's own level steps in when the report gives no usable one: without a hero, HeroLv 0
  // and a soldier of level 5 show 5, while HeroLv 8 shows 8. With a hero, HeroLv is shown as it
  // came.
  const int level = !hero && soldier && teamInfo->HeroLv < 1 ? soldier->Level : teamInfo->HeroLv;
  SetLabel(lvTxt, Format(ToLanguage(kHeroLevel), level));
}

void BattleMailTeamItem::SetBgObj(bool active) { Show(bgObj, active); }

// A negative number brings its own minus sign, so just the plus is added by hand: 3 gives "+3", 0
// gives "+0" and -2 gives "-2".
std::string BattleMailTeamItem::LoyaltyText(int addLoyalty) {
  const bool gain = addLoyalty >= 0;
  return ColorUtils::withColor(Format("{0}{1}", gain ? "+" : "", addLoyalty),
                               gain ? ColorUtils::GREEN : ColorUtils::RED);
}

std::string BattleMailTeamItem::ExpText(int addExp) { return Format("{0}{1}", addExp > 0 ? "+" : "", addExp); }

// ---- Effects in force

void BattleMailEffectDescItem::ShowData(const std::any& str) {
  const auto* line = std::any_cast<std::string>(&str);
  desc->SetText(line ? *line : std::string());
  Refit(fitter);
}

// The ids are seen from the panel's own side: selfs are the heroes of the side it describes,
// enemys those of the other. All three lists must be stored before the Set methods run, since
// these read the members, and the outer fitter comes last because it depends on the heights of the
// sections.
void BattleMailEffectItem::ShowData(List<int> selfIds, List<int> enemyIds, List<int> formationIds) {
  selfs = std::move(selfIds);
  enemys = std::move(enemyIds);
  formations = std::move(formationIds);
  SetRelation();
  SetTexin();
  SetFormation();
  Refit(fitter);
}

void BattleMailEffectItem::SetRelation() {
  FillSection(UIUtils::GetHeroRelationDesc(selfs, enemys), relationTitle, relationGrid, relationFitter);
}

void BattleMailEffectItem::SetTexin() {
  FillSection(UIUtils::GetValidTeXinDescByArmyIDs(selfs), texinTitle, texinGrid, texinFitter);
}

void BattleMailEffectItem::SetFormation() {
  List<std::string> lines;
  for (const int id : formations) {
    // An id without a row in the formation table adds no line, so a list of unknown ids hides the
    // section just as an empty list does.
    if (const Maybe<const FomationDefine> row = ToFormationDefine(id)) lines.push_back(ToLanguage(row->DesId));
  }
  FillSection(lines, formationTitle, formationGrid, formationFitter);
}

// The grid is filled even when there are no lines, because a count of zero is what removes the
// lines of the previous engagement from a reused panel. The section is refitted after the fill,
// when its new number of lines is known.
void BattleMailEffectItem::FillSection(const List<std::string>& lines, const Ref<Node>& title,
                                       const Ref<UIGridCount>& grid, const Ref<UIContentHeightFitter>& sectionFitter) {
  Show(title, !lines.empty());
  if (sectionFitter) sectionFitter->node->SetActive(!lines.empty());
  grid->SetCount(AC_UI::Items::BattleMailEffectDescItem, lines);
  Refit(sectionFitter);
}

// ---- An engagement

void BattleMailGroupItem::OnEnable() {
  // Rows come back from the pool: each carries its two handlers once.
  replayBtn->onClick.RemoveAll(this);
  foldBtn->onClick.RemoveAll(this);
  replayBtn->onClick.Add(this, &BattleMailGroupItem::Replay);
  foldBtn->onClick.Add(this, &BattleMailGroupItem::Fold);
}

void BattleMailGroupItem::OnDisable() {
  replayBtn->onClick.RemoveAll(this);
  foldBtn->onClick.RemoveAll(this);
}

void BattleMailGroupItem::ShowData(const std::any& data) {
  armyInfo = EntryOf<ArmyFightInfo>(data);
  // The index counts from 0 and the title from 1, so the row at index 0 is titled as engagement 1.
  titleTxt->SetText(Format(ToLanguage(kEngagement), index + 1));
  if (!armyInfo) return;
  // Army names are the players' own.
  UIUtils::SetPlayerText(selfNameTxt, armyInfo->OneName);
  UIUtils::SetPlayerText(targetNameTxt, armyInfo->TwoName);
  FillTeam(selfTeamGrid, armyInfo->SquareInfoOne);
  FillTeam(targetTeamGrid, armyInfo->SquareInfoTwo);
  const List<int> own = HeroIds(armyInfo->SquareInfoOne);
  const List<int> enemy = HeroIds(armyInfo->SquareInfoTwo);
  List<int> ownFormations, enemyFormations;
  // An id of 0 or less stands for no formation; the list then stays empty and the panel hides that
  // section.
  if (armyInfo->OneFormationId > 0) ownFormations.push_back(armyInfo->OneFormationId);
  if (armyInfo->TwoFormationId > 0) enemyFormations.push_back(armyInfo->TwoFormationId);
  if (selfEffect) selfEffect->ShowData(own, enemy, ownFormations);
  // The enemy panel gets the same two hero lists in swapped order, so that its bonds are worked
  // out from the enemy's point of view.
  if (enemyEffect) enemyEffect->ShowData(enemy, own, enemyFormations);
  Refit();
  // Fold() flips the flag before applying it, so the opposite of the wanted state is set here.
  // Index 0 sets true and ends unfolded; index 1 and later set false and end folded. Assigning the
  // flag on each fill also drops the state a reused row had from an earlier report.
  fold = index < 1;
  Fold();
}

void BattleMailGroupItem::Replay() {
  if (armyInfo) GameplayController::PlayRecord(armyInfo->FightLog);
}

// Serves both as the click handler and as the last step of ShowData. The parts are shown or hidden
// before Refit, so the fitters measure the new state, and OnHeightChange comes last so that the
// listener finds this row's height already settled.
void BattleMailGroupItem::Fold() {
  fold = !fold;
  if (foldSelect) foldSelect->Show(fold ? kFolded : kUnfolded);
  for (const Ref<Node>& part : {titleSelf, titleTarget, selfTeamGrid->node, targetTeamGrid->node}) Show(part, !fold);
  Refit();
  OnHeightChange();
}

// Null squares are skipped. Squares led by heroes 7, 9 and 7 give the list 7, 9, so a hero leading
// two squares counts once for the effects.
List<int> BattleMailGroupItem::HeroIds(const List<Ptr<SquareFightInfo>>& squares) {
  List<int> ids;
  for (const Ptr<SquareFightInfo>& square : squares) {
    if (square && !ids.Contains(square->HeroConfigId)) ids.push_back(square->HeroConfigId);
  }
  return ids;
}

void BattleMailGroupItem::FillTeam(const Ref<UIGridCount>& grid, const List<Ptr<SquareFightInfo>>& squares) {
  grid->SetCount(AC_UI::Items::BattleMailTeamItem, squares);
  for (int i = 0; i < grid->ItemUsed.Count(); ++i) {
    // Rows 0, 2, 4 and so on get the background. It is set either way, since a reused row may have
    // held a place of the other parity.
    if (const auto row = grid->ItemUsed[i]->Get<BattleMailTeamItem>()) row->SetBgObj(i % 2 == 0);
  }
}

void BattleMailGroupItem::Refit() {
  // The namespace must be spelled out: inside this class the name Refit finds the member without
  // parameters and hides the helper. The two team fitters go before the outer one that depends on
  // them.
  game::Refit(selfFitter);
  game::Refit(targetFitter);
  game::Refit(fitter);
}

// ---- Analysis rows

void BattleMailAnalysisItem::OnCreate() {
  for (const Ref<Node>& child : node->Children()) {
    const Ref<Text> text = child->Get<Text>();
    if (!text) continue;
    if (!SelfLbl && child->Name().find("Self") != std::string::npos) {
      SelfLbl = text;
    } else if (!TargetLbl && child->Name().find("Target") != std::string::npos) {
      TargetLbl = text;
    }
  }
}

void BattleMailAnalysisItem::SetData(int self, int target, bool hide) {
  // With hide set, the own number alone decides: 0 or kMissing hides the row even if the target
  // has a number. Without hide, the row's visibility is left untouched.
  if (hide) node->SetActive(self != 0 && self != kMissing);
  const auto number = [](int value) { return value == kMissing ? std::string(kUnknown) : Format("{0}", value); };
  SetLabel(SelfLbl, number(self));
  SetLabel(TargetLbl, number(target));
}

void BattleMailAtributeItem::OnCreate() { Property(); }

void BattleMailAtributeItem::Show(std::string_view name, int count, int add) {
  // An empty name leaves the name label as it is, so a caller can update just the numbers.
  if (!name.empty()) SetLabel(data.nameTxt, name);
  SetLabel(data.countTxt, Format("{0}", count));
  if (add == 0) {
    SetLabel(data.addTxt, "");
    return;
  }
  // The change reads as the count with the change's sign.
  SetLabel(data.addTxt, ColorUtils::withColor(Format("{0}{1}", add > 0 ? "+" : "-", count),
                                              add > 0 ? ColorUtils::GREEN : ColorUtils::RED));
}

// Names are compared in lower case and tested in the order name, count, add, so "AddCount" is
// taken as the count. A later match replaces an earlier one.
void BattleMailAtributeItem::Property() {
  const auto visit = [this](const Ref<Node>& at) {
    const Ref<Text> text = at->Get<Text>();
    if (!text) return;
    std::string name = at->Name();
    // tolower is undefined for negative values other than EOF, hence the unsigned char parameter
    // for names with bytes above 127.
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (name.find("name") != std::string::npos) {
      data.nameTxt = text;
    } else if (name.find("count") != std::string::npos) {
      data.countTxt = text;
    } else if (name.find("add") != std::string::npos) {
      data.addTxt = text;
    }
  };
  List<Ref<Node>> pending{node};
  while (!pending.empty()) {
    const Ref<Node> at = pending.front();
    pending.erase(pending.begin());
    visit(at);
    const List<Ref<Node>> children = at->Children();
    // Putting the children at the front makes the walk depth first: with children A and B, where A
    // holds C, the order is the row, A, C, B. Appending them instead would change which of several
    // matching texts comes last and so is kept.
    pending.insert(pending.begin(), children.begin(), children.end());
  }
}

void MailAnalysisSetItem::ShowData(const std::any& data) {
  const auto* text = std::any_cast<std::string>(&data);
  SetLabel(content, text ? *text : std::string());
  Refit(fitter);
}

void MailAnalysisTitleNumItem::ShowData(std::string_view titleText, std::string_view number) {
  SetLabel(title, titleText);
  SetLabel(num, number);
}

}  // namespace game

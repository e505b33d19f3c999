/*
 * Runs the slot roll that deals five heroes and lets the player take them. Open asks the server
 * how far the roll has come and shows either the face-down cards with the pool's heroes or the
 * five already dealt. Roll turns the cards down, ChangeHero fetches five new heroes and ShowState1
 * deals them one after another, presenting one in a window of its own; Accept asks and then takes
 * them all. Cards, places and heroes are matched by index throughout, and a cover over the buttons
 * is held while a roll or a deal runs. In test mode local replies stand in for the server's panel
 * and roll.
 */
#include "heroes/recruit/RollTigerWindow.h"

#include <algorithm>
#include <map>
#include <optional>

#include "assets/AC_UI.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/ParseExcelStringTool.h"
#include "common/text/Strings.h"
#include "common/value/RandomUtils.h"
#include "config/heroes/Heroes.h"
#include "config/heroes/Recruiting.h"
#include "config/items/Items.h"
#include "config/store/ConfigFacade.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/core/Reset.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/tasks/PressContext.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/model/HeroTrainManager.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "items/ItemManager.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "protocol/app/Session.h"
#include "protocol/heroes/Heroes.h"
#include "protocol/heroes/Recruiting.h"
#include "ui/effects/UISpecialEffect.h"
#include "ui/framework/CoverWhile.h"
#include "ui/framework/UISortingOrder.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowView.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"

namespace game {

COMPONENT(RollTigerItem, Component,
          FIELDS(front, back, heroHeadImg, colorBgImg, nameTxt, wuli, zhili, zhengzheng, meili, tongshuai, dao, qiang,
                 gong, qi, colorBgImgs, particularOrder1, particularOrder2, thisOrder, ownedMark, ownedTxt),
          OPTIONAL(rotateCurve, allTime), ACTIONS(RotateCardItem));
COMPONENT(RollTigerWindow, WindowBase,
          FIELDS(cardMidPosition, posiPositions, BtnMask, itemMod, heroHeadMod, StartGrayButton, state0FollowObj,
                 state1FollowObj, TaskTxt),
          OPTIONAL(heroGain, quikRotateTime, slowRotateTime, cardShakAnimationTime, cardShakDistance,
                   cardShakAnimationCurveX, cardShakAnimationCurveY, cardShakAnimationShakCurveX,
                   cardShakAnimationShakCurveY, cardShakAnimationCurveScale, mianHeroPoolId, testTime, testIsToFront),
          ACTIONS(OnReRollBtnClick, OnStartBtnClick, FinishWindow));

namespace {

constexpr TextId kStageOfHero{14970}, kAskTake{14982}, kFailed{10390}, kOwnedShards{14984}, kOwnedAmong{14985};
constexpr int kCards = 5;
// Stage values are text ids, so a hero without a stage needs a value that is not taken for one.
constexpr int kNoStage = -1000;
constexpr int kNotDealt = 0, kDealt = 1, kFinished = 2;
// The dealt cards lie at order 0 and their effects at 1 to 5, because SetParticularOrder adds 1 to
// the index. The main card at 7 and its effects at 9 therefore stand above all of them.
constexpr int kMainCardOrder = 7, kMainEffectOrder = 8;
constexpr int kTestHero = 10001;

void Tip(std::string_view text) { UIUtils::SimpleTips(text, 0.6f, 1.2f); }

// Hero id to the name text of the first stage that lists it; made at its first use, for the whole run.
engine::Resettable<std::optional<std::map<int, int>>> heroIdMapTaskId;

// The first row that lists a hero wins: with "10001,10002" in one row and "10002,10003" in the
// next, 10002 keeps the name of the first. A part that is not a number is logged and skipped, and
// the rest of its row still counts.
const std::map<int, int>& StageNames() {
  if (*heroIdMapTaskId) return **heroIdMapTaskId;
  std::map<int, int>& names = heroIdMapTaskId->emplace();
  for (const auto& row : TableLoader::Config().TiggerHero()) {
    for (const std::string& part : Split(row->Hero, ',')) {
      const std::optional<int> heroId = TryParseInt(Trim(part));
      if (!heroId) {
        Log::Error("TiggerHero表的id={0}的hero配置有问题", row->Id);
        continue;
      }
      if (names.contains(*heroId)) {
        Log::Info("TiggerHero表的id={0}的hero 的{1}已经再之前的列中被配置", row->Id, *heroId);
        continue;
      }
      names[*heroId] = row->NameId;
    }
  }
  return names;
}

int GradeOf(int heroId) {
  const auto hero = TableLoaderExtension::ToHeroDefine(heroId);
  return hero ? hero->Grade : 0;
}

std::string ColoredName(int heroId) {
  const auto hero = TableLoaderExtension::ToHeroDefine(heroId);
  return hero ? UIUtils::GetColoredNameOfHero(*hero) : std::string{};
}

// What a hero drawn again comes as: its VisitConvert, "item:count".
std::pair<int, int> ShardsOf(int heroId) {
  // Only the first pair counts, so "2001:30,2002:5" gives item 2001 and count 30. An unknown hero
  // or an empty or unreadable text gives two zeros, which callers show as a count of 0.
  const auto hero = TableLoaderExtension::ToHeroDefine(heroId);
  const auto pairs = hero ? ParseExcelStringTool::GetIntVec2(hero->VisitConvert, ',', ':') : nullptr;
  if (!pairs || pairs->empty()) return {0, 0};
  return {pairs->front().x, pairs->front().y};
}

bool Owned(int heroId) { return GameDocument::Instance()->HeroTrainManager->GetHeroById(heroId) != nullptr; }

}  // namespace

// ---- A card

void RollTigerItem::Show(int heroId) {
  // The id is kept even when no row is found, since Accept reads it from the card; the face then
  // stays as it was.
  currentHeroId = heroId;
  const auto hero = TableLoaderExtension::ToHeroDefine(heroId);
  if (!hero) return;
  nameTxt->SetText(UIUtils::GetColoredNameOfHero(*hero));
  const HeroTrainManager& heroes = *GameDocument::Instance()->HeroTrainManager;
  // This pairing decides what each text shows, whatever its field is called: zhengzheng shows
  // Physical and meili shows Endurance.
  const std::array<std::pair<Ref<engine::Text>, propKey>, 5> attributes{{{wuli, propKey::Strength},
                                                                         {zhili, propKey::Intellect},
                                                                         {zhengzheng, propKey::Physical},
                                                                         {meili, propKey::Endurance},
                                                                         {tongshuai, propKey::Leader}}};
  for (const auto& [text, key] : attributes) text->SetText(std::to_string(heroes.GetBaseAttrVal(*hero, key)));
  heroHeadImg->SetSprite(UIUtils::GetIconByString(hero->HeadIcon));
  const auto document = GameDocument::Instance();
  UISpecialEffectExtension::SetMultiplyTex(heroHeadImg, AC_UI::GetAsset<Texture>(AC_UI::Items::Bar_CircleMask),
                                           document->ItemManager ? document->ItemManager->itemMatPool.get() : nullptr);
  // The grade is an index into the backgrounds. A grade outside the list leaves the present
  // picture, which on a reused card is that of the hero before.
  if (colorBgImgs.HasIndex(hero->Grade)) colorBgImg->SetSprite(UIUtils::GetIconByString(colorBgImgs[hero->Grade]));
  dao->SetText(hero->Dao);
  qiang->SetText(hero->Qiang);
  gong->SetText(hero->Gong);
  qi->SetText(hero->Qibing);
  particularOrder1->node->SetActive(hero->Grade == 11);
  particularOrder2->node->SetActive(hero->Grade == 9);
  // A hero the lord has already comes as its shards, and its card says so.
  const bool owned = Owned(heroId);
  ownedMark->SetActive(owned);
  if (owned) ownedTxt->SetText(FormatText(kOwnedShards, ShardsOf(heroId).second));
}

// Puts a side up at once, without a turn, and straightens both faces. It does not wait for a
// running turn, which would set the sides again when it ends.
void RollTigerItem::RotateQuik(bool toFront) {
  front->SetActive(toFront);
  back->SetActive(!toFront);
  front->SetLocalEuler(Vec3(0.f));
  back->SetLocalEuler(Vec3(0.f));
  isFront = toFront;
}

Task<> RollTigerItem::TogleRotate(bool toFront, float time, std::optional<double> since) {
  // A card still turning the other way would be taken for lying on the side it leaves.
  while (turning > 0) co_await NextFrame(this);
  // The side is read only after the wait, because isFront changes at the very end of a turn. A
  // card that already lies as wanted finishes here without using any time.
  if (isFront == toFront) co_return;
  co_await RotateCard(time, since);
}

// Turns the card to its other side, whichever is up. With `since` the time counts from that
// moment, so the first step may already be partway through; without it the turn starts on the next
// frame.
Task<> RollTigerItem::RotateCard(float time, std::optional<double> since) {
  // Counted before the first wait, so that Roll and TogleRotate see the turn as running as soon as
  // it is asked for.
  ++turning;
  if (!since) co_await NextFrame(this);
  node->SetLocalEuler(Vec3(0.f));
  const double t0 = since.value_or(engine::Time::Now());
  const bool wasFront = isFront;
  const Ref<Node> from = wasFront ? front : back;
  const Ref<Node> to = wasFront ? back : front;
  for (bool last = false; !last;) {
    // A time of 0 or less gives 1 at once, so the loop body runs a single time and the card just
    // changes sides.
    float t = time > 0 ? static_cast<float>((engine::Time::Now() - t0) / time) : 1.f;
    if (t >= 1) {
      t = 1;
      last = true;
    }
    // With a linear curve and a time of 0.4, 0.1 seconds give 45 degrees with the old face up, and
    // 0.2 seconds give 90 degrees, where the new face takes over.
    const float angle = rotateCurve(t) * 180.f;
    const bool turned = angle >= 90.f;
    from->SetActive(!turned);
    to->SetActive(turned);
    // Past the half turn the faces are seen from behind: unmirror them.
    const Vec3 scale(turned ? -1.f : 1.f, 1.f, 1.f);
    from->SetLocalScale(scale);
    to->SetLocalScale(scale);
    node->SetLocalEuler(Vec3(0.f, angle, 0.f));
    if (!last) co_await NextFrame(this);
  }
  // A mirrored face on a card turned by 180 degrees looks the same as a plain face at 0, so
  // resetting both together does not show and leaves the next turn a clean start.
  node->SetLocalEuler(Vec3(0.f));
  front->SetLocalScale(Vec3(1.f));
  back->SetLocalScale(Vec3(1.f));
  isFront = !wasFront;
  front->SetActive(isFront);
  back->SetActive(!isFront);
  --turning;
}

void RollTigerItem::RotateCardItem() { RotateCard(allTime); }

void RollTigerItem::SetParticularOrder(int order) {
  particularOrder1->order = order + 1;
  particularOrder1->SetOrder();
  particularOrder2->order = order + 1;
  particularOrder2->SetOrder();
}

void RollTigerItem::SetThisOder(int order) {
  thisOrder->order = order;
  thisOrder->SetOrder();
}

// ---- Opening

RollTigerWindow::RollTigerWindow() = default;
RollTigerWindow::~RollTigerWindow() = default;

void RollTigerWindow::Show(bool test) { Open(test); }

Task<> RollTigerWindow::Open(bool test) {
  isTest = test;
  StartGrayButton->SetStatus(true, true);
  // The pools outlive one opening: a later Open returns the cards in use and takes five again
  // instead of building new ones.
  if (!_itemPool) _itemPool = std::make_unique<GoPool<RollTigerItem>>(itemMod);
  _itemPool->RecycleAll();
  _cardList.clear();
  shownHeroes_.clear();
  if (!_heroHeadPool) _heroHeadPool = std::make_unique<GoPool<ItemShowView>>(heroHeadMod);

  Ptr<SC_GetTiggerHeroVisitPanle> panel;
  if (isTest) {
    panel = co_await TestGetPanel();
  } else {
    // An opening that the server leaves unanswered shows nothing: the window goes at the time-out, and a late panel
    // finds it gone.
    bool gaveUp = false;
    const engine::HeldWhileWaiting opening([this, &gaveUp] {
      gaveUp = true;
      FinishWindow();
    });
    const auto reply = co_await SendWithAwaiter<SC_GetTiggerHeroVisitPanle>(this, CS_GetTiggerHeroVisitPanle{}, true);
    // The time-out has already closed the window, so nothing more is done here, not even with a
    // reply that did arrive.
    if (gaveUp) co_return;
    if (!reply.IsSuccess()) {
      FinishWindow();
      co_return;
    }
    panel = reply.Result;
  }
  if (panel->State == kFinished) {
    Tip("finished");
    FinishWindow();
    co_return;
  }
  co_await EndOfFrame(this);
  // Card i takes place i and index i in the list, and ShowState1 gives it hero i. All five places
  // must exist in posiPositions.
  for (int i = 0; i < kCards; ++i) {
    const Ref<RollTigerItem> card = _itemPool->Get(true);
    card->pos = i;
    card->node->SetPosition(posiPositions[i]->Position());
    _cardList.push_back(card);
  }
  // A deal made before this opening is shown face up at once, without the slow turns or the
  // presentation.
  if (panel->State == kDealt) {
    co_await ShowState1(panel->Hero, true);
  } else if (panel->State == kNotDealt) {
    ShowState0();
  }
}

void RollTigerWindow::ShowState0() {
  state0FollowObj->SetActive(true);
  // Greyed again now that it is shown: a hidden button takes no look.
  StartGrayButton->SetStatus(true, true);
  state1FollowObj->SetActive(false);
  for (const auto& card : _cardList) card->RotateQuik(false);
  _heroHeadPool->RecycleAll();
  const auto pool =
      TableLoader::Config().TiggerHeroVisit().Find([&](const auto& row) { return row->Id == mianHeroPoolId; });
  if (!pool) {
    Log::Error("武将值ID为{0}的数据找不到", mianHeroPoolId);
    return;
  }
  const auto pairs = ParseExcelStringTool::GetIntVec2(pool->HeroPool, ',', ':');
  if (!pairs) return;
  for (const IntPair& pair : *pairs) {
    // Only heroes marked with 1 get a head in the preview: "10001:1,10002:0" shows 10001 alone.
    if (pair.y != 1) continue;
    const auto hero = TableLoaderExtension::ToHeroDefine(pair.x);
    if (!hero) continue;
    UIUtils::ShowHeroToItemShow(*hero, *_heroHeadPool->Get(true), -1);
  }
}

// ---- Rolling

void RollTigerWindow::OnReRollBtnClick() { Roll(); }

// The cover lasts until ChangeHero has ended, so the buttons stay blocked through the turn, the
// request and the whole deal.
Task<> RollTigerWindow::Roll() {
  const CoverWhile cover(BtnMask);
  TaskTxt->node->SetActive(false);
  // The turns are not awaited one by one, so all five run together. On a first roll the cards lie
  // face down already and each call ends at once.
  for (const auto& card : _cardList) card->TogleRotate(false, quikRotateTime);
  co_await WaitSeconds(quikRotateTime * 1.5f, this);
  // A long frame outlasts that wait: the five are dealt only once all lie face down.
  while (std::ranges::any_of(_cardList, [](const auto& card) { return card && card->turning > 0; })) {
    co_await NextFrame(this);
  }
  co_await ChangeHero();
}

Task<> RollTigerWindow::ChangeHero() {
  Ptr<SC_TiggerHeroRoll> roll;
  if (isTest) {
    roll = co_await TestRollHeroMes();
  } else {
    const auto reply = co_await SendWithAwaiter<SC_TiggerHeroRoll>(this, CS_TiggerHeroRoll{}, true);
    if (reply.IsSuccess()) roll = reply.Result;
  }
  if (!roll || roll->Result != 1) {
    Tip(ToLanguage(kFailed));
    RestoreAfterFailedRoll();
    co_return;
  }
  // ShowState1 reads a hero for each of the five cards, so a roll of another length is refused
  // here, where the old view can still be restored.
  if (roll->Show.Count() != kCards) {
    Log::Error("抽取的武将数量不是5个");
    RestoreAfterFailedRoll();
    co_return;
  }
  co_await ShowState1(roll->Show, false);
}

void RollTigerWindow::RestoreAfterFailedRoll() {
  // The cards were turned down for a roll that brought nothing: show what stood before, with live buttons once the
  // roll's cover goes with it.
  if (shownHeroes_.empty()) {
    ShowState0();
    return;
  }
  // The faces still hold the heroes of the last deal, because a card gets a new one only in
  // ShowState1; turning them up is enough.
  for (const auto& card : _cardList) card->RotateQuik(true);
  state1FollowObj->SetActive(true);
  TaskTxt->node->SetActive(true);
}

// Deals the five heroes. The list is taken by value because the deal goes on over many frames and
// the caller's reply need not last that long. With `quik` each card is simply put face up, without
// shake, presentation or turn.
Task<> RollTigerWindow::ShowState1(List<Ptr<TiggerHeroShow>> heroes, bool quik) {
  if (heroes.Count() != kCards || _cardList.Count() != kCards) {
    Log::Error("抽取的武将数量不是5个");
    co_return;
  }
  TaskTxt->node->SetActive(false);
  const CoverWhile cover(BtnMask);
  state0FollowObj->SetActive(false);

  int best = -1, bestGrade = 0, mainHero = 0;
  bool hasMain = false;
  for (int i = 0; i < kCards; ++i) {
    const int heroId = heroes[i]->HeroId;
    // The first card is taken whatever its grade, so `best` is a valid index even if no hero has a
    // row. Ties keep the earlier card: grades 8, 11, 11 choose the second.
    if (const int grade = GradeOf(heroId); best < 0 || grade > bestGrade) {
      best = i;
      bestGrade = grade;
    }
    // The last hero with a stage becomes the main one: if the second and the fourth card have one,
    // the fourth is presented. It is chosen apart from the best grade, which supplies the stage
    // text at the end.
    if (GetTaskIdOfHero(heroId) != kNoStage) {
      mainHero = heroId;
      hasMain = true;
    }
  }
  const int bestHero = heroes[best]->HeroId;
  if (!hasMain) {
    Log::Error("抽到的将领ID在TigerHero表中木有");
    mainHero = bestHero;
  }

  // The main card of an earlier roll still lies at the raised order, so all five are put back
  // before a new one is lifted.
  for (const auto& card : _cardList) card->SetThisOder(0);
  bool presented = false;
  // Each step of the deal begins where the one before it ended, not a frame later: a long frame that passes a step's
  // end carries the rest over, so the deal keeps its own time however far apart the frames come.
  double due = engine::Time::Now();
  // A step of 0.5 begun at 10.0 and noticed at 10.6 moves `due` to 10.5, so the next step is
  // already 0.1 in. Taking the smaller value keeps `due` out of the future when a step ended
  // early, as a turn does on a card that is already face up.
  const auto stepped = [&due](float length) { due = std::min(engine::Time::Now(), due + length); };
  for (int i = 0; i < kCards; ++i) {
    const Ref<RollTigerItem> card = _cardList[i];
    const int heroId = heroes[i]->HeroId;
    // The face is filled while the card still lies on its back, so the turn reveals a finished
    // picture.
    card->Show(heroId);
    card->SetParticularOrder(i);
    if (quik) {
      card->RotateQuik(true);
      continue;
    }
    // If the roll brings the main hero twice, only the first of the two cards is presented.
    if (heroId == mainHero && !presented) {
      card->SetThisOder(kMainCardOrder);
      card->SetParticularOrder(kMainEffectOrder);
      co_await ShowCardShakAni(card, due);
      stepped(cardShakAnimationTime);
      co_await ShowHeroModel(heroId);
      // The presentation is a window of its own, closed in its own time.
      due = engine::Time::Now();
      presented = true;
    }
    // The shake leaves the main card in the middle and scaled, so it goes back to its place and
    // size before it turns.
    card->node->SetPosition(posiPositions[i]->Position());
    card->node->SetLocalScale(Vec3(1.f));
    co_await card->TogleRotate(true, slowRotateTime, due);
    stepped(slowRotateTime);
  }
  shownHeroes_ = heroes;
  state1FollowObj->SetActive(true);
  const int stage = GetTaskIdOfHero(bestHero);
  TaskTxt->SetText(FormatText(kStageOfHero, stage == kNoStage ? std::string{} : ToLanguage(stage)));
  TaskTxt->node->SetActive(true);
}

Task<> RollTigerWindow::ShowCardShakAni(Ref<RollTigerItem> card, std::optional<double> since) {
  // Only the order among the siblings changes here; _cardList keeps its own order, so the index of
  // the card stays valid.
  card->node->SetAsLastSibling();
  const double t0 = since.value_or(engine::Time::Now());
  const Vec3 start = card->node->Position();
  const Vec3 aim = cardMidPosition->Position();
  for (bool last = false; !last;) {
    float t = cardShakAnimationTime > 0 ? static_cast<float>((engine::Time::Now() - t0) / cardShakAnimationTime) : 1.f;
    if (t >= 1) {
      t = 1;
      last = true;
    }
    // The card is in the middle by half time; it shakes and grows the whole way.
    const float u = std::min(2 * t, 1.f);
    card->node->SetPosition(
        {start.x + (aim.x - start.x) * cardShakAnimationCurveX(u) + cardShakDistance * cardShakAnimationShakCurveX(t),
         start.y + (aim.y - start.y) * cardShakAnimationCurveY(u) + cardShakDistance * cardShakAnimationShakCurveY(t),
         0});
    card->node->SetLocalScale(cardShakAnimationCurveScale(t));
    // When timed from `since`, the last step returns in the same frame, so the next step of the
    // deal is not held back; otherwise one more frame passes.
    if (!last || !since) co_await NextFrame(this);
  }
}

// Opens the presentation and waits for its end. The flag is shared, so it stays valid for the
// callback and the wait alike, whichever lasts longer. The wait also ends when the window is gone,
// so a window closed without its callback cannot hold up the deal, and if none opens there is no
// wait.
Task<> RollTigerWindow::ShowHeroModel(int heroId) {
  const auto finished = std::make_shared<bool>(false);
  const Ref<HeroGainWindow> gain = UIUtils::OpenHeroGainWindow(heroId, {this, [finished] { *finished = true; }}, true);
  if (gain) co_await WaitUntil({this, [finished, gain] { return *finished || !gain; }});
}

// ---- Taking the five

void RollTigerWindow::OnStartBtnClick() { Accept(); }

// Asks before taking the five and sends nothing if the player declines. Only state 1 in the reply
// closes the window; any other outcome shows a tip and leaves the roll on screen for another try.
Task<> RollTigerWindow::Accept() {
  List<std::string> names;
  for (const auto& card : _cardList) names.push_back(ColoredName(card->currentHeroId));
  while (names.Count() < kCards) names.emplace_back();
  // The question always takes five names, which is why the list is padded with empty ones first.
  std::string question = FormatText(kAskTake, names[0], names[1], names[2], names[3], names[4]);
  // The heroes already owned are named with the shards they come as.
  List<std::string> owned;
  for (const auto& card : _cardList) {
    if (!Owned(card->currentHeroId)) continue;
    const auto [item, count] = ShardsOf(card->currentHeroId);
    const auto row = TableLoaderExtension::ToItemDefine(item);
    // An owned hero that converts to 30 of an item reads as "name (30 item)", and several are
    // joined with commas under the question.
    owned.push_back(Format("{0} ({1} {2})", ColoredName(card->currentHeroId), count,
                           row ? ToLanguage(row->NameId) : std::string{}));
  }
  if (!owned.empty()) question += "\n" + FormatText(kOwnedAmong, Join(", ", owned));
  const bool confirmed = co_await UIUtils::MsgWindowAskAwait(question);
  if (!confirmed) co_return;
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_GetAllTiggerHero{}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) {
    FinishWindow();
  } else {
    Tip(ToLanguage(kFailed));
  }
}

// ---- Stage names

int RollTigerWindow::GetTaskIdOfHero(int heroId) {
  const auto& names = StageNames();
  const auto found = names.find(heroId);
  return found == names.end() ? kNoStage : found->second;
}

// ---- Developer test mode

Task<Ptr<SC_GetTiggerHeroVisitPanle>> RollTigerWindow::TestGetPanel() {
  // Answers after half a second with a roll not yet dealt, so a test opening starts at the
  // face-down cards.
  co_await WaitSeconds(0.5f, this);
  co_return New<SC_GetTiggerHeroVisitPanle>(SC_GetTiggerHeroVisitPanle{.State = kNotDealt});
}

Task<Ptr<SC_TiggerHeroRoll>> RollTigerWindow::TestRollHeroMes() {
  const CoverWhile cover(BtnMask);
  co_await WaitSeconds(0.5f, this);
  co_return New<SC_TiggerHeroRoll>(SC_TiggerHeroRoll{.Result = 1, .Show = TestGetHeroId()});
}

List<Ptr<TiggerHeroShow>> RollTigerWindow::TestGetHeroId() {
  const auto& rows = TableLoader::Config().Hero();
  List<Ptr<TiggerHeroShow>> shown;
  // An empty table gives an empty list, which ChangeHero refuses for its length and then restores
  // the view. Otherwise the five are drawn independently, so the same hero can come more than
  // once.
  if (rows.empty()) return shown;
  for (int i = 0; i < kCards; ++i) {
    // Any row of the table, however long it is.
    const int index = RandomUtils::RandomInt(0, static_cast<int>(rows.size()));
    shown.push_back(New<TiggerHeroShow>(TiggerHeroShow{.Pos = i, .HeroId = rows[index]->Id}));
  }
  return shown;
}

Task<> RollTigerWindow::TestRotate() {
  // Each turn is awaited here, so the cards turn one after another, while Roll turns them
  // together.
  for (const auto& card : _cardList) co_await card->TogleRotate(testIsToFront, testTime);
}

Task<> RollTigerWindow::TestShowHero() {
  co_await ShowHeroGain(kTestHero);
  Tip("hero");
}

Task<> RollTigerWindow::ShowHeroGain(int heroId) {
  // The template may leave out the embedded view: the test presentation then opens the window of its own.
  if (!heroGain) {
    co_await ShowHeroModel(heroId);
    co_return;
  }
  heroGain->node->SetActive(true);
  const auto finished = std::make_shared<bool>(false);
  heroGain->Show(heroId, {this, [finished] { *finished = true; }}, false);
  // The embedded view is not destroyed at its end, so this wait rests on the callback alone, and
  // the view is hidden again by hand.
  co_await WaitUntil({this, [finished] { return *finished; }});
  heroGain->node->SetActive(false);
}

}  // namespace game

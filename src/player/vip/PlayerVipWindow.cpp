/*
 * Draws the VIP screen from the Vip table and the player's VIP record, one page per table row, and
 * sends the requests that buy or claim a level's box. A refresh waits for the end of the frame,
 * reads the table into a map keyed by level, then draws the top part and the pages. Each page
 * finds its privileges in that map and hands its clicks back to the window by level. Rows and
 * levels are separate numbers here: the page list and the box masks go by row index, while the map
 * and the requests go by level. A successful purchase or claim shows what was gained and starts
 * another refresh.
 */
#include "player/vip/PlayerVipWindow.h"

#include <nlohmann/json.hpp>
#include "config/items/ItemIds.h"

#include "assets/AC_UI.h"
#include "battle/view/CharacterAnimation.h"
#include "common/audio/AudioManager.h"
#include "common/text/Format.h"
#include "common/text/Parse.h"
#include "common/text/Strings.h"
#include "config/heroes/Heroes.h"
#include "config/items/Items.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/audio/AudioSource.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/tasks/Waits.h"
#include "engine/text/Text.h"
#include "heroes/recruit/HeroGainWindow.h"
#include "items/ItemManager.h"
#include "items/model/ItemBase.h"
#include "items/window/ItemUseDialogWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "player/PlayerManager.h"
#include "player/vip/VipGetPointWindow.h"
#include "protocol/app/Session.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "ui/framework/RewardView.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/items/ItemShowControler.h"
#include "ui/items/ItemShowView.h"
#include "ui/items/TipPanelWindow.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"
#include "ui/widgets/ButtonEffect.h"
#include "ui/widgets/ModelContainers.h"

namespace game {
namespace {

constexpr int kHelpTip = 20008;
// The text of this tip is JSON that LoadBuffConfigs parses, not prose to display. The error
// message in RenderBuffDataToPool spells the number out, so the two must change together.
constexpr int kPrivilegeNamesTip = 20009;

constexpr TextId kHelpTitle{10969};
constexpr TextId kTopLevel{10970};
constexpr TextId kAskBuy{10972};
constexpr TextId kBuyFailed{10973};
constexpr TextId kClaimFailed{10857};
constexpr TextId kLevelLeft{10975};
constexpr TextId kLevelRight{10976};
// PrivilegeText takes a name as one of minutes only if it contains both of these texts.
constexpr TextId kMinutesA{10977};
constexpr TextId kMinutesB{10978};
constexpr TextId kNotEnoughGold{10393};

// Needs a live GameDocument, since nothing is tested here; DoDisable makes its own test instead of
// calling this.
PlayerManager& Players() { return *GameDocument::Instance()->PlayerManager; }

// A mask of 5 (binary 101) gives true for index 0 and 2 and false for 1. The cast to unsigned
// makes bit 31 readable like the others, and "& 31" keeps the shift in range, so index 33 reads
// bit 1.
bool Bit(int mask, int index) { return (static_cast<uint32_t>(mask) >> (index & 31)) & 1u; }

// Heroes and items share the reward lists; an id of the Hero table is a hero.
Maybe<const HeroDefine> IsHero(int id) {
  // Walks the whole table for each call; an empty result tells SetData to show the id as an item.
  for (const auto row : TableLoader::Config().Hero()) {
    if (row->Id == id) return row;
  }
  return {};
}

// Shared by every VIP window, so that one hero's voice stops the last one.
Ref<AudioSource>& LastHeroVoice() {
  // Lives from the first call to the end of the program, so the voice can still be stopped after
  // the window that started it has closed.
  static Ref<AudioSource> source;
  return source;
}

}  // namespace

// ---- Records

Ptr<VipInfo> PlayerVipWindow::CurrentVipInfo() {
  // Callers use the result without a null test, so both ways out must give a record. The fallback
  // is a new object on each call, and changes made to it are lost.
  const PlayerManager& players = Players();
  if (players.VipInfo && players.VipInfo->VipInfo) return players.VipInfo->VipInfo;
  // Before any VIP record: the player record's level and nothing else.
  return New<VipInfo>(VipInfo{.Level = players.mPlayerData ? players.mPlayerData->VipLv : 0});
}

std::string PlayerVipWindow::PrivilegeText(std::string_view buffName, int value) {
  float x = static_cast<float>(value);
  const std::string minutesA = ToLanguage(kMinutesA), minutesB = ToLanguage(kMinutesB);
  // The minutes test comes first, so a name that also has "%" is still divided by 60. A value of
  // 7200 becomes 120 in a name of minutes, 1500 becomes 15 in a name with "%", and in other names
  // the value stays as it is.
  if (buffName.find(minutesA) != std::string_view::npos && buffName.find(minutesB) != std::string_view::npos) {
    x /= 60;
  } else if (buffName.find('%') != std::string_view::npos) {
    x /= 100;
  }
  return Replace(buffName, "_", ToText(x));
}

// ---- A privilege line and a page

COMPONENT(VipDetailLeftItem, Component, FIELDS(Des, Num, NewObj));
// RenderTextureTool is listed as optional, which is why LoadHero and OnUpdate test it before use.
COMPONENT(VipDetailShow, HListViewItem,
          FIELDS(_vipLevelTextLeft, _vipLevelTextRight, _box1PriceOld, _box1PriceNew, _box2Price, _box1NameText,
                 _box2NameText, leftTittle, leftDes, _box1Img, _box2Img, leftImg, leftDesImg, _box1Button, _box2Button,
                 GetRewardButton, _playerVipWindow, ButtonRedPoint, GemBg, HaveGetReward, ItemBg, rawImg, rewardMod,
                 ItemMod),
          OPTIONAL(Box1Text, Box2Text, RenderTextureTool),
          ACTIONS(OnBox1Click, Onbox2Click, OnBox1ItemGetClick, OnBox2ItemGetClick));

// Must be defined here and not in the header: destroying the unique_ptr pools needs the complete
// GoPool, which the header only forward-declares.
VipDetailShow::~VipDetailShow() = default;

// The index is the row in the Vip table, not the level. A set bit means the box can still be
// taken: SetData passes BuyTime for the bought box and DailyTime for the free one.
bool VipDetailShow::IsLevelCanGetItem(int index, int mask) { return Bit(mask, index); }

void VipDetailShow::SetData(int index) {
  const auto& rows = TableLoader::Config().Vip();
  // An index outside the table leaves the page as it was.
  if (index < 0 || index >= rows.Count()) return;
  const auto row = rows[index];
  // Kept so that OnEnable can draw the same page again.
  _index = index;
  _thisLevel = row->Level;
  const Ptr<VipInfo> info = PlayerVipWindow::CurrentVipInfo();

  if (!_rewardPool) _rewardPool = std::make_unique<GoPool<ItemShowView>>(rewardMod);
  // The views of the last drawing go back to the pool before new ones are taken; otherwise every
  // refresh would add its rewards to the old ones.
  _rewardPool->RecycleAll();
  List<IntPair> rewards;
  // 0 means the level gives no hero. A hero goes ahead of the box's items, and its count of 1 is
  // used only if the id turns out not to be in the Hero table.
  if (row->FreeHero != 0) rewards.push_back({row->FreeHero, 1});
  if (const auto free = ParseExcelStringTool::GetIntVec2(row->FreeBoxItems, ',', ':')) rewards.Append(*free);
  for (const IntPair& reward : rewards) {
    const Ref<ItemShowView> view = _rewardPool->Get(true);
    if (const Maybe<const HeroDefine> hero = IsHero(reward.x)) {
      UIUtils::ShowHeroToItemShow(*hero, *view, -1);
    } else {
      view->SetConfigId(reward.x, reward.y, true);
    }
  }

  _box1Img->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->VBoxIcon));
  // Comes after SetSprite, because the size is taken from the sprite the image holds.
  _box1Img->SetNativeSize();
  _box2Img->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->FreeBoxIcon));
  _box2Img->SetNativeSize();
  _box1PriceOld->SetText(ToText(row->VBoxItemsValue1));
  _box1PriceNew->SetText(ToText(row->VBoxItemsValue2));
  _box2Price->SetText(ToText(row->FreeBoxItemsValue));
  _vipLevelTextLeft->SetText(FormatText(kLevelLeft, _thisLevel));
  _vipLevelTextRight->SetText(FormatText(kLevelRight, _thisLevel));

  const bool canBuy = IsLevelCanGetItem(index, info->BuyTime);
  const bool canClaim = IsLevelCanGetItem(index, info->DailyTime);
  _box1Button->SetStatus(!canBuy, !canBuy);
  _box2Button->SetStatus(!canClaim, !canClaim);
  // Level 0 names no level, and the blank that stood beside it goes too.
  const auto boxName = [this](int id) {
    const std::string name = ToLanguage(id);
    // At level 0 "Box _ gift" becomes "Box gift" through the inner Replace, and "Box _" loses its
    // "_" and then its trailing blank through Trim. Other levels just put their number in place of
    // "_".
    return _thisLevel == 0 ? std::string(Trim(Replace(Replace(name, " _ ", " "), "_", "")))
                           : Replace(name, "_", ToText(_thisLevel));
  };
  _box1NameText->SetText(boxName(Box1Text));
  _box2NameText->SetText(boxName(Box2Text));
  // Relies on _thisLevel being set above and on the window having run LoadConfigs.
  RenderBuffDataToPool();

  // A level not yet reached shows neither the claim button nor the claimed mark. For a player of
  // level 3, page 5 hides both, while page 2 shows the button if its bit is set and the mark if it
  // is not.
  const bool reached = info->Level >= _thisLevel;
  ButtonRedPoint->SetActive(canClaim);
  GetRewardButton->SetStatus(!canClaim, !canClaim);
  GetRewardButton->node->SetActive(canClaim && reached);
  HaveGetReward->SetActive(!canClaim && reached);

  leftTittle->SetText(Format("{0}", _thisLevel));
  const std::string caption = ToLanguage(row->LeftShowDesId);
  leftDes->SetText(caption);
  // The caption's plate is sliced, so the template gives its size.
  leftDesImg->node->SetActive(!caption.empty());
  // The type decides how LeftShowAsset is read: as a sprite name for 0, as a hero id otherwise.
  if (row->LeftShowType == 0) {
    ItemBg->SetActive(true);
    GemBg->SetActive(true);
    rawImg->SetActive(false);
    leftImg->SetSprite(AC_UI::GetAssetFromUI<Sprite>(row->LeftShowAsset));
    leftImg->SetNativeSize();
  } else {
    ItemBg->SetActive(false);
    GemBg->SetActive(false);
    rawImg->SetActive(true);
    // Text that is no number becomes id 0, and LoadHero does nothing for an id without a hero.
    LoadHero(TryParseInt(row->LeftShowAsset).value_or(0));
  }
}

void VipDetailShow::RenderBuffDataToPool() {
  if (!_pool) _pool = std::make_unique<GoPool<VipDetailLeftItem>>(ItemMod);
  _pool->RecycleAll();
  const auto it = _playerVipWindow->VipConfigDatas.find(_thisLevel);
  // The old lines are already recycled, so a level without a privilege list shows an empty panel.
  if (it == _playerVipWindow->VipConfigDatas.end() || !it->second.Privs) return;
  List<IntPair> previous;
  // Levels below 2 are compared with an empty list, so all their privileges are marked as new.
  if (_thisLevel >= 2) {
    if (const auto before = _playerVipWindow->VipConfigDatas.find(_thisLevel - 1);
        before != _playerVipWindow->VipConfigDatas.end() && before->second.Privs) {
      previous = *before->second.Privs;
    }
  }
  const List<IntPair>& privileges = *it->second.Privs;
  // Runs from the end, so the last privilege in the table is taken from the pool first.
  for (int i = privileges.Count() - 1; i >= 0; --i) {
    const auto [buffId, value] = privileges[i];
    // Names come from the help tip and values from the Vip table; a privilege missing from the tip
    // is logged and skipped, and the rest are still drawn.
    const VipBuffConfig* config = _playerVipWindow->FindBuff(buffId);
    if (!config) {
      Log::Error("id为{0}的数据不存在,配置表:TipMsg,msgId:20009", buffId);
      continue;
    }
    const Ref<VipDetailLeftItem> line = _pool->Get(true);
    line->Des->SetText(PlayerVipWindow::PrivilegeText(config->BuffName, value));
    line->Num->SetText("");
    // A raised value of a privilege the level below has is not new.
    line->NewObj->SetActive(
        std::ranges::none_of(previous, [id = buffId](const IntPair& pair) { return pair.x == id; }));
  }
}

void VipDetailShow::LoadHero(int heroId) {
  const Maybe<const HeroDefine> hero = ToHeroDefine(heroId);
  if (!hero || !RenderTextureTool) return;
  RenderTextureTool->node->SetActive(true);
  // Every refresh of the page comes through here, and the same model is not loaded twice in a row.
  if (_lastHeroName == hero->Model) return;
  _lastHeroName = hero->Model;
  RenderTextureTool->SetModel(hero->Model, 1, false, false);
}

void VipDetailShow::OnEnable() {
  // Forgetting the name makes LoadHero set the model again after the page was disabled, even for
  // the same hero.
  _lastHeroName.clear();
  if (_index > 0) SetData(_index);
}

void VipDetailShow::OnUpdate() {
  if (HListView && HListView->InIndex() != count) count = HListView->InIndex();
  // Each page's model stands apart, so that no two scenes overlap.
  if (RenderTextureTool) {
    const Vec3 at = RenderTextureTool->node->Position();
    // Level 3 stands at x = 3 * -2 - 1000 = -1006, two units from level 2; y and z are kept.
    // Repeated each frame, so the place follows when the page is given another level.
    RenderTextureTool->node->SetPosition({static_cast<float>(_thisLevel) * -2 - 1000, at.y, at.z});
  }
}

// These four pass the level and not _index, because the window looks the boxes up by level.
void VipDetailShow::OnBox1Click() { _playerVipWindow->OnBox1Clicked(_thisLevel); }
void VipDetailShow::Onbox2Click() { _playerVipWindow->OnBox2Clicked(_thisLevel); }
void VipDetailShow::OnBox1ItemGetClick() { _playerVipWindow->OnBox1ItemGetClicked(_thisLevel); }
void VipDetailShow::OnBox2ItemGetClick() { _playerVipWindow->OnBox2ItemGetClicked(_thisLevel); }

// ---- The window

COMPONENT(PlayerVipWindow, WindowBase,
          FIELDS(_vipSlider, _vipIcon, _vipPointText, _nextDayLoginPoint, _loginDays, _vipLevelTextTop,
                 _morePointButton, _helpButton, _prevVipShowButtn, _nextVipShowButtn, LeftRedPoint, RightRedPoint,
                 HListView),
          ACTIONS(PagePrev, PageNext, OnClose));

void PlayerVipWindow::DoEnable() {
  WindowBase::DoEnable();
  Players().OnVipInfoRefresh.Add(this, &PlayerVipWindow::OnVipDataRefresh);
  HListView->ListenersFacecade.AddListener(this);
  // DoDisable leaves the click handlers in place, so they are removed before being added;
  // otherwise each reopening would open one more window per click.
  _morePointButton->node->Get<Button>()->onClick.RemoveAll(this);
  _morePointButton->node->Get<Button>()->onClick.Add(this, [] {
    if (const auto window = UIManager::Instance().OpenWindowReturnWin<VipGetPointWindow>({.loadMaskLayer = true})) {
      window->Refresh();
    }
  });
  _helpButton->onClick.RemoveAll(this);
  _helpButton->onClick.Add(this, [] {
    if (const auto panel = UIManager::Instance().OpenWindowReturnWin<TipPanelWindow>({.loadMaskLayer = true})) {
      panel->RenderXml(UIUtils::GetTipsById(kHelpTip), ToLanguage(kHelpTitle));
    }
  });
  // Tells RenderBottomUi to start at the player's own level rather than at the page seen last
  // time.
  ThisViewVipLevel = -1;
  Refresh();
  // Paired with ResumeItemTips in DoDisable; the two must stay balanced.
  UIUtils::PauseItemTips(false);
}

void PlayerVipWindow::DoDisable() {
  // The document may already be gone when the window is disabled, so it is tested here instead of
  // going through Players().
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->OnVipInfoRefresh.Remove(this, &PlayerVipWindow::OnVipDataRefresh);
  }
  HListView->ListenersFacecade.RomoveListener(this);
  UIUtils::ResumeItemTips();
  WindowBase::DoDisable();
}

// The argument is ignored: drawing reads the record from PlayerManager, which must hold the new
// one by the end of the frame.
void PlayerVipWindow::OnVipDataRefresh(Ptr<SC_VipInfo>) { Refresh(); }

void PlayerVipWindow::Refresh() {
  // A missing record is only logged; the drawing goes on with the fallback of CurrentVipInfo.
  if (!Players().VipInfo) Log::Info("vip 数据无法获得");
  // Not awaited, so the screen is still unchanged when Refresh returns.
  RenderLater();
}

Task<> PlayerVipWindow::RenderLater() {
  co_await EndOfFrame(this);
  // Has to come first: the icon, the starting page and the privileges of the pages all depend on
  // what it loads.
  LoadConfigs();
  RenderUpperUi();
  RenderBottomUi();
}

void PlayerVipWindow::LoadConfigs() {
  // Destroys the entries, so no reference into the map may be kept across an await or a frame's
  // end.
  VipConfigDatas.clear();
  const int level = CurrentVipInfo()->Level;
  const auto& rows = TableLoader::Config().Vip();
  for (int i = 0; i < rows.Count(); ++i) {
    const auto row = rows[i];
    VipConfigDatas[row->Level] = {.Index = i,
                                  .VipDefine = row,
                                  .Privs = ParseExcelStringTool::GetIntVec2(row->Privilege, ',', ':'),
                                  .FreeBoxItems = ParseExcelStringTool::GetIntVec2(row->FreeBoxItems, ',', ':'),
                                  .NotFreeBoxItems = ParseExcelStringTool::GetIntVec2(row->VBoxItems, ',', ':')};
    // If no row has the player's level, the index found earlier stays, or 0 at first.
    if (row->Level == level) _thisLevelIndex = i;
  }
}

void PlayerVipWindow::RenderUpperUi() {
  const Ptr<VipInfo> info = CurrentVipInfo();
  const int p = info->Point, t = info->TotalPoint;
  // A total of 0 stands for the top level and fills the bar. Otherwise the 0.01 keeps it just
  // short of full: 100 of 100 gives 100 / 100.01, about 0.9999.
  _vipSlider->SetFillAmount(t != 0 ? static_cast<float>(p / (t + 0.01)) : 1.0f);
  _vipPointText->SetText(t != 0 ? Format("{0}/{1}", p, t) : ToLanguage(kTopLevel));
  _morePointButton->SetStatus(t == 0, t == 0);
  _vipLevelTextTop->SetText(ToText(info->Level));
  _loginDays->SetText(ToText(info->LoginDays));
  _nextDayLoginPoint->SetText(ToText(info->NextDayPoint));
  // Uses find, not [], so that a level without a row adds no empty entry; the icon then stays as
  // it was.
  if (const auto it = VipConfigDatas.find(info->Level); it != VipConfigDatas.end())
    ShowIcon(it->second.VipDefine->VipIcon);
}

void PlayerVipWindow::ShowIcon(std::string_view iconName) {
  _vipIcon->SetSprite(AC_UI::GetAssetFromUI<Sprite>(iconName));
}

void PlayerVipWindow::RenderBottomUi() {
  List<int> pages;
  for (int i = 0; i < TableLoader::Config().Vip().Count(); ++i) pages.push_back(i);
  HListView->UpdateList(pages);
  // Despite its name this holds a row index. It is negative only until a page is chosen, so later
  // refreshes, such as the one after a claim, keep the page the player is on.
  if (ThisViewVipLevel < 0) ThisViewVipLevel = _thisLevelIndex;
  HListView->ToggleToIndexQuik(ThisViewVipLevel);
}

void PlayerVipWindow::OnIndexChange(int, int newIndex) {
  const auto& rows = TableLoader::Config().Vip();
  // With 10 rows, index 9 hides the forward arrow and index 0 the backward one.
  _nextVipShowButtn->SetActive(newIndex < rows.Count() - 1);
  _prevVipShowButtn->SetActive(newIndex > 0);
  ThisViewVipLevel = newIndex;
  if (newIndex < 0 || newIndex >= rows.Count()) return;
  const auto row = rows[newIndex];
  const List<int32_t> waiting = Players().GetNewVipList();
  // The list holds levels, so they are compared with the row's level and not with newIndex. With 1
  // and 4 waiting, page 3 lights both marks and page 4 only the left one; the open page's own
  // level lights neither.
  LeftRedPoint->SetActive(std::ranges::any_of(waiting, [&](int level) { return level < row->Level; }));
  RightRedPoint->SetActive(std::ranges::any_of(waiting, [&](int level) { return level > row->Level; }));
  if (row->LeftShowType == 1) {
    // The last voice is stopped before the hero lookup, so an unknown hero leaves silence. The
    // reference is null until a first voice has played.
    if (LastHeroVoice()) LastHeroVoice()->Stop();
    if (const Maybe<const HeroDefine> hero = ToHeroDefine(TryParseInt(row->LeftShowAsset).value_or(0))) {
      LastHeroVoice() = AudioManager::PlaySound(GameplayNameExtension::GetRandomSoundFromModeName(hero->Model), false);
    }
  }
}

void PlayerVipWindow::PagePrev() { HListView->PagePrev(); }
void PlayerVipWindow::PageNext() { HListView->PageNext(); }

const VipBuffConfig* PlayerVipWindow::FindBuff(int id) {
  // Read on the first request and then kept for the life of the window. The returned pointer leads
  // into that list, so it holds only while the list is not changed.
  if (!_vipBuffsConfig) LoadBuffConfigs();
  for (const VipBuffConfig& config : *_vipBuffsConfig) {
    if (config.Id == id) return &config;
  }
  return nullptr;
}

void PlayerVipWindow::LoadBuffConfigs() {
  // Filled before the parsing, so that a failed read leaves an empty list and is not tried, or
  // logged, again for every privilege.
  _vipBuffsConfig.emplace();
  const std::string text = UIUtils::GetTipsById(kPrivilegeNamesTip);
  // The last argument turns exceptions off: bad text gives a discarded value, which the next test
  // catches.
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  // The order matters: on a const value, [] may only be used once contains has found the key.
  if (json.is_discarded() || !json.contains("Configs") || !json["Configs"].is_array()) {
    Log::Error("the privilege names of tip {} cannot be read", kPrivilegeNamesTip);
    return;
  }
  for (const auto& entry : json["Configs"]) {
    // A key missing from an entry gets the default given here.
    _vipBuffsConfig->push_back({.Id = entry.value("Id", 0),
                                .BuffName = entry.value("BuffName", std::string()),
                                .IsNew = entry.value("IsNew", 0)});
  }
}

// Only shows what is in the box; buying goes through OnBox1ItemGetClicked.
void PlayerVipWindow::OnBox1Clicked(int level) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RewardView>({.loadMaskLayer = true})) {
    RewardView::Items items;
    // A level without a list opens the window with no items.
    if (const auto list = VipConfigDatas[level].NotFreeBoxItems) {
      for (const IntPair& pair : *list) items.emplace_back(pair.x, pair.y);
    }
    window->SetItems(items, {}, false, true, "详情", "领取");
  }
}

void PlayerVipWindow::OnBox2Clicked(int level) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RewardView>({.loadMaskLayer = true})) {
    RewardView::Items items;
    if (const auto list = VipConfigDatas[level].FreeBoxItems) {
      for (const IntPair& pair : *list) items.emplace_back(pair.x, pair.y);
    }
    window->SetItems(items, {}, false, true, "详情", "领取");
  }
}

void PlayerVipWindow::OpenRewardViewWindow(const Ptr<List<IntPair>>& list) {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<RewardView>(kFullScreen)) {
    RewardView::Items items;
    if (list) {
      for (const IntPair& pair : *list) items.emplace_back(pair.x, pair.y);
    }
    window->SetItems(items, {}, false, false, "详情", "领取");
  }
}

void PlayerVipWindow::OnBox1ItemGetClicked(int level) {
  // The same price the page shows as the new one.
  const int price = VipConfigDatas[level].VipDefine->VBoxItemsValue2;
  // Gold equal to the price is enough. This only spares the player a useless question; the reply
  // to BuyItem decides whether the purchase went through.
  if (UIUtils::GetItemNumByConfigId(kGold) < price) return UIUtils::SimpleTips(ToLanguage(kNotEnoughGold));
  UIUtils::MsgWindowAsk(FormatText(kAskBuy, price), {this, [this, level] { BuyItem(level); }}, {});
}

Task<> PlayerVipWindow::BuyItem(int level) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_BuyReward{.Level = level}, true);
  // Both tests are needed: the request may fail altogether, or be answered with a state other than
  // 1, which also counts as a refusal.
  if (reply.IsSuccess() && reply.Result->State == 1) {
    // Looked up after the await, because a refresh during the wait may have rebuilt the map.
    const VipConfigData& data = VipConfigDatas[level];
    // As after claiming, the level's free hero shows before the box's items.
    OpenItemGainWindow(data.NotFreeBoxItems, data.VipDefine->FreeHero);
    Refresh();
  } else {
    UIUtils::SimpleTips(ToLanguage(kBuyFailed));
  }
}

// Hands on the task of GainItem, so awaiting this waits for the whole claim.
Task<> PlayerVipWindow::OnBox2ItemGetClicked(int level) { return GainItem(level); }

Task<> PlayerVipWindow::GainItem(int level) {
  const auto reply = co_await SendWithAwaiter<SC_OperState>(this, CS_DailyReward{.Level = level}, true);
  if (reply.IsSuccess() && reply.Result->State == 1) {
    const VipConfigData& data = VipConfigDatas[level];
    OpenItemGainWindow(data.FreeBoxItems, data.VipDefine->FreeHero);
    // The gain window has taken copies of the items by now, so rebuilding the map cannot disturb
    // it.
    Refresh();
  } else {
    UIUtils::SimpleTips(ToLanguage(kClaimFailed));
  }
}

void PlayerVipWindow::OpenItemGainWindow(const Ptr<List<IntPair>>& list, int hero) {
  List<UIUtils::ItemConfigIdAndNumber> items;
  if (list) {
    for (const IntPair& pair : *list) items.push_back({.ItemConfigId = pair.x, .ItemNum = pair.y});
  }
  if (hero > 0) {
    // The items wait inside the callback until the hero window calls it. The lambda is mutable
    // because it moves them out, so it can deliver them only once.
    UIUtils::OpenHeroGainWindow(
        hero, {this, [items = std::move(items)]() mutable { UIUtils::ShowItemGotWindow(std::move(items), false); }},
        false);
    // Without this the item window would open at once as well, with a list already moved from.
    return;
  }
  UIUtils::ShowItemGotWindow(std::move(items), false);
}

void PlayerVipWindow::OnClose() { FinishWindow(); }

}  // namespace game

/*
 * Shows the player's own profile and opens the windows and editors that belong to it. DoEnable
 * loads the level table and subscribes to player, VIP and title changes, and DoDisable undoes the
 * subscriptions; RefreshView redraws the page from _playerData and the other managers. The second
 * page adds counters and a list of buffs, whose pooled rows count down by themselves. Name and
 * signature are typed in the shared text box, and its callbacks send them to the server and report
 * the result.
 */
#include "player/profile/PlayerDetailWindow.h"

#include "city/buildings/BuildingManager.h"
#include "city/buildings/CityBuilding.h"
#include "common/text/Format.h"
#include "common/time/DateTimeUtils.h"
#include "config/heroes/Heroes.h"
#include "config/items/ItemIds.h"
#include "config/items/Items.h"
#include "config/player/Bonuses.h"
#include "config/player/Player.h"
#include "config/store/TableLoader.h"
#include "config/store/TableLoaderExtension.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Reflect.h"
#include "engine/text/Text.h"
#include "guide/unlock/UIBtnUnlockUtils.h"
#include "guild/GangManager.h"
#include "login/windows/CreateRoleWindow.h"
#include "network/GameDocument.h"
#include "network/SendMessageExtension.h"
#include "platform/analytics/Leaderboard.h"
#include "player/PlayerManager.h"
#include "player/profile/ChangeNameWindow.h"
#include "player/profile/PlayerChangeShowWindow.h"
#include "player/settings/GameSettingWindow.h"
#include "player/talents/TalentWindow.h"
#include "player/titles/TitleModule.h"
#include "player/titles/TitleSystemManager.h"
#include "player/titles/TitleWindow.h"
#include "player/vip/PlayerVipWindow.h"
#include "protocol/city/Buildings.h"
#include "protocol/player/Player.h"
#include "protocol/player/Privileges.h"
#include "ui/framework/UIManager.h"
#include "ui/helpers/Dialogs.h"
#include "ui/helpers/Formats.h"
#include "ui/helpers/Icons.h"
#include "ui/helpers/ItemCounts.h"
#include "ui/helpers/Lookups.h"
#include "ui/helpers/PlayerTexts.h"
#include "ui/lists/UIGridCount.h"
#include "ui/localisation/LanguageManager.h"

namespace game {
namespace {

constexpr int kMainHall = 1001;
// Stamina and action points are held as items, so these are item ids whose counts RefreshView
// compares with the maximum in the level row.
constexpr int kStamina = 25;
constexpr int kActionPoints = 26;
// The unlock id that OnTalentButtonClicked tests before it opens the talents.
constexpr int kTalentUnlock = 22;

constexpr TextId kPermanentBuff{10879};
constexpr TextId kFromEvent{4858};
constexpr TextId kRenameTitle{10953};
constexpr TextId kRenameDescription{10955};
constexpr TextId kBuyRenameCard{10957};
constexpr TextId kBuyAsk{10675};
constexpr TextId kNotEnoughGold{10959};
constexpr TextId kRenamed{10960};
constexpr TextId kNameTaken{10961};
constexpr TextId kNameRefused{10963};
constexpr TextId kNoRenameCard{10705};
constexpr TextId kRenameFailed{10964};
constexpr TextId kSignatureTitle{10965};
constexpr TextId kSignatureDescription{10966};
constexpr TextId kSignatureSaved{10967};
constexpr TextId kSignatureRefused{10968};

// One to fifty characters of the ranges below; each escape has four hex digits, so "\u20000" is U+2000 then '0'.
// A signature is a sentence: its words keep the spaces between them.
constexpr std::string_view kSignaturePattern =
    "^[ 0-9a-zA-Z\\u3400-\\u4DB5\\u4E00-\\u9FA5\\u9FA6-\\u9FBB\\uF900-\\uFA2D\\uFA30-\\uFA6A\\uFA70-\\uFAD9\\u20000-"
    "\\u2A6D6\\u2F800-\\u2FA1D\\uFF00-\\uFFEF\\u2E80-\\u2EFF\\u3001-\\u303F\\u31C0-\\u31EF\\u3100-\\u312F]{1,50}$";

// Needs a live GameDocument with its PlayerManager. Code that may run while these are being torn
// down, such as OnDisable and DoDisable, checks the document itself instead.
PlayerManager& Players() { return *GameDocument::Instance()->PlayerManager; }

// An id without a row gives an empty name, so callers can put the result straight into a label.
std::string ItemName(int id) {
  const Maybe<const ItemDefine> item = ToItemDefine(id);
  return item ? ToLanguage(item->NameId) : std::string();
}

}  // namespace

// ---- Buffs

COMPONENT(PlayerDetailBuffPanel, Component, FIELDS(Mod, MidObj, EmptyObj1, EmptyObj2));
COMPONENT(PlayerDetailBuffItem, Component, FIELDS(Text1, Text2, ItemName), OPTIONAL(ItemObj),
          ACTIONS(OnItemUseButtonClicked));
COMPONENT(PlayerDetailShow, Component, OPTIONAL(PlayerShowImg, ChangeButton));
COMPONENT(PlayerRightButtons, Component, OPTIONAL(Button1, Button2, Button3));
COMPONENT(PlayerShowSpines, Component, FIELDS(SpineRoot, Camera, RawImage), OPTIONAL(BaseScale, YOffset));

PlayerDetailBuffPanel::~PlayerDetailBuffPanel() = default;

// Only subscribes and draws nothing, so whoever makes the panel visible must also call Show, as
// ShowMoreInfo does.
void PlayerDetailBuffPanel::OnEnable() { Players().OnCommonBuffDataChange.Add(this, &PlayerDetailBuffPanel::Show); }

void PlayerDetailBuffPanel::OnDisable() {
  if (const Ref<GameDocument> document = GameDocument::Instance(); document && document->PlayerManager) {
    document->PlayerManager->OnCommonBuffDataChange.Remove(this, &PlayerDetailBuffPanel::Show);
  }
}

// Rebuilds the whole list on every change: all rows go back to the pool, the buffs are sorted into
// two groups, and rows are taken again. Without data from the server both groups are empty and
// both empty markers appear.
void PlayerDetailBuffPanel::Show() {
  if (!_pool) _pool = std::make_unique<GoPool<PlayerDetailBuffItem>>(Mod);
  _pool->RecycleAll();
  List<PlayerBuffData> buffs, debuffs;
  if (const Ptr<SC_CommonBuffList> list = Players().CommonBuffListMes) {
    for (const Ptr<CommonBuffData>& buff : list->BuffData) {
      PlayerBuffData data{.Data = buff, .Def = ToCommonBuffDefines(buff->BuffId)};
      // A buff that the table does not know is logged and left out, because the rows read Def
      // without a check.
      if (!data.Def) {
        Log::Error("common buff {} has no row", buff->BuffId);
        continue;
      }
      // Any value other than 0 or 1 puts the buff in neither group, and it is not shown.
      if (data.Def->IsDeBuff == 0)
        buffs.push_back(std::move(data));
      else if (data.Def->IsDeBuff == 1)
        debuffs.push_back(std::move(data));
    }
  }
  for (const PlayerBuffData& buff : buffs) _pool->Get(true)->Show(buff);
  EmptyObj1->SetActive(buffs.empty());
  // Moving EmptyObj1, then MidObj and at the end EmptyObj2 behind their siblings keeps the three
  // in this order, however the pooled rows were arranged before.
  EmptyObj1->SetAsLastSibling();
  MidObj->SetAsLastSibling();
  for (const PlayerBuffData& debuff : debuffs) _pool->Get(true)->Show(debuff);
  EmptyObj2->SetActive(debuffs.empty());
  EmptyObj2->SetAsLastSibling();
}

// Fills a row that may have served another buff, so every text is set again, including the blank
// ones. _counting has to be decided before GetTIme, which writes the time only for a buff that
// runs out.
void PlayerDetailBuffItem::Show(const PlayerBuffData& data) {
  _data = data;
  Text2->SetText("");
  // A permanent buff has no count-down; a row that counted down before stops.
  _counting = _data.Def->Type != 4;
  if (!_counting) Text2->SetText(ToLanguage(kPermanentBuff));
  Text1->SetText(ToLanguage(_data.Def->PsId));
  // The type decides what ItemId refers to: an item for 1, a hero for 3. Type 5 has a fixed text,
  // and the others, the permanent type 4 among them, show no source.
  switch (_data.Def->Type) {
    // The qualified name is needed because the label ItemName hides the function of the same name
    // inside this class.
    case 1: ItemName->SetText(::game::ItemName(_data.Data->ItemId)); break;
    case 3: {
      const Maybe<const HeroDefine> hero = ToHeroDefine(_data.Data->ItemId);
      ItemName->SetText(hero ? ToLanguage(hero->NameId) : std::string());
      break;
    }
    case 5: ItemName->SetText(ToLanguage(kFromEvent)); break;
    default: ItemName->SetText(""); break;
  }
  GetTIme();
  // GetTIme writes only when the number changes. A reused row may already hold the same number of
  // seconds, and its text, cleared above, would then stay blank without this call.
  if (_counting) ShowTime(Time.Value());
}

// Works out the seconds left from the last refresh: refreshed at 1000 with 60 to run, a buff has
// 45 left at 1015. It is called on every update, but dropping the fraction and comparing with the
// stored value means the label is rewritten only when the whole second changes.
void PlayerDetailBuffItem::GetTIme() {
  const double left = Players().LastBuffRefreshTime + _data.Data->Time - DateTimeUtils::NowDateTimestampInSec();
  const int seconds = static_cast<int>(left);
  if (seconds != Time.Value()) {
    Time.SetValue(seconds);
    if (_counting) ShowTime(seconds);
  }
}

// A buff past its end shows nothing instead of a negative time; zero is still shown.
void PlayerDetailBuffItem::ShowTime(int seconds) {
  Text2->SetText(seconds < 0 ? std::string() : UIUtils::ToTimespanFormatStrInShort(seconds, false));
}

void PlayerDetailBuffItem::OnUpdate() {
  // Updates may come before the first Show, when there is no buff to read.
  if (_data.Data) GetTIme();
}

void PlayerDetailBuffItem::OnItemUseButtonClicked() { UIUtils::SimpleTips("useItem"); }

void PlayerRightButtons::AddListener(Ref<Button> button, std::string windowName) {
  // The handler owns the window name, since the parameter is gone by the time the button is
  // tapped.
  button->onClick.Add(this, [windowName = std::move(windowName)] {
    UIManager::Instance().OpenWindowReturnWin(windowName, kFullScreen);
  });
}

// Replaces the figure under SpineRoot and points the camera at a new texture of the given size,
// which the image then shows. The image may be null; the camera still gets its texture. An avatar
// without a figure leaves _spine null, and only the placing is skipped.
void PlayerShowSpines::Create(std::string_view avatarName, int width, int height, Ref<engine::RawImage> img) {
  RawImage = img;
  if (_spine) _spine->Destroy();
  _spine = UIUtils::CreateSpineRole(avatarName, SpineRoot);
  if (_spine) {
    _spine->SetLocalScale(Vec3(BaseScale));
    // YOffset is in thousandths of a unit, so 1500 lifts the figure by 1.5.
    _spine->SetLocalPosition({0, static_cast<float>(YOffset) / 1000.0f, 0});
  }
  const Ref<RenderTexture> texture = RenderTexture::GetTemporary(width, height, 24);
  Camera->targetTexture = texture;
  if (img) img->SetTexture(texture);
}

// ---- The window

COMPONENT(PlayerDetailWindow, WindowBase,
          FIELDS(PlayerName, AttakPowerNum, MainBuildingLv, Party, Level, VipLevel, Signature, PlayerIcon,
                 SignatureEditButton, Exp, MoveNum, Energy, ExpText, MoveNumText, EnergyText, MoreInfomationObj,
                 BaseInfomationObj, Titlemodule, PlayerSpineRoot, PlayerDetailBuffPanel, enemyNum, resNum, sienceLv,
                 achieve),
          OPTIONAL(PlayerShow, customerBtn, naverCafeBtn, SpineLocalPosition, SpineScale, ChageNameCardId),
          ACTIONS(ShowMoreInfo, OnMoreInfoClicked, OpenNaverCafe, OnChageNameButtonClicked, OnChangeShowButtonClicked,
                  OnLookForTitle, OnVipButtonClicked, OnGameSettingButtonClicked, OnTalentButtonClicked, OnClose));

// The record and the level table must be in place before RefreshView, which looks up the player's
// level there. Each subscription made here has its counterpart in DoDisable; one left out there
// would add another handler at every showing.
void PlayerDetailWindow::DoEnable() {
  WindowBase::DoEnable();
  PlayerManager& players = Players();
  _playerData = players.mPlayerData;
  _levelAndMaxExp.clear();
  for (const auto row : TableLoader::Config().PlayerLevel()) _levelAndMaxExp[row->Level] = row;
  players.playerDataEvent.Add(this, &PlayerDetailWindow::OnPlayerDataChange);
  players.OnVipInfoRefresh.Add(this, &PlayerDetailWindow::OnVipChange);
  GameDocument::Instance()->TitleSystemManager->OnDataReceive.Add(this, &PlayerDetailWindow::OnTitleChange);
  // Bound at every showing and unbound at every hiding, so that one tap opens one editor.
  SignatureEditButton->onClick.Add(this, &PlayerDetailWindow::OnChangSignButtonClicked);
  // Every showing begins on the base page, even if the window was hidden while the second page was
  // open.
  MoreInfomationObj->SetActive(false);
  BaseInfomationObj->SetActive(true);
  RefreshView();
  SetNaverCafe();
}

void PlayerDetailWindow::DoDisable() {
  SignatureEditButton->onClick.Remove(this, &PlayerDetailWindow::OnChangSignButtonClicked);
  // The document or its managers may already be gone when the window is hidden, so each is checked
  // before its handler is removed.
  if (const Ref<GameDocument> document = GameDocument::Instance()) {
    if (document->PlayerManager) {
      document->PlayerManager->playerDataEvent.Remove(this, &PlayerDetailWindow::OnPlayerDataChange);
      document->PlayerManager->OnVipInfoRefresh.Remove(this, &PlayerDetailWindow::OnVipChange);
    }
    if (document->TitleSystemManager) {
      document->TitleSystemManager->OnDataReceive.Remove(this, &PlayerDetailWindow::OnTitleChange);
    }
  }
  WindowBase::DoDisable();
}

// Redraws everything from the present state, so it can be called again at any time after DoEnable.
// Without a player record it leaves the page as it is.
void PlayerDetailWindow::RefreshView() {
  if (!_playerData) return;
  const PlayerData& player = *_playerData;
  UIUtils::SetPlayerText(PlayerName, player.Name);
  PlayerIcon->SetSprite(UIUtils::GetIconByString(player.Avatar));
  AttakPowerNum->SetText(ToText(player.Power));

  // The level stays 0 when there is no main hall. Buildings without data are passed over, and if
  // several matched, the last one visited would count.
  int hallLevel = 0;
  for (const auto& [land, building] : GameDocument::Instance()->BuildingManager->CityBuildingDic) {
    if (building->buildingData && building->buildingData->BuildingType == kMainHall) {
      hallLevel = building->buildingData->Level;
    }
  }
  MainBuildingLv->SetText(ToText(hallLevel));
  UIUtils::SetPlayerText(Party, GameDocument::Instance()->GangManager->GangName());

  // The player's level must have a row in the table: the experience, action point and stamina bars
  // all take their maximum from it.
  const auto row = _levelAndMaxExp.at(player.PlayerLevel);
  Level->SetText(ToText(player.PlayerLevel));
  // Both numbers are made float before the division; as integers, 50 of 200 would fill 0 of the
  // bar instead of 0.25.
  Exp->SetFillAmount(static_cast<float>(player.Experience) / static_cast<float>(row->Exp));
  ExpText->SetText(Format("{0}/{1}", player.Experience, row->Exp));

  VipLevel->SetText(ToText(Players().VipLevel()));

  const int actionPoints = UIUtils::GetItemNumByConfigId(kActionPoints);
  MoveNum->SetFillAmount(static_cast<float>(actionPoints) / static_cast<float>(row->Xingdongli));
  MoveNumText->SetText(Format("{0}/{1}", actionPoints, row->Xingdongli));
  const int stamina = UIUtils::GetItemNumByConfigId(kStamina);
  Energy->SetFillAmount(static_cast<float>(stamina) / static_cast<float>(row->Tili));
  EnergyText->SetText(Format("{0}/{1}", stamina, row->Tili));
  UIUtils::SetPlayerText(Signature, player.Sign, UIUtils::PlayerTextLines::Many);

  // The old figure goes first, because this method runs on every change of the player's data and
  // the figures would otherwise pile up under PlayerSpineRoot.
  if (PlayerSpine) PlayerSpine->Destroy();
  PlayerSpine = UIUtils::CreateSelfSpineRole(PlayerSpineRoot);
  // An avatar without a figure leaves the counters and the badge as they were.
  if (!PlayerSpine) return;
  PlayerSpine->SetLocalPosition(SpineLocalPosition);
  PlayerSpine->SetLocalScale(Vec3(SpineScale));
  ShowMoreInfoData();
  Titlemodule->SetTitle(GameDocument::Instance()->TitleSystemManager->UseId);
}

// The record in the event is ignored and the manager's own is read again, so the window shows the
// same object as the rest of the game.
void PlayerDetailWindow::OnPlayerDataChange(Ptr<PlayerData>) {
  _playerData = Players().mPlayerData;
  RefreshView();
}

// Changes the one label and avoids RefreshView, which would rebuild the figure for a new VIP
// level.
void PlayerDetailWindow::OnVipChange(Ptr<SC_VipInfo> info) {
  if (info && info->VipInfo) VipLevel->SetText(ToText(info->VipInfo->Level));
}

void PlayerDetailWindow::OnTitleChange() { Titlemodule->SetTitle(GameDocument::Instance()->TitleSystemManager->UseId); }

// The panel is activated first, which lets it subscribe to changes, and is then filled by hand, as
// becoming visible does not draw it. Nothing here leads back to the base page; that happens in
// DoEnable.
void PlayerDetailWindow::ShowMoreInfo() {
  BaseInfomationObj->SetActive(false);
  MoreInfomationObj->SetActive(true);
  ShowMoreInfoData();
  PlayerDetailBuffPanel->Show();
}

void PlayerDetailWindow::OnMoreInfoClicked() { ShowMoreInfo(); }

void PlayerDetailWindow::ShowMoreInfoData() {
  if (!_playerData) return;
  enemyNum->SetText(ToText(_playerData->KillNum));
  resNum->SetText(ToText(_playerData->GatherNum));
  sienceLv->SetText(ToText(_playerData->ScienceNum));
  achieve->SetText(ToText(_playerData->Achievement));
}

void PlayerDetailWindow::SetNaverCafe() {
  Log::Info("naverCafeEnable:{0}", true);
  // Both buttons are optional fields, so a layout may lack either of them.
  if (customerBtn) customerBtn->SetActive(false);
  if (naverCafeBtn) naverCafeBtn->SetActive(true);
}

void PlayerDetailWindow::OpenNaverCafe() { NaverCafeController::Instance().OnClickGlinkButton(); }

// Opens the text box with one rename card as its cost. The box uses the first callback when the
// player owns a card and the second when not. The second offers to pay in gold, and after a yes it
// sends the same request as the first, with no separate purchase from here.
void PlayerDetailWindow::OnChageNameButtonClicked() {
  UIUtils::OpenTextInputWindow(
      ToLanguage(kRenameTitle), ToLanguage(kRenameDescription), CreateRoleWindow::GetNameMatchRegex(),
      {this, [this](std::string name, bool) { ChangeName(std::move(name)); }}, ChageNameCardId,
      {this,
       [this](std::string name, bool) {
         const Maybe<const ItemDefine> card = ToItemDefine(ChageNameCardId);
         if (!card) return;
         const double price = card->Gold;
         const int owned = UIUtils::GetItemNumByConfigId(kGold);
         std::string message = FormatText(kBuyRenameCard, ToLanguage(card->NameId),
                                          UIUtils::ResourceFormatByInt(static_cast<int>(std::ceil(price))),
                                          ::game::ItemName(kGold), UIUtils::ResourceFormatByInt(owned));
         if (price <= owned) {
           // The answer comes after this callback has returned, so the inner function keeps its
           // own copy of the name.
           UIUtils::MsgWindowAsk(message + ToLanguage(kBuyAsk), {this, [this, name] { ChangeName(name); }}, {});
         } else {
           UIUtils::MsgWindowConfirm(message + FormatText(kNotEnoughGold, ::game::ItemName(kGold)), {});
         }
       }},
      true, _playerData ? _playerData->Name : std::string(), 1);
}

// The name is taken by value because the coroutine outlives the call that started it. A failed
// exchange ends without a message from here; otherwise the result code picks the tip.
Task<> PlayerDetailWindow::ChangeName(std::string name) {
  const auto reply = co_await SendWithAwaiter<SC_ChangeName>(this, CS_ChangeName{.NewName = name}, true);
  if (!reply.IsSuccess()) co_return;
  switch (reply.Result->Result) {
    case 1:
      UIUtils::SimpleTips(ToLanguage(kRenamed));
      // The name in the reply is stored and shown, not the typed one, so the page agrees with the
      // server without waiting for the next player record.
      if (_playerData) _playerData->Name = reply.Result->Name;
      UIUtils::SetPlayerText(PlayerName, reply.Result->Name);
      break;
    case 2: UIUtils::SimpleTips(ToLanguage(kNameTaken)); break;
    case 3: UIUtils::SimpleTips(ToLanguage(kNameRefused)); break;
    case 4: UIUtils::SimpleTips(ToLanguage(kNoRenameCard)); break;
    default: UIUtils::SimpleTips(ToLanguage(kRenameFailed)); break;
  }
}

void PlayerDetailWindow::OnChangSignButtonClicked() {
  // An item id of -1 makes the edit free, so the box always takes the first callback and the empty
  // one is never reached. The false asks for the tall field. The pattern carries ^ and $ itself,
  // without which one allowed character would be enough to pass.
  UIUtils::OpenTextInputWindow(ToLanguage(kSignatureTitle), ToLanguage(kSignatureDescription),
                               std::string(kSignaturePattern),
                               {this, [this](std::string sign, bool) { SendSignature(std::move(sign)); }}, -1, {},
                               false, _playerData ? _playerData->Sign : std::string(), 1);
}

// Result 1 means saved, and every other code gives the same refusal. Unlike ChangeName, this
// leaves the record and the label alone; the new text appears when RefreshView next runs with an
// updated record.
Task<> PlayerDetailWindow::SendSignature(std::string sign) {
  const auto reply = co_await SendWithAwaiter<SC_ChangeSign>(this, CS_ChangeSign{.Sign = sign}, true);
  if (!reply.IsSuccess()) co_return;
  UIUtils::SimpleTips(ToLanguage(reply.Result->Result == 1 ? kSignatureSaved : kSignatureRefused));
}

void PlayerDetailWindow::OnChangeShowButtonClicked() {
  UIManager::Instance().OpenWindow<PlayerChangeShowWindow>(kPopUp);
}

void PlayerDetailWindow::OnLookForTitle() {
  // The window needs its data handed over after opening, so it is filled only if opening gave one
  // back.
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<TitleWindow>(kPopUp)) window->ShowData();
}

void PlayerDetailWindow::OnVipButtonClicked() {
  if (const auto window = UIManager::Instance().OpenWindowReturnWin<PlayerVipWindow>(kFullScreen)) window->Show();
}

void PlayerDetailWindow::OnGameSettingButtonClicked() { UIManager::Instance().OpenWindow<GameSettingWindow>(kPopUp); }

// While the talents are locked, a tap explains the condition instead of opening the window.
// TalentCheck runs only once the window is really open.
void PlayerDetailWindow::OnTalentButtonClicked() {
  if (!UIBtnUnlockUtils::IsUnlockId(kTalentUnlock)) {
    UIUtils::SimpleTips(UIBtnUnlockUtils::GetDesc(kTalentUnlock));
    return;
  }
  if (UIManager::Instance().OpenWindowReturnWin<TalentWindow>(kFullScreen)) TalentWindow::TalentCheck();
}

void PlayerDetailWindow::OnClose() { FinishWindow(); }

}  // namespace game

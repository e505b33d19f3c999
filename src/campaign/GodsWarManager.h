#pragma once

#include "campaign/AreaDictionary.h"
#include "common/containers/OrderedMap.h"
#include "config/Fwd.h"
#include "network/BaseManager.h"
#include "protocol/Fwd.h"

namespace proto {
class MessageView;
}

namespace game {

struct WarMapDictionary;

/// The chapter war campaign: progress per instance, the instance selected and joined, the campaign's requests and the
/// note that a war still runs on the server, which entering the city reads to return to it.
class GodsWarManager : public BaseManager {
 public:
  GodsWarManager();

  /// Progress by instance id.
  OrderedMap<int32_t, Ptr<GodsWarJindu>> chapterDic;
  /// The instance of the war being joined or returned to.
  int32_t ChapterId = 0;
  /// Live and dead areas of the running war, by id.
  AreaDictionary<int32_t, Ptr<GodsWarArea>> normalAreaDic;
  AreaDictionary<int32_t, Ptr<GodsWarArea>> diedAreaDic;
  /// The last round state; none between wars.
  Ptr<SC_GodsWarInfo> warInfo;
  Ptr<SC_GodsWarAuto> warAuto;
  /// A war still runs on the server; none when not.
  Ptr<SC_GodsWarRepeat> ReconnectData;
  Event<> OnChapterChange;
  Event<const Ptr<SC_GodsWarInfo>&> OnWarInfoChange;
  Event<const Ptr<SC_GodsWarInfo>&> OnWarRoundChange;
  Event<const Ptr<SC_GodsWarAddRound>&> OnWarRoundEnd;
  Event<const Ptr<SC_GodsWarEnd>&> OnWarEnd;
  /// Raised by the map-buff layer, never here.
  Event<const Ptr<SC_GodsWarBuffs>&> OnMapBuffs;
  /// Actions received and not yet taken for playback, oldest first.
  List<Ptr<GodsWarAction>> actionQueue;
  Ptr<SC_GodsWarAddRound> roundData;
  /// The campaign's maps, read from the pack at the first use: nothing before the campaign needs them, and reading them
  /// would lengthen the wait for the log-in screen.
  class MapData {
   public:
    const Ptr<WarMapDictionary>& Get() const;
    const Ptr<WarMapDictionary>& operator->() const { return Get(); }
    operator const Ptr<WarMapDictionary>&() const { return Get(); }  // NOLINT(google-explicit-constructor)
    explicit operator bool() const { return Get() != nullptr; }
    MapData& operator=(Ptr<WarMapDictionary> maps) {
      maps_ = std::move(maps);
      return *this;
    }

   private:
    mutable Ptr<WarMapDictionary> maps_;
  };
  /// Every campaign map; empty when the map data could not be read.
  MapData mapDictionary;
  List<Ptr<GodsWarRepot>> reports;
  Ptr<SC_GodsWarBuffs> godsWarBuffs;
  bool isWarBuffDirty = true;
  /// Point once at the current instance in the chapter list.
  bool ShowChapterHand = false;
  /// The id of the war map loaded in the war view.
  int32_t loadedMapId = 0;

  int32_t CurrentChapterId() const { return currentChapterId_; }
  void SetCurrentChapterId(int32_t id) { currentChapterId_ = id; }

  /// An instance is open when the one it needs is cleared, or it needs none (0).
  bool IsChapterUnLocked(int32_t id) const;
  /// Any row of a chapter is open.
  bool IsChapterUnLocked(const List<Maybe<const GodsWarDefine>>& rows) const;
  /// The open instance with the highest id.
  int32_t GetNewChapterId() const;
  void UpdateCurrentChapterId(int32_t id);
  Ptr<GodsWarJindu> GetChapter(int32_t id) const;
  void AddChapterProgressToDic(const Ptr<GodsWarJindu>& progress);

  // ---- The running war
  void AddToActionQueue(const Ptr<GodsWarAction>& action);
  /// None when the queue is empty.
  Ptr<GodsWarAction> GetNextAction();
  /// The action being played has already left the queue.
  bool IsActionComplete() const { return actionQueue.empty(); }
  /// After an action has been played: its areas as it left them.
  void UpdateAreaToDictionary(const GodsWarAction& action);
  void AddAreaToDic(const Ptr<GodsWarArea>& area);
  void AddAreaToNormalDic(const Ptr<GodsWarArea>& area);
  void AddAreaToDiedDic(const Ptr<GodsWarArea>& area);
  Ptr<GodsWarArea> GetNormalAreaById(int32_t id) const;
  Ptr<GodsWarArea> GetDiedAreaById(int32_t id) const;
  Ptr<GodsWarArea> GetAreaFromAllById(int32_t id) const;
  /// The first live area standing on the cell.
  Ptr<GodsWarArea> GetWarAreaByTerrain(int32_t x, int32_t y) const;
  bool IsSelfRound() const;
  bool IsNight() const;
  bool IsAutoBattle() const;
  /// Whether the first area that has this hero is the player's.
  bool IsSelf(int32_t heroId) const;
  static bool IsBuffStopAction(int32_t buffId);
  bool CanAction(const Ptr<GodsWarArea>& area) const;
  /// The first own unit that may act.
  Ptr<GodsWarArea> GetCanActionArea() const;
  /// Drops the war's areas, actions, reports and round state, and the note of a running war.
  void Release();

  /// The first buff lying on the cell, none without one.
  Ptr<GodsWarRefBuff> GetMapBuffByTerrain(int32_t x, int32_t y) const;
  /// Reads the map data text; a text that cannot be read leaves the campaign without maps, logged.
  void LoadMapData(std::string_view text);

  bool NeedReconnect() const;
  bool InGodsWar() const;
  void DoAfterMapReconnected();

  // ---- Requests: false (or none) without a reply or on refusal.
  Task<bool> NormalRequest(MessageView message);
  Task<bool> QuestChapterProgress();
  /// Records the instance as ChapterId whatever the answer.
  Task<bool> JoinMap(int32_t id, List<Ptr<HeroTeamInfo>> teams);
  Task<bool> QuitMap();
  Task<bool> Oper(int32_t id, Ptr<GodsWarPoint> tarPoint, int32_t oper, int32_t operTar);
  Task<bool> StartNewRound();
  /// The automatic-play state follows the server's answer, not the request.
  Task<bool> SetAuto(bool isAuto);
  Task<Ptr<SC_GodsWarClear>> ClearChapter(int32_t id, int32_t count);
  Task<bool> WaitForEnd();
  /// The count is not sent: one attempt is bought.
  Task<bool> BuyTimes(int32_t id, int32_t count);

 protected:
  void AddListener(MessageDispatcher& d) override;

 private:
  void OnWarChapter(const Ptr<SC_GodsWarJindu>& message);
  void OnRoundEnd(const Ptr<SC_GodsWarAddRound>& message);
  void OnAutoChange(const Ptr<SC_GodsWarAuto>& message);
  void OnReconnected(const Ptr<SC_GodsWarRepeat>& message);
  void OnWarAction(const Ptr<SC_GodsWarAction>& message);
  void OnAreaInfos(const Ptr<SC_GodsWarAreas>& message);
  void OnWarInfo(const Ptr<SC_GodsWarInfo>& message);
  void OnEnd(const Ptr<SC_GodsWarEnd>& message);
  void OnReports(const Ptr<SC_GodsWarRepot>& message);
  void OnMapBuffsChange(const Ptr<SC_GodsWarBuffs>& message);
  void OnWarEndWait(const Ptr<SC_GodsEndWait>& message);
  /// Once the queue has been played, tells the server, up to five times until it agrees.
  Task<> FinishEndHandshake();
  bool IsCleared(int32_t id) const;

  int32_t currentChapterId_ = 0;
};

}  // namespace game

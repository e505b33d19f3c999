#pragma once

#include "engine/scene/Component.h"
#include "platform/channels/KoreanChannel.h"

namespace game {

class IIAPStore;

/// The game's one entry to the device's sign-in and purchase services: the build's channel and store, the account of
/// the current login, and the scene object "SDKManager" that receives the native part's answers and watches the back
/// key.
class SDKManager : public Component {
  REFLECTED;

  static constexpr std::string_view kObjectName = "SDKManager";
  /// Holds the saved regional approach, 0 to 3, or "-1" for none.
  static constexpr std::string_view kLoginApproachKey = "KoreaLoginApproach";

  /// None while logged out.
  static Ptr<game::AccountInfo> AccountInfo();
  static ISDKChannel& SDKChannel();
  /// The channel as its class, for the windows that need it; none when the build has another.
  template <class T>
  static Ptr<T> SDKChannelAs() {
    return ChannelObject().As<T>();
  }
  static game::IIAPStore& IAPStore();
  /// The same store, for those that keep it.
  static Ptr<game::IIAPStore> DeviceIAPStore();
  static Ptr<game::IIAPStore> CreateIAPStore();

  static KoreanLoginApproach LastKoreanLoginApproach();
  static void SetLastKoreanLoginApproach(KoreanLoginApproach approach);

  static void PreCall();
  /// Creates the scene object once and initialises the channel; a second call answers (true, "") at once.
  static Task<InitResult> Init();
  /// Logs out, then asks the channel until it gives an account.
  static Task<bool> Login();
  static Task<> Logout();
  static void SaveLoginIfonWhenKorea();
  static void ClearLoginIfonWhenKorea();
  static void SubmitSDKData(const CommonSDKSubmitData& data);

  /// How the native part answers: by message name, with one text. Dropped before `Init`.
  static void SendNativeMessage(std::string_view message, const std::string& text);

  void onInitCallBack(const std::string& text);
  /// The text is a sign-in credential and is not logged.
  void LoginCallback(const std::string& text);
  void onLogoutCallBack(const std::string& text);
  void onExitSucc(const std::string& text);
  void onExitCanceled(const std::string& text);
  void onCreateOrderSucc(const std::string& text);
  void onPayUserExit(const std::string& text);

 private:
  static Ptr<Object> ChannelObject();
  void OnUpdate() override;
};

}  // namespace game

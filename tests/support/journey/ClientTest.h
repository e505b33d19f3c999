#pragma once

#include "assets/AC_Scenes.h"
#include "common/Prelude.h"
#include "protocol/Fwd.h"
#include "support/ScreenTest.h"

namespace test {

/// The client with the sample content and no server: containers, settings, sound, language (English), tables and the
/// root canvas. SCREEN_SIZE=2400x1080 changes the screen.
class ClientTest : public ScreenTest {
 public:
  ClientTest();

  /// What the label at that path reads, or the first label below it.
  std::string TextOf(std::string_view path) const;
  /// Whether any active label contains the words.
  bool Shows(std::string_view words) const;
  /// Every active label, one a line, for a failure's message.
  std::string AllTexts() const;
  /// The active labels at or below that path whose words do not all fit their box (cut, or ending in "…"), as they
  /// read; empty when everything reads whole.
  std::vector<std::string> CutTexts(std::string_view path) const;
  /// The active labels at or below that path that take a new line inside a word of letters or digits, as they read,
  /// with "|" where the line breaks; empty when every word stays on one line.
  std::vector<std::string> BrokenWords(std::string_view path) const;
  /// Plays until the condition holds, or fails the test saying what did not come and every label shown.
  bool Comes(std::string_view what, const std::function<bool()>& condition, Seconds limit = 20s);
  /// The day passes while the player stays in the game: the clock jumps to two seconds before the next midnight and the
  /// four seconds across it are played, so that what falls due at midnight happens as it would online.
  void PlayOnToMidnight();

  /// Opens the bundle and what it depends on, as a load through the bundle manager does.
  void OpenBundle(const std::string& bundle);
  /// Opens the scene's bundle and loads it alone, as entering it does, so that windows are seen over what a player sees
  /// behind them.
  void LoadScene(game::AC_Scenes::Items scene);
  /// Loads the city scene, as entering the city after log-in does, and closes the notices that its HUD opens with; the
  /// managers must be logged in.
  void EnterCity();
  /// The HUD announces the features the player has reached, one notice at a time; each covers the city until it is
  /// closed.
  void DismissNotices();
  /// Lets opening animations end and, when PICTURE_DIR is set, writes the screen to "<name>.png" there.
  void Picture(std::string_view name);
  /// Switches the client's language at once, as a stored choice would at start-up, without the asking and log-out of
  /// the settings window.
  static void Speak(game::LanguageType language);

 protected:
  /// For a fixture that starts the client itself: only the package, clock, screen and language are prepared.
  struct Unbooted {};
  explicit ClientTest(Unbooted);

  /// What start-up does before the managers exist, without its screens.
  void BootServices();
  void Step(float seconds) override;
  /// Glides the city's camera, where there is one, until the point is in the middle of the screen.
  bool PanToward(engine::Vec2 point) override;
};

}  // namespace test

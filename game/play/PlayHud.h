#pragma once
// The play state's heads-up display: the health bar with its icons, the
// score line, the watermark, the replay and bot-play labels, the song
// position bar with the song's title, and the rating pop-ups of the hits
// (the rating, combo and digit sprites and the timing text, from a pool
// stocked at creation). All of it draws on the HUD camera.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Ref.h"

namespace gx {
class GxBar;
class GxBasic;
class GxSprite;
class GxText;
}  // namespace gx

namespace rt {
class Array;
class Function;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

enum class Rating : uint8_t;  // game/data/Ratings.h

class HealthIcon;
class PlayScene;
class RatingPopUps;
class ScoreKeeper;

class PlayHud {
 public:
  // Over the scene it shows on and the score its line and digits read.
  PlayHud(PlayScene& scene, const ScoreKeeper& score);
  ~PlayHud();
  PlayHud(const PlayHud&) = delete;
  PlayHud& operator=(const PlayHud&) = delete;

  // Class-wide by name (the play state's statics): the song position bar.
  static rt::Ref<gx::GxSprite> songPosBG;
  static rt::Ref<gx::GxBar> songPosBar;
  static void resetStatics();

  // The health bar, its icons, the watermark, the score line and the labels.
  void create();
  // The display's end, with the play state's: what was made for it but is
  // not on the screen (the labels not shown, the pop-ups off the screen) is
  // destroyed.
  void destroy();
  // The position bar from 0 to positionMax (tracking the state's
  // songPositionBar) and the song's title under it; gives the title.
  rt::Ref<gx::GxText> createSongPosition(double positionMax);
  // At the song's start the bar is made again over the song's length.
  void showSongLength(double songLength);
  // Everything of the display onto the HUD camera, after the state's own
  // items given.
  void moveToCamera(std::initializer_list<gx::GxBasic*> more);

  // One frame: the score line (made again only when a value it reads
  // changes) and its place; the icons settle at the bar's position.
  void layoutScoreLine();
  void settleIcons();
  // The icons' frames by the health bar: a losing side shows its second.
  void showIconFrames();
  // A beat: the icons bop.
  void bopIcons();
  // The "9" key: the player's icon between its own and the old one.
  void toggleOldIcon();
  // A script showing only the strums hides the rest.
  void setShown(bool shown);
  void whitenScoreLine();

  // A judged head's pop-ups: rating, combo digits (of the combo before the
  // hit) and the timing text of its offset.
  void showRating(Rating rating, double offset);
  // The pool stocked for the most heads whose pop-ups can show at once.
  void stockPopUps(const std::vector<double>& headTimes);
  // The timing text's fade, from the rating sprite's: each update dims it
  // and counts; at the fade's end it goes after enough updates of showing.
  void dimTiming(double by);
  void dropTimingAfter(int32_t updates);

  const rt::Ref<HealthIcon>& iconP1() const { return iconP1_; }
  const rt::Ref<HealthIcon>& iconP2() const { return iconP2_; }
  const rt::Ref<gx::GxBar>& healthBar() const { return healthBar_; }
  const rt::Ref<gx::GxText>& scoreTxt() const { return scoreTxt_; }

 private:
  friend struct PlayStateFields;
  friend struct gxtest::Access<PlayHud>;

  using FadeCallbacks = std::pair<rt::Ref<rt::Function>, rt::Ref<rt::Function>>;
  void showComboDigits(gx::GxSprite& rating);
  const rt::Ref<rt::Array>& hudCameras();
  // The fade callbacks of a rating sprite, and of a combo or digit sprite
  // whose fade's end calls `faded` with it.
  FadeCallbacks ratingFade();
  FadeCallbacks fadeEnd(gx::GxSprite& sprite, void (PlayHud::*faded)(gx::GxSprite&));
  // The ends of the pop-ups' fades: the combo's takes its rating sprite and
  // maybe the timing text; each digit's takes the digit.
  void comboFaded(gx::GxSprite& combo);
  void digitFaded(gx::GxSprite& digit);

  PlayScene& scene_;
  const ScoreKeeper& score_;
  rt::Ref<gx::GxText> tolvaEngineWatermark_;
  double originalX_ = 0;
  rt::Ref<gx::GxSprite> healthBarBG_;
  rt::Ref<gx::GxBar> healthBar_;
  rt::Ref<HealthIcon> iconP1_;
  rt::Ref<HealthIcon> iconP2_;
  rt::Ref<gx::GxText> songName_;
  rt::Ref<gx::GxText> scoreTxt_;
  rt::Ref<gx::GxText> replayTxt_;
  rt::Ref<gx::GxText> botPlayState_;
  int32_t timeShown_ = 0;
  rt::Ref<gx::GxText> currentTimingShown_;
  std::unique_ptr<RatingPopUps> popUps_;
  rt::Ref<rt::Array> hudCameras_;  // [camHUD], shared by the pop-ups
  // What the score line was last made from: it is made again only when one changes.
  std::array<double, 10> scoreLineFrom_{};
  bool scoreLineMade_ = false;
  std::string scoreLine_;  // the line's text, rewritten in place
};

}  // namespace game

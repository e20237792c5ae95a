#pragma once
// The play state's stage: the scenery built from the stage table with its
// props and their beat and step events (the limo's car and dancers, the
// Philly train and window lights, the haunted house's lightning, the mall's
// crowd, the school's girls), the three characters, the game and HUD
// cameras with the follow point and zoom, the script's wave effects, the
// background video behind the characters, and the rich-presence texts of
// the song.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/play/SongScript.h"
#include "runtime/Ref.h"
#include "runtime/Value.h"

namespace gx {
class GxCamera;
class GxObject;
class GxPoint;
class GxSound;
class GxSprite;
class GxTimer;
template <class T>
class GxTypedGroup;
}  // namespace gx

namespace rt {
class Function;
}  // namespace rt

namespace gxtest {
template <class T>
struct Access;
}  // namespace gxtest

namespace game {

class BackgroundDancer;
class BackgroundGirls;
class Boyfriend;
class Character;
class PlayScene;
class ScoreKeeper;
class SongClock;
class WiggleEffect;

class PlayStage {
 public:
  using SpriteGroup = gx::GxTypedGroup<gx::GxSprite>;

  // Over the scene it builds on, the clock (the vocals, the song's start and
  // length), the score its presence tells and a drain takes from, and the
  // script the camera's turns are told to.
  PlayStage(PlayScene& scene, SongClock& clock, ScoreKeeper& score, ScriptSlot script);
  ~PlayStage();
  PlayStage(const PlayStage&) = delete;
  PlayStage& operator=(const PlayStage&) = delete;

  // Class-wide by name (the play state's statics): the singers, and the
  // follow point a story week's next song starts from.
  static rt::Ref<Character> dad;
  static rt::Ref<Character> gf;
  static rt::Ref<Boyfriend> boyfriend;
  static rt::Ref<gx::GxObject> prevCamFollow;
  // The background video's player, once a video has started (held by name).
  static rt::Ref<rt::Object> webmHandler;
  // The size factor of the pixel-art stages' sprites.
  static double daPixelZoom;
  static void resetStatics();

  // The wave effect (each new play state).
  void construct();

  // ---- Creation, in the order the play state calls them (PlayStage.cpp) ----
  // The chart's song switches: "dorizezoziduz" and "bipolar" play crazy.
  void readSongSwitches();
  bool crazyMode() const { return crazyMode_; }
  // The presence texts of the song, then the first presence.
  void publishPresence();
  void setUpCameras();
  // The scenery of the chart's stage (else the story week's); its song
  // folder picks the school crowd's mood.
  void build(const std::string& folder);
  void createCharacters();
  void placeCharacters();
  // The follow point from the opponent (or the last song's) and the camera on it.
  void followCamera();

  const rt::Ref<gx::GxCamera>& camHUD() const { return camHUD_; }
  const rt::Ref<gx::GxObject>& camFollow() const { return camFollow_; }
  double defaultCamZoom() const { return defaultCamZoom_; }
  // The player's screen position (for the overlays), in a kept point.
  const gx::GxPoint& boyfriendOnScreen();

  // ---- The frame, the beats and the steps (PlayStageEvents.cpp) ----
  // The song starts: the girlfriend headbangs to the songs she knows.
  void songStarts();
  // The train moves in 1/24-s steps while it runs (the philly stage).
  void moveTrain(double elapsed);
  // The chart section of the step, once the notes are generated: the
  // girlfriend's cheers and the camera's turn to the singer of the section.
  void followSection();
  void settleZoom();
  void songEvents();
  void updateWiggles(double elapsed);
  // A beat: the tempo changes and the singers of the section, then the
  // wave and the cameras' pulse, then the idles, the scenery and lightning.
  void beatSingers();
  void beatCameras();
  void beatScenery();
  // A step: the "conflict" opponent's swap, then the step's presence.
  void onStep();
  // The opponent sings a lane (and the camera zooms from then on).
  void opponentSings(int32_t lane);
  // The presence: the song's (as at creation and the song's start), a
  // step's (with the time left), while paused, on resuming (the time left
  // once the song runs), and at game over.
  void sendPresence();
  void sendSongPresence();
  void sendPausePresence();
  void sendResumePresence(bool songRunning, double songLength);
  void sendGameOverPresence();

  // ---- The props, each doing nothing while "distractions" is off ----
  void resetFastCar();
  void fastCarDrive();
  void trainStart();
  void updateTrainPos();
  void trainReset();
  void lightningStrikeShit();

  // ---- The background video (PlayStage.cpp) ----
  // The video of the source behind the characters; the listeners pause the
  // song while the window is away.
  void backgroundVideo(const std::string& source, rt::Ref<rt::Function> focusLost, rt::Ref<rt::Function> focusGained);
  bool usingVideo() const { return useVideo_; }
  const rt::Ref<gx::GxSprite>& videoSprite() const { return videoSprite_; }
  // No video taken away yet (creation).
  void resetVideo() { removedVideo_ = false; }
  // Whether the video has played to its end and is still shown.
  bool videoEnded() const;
  // The video's sprite shows once its player has drawn a first frame: until
  // then its picture is a black box.
  void showVideoOnceDrawn();
  void takeVideoAway();
  // The video's sprite leaves the state and counts as taken away.
  void dropVideo();
  void removeVideoSprite();
  void stopListeningToFocus();
  // The timers and listeners go (destroy).
  void release();
  // The asset ids of the images the stage's build (for the song's folder)
  // and its three singers load, for the chart of songSetup().
  static void imagesAhead(const std::string& folder, std::vector<std::string>& ids);

 private:
  friend class StageBuilder;
  friend struct StageSlots;
  friend struct PlayStateFields;
  friend struct gxtest::Access<PlayStage>;

  static std::string chooseStage(const std::string& folder);
  // The girlfriend's character for the chart and week.
  static std::string gfVersionOf();
  std::string presenceDetails() const;
  std::string presenceState() const;
  void cheer();
  void turnCamera(bool playerTurn);
  void marloHit();
  void swapConflictOpponent();
  // Higher where the opponent's focus would cut the player's feet.
  void liftPlayerIntoView(const std::string& curStage);
  // "<lead><separator><song> (<difficulty>) <rank>" into stepDetails, the state line into stepState.
  void fillSongPresence(std::string_view lead, std::string_view separator);
  // The presence's running texts, rebuilt in place each step.
  void buildPresenceState(std::string& out) const;

  PlayScene& scene_;
  SongClock& clock_;
  ScoreKeeper& score_;
  ScriptSlot script_;
  bool halloweenLevel_ = false;
  rt::Ref<gx::GxSprite> splst_;
  std::string storyDifficultyText_;
  std::string iconRPC_;
  std::string detailsText_;
  std::string detailsPausedText_;
  rt::Ref<gx::GxObject> camFollow_;
  bool camZooming_ = false;
  int32_t gfSpeed_ = 1;
  rt::Ref<gx::GxCamera> camHUD_;
  rt::Ref<gx::GxCamera> camGame_;
  rt::Ref<gx::GxSprite> halloweenBG_;
  bool isHalloween_ = false;
  bool crazyMode_ = false;
  bool isDorizezoziduz_ = false;
  rt::Ref<SpriteGroup> phillyCityLights_;
  rt::Ref<gx::GxSprite> phillyTrain_;
  rt::Ref<gx::GxSound> trainSound_;
  rt::Ref<gx::GxSprite> limo_;
  rt::Ref<gx::GxTypedGroup<BackgroundDancer>> grpLimoDancers_;
  rt::Ref<gx::GxSprite> fastCar_;
  rt::Ref<gx::GxSprite> upperBoppers_;
  rt::Ref<gx::GxSprite> bottomBoppers_;
  rt::Ref<gx::GxSprite> santa_;
  rt::Ref<BackgroundGirls> bgGirls_;
  rt::Ref<WiggleEffect> wiggleShit_;
  double defaultCamZoom_ = 1.05;
  rt::Ref<gx::GxSprite> funneEffect_;
  bool triggeredAlready_ = false;
  bool allowedToHeadbang_ = false;
  std::vector<rt::Ref<WiggleEffect>> luaWiggles_;
  bool stopUpdate_ = false;
  bool removedVideo_ = false;
  bool useVideo_ = false;
  bool playingDathing_ = false;
  rt::Ref<gx::GxSprite> videoSprite_;
  bool fastCarCanDrive_ = true;
  bool trainMoving_ = false;
  double trainFrameTiming_ = 0;
  int32_t trainCars_ = 8;
  bool trainFinishing_ = false;
  int32_t trainCooldown_ = 0;
  bool startedMoving_ = false;
  bool danced_ = false;
  int32_t lightningStrikeBeat_ = 0;
  int32_t lightningOffset_ = 8;
  int32_t curLight_ = 0;

  rt::Ref<gx::GxPoint> camPos_;  // the camera's start point
  rt::Ref<gx::GxPoint> scratchPoint_;
  rt::Ref<rt::Function> hideSplash_;
  std::vector<rt::Ref<gx::GxTimer>> splashTimers_;  // reused once finished
  rt::Ref<gx::GxTimer> carTimer_;  // parks the car again; reused by every drive
  rt::Ref<rt::Function> carParks_;
  rt::Ref<rt::Function> focusOutListener_;
  rt::Ref<rt::Function> focusInListener_;
  std::string stepDetails_;
  std::string stepState_;
};

}  // namespace game

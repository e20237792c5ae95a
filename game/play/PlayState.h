#pragma once
// The screen that plays one chart. A song's set-up travels between screens in
// its statics: the screen that starts a song sets the chart, the difficulty
// and, for a replay, the replay and the replay flag, then switches to a new
// play state. The song's judgement counters are statics too; the rank texts
// and the results read them.
//
// Every field, static and method answers by name (the Lua bridge reads the
// fields of `instance`), so fields are plain values in declaration order.
// Methods live in files by topic (docs/ARCHITECTURE.md lists them).
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GxTimer.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"
#include "engine/tweens/GxTween.h"
#include "engine/ui/GxBar.h"
#include "game/data/Analysis.h"
#include "game/data/MusicBeatState.h"
#include "game/data/Replay.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Boyfriend.h"
#include "game/play/DialogueBox.h"
#include "game/play/HealthIcon.h"
#include "game/play/Note.h"
#include "game/play/NoteCallbacks.h"
#include "game/play/RatingPopUps.h"
#include "game/play/WiggleEffect.h"
#include "platform/display/InputEvents.h"
#include "runtime/Record.h"

namespace game {

class PlayState : public MusicBeatState {
  GX_CLASS(PlayState, MusicBeatState)
 public:
  using SpriteGroup = gx::GxTypedGroup<gx::GxSprite>;

  bool halloweenLevel = false;
  rt::Ref<gx::GxSprite> splst;
  double songLength = 0;
  rt::Ref<gx::GxText> tolvaEngineWatermark;
  std::string storyDifficultyText;
  std::string iconRPC;
  std::string detailsText;
  std::string detailsPausedText;
  rt::Ref<gx::GxSound> vocals;
  double originalX = 0;
  rt::Ref<gx::GxTypedGroup<Note>> notes;
  std::vector<rt::Ref<Note>> unspawnNotes;
  rt::Ref<gx::GxSprite> strumLine;
  int32_t curSection = 0;
  rt::Ref<gx::GxObject> camFollow;
  bool camZooming = false;
  std::string curSong;
  int32_t gfSpeed = 1;
  double health = 1;
  int32_t combo = 0;
  double accuracy = 0;
  double accuracyDefault = 0;
  double totalNotesHit = 0;
  double totalNotesHitDefault = 0;
  int32_t totalPlayed = 0;
  bool ss = false;
  rt::Ref<gx::GxSprite> healthBarBG;
  rt::Ref<gx::GxBar> healthBar;
  double songPositionBar = 0;
  bool generatedMusic = false;
  bool startingSong = false;
  rt::Ref<HealthIcon> iconP1;
  rt::Ref<HealthIcon> iconP2;
  rt::Ref<gx::GxCamera> camHUD;
  rt::Ref<gx::GxCamera> camGame;
  std::vector<double> notesHitArray;  // hit times (ms) for the notes-per-second count
  int32_t currentFrames = 0;
  std::vector<std::string> dialogue;
  rt::Ref<gx::GxSprite> halloweenBG;
  bool isHalloween = false;
  bool crazyMode = false;
  bool isDorizezoziduz = false;
  rt::Ref<SpriteGroup> phillyCityLights;
  rt::Ref<gx::GxSprite> phillyTrain;
  rt::Ref<gx::GxSound> trainSound;
  rt::Ref<gx::GxSprite> limo;
  rt::Ref<gx::GxTypedGroup<BackgroundDancer>> grpLimoDancers;
  rt::Ref<gx::GxSprite> fastCar;
  rt::Ref<gx::GxText> songName;
  rt::Ref<gx::GxSprite> upperBoppers;
  rt::Ref<gx::GxSprite> bottomBoppers;
  rt::Ref<gx::GxSprite> santa;
  bool fc = true;
  rt::Ref<BackgroundGirls> bgGirls;
  rt::Ref<WiggleEffect> wiggleShit;
  bool talking = true;
  int32_t songScore = 0;
  int32_t songScoreDef = 0;
  rt::Ref<gx::GxText> scoreTxt;
  rt::Ref<gx::GxText> replayTxt;
  double defaultCamZoom = 1.05;
  rt::Ref<gx::GxSprite> funneEffect;
  bool inCutscene = false;
  bool triggeredAlready = false;
  bool allowedToHeadbang = false;
  rt::Ref<gx::GxText> botPlayState;
  rt::Ref<rt::Array> saveNotes;  // [time, hold length, lane, offset] per judged note
  std::vector<std::string> saveJudge;
  rt::Ref<Analysis> replayAna;
  bool executeModchart = false;
  rt::Ref<gx::GxTimer> startTimer;
  bool perfectMode = false;
  std::vector<rt::Ref<WiggleEffect>> luaWiggles;
  int32_t previousFrameTime = 0;
  int32_t lastReportedPlayheadPosition = 0;
  double songTime = 0;
  std::vector<bool> keys;
  bool songStarted = false;
  int32_t debugNum = 0;
  bool paused = false;
  bool startedCountdown = false;
  bool canPause = true;
  int32_t nps = 0;
  int32_t maxNPS = 0;
  bool stopUpdate = false;
  bool removedVideo = false;
  bool endingSong = false;
  std::vector<double> hits;
  double offsetTest = 0;
  int32_t timeShown = 0;
  rt::Ref<gx::GxText> currentTimingShown;
  bool upHold = false;
  bool downHold = false;
  bool rightHold = false;
  bool leftHold = false;
  double fuckingVolume = 1;
  bool useVideo = false;
  bool playingDathing = false;
  rt::Ref<gx::GxSprite> videoSprite;
  int32_t mashing = 0;
  int32_t mashViolations = 0;
  int32_t quillModeScore = 0;
  bool fastCarCanDrive = true;
  bool trainMoving = false;
  double trainFrameTiming = 0;
  int32_t trainCars = 8;
  bool trainFinishing = false;
  int32_t trainCooldown = 0;
  bool startedMoving = false;
  bool danced = false;
  int32_t lightningStrikeBeat = 0;
  int32_t lightningOffset = 8;
  int32_t curLight = 0;

  static bool showCutscene;
  static rt::Ref<PlayState> instance;
  static std::string curStage;
  static rt::Ref<rt::Record> SONG;  // the chart being played (as loaded)
  static bool isStoryMode;
  static int32_t storyWeek;
  static std::vector<std::string> storyPlaylist;
  static int32_t storyDifficulty;  // 0 easy, 1 normal, 2 hard
  static int32_t weekSong;
  static int32_t weekScore;
  static int32_t shits;
  static int32_t bads;
  static int32_t goods;
  static int32_t sicks;
  static rt::Ref<gx::GxSprite> songPosBG;
  static rt::Ref<gx::GxBar> songPosBar;
  static rt::Ref<Replay> rep;  // the replay being played back
  static bool loadRep;         // a replay is being played back
  static std::vector<bool> noteBools;
  static rt::Ref<Character> dad;
  static rt::Ref<Character> gf;
  static rt::Ref<Boyfriend> boyfriend;
  static rt::Ref<gx::GxObject> prevCamFollow;
  static rt::Ref<SpriteGroup> strumLineNotes;
  static rt::Ref<SpriteGroup> playerStrums;
  static rt::Ref<SpriteGroup> cpuStrums;
  static int32_t misses;
  static int32_t campaignMisses;
  static int32_t campaignScore;
  static bool offsetTesting;
  static double daPixelZoom;
  static bool theFunne;
  static int32_t repPresses;
  static int32_t repReleases;
  static double timeCurrently;
  static double timeCurrentlyR;
  static double songOffset;
  static int32_t highestCombo;
  static rt::Ref<rt::Object> luaModchart;  // the running Lua script, once the bridge exists
  static double songRate;
  static rt::Ref<rt::Object> webmHandler;  // the background video player, once it exists

  // The start-up values (tests; the program sets them once).
  static void resetStatics();

  // Every field at its initial value, then the base with the transitions.
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);

  // ---- Creation and sub-states (PlayStateCreate.cpp) ----------------------------
  void create() override;
  void closeSubState() override;
  // Also takes the stage key listeners away; a second call is harmless.
  void destroy() override;

  // ---- Small helpers (PlayState.cpp) ---------------------------------------------
  void addObject(rt::Ref<gx::GxBasic> object);
  // Leaves an empty slot, which the next add fills.
  void removeObject(rt::Ref<gx::GxBasic> object);
  bool NearlyEquals(double value1, double value2, double unimportantDifference = 10);
  int32_t sortByShit(rt::Ref<Note> obj1, rt::Ref<Note> obj2);
  void focusIn();

  // ---- Notes, countdown, intros, beats, video (PlayStateNotes, -Intro, -Beat, -Video) ----
  // One pass over the live notes (the frame update runs it while
  // generatedMusic is set).
  void notePass();
  void startCountdown();
  void schoolIntro(rt::Ref<DialogueBox> dialogueBox);
  void showItBitch(rt::Ref<DialogueBox> dialogueBox);
  void beatHit() override;
  void backgroundVideo(std::string source);
  void focusOut();

  // ---- Song generation and music (filled with the characters) ----------------------
  void generateSong(std::string dataPath);
  void generateStaticArrows(int32_t player);
  void startSong();
  void resyncVocals();

  // ---- Frame, keys, hits, score, end, props (filled with the frame update) --------
  void update(double elapsed) override;
  std::string getKey(int32_t charCode);
  void handleInput(rt::Ref<platform::KeyboardEvent> evt);
  void releaseInput(rt::Ref<platform::KeyboardEvent> evt);
  void keyShit();
  virtual rt::Value findByTime(double time);
  int32_t findByTimeIndex(double time);
  virtual void noteMiss(int32_t direction = 1, rt::Ref<Note> daNote = nullptr);
  void updateAccuracy();
  int32_t getKeyPresses(rt::Ref<Note> note);
  void noteCheck(std::vector<bool> controlArray, rt::Ref<Note> note);
  void goodNoteHit(rt::Ref<Note> note, bool resetMash = true);
  void popUpScore(rt::Ref<Note> daNote);
  void endSong();
  void stepHit() override;
  void openSubState(rt::Ref<gx::GxSubState> subState) override;
  void tweenCamIn();
  void resetFastCar();
  void fastCarDrive();
  void trainStart();
  void updateTrainPos();
  void trainReset();
  void lightningStrikeShit();

 private:
  friend class StageBuilder;
  // The pieces of create, in order.
  void readSongSwitches();
  void publishPresence();
  void setUpCameras();
  void chooseDialogue(const std::string& folder);
  std::string chooseStage(const std::string& folder) const;
  void createCharacters();
  void placeCharacters();
  void createStrumLine();
  void followCamera();
  // The position bar tracking songPositionBar from 0 to positionMax; gives the title text.
  rt::Ref<gx::GxText> createSongPosition(double positionMax);
  // One chart entry's note and sustain pieces (PlayStateSong.cpp).
  void addChartNote(const rt::Array& entry, bool mustHitSection, int32_t section, int32_t index);
  void createHud();
  void moveToHudCamera();
  void startIntro();
  void listenToKeys();
  // The stage listeners call these: a key reaches only a live, current state.
  bool current() const;
  void onKeyDown(rt::Ref<platform::KeyboardEvent> evt);
  void onKeyUp(rt::Ref<platform::KeyboardEvent> evt);
  // The presence texts of creation, with the values as they are now.
  std::string presenceDetails() const;
  std::string presenceState() const;

  // The note pass, step by step.
  double noteScrollSpeed();
  void updateNote(Note& note);
  void placeNote(Note& note);
  bool clipQualifies(Note& note);
  void clipSustain(Note& note);
  void opponentHit(Note& note);
  std::string altSuffix() const;
  void marloHit();
  void cpuStrumGlow(int32_t lane);
  void followStrum(Note& note);
  void missNote(Note& note);
  // The countdown and the intros' steps.
  bool left() const;
  rt::Ref<gx::GxTimer> ownTimer(double seconds, rt::Ref<rt::Function> onComplete, int32_t loops = 1);
  void ownTween(rt::Ref<gx::GxTween> tween);
  void startModchart();
  void countdownTick(int32_t tick);
  void countdownSprite(const std::string& image, int32_t tick);
  void thornsScene(rt::Ref<gx::GxSprite> senpaiEvil, rt::Ref<gx::GxSprite> red, rt::Ref<DialogueBox> dialogueBox);
  void whiteIn(rt::Ref<gx::GxSprite> senpaiEvil, rt::Ref<gx::GxSprite> red, rt::Ref<DialogueBox> dialogueBox);
  void lightsOnIntro(rt::Ref<gx::GxSprite> blackScreen);
  void lightsOn(rt::Ref<gx::GxSprite> blackScreen);
  // Cancels the steps still pending and drops the focus listeners (destroy).
  void releaseCallbacks();
  // The beat reactions, step by step.
  void beatSingers();
  void pulseCameras();
  void beatIdles();
  void beatScenery();
  // The video's focus listeners.
  void listenToFocus();
  void stopListeningToFocus();
  void onFocusLost(rt::Value event);
  void onFocusGained(rt::Value event);

  double noteSpeed = 0;  // the note pass's scroll speed
  rt::Ref<rt::Function> hideSplash;
  std::vector<rt::Ref<gx::GxTimer>> splashTimers;  // reused once finished
  std::vector<rt::Ref<gx::GxTimer>> ownTimers;
  std::vector<rt::Ref<gx::GxTween>> ownTweens;
  rt::Ref<rt::Function> focusOutListener;
  rt::Ref<rt::Function> focusInListener;
  rt::Ref<DialogueBox> doof;  // the intro's dialogue box
  rt::Ref<gx::GxPoint> camPos;  // the camera's start point
  rt::Ref<rt::Function> keyDownListener;
  rt::Ref<rt::Function> keyUpListener;
  bool destroyed = false;
  bool replayWindow = false;  // the clock's window is the replay's until destroy

  // ---- The frame update, key input and judgement (PlayStateFrame, -Input, -Score) ----
  void exchangeWithScript(double elapsed);
  void countNotesPerSecond();
  void layoutScoreLine();
  void pauseSong();
  void openChartEditor();
  void takeVideoAway();
  void settleIcons();
  void advanceClock();
  void followSection();
  void cheer();
  void turnCamera(bool playerTurn);
  void settleZoom();
  void songEvents();
  void gameOver();
  void spawnNote();
  void resetCpuStrums();
  // A sub-state or state registered by name, made with the arguments given;
  // null (and one diagnostic line) when the class is not registered.
  rt::Value makeByName(const char* className, std::initializer_list<rt::Value> args);
  int32_t laneOf(const platform::KeyboardEvent& evt) const;
  void readControls();
  void gamepadPresses();
  void botPlayPass();
  void backToIdle();
  void animatePlayerStrums();
  // The replay entry of a note time, read safely (null when absent or bad);
  // with a lane, the entry of that time and lane comes first (the notes of a
  // chord share their time).
  const rt::Array* playbackEntry(double time, int32_t* index, int32_t lane = -1) const;
  // The offset of a hit: the song position minus the note's time or, while a
  // replay plays, the recorded one (0 when it holds none), so the accuracy
  // curve and the timing text are the run's.
  double hitOffset(const Note& note) const;
  void showRating(const Note& note, const std::string& rating, double offset);
  void showComboDigits(gx::GxSprite& rating);
  const rt::Ref<rt::Array>& hudCameras();
  // The fade callbacks of a rating sprite, and of a combo or digit sprite
  // whose fade's end calls `faded` with it.
  RatingPopUps::Callbacks ratingFade(gx::GxSprite& rating);
  RatingPopUps::Callbacks fadeEnd(gx::GxSprite& sprite, void (PlayState::*faded)(gx::GxSprite&));
  // Fills the pop-up pool for the most hits of the chart whose pop-ups can
  // show at once (capped), so the song's hits make none.
  void stockPopUps();
  // Room for what the hits and misses record, and the clip rectangles of
  // the held pieces, made at generation (PlayStateSong).
  void reserveForPlay();
  // A replay entry of the four values, in one made at generation while any is left.
  rt::Ref<rt::Array> replayEntry(rt::Value time, rt::Value length, rt::Value lane, rt::Value offset);
  rt::Ref<gx::GxRect> spareClipRect();
  // The ends of the pop-ups' fades: the combo's takes its rating sprite and
  // maybe the timing text; each digit's takes the digit.
  void comboFaded(gx::GxSprite& combo);
  void digitFaded(gx::GxSprite& digit);

  std::array<bool, 4> held_{}, pressed_{}, released_{};  // the controls of this key pass
  std::array<rt::Ref<Ana>, 4> pressAna_;
  notecb::PressCandidates pressCandidates_;
  std::vector<rt::Ref<Note>> scratchNotes_;  // candidates of one key-down
  rt::Ref<gx::GxPoint> scratchPoint_;
  RatingPopUps popUps_;
  rt::Ref<rt::Array> hudCameras_;  // [camHUD], shared by the pop-ups
  // What the score line was last made from: it is made again only when one changes.
  std::array<double, 10> scoreLineFrom_{};
  bool scoreLineMade_ = false;
  std::string scoreLine_;  // the line's text, rewritten in place
  std::vector<rt::Ref<rt::Array>> spareEntries_;   // replay entries not yet recorded
  std::vector<rt::Ref<gx::GxRect>> spareClipRects_;  // for held pieces not yet clipped

  // ---- The end of the song, the steps and the props (PlayStateEnd, -Props) ----
  void stopListeningToKeys();
  void stopVideo();
  void writeReplay();
  void closeModchart();
  void silenceTracks();
  void stopTracks();
  void saveSongScore();
  void endOffsetTest();
  void endStorySong();
  void loadNextStorySong();
  void endWeek();
  void unlockNextWeek();
  void endFreeplaySong();
  void lightsOut();
  // Opens the results screen; false when there is none to open.
  bool openResults();
  void swapConflictOpponent();
  // "<lead><separator><song> (<difficulty>) <rank>" into stepDetails, the state line into stepState.
  void fillSongPresence(std::string_view lead, std::string_view separator);
  void sendStepPresence();
  void sendPausePresence();
  // The presence's running texts, rebuilt in place each step.
  void buildPresenceState(std::string& out) const;
  std::string stepDetails;
  std::string stepState;
  rt::Ref<gx::GxTimer> carTimer;  // parks the car again; reused by every drive
  rt::Ref<rt::Function> carParks;
};

}  // namespace game

#pragma once
// The screen that plays one chart. A song's set-up travels between screens
// (SongSetup.h): the screen that starts a song sets the chart, the
// difficulty and, for a replay, the replay and the replay flag, then
// switches to a new play state. The song's judgement counters are its
// tallies (SongTallies.h); the rank texts and the results read them.
//
// Every field, static and method answers by name (the Lua bridge reads the
// fields of `instance`), in declaration order. In C++ the state owns eight
// parts, each with its own data: the song clock, the note lanes, the score
// keeper, the heads-up display, the stage, the replay's playback, the judge
// and the player's input. Each part is made with the scene (PlayScene.h,
// which the state implements) and the sibling parts it uses; the script is
// reached through a slot over `luaModchart` (SongScript.h). A field whose
// storage is a part's is still a stored field by name.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/data/MusicBeatState.h"
#include "game/play/PlayScene.h"

namespace platform {
class KeyboardEvent;
}  // namespace platform

namespace gx {
class GxSprite;
class GxSubState;
class GxTimer;
class GxTween;
template <class T>
class GxTypedGroup;
}  // namespace gx

namespace game {

class DialogueBox;
class HitJudge;
class Note;
class NoteLanes;
class PlayHud;
class PlayStage;
class PlayerInput;
class ReplayPlayback;
class ScoreKeeper;
class SongClock;

class PlayState : public MusicBeatState, public PlayScene {
  GX_CLASS(PlayState, MusicBeatState)
 public:
  using SpriteGroup = gx::GxTypedGroup<gx::GxSprite>;

  PlayState();
  ~PlayState() override;

  static rt::Ref<PlayState> instance;
  // The running Lua script: by name any object; the play state's calls reach
  // it when it is a SongScript (the modchart host).
  static rt::Ref<rt::Object> luaModchart;

  // The start-up values (tests; the program sets them once), the song's
  // set-up and tallies included.
  static void resetStatics();

  // Every field at its initial value, then the base with the transitions.
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);

  // What the screens and the script host read of the parts (they live as
  // long as the state), and the two changes they make.
  const SongClock& clock() const { return *clock_; }
  const NoteLanes& lanes() const { return *lanes_; }
  const ScoreKeeper& score() const { return *score_; }
  const PlayHud& hud() const { return *hud_; }
  const PlayStage& stage() const { return *stage_; }
  void setHealth(double health);
  // The pause screen's exit: the video's sprite leaves and counts as taken away.
  void dropVideo();

  // ---- The scene the parts see (PlayScene.h) ---------------------------------------
  void addMember(rt::Ref<gx::GxBasic> member) override;
  void removeMember(rt::Ref<gx::GxBasic> member) override;
  void reserveMembers(size_t more) override;
  const gx::GxGroup& shown() const override { return *this; }
  const rt::Ref<gx::GxCamera>& hudCamera() const override;
  // The beat and the step the parts react to (the base keeps them for its
  // subclasses; the parts only read them).
  int32_t beat() const override { return curBeat; }
  int32_t step() const override { return curStep; }
  const std::string& curSong() const override { return curSong_; }  // the chart's song name, from generation
  rt::Ref<rt::Object> byName() override;

  // ---- Creation and sub-states (PlayStateCreate.cpp) ----------------------------
  void create() override;
  // The images its creation loads, decoded ahead of the switch.
  void imagesAhead(std::vector<std::string>& ids) const override;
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
  // Whether the state was destroyed: the callbacks of its steps then do nothing.
  bool left() const override { return destroyed_; }

  // ---- Countdown and intros (PlayStateIntro.cpp) -----------------------------------
  void startCountdown();
  void schoolIntro(rt::Ref<DialogueBox> dialogueBox);
  void showItBitch(rt::Ref<DialogueBox> dialogueBox);
  void tweenCamIn() override;

  // ---- Song generation and music (PlayStateSong.cpp) ---------------------------------
  void generateSong(std::string dataPath);
  void generateStaticArrows(int32_t player);
  void startSong();
  void resyncVocals();

  // ---- The frame, beats, steps, video and props (PlayStateFrame.cpp) ---------------
  void update(double elapsed) override;
  void beatHit() override;
  void stepHit() override;
  void openSubState(rt::Ref<gx::GxSubState> subState) override;
  void backgroundVideo(std::string source);
  void focusOut();
  void resetFastCar();
  void fastCarDrive();
  void trainStart();
  void updateTrainPos();
  void trainReset();
  void lightningStrikeShit();

  // ---- Keys, hits and misses (PlayStateHits.cpp) ------------------------------------
  // The input, the judge and the replay's playback do the work; the methods
  // by name hand it to them, judging at the song's position.
  // One pass over the live notes (the frame update runs it while the notes
  // are generated).
  void notePass();
  std::string getKey(int32_t charCode);
  void handleInput(rt::Ref<platform::KeyboardEvent> evt);
  void releaseInput(rt::Ref<platform::KeyboardEvent> evt);
  void keyShit();
  rt::Value findByTime(double time);
  int32_t findByTimeIndex(double time);
  void noteMiss(int32_t direction = 1, rt::Ref<Note> daNote = nullptr);
  void updateAccuracy();
  int32_t getKeyPresses(rt::Ref<Note> note);
  void noteCheck(std::vector<bool> controlArray, rt::Ref<Note> note);
  void goodNoteHit(rt::Ref<Note> note, bool resetMash = true);
  void popUpScore(rt::Ref<Note> daNote);

  // ---- The end of the song (PlayStateEnd.cpp) ----------------------------------------
  void endSong();

 private:
  friend struct PlayStateFields;

  // The pieces of create, in order.
  void chooseDialogue(const std::string& folder);
  void moveToHudCamera();
  void startIntro();
  void listenToKeys();
  // The stage listeners call these: a key reaches only a live, current state.
  bool current() const;
  void onKeyDown(rt::Ref<platform::KeyboardEvent> evt);
  void onKeyUp(rt::Ref<platform::KeyboardEvent> evt);
  // Room for what the hits and misses record, made at generation.
  void reserveForPlay();

  // The countdown and the intros' steps.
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

  // The frame update's steps.
  void exchangeWithScript(double elapsed);
  void pauseSong();
  void openChartEditor();
  void gameOver();
  // A sub-state or state registered by name, made with the arguments given;
  // null (and one diagnostic line) when the class is not registered.
  rt::Value makeByName(const char* className, std::initializer_list<rt::Value> args);
  // The video's focus listeners.
  void onFocusLost(rt::Value event);
  void onFocusGained(rt::Value event);

  // The end of the song.
  void stopVideo();
  void writeReplay();
  void closeModchart();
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

  // "unspawnNotes" by name: the lanes' waiting notes.
  rt::Value get_unspawnNotes();
  void set_unspawnNotes(std::vector<rt::Ref<Note>> notes);

  // The parts, in the order they are made: each is made over those before it.
  std::unique_ptr<SongClock> clock_;
  std::unique_ptr<NoteLanes> lanes_;
  std::unique_ptr<ScoreKeeper> score_;
  std::unique_ptr<PlayHud> hud_;
  std::unique_ptr<PlayStage> stage_;
  std::unique_ptr<ReplayPlayback> playback_;
  std::unique_ptr<HitJudge> judge_;
  std::unique_ptr<PlayerInput> input_;

  std::string curSong_;
  std::vector<std::string> dialogue_;
  bool talking_ = true;
  bool inCutscene_ = false;
  bool executeModchart_ = false;
  rt::Ref<gx::GxTimer> startTimer_;
  bool canPause_ = true;
  int32_t debugNum_ = 0;
  int32_t currentFrames_ = 0;
  rt::Ref<DialogueBox> doof_;  // the intro's dialogue box
  std::vector<rt::Ref<gx::GxTimer>> ownTimers_;
  std::vector<rt::Ref<gx::GxTween>> ownTweens_;
  bool destroyed_ = false;
};

}  // namespace game

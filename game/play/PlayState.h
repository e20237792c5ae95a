#pragma once
// The screen that plays one chart. A song's set-up travels between screens
// (SongSetup.h): the screen that starts a song sets the chart, the
// difficulty and, for a replay, the replay and the replay flag, then
// switches to a new play state. The song's judgement counters are its
// tallies (SongTallies.h); the rank texts and the results read them.
//
// Every field, static and method answers by name (the Lua bridge reads the
// fields of `instance`), in declaration order. In C++ the state owns six
// parts, each with its own data: the song clock, the note lanes, the
// player's input, the score keeper, the heads-up display and the stage. A
// field whose storage is a part's is still a stored field by name.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/data/MusicBeatState.h"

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
class Note;
class NoteLanes;
class PlayHud;
class PlayStage;
class PlayerInput;
class ScoreKeeper;
class SongClock;

class PlayState : public MusicBeatState {
  GX_CLASS(PlayState, MusicBeatState)
 public:
  using SpriteGroup = gx::GxTypedGroup<gx::GxSprite>;

  PlayState();
  ~PlayState() override;

  const std::string& curSong() const { return curSong_; }  // the chart's song name, from generation

  static rt::Ref<PlayState> instance;
  static rt::Ref<rt::Object> luaModchart;  // the running Lua script
  static rt::Ref<rt::Object> webmHandler;  // the background video player, once it exists

  // The start-up values (tests; the program sets them once), the song's
  // set-up and tallies included.
  static void resetStatics();

  // Every field at its initial value, then the base with the transitions.
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);

  // The parts. They live as long as the state.
  SongClock& clock() { return *clock_; }
  NoteLanes& lanes() { return *lanes_; }
  PlayerInput& input() { return *input_; }
  ScoreKeeper& score() { return *score_; }
  PlayHud& hud() { return *hud_; }
  PlayStage& stage() { return *stage_; }
  // The beat and the step the parts react to (the base keeps them for its
  // subclasses; the parts only read them).
  int32_t beat() const { return curBeat; }
  int32_t step() const { return curStep; }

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
  bool left() const { return destroyed_; }

  // ---- Countdown and intros (PlayStateIntro.cpp) -----------------------------------
  void startCountdown();
  void schoolIntro(rt::Ref<DialogueBox> dialogueBox);
  void showItBitch(rt::Ref<DialogueBox> dialogueBox);
  void tweenCamIn();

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
  // One pass over the live notes (the frame update runs it while the notes
  // are generated).
  void notePass();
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
  // In a replay's playback: the song position at which the run hit the note
  // (its time plus the recorded offset), or none when the replay holds no
  // hit of it (no entry of its time and lane, or one judged a miss).
  std::optional<double> recordedHitAt(const Note& note) const;
  void goodNoteHit(rt::Ref<Note> note, bool resetMash = true);
  void popUpScore(rt::Ref<Note> daNote);
  // The note pass's calls: the opponent sings a note due, and a player's
  // note went past unplayed (counted by the rules of a miss).
  void opponentSang(Note& note);
  void notePassedUnplayed(Note& note);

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

  // The replay entry of a note time, read safely (null when absent or bad);
  // with a lane, the entry of that time and lane comes first (the notes of
  // a chord share their time).
  const rt::Array* playbackEntry(double time, int32_t* index, int32_t lane = -1) const;
  // The offset of a hit: the song position minus the note's time or, while a
  // replay plays, the recorded one (0 when it holds none), so the accuracy
  // curve and the timing text are the run's.
  double hitOffset(const Note& note) const;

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

  std::unique_ptr<SongClock> clock_;
  std::unique_ptr<NoteLanes> lanes_;
  std::unique_ptr<PlayerInput> input_;
  std::unique_ptr<ScoreKeeper> score_;
  std::unique_ptr<PlayHud> hud_;
  std::unique_ptr<PlayStage> stage_;

  std::string curSong_;
  std::vector<std::string> dialogue_;
  bool talking_ = true;
  bool inCutscene_ = false;
  bool executeModchart_ = false;
  rt::Ref<gx::GxTimer> startTimer_;
  bool canPause_ = true;
  bool endingSong_ = false;
  int32_t debugNum_ = 0;
  int32_t currentFrames_ = 0;
  rt::Ref<DialogueBox> doof_;  // the intro's dialogue box
  std::vector<rt::Ref<gx::GxTimer>> ownTimers_;
  std::vector<rt::Ref<gx::GxTween>> ownTweens_;
  bool destroyed_ = false;
  bool replayWindow_ = false;  // the clock's window is the replay's until destroy
};

}  // namespace game

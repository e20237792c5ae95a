#pragma once
// The chart editor: one section of a chart at a time as a grid of eight
// lanes under the song's instrumental and vocals, a tab menu of four panels
// (song, section, note, assets), playback, play test, the chart file's save
// through the platform's dialog and the autosave in the save slot.
//
// The chart is the play state's record (PlayState.SONG), edited in place.
// A grid note's note data is its lane modulo 4 (the arrow it draws); the
// editor also keeps each grid note's full lane, and deleting, selecting,
// undoing and the note keys match on the time and the full lane, so the
// other singer's notes are never touched.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "engine/sound/GxSound.h"
#include "game/data/MusicBeatState.h"
#include "game/play/Boyfriend.h"
#include "game/play/Character.h"
#include "game/play/HealthIcon.h"
#include "game/play/Note.h"
#include "platform/dialog/SaveDialog.h"
#include "runtime/Record.h"
#include "widgets/GxUI.h"
#include "widgets/GxUICheckBox.h"
#include "widgets/GxUIInputText.h"
#include "widgets/GxUINumericStepper.h"
#include "widgets/GxUITabMenu.h"
#include "widgets/GxUIText.h"

namespace game {

class ChartingState : public MusicBeatState {
  GX_CLASS(ChartingState, MusicBeatState)
 public:
  static int32_t lastSection;

  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);

  void update(double elapsed) override;
  void create() override;
  void getEvent(const std::string& id, const rt::Value& sender, const rt::Value& data,
                const rt::Value& params) override;
  void beatHit() override;
  void destroy() override;

  // ---- Panels ------------------------------------------------------------------
  void addSongUI();
  void addSectionUI();
  void addNoteUI();
  void addSection(int32_t lengthInSteps = 16);
  void updateHeads();
  void updateNoteUI();
  void updateSectionUI();
  void generateUI();
  double stepStartTime(double step);

  // ---- Saving and loading --------------------------------------------------------
  void saveLevel();
  void onSaveComplete(const rt::Value& event);
  void onSaveCancel(const rt::Value& event);
  void onSaveError(const rt::Value& event);
  void autosaveSong();
  void loadAutosave();
  void loadJson(const std::string& song);
  void loadSong(const std::string& daSong);
  void loadLevel();
  // The chart as its file's text: {"song": chart}.
  std::string chartText() const;

  // ---- Grid and notes ------------------------------------------------------------
  void updateGrid();
  double sectionStartTime();
  double getStrumTime(double y);
  double getYfromStrum(double strumTime);
  int32_t recalculateSteps();
  void addNote(rt::Ref<Note> n = nullptr);
  void deleteNote(rt::Ref<Note> note);
  void selectNote(rt::Ref<Note> note);
  void changeNoteSustain(double value);
  void changeSection(int32_t sec = 0, bool updateMusic = true);
  void resetSection(bool songBeginning = false);
  void copySection(int32_t sectionNum = 1);
  void clearSection();
  void clearSong();
  rt::Ref<rt::Record> newSection(int32_t lengthInSteps = 16, bool mustHitSection = false, bool altAnim = true);
  void shiftNotes(int32_t measure = 0, int32_t step = 0, int32_t ms = 0);
  rt::Ref<rt::Array> getNotes();
  void swapSection();
  // The full lane (0-7) of a grid note; its note data for any other note.
  int32_t laneOf(const rt::Ref<Note>& note) const;

  // True while the song name or a stepper's field has the focus: the
  // editor's keys wait.
  bool typing() const;

 private:
  std::unordered_map<const Note*, int32_t> lanes_;
  std::string pendingText_, pendingName_;  // the chart and its name while the dialog is open
  int32_t lastNoteLane_ = 0;
  std::vector<rt::Ref<widgets::GxUINumericStepper>> steppers_;
  rt::Ref<widgets::GxUINumericStepper> shiftSections_, shiftSteps_, shiftMs_, copyBack_;

  rt::Ref<rt::Record> section(int32_t index) const;
  rt::Ref<rt::Record> currentSection() const { return section(curSection); }
  rt::Ref<rt::Array> sectionNotes(int32_t index) const;
  int32_t sectionLength(int32_t index) const;
  void pollSaveDialog();
  void finishSave();
  void writeChosenFile(const std::string& path, const std::string& text);
  void keepInStorage(const std::string& name, const std::string& text, const std::string& why);
  void reopenWith(rt::Ref<rt::Record> chart);
  // The edited chart set up to be played; a chart the reader refuses stays
  // here, with the reason on the screen and in the log.
  bool setUpPlayTest();
  void frameKeys();
  void frameMouse();
  void frameTyping();
  void clapNotes();
  rt::Ref<gx::GxSound> music() const;

  rt::Ref<platform::SaveDialog> _file;
  bool playClaps = false;
  int32_t snap = 1;
  rt::Ref<widgets::GxUITabMenu> UI_box;
  int32_t curSection = 0;
  rt::Ref<gx::GxText> bpmTxt;
  rt::Ref<gx::GxSprite> strumLine;
  std::string curSong = "Dadbattle";
  int32_t amountSteps = 0;
  rt::Ref<gx::GxTypedGroup<gx::GxBasic>> bullshitUI;
  rt::Ref<widgets::GxUIText> writingNotesText;
  rt::Ref<gx::GxSprite> highlight;
  int32_t GRID_SIZE = 40;
  rt::Ref<gx::GxSprite> dummyArrow;
  rt::Ref<gx::GxTypedGroup<Note>> curRenderedNotes;
  rt::Ref<gx::GxTypedGroup<gx::GxSprite>> curRenderedSustains;
  rt::Ref<gx::GxSprite> gridBG;
  rt::Ref<rt::Record> _song;
  rt::Ref<widgets::GxUIInputText> typingShit;
  rt::Ref<rt::Array> curSelectedNote;
  double tempBpm = 0;
  rt::Ref<gx::GxSprite> gridBlackLine;
  rt::Ref<gx::GxSound> vocals;
  rt::Ref<Character> player2;
  rt::Ref<Boyfriend> player1;
  rt::Ref<HealthIcon> leftIcon;
  rt::Ref<HealthIcon> rightIcon;
  rt::Ref<Note> lastNote;
  std::vector<rt::Ref<Note>> claps;
  rt::Ref<gx::GxText> snapText;
  rt::Ref<gx::GxText> playTestError_;  // why the last play test was refused
  rt::Ref<widgets::GxUINumericStepper> stepperLength;
  rt::Ref<widgets::GxUICheckBox> check_mustHitSection;
  rt::Ref<widgets::GxUICheckBox> check_changeBPM;
  rt::Ref<widgets::GxUINumericStepper> stepperSectionBPM;
  rt::Ref<widgets::GxUICheckBox> check_altAnim;
  rt::Ref<widgets::GxUINumericStepper> stepperSusLength;
  rt::Ref<widgets::GxUI> tab_group_note;
  bool updatedSection = false;
  bool writingNotes = false;
  bool doSnapShit = true;
  double daSpacing = 0.3;
};

}  // namespace game

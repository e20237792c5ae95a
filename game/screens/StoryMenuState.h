#pragma once
// The story menu: one title per week in a gliding list, the selected week's
// three characters, track list, title and best week score, and a difficulty
// selector. Accept on an unlocked week fills the play state's story statics,
// loads the first chart and switches to the play state one second later;
// BACK returns to a new main menu. A chart that does not load is shown as a
// message and the menu stays usable.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GxBasic.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/screens/MenuCharacter.h"
#include "game/screens/MenuItem.h"

namespace game {

class StoryMenuState : public MusicBeatState {
  GX_CLASS(StoryMenuState, MusicBeatState)
 public:
  // One entry per week, all unlocked at start-up; a false entry, or a week
  // past the end, is a locked week.
  static std::vector<bool> weekUnlocked;
  // A later song of the week whose chart did not load, and the loader's
  // error: the play state sets them (by name) as it returns here, and the
  // next story menu shows them once.
  static std::string failedSong;
  static std::string failedLoad;
  static void resetStatics();

  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);
  void update(double elapsed) override;
  void create() override;
  // The images its creation loads, decoded ahead of the switch.
  void imagesAhead(std::vector<std::string>& ids) const override;
  void selectWeek();
  void changeDifficulty(int32_t change = 0);
  void changeWeek(int32_t change = 0);
  void updateText();

  static bool unlocked(int32_t week);

 private:
  void addWeeks(const rt::Ref<gx::GxAtlasFrames>& ui, double top);
  void addSelector(const rt::Ref<gx::GxAtlasFrames>& ui);
  void easeScore();
  void browse();
  void setArrow(gx::GxSprite& arrow, bool pressed);
  void showError(const std::string& message);

  rt::Ref<gx::GxText> scoreText;
  std::vector<std::vector<std::string>> weekData;
  int32_t curDifficulty = 1;
  std::vector<std::vector<std::string>> weekCharacters;
  std::vector<std::string> weekNames;
  rt::Ref<gx::GxText> txtWeekTitle;
  int32_t curWeek = 0;
  rt::Ref<gx::GxText> txtTracklist;
  rt::Ref<gx::GxTypedGroup<MenuItem>> grpWeekText;
  rt::Ref<gx::GxTypedGroup<MenuCharacter>> grpWeekCharacters;
  rt::Ref<gx::GxTypedGroup<gx::GxSprite>> grpLocks;
  rt::Ref<gx::GxTypedGroup<gx::GxBasic>> difficultySelectors;
  rt::Ref<gx::GxSprite> sprDifficulty;
  rt::Ref<gx::GxSprite> leftArrow;
  rt::Ref<gx::GxSprite> rightArrow;
  bool movedBack = false;
  bool selectedWeek = false;
  bool stopspamming = false;
  int32_t lerpScore = 0;
  int32_t intendedScore = 0;
  // The message of a chart that did not load (empty until one fails).
  rt::Ref<gx::GxText> errorText;
};

}  // namespace game

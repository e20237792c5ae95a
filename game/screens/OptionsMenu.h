#pragma once
// The options screen: the three categories as letter rows; accept opens one
// and shows its rows (Option), back leaves the category, and from the list
// of categories returns to a new main menu. A bar along the bottom shows the
// global note offset ("offset", ms) or, on a value row, the row's value,
// then the selected row's description. Left and right step a value row, or
// else the offset (0.1 a frame while held; with shift once a press, and the
// other way round on a value row); reset sets the offset to 0.
//
// The save slot is flushed at the end of every update, whether keys are
// taken or not: that flush is what stores what the rows write (a flush with
// nothing changed writes nothing). The screen keeps updating under its key
// binding menu, which stops it taking keys while open (`acceptInput`).
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/screens/Alphabet.h"
#include "game/screens/OptionCategory.h"

namespace game {

class OptionsMenu : public MusicBeatState {
  GX_CLASS(OptionsMenu, MusicBeatState)
 public:
  // The screen whose create ran last, and its bottom bar's text; both are
  // cleared when that screen is destroyed.
  static rt::Ref<OptionsMenu> instance;
  static rt::Ref<gx::GxText> versionShit;

  // The key binding menu stops the menu taking keys while it is open.
  bool acceptInput() const { return acceptInput_; }
  void setAcceptInput(bool acceptInput) { acceptInput_ = acceptInput; }

  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);
  void create() override;
  // The images its creation loads, decoded ahead of the switch.
  void imagesAhead(std::vector<std::string>& ids) const override;
  void update(double elapsed) override;
  void destroy() override;
  void changeSelection(int32_t change = 0);

  // "Offset (Left, Right, Shift for slow): " + the offset to two decimals
  // + " - Description - " + the description.
  std::string offsetText() const;

  static void resetStatics();

 private:
  bool acceptInput_ = true;
  void buildCategories();
  void addBackground();
  void addBar();
  void showRows(const std::vector<std::string>& texts);
  void showCategories();
  void readKeys();
  void back();
  void moveWithPad();
  void stepOffset();
  void stepValue(Option& row);
  void accept();
  void setBar();
  Option* selectedRow() const;

  int32_t curSelected = 0;
  std::vector<rt::Ref<OptionCategory>> options;
  std::string currentDescription;
  rt::Ref<gx::GxTypedGroup<Alphabet>> grpControls;
  rt::Ref<OptionCategory> currentSelectedCat;
  rt::Ref<gx::GxSprite> blackBorder;
  bool isCat = false;
};

}  // namespace game

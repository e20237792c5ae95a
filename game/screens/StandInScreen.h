#pragma once
// What a screen that is not built yet shows in its place: its name in the
// middle of the screen; BACK returns to a new main menu.
#include <string>

#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"

namespace game {

class StandInScreen : public MusicBeatState {
  GX_CLASS(StandInScreen, MusicBeatState)
 public:
  std::string screenName;
  rt::Ref<gx::GxText> nameText;

  void construct(std::string name = "");
  void create() override;
  void update(double elapsed) override;

 private:
  bool leaving_ = false;
};

}  // namespace game

#pragma once
// The overlay over a frozen song: a darkened screen, the song and its
// difficulty in the top right corner, a quiet looping tune, and the menu
// "Resume", "Restart Song", "Exit to menu". Left and right shift the
// per-song offset by 1 ms; the offset lives in the name of a file in the
// song's data folder, renamed at once. The first change drops "Resume":
// the new offset is only read when the song is built again.
//
// The play state is read through `PlayState.instance` at each use, never
// kept: the overlay holds no reference to the state it covers.
#include <string>
#include <vector>

#include "engine/core/GxTypedGroup.h"
#include "engine/sound/GxSound.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatSubstate.h"
#include "game/screens/Alphabet.h"

namespace game {

class PauseSubState : public MusicBeatSubstate {
  GX_CLASS(PauseSubState, MusicBeatSubstate)
 public:
  // The position is the player character's on the screen; it is not used.
  void construct(double x = 0, double y = 0);
  void changeSelection(int32_t change = 0);
  void update(double elapsed) override;
  void destroy() override;

  // The folder form of a song name: spaces to "-", lower case, with the two
  // fixed exceptions ("dad-battle" to "dadbattle", "philly-nice" to "philly").
  static std::string offsetFolder(const std::string& song);
  // "Additive Offset (Left, Right): " + value + " - Description - " + ...
  static std::string offsetText(double offset);

 private:
  void startTune();
  void addHeader();
  void buildRows();
  void useLastCamera();
  void dropResumeDuringVideo();
  void changeOffset(int32_t change);
  void renameOffsetFile(double from, double to);
  void accept(const std::string& entry);
  void clearVideo();
  void exitToMenu();

  rt::Ref<gx::GxTypedGroup<Alphabet>> grpMenuShit;
  std::vector<std::string> menuItems;
  int32_t curSelected = 0;
  rt::Ref<gx::GxSound> pauseMusic;
  rt::Ref<gx::GxText> perSongOffset;
  bool offsetChanged = false;
};

}  // namespace game

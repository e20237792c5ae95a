#pragma once
// The notices a game screen shows at its top (PlayerNotice.h): a save that
// could not be written (disk full, folder gone, no rights; the changes stay
// in memory and the save slot writes them at the next change or at exit),
// a replay not written, a song script that did not load. Every game screen
// (MusicBeatState) has one.
#include <cstdint>
#include <string>

#include "engine/core/GxState.h"
#include "engine/render/GxText.h"
#include "game/data/PlayerNotice.h"

namespace game {

class SaveNotice {
 public:
  static constexpr double NOTICE_SECONDS = PlayerNotice::NOTICE_SECONDS;

  // Runs the notices' time and shows those standing (the text made on the
  // first), hiding it once none stands.
  void update(gx::GxState& screen, double elapsed);
  // The notice's text sprite (null until a notice was shown).
  const rt::Ref<gx::GxText>& text() const { return text_; }
  static std::string noticeText(const std::string& reason) { return PlayerNotice::saveFailureText(reason); }

 private:
  rt::Ref<gx::GxText> text_;
  const gx::GxCamera* camera_ = nullptr;  // the camera it draws on; compared only
};

}  // namespace game

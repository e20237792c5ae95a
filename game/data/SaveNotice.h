#pragma once
// The short notice a screen shows when the save file could not be written
// (disk full, folder gone, no rights): the changes stay in memory and the
// save slot writes them at the next change or at exit. Every game screen
// (MusicBeatState) has one; it shows the failures that happen while the
// screen is up, for NOTICE_SECONDS each.
#include <cstdint>
#include <string>

#include "engine/core/GxState.h"
#include "engine/render/GxText.h"

namespace game {

class SaveNotice {
 public:
  static constexpr double NOTICE_SECONDS = 5;

  // Shows the notice when a write failed since the last call (made on the
  // first), and hides it once its time is up.
  void update(gx::GxState& screen, double elapsed);
  // The notice's text sprite (null until a failure was shown).
  const rt::Ref<gx::GxText>& text() const { return text_; }
  static std::string noticeText(const std::string& reason);

 private:
  int32_t seen_ = -1;
  double left_ = 0;
  rt::Ref<gx::GxText> text_;
};

}  // namespace game

#pragma once
// One chart note as a sprite: a head note or one piece of a held note's
// trail. It picks its skin from the chart's note style, stands in its lane
// far above the screen, shapes sustain pieces to the tempo and scroll speed,
// and after every sprite update keeps the three timing flags the play state
// reads: hittable now, too late, and (for the opponent) due.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/render/GxSprite.h"

namespace game {

class Note : public gx::GxSprite {
  GX_CLASS(Note, gx::GxSprite)
 public:
  static double swagWidth;
  static int32_t PURP_NOTE;
  static int32_t GREEN_NOTE;
  static int32_t BLUE_NOTE;
  static int32_t RED_NOTE;

  double strumTime = 0;
  bool mustPress = false;
  int32_t noteData = 0;
  bool canBeHit = false;
  bool tooLate = false;
  bool wasGoodHit = false;
  bool modifiedByLua = false;
  double sustainLength = 0;
  bool isSustainNote = false;
  std::string rating = "shit";

  // strumTime rounds to the nearest millisecond unless inCharter; never below 0.
  void construct(double strumTime = 0, int32_t noteData = 0, rt::Ref<Note> prevNote = nullptr,
                 bool sustainNote = false, bool inCharter = false);
  void update(double elapsed) override;

  // The previous note of the chain; the note itself when it has none (kept
  // as "self" rather than a reference to itself).
  rt::Ref<Note> get_prevNote();
  rt::Ref<Note> set_prevNote(rt::Ref<Note> note);

 private:
  void loadSkin(const std::string& style);
  void loadPixelSkin();
  void loadAtlasSkin(const std::string& image);
  void shapeSustain();
  void updateFlags();

  rt::Ref<Note> prevNote_;  // null: the note itself

  double noteScore = 1;
};

}  // namespace game

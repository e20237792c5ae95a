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

struct NoteSkin;

class Note : public gx::GxSprite {
  GX_CLASS(Note, gx::GxSprite)
 public:
  static double swagWidth;
  static int32_t PURP_NOTE;
  static int32_t GREEN_NOTE;
  static int32_t BLUE_NOTE;
  static int32_t RED_NOTE;

  // strumTime rounds to the nearest millisecond unless inCharter; never below 0.
  void construct(double strumTime = 0, int32_t noteData = 0, rt::Ref<Note> prevNote = nullptr,
                 bool sustainNote = false, bool inCharter = false);
  // The same note of a song's generation, dressed from the skin its notes
  // share (learnt from the first of them).
  void construct(NoteSkin& skin, double strumTime, int32_t noteData, rt::Ref<Note> prevNote, bool sustainNote);
  void update(double elapsed) override;
  // A song's notes are one chain (each holds the one made before it): the
  // notes this one was the last holder of are freed one after another
  // here, not each from the one after it, which would recurse once a note.
  ~Note() override;

  // The previous note of the chain; the note itself when it has none (kept
  // as "self" rather than a reference to itself).
  rt::Ref<Note> get_prevNote();
  rt::Ref<Note> set_prevNote(rt::Ref<Note> note);
  // A player's note that can be hit at the song position (ms), as a key
  // press at that moment finds it: within its window and not too late.
  bool hittableAt(double position) const;

  // Read per frame per note: kept inline.
  double strumTime() const { return strumTime_; }
  int32_t noteData() const { return noteData_; }
  bool isSustainNote() const { return isSustainNote_; }
  bool canBeHit() const { return canBeHit_; }
  bool tooLate() const { return tooLate_; }
  bool mustPress() const { return mustPress_; }
  void setMustPress(bool mustPress) { mustPress_ = mustPress; }
  bool wasGoodHit() const { return wasGoodHit_; }
  void setWasGoodHit(bool wasGoodHit) { wasGoodHit_ = wasGoodHit; }
  // A script placed the note: the lanes leave its position alone.
  bool modifiedByLua() const { return modifiedByLua_; }
  void setModifiedByLua(bool modifiedByLua) { modifiedByLua_ = modifiedByLua; }
  double sustainLength() const { return sustainLength_; }
  void setSustainLength(double sustainLength) { sustainLength_ = sustainLength; }
  const std::string& rating() const { return rating_; }
  void setRating(std::string rating) { rating_ = std::move(rating); }

 private:
  void begin(double strumTime, int32_t noteData, rt::Ref<Note> prevNote, bool sustainNote, bool inCharter);
  void finish();
  void loadSkin(const std::string& style, NoteSkin* learn = nullptr);
  void loadSkinFrom(NoteSkin& skin);
  void loadPixelSkin();
  void loadAtlasSkin(const std::string& image, NoteSkin* learn);
  void dressAtlas();
  void shapeSustain();
  void updateFlags();
  bool inWindowAt(double position) const;
  bool tooLateAt(double position) const;

  double strumTime_ = 0;
  bool mustPress_ = false;
  int32_t noteData_ = 0;
  bool canBeHit_ = false;
  bool tooLate_ = false;
  bool wasGoodHit_ = false;
  bool modifiedByLua_ = false;
  double sustainLength_ = 0;
  bool isSustainNote_ = false;
  std::string rating_ = "shit";
  rt::Ref<Note> prevNote_;  // null: the note itself

  double noteScore = 1;
};

}  // namespace game

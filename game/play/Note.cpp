/*
 * Builds a note sprite in three steps and then keeps its timing flags current. Both construct
 * overloads run begin, a skin load and finish in that order; they differ in whether the skin is
 * looked up for this note alone or replayed from a shared NoteSkin. A trail piece also reaches
 * back through the previous-note link while it is being built and reshapes the piece before it, so
 * pieces have to be constructed in time order. Afterwards update compares the strum time with the
 * Conductor's song position, and the flags it sets are what the lanes and the judging code read.
 */
#include "game/play/Note.h"

#include <array>
#include <cmath>

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxAnimationController.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/data/SavedSetting.h"
#include "game/play/NoteSkin.h"
#include "game/play/NoteStyle.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "runtime/TypeConv.h"

namespace game {

// Distance in pixels between lanes: finish() moves lane 3 right by 336. NoteLanes also uses half
// of it, 56, as the distance from a strum's top to the line where trails are cut.
double Note::swagWidth = 112;
// These numbers are lane indexes and must agree with the order of COLOURS, where blue is 1 and
// green is 2.
int32_t Note::PURP_NOTE = 0;
int32_t Note::GREEN_NOTE = 2;
int32_t Note::BLUE_NOTE = 1;
int32_t Note::RED_NOTE = 3;

namespace {

constexpr int32_t LANES = 4;
// Per lane (purple, blue, green, red): the animation names' colour.
constexpr std::array<const char*, LANES> COLOURS = {"purple", "blue", "green", "red"};
constexpr double START_X = 50;
constexpr double START_Y = -2000;
constexpr double SUSTAIN_ALPHA = 0.6;
constexpr double LATE_ALPHA = 0.3;
constexpr double SCHOOL_SUSTAIN_SHIFT = 30;
constexpr double ATLAS_SCALE = 0.7;

struct FrameAnim {
  const char* name;
  const char* prefix;
};
// The atlas skins' animations, in the order they are added.
constexpr std::array<FrameAnim, 12> ATLAS_ANIMS = {{{"greenScroll", "green instance 1"},
                                                    {"redScroll", "red instance 1"},
                                                    {"blueScroll", "blue instance 1"},
                                                    {"purpleScroll", "purple instance 1"},
                                                    {"purpleholdend", "pruple end hold instance 1"},
                                                    {"greenholdend", "green hold end instance 1"},
                                                    {"redholdend", "red hold end instance 1"},
                                                    {"blueholdend", "blue hold end instance 1"},
                                                    {"purplehold", "purple hold piece instance 1"},
                                                    {"greenhold", "green hold piece instance 1"},
                                                    {"redhold", "red hold piece instance 1"},
                                                    {"bluehold", "blue hold piece instance 1"}}};

// A one-frame animation; the frame is a cell index in whichever sheet is loaded when it is added.
struct IndexAnim {
  const char* name;
  int32_t frame;
};
constexpr std::array<IndexAnim, 4> PIXEL_HEADS = {
    {{"greenScroll", 6}, {"redScroll", 7}, {"blueScroll", 5}, {"purpleScroll", 4}}};
// These indexes count cells of the arrowEnds sheet, so 4 here is not the picture that 4 means in
// PIXEL_HEADS.
constexpr std::array<IndexAnim, 8> PIXEL_ENDS = {{{"purpleholdend", 4},
                                                  {"greenholdend", 6},
                                                  {"redholdend", 7},
                                                  {"blueholdend", 5},
                                                  {"purplehold", 0},
                                                  {"greenhold", 2},
                                                  {"redhold", 3},
                                                  {"bluehold", 1}}};

bool validLane(int32_t lane) { return lane >= 0 && lane < LANES; }

// The lane is not checked here, so callers test validLane first. Lane 2 with "holdend" gives
// "greenholdend".
std::string laneAnim(int32_t lane, const char* suffix) { return std::string(COLOURS[size_t(lane)]) + suffix; }

template <size_t N>
void addByIndex(gx::GxSprite& sprite, const std::array<IndexAnim, N>& anims) {
  for (const IndexAnim& a : anims)
    sprite.animation->add(a.name, rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(a.frame)}));
}

// The save's scroll speed unless it is exactly 1 (absent counts as 0); then the chart's.
double sustainSpeed() {
  const double saved = rt::valueToFloat(savedSetting("scrollSpeed"));
  if (saved != 1) return saved;
  return songSetup().chart().speed.value_or(0);
}

}  // namespace

void Note::construct(double time, int32_t lane, rt::Ref<Note> prev, bool sustainNote, bool inCharter) {
  begin(time, lane, std::move(prev), sustainNote, inCharter);
  loadSkin(chartNoteStyle());
  finish();
}

// Passes false for inCharter, so notes generated for a song have their times rounded.
void Note::construct(NoteSkin& skin, double time, int32_t lane, rt::Ref<Note> prev, bool sustainNote) {
  begin(time, lane, std::move(prev), sustainNote, false);
  loadSkinFrom(skin);
  finish();
}

void Note::begin(double time, int32_t lane, rt::Ref<Note> prev, bool sustainNote, bool inCharter) {
  gx::GxSprite::construct();
  strumTime_ = 0;
  mustPress_ = false;
  noteData_ = 0;
  canBeHit_ = false;
  tooLate_ = false;
  wasGoodHit_ = false;
  modifiedByLua_ = false;
  sustainLength_ = 0;
  noteScore = 1;
  rating_ = "shit";
  // Linked before finish() runs, because shapeSustain reads the link.
  set_prevNote(std::move(prev));
  isSustainNote_ = sustainNote;

  x += START_X;
  y += START_Y;
  // Halves round up: 1000.5 becomes 1001 and 1000.4 becomes 1000. In the charter the fraction is
  // kept.
  strumTime_ = inCharter ? time : std::floor(time + 0.5);
  if (strumTime_ < 0) strumTime_ = 0;
  noteData_ = lane;
}

void Note::finish() {
  // A lane outside 0 to 3 gets neither a shift nor an animation, which keeps COLOURS from being
  // read out of range. Lane 2 moves 224 to the right.
  if (validLane(noteData_)) {
    x += swagWidth * noteData_;
    animation->play(laneAnim(noteData_, "Scroll"));
  }
  if (savedFlag("downscroll") && isSustainNote_) set_flipY(true);
  if (isSustainNote_) shapeSustain();
}

// An unknown style falls back to the normal atlas. The pixel branch does not fill learn, so with
// that style the shared skin stays unlearnt and each note loads its sheets anew.
void Note::loadSkin(const std::string& style, NoteSkin* learn) {
  if (style == "normalX") {
    loadAtlasSkin("NOTE_assetsX", learn);
  } else if (style == "pixel") {
    loadPixelSkin();
  } else {
    loadAtlasSkin("NOTE_assets", learn);
  }
}

void Note::loadSkinFrom(NoteSkin& skin) {
  const std::string style = chartNoteStyle();
  if (!skin.learnt || skin.style != style) {
    // Emptied first because loadAtlasSkin appends to the animation list; entries of another style
    // would otherwise remain.
    skin = NoteSkin();
    loadSkin(style, &skin);
    return;
  }
  set_frames(gx::GxAtlasFrames::fromSparrow(rt::Value(skin.png), rt::Value(skin.xml)));
  // Lists of their own, as the prefix search gives each note.
  for (const NoteSkin::Anim& a : skin.anims) animation->add(a.name, rt::newArray(a.frames));
  dressAtlas();
}

void Note::loadPixelSkin() {
  const std::optional<std::string> week6 = std::string("week6");
  loadGraphic(rt::Value(Paths::image("weeb/pixelUI/arrows-pixels", week6)), true, 17, 17);
  addByIndex(*this, PIXEL_HEADS);
  if (isSustainNote_) {
    // Loaded before PIXEL_ENDS is added, since those indexes refer to the 7 by 6 cells of this
    // sheet.
    loadGraphic(rt::Value(Paths::image("weeb/pixelUI/arrowEnds", week6)), true, 7, 6);
    addByIndex(*this, PIXEL_ENDS);
  }
  // The size is cut to whole pixels, and updateHitbox then brings width and height in line with
  // the new scale for the placement code.
  setGraphicSize(std::trunc(width * PlayStage::daPixelZoom));
  updateHitbox();
}

void Note::loadAtlasSkin(const std::string& image, NoteSkin* learn) {
  const std::string png = Paths::getPath("images/" + image + ".png", platform::AssetType::IMAGE);
  const std::string xml = Paths::getPath("images/" + image + ".xml", platform::AssetType::TEXT);
  set_frames(gx::GxAtlasFrames::fromSparrow(rt::Value(png), rt::Value(xml)));
  for (const FrameAnim& a : ATLAS_ANIMS) animation->addByPrefix(a.name, a.prefix);
  if (learn) {
    learn->style = chartNoteStyle();
    learn->png = png;
    learn->xml = xml;
    // Only animations the prefix search gave frames for are recorded, so later notes do without
    // the same ones.
    for (const FrameAnim& a : ATLAS_ANIMS)
      if (rt::Ref<gx::GxAnimation> anim = animation->getByName(a.name); anim && anim->frames)
        learn->anims.push_back({a.name, anim->frames->items});
    learn->learnt = true;
  }
  dressAtlas();
}

void Note::dressAtlas() {
  // Cut toward zero: a width of 157 becomes 109.
  setGraphicSize(std::trunc(width * ATLAS_SCALE));
  updateHitbox();
  set_antialiasing(true);
}

void Note::shapeSustain() {
  set_alpha(SUSTAIN_ALPHA);
  // Centred on the head's place again after the end piece's narrower frame.
  x += width / 2;
  if (validLane(noteData_)) animation->play(laneAnim(noteData_, "holdend"));
  updateHitbox();
  x -= width / 2;
  // True for any stage whose name begins with "school". The shift lasts until
  // NoteLanes::followStrum writes x from the strum.
  if (songSetup().curStage.rfind("school", 0) == 0) x += SCHOOL_SUSTAIN_SHIFT;

  rt::Ref<Note> prev = get_prevNote();
  // get_prevNote returns the note itself when there is no link; a head before this piece needs no
  // stretching.
  if (prev.get() == this || !prev->isSustainNote_) return;
  // Each piece is built as the trail's end. Once another follows, the earlier one turns into a
  // middle piece and is stretched to fill its step: at speed 2 and a step of 150 ms the factor is
  // 2 * 1.5 * 1.5 = 4.5.
  if (validLane(prev->noteData_)) prev->animation->play(laneAnim(prev->noteData_, "hold"));
  prev->scale->y *= sustainSpeed() * (Conductor::stepCrochet / 100 * 1.5);
  prev->updateHitbox();
}

void Note::update(double elapsed) {
  gx::GxSprite::update(elapsed);
  updateFlags();
}

// Both ends are excluded. With a zone of 160 at position 1000, a head must lie between 840 and
// 1160, and a trail piece between 760 and 1080, so pieces are accepted later but less early.
bool Note::inWindowAt(double p) const {
  const double z = Conductor::safeZoneOffset;
  if (isSustainNote_) return strumTime_ > p - z * 1.5 && strumTime_ < p + z * 0.5;
  return strumTime_ > p - z && strumTime_ < p + z;
}

// A note already hit is not late. The limit is the same for heads and pieces, so with a zone of
// 160 and a time scale of 1, a piece 200 ms behind is inside its window yet too late.
bool Note::tooLateAt(double p) const {
  return strumTime_ < p - Conductor::safeZoneOffset * Conductor::timeScale && !wasGoodHit_;
}

// Works the window out for the given position instead of reading canBeHit_, which is only as fresh
// as the last update.
bool Note::hittableAt(double position) const {
  return mustPress_ && !wasGoodHit_ && !tooLate_ && inWindowAt(position) && !tooLateAt(position);
}

void Note::updateFlags() {
  const double p = Conductor::songPosition;
  if (mustPress_) {
    canBeHit_ = inWindowAt(p);
    // Latched: nothing in this function clears it, even if the song position moves back.
    if (tooLateAt(p)) tooLate_ = true;
  } else {
    canBeHit_ = false;
    // For the opponent this flag means the note is due; NoteLanes::updateNote takes it as the cue
    // to sing and remove the note.
    if (strumTime_ <= p) wasGoodHit_ = true;
  }
  // The comparison keeps a note that is already fainter than 0.3 from being brightened.
  if (tooLate_ && alpha > LATE_ALPHA) set_alpha(LATE_ALPHA);
}

Note::~Note() {
  rt::Ref<Note> prev = std::move(prevNote_);
  // A count of 1 means this local reference is the last. A note held elsewhere ends the walk and
  // keeps its own link.
  while (prev && prev->refCount() == 1) {
    rt::Ref<Note> before = std::move(prev->prevNote_);
    prev = std::move(before);  // frees the note whose link was just taken
  }
}

rt::Ref<Note> Note::get_prevNote() { return prevNote_ ? prevNote_ : rt::Ref<Note>(this); }

rt::Ref<Note> Note::set_prevNote(rt::Ref<Note> note) {
  // A counted reference to itself would keep the note from ever being freed, so self is stored as
  // null.
  prevNote_ = note.get() == this ? nullptr : std::move(note);
  return get_prevNote();
}

// prevNote is registered through its getter and setter, so access by name also follows the rule
// that null stands for the note itself.
GX_DEFINE_CLASS(Note, "game.play.Note") {
  c.staticField("swagWidth", &Note::swagWidth)
      .staticField("PURP_NOTE", &Note::PURP_NOTE)
      .staticField("GREEN_NOTE", &Note::GREEN_NOTE)
      .staticField("BLUE_NOTE", &Note::BLUE_NOTE)
      .staticField("RED_NOTE", &Note::RED_NOTE)
      .field("strumTime", &Note::strumTime_)
      .field("mustPress", &Note::mustPress_)
      .field("noteData", &Note::noteData_)
      .field("canBeHit", &Note::canBeHit_)
      .field("tooLate", &Note::tooLate_)
      .field("wasGoodHit", &Note::wasGoodHit_)
      .property("prevNote", &Note::get_prevNote, &Note::set_prevNote)
      .field("modifiedByLua", &Note::modifiedByLua_)
      .field("sustainLength", &Note::sustainLength_)
      .field("isSustainNote", &Note::isSustainNote_)
      .field("noteScore", &Note::noteScore)
      .field("rating", &Note::rating_);
}

}  // namespace game

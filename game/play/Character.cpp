/*
 * Builds an animated singer from the catalogue entry of its name and keeps its pose in time with
 * the song. construct loads the atlas, animations and offsets, runs the entry's steps, dances once
 * and mirrors a player's character. Poses change through playAnim, which sets the drawing offset
 * with them, while update times the sing poses and goes back to dance when the limit passes. The
 * danced flag links playAnim and dance, so a sway can carry on from a sung note.
 */
#include "game/play/Character.h"

#include <cmath>
#include <optional>

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/render/GxAnimationController.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/play/CharacterCatalogue.h"
#include "game/play/PlayStage.h"
#include "runtime/Diagnostics.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

// The diagnostics name the character's original source file and lines.
constexpr const char* TRACE_SOURCE = "source/Character";
constexpr int32_t DANCE_TRACE_LINE = 671;
constexpr double PIXEL_SCALE = 6;
constexpr double HITBOX_SHRINK = 100;
constexpr double HOLD_STEPS = 4;
constexpr double DAD_HOLD_STEPS = 6.1;

// substr stops at the end of the text, so a text shorter than the prefix compares unequal.
bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// A null library must become nullopt, since a std::string cannot be built from a null pointer.
std::optional<std::string> libraryOf(const CharacterEntry& entry) {
  if (!entry.library) return std::nullopt;
  return std::string(entry.library);
}

}  // namespace

// The order matters: applyEntry stores into animOffsets_ and picks animations by isPlayer, so both
// are set before it. A name without a catalogue entry gets no frames or animations, and dance is
// still called.
void Character::construct(double x, double y, std::string character, bool player) {
  danced = false;
  holdTimer_ = 0;
  debugMode = false;
  gx::GxSprite::construct(x, y);
  animOffsets_ = rt::New<rt::StringMap>();
  curCharacter_ = std::move(character);
  isPlayer = player;
  // Set before the entry is applied, so that its NoAntialiasing step can turn it off again.
  set_antialiasing(true);
  if (const CharacterEntry* entry = findCharacter(curCharacter_)) applyEntry(*entry);
  dance();
  if (isPlayer) mirrorForPlayer();
}

// Appends the image id of the atlas that applyEntry would load; an unknown name adds nothing.
void Character::imagesOf(const std::string& character, std::vector<std::string>& ids) {
  if (const CharacterEntry* entry = findCharacter(character))
    ids.push_back(Paths::image(entry->atlas, libraryOf(*entry)));
}

void Character::applyEntry(const CharacterEntry& entry) {
  const std::optional<std::string> library = libraryOf(entry);
  rt::Ref<gx::GxAtlasFrames> atlas = entry.format == AtlasFormat::Packer
                                         ? Paths::getPackerAtlas(entry.atlas, library)
                                         : Paths::getSparrowAtlas(entry.atlas, library);
  set_frames(atlas);
  // A nonzero frameCountLine both asks for this trace and is the line number it carries; a null
  // atlas is reported as 0 frames.
  if (entry.frameCountLine)
    rt::trace(TRACE_SOURCE, entry.frameCountLine, std::to_string(atlas ? atlas->get_numFrames() : 0));
  addAnimations(entry);
  for (const CharacterAnim& a : entry.anims)
    if (a.hasOffset) addOffset(a.name, a.x, a.y);
  // Added after the animations' own offsets, so an offset listed here wins when both give the same
  // name.
  for (const CharacterOffset& o : entry.offsets) addOffset(o.name, o.x, o.y);
  // Runs last because PlayInitial needs the animations and their offsets in place.
  runSteps(entry);
}

void Character::addAnimations(const CharacterEntry& entry) {
  for (const CharacterAnim& a : entry.anims) {
    const char* prefix = isPlayer && a.playerPrefix ? a.playerPrefix : a.prefix;
    if (a.indices.empty()) {
      animation->addByPrefix(a.name, prefix, a.rate, a.looped);
    } else {
      const std::vector<int32_t> indices(a.indices.begin(), a.indices.end());
      animation->addByIndices(a.name, prefix, indices, "", a.rate, a.looped);
    }
  }
}

void Character::runSteps(const CharacterEntry& entry) {
  // The entry's order counts: the scale steps read the width as it stands, and ShrinkHitbox
  // changes it. A width of 20.25 at PIXEL_SCALE gives 121.5, cut to 121.
  for (CharacterStep step : entry.steps) {
    switch (step) {
      case CharacterStep::PlayInitial: playAnim(entry.initial); break;
      case CharacterStep::PixelScale: setGraphicSize(std::trunc(width * PIXEL_SCALE)); break;
      case CharacterStep::PixelZoom: setGraphicSize(std::trunc(width * PlayStage::daPixelZoom)); break;
      case CharacterStep::UpdateHitbox: updateHitbox(); break;
      case CharacterStep::ShrinkHitbox:
        set_width(width - HITBOX_SHRINK);
        set_height(height - HITBOX_SHRINK);
        break;
      case CharacterStep::NoAntialiasing: set_antialiasing(false); break;
      case CharacterStep::FlipX: set_flipX(true); break;
    }
  }
}

void Character::mirrorForPlayer() {
  // Toggles instead of setting, so a player's character whose entry ran FlipX ends up unflipped.
  // Turning the picture makes a left pose point right, hence the swap of frames below; names
  // starting with bf keep theirs.
  set_flipX(!flipX);
  if (startsWith(curCharacter_, "bf")) return;
  swapFrames("singLEFT", "singRIGHT");
  if (animation->getByName("singRIGHTmiss")) swapFrames("singLEFTmiss", "singRIGHTmiss");
}

// Exchanges only the frame lists, so the names and stored offsets stay where they are. Nothing
// happens unless both animations exist.
void Character::swapFrames(const std::string& a, const std::string& b) {
  rt::Ref<gx::GxAnimation> left = animation->getByName(a);
  rt::Ref<gx::GxAnimation> right = animation->getByName(b);
  if (left && right) std::swap(left->frames, right->frames);
}

void Character::addOffset(const std::string& name, double x, double y) {
  animOffsets_->set(name, rt::Value(rt::New<rt::Array>(std::vector<rt::Value>{x, y})));
}

void Character::playAnim(const std::string& animName, bool force, bool reversed, int32_t frame) {
  animation->play(animName, force, reversed, frame);
  const rt::Value* stored = animOffsets_->find(animName);
  auto* pair = stored ? dynamic_cast<rt::Array*>(stored->asObject()) : nullptr;
  // Without a stored pair the offset goes back to zero, or the previous pose's offset would carry
  // over.
  if (pair)
    offset->set(rt::valueToFloat(pair->get(0)), rt::valueToFloat(pair->get(1)));
  else
    offset->set(0, 0);
  // For gf alone, sing poses steer the next sway: singLEFT leaves danced true, so dance flips it
  // to false and plays danceLeft, while singRIGHT leads to danceRight.
  if (curCharacter_ != "gf") return;
  if (animName == "singLEFT")
    danced = true;
  else if (animName == "singRIGHT")
    danced = false;
  if (animName == "singUP" || animName == "singDOWN") danced = !danced;
}

// The characters that sway between danceLeft and danceRight; the others have dance play idle.
bool Character::alternates() const {
  return curCharacter_ == "gf" || curCharacter_ == "gf-car" || curCharacter_ == "gf-christmas" ||
         curCharacter_ == "gf-pixel" || curCharacter_ == "spooky";
}

void Character::dance() {
  if (debugMode) return;
  if (!alternates()) {
    playAnim("idle");
    return;
  }
  // The girlfriends hold still while their hair blows or lands.
  if (curCharacter_ != "spooky" && currentStartsWith("hair")) return;
  // danced starts false, so a new character's first sway is danceRight.
  danced = !danced;
  playAnim(danced ? "danceRight" : "danceLeft");
}

double Character::holdLimitSteps() const { return curCharacter_ == "dad" ? DAD_HOLD_STEPS : HOLD_STEPS; }

void Character::update(double elapsed) {
  // Names starting with bf neither count nor expire here; for the player, Boyfriend::update keeps
  // holdTimer_.
  if (!startsWith(curCharacter_, "bf")) {
    if (currentStartsWith("sing")) holdTimer_ += elapsed;
    // stepCrochet is in milliseconds and the timer in seconds. At 150 ms a step the limit is 0.6 s
    // for 4 steps and 0.915 s for dad's 6.1.
    if (holdTimer_ >= holdLimitSteps() * Conductor::stepCrochet * 0.001) {
      rt::trace(TRACE_SOURCE, DANCE_TRACE_LINE, "dance");
      dance();
      holdTimer_ = 0;
    }
  }
  // dance refuses to leave a hair pose, so gf gets out of a finished hairFall here.
  if (curCharacter_ == "gf" && currentIs("hairFall") && currentFinished()) playAnim("danceRight");
  gx::GxSprite::update(elapsed);
}

// Null stands for no controller, nothing playing or an animation without a name, so the queries
// below answer false in all three cases.
const gx::GxAnimation* Character::currentAnim() const {
  const gx::GxAnimation* cur = animation ? animation->_curAnim.get() : nullptr;
  return cur && cur->name ? cur : nullptr;
}

bool Character::currentStartsWith(std::string_view prefix) const {
  const gx::GxAnimation* cur = currentAnim();
  return cur && startsWith(*cur->name, prefix);
}

bool Character::currentEndsWith(std::string_view suffix) const {
  const gx::GxAnimation* cur = currentAnim();
  return cur && std::string_view(*cur->name).ends_with(suffix);
}

bool Character::currentIs(std::string_view name) const {
  const gx::GxAnimation* cur = currentAnim();
  return cur && *cur->name == name;
}

bool Character::currentFinished() const {
  const gx::GxAnimation* cur = currentAnim();
  return cur && cur->finished;
}

GX_DEFINE_CLASS(Character, "game.play.Character") {
  c.field("animOffsets", &Character::animOffsets_)
      .field("debugMode", &Character::debugMode)
      .field("isPlayer", &Character::isPlayer)
      .field("curCharacter", &Character::curCharacter_)
      .field("holdTimer", &Character::holdTimer_)
      .field("danced", &Character::danced)
      .method("update", &Character::update)
      .method("dance", &Character::dance)
      .method("playAnim", &Character::playAnim, {rt::Value(), false, false, 0})
      .method("addOffset", &Character::addOffset, {rt::Value(), 0, 0});
}

}  // namespace game

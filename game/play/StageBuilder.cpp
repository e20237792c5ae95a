/*
 * Turns one stage's table entry into sprites in the scene. run() sets the song's stage name and
 * zoom, then walks the rows in order: a plain row is loaded, shaped, stored in its slot and
 * placed, while a hook row runs its own code. Row order matters twice over: it is the order of
 * adding to the scene, and some hooks work on what earlier rows made. The \"distractions\" setting
 * decides whether some sprites are added. imagesOf walks the same table but only collects image
 * ids.
 */
#include "game/play/StageBuilder.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/core/GxTypedGroup.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/data/SavedSetting.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "runtime/Diagnostics.h"

namespace game {

namespace {

constexpr int32_t LIMO_DANCERS = 5;
// With the step of 370, the five dancers stand at x 130, 500, 870, 1240 and 1610.
constexpr double LIMO_DANCER_X = 130;
constexpr double LIMO_DANCER_STEP = 370;
constexpr double LIMO_DANCER_RISE = 400;
constexpr int32_t PHILLY_LIGHTS = 5;

std::optional<std::string> libraryOf(const StageDef& def) {
  if (def.library.empty()) return std::nullopt;
  return std::string(def.library);
}

// The sprite's graphic width times f, cut toward zero, then its hitbox.
void sizeBy(gx::GxSprite& sprite, double factor) {
  sprite.setGraphicSize(std::trunc(sprite.width * factor));
  sprite.updateHitbox();
}

}  // namespace

void StageBuilder::build(PlayStage& stage, PlayScene& scene, std::string_view stageName,
                         std::string_view songFolder) {
  // The builder lives only for this call. Its sprites outlive it through the scene and the stage's
  // slots, and the definition it refers to belongs to the static table.
  StageBuilder(stage, scene, stageFor(stageName), songFolder).run();
}

StageBuilder::StageBuilder(PlayStage& stage, PlayScene& scene, const StageDef& def, std::string_view songFolder)
    : stage_(stage), scene_(scene), def_(def), songFolder_(songFolder) {}

void StageBuilder::run() {
  songSetup().curStage = std::string(def_.curStage);
  // NaN stands for no zoom given, so the stage keeps the zoom it already has.
  if (!std::isnan(def_.zoom)) stage_.defaultCamZoom_ = def_.zoom;
  if (def_.halloween) stage_.halloweenLevel_ = true;
  for (const StageRow& row : def_.rows) {
    // Hook rows add nothing to made_, so its indexes count plain sprite rows only; sizeSchool
    // relies on this.
    if (row.hook != StageHook::None) {
      runHook(row);
      continue;
    }
    rt::Ref<gx::GxSprite> sprite = makeSprite(row);
    made_.push_back(sprite);
    // The slot is filled whether or not place() adds the sprite, so the stage can still reach one
    // that is not in the scene.
    if (row.slot) stage_.*row.slot = sprite;
    place(sprite, row);
  }
  if (def_.halloween) stage_.isHalloween_ = true;
}

void StageBuilder::imagesOf(std::string_view stageName, std::vector<std::string>& ids) {
  // Ids are appended to what the caller already has, and the saved settings are not read: the limo
  // dancers are listed even when \"distractions\" is off and build would skip them.
  const StageDef& def = stageFor(stageName);
  const std::optional<std::string> library = libraryOf(def);
  for (const StageRow& row : def.rows) {
    if (!row.key.empty()) ids.push_back(Paths::image(std::string(row.key), library));
    switch (row.hook) {
      case StageHook::LimoDancers: ids.push_back(Paths::image("limo/limoDancer", std::string("week4"))); break;
      case StageHook::PhillyLights:
        // Gives philly/win0 to philly/win4, the same names addPhillyLights loads; both loops share
        // the constant so they stay in step.
        for (int32_t i = 0; i < PHILLY_LIGHTS; ++i) ids.push_back(Paths::image("philly/win" + std::to_string(i), library));
        break;
      case StageHook::SchoolGirls: ids.push_back(Paths::image("weeb/bgFreaks", std::string("week6"))); break;
      default: break;
    }
  }
}

rt::Ref<gx::GxSprite> StageBuilder::makeSprite(const StageRow& row) const {
  rt::Ref<gx::GxSprite> sprite = rt::New<gx::GxSprite>(row.x, row.y);
  const std::string key(row.key);
  const std::optional<std::string> library = libraryOf(def_);
  switch (row.load) {
    case StageLoad::Image:
      sprite->loadGraphic(rt::Value(Paths::image(key, library)));
      break;
    case StageLoad::Sparrow:
      sprite->set_frames(Paths::getSparrowAtlas(key, library));
      break;
    case StageLoad::Packer:
      sprite->set_frames(Paths::getPackerAtlas(key, library));
      break;
  }
  if (row.traceFrames) GX_TRACE(sprite->frames ? sprite->frames->toString() : std::string("null"));
  // Shaping comes after loading because the animations need the frames, and the width factor needs
  // the loaded graphic's width.
  shape(*sprite, row);
  return sprite;
}

void StageBuilder::shape(gx::GxSprite& sprite, const StageRow& row) const {
  for (const StageAnim& anim : row.anims) {
    // An empty prefix means frames by number, 0 to frameCount - 1: the school's treeLoop with a
    // count of 19 plays frames 0 to 18.
    if (anim.prefix.empty()) {
      rt::Ref<rt::Array> frames = rt::New<rt::Array>();
      for (int32_t i = 0; i < anim.frameCount; ++i) frames->push(rt::Value(i));
      sprite.animation->add(std::string(anim.name), frames, anim.frameRate, anim.looped);
    } else {
      sprite.animation->addByPrefix(std::string(anim.name), anim.prefix, anim.frameRate, anim.looped);
    }
    if (anim.played) sprite.animation->play(std::string(anim.name));
  }
  // Only scrollX is tested, and scrollY is applied along with it, so a row must give both or
  // neither.
  if (!std::isnan(row.scrollX)) sprite.scrollFactor->set(row.scrollX, row.scrollY);
  if (row.scale != 0) {
    sprite.scale->set(row.scale, row.scale);
    // The split stages ask for the hitbox to follow the scale; the evil school's backdrop, at
    // scale 6, does not.
    if (row.scaleHitbox) sprite.updateHitbox();
  }
  // 0 means leave the width alone. A factor of 1 still goes through sizeBy, as the mall's bottom
  // crowd does. This follows the scale step, so a row that used both would be measured after it.
  if (row.widthFactor != 0) sizeBy(sprite, row.widthFactor);
  if (row.antialiasing) sprite.set_antialiasing(true);
  if (row.inactive) sprite.active = false;
  if (row.hidden) sprite.set_visible(false);
}

// A Later row is never added here. It is only made and kept in its slot, as limo and fastCar are.
void StageBuilder::place(const rt::Ref<gx::GxSprite>& sprite, const StageRow& row) {
  // "distractions" is read at the moment of each add.
  if (row.add == StageAdd::Always || (row.add == StageAdd::Distractions && savedFlag("distractions")))
    scene_.addMember(sprite);
}

void StageBuilder::runHook(const StageRow& row) {
  switch (row.hook) {
    case StageHook::LimoDancers:
      addLimoDancers(row);
      break;
    case StageHook::PhillyLights:
      addPhillyLights(row);
      break;
    case StageHook::TrainSound:
      // Loaded whatever \"distractions\" says, unlike the train sprite, which is then left out of
      // the scene.
      stage_.trainSound_ = gx::GxG::sound->load(rt::Value(Paths::sound("train_passes", std::string("week3"))));
      break;
    case StageHook::SchoolSizing:
      sizeSchool();
      break;
    case StageHook::SchoolGirls:
      addSchoolGirls(row);
      break;
    case StageHook::SchoolWaves:
      (void)makeSchoolWaves();
      break;
    case StageHook::HideSplitStatic:
      // Works on the slot an earlier row filled, so this hook must come after that row in the
      // table.
      if (stage_.splst_) stage_.splst_->set_visible(false);
      break;
    case StageHook::None:
      break;
  }
}

std::array<rt::Ref<gx::GxWaveEffect>, 2> StageBuilder::makeSchoolWaves() {
  // Whole picture, strength 2, centre -1, wavelength 2; the front one runs faster.
  return {rt::New<gx::GxWaveEffect>(gx::GxWaveMode::ALL, 2, -1, 3, 2),
          rt::New<gx::GxWaveEffect>(gx::GxWaveMode::ALL, 2, -1, 5, 2)};
}

// The dancers stand on the limo background (row.y is its y); neither they nor
// their group exist with "distractions" off.
void StageBuilder::addLimoDancers(const StageRow& row) {
  if (!savedFlag("distractions")) return;
  stage_.grpLimoDancers_ = rt::New<gx::GxTypedGroup<BackgroundDancer>>();
  // The group joins the scene before it is filled, which fixes the dancers' place between the rows
  // around the hook.
  scene_.addMember(stage_.grpLimoDancers_);
  for (int32_t i = 0; i < LIMO_DANCERS; ++i) {
    // The row's y of 480 less the rise of 400 puts the dancers at y 80.
    rt::Ref<BackgroundDancer> dancer =
        rt::New<BackgroundDancer>(LIMO_DANCER_X + LIMO_DANCER_STEP * i, row.y - LIMO_DANCER_RISE);
    dancer->scrollFactor->set(0.4, 0.4);
    stage_.grpLimoDancers_->add(dancer);
  }
}

// The window lights live in their group whether or not it is shown (the beat
// reactions pick one to light); row.x is the city's x.
void StageBuilder::addPhillyLights(const StageRow& row) {
  stage_.phillyCityLights_ = rt::New<PlayStage::SpriteGroup>();
  if (savedFlag("distractions")) scene_.addMember(stage_.phillyCityLights_);
  const std::optional<std::string> library = libraryOf(def_);
  for (int32_t i = 0; i < PHILLY_LIGHTS; ++i) {
    rt::Ref<gx::GxSprite> light = rt::New<gx::GxSprite>(row.x, 0);
    light->loadGraphic(rt::Value(Paths::image("philly/win" + std::to_string(i), library)));
    // Scroll 0.3, the 0.85 width factor below, y 0 and the row's x all equal the city row's
    // values, so the windows stay on the buildings. Change them together.
    light->scrollFactor->set(0.3, 0.3);
    light->set_visible(false);
    sizeBy(*light, 0.85);
    light->set_antialiasing(true);
    stage_.phillyCityLights_->add(light);
  }
}

// Sky, school, street, front trees, back trees, leaves: rows 0 to 5. All are
// sized from the sky's width, then their hitboxes follow in the table's order.
void StageBuilder::sizeSchool() {
  // The references below index made_ directly, so with fewer than six sprites the sizing is
  // skipped.
  if (made_.size() < 6) return;
  gx::GxSprite& sky = *made_[0];
  gx::GxSprite& school = *made_[1];
  gx::GxSprite& street = *made_[2];
  gx::GxSprite& frontTrees = *made_[3];
  gx::GxSprite& backTrees = *made_[4];
  gx::GxSprite& leaves = *made_[5];
  // Taken once, before the sky itself is resized. A sky 300 wide gives 1800 for sky, school,
  // street and leaves, 2520 for backTrees and 1440 for frontTrees.
  const double widShit = std::trunc(sky.width * 6);
  sky.setGraphicSize(widShit);
  school.setGraphicSize(widShit);
  street.setGraphicSize(widShit);
  backTrees.setGraphicSize(std::trunc(widShit * 1.4));
  frontTrees.setGraphicSize(std::trunc(widShit * 0.8));
  leaves.setGraphicSize(widShit);
  for (gx::GxSprite* s : {&frontTrees, &sky, &school, &street, &backTrees, &leaves}) s->updateHitbox();
}

void StageBuilder::addSchoolGirls(const StageRow& row) {
  // The crowd is made and sized whatever the setting, so bgGirls_ is filled even when
  // \"distractions\" keeps it out of the scene.
  stage_.bgGirls_ = rt::New<BackgroundGirls>(row.x, row.y);
  stage_.bgGirls_->scrollFactor->set(0.9, 0.9);
  if (songFolder_ == "roses" && savedFlag("distractions")) stage_.bgGirls_->getScared();
  sizeBy(*stage_.bgGirls_, PlayStage::daPixelZoom);
  if (savedFlag("distractions")) scene_.addMember(stage_.bgGirls_);
}

}  // namespace game

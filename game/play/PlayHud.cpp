// The heads-up display: its creation, the score line and icons of every
// frame, and the rating pop-ups of a judged head, all taken from the pop-up
// pools and given back when their fade ends.
#include "game/play/PlayHud.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxAnimation.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxText.h"
#include "engine/ui/GxBar.h"
#include "game/data/Conductor.h"
#include "game/data/CoolUtil.h"
#include "game/data/HelperFunctions.h"
#include "game/data/IMain.h"
#include "game/data/Paths.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/HealthIcon.h"
#include "game/play/NoteCallbacks.h"
#include "game/play/OffScreen.h"
#include "game/play/PlayScene.h"
#include "game/play/PlayStage.h"
#include "game/play/RatingPopUps.h"
#include "game/play/ScoreKeeper.h"
#include "game/play/SongSetup.h"
#include "game/play/SongTallies.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr const char* HUD_FONT = "vcr.ttf";
constexpr const char* MAIN_MENU_CLASS = "game.screens.MainMenuState";
constexpr gx::GxColor HUD_WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor HUD_BLACK = int32_t(0xFF000000);
constexpr gx::GxColor RED = int32_t(0xFFFF0000);
constexpr gx::GxColor GREEN = int32_t(0xFF008000);
constexpr gx::GxColor CYAN = int32_t(0xFF00FFFF);
// The bottom line (watermark and score line) 19 px higher and the watermark
// 35 px further right than the bar's layout puts them: whole in the view at
// the display's largest beat zoom (Milf's double pulses, under 1.065 about
// the middle of the screen), which pushed them past the bottom and the
// watermark's first letters past the left edge.
constexpr double BOTTOM_LINE_LIFT = 19;
constexpr double WATERMARK_X = 4 + 35;
constexpr double ICON_SIZE = 150;
constexpr double ICON_OFFSET = 26;
constexpr double ICON_BOP = 30;
constexpr double FADE_SECONDS = 0.2;
constexpr double RATING_SCALE = 0.7;
constexpr double DIGIT_SCALE = 0.5;
constexpr double SPLIT_SCALE = 0.3;
constexpr int32_t TIMING_SIZE = 20;
constexpr double RELEASE_SLACK_MS = 1000.0 / 30;  // a pop-up goes back a frame or two after its fade
// Beyond this many pop-up sets at once (a chart of chords a frame apart) the
// pool grows as the song needs instead.
constexpr int32_t MOST_STOCKED_SETS = 64;
// Pop-ups of one image side by side in the state's members draw as one
// batch: the digits of combos such as 110, 111 and 112 in a row.
constexpr int32_t QUADS_PER_POP_UP_BATCH = 8;
constexpr const char* TIMING_CHARACTERS = "-.0123456789ms";
// Members the countdown and the song's events may add besides the pop-ups.
constexpr size_t SPARE_MEMBERS = 16;

// The main menu stands above the play state, so its version text is read by
// name; before the menu is registered it reads as null.
std::string engineVersionText() {
  return rt::getStatic(rt::resolveClass(MAIN_MENU_CLASS), "tolvaEngineVer").toString();
}

std::string difficultyText(int32_t difficulty) { return CoolUtil::difficultyFromInt(difficulty).value_or("null"); }

rt::Ref<gx::GxText> hudText(double x, double y, const std::string& text, int32_t size) {
  return rt::New<gx::GxText>(x, y, 0, text, size);
}

void onHud(gx::GxBasic& basic, const rt::Ref<gx::GxCamera>& camHUD) {
  basic.set_cameras(rt::New<rt::Array>(std::vector<rt::Value>{rt::Value(camHUD)}));
}

bool pixelStage() { return songSetup().curStage.rfind("school", 0) == 0; }

int32_t randomInt(int32_t min, int32_t max) { return gx::GxG::random ? gx::GxG::random->int_(min, max) : min; }

double randomFloat(double min, double max) { return gx::GxG::random ? gx::GxG::random->float_(min, max) : min; }

// The most of the sorted times that lie within one span.
int32_t mostWithin(const std::vector<double>& times, double span) {
  int32_t most = 0;
  size_t from = 0;
  for (size_t i = 0; i < times.size(); ++i) {
    while (times[i] - times[from] >= span) ++from;
    most = std::max(most, int32_t(i - from + 1));
  }
  return most;
}

gx::GxColor timingColor(Rating rating) {
  if (rating == Rating::Good) return GREEN;
  if (rating == Rating::Sick) return CYAN;
  return RED;
}

const std::optional<std::string>* hudAnimationName(const gx::GxSprite& sprite) {
  if (!sprite.animation) return nullptr;
  rt::Ref<gx::GxAnimation> a = sprite.animation->get_curAnim();
  return a ? &a->name : nullptr;
}

void setFrame(gx::GxSprite* icon, int32_t frame) {
  if (!icon || !icon->animation) return;
  if (rt::Ref<gx::GxAnimation> a = icon->animation->get_curAnim()) a->set_curFrame(frame);
}

void settleIcon(gx::GxSprite* icon) {
  if (!icon) return;
  icon->setGraphicSize(int32_t(ICON_SIZE + 0.5 * (icon->width - ICON_SIZE)));
  icon->updateHitbox();
}

void bop(HealthIcon* icon) {
  if (!icon) return;
  icon->setGraphicSize(std::trunc(icon->width + ICON_BOP));
  icon->updateHitbox();
}

}  // namespace

rt::Ref<gx::GxSprite> PlayHud::songPosBG;
rt::Ref<gx::GxBar> PlayHud::songPosBar;

void PlayHud::resetStatics() {
  songPosBG = nullptr;
  songPosBar = nullptr;
}

PlayHud::PlayHud(PlayScene& scene, const ScoreKeeper& score)
    : scene_(scene), score_(score), popUps_(std::make_unique<RatingPopUps>()) {}
PlayHud::~PlayHud() = default;

rt::Ref<gx::GxText> PlayHud::createSongPosition(double positionMax) {
  songPosBG = rt::New<gx::GxSprite>(0, 10);
  songPosBG->loadGraphic(rt::Value(Paths::image("healthBar")));
  if (PlayStateChangeables::useDownscroll) songPosBG->y = gx::GxG::height * 0.9 + 45;
  songPosBG->screenCenter(gx::GxAxes::X);
  songPosBG->scrollFactor->set(0, 0);
  scene_.addMember(songPosBG);

  songPosBar = rt::New<gx::GxBar>(songPosBG->x + 4, songPosBG->y + 4, gx::GxBarFillDirection::LEFT_TO_RIGHT,
                                  int32_t(songPosBG->width - 8), int32_t(songPosBG->height - 8),
                                  scene_.byName(), "songPositionBar", 0, positionMax);
  songPosBar->scrollFactor->set(0, 0);
  songPosBar->createFilledBar(int32_t(0xFF808080), int32_t(0xFF00FF00));
  scene_.addMember(songPosBar);

  const std::string title = songSetup().chart().songName();
  rt::Ref<gx::GxText> songTitle = hudText(songPosBG->x + songPosBG->width / 2 - 5 * double(rt::utf8::length(title)),
                                          songPosBG->y, title, 16);
  if (PlayStateChangeables::useDownscroll) songTitle->y -= 3;
  songTitle->setFormat(Paths::font(HUD_FONT), 16, HUD_WHITE, "right", gx::GxTextBorderStyle::OUTLINE, HUD_BLACK);
  songTitle->scrollFactor->set(0, 0);
  scene_.addMember(songTitle);
  const rt::Ref<gx::GxCamera>& camHUD = scene_.hudCamera();
  for (gx::GxBasic* b : {static_cast<gx::GxBasic*>(songPosBG.get()), static_cast<gx::GxBasic*>(songPosBar.get()),
                         static_cast<gx::GxBasic*>(songTitle.get())})
    onHud(*b, camHUD);
  return songTitle;
}

void PlayHud::showSongLength(double songLength) {
  constexpr double POSITION_BAR_TAIL = 1000;  // ms the position bar stops short of the end
  constexpr int32_t POSITION_BAR_DIVISIONS = 1000;
  constexpr double MIN_POSITION_RANGE = 1;
  scene_.removeMember(songPosBG);
  scene_.removeMember(songPosBar);
  scene_.removeMember(songName_);
  // A song under a second long, or a paused start with no music, would
  // give the bar an empty range, which it refuses.
  songName_ = createSongPosition(std::max(songLength - POSITION_BAR_TAIL, MIN_POSITION_RANGE));
  songPosBar->set_numDivisions(POSITION_BAR_DIVISIONS);
}

void PlayHud::create() {
  const bool down = PlayStateChangeables::useDownscroll;
  const SongSetup& setup = songSetup();
  healthBarBG_ = rt::New<gx::GxSprite>(0, gx::GxG::height * 0.9);
  healthBarBG_->loadGraphic(rt::Value(Paths::image("healthBar")));
  if (down) healthBarBG_->y = 50;
  healthBarBG_->screenCenter(gx::GxAxes::X);
  healthBarBG_->scrollFactor->set(0, 0);
  scene_.addMember(healthBarBG_);

  healthBar_ = rt::New<gx::GxBar>(healthBarBG_->x + 4, healthBarBG_->y + 4, gx::GxBarFillDirection::RIGHT_TO_LEFT,
                                  int32_t(healthBarBG_->width - 8), int32_t(healthBarBG_->height - 8),
                                  scene_.byName(), "health", 0, 2);
  healthBar_->scrollFactor->set(0, 0);
  healthBar_->createFilledBar(int32_t(0xFFFF0000), int32_t(0xFF66FF33));
  scene_.addMember(healthBar_);

  std::string mark = songSetup().chart().songName() + " - " + difficultyText(setup.storyDifficulty);
  if (IMain::get().get_watermarks()) mark += " | TE " + engineVersionText();
  tolvaEngineWatermark_ = hudText(WATERMARK_X, healthBarBG_->y + 50 - BOTTOM_LINE_LIFT, mark, 16);
  tolvaEngineWatermark_->setFormat(Paths::font(HUD_FONT), 16, HUD_WHITE, "right", gx::GxTextBorderStyle::OUTLINE, HUD_BLACK);
  tolvaEngineWatermark_->scrollFactor->set(0, 0);
  scene_.addMember(tolvaEngineWatermark_);
  if (down) tolvaEngineWatermark_->y = gx::GxG::height * 0.9 + 45 - BOTTOM_LINE_LIFT;

  scoreTxt_ = hudText(gx::GxG::width / 2.0 - 235, healthBarBG_->y + 50 - (down ? 0 : BOTTOM_LINE_LIFT), "", 20);
  scoreTxt_->screenCenter(gx::GxAxes::X);
  originalX_ = scoreTxt_->x;
  scoreTxt_->scrollFactor->set(0, 0);
  scoreTxt_->setFormat(Paths::font(HUD_FONT), 16, HUD_WHITE, "center", gx::GxTextBorderStyle::OUTLINE, HUD_BLACK);
  scene_.addMember(scoreTxt_);

  const double labelX = healthBarBG_->x + healthBarBG_->width / 2 - 75;
  const double labelY = down ? healthBarBG_->y + 100 : healthBarBG_->y - 100;
  auto label = [&](const char* text) {
    rt::Ref<gx::GxText> t = hudText(labelX, labelY, text, 20);
    t->setFormat(Paths::font(HUD_FONT), 42, HUD_WHITE, "right", gx::GxTextBorderStyle::OUTLINE, HUD_BLACK);
    t->borderSize = 4;
    t->borderQuality = 2;
    t->scrollFactor->set(0, 0);
    return t;
  };
  replayTxt_ = label("REPLAY");
  if (setup.loadRep) scene_.addMember(replayTxt_);
  botPlayState_ = label("BOTPLAY");
  if (PlayStateChangeables::botPlay && !setup.loadRep) scene_.addMember(botPlayState_);

  iconP1_ = rt::New<HealthIcon>(Chart::text(songSetup().chart().player1), true);
  iconP1_->y = healthBar_->y - iconP1_->height / 2;
  scene_.addMember(iconP1_);
  iconP2_ = rt::New<HealthIcon>(Chart::text(songSetup().chart().player2), false);
  iconP2_->y = healthBar_->y - iconP2_->height / 2;
  scene_.addMember(iconP2_);
}

void PlayHud::destroy() {
  destroyUnlessMember(scene_.shown(), replayTxt_.get());
  destroyUnlessMember(scene_.shown(), botPlayState_.get());
  popUps_->destroy(scene_.shown());
}

void PlayHud::moveToCamera(std::initializer_list<gx::GxBasic*> more) {
  const rt::Ref<gx::GxCamera>& camHUD = scene_.hudCamera();
  gx::GxBasic* const always[] = {healthBar_.get(), healthBarBG_.get(), iconP1_.get(), iconP2_.get(), scoreTxt_.get()};
  for (gx::GxBasic* b : more)
    if (b) onHud(*b, camHUD);
  for (gx::GxBasic* b : always)
    if (b) onHud(*b, camHUD);
  if (savedFlag("songPosition")) {
    if (songPosBG) onHud(*songPosBG, camHUD);
    if (songPosBar) onHud(*songPosBar, camHUD);
  }
  onHud(*tolvaEngineWatermark_, camHUD);
  if (songSetup().loadRep) onHud(*replayTxt_, camHUD);
}

void PlayHud::layoutScoreLine() {
  if (!scoreTxt_) return;
  // The line reads these and the judgement counters; between hits none
  // changes, so the text is neither made nor drawn again.
  const ScoreKeeper& score = score_;
  const SongTallies& tallies = songTallies();
  const std::array<double, 10> from{double(score.songScore()), double(score.songScoreDef()), double(score.nps()),
                                    double(score.maxNPS()),    score.accuracy(),            double(tallies.misses),
                                    double(tallies.shits),     double(tallies.bads),        double(tallies.goods),
                                    PlayStateChangeables::botPlay ? 1.0 : 0.0};
  if (!scoreLineMade_ || from != scoreLineFrom_) {
    Ratings::writeRanking(scoreLine_, score.songScore(), score.songScoreDef(), score.nps(), score.maxNPS(),
                          score.accuracy());
    if (scoreLine_ != scoreTxt_->text) scoreTxt_->assignText(scoreLine_);
    scoreLineFrom_ = from;
    scoreLineMade_ = true;
  }
  // On a whole pixel: at half a pixel the line's two triangles sample the
  // text a texel apart, and the line shows a seam through its middle (the
  // countdown's line, of an odd length, sat at x + 0.5).
  scoreTxt_->x =
      std::round(originalX_ - double(rt::utf8::length(scoreTxt_->text)) * scoreTxt_->frameHeight * 0.5 + 335);
}

void PlayHud::settleIcons() {
  settleIcon(iconP1_.get());
  settleIcon(iconP2_.get());
  if (healthBar_) {
    const double r = 100 - healthBar_->get_percent();
    const double at = healthBar_->x + healthBar_->width * r * 0.01;
    if (iconP1_) iconP1_->x = at - ICON_OFFSET;
    if (iconP2_) iconP2_->x = at - (iconP2_->width - ICON_OFFSET);
  }
}

void PlayHud::showIconFrames() {
  const double percent = healthBar_ ? healthBar_->get_percent() : 50;
  setFrame(iconP1_.get(), percent < 20 ? 1 : 0);
  setFrame(iconP2_.get(), percent > 80 ? 1 : 0);
}

void PlayHud::bopIcons() {
  bop(iconP1_.get());
  bop(iconP2_.get());
}

void PlayHud::toggleOldIcon() {
  if (!iconP1_ || !iconP1_->animation) return;
  const std::optional<std::string>* name = hudAnimationName(*iconP1_);
  const bool old = name && *name && **name == "bf-old";
  iconP1_->animation->play(old ? Chart::text(songSetup().chart().player1) : std::string("bf-old"));
}

void PlayHud::setShown(bool shown) {
  gx::GxBasic* const items[] = {healthBarBG_.get(), tolvaEngineWatermark_.get(), healthBar_.get(),
                                iconP1_.get(),      iconP2_.get(),               scoreTxt_.get()};
  for (gx::GxBasic* item : items)
    if (item) item->set_visible(shown);
}

void PlayHud::whitenScoreLine() {
  if (scoreTxt_) scoreTxt_->set_color(HUD_WHITE);
}

const rt::Ref<rt::Array>& PlayHud::hudCameras() {
  const rt::Ref<gx::GxCamera>& camHUD = scene_.hudCamera();
  if (!hudCameras_ || hudCameras_->get(0).as<gx::GxCamera>() != camHUD.get())
    hudCameras_ = rt::newArray({rt::Value(camHUD)});
  return hudCameras_;
}

void PlayHud::showRating(Rating rating, double offset) {
  const bool pixel = pixelStage();
  const bool bot = PlayStateChangeables::botPlay && !songSetup().loadRep;
  rt::Ref<gx::GxSprite> ratingSprite = popUps_->sprite(RatingPopUps::ratingImage(rating), pixel);
  ratingSprite->screenCenter();
  ratingSprite->y -= 50;
  ratingSprite->x = gx::GxG::width * 0.55 - 125;
  if (savedFlag("changedHit")) {
    ratingSprite->x = savedNumber("changedHitX");
    ratingSprite->y = savedNumber("changedHitY");
  }
  ratingSprite->acceleration->y = 550;
  ratingSprite->velocity->y -= randomInt(140, 175);
  ratingSprite->velocity->x -= randomInt(0, 10);

  double ms = HelperFunctions::truncateFloat(offset, 3);
  if (bot) ms = 0;

  if (currentTimingShown_) {
    scene_.removeMember(currentTimingShown_);
    popUps_->release(currentTimingShown_.get());
  }
  rt::Ref<gx::GxText> timing = popUps_->text();
  currentTimingShown_ = timing;
  timeShown_ = 0;
  timing->set_color(timingColor(rating));
  timing->set_borderStyle(gx::GxTextBorderStyle::OUTLINE);
  timing->set_borderSize(1);
  timing->set_borderColor(HUD_BLACK);
  // A kept text goes straight to its final text (the "0ms" a new one starts
  // with is never drawn) and keeps its size unless it differs: each change
  // of format lays the text out again.
  timing->set_text(rt::numberToString(ms) + "ms");
  if (timing->get_size() != TIMING_SIZE) timing->set_size(TIMING_SIZE);
  timing->set_alpha(1);
  if (!bot) scene_.addMember(timing);

  rt::Ref<gx::GxSprite> comboSprite = popUps_->sprite(RatingPopUps::COMBO, pixel);
  comboSprite->screenCenter();
  comboSprite->x = ratingSprite->x;
  comboSprite->y = ratingSprite->y + 100;
  comboSprite->acceleration->y = 600;
  comboSprite->velocity->y -= 150;

  timing->screenCenter();
  timing->x = comboSprite->x + 100;
  timing->y = ratingSprite->y + 100;
  timing->acceleration->y = 600;
  timing->velocity->y -= 150;
  comboSprite->velocity->x += randomInt(1, 10);
  timing->velocity->x += comboSprite->velocity->x;

  if (!bot) scene_.addMember(ratingSprite);
  for (gx::GxSprite* s : {ratingSprite.get(), comboSprite.get()}) {
    s->setGraphicSize(int32_t(pixel ? s->width * PlayStage::daPixelZoom * RATING_SCALE : s->width * RATING_SCALE));
    if (!pixel) s->antialiasing = true;
  }
  timing->updateHitbox();
  comboSprite->updateHitbox();
  ratingSprite->updateHitbox();
  const rt::Ref<rt::Array>& hud = hudCameras();
  timing->set_cameras(hud);
  comboSprite->set_cameras(hud);
  ratingSprite->set_cameras(hud);

  showComboDigits(*ratingSprite);

  const double beat = Conductor::crochet * 0.001;
  popUps_->fade(*ratingSprite, beat, FADE_SECONDS, [this](gx::GxSprite&) { return ratingFade(); });
  popUps_->pair(*comboSprite, ratingSprite.get());
  popUps_->fade(*comboSprite, beat, FADE_SECONDS,
                [this](gx::GxSprite& s) { return fadeEnd(s, &PlayHud::comboFaded); });
}

PlayHud::FadeCallbacks PlayHud::ratingFade() {
  PlayHud* self = this;
  PlayScene* scene = &scene_;
  return {rt::fn([self, scene](rt::Args) -> rt::Value {
            if (!scene->left()) notecb::ratingFadeUpdate(*self);
            return {};
          }),
          nullptr};
}

PlayHud::FadeCallbacks PlayHud::fadeEnd(gx::GxSprite& sprite, void (PlayHud::*faded)(gx::GxSprite&)) {
  PlayHud* self = this;
  PlayScene* scene = &scene_;
  gx::GxSprite* shown = &sprite;
  return {nullptr, rt::fn([self, scene, shown, faded](rt::Args) -> rt::Value {
            if (!scene->left()) (self->*faded)(*shown);
            return {};
          })};
}

void PlayHud::stockPopUps(const std::vector<double>& heads) {
  // A set lives from its hit until its digits have faded: two beats and the
  // fade; hits land up to a hit window either side of their notes, and the
  // set goes back to the pool on the frame its fade ends.
  const double span = Conductor::crochet * 2 + FADE_SECONDS * 1000 + 2 * Conductor::safeZoneOffset + RELEASE_SLACK_MS;
  const int32_t sets = std::min(mostWithin(heads, span), MOST_STOCKED_SETS);
  if (sets == 0) return;
  // The combo before a hit has at most as many digits as the count of the heads before it.
  int32_t digits = 1;
  for (size_t c = heads.size() - 1; c >= 10; c /= 10) ++digits;
  digits = std::max(digits, 3);
  const bool pixel = pixelStage();
  const double beat = Conductor::crochet * 0.001;
  // Each image once, so that every kind can show any of its images without
  // loading; the first image of a kind takes the rest. One more than the
  // sets per kind image: the last sprite of an image is never lent out.
  auto rating = [this](gx::GxSprite&) { return ratingFade(); };
  for (int32_t image = RatingPopUps::SICK; image <= RatingPopUps::SHIT; ++image)
    popUps_->stock(image, pixel, image == RatingPopUps::SICK ? sets + 1 : 1, beat, FADE_SECONDS, rating);
  popUps_->stock(RatingPopUps::COMBO, pixel, sets, beat, FADE_SECONDS,
                 [this](gx::GxSprite& s) { return fadeEnd(s, &PlayHud::comboFaded); });
  auto digit = [this](gx::GxSprite& s) { return fadeEnd(s, &PlayHud::digitFaded); };
  for (int32_t d = 0; d < 10; ++d)
    popUps_->stock(RatingPopUps::NUM0 + d, pixel, d == 0 ? sets * digits + 1 : 1, beat * 2, FADE_SECONDS, digit);
  // The glyphs a timing text and the score line may show, rendered now.
  popUps_->stockText(TIMING_CHARACTERS);
  if (scoreTxt_) scoreTxt_->preloadGlyphs(Ratings::RANKING_CHARACTERS);
  // Each pop-up on the screen is a member and may be a draw batch of its own.
  const int32_t shown = sets * (digits + 2) + 1;
  scene_.reserveMembers(size_t(shown) + SPARE_MEMBERS);
  gx::GxCamera::addDrawItems(shown, QUADS_PER_POP_UP_BATCH);
}

void PlayHud::dimTiming(double by) {
  if (currentTimingShown_) currentTimingShown_->set_alpha(currentTimingShown_->alpha - by);
  timeShown_ += 1;
}

void PlayHud::dropTimingAfter(int32_t updates) {
  if (currentTimingShown_ && timeShown_ >= updates) {
    scene_.removeMember(currentTimingShown_);
    currentTimingShown_ = nullptr;
  }
}

void PlayHud::comboFaded(gx::GxSprite& combo) {
  gx::GxSprite* rating = popUps_->partner(combo);
  popUps_->release(&combo);
  const rt::Ref<gx::GxText> shown = currentTimingShown_;
  notecb::ratingFadeComplete(*this, nullptr, nullptr, nullptr);
  if (shown && !currentTimingShown_) popUps_->release(shown.get());
  if (rating) {
    scene_.removeMember(rt::Ref<gx::GxBasic>(rating));
    popUps_->release(rating);
  }
}

void PlayHud::digitFaded(gx::GxSprite& digit) {
  scene_.removeMember(rt::Ref<gx::GxBasic>(&digit));
  popUps_->release(&digit);
}

void PlayHud::showComboDigits(gx::GxSprite& rating) {
  const bool pixel = pixelStage();
  const int32_t combo = score_.combo();
  // The digits of the combo before this hit, at least three.
  std::array<int32_t, 12> digits{};
  int32_t count = 0;
  for (int32_t value = std::max(combo, 0); value > 0 && count < int32_t(digits.size()); value /= 10)
    digits[size_t(count++)] = value % 10;
  count = std::max(count, 3);
  int32_t& highestCombo = songTallies().highestCombo;
  highestCombo = std::max(highestCombo, combo);
  const rt::Ref<rt::Array>& hud = hudCameras();
  for (int32_t k = 0; k < count; ++k) {
    const int32_t digit = digits[size_t(count - 1 - k)];
    rt::Ref<gx::GxSprite> num = popUps_->sprite(RatingPopUps::NUM0 + digit, pixel);
    num->screenCenter();
    num->x = rating.x + 43 * k - 50;
    num->y = rating.y + 100;
    num->set_cameras(hud);
    if (pixel) {
      num->setGraphicSize(int32_t(num->width * PlayStage::daPixelZoom));
    } else {
      num->antialiasing = true;
      num->setGraphicSize(int32_t(num->width * DIGIT_SCALE));
    }
    num->updateHitbox();
    if (songSetup().curStage == "split") {
      num->scale->set(SPLIT_SCALE, SPLIT_SCALE);
      rating.scale->set(SPLIT_SCALE, SPLIT_SCALE);
    }
    num->acceleration->y = randomInt(200, 300);
    num->velocity->y -= randomInt(140, 160);
    num->velocity->x = randomFloat(-5, 5);
    scene_.addMember(num);
    popUps_->fade(*num, Conductor::crochet * 0.002, FADE_SECONDS,
                  [this](gx::GxSprite& s) { return fadeEnd(s, &PlayHud::digitFaded); });
  }
}

}  // namespace game

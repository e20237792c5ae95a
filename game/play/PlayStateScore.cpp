// Judgement and score of one hit, and its rating pop-up: the rating sprite,
// the combo digits and the timing text, all taken from the pop-up pools and
// given back when their fade ends.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GxG.h"
#include "engine/math/GxRandom.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "game/data/Conductor.h"
#include "game/data/ConvertScore.h"
#include "game/data/HelperFunctions.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/QuillFunctions.h"
#include "game/data/Ratings.h"
#include "game/data/SavedSetting.h"
#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "runtime/Numbers.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

constexpr double BASE_SCORE = 350;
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
constexpr gx::GxColor RED = int32_t(0xFFFF0000);
constexpr gx::GxColor GREEN = int32_t(0xFF008000);
constexpr gx::GxColor CYAN = int32_t(0xFF00FFFF);
constexpr gx::GxColor BLACK = int32_t(0xFF000000);

// The saved accuracy mode, when it is exactly 0 or 1; -1 otherwise (no
// points are added then).
int32_t accuracyMode() {
  const rt::Value v = savedSetting("accuracyMod");
  if (!v.isNumber()) return -1;
  const double d = v.asNumber();
  return d == 0 ? 0 : (d == 1 ? 1 : -1);
}

bool pixelStage() { return PlayState::curStage.rfind("school", 0) == 0; }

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

gx::GxColor timingColor(const std::string& rating) {
  if (rating == "good") return GREEN;
  if (rating == "sick") return CYAN;
  return RED;
}

}  // namespace

void PlayState::popUpScore(rt::Ref<Note> daNote) {
  if (!daNote) return;
  const double offset = hitOffset(*daNote);
  const double curve = QuillFunctions::wife3(-offset, Conductor::timeScale);
  if (vocals) vocals->set_volume(1);
  const std::string rating = daNote->rating;
  const int32_t mode = accuracyMode();
  if (mode == 1) totalNotesHit += curve;
  double score = BASE_SCORE;
  if (rating == "shit") {
    score = -300;
    combo = 0;
    misses += 1;
    health -= 0.2;
    ss = false;
    shits += 1;
    if (mode == 0) totalNotesHit -= 1;
  } else if (rating == "bad") {
    score = 0;
    health -= 0.06;
    ss = false;
    bads += 1;
    if (mode == 0) totalNotesHit += 0.5;
  } else if (rating == "good") {
    score = 200;
    ss = false;
    goods += 1;
    if (health < 2) health += 0.04;
    if (mode == 0) totalNotesHit += 0.75;
  } else if (rating == "sick") {
    if (health < 2) health += 0.1;
    if (mode == 0) totalNotesHit += 1;
    sicks += 1;
  }
  songScore += int32_t(std::floor(score + 0.5));
  songScoreDef += int32_t(std::floor(ConvertScore::convertScore(offset) + 0.5));
  showRating(*daNote, rating, offset);
  curSection += 1;
}

const rt::Ref<rt::Array>& PlayState::hudCameras() {
  if (!hudCameras_ || hudCameras_->get(0).as<gx::GxCamera>() != camHUD.get())
    hudCameras_ = rt::newArray({rt::Value(camHUD)});
  return hudCameras_;
}

void PlayState::showRating(const Note&, const std::string& rating, double offset) {
  const bool pixel = pixelStage();
  const bool bot = PlayStateChangeables::botPlay && !loadRep;
  rt::Ref<gx::GxSprite> ratingSprite = popUps_.sprite(RatingPopUps::ratingImage(rating), pixel);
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

  if (currentTimingShown) {
    remove(currentTimingShown);
    popUps_.release(currentTimingShown.get());
  }
  rt::Ref<gx::GxText> timing = popUps_.text();
  currentTimingShown = timing;
  timeShown = 0;
  timing->set_color(timingColor(rating));
  timing->set_borderStyle(gx::GxTextBorderStyle::OUTLINE);
  timing->set_borderSize(1);
  timing->set_borderColor(BLACK);
  // A kept text goes straight to its final text (the "0ms" a new one starts
  // with is never drawn) and keeps its size unless it differs: each change
  // of format lays the text out again.
  timing->set_text(rt::numberToString(ms) + "ms");
  if (timing->get_size() != TIMING_SIZE) timing->set_size(TIMING_SIZE);
  timing->set_alpha(1);
  if (!bot) add(timing);

  rt::Ref<gx::GxSprite> comboSprite = popUps_.sprite(RatingPopUps::COMBO, pixel);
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

  if (!bot) add(ratingSprite);
  for (gx::GxSprite* s : {ratingSprite.get(), comboSprite.get()}) {
    s->setGraphicSize(int32_t(pixel ? s->width * daPixelZoom * RATING_SCALE : s->width * RATING_SCALE));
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
  popUps_.fade(*ratingSprite, beat, FADE_SECONDS, [this](gx::GxSprite& s) { return ratingFade(s); });
  popUps_.pair(*comboSprite, ratingSprite.get());
  popUps_.fade(*comboSprite, beat, FADE_SECONDS,
               [this](gx::GxSprite& s) { return fadeEnd(s, &PlayState::comboFaded); });
}

RatingPopUps::Callbacks PlayState::ratingFade(gx::GxSprite&) {
  PlayState* self = this;
  return {rt::fn([self](rt::Args) -> rt::Value {
            if (!self->left()) notecb::ratingFadeUpdate(*self);
            return {};
          }),
          nullptr};
}

RatingPopUps::Callbacks PlayState::fadeEnd(gx::GxSprite& sprite, void (PlayState::*faded)(gx::GxSprite&)) {
  PlayState* self = this;
  gx::GxSprite* shown = &sprite;
  return {nullptr, rt::fn([self, shown, faded](rt::Args) -> rt::Value {
            if (!self->left()) (self->*faded)(*shown);
            return {};
          })};
}

void PlayState::stockPopUps() {
  std::vector<double> heads;
  for (const rt::Ref<Note>& n : unspawnNotes)
    if (n && n->mustPress && !n->isSustainNote) heads.push_back(n->strumTime);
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
  auto rating = [this](gx::GxSprite& s) { return ratingFade(s); };
  for (int32_t image = RatingPopUps::SICK; image <= RatingPopUps::SHIT; ++image)
    popUps_.stock(image, pixel, image == RatingPopUps::SICK ? sets + 1 : 1, beat, FADE_SECONDS, rating);
  popUps_.stock(RatingPopUps::COMBO, pixel, sets, beat, FADE_SECONDS,
                [this](gx::GxSprite& s) { return fadeEnd(s, &PlayState::comboFaded); });
  auto digit = [this](gx::GxSprite& s) { return fadeEnd(s, &PlayState::digitFaded); };
  for (int32_t d = 0; d < 10; ++d)
    popUps_.stock(RatingPopUps::NUM0 + d, pixel, d == 0 ? sets * digits + 1 : 1, beat * 2, FADE_SECONDS, digit);
  // The glyphs a timing text and the score line may show, rendered now.
  popUps_.stockText(TIMING_CHARACTERS);
  if (scoreTxt) scoreTxt->preloadGlyphs(Ratings::RANKING_CHARACTERS);
  // Each pop-up on the screen is a member and may be a draw batch of its own.
  const int32_t shown = sets * (digits + 2) + 1;
  if (members) members->reserve(members->size() + size_t(shown) + SPARE_MEMBERS);
  gx::GxCamera::addDrawItems(shown, QUADS_PER_POP_UP_BATCH);
}

void PlayState::comboFaded(gx::GxSprite& combo) {
  gx::GxSprite* rating = popUps_.partner(combo);
  popUps_.release(&combo);
  const rt::Ref<gx::GxText> shown = currentTimingShown;
  notecb::ratingFadeComplete(*this, nullptr, nullptr, nullptr);
  if (shown && !currentTimingShown) popUps_.release(shown.get());
  if (rating) {
    remove(rt::Ref<gx::GxBasic>(rating));
    popUps_.release(rating);
  }
}

void PlayState::digitFaded(gx::GxSprite& digit) {
  remove(rt::Ref<gx::GxBasic>(&digit));
  popUps_.release(&digit);
}

void PlayState::showComboDigits(gx::GxSprite& rating) {
  const bool pixel = pixelStage();
  // The digits of the combo before this hit, at least three.
  std::array<int32_t, 12> digits{};
  int32_t count = 0;
  for (int32_t value = std::max(combo, 0); value > 0 && count < int32_t(digits.size()); value /= 10)
    digits[size_t(count++)] = value % 10;
  count = std::max(count, 3);
  highestCombo = std::max(highestCombo, combo);
  const rt::Ref<rt::Array>& hud = hudCameras();
  for (int32_t k = 0; k < count; ++k) {
    const int32_t digit = digits[size_t(count - 1 - k)];
    rt::Ref<gx::GxSprite> num = popUps_.sprite(RatingPopUps::NUM0 + digit, pixel);
    num->screenCenter();
    num->x = rating.x + 43 * k - 50;
    num->y = rating.y + 100;
    num->set_cameras(hud);
    if (pixel) {
      num->setGraphicSize(int32_t(num->width * daPixelZoom));
    } else {
      num->antialiasing = true;
      num->setGraphicSize(int32_t(num->width * DIGIT_SCALE));
    }
    num->updateHitbox();
    if (curStage == "split") {
      num->scale->set(SPLIT_SCALE, SPLIT_SCALE);
      rating.scale->set(SPLIT_SCALE, SPLIT_SCALE);
    }
    num->acceleration->y = randomInt(200, 300);
    num->velocity->y -= randomInt(140, 160);
    num->velocity->x = randomFloat(-5, 5);
    add(num);
    popUps_.fade(*num, Conductor::crochet * 0.002, FADE_SECONDS,
                 [this](gx::GxSprite& s) { return fadeEnd(s, &PlayState::digitFaded); });
  }
}

}  // namespace game

/*
 * Runs the conversation shown for certain songs. The song's name picks a style, and construction
 * adds backdrops, portraits, box and texts in drawing order; a song without a style gets only the
 * backdrops and the stored lines. From then on update drives it: once the box's opening animation
 * has finished the first line is typed, and each accept press moves on until the last line starts
 * the closing. The line list works as a queue whose front is the line on show, and a speaker name
 * inside a line selects portrait, voice and colours or starts a fade. Fades and closing run on
 * timers, with inFade and isEnding keeping input and a second closing out.
 */
#include "game/play/DialogueBox.h"

#include <array>
#include <cmath>
#include <memory>

#include "engine/core/GxG.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "engine/render/GxAnimationController.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Controls.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/data/WhiteSpace.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "runtime/Diagnostics.h"
#include "runtime/Reflect.h"
#include "runtime/TextCase.h"
#include "runtime/Utf8.h"

namespace game {

namespace {

constexpr const char* PAPER_LIBRARY = "week7";
constexpr const char* ALPHABET_CLASS = "game.screens.Alphabet";
constexpr const char* TEXT_FONT = "Pixel Arial 11 Bold";
constexpr int32_t TEXT_SIZE = 32;
constexpr double BACKDROP_GROWTH = 1.3;
constexpr double BACKDROP_ALPHA = 0.7;
// Five ticks of 0.83 seconds bring the tint to its full strength after about 4.15 seconds, in
// steps of 0.7 / 5 = 0.14.
constexpr double BACKDROP_TICK = 0.83;
constexpr int32_t BACKDROP_TICKS = 5;
constexpr double MUSIC_VOLUME = 0.8;
constexpr double MUSIC_FADE_IN = 1;
constexpr double MUSIC_FADE_OUT = 2.2;
constexpr double PIXEL_BOX_SCALE = 0.9;
constexpr double TYPE_DELAY = 0.04;
constexpr double PIXEL_VOICE_VOLUME = 0.1;
constexpr double CLICK_VOLUME = 0.4;
constexpr double FADE_TICK = 0.3;
constexpr double FADE_STEP = 0.15;
constexpr double FADE_COUNTDOWN_TICK = 0.6;
// These values belong together: five ticks of 0.2 seconds end after 1 second, taking the text from
// 1 to 0 (5 × 0.2) and the backdrop from 0.7 to 0 (5 × 0.14). CLOSE_WAIT has to be longer than
// that second, or the box would end while still visible.
constexpr double CLOSE_TICK = 0.2;
constexpr int32_t CLOSE_TICKS = 5;
constexpr double CLOSE_TEXT_STEP = 0.2;
constexpr double CLOSE_BACKDROP_STEP = 0.14;
constexpr double CLOSE_WAIT = 1.2;
constexpr gx::GxColor BLACK = int32_t(0xFF000000);
constexpr gx::GxColor WHITE = int32_t(0xFFFFFFFF);
constexpr gx::GxColor TINT = int32_t(0xFFB3DFD8);
constexpr gx::GxColor PIXEL_TEXT = int32_t(0xFF3F2021);
constexpr gx::GxColor PIXEL_SHADOW = int32_t(0xFFD89494);
constexpr gx::GxColor PAPER_SHADOW = int32_t(0xFF808080);

// One prefix serves the whole box: all its frames form the opening animation, and normalFrame is
// the single frame the open box rests on.
struct PixelBox {
  const char* atlas;
  const char* prefix;
  int32_t normalFrame;
};

const PixelBox ROSES_BOX = {"weeb/pixelUI/dialogueBox-senpaiMad", "SENPAI ANGRY IMPACT SPEECH", 4};
const PixelBox SENPAI_BOX = {"weeb/pixelUI/dialogueBox-pixel", "Text Box Appear", 4};
const PixelBox THORNS_BOX = {"weeb/pixelUI/dialogueBox-evil", "Spirit Textbox spawn", 11};

// The song as every rule of the box compares it: the chart's name, lower-cased.
std::string currentSong() {
  // Because of the lower-casing, every song name compared in this code has to be written in lower
  // case, or it can never match.
  return rt::toLowerCase(songSetup().chart().songName());
}

bool isOneOf(const std::string& song, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (song == n) return true;
  return false;
}

// Null when the callback came without an argument, so callers test the timer before resetting it.
gx::GxTimer* timerOf(rt::Args a) { return a.size() ? a[0].as<gx::GxTimer>() : nullptr; }

rt::Ref<gx::GxSprite> solid(double x, double y, int32_t width, int32_t height, gx::GxColor color) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(x, y);
  s->makeGraphic(width, height, color);
  return s;
}

rt::Ref<gx::GxSprite> picture(double x, double y, const std::string& image) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(x, y);
  s->loadGraphic(rt::Value(image));
  return s;
}

rt::Ref<gx::GxSprite> animated(double x, double y, const std::string& atlas) {
  rt::Ref<gx::GxSprite> s = rt::New<gx::GxSprite>(x, y);
  s->set_frames(Paths::getSparrowAtlas(atlas));
  return s;
}

// Works from the sprite's present width, truncated to a whole number: a width of 100 at zoom 6
// becomes 540. Call it before updateHitbox, which brings the width itself to the scaled size; a
// later call would scale twice.
void pixelSize(gx::GxSprite& s) { s.setGraphicSize(std::trunc(s.width * PlayStage::daPixelZoom * PIXEL_BOX_SCALE)); }

// Accepts null because each style creates only some of the portraits.
void hide(const rt::Ref<gx::GxSprite>& s) {
  if (s) s->set_visible(false);
}

void show(const rt::Ref<gx::GxSprite>& s) {
  if (s) s->set_visible(true);
}

// Creates the object through its registered class name, so this code needs no header for it.
// Returns null when the name is not registered. The result is kept in a field but not added to the
// group, so the box does not draw it.
rt::Ref<gx::GxTypedSpriteGroup> unseenAlphabet() {
  const rt::Value cls = rt::resolveClass(ALPHABET_CLASS);
  if (cls.isNull()) return nullptr;
  // Args receives only a pointer and a count, so this array has to live until the instance has
  // been created.
  const std::array<rt::Value, 5> args = {rt::Value(0), rt::Value(80), rt::Value(""), rt::Value(false),
                                         rt::Value(true)};
  const rt::Value made = rt::createInstance(cls, rt::Args(args.data(), args.size()));
  return rt::Ref<gx::GxTypedSpriteGroup>(made.as<gx::GxTypedSpriteGroup>());
}

// Plays the music from its start at volume 0 and fades it in.
void fadeMusicIn(const std::string& id) {
  if (!gx::GxG::sound) return;
  gx::GxG::sound->playMusic(rt::Value(id), 0);
  if (gx::GxG::sound->music) gx::GxG::sound->music->fadeIn(MUSIC_FADE_IN, 0, MUSIC_VOLUME);
}

// False as long as player one or its controls are not set up, so the box can be updated before
// then.
bool acceptJustPressed() {
  return PlayerSettings::player1 && PlayerSettings::player1->controls() &&
         PlayerSettings::player1->controls()->get_ACCEPT();
}

}  // namespace

// Starts a timer whose callback gets the box and the timer. The counted reference keeps the box's
// memory alive until the callback is released, but a destroyed box has lost its members, so the
// group is tested before fn may touch them. All delayed work of the box goes through here for that
// reason.
template <class F>
void DialogueBox::after(double seconds, F fn, int32_t loops) {
  rt::Ref<DialogueBox> self(this);
  rt::New<gx::GxTimer>()->start(seconds, rt::fn([self, fn](rt::Args a) -> rt::Value {
    // A box destroyed with its state while a timer of its was pending.
    if (self->group) fn(*self, timerOf(a));
    return {};
  }), loops);
}

// A name not listed gives NONE, and the constructor then builds no box. A new song needs a place
// here, and one in startCutsceneMusic if it is to have music.
DialogueBox::Style DialogueBox::styleOf(const std::string& song) {
  if (isOneOf(song, {"dorizezoziduz", "conflict", "rarezivud"})) return Style::PAPER;
  if (song == "roses") return Style::ROSES;
  if (song == "senpai") return Style::SENPAI;
  if (song == "thorns") return Style::THORNS;
  return Style::NONE;
}

// The order sets what covers what: backdrops first, then the face, the portraits, the box and the
// texts, each drawn over the ones before.
void DialogueBox::construct(bool, std::vector<std::string> lines) {
  gx::GxTypedSpriteGroup::construct();
  const std::string song = currentSong();
  startCutsceneMusic(song);
  makeBackdrops();
  const Style style = styleOf(song);
  // Without a style, box and texts stay null. The opening test in update then never passes, so no
  // line starts and accept presses do nothing.
  if (style == Style::NONE) {
    dialogueList = std::move(lines);
    return;
  }
  if (style == Style::PAPER) {
    // Only one backdrop is left visible in the paper style: the black one for "rarezivud", the
    // tinted one for the other two songs.
    if (song == "rarezivud") bgFade->set_visible(false);
    else daBg->set_visible(false);
    makePaperBox();
  } else {
    if (style == Style::ROSES) gx::GxG::sound->play(rt::Value(Paths::sound("ANGRY_TEXT_BOX")), 1);
    makePixelBox(style);
    if (style == Style::THORNS) makeFace();
  }
  dialogueList = std::move(lines);
  if (style == Style::PAPER) makePaperPortraits();
  else makePixelPortraits();
  openBox();
  makeTexts();
  dialogue = unseenAlphabet();
}

// The remaining songs, "roses" among them, start no music here.
void DialogueBox::startCutsceneMusic(const std::string& song) {
  if (song == "conflict") fadeMusicIn(Paths::music("cutsceneMusic", PAPER_LIBRARY));
  else if (song == "senpai") fadeMusicIn(Paths::music("Lunchbox"));
  else if (song == "thorns") fadeMusicIn(Paths::music("LunchboxScary"));
}

void DialogueBox::makeBackdrops() {
  // Larger than the screen and shifted up and left to cover it with a margin: a 1280 × 720 screen
  // gives 1664 × 936 from (-200, -200), reaching to (1464, 736).
  bgFade = solid(-200, -200, int32_t(gx::GxG::width * BACKDROP_GROWTH), int32_t(gx::GxG::height * BACKDROP_GROWTH),
                 TINT);
  bgFade->scrollFactor->set(0, 0);
  bgFade->set_alpha(0);
  add(bgFade);
  after(BACKDROP_TICK, [](DialogueBox& b, gx::GxTimer*) {
    // The cap is needed because a speaker's line sets the full 0.7 at once; ticks still to come
    // would otherwise push the tint beyond it.
    b.bgFade->set_alpha(std::min(b.bgFade->alpha + BACKDROP_ALPHA / BACKDROP_TICKS, BACKDROP_ALPHA));
  }, BACKDROP_TICKS);
  daBg = solid(0, 0, gx::GxG::width, gx::GxG::height, BLACK);
  daBg->antialiasing = true;
  add(daBg);
}

// Both animations use the same frames and differ in looping. "normalOpen" must not loop, since
// update waits for it to finish before it starts the looping "normal".
void DialogueBox::makePaperBox() {
  box = rt::New<gx::GxSprite>(-20, 400);
  box->set_frames(Paths::getSparrowAtlas("paper/ferrisSpeechBox", PAPER_LIBRARY));
  box->animation->addByPrefix("normal", "speech instance", 12, true);
  box->animation->addByPrefix("normalOpen", "speech instance", 12, false);
  box->scale->set(1, 1);
}

void DialogueBox::makePixelBox(Style style) {
  const PixelBox& row = style == Style::ROSES ? ROSES_BOX : style == Style::SENPAI ? SENPAI_BOX : THORNS_BOX;
  box = animated(-20, 45, row.atlas);
  box->animation->addByPrefix("normalOpen", row.prefix, 24, false);
  // A one-frame animation: once open, the box stands still on normalFrame, frame 4 for "senpai"
  // and 11 for "thorns".
  box->animation->addByIndices("normal", row.prefix, {row.normalFrame}, "", 24);
  pixelSize(*box);
}

// The face is added before portraits and box, so it stays behind them. No field refers to it, so
// hiding the portraits leaves it on screen.
void DialogueBox::makeFace() {
  rt::Ref<gx::GxSprite> face = picture(320, 170, Paths::image("weeb/spiritFaceForward"));
  face->setGraphicSize(std::trunc(face->width * 6));
  add(face);
}

void DialogueBox::makePixelPortraits() {
  portraitLeft = animated(-20, 40, "weeb/senpaiPortrait");
  portraitLeft->animation->addByPrefix("enter", "Senpai Portrait Enter", 24, false);
  pixelSize(*portraitLeft);
  // Has to come after the resizing and before the centring below, which relies on the scaled
  // width.
  portraitLeft->updateHitbox();
  portraitLeft->scrollFactor->set(0, 0);
  add(portraitLeft);
  portraitLeft->set_visible(false);
  portraitLeft->screenCenter(gx::GxAxes::X);

  portraitRight = animated(0, 40, "weeb/bfPortrait");
  portraitRight->animation->addByPrefix("enter", "Boyfriend portrait enter", 24, false);
  portraitRight->updateHitbox();
  portraitRight->scrollFactor->set(0, 0);
  add(portraitRight);
  portraitRight->set_visible(false);

  handSelect = picture(gx::GxG::width * 0.9, gx::GxG::height * 0.9, Paths::image("weeb/pixelUI/hand_textbox"));
  add(handSelect);
}

// The helper adds each portrait hidden, so all of them are loaded up front and a speaker change
// only switches visibility.
void DialogueBox::makePaperPortraits() {
  auto portrait = [this](double x, double y, const char* image) {
    rt::Ref<gx::GxSprite> s = picture(x, y, Paths::image(image, PAPER_LIBRARY));
    s->updateHitbox();
    s->scrollFactor->set(0, 0);
    add(s);
    s->set_visible(false);
    return s;
  };
  // Same picture and place as portraitFerris, but a separate sprite: this one answers to the
  // speaker "dad", the other to "ferris".
  portraitLeft = portrait(100, 100, "paper/portraitFerris");
  portraitFerris = portrait(100, 100, "paper/portraitFerris");
  portraitHalden = portrait(100, 100, "paper/portraitFerris2");
  portraitMarlo1 = portrait(100, 100, "paper/PortraitMarlo");
  portraitMarlo2 = portrait(100, 100, "paper/PortraitMarlo2");
  portraitMarlo3 = portrait(100, 100, "paper/PortraitMarlo3");
  portraitRight = portrait(700, 175, "paper/bfPortrait");
  // Set after the helper has updated the hitbox, so the picture shrinks while the hitbox keeps its
  // full size.
  portraitRight->scale->set(0.8, 0.8);
}

// The animation is played first so that the hitbox and the centring are measured on a frame of the
// box.
void DialogueBox::openBox() {
  box->animation->play("normalOpen");
  box->updateHitbox();
  add(box);
  box->screenCenter(gx::GxAxes::X);
}

void DialogueBox::makeTexts() {
  const int32_t fieldWidth = int32_t(gx::GxG::width * 0.6);
  // Sits two pixels right of and below the typed text and is added before it, which makes it the
  // text's shadow.
  dropText = rt::New<gx::GxText>(242, 502, fieldWidth, std::string(), TEXT_SIZE);
  dropText->set_font(std::string(TEXT_FONT));
  dropText->set_color(PIXEL_SHADOW);
  add(dropText);
  swagDialogue = rt::New<gx::GxTypeText>(240, 500, fieldWidth, std::string(), TEXT_SIZE);
  swagDialogue->set_font(std::string(TEXT_FONT));
  swagDialogue->set_color(PIXEL_TEXT);
  // Writes into swagDialogue, so it can only be called once that object exists.
  useVoice(Paths::sound("pixelText"), PIXEL_VOICE_VOLUME);
  add(swagDialogue);
}

// Replaces the whole list of typing sounds with this one, so the previous speaker's voice does not
// mix in.
void DialogueBox::useVoice(const std::string& soundId, double volume) {
  swagDialogue->sounds = std::vector<rt::Ref<gx::GxSound>>{gx::GxG::sound->load(rt::Value(soundId), volume)};
}

void DialogueBox::update(double elapsed) {
  const std::string song = currentSong();
  // Repeated every frame, so a "dad" line that has just shown this portrait does not keep it on
  // screen in "roses".
  if (song == "roses") hide(portraitLeft);
  if (song == "thorns" && swagDialogue) {
    hide(portraitLeft);
    // Applied each frame, which overrides the colours a speaker sets: "thorns" keeps white text on
    // a black shadow.
    swagDialogue->set_color(WHITE);
    dropText->set_color(BLACK);
  }
  // The text is copied before the base update types further, so the shadow trails the typed line
  // by one frame.
  if (dropText) dropText->set_text(swagDialogue->text);
  // Passes once, as playing "normal" changes the current name. The first line waits for this
  // moment.
  if (box && box->animation->get_name() == "normalOpen" && box->animation->get_finished()) {
    box->animation->play("normal");
    dialogueOpened = true;
  }
  if (dialogueOpened && !dialogueStarted) {
    startDialogue();
    dialogueStarted = true;
  }
  // Despite its name, inFade is false while a fade runs; presses are ignored until endFade sets it
  // again.
  if (acceptJustPressed() && dialogueStarted && inFade) acceptPressed();
  gx::GxTypedSpriteGroup::update(elapsed);
}

// The last line is not removed: it stays readable during the closing, and further presses only
// click because isEnding is set. With three lines, two presses advance and the third closes.
void DialogueBox::acceptPressed() {
  gx::GxG::sound->play(rt::Value(Paths::sound("clickText")), CLICK_VOLUME);
  if (dialogueList.size() == 1) {
    if (!isEnding) startClosing();
    return;
  }
  if (!dialogueList.empty()) dialogueList.erase(dialogueList.begin());
  startDialogue();
}

void DialogueBox::startDialogue() {
  // No line to show (an empty dialogue, or "fade" as the last line): the
  // dialogue ends as after its last line.
  if (dialogueList.empty()) {
    if (!isEnding) startClosing();
    return;
  }
  // Must precede the typing: it takes the speaker's name off the front line, which is then typed
  // without it.
  cleanDialog();
  swagDialogue->resetText(dialogueList[0]);
  swagDialogue->start(TYPE_DELAY, true);
  // Comes last because "fade" removes the front line from the list.
  if (curCharacter) speakerEffect(*curCharacter);
}

// Splits ":name:text" in place. For ":bf:Hello" the colons are at 0 and 3, the name is "bf", and 2
// + 2 = 4 characters are cut, leaving "Hello". The line is overwritten, so this may run only once
// on each; a second run would take the remaining text for a raw line.
void DialogueBox::cleanDialog() {
  if (dialogueList.empty()) return;
  const std::string line = rt::utf8::sanitize(dialogueList[0]);
  const size_t first = line.find(':');
  if (first == std::string::npos) {
    curCharacter = std::nullopt;
  } else {
    const size_t second = line.find(':', first + 1);
    // With a single colon the rest of the line counts as the name.
    curCharacter = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
  }
  // The 2 stands for the two colons, which assumes that the first one opens the line. Length and
  // slice come from the same UTF-8 helpers, so a name with multi-byte letters is not cut by bytes.
  const size_t cut = (curCharacter ? rt::utf8::length(*curCharacter) : 0) + 2;
  const std::string text = rt::utf8::slice(line, cut, rt::utf8::length(line));
  dialogueList[0] = std::string(trimWhiteSpace(text));
}

// A name not listed changes nothing: portrait, voice and colours of the previous speaker stay.
// "dad" changes the portrait only, so it also keeps the earlier voice and colours.
void DialogueBox::speakerEffect(const std::string& speaker) {
  if (speaker == "bf") {
    invisiblePortraits();
    useVoice(Paths::sound("pixelText"), PIXEL_VOICE_VOLUME);
    swagDialogue->set_color(PIXEL_TEXT);
    dropText->set_color(PIXEL_SHADOW);
    gx::GxG::sound->play(rt::Value(Paths::sound("bf", PAPER_LIBRARY)), 1);
    showPortrait(portraitRight);
  } else if (speaker == "marlo1") {
    paperSpeaker("marlo", portraitMarlo1);
  } else if (speaker == "marlo2") {
    paperSpeaker("marlo", portraitMarlo2);
  } else if (speaker == "marlo3") {
    paperSpeaker("marlo", portraitMarlo3);
  } else if (speaker == "ferris") {
    paperSpeaker("ferris", portraitFerris);
  } else if (speaker == "halden") {
    paperSpeaker("halden", portraitHalden);
  } else if (speaker == "dad") {
    invisiblePortraits();
    showPortrait(portraitLeft);
  } else if (speaker == "bghide") {
    GX_TRACE("hidden");
    daBg->set_visible(false);
  } else if (speaker == "fade") {
    startFade();
  } else if (speaker == "none") {
    invisiblePortraits();
  }
}

// The old portrait is hidden before the new one is shown, as several occupy the same place. The
// three "marlo" speakers differ in portrait but share one voice.
void DialogueBox::paperSpeaker(const std::string& voice, const rt::Ref<gx::GxSprite>& portrait) {
  invisiblePortraits();
  useVoice(Paths::sound(voice, PAPER_LIBRARY), 1);
  swagDialogue->set_color(BLACK);
  dropText->set_color(PAPER_SHADOW);
  showPortrait(portrait);
}

void DialogueBox::showPortrait(const rt::Ref<gx::GxSprite>& portrait) {
  // A speaker whose portrait this style lacks keeps only its voice and colours.
  if (!portrait) return;
  portrait->set_visible(true);
  portrait->animation->play("enter");
}

void DialogueBox::hidePortraits() {
  // Pointers to the fields avoid copying the references; portraits that the style did not create
  // are null and are skipped by hide.
  for (const rt::Ref<gx::GxSprite>* p : {&portraitLeft, &portraitRight, &portraitFerris, &portraitHalden,
                                         &portraitMarlo1, &portraitMarlo2, &portraitMarlo3})
    hide(*p);
}

void DialogueBox::setTextVisible(bool visible) {
  // The casts give the list one element type, as the three objects are of different classes.
  for (gx::GxSprite* s : {box.get(), static_cast<gx::GxSprite*>(dropText.get()),
                          static_cast<gx::GxSprite*>(swagDialogue.get())})
    if (s) s->set_visible(visible);
}

// Does more than hide: it also brings back box, texts and tint, so "none" leaves a narrated line
// without a portrait. The tint that "rarezivud" starts without appears here too.
void DialogueBox::invisiblePortraits() {
  hidePortraits();
  setTextVisible(true);
  show(bgFade);
  bgFade->set_alpha(BACKDROP_ALPHA);
}

// Input is blocked first. The tint is cleared after invisiblePortraits, which has just set it to
// 0.7. The "fade" line is removed so that endFade continues with the one after it; the list is not
// empty here, as the speaker came from its front.
void DialogueBox::startFade() {
  inFade = false;
  invisiblePortraits();
  bgFade->set_alpha(0);
  rt::Ref<gx::GxSprite> black = solid(-100, -100, gx::GxG::width * 2, gx::GxG::height * 2, BLACK);
  black->scrollFactor->set(0, 0);
  add(black);
  daBg->set_visible(false);
  dialogueList.erase(dialogueList.begin());
  // The callback holds its own reference to the black sprite, as no field does.
  after(FADE_TICK, [black](DialogueBox& b, gx::GxTimer* timer) { b.fadeTick(*black, timer); });
}

void DialogueBox::fadeTick(gx::GxSprite& black, gx::GxTimer* timer) {
  fadeMusicIn(Paths::music("cutsceneMusic", PAPER_LIBRARY));
  // From 1 in steps of 0.15 the black is gone at the seventh tick, about 2.1 seconds after the
  // fade began.
  black.set_alpha(black.alpha - FADE_STEP);
  setTextVisible(false);
  if (black.alpha > 0) {
    // The same timer is started again, so one tick at a time is pending.
    if (timer) timer->reset(FADE_TICK);
    return;
  }
  // One countdown, after the black has gone: the next line is shown once.
  startFadeCountdown();
}

void DialogueBox::startFadeCountdown() {
  // The counter is shared so that its value lasts from tick to tick; it drops below zero at the
  // seventh, 4.2 seconds after the black has gone.
  auto left = std::make_shared<double>(1.0);
  after(FADE_COUNTDOWN_TICK, [left](DialogueBox& b, gx::GxTimer* timer) {
    *left -= FADE_STEP;
    if (*left > 0) {
      if (timer) timer->reset(FADE_COUNTDOWN_TICK);
      return;
    }
    b.endFade();
  });
}

void DialogueBox::endFade() {
  setTextVisible(true);
  show(bgFade);
  bgFade->set_alpha(BACKDROP_ALPHA);
  // Set before the next line starts, because that line may be another "fade", which has to be able
  // to block input again.
  inFade = true;
  startDialogue();
}

// The flag is set at once, since callers test it to avoid a second set of timers and a second call
// of the finish callback.
void DialogueBox::startClosing() {
  isEnding = true;
  rt::Ref<gx::GxSound> music = gx::GxG::sound ? gx::GxG::sound->music : nullptr;
  // The music takes 2.2 seconds to fade but the box finishes after 1.2, so the fade is still going
  // when the callback runs.
  if (music && isOneOf(currentSong(), {"senpai", "thorns", "conflict", "rarezivud"}))
    music->fadeOut(MUSIC_FADE_OUT, 0);
  after(CLOSE_TICK, [](DialogueBox& b, gx::GxTimer*) { b.closingTick(); }, CLOSE_TICKS);
  after(CLOSE_WAIT, [](DialogueBox& b, gx::GxTimer*) { b.finishClosing(); });
}

// The shadow copies the text's opacity, so the two vanish together. Box and text reach zero with
// the fifth tick.
void DialogueBox::closingTick() {
  if (box) box->set_alpha(box->alpha - CLOSE_TEXT_STEP);
  bgFade->set_alpha(bgFade->alpha - CLOSE_BACKDROP_STEP);
  hidePortraits();
  swagDialogue->set_alpha(swagDialogue->alpha - CLOSE_TEXT_STEP);
  dropText->set_alpha(swagDialogue->alpha);
}

void DialogueBox::finishClosing() {
  // The callback is optional and runs before the box is killed, so it still finds the box alive.
  if (finishThing_) finishThing_->call({});
  kill();
}

GX_DEFINE_CLASS(DialogueBox, "game.play.DialogueBox") {
  // The strings are the names under which members are reached at run time; they need not equal the
  // C++ names, as "finishThing" shows, and renaming a member must leave its string as it is.
  c.field("daBg", &DialogueBox::daBg)
      .field("box", &DialogueBox::box)
      .field("curCharacter", &DialogueBox::curCharacter)
      .field("dialogue", &DialogueBox::dialogue)
      .field("dialogueList", &DialogueBox::dialogueList)
      .field("swagDialogue", &DialogueBox::swagDialogue)
      .field("dropText", &DialogueBox::dropText)
      .field("finishThing", &DialogueBox::finishThing_)
      .unlisted()
      .field("portraitFerris", &DialogueBox::portraitFerris)
      .field("portraitHalden", &DialogueBox::portraitHalden)
      .field("portraitMarlo1", &DialogueBox::portraitMarlo1)
      .field("portraitMarlo2", &DialogueBox::portraitMarlo2)
      .field("portraitMarlo3", &DialogueBox::portraitMarlo3)
      .field("portraitLeft", &DialogueBox::portraitLeft)
      .field("portraitRight", &DialogueBox::portraitRight)
      .field("handSelect", &DialogueBox::handSelect)
      .field("bgFade", &DialogueBox::bgFade)
      .field("queueFade", &DialogueBox::queueFade)
      .field("fadeColor", &DialogueBox::fadeColor)
      .field("dialogueOpened", &DialogueBox::dialogueOpened)
      .field("dialogueStarted", &DialogueBox::dialogueStarted)
      .field("inFade", &DialogueBox::inFade)
      .field("isEnding", &DialogueBox::isEnding)
      .method("update", &DialogueBox::update)
      .method("startDialogue", &DialogueBox::startDialogue)
      .method("cleanDialog", &DialogueBox::cleanDialog)
      .method("invisiblePortraits", &DialogueBox::invisiblePortraits)
      .constructor<bool, std::vector<std::string>>({rt::Value(true), rt::Value()});
}

}  // namespace game

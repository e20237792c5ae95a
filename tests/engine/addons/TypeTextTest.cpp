// The typewriter text in the real game loop at 120 steps a second: typing and
// erasing steps, their sounds, skip keys, automatic erasing, the cursor,
// typing variation, line breaks where the field wraps, and text beyond ASCII.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "TransitionFixture.h"
#include "engine/addons/text/GxTypeText.h"
#include "engine/addons/text/TypeSound.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/math/GxRandom.h"
#include "engine/render/GxTextFormat.h"
#include "engine/render/GxTextFormatMarkerPair.h"
#include "engine/sound/SoundFrontEnd.h"
#include "platform/audio/Boot.h"
#include "platform/audio/FakeAudioBackend.h"
#include "platform/audio/SoundMixer.h"
#include "platform/display/InputEvents.h"
#include "platform/text/Boot.h"
#include "runtime/Reflect.h"
#include "runtime/Utf8.h"
#include "tests/engine/addons/access/GxTypeTextAccess.h"
#include "tests/engine/sound/access/GxSoundAccess.h"

namespace gxtest {
namespace {

using gx::GxTypeText;
using gxtest::TypeTextAccess;
namespace utf8 = rt::utf8;

// Tests drive a text in one of two ways. One added to the current state is updated by step(),
// 1/120 s at a time, along with input and the rest of the loop. One made with add = false is moved
// only by the test's own update(seconds) calls, which gives exact control over the time that
// passes.
class TypeTextTest : public TransitionTest {
 protected:
  void SetUp() override {
    TransitionTest::SetUp();
    platform::bootText();
    // Static, so the fonts are registered once per process and later tests reuse the result.
    static const bool fonts = platform::registerBundledFonts();
    ASSERT_TRUE(fonts);
    platform::bootAudio();
    auto fake = std::make_unique<platform::FakeAudioBackend>();
    // The mixer takes ownership on the next line, so the plain pointer is fetched first. It is
    // only for reading counts and must not be used after TearDown() resets the mixer.
    backend = fake.get();
    platform::SoundMixer::setBackend(std::move(fake));
    start();
    step();  // the first state exists and has run once
    log.clear();
  }
  void TearDown() override {
    // Texts made with add = false belong to no state, so the fixture has to destroy them itself.
    // This runs while the game still exists, and the sound references are dropped before the front
    // end is destroyed.
    for (auto& t : texts) t->destroy();
    texts.clear();
    sounds.clear();
    // Sounds and their groups hold each other until the front end lets go.
    if (gx::GxG::sound) gx::GxG::sound->destroy(true);
    TransitionTest::TearDown();
    platform::SoundMixer::reset();
  }

  // A typewriter text in the current state, so the loop updates it.
  rt::Ref<GxTypeText> make(const std::string& text, int32_t width = 400, bool add = true) {
    auto t = rt::New<GxTypeText>(0.0, 0.0, width, text);
    if (add) current()->add(t);
    // Kept even when the state has it too, so a text its own callback has destroyed is destroyed a
    // second time in TearDown().
    texts.push_back(t);
    return t;
  }
  // A loaded sound object of the front end over a one-second tone.
  rt::Ref<gx::GxSound> tone() {
    auto pcm = std::make_shared<platform::PcmData>();
    pcm->channels = 1;
    pcm->rate = 1000;
    // 1000 samples in one channel at 1000 a second last one second.
    pcm->samples.assign(1000, 8000);
    auto sound = rt::New<platform::Sound>();
    sound->setPcm(pcm);
    rt::Ref<gx::GxSound> s = gx::GxG::sound->load(rt::Value(sound));
    sounds.push_back(s);
    return s;
  }
  void key(bool down, int32_t code) {
    // Sent to the stage as a real key press would be; the tests then run a step for the text to
    // react to it.
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(
        down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, code));
  }
  // A function value that appends `entry` to the test's log.
  rt::Ref<rt::Function> logs(std::string entry) {
    // The function captures the fixture itself, so it must not be called after the test has ended.
    return rt::fn([this, entry](rt::Args) {
      log.push_back(entry);
      return rt::Value();
    });
  }
  size_t logged(const std::string& entry) const { return count(entry); }

  platform::FakeAudioBackend* backend = nullptr;
  std::vector<rt::Ref<GxTypeText>> texts;
  std::vector<rt::Ref<gx::GxSound>> sounds;
};

TEST_F(TypeTextTest, StartsIdleAndShowsOnlyThePrefixUntilStarted) {
  auto t = make("hello");
  EXPECT_EQ(t->delay, 0.05);
  EXPECT_EQ(t->eraseDelay, 0.02);
  EXPECT_EQ(t->cursorCharacter, "|");
  EXPECT_EQ(t->waitTime, 1.0);
  ASSERT_TRUE(t->skipKeys);
  EXPECT_TRUE(t->skipKeys->empty());
  EXPECT_FALSE(t->sounds);
  EXPECT_EQ(TypeTextAccess::_finalText(*t), "hello");
  EXPECT_EQ(t->text, "");
  t->prefix = "> ";
  // 30 steps are 0.25 s, time for five characters at the default delay, yet an idle text only
  // writes its prefix.
  step(30);
  EXPECT_EQ(t->text, "> ");
  EXPECT_EQ(GxTypeText::helperString, "> ");
  EXPECT_EQ(TypeTextAccess::_length(*t), 0);

  // Reachable by name, like every class.
  const rt::Value args[] = {1, 2, 100, "abc"};
  rt::Value made = rt::createInstance(rt::resolveClass("gx.addons.text.GxTypeText"), args);
  ASSERT_TRUE(made.as<GxTypeText>());
  // Handed to the list so that TearDown() destroys this one as well.
  texts.push_back(rt::Ref<GxTypeText>(made.as<GxTypeText>()));
  EXPECT_EQ(rt::getProperty(made, "_finalText").asString(), "abc");
  EXPECT_EQ(rt::getProperty(made, "delay").asNumber(), 0.05);
}

// A step is 1/120 s, so 0.04 s takes 4.8 steps and the first character comes on update 5 with
// 0.00167 s left over. The remainder is carried on and grows by that much with each character.
// After update 25 it is 0.00833 s, a whole step, so the next character needs only four updates and
// comes on 29.
TEST_F(TypeTextTest, AtTheEnginesStepADelayOf004TypesOnUpdates5To29) {
  auto t = make("abcdefghij");
  t->start(0.04, true);
  EXPECT_EQ(gx::GxG::elapsed, 1.0 / 120);
  std::vector<int> typedOn;
  int32_t last = 0;
  for (int update = 1; update <= 29; ++update) {
    step();
    if (TypeTextAccess::_length(*t) != last) typedOn.push_back(update);
    last = TypeTextAccess::_length(*t);
  }
  EXPECT_EQ(typedOn, (std::vector<int>{5, 10, 15, 20, 25, 29}));
  EXPECT_EQ(t->text, "abcdef");
}

TEST_F(TypeTextTest, OneLongUpdateAddsSeveralCharactersButPlaysOneSound) {
  auto t = make("abcdefghij", 400, false);
  t->sounds = std::vector<rt::Ref<gx::GxSound>>{tone(), tone()};
  t->start();
  const int32_t before = backend->opened();
  // 0.125 / 0.05 is 2.5, so two characters are added and half a delay, 0.025 s, stays in the
  // timer.
  t->update(0.125);
  EXPECT_EQ(TypeTextAccess::_length(*t), 2);
  EXPECT_EQ(t->text, "ab");
  EXPECT_EQ(backend->opened() - before, 1);
  // Adds two booleans: exactly one of the tones plays, and the test leaves open which.
  EXPECT_EQ((*t->sounds)[0]->get_playing() + (*t->sounds)[1]->get_playing(), 1);
  EXPECT_NEAR(TypeTextAccess::_timer(*t), 0.025, 1e-12);
  // Compares exactly, unlike the line above: the remainder has to come out as fmod gives it, and
  // subtracting the delay repeatedly could round differently.
  EXPECT_EQ(TypeTextAccess::_timer(*t), std::fmod(0.125, 0.05));

  // Completion stops every sound of the list, also with finishSounds.
  t->finishSounds = true;
  t->skip();
  t->update(0);
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  EXPECT_FALSE((*t->sounds)[0]->get_playing());
  EXPECT_FALSE((*t->sounds)[1]->get_playing());

  // An empty list plays nothing on a step.
  t->sounds = std::vector<rt::Ref<gx::GxSound>>{};
  // The restart flag sets the length back to zero; without it the text would still be complete and
  // no step would follow.
  t->start(0.05, true);
  const int32_t opened = backend->opened();
  t->update(0.05);
  EXPECT_EQ(TypeTextAccess::_length(*t), 1);
  EXPECT_EQ(backend->opened(), opened);
}

TEST_F(TypeTextTest, TheDefaultSoundIsLoadedByStartAndPlayedOnEachStep) {
  auto t = make("abc", 400, false);
  t->useDefaultSound = true;
  // Turned on before any start: steps play nothing until one loads it.
  TypeTextAccess::_typing(*t) = true;
  // Typing was switched on through the accessor, so this step runs without start() ever having
  // loaded the sound.
  t->update(0.05);
  EXPECT_FALSE(TypeTextAccess::_sound(*t));

  t->start(0.05, true);
  ASSERT_TRUE(TypeTextAccess::_sound(*t));
  ASSERT_TRUE(SoundAccess::_sound(*TypeTextAccess::_sound(*t)));
  EXPECT_TRUE(dynamic_cast<gx::TypeSound*>(SoundAccess::_sound(*TypeTextAccess::_sound(*t)).get()));
  // 2251 / 44100 s is 51.04 ms, reported as 51.
  EXPECT_EQ(SoundAccess::_sound(*TypeTextAccess::_sound(*t))->get_length(), 51);  // 2 251 samples at 44.1 kHz
  EXPECT_EQ(rt::getStatic(rt::resolveClass("gx.addons.text.TypeSound"), "resourceName").asString(),
            "__ASSET__:sound_gx_addons_text_TypeSound");
  t->update(0.05);
  EXPECT_TRUE(TypeTextAccess::_sound(*t)->get_playing());
  // Two delays add the last two of the three characters.
  t->update(0.1);  // completes: the default sound stops
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  EXPECT_FALSE(TypeTextAccess::_sound(*t)->get_playing());
}

TEST_F(TypeTextTest, ASkipKeyCompletesTypingInTheSameFrame) {
  auto t = make("a long line of text to type");
  t->start(0.05, true, false, std::vector<int32_t>{gx::GxKey::ENTER}, logs("complete"));
  // 7/120 s is 0.058 s: past the first delay of 0.05 s, while the second character is not due
  // until 0.1 s. The text completed by the next step can therefore only come from the key.
  step(7);  // one character
  EXPECT_EQ(TypeTextAccess::_length(*t), 1);
  key(true, gx::GxKey::ENTER);
  step();
  EXPECT_EQ(t->text, TypeTextAccess::_finalText(*t));
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  EXPECT_EQ(logged("complete"), 1u);
  key(false, gx::GxKey::ENTER);
  // The callback belongs to the one completion, so releasing the key and running on must not log
  // it again.
  step(10);
  EXPECT_EQ(logged("complete"), 1u);
}

TEST_F(TypeTextTest, ASkipKeyWhileWaitingClearsTheTextWithoutTheEraseCallback) {
  auto t = make("wait for me");
  t->waitTime = 1.0;
  t->start(0.01, true, true, std::vector<int32_t>{gx::GxKey::SPACE}, logs("complete"));
  t->eraseCallback = logs("erased");
  // 20 steps are 0.167 s, enough for eleven characters at 0.01 s each, and far from the end of the
  // one-second wait that follows.
  step(20);
  ASSERT_TRUE(TypeTextAccess::_waiting(*t));
  EXPECT_EQ(t->text, "wait for me");
  key(true, gx::GxKey::SPACE);
  step();
  EXPECT_EQ(t->text, "");
  EXPECT_FALSE(TypeTextAccess::_waiting(*t));
  EXPECT_FALSE(TypeTextAccess::_erasing(*t));
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  key(false, gx::GxKey::SPACE);
  // Two seconds cover the whole wait and an erase of eleven characters at 0.02 s, so an automatic
  // erase that was still pending would show up in the log.
  step(240);
  EXPECT_EQ(logged("complete"), 1u);
  EXPECT_EQ(logged("erased"), 0u);
}

TEST_F(TypeTextTest, AutoEraseWithoutWaitErasesFromTheNextFrameOnePerEraseDelay) {
  auto t = make("abcd", 400, false);
  t->waitTime = 0;
  t->eraseDelay = 0.25;
  t->start(0.5, true, true, std::nullopt, logs("complete"));
  t->eraseCallback = logs("erased");
  // 2.0 / 0.5 types all four characters at once. With no wait time the text turns to erasing in
  // the same update, but the timer starts again from zero, so the first character goes only after
  // a full erase delay.
  t->update(2.0);  // everything typed; completion decides to erase
  EXPECT_EQ(t->text, "abcd");
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  EXPECT_TRUE(TypeTextAccess::_erasing(*t));
  EXPECT_EQ(TypeTextAccess::_timer(*t), 0);
  EXPECT_EQ(log, (Log{"complete"}));
  std::vector<std::string> shown;
  // Four updates empty the text; the fifth shows that the erase callback is not called again.
  for (int i = 0; i < 5; ++i) {
    t->update(0.25);
    shown.push_back(t->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"abc", "ab", "a", "", ""}));
  EXPECT_EQ(log, (Log{"complete", "erased"}));
  EXPECT_FALSE(TypeTextAccess::_erasing(*t));
}

TEST_F(TypeTextTest, AnEmptyTextWithAutoEraseCompletesAndErasesInOneUpdate) {
  auto t = make("", 400, false);
  t->prefix = "> ";
  t->waitTime = 0;
  t->start(0.05, true, true, std::nullopt, logs("complete"));
  t->eraseCallback = logs("erased");
  // Much shorter than the delay, so no character step is involved. The shown text changes from
  // empty to the prefix, and that change lets the text notice that zero characters are both fully
  // typed and fully erased.
  t->update(1.0 / 120);
  EXPECT_EQ(t->text, "> ");
  EXPECT_EQ(log, (Log{"complete", "erased"}));
  EXPECT_FALSE(TypeTextAccess::_typing(*t) || TypeTextAccess::_erasing(*t) || TypeTextAccess::_waiting(*t));

  // Without a change of the shown text nothing is noticed.
  log.clear();
  // The prefix is already on show, so even a full second changes nothing and the text goes on
  // typing.
  t->start(0.05, false, true, std::nullopt, logs("complete"));
  t->update(1.0);
  EXPECT_TRUE(TypeTextAccess::_typing(*t));
  EXPECT_TRUE(log.empty());
}

TEST_F(TypeTextTest, EraseWithRestartRemovesTheWholeTextDownToThePrefix) {
  auto t = make("abc", 400, false);
  t->prefix = "$ ";
  // Nothing has been typed yet. The restart flag makes the erase begin from the full length of
  // three, not from the length shown so far.
  t->erase(0.1, true, std::nullopt, logs("erased"));
  EXPECT_EQ(t->text, "abc");  // the prefix returns with the next update
  EXPECT_EQ(TypeTextAccess::_length(*t), 3);
  std::vector<std::string> shown;
  for (int i = 0; i < 4; ++i) {
    t->update(0.1);
    shown.push_back(t->text);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"$ ab", "$ a", "$ ", "$ "}));
  EXPECT_EQ(logged("erased"), 1u);
}

TEST_F(TypeTextTest, TheCursorBlinksInTheSecondHalfOfItsCycleAndNeverBeforeALineBreak) {
  auto t = make("ab\ncd", 400, false);
  t->showCursor = true;
  t->paused = true;  // typing stands still; the cursor still blinks
  // Two characters are shown and the line break is next, which keeps the cursor away in both
  // halves of its cycle.
  TypeTextAccess::_length(*t) = 2;
  for (int i = 0; i < 6; ++i) {
    t->update(0.125);
    EXPECT_EQ(t->text, "ab") << "update " << i;  // next is the line break
  }
  // Past the line break, with "c" next, so only the timer decides now. Six updates of 0.125 s run
  // through one whole cycle and into the next.
  TypeTextAccess::_length(*t) = 3;
  TypeTextAccess::_cursorTimer(*t) = 0;
  std::vector<std::string> shown;
  for (int i = 0; i < 6; ++i) {
    t->update(0.125);
    shown.push_back(t->text);
  }
  // 0.125 and 0.25 are not past a quarter second; 0.625 ends the cycle.
  EXPECT_EQ(shown, (std::vector<std::string>{"ab\n", "ab\n", "ab\n|", "ab\n|", "ab\n|", "ab\n"}));

  // After the last character the cursor shows; only its first character.
  t->cursorCharacter = "▌»";
  TypeTextAccess::_length(*t) = 5;
  // Already past the quarter second, so an update of zero time shows the cursor at once.
  TypeTextAccess::_cursorTimer(*t) = 0.3;
  t->update(0);
  EXPECT_EQ(t->text, "ab\ncd▌");
}

TEST_F(TypeTextTest, TypingVariationIsClampedAndKeepsTheTimerWithinItsSpread) {
  auto t = make("abcdefghijklmnopqrstuvwxyz", 400, false);
  struct Case {
    std::optional<double> amount;
    double stored;
  };
  // Amounts outside 0 to 1 are clamped to the nearer end. The case without an amount is called by
  // name with no arguments, which is how the default of 0.5 is reached.
  for (const Case& c : {Case{2, 1}, Case{-1, 0}, Case{std::nullopt, 0.5}, Case{0.25, 0.25}}) {
    // Cleared for each case, so every call has to turn the variation on by itself.
    TypeTextAccess::_typingVariation(*t) = false;
    if (c.amount) t->setTypingVariation(*c.amount);
    else rt::callMethod(rt::Value(t), "setTypingVariation", {});
    EXPECT_EQ(TypeTextAccess::_typeVarPercent(*t), c.stored);
    EXPECT_TRUE(TypeTextAccess::_typingVariation(*t));
  }
  t->setTypingVariation(0.5);
  // Half of the 0.05 s delay is a spread of 0.025 s around zero, so after a step the timer lies
  // between -0.0125 and 0.0125.
  t->start(0.05, true);
  int steps = 0;
  for (int i = 0; i < 40; ++i) {
    const int32_t before = TypeTextAccess::_length(*t);
    t->update(0.06);
    // An update may add nothing: from a timer of -0.0125 it reaches only 0.0475, short of the
    // delay. Once all 26 letters are out, the remaining updates add nothing either. The bounds
    // hold only right after a step, so these are passed over.
    if (TypeTextAccess::_length(*t) == before) continue;
    ++steps;
    EXPECT_GE(TypeTextAccess::_timer(*t), -0.0125);
    EXPECT_LE(TypeTextAccess::_timer(*t), 0.0125);
  }
  EXPECT_GE(steps, 20);
}

// Where the field wraps the plain text, as code point indexes of line starts.
std::vector<int32_t> wrapStarts(gx::GxTypeText& t, const std::string& shown) {
  // Overwrites the shown text and leaves it there; a test that cares about it must set it again.
  t.set_text(shown);
  std::vector<int32_t> starts;
  const auto& lines = t.textField->layout().lines;
  // Starts at the second line, since the first begins at 0 without a wrap.
  for (size_t i = 1; i < lines.size(); ++i) starts.push_back(lines[i].begin);
  return starts;
}

TEST_F(TypeTextTest, BreaksGoOnlyWhereTheFieldWrapsAnyway) {
  const std::string words = "the quick brown fox jumps over the lazy dog and keeps on running far away";
  auto t = make(words, 100, false);
  const std::vector<int32_t> starts = wrapStarts(*t, words);
  ASSERT_GE(starts.size(), 3u);
  // Clears what the measuring left behind, so the check after start() sees only what start()
  // itself does to the shown text.
  t->set_text("");
  t->start(0.05, true);
  EXPECT_EQ(t->text, "");  // the shown text is put back
  std::string expected = words;
  for (int32_t s : starts) {
    // A line start s follows the space at s - 1, and that space becomes the break. Using the index
    // on bytes works because these words are plain ASCII.
    ASSERT_EQ(expected[size_t(s - 1)], ' ');
    expected[size_t(s - 1)] = '\n';
  }
  EXPECT_EQ(TypeTextAccess::_finalText(*t), expected);
  // Each break replaces one space, so no index shifts and the lines must start where they did
  // before.
  EXPECT_EQ(wrapStarts(*t, TypeTextAccess::_finalText(*t)), starts);

  // A field that wraps nowhere keeps every space; starting again changes nothing.
  auto wide = make("short words only", 600, false);
  wide->start();
  EXPECT_EQ(TypeTextAccess::_finalText(*wide), "short words only");
  t->start();
  EXPECT_EQ(TypeTextAccess::_finalText(*t), expected);
}

TEST_F(TypeTextTest, ASpaceAtIndexZeroStaysASpace) {
  // Each word fills the narrow field, so the field wraps at every space,
  // the leading one included.
  auto t = make(" wwwwww wwwwww", 40, false);
  // A first wrap at 1 means the leading space stands alone on its line. By the general rule it
  // would become a break, so this makes sure the exception is really tested; the space at index 7
  // does become one.
  ASSERT_EQ(wrapStarts(*t, TypeTextAccess::_finalText(*t)).front(), 1);
  t->start();
  EXPECT_EQ(TypeTextAccess::_finalText(*t), " wwwwww\nwwwwww");
}

TEST_F(TypeTextTest, ThePrefixTakesPartInTheLineCount) {
  const std::string words = "aaaa bbbb cccc dddd eeee ffff";
  auto t = make(words, 100, false);
  t->prefix = "Speaker: ";
  // Measured with the prefix in front, so the indexes count from its first character: a start at
  // 20 is character 11 of the text, after the nine of "Speaker: ".
  const std::vector<int32_t> starts = wrapStarts(*t, t->prefix + words);
  t->start();
  std::string expected = t->prefix + words;
  for (int32_t s : starts)
    if (expected[size_t(s - 1)] == ' ') expected[size_t(s - 1)] = '\n';
  EXPECT_EQ(t->prefix + TypeTextAccess::_finalText(*t), expected);
  // Without this the test would pass even if the field had wrapped nowhere.
  EXPECT_NE(TypeTextAccess::_finalText(*t), words);
}

TEST_F(TypeTextTest, MultiByteTextTypesWholeCharacters) {
  const std::string words = "Grüße, 世界! ✓ naïve café déjà vu";
  auto t = make(words, 90, false);
  t->start(0.05, true);
  // Breaks replace spaces only: the characters stay as they were.
  std::string plain = TypeTextAccess::_finalText(*t);
  for (char& ch : plain)
    if (ch == '\n') ch = ' ';
  EXPECT_EQ(plain, words);
  EXPECT_NE(TypeTextAccess::_finalText(*t).find('\n'), std::string::npos);
  const int32_t total = int32_t(utf8::length(TypeTextAccess::_finalText(*t)));
  // Counted in code points, not bytes; a break takes the place of one space and leaves the count
  // alone.
  EXPECT_EQ(total, 31);
  for (int32_t n = 1; n <= total; ++n) {
    t->update(0.05);
    // Cutting by bytes would fail here, as "ü" takes two bytes and "世" three.
    ASSERT_TRUE(utf8::isValid(t->text)) << n;
    ASSERT_EQ(int32_t(utf8::length(t->text)), n);
    EXPECT_EQ(t->text, utf8::slice(TypeTextAccess::_finalText(*t), 0, size_t(n)));
  }
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
  // Erasing removes whole characters too.
  t->erase(0.02);
  // Three erase delays in one update remove three characters, from 31 down to 28.
  t->update(0.02 * 3);
  EXPECT_EQ(t->text, utf8::slice(TypeTextAccess::_finalText(*t), 0, size_t(total - 3)));
  EXPECT_TRUE(utf8::isValid(t->text));
}

TEST_F(TypeTextTest, MarkupGivesTheFinalTextWithoutItsMarkers) {
  auto t = make("", 400, false);
  auto bold = rt::New<gx::GxTextFormat>(int32_t(0xFFFF0000u), true);
  auto pair = rt::New<gx::GxTextFormatMarkerPair>(bold, std::string("*"));
  // Returns the text itself, so calls can be chained. The stripped text becomes the one to be
  // typed; nothing is shown until typing starts.
  EXPECT_EQ(t->applyMarkup("say *hi* now", {pair}), t.get());
  EXPECT_EQ(TypeTextAccess::_finalText(*t), "say hi now");
  EXPECT_EQ(t->text, "");
  EXPECT_FALSE(TypeTextAccess::_typing(*t));
}

TEST_F(TypeTextTest, ACallbackMayDestroyItsOwnText) {
  auto t = make("ab");
  // Captures a plain pointer because the text holds this function, and a counted reference would
  // make the two hold each other. The fixture's list keeps the text alive during the call.
  t->start(0.01, true, false, std::nullopt, rt::fn([raw = t.get()](rt::Args) {
             raw->destroy();
             return rt::Value();
           }));
  // At 0.01 s a character both are out by the third step, so the text is destroyed inside its
  // state's update loop and still sees the remaining two.
  step(5);
  EXPECT_FALSE(t->textField);
  EXPECT_FALSE(t->completeCallback);
  step(5);  // a destroyed text updates to nothing
}

}  // namespace
}  // namespace gxtest

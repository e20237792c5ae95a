// The dialogue box on the game's clock, inside a state of its own: the line
// format, the speakers' looks by style, the fade between lines, the closing
// sequence and the dialogues that have no line left to show.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/GxG.h"
#include "engine/core/GxState.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/Paths.h"
#include "game/data/PlayerSettings.h"
#include "game/play/DialogueBox.h"
#include "game/play/SongSetup.h"
#include "platform/assets/Assets.h"
#include "platform/display/InputEvents.h"
#include "tests/engine/sound/access/GxSoundAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/DialogueBoxAccess.h"

using gxtest::SoundAccess;

using gametest::DialogueBoxAccess;

namespace {

using game::DialogueBox;
using game::Paths;
using game::PlayState;

// The tests step at 120 frames a second, about 8.33 ms each, so a time in seconds becomes frames
// by multiplying it with SECOND: 0.3 s is 36 frames.
constexpr double FRAME_MS = 1000.0 / 120;
constexpr int32_t ENTER = 13;
constexpr int32_t SECOND = 120;  // frames

// The colour converts to a signed number with alpha in its top byte. The mask leaves the lower 24
// bits, so colours compare the same whatever their alpha.
uint32_t rgb(gx::GxColor c) { return uint32_t(int32_t(c)) & 0xFFFFFFu; }

class DialogueTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    game::PlayerSettings::init();
    // A state switch drops every timer: the box is made once its state runs.
    holder = rt::New<gx::GxState>();
    gx::GxG::switchState(holder);
    // The switch asked for above is carried out by this frame. A box made before it would lose its
    // timers.
    frame(FRAME_MS);
  }
  void TearDown() override {
    game::PlayerSettings::reset();
    PlayProbeTest::TearDown();
  }

  // A box for the song over the lines, shown in the running state; the
  // asset level is the one the song's week loads with.
  DialogueBox& open(const std::string& song, std::vector<std::string> lines, const char* level = "week1") {
    // The song and the asset level must be set before the box is made: the constructor picks its
    // style by the song, and the paths of images and music resolve against the level.
    game::songSetup().setSong(chartOf(song));
    Paths::setCurrentLevel(level);
    box = rt::New<DialogueBox>(false, std::move(lines));
    box->setFinishThing(rt::fn([this](rt::Args) -> rt::Value {
      ++finished;
      return {};
    }));
    // From here the running state updates the box. A second open() in one test replaces only the
    // reference held here: the earlier box stays a member of the state, and finished keeps its
    // count.
    holder->add(box);
    return *box;
  }
  // Steps until the first line is up (the box's opening animation has run).
  void untilStarted() { ASSERT_GT(stepUntil([&] { return DialogueBoxAccess::dialogueStarted(*box); }), 0); }
  void step(int32_t frames = 1) {
    for (int32_t i = 0; i < frames; ++i) frame(FRAME_MS);
  }
  void key(bool down) {
    stage->dispatchEvent(rt::New<platform::KeyboardEvent>(
        down ? platform::KeyboardEvent::KEY_DOWN : platform::KeyboardEvent::KEY_UP, true, false, 0, ENTER));
  }
  // Accept held for one frame, then released for one.
  void accept() {
    // The key has to come up again, or the next accept would not be a fresh press. One accept
    // costs two frames, which the timed tests below add to their counts.
    key(true);
    step();
    key(false);
    step();
  }
  // The sounds of the box started since the last look.
  std::vector<std::string> sounds() {
    return newSoundsOf({{"click", Paths::sound("clickText")},
                        {"pixelText", Paths::sound("pixelText")},
                        {"bf", Paths::sound("bf", "week7")},
                        {"ferris", Paths::sound("ferris", "week7")},
                        {"marlo", Paths::sound("marlo", "week7")},
                        {"halden", Paths::sound("halden", "week7")},
                        {"angry", Paths::sound("ANGRY_TEXT_BOX")}});
  }
  std::vector<gx::GxSprite*> portraits() const {
    using A = DialogueBoxAccess;
    // The order must match the names in shown(), which pairs the two lists by index. A portrait
    // that the style does not create is null here and is skipped there.
    return {A::portraitLeft(*box).get(),   A::portraitRight(*box).get(),  A::portraitFerris(*box).get(),
            A::portraitHalden(*box).get(), A::portraitMarlo1(*box).get(), A::portraitMarlo2(*box).get(),
            A::portraitMarlo3(*box).get()};
  }
  // The portraits shown, by field name.
  std::vector<std::string> shown() const {
    static const char* const names[] = {"left", "right", "ferris", "halden", "marlo1", "marlo2", "marlo3"};
    std::vector<std::string> out;
    const std::vector<gx::GxSprite*> all = portraits();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i] && all[i]->visible) out.push_back(names[i]);
    return out;
  }
  rt::Ref<gx::GxSound> music() const { return gx::GxG::sound->music; }
  bool musicIs(const std::string& id) const {
    // This compares the sound object itself, not a name. It works because the asset is asked for
    // through the cache, which hands back the same object the music was started from.
    return music() && SoundAccess::_sound(*music()) &&
           SoundAccess::_sound(*music()).get() == platform::Assets::getMusic(id, true).get();
  }
  // Members are drawn in order, so the last one lies on top of the rest.
  gx::GxSprite* topMember() const { return box->group->memberAt(box->group->length - 1); }

  rt::Ref<gx::GxState> holder;
  rt::Ref<DialogueBox> box;
  int32_t finished = 0;
};

TEST_F(DialogueTest, ALineSplitsIntoItsSpeakerAndItsText) {
  struct Case {
    const char* line;
    std::optional<std::string> speaker;
    const char* text;
  };
  // The second part between colons is the speaker, and the text starts two code points beyond the
  // speaker's length, trimmed. For ":bf:a:b" that skips 2 + 2 = 4 and leaves "a:b". Without a
  // speaker two code points still go, so "hello" becomes "llo". For "a:b" the speaker is "b", and
  // skipping 1 + 2 = 3 leaves nothing.
  const Case cases[] = {
      {":bf:  Hi there  ", "bf", "Hi there"},
      {":bf:a:b", "bf", "a:b"},
      {"hello", std::nullopt, "llo"},
      {"\xC3\xA9\xC3\xA9hello", std::nullopt, "hello"},  // two code points, four bytes
      {"\xFF\xFEok", std::nullopt, "ok"},                // each invalid byte is one code point
      {":bf:a\xFF" "b", "bf", "a\xEF\xBF\xBD" "b"},     // and reads as U+FFFD
      {":d\xC3\xA9:x", "d\xC3\xA9", "x"},
      {":dad:", "dad", ""},
      {"", std::nullopt, ""},
      {"a:b", "b", ""},
  };
  open("x", {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The second entry shows that only the first line is rewritten and that cleanDialog() does not
    // move the list on.
    DialogueBoxAccess::dialogueList(*box) = {c.line, "next"};
    box->cleanDialog();
    EXPECT_EQ(DialogueBoxAccess::curCharacter(*box), c.speaker);
    EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), (std::vector<std::string>{c.text, "next"}));
  }
}

TEST_F(DialogueTest, ASongWithoutAStyleGetsOnlyItsBackdrops) {
  open("Bopeebo", {":dad:HEY!"});
  EXPECT_FALSE(DialogueBoxAccess::box(*box));
  EXPECT_FALSE(DialogueBoxAccess::swagDialogue(*box));
  // Only the two backdrops are added. The line keeps its ":dad:" prefix, since nothing is there to
  // show or split it.
  EXPECT_EQ(box->get_length(), 2);
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{":dad:HEY!"});
  EXPECT_TRUE(DialogueBoxAccess::daBg(*box)->visible);
  EXPECT_EQ(DialogueBoxAccess::bgFade(*box)->alpha, 0);
}

TEST_F(DialogueTest, PaperSpeakersSetTheirVoiceColoursAndPortrait) {
  open("Conflict", {":ferris:Hello", ":stranger:Hm", "no colons", ":bf:Beep", ":dad:Yo", ":marlo2:Up",
                    ":halden:Careful", ":none:..."});
  EXPECT_FALSE(DialogueBoxAccess::daBg(*box)->visible);  // the tinted backdrop shows instead
  EXPECT_TRUE(DialogueBoxAccess::bgFade(*box)->visible);
  untilStarted();
  // The opening's own sounds are thrown away here, which is why the first row expects none. In
  // every later row the click belongs to the accept that brought up the line.
  sounds();
  struct Expect {
    const char* text;
    std::vector<std::string> portraits;
    uint32_t text_rgb, shadow_rgb;
    std::vector<std::string> sounds;
  };
  // Colours and portrait stay as they are until a known speaker changes them, so "Hm" and "colons"
  // keep the look of ferris. The line "no colons" loses its first two letters and the space.
  // "none" is a known speaker: it removes the portrait.
  const Expect expected[] = {
      {"Hello", {"ferris"}, 0x000000, 0x808080, {}},
      {"Hm", {"ferris"}, 0x000000, 0x808080, {"click@0.4"}},  // an unknown speaker changes nothing
      {"colons", {"ferris"}, 0x000000, 0x808080, {"click@0.4"}},
      {"Beep", {"right"}, 0x3F2021, 0xD89494, {"click@0.4", "pixelText@0.1", "bf@1"}},
      {"Yo", {"left"}, 0x3F2021, 0xD89494, {"click@0.4"}},
      {"Up", {"marlo2"}, 0x000000, 0x808080, {"click@0.4", "marlo@1"}},
      {"Careful", {"halden"}, 0x000000, 0x808080, {"click@0.4", "halden@1"}},
      {"...", {}, 0x000000, 0x808080, {"click@0.4"}},
  };
  for (size_t i = 0; i < std::size(expected); ++i) {
    const Expect& e = expected[i];
    SCOPED_TRACE(e.text);
    if (i > 0) accept();
    std::vector<std::string> got = sounds();
    std::erase_if(got, [](const std::string& s) { return s.rfind("ferris", 0) == 0; });  // loaded on the first line
    EXPECT_EQ(DialogueBoxAccess::dialogueList(*box)[0], e.text);
    EXPECT_EQ(shown(), e.portraits);
    EXPECT_EQ(rgb(DialogueBoxAccess::swagDialogue(*box)->color), e.text_rgb);
    EXPECT_EQ(rgb(DialogueBoxAccess::dropText(*box)->color), e.shadow_rgb);
    EXPECT_EQ(got, e.sounds);
    EXPECT_TRUE(DialogueBoxAccess::swagDialogue(*box)->visible && DialogueBoxAccess::box(*box)->visible);
    EXPECT_EQ(DialogueBoxAccess::bgFade(*box)->alpha, 0.7);  // the first speaker line ends the slow fade-in
  }
}

TEST_F(DialogueTest, RarezivudKeepsTheBlackBackdropUntilABghideLine) {
  open("Rarezivud", {":bghide:Still shown"});
  EXPECT_TRUE(DialogueBoxAccess::daBg(*box)->visible);
  EXPECT_FALSE(DialogueBoxAccess::bgFade(*box)->visible);
  // The tag hides the black backdrop when the line comes up, and its text is shown like any other
  // line's. Tracing has to wrap this step, as the message about the hidden backdrop is written
  // during it.
  std::vector<std::string> lines = traced([&] { untilStarted(); });
  EXPECT_FALSE(DialogueBoxAccess::daBg(*box)->visible);
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box)[0], "Still shown");
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with(": hidden"); }));
}

TEST_F(DialogueTest, PixelStylesShowOnlyTheirOwnPortraits) {
  open("Senpai", {":ferris:Hi", ":dad:Hey", ":bf:Bop"}, "week6");
  EXPECT_TRUE(DialogueBoxAccess::handSelect(*box) && DialogueBoxAccess::handSelect(*box)->visible);
  // The portrait is never made in this style, so it is null and not just hidden, and the ferris
  // line has to cope with that.
  EXPECT_FALSE(DialogueBoxAccess::portraitFerris(*box));
  untilStarted();
  // A speaker of the paper style: its voice and colours, no portrait.
  EXPECT_EQ(shown(), std::vector<std::string>{});
  EXPECT_EQ(rgb(DialogueBoxAccess::swagDialogue(*box)->color), 0x000000u);
  accept();
  EXPECT_EQ(shown(), std::vector<std::string>{"left"});
  accept();
  EXPECT_EQ(shown(), std::vector<std::string>{"right"});
}

TEST_F(DialogueTest, RosesNeverShowsTheLeftPortraitAndThornsIsWhiteOnBlack) {
  open("Roses", {":dad:Not again"}, "week6");
  // These sounds are read before the dialogue has started, so they belong to making the box and
  // not to the first line.
  EXPECT_EQ(sounds(), (std::vector<std::string>{"angry@1", "pixelText@0.1"}));
  untilStarted();
  step();
  EXPECT_EQ(shown(), std::vector<std::string>{});

  open("Thorns", {":bf:Beep", ":ferris:Hi"}, "week6");
  EXPECT_EQ(box->get_length(), 9);  // backdrops, face, two portraits, hand, box, two texts
  untilStarted();
  // On paper "bf" and "ferris" set different colours. Here both must leave the white text and its
  // black shadow alone.
  for (int i = 0; i < 2; ++i) {
    step();
    EXPECT_EQ(rgb(DialogueBoxAccess::swagDialogue(*box)->color), 0xFFFFFFu);
    EXPECT_EQ(rgb(DialogueBoxAccess::dropText(*box)->color), 0x000000u);
    accept();
  }
}

// No music: the front end lets it go (out of its music group too).
void dropMusic() {
  // The local reference keeps the sound alive while it leaves its group and is destroyed. The
  // front end is emptied afterwards, so that music found later must be new.
  if (rt::Ref<gx::GxSound> music = gx::GxG::sound->music) {
    music->set_group(nullptr);
    music->destroy();
  }
  gx::GxG::sound->music = nullptr;
}

TEST_F(DialogueTest, TheCutSceneSongsStartTheirMusicWhenTheBoxIsMade) {
  struct Case {
    const char* song;
    std::string music;
  };
  for (const Case& c : {Case{"Conflict", Paths::music("cutsceneMusic", "week7")}, Case{"Senpai", ""},
                        Case{"Thorns", ""}}) {
    SCOPED_TRACE(c.song);
    dropMusic();
    game::songSetup().setSong(chartOf(c.song));
    Paths::setCurrentLevel(c.music.empty() ? "week6" : "week1");
    // The default tracks are looked up here and not in the table, because Paths::music() without a
    // library depends on the level set just above.
    const std::string id = !c.music.empty()                      ? c.music
                           : std::string(c.song) == "Senpai" ? Paths::music("Lunchbox")
                                                                 : Paths::music("LunchboxScary");
    // The box is dropped at once and never joins a state, so music found now was started by the
    // constructor alone.
    rt::New<DialogueBox>(false, std::vector<std::string>{":bf:x"});  // never shown
    ASSERT_TRUE(musicIs(id));
    EXPECT_EQ(music()->get_volume(), 0);
    EXPECT_TRUE(music()->looped);
    // The volume rises from 0 to 0.8 within one second; the two extra frames let the fade reach
    // its end.
    step(SECOND + 2);
    EXPECT_NEAR(music()->get_volume(), 0.8, 1e-9);
  }
  dropMusic();
  open("Dorizezoziduz", {":bf:x"});
  EXPECT_FALSE(music());
}

TEST_F(DialogueTest, AcceptMovesOnAtOnceEvenWhileALineIsTyping) {
  open("Conflict", {":ferris:A rather long line that takes a while to type", ":bf:Next"});
  untilStarted();
  // Four frames are enough for some letters but far from all 45, so the accept below lands in the
  // middle of the typing.
  step(4);
  const std::string partial = DialogueBoxAccess::swagDialogue(*box)->text;
  EXPECT_FALSE(partial.empty());
  EXPECT_LT(partial.size(), 20u);
  accept();
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{"Next"});
  EXPECT_EQ(DialogueBoxAccess::curCharacter(*box), "bf");
  EXPECT_LE(DialogueBoxAccess::swagDialogue(*box)->text.size(), 1u);  // typing the new line from its start
}

TEST_F(DialogueTest, AFadeBlacksOutThenShowsTheNextLineOnceAndWhole) {
  open("Conflict", {":ferris:Before", ":fade:...", ":bf:After the fade"});
  untilStarted();
  accept();
  // The flag is false while the black screen runs and turns true when the next line is shown,
  // which is what the wait further down relies on.
  ASSERT_FALSE(DialogueBoxAccess::inFade(*box));
  gx::GxSprite* black = topMember();
  ASSERT_TRUE(black);
  EXPECT_EQ(black->alpha, 1);
  EXPECT_EQ(black->width, gx::GxG::width * 2);
  EXPECT_FALSE(DialogueBoxAccess::daBg(*box)->visible);
  EXPECT_EQ(DialogueBoxAccess::bgFade(*box)->alpha, 0);
  // The fade line is consumed at once, but the next one still has its ":bf:" prefix: it is split
  // only when the fade is over.
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{":bf:After the fade"});
  sounds();

  // Seven 0.3-s ticks take the black away and hide the box.
  step(7 * 36 - 6);
  EXPECT_GT(black->alpha, 0);
  key(true);  // accept in the fade: ignored, no click
  step();
  key(false);
  step(10);
  EXPECT_EQ(black->alpha, 0);
  EXPECT_FALSE(DialogueBoxAccess::box(*box)->visible || DialogueBoxAccess::swagDialogue(*box)->visible ||
               DialogueBoxAccess::dropText(*box)->visible);
  EXPECT_TRUE(musicIs(Paths::music("cutsceneMusic", "week7")));
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{":bf:After the fade"});

  // Then one 4.2-s countdown, and the next line, shown once, uncut.
  const int32_t frames = stepUntil([&] { return DialogueBoxAccess::inFade(*box); });
  // The countdown is 4.2 * 120 = 504 frames, written as 7 * 72. A few of them have already run in
  // the steps above, hence the 5 taken off.
  EXPECT_NEAR(frames, 7 * 72 - 5, 6);
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{"After the fade"});
  EXPECT_TRUE(DialogueBoxAccess::box(*box)->visible && DialogueBoxAccess::swagDialogue(*box)->visible &&
              DialogueBoxAccess::bgFade(*box)->visible);
  EXPECT_EQ(DialogueBoxAccess::bgFade(*box)->alpha, 0.7);
  EXPECT_EQ(sounds(), (std::vector<std::string>{"pixelText@0.1", "bf@1"}));
  // Six seconds are longer than the 4.2 s countdown. If it fired again, the line would be split a
  // second time and lose its first letters, or its sounds would repeat.
  step(6 * SECOND);
  EXPECT_EQ(DialogueBoxAccess::dialogueList(*box), std::vector<std::string>{"After the fade"});
  EXPECT_EQ(DialogueBoxAccess::swagDialogue(*box)->text, "After the fade");
  EXPECT_EQ(sounds(), std::vector<std::string>{});
  EXPECT_EQ(finished, 0);
}

TEST_F(DialogueTest, TheLastAcceptFadesTheBoxOutAndFinishesOnceAfterOneSecondAndAFifth) {
  open("Conflict", {":bf:Only line"});
  untilStarted();
  step(SECOND);  // the music has faded in
  accept();
  EXPECT_TRUE(DialogueBoxAccess::isEnding(*box));
  // This drops the click of the accept that closed the dialogue, so that the list below holds only
  // the three extra ones.
  sounds();
  for (int i = 0; i < 3; ++i) accept();  // more accepts only click
  EXPECT_EQ(sounds(), (std::vector<std::string>{"click@0.4", "click@0.4", "click@0.4"}));
  const int32_t frames = stepUntil([&] { return finished > 0; });
  // The closing accept and the three extra ones took two frames each, which gives the 8 added. The
  // end is due after 1.2 * 120 = 144 frames, plus one.
  EXPECT_NEAR(frames + 8, int32_t(1.2 * SECOND) + 1, 3);
  // (The tinted backdrop's own fade-in may still be adding to it: the kill hides it.)
  for (gx::GxSprite* s : {DialogueBoxAccess::box(*box).get(),
                          static_cast<gx::GxSprite*>(DialogueBoxAccess::swagDialogue(*box).get()),
                          static_cast<gx::GxSprite*>(DialogueBoxAccess::dropText(*box).get())})
    EXPECT_NEAR(s->alpha, 0, 1e-9);
  EXPECT_FALSE(box->alive || box->exists);
  // The music outlasts the box: 1.2 s into a 2.2 s fade it stands at 0.8 * (1 - 0.545), about
  // 0.36. Two seconds later it has reached 0.
  EXPECT_NEAR(music()->get_volume(), 0.8 * (1 - 1.2 / 2.2), 0.03);  // fading out over 2.2 s
  // An accept after the end must not run the finish callback a second time; the count below has to
  // stay at 1.
  accept();
  step(2 * SECOND);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(music()->get_volume(), 0);
}

TEST_F(DialogueTest, WithNoLineLeftToShowTheDialogueEndsByItself) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    int32_t accepts;
    double seconds;  // from the first line to finishThing
  };
  // Without lines the closing starts as soon as the box has opened and takes 1.2 s. With a fade as
  // the last line, the seven 0.3 s ticks and the 4.2 s countdown run first, so the end comes after
  // 7.5 s, or 900 frames.
  for (const Case& c : {Case{"empty", {}, 0, 1.2}, Case{"fade last", {":ferris:Hi", ":fade:"}, 1, 2.1 + 4.2 + 1.2}}) {
    SCOPED_TRACE(c.name);
    finished = 0;
    open("Conflict", c.lines);
    untilStarted();
    for (int32_t i = 0; i < c.accepts; ++i) accept();
    // The limit is 1200 frames, to leave room for the 900 of the longer case.
    const int32_t frames = stepUntil([&] { return finished > 0; }, 10 * SECOND);
    EXPECT_NEAR(frames + 2 * c.accepts, c.seconds * SECOND, 12);
    EXPECT_TRUE(DialogueBoxAccess::isEnding(*box));
    EXPECT_FALSE(box->exists);
    // Two more seconds pass the 1.2 s closing time again, so a closing that started twice would be
    // counted here.
    step(2 * SECOND);
    EXPECT_EQ(finished, 1);
  }
}

}  // namespace

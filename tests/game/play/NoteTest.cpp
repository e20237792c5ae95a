// The note sprite: its time, lane, skin and sustain shape, and the three
// timing flags after each update.
#include <gtest/gtest.h>
#include <pthread.h>

#include "engine/render/GxAnimation.h"
#include "game/data/Conductor.h"
#include "game/data/Paths.h"
#include "game/play/Note.h"
#include "game/play/NoteSkin.h"
#include "game/play/SongSetup.h"
#include "runtime/Reflect.h"
#include "tests/game/play/PlayFixture.h"
#include "tests/game/play/access/NoteAccess.h"

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;

// Notes are built here without a running play state. A test sets the clock and the conductor's
// window itself, then reads what the constructor or a single update made of them.
class NoteTest : public gametest::PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    game::songSetup().setSong(chartOf("x"));
    game::Paths::setCurrentLevel("week0");
  }
  static std::string framesOf(const rt::Ref<Note>& n) {
    return n->animation->get_curAnim() ? n->animation->get_curAnim()->frames->toString() : "none";
  }
  // A player's note at exactly t (fractions set directly), updated at P.
  static rt::Ref<Note> updatedAt(double t, double p, bool sustain = false, bool mustPress = true) {
    // A plain note is this head itself; for a sustain piece it only serves as the required
    // predecessor.
    rt::Ref<Note> head = rt::New<Note>(0, 0);
    rt::Ref<Note> note = sustain ? rt::New<Note>(0, 0, head, true) : head;
    // Written past the constructor, which rounds to whole milliseconds and would turn 1834.01 into
    // 1834.
    gametest::NoteAccess::strumTime(*note) = t;
    note->setMustPress(mustPress);
    Conductor::songPosition = p;
    // The flags come from the clock and the note's time, so an update with no elapsed time is
    // enough. The owner and the clock must be set before it.
    note->update(0);
    return note;
  }
};

TEST_F(NoteTest, TimesRoundToTheNearestMillisecondUnlessInTheEditor) {
  struct Case {
    double time;
    bool editor;
    double strumTime;
  };
  // Halves go up, also from an even number: 1234.5 gives 1235, where rounding to even would give
  // 1234. The editor keeps fractions, but a negative time becomes 0 there as well.
  for (const Case& c : {Case{99.5, false, 100}, Case{99.49, false, 99}, Case{-0.4, false, 0}, Case{1234.5, false, 1235},
                        Case{-3, false, 0}, Case{99.5, true, 99.5}, Case{-3, true, 0}})
    EXPECT_EQ(rt::New<Note>(c.time, 0, nullptr, false, c.editor)->strumTime(), c.strumTime) << c.time;
}

TEST_F(NoteTest, ALaneStandsInItsPlaceFarAboveTheScreen) {
  rt::Ref<Note> red = rt::New<Note>(0, 3);
  // Lanes are 112 px apart from 50: 50 + 3 * 112 = 386. Lane 5, below, is none of the four, so it
  // stays at 50 and has no animation.
  EXPECT_EQ(red->x, 386);
  EXPECT_EQ(red->y, -2000);
  EXPECT_TRUE(red->animation->get_curAnim());
  EXPECT_EQ(rt::New<Note>(0, 2)->x, 50 + 224);
  rt::Ref<Note> stray = rt::New<Note>(0, 5);
  EXPECT_EQ(stray->x, 50);
  EXPECT_FALSE(stray->animation->get_curAnim());
  // Without a previous note the note is its own, by name too.
  EXPECT_EQ(red->get_prevNote().get(), red.get());
  EXPECT_EQ(rt::getProperty(rt::Value(red), "prevNote").asObject(), red.get());
}

TEST_F(NoteTest, HittableWindowsAreStrict) {
  Conductor::safeZoneOffset = 166;
  Conductor::timeScale = 1;
  struct Case {
    double time;
    bool sustain;
    bool hittable;
  };
  // With the clock at 2000 a head can be hit from 1834 to 2166, ends excluded. A piece has one and
  // a half times the window behind the clock, 2000 - 249 = 1751, and half of it ahead, 2000 + 83 =
  // 2083, ends excluded too.
  for (const Case& c : {Case{1834, false, false}, Case{1834.01, false, true}, Case{2165.99, false, true},
                        Case{2166, false, false}, Case{1751, true, false}, Case{1751.5, true, true},
                        Case{2082.5, true, true}, Case{2083, true, false}})
    EXPECT_EQ(updatedAt(c.time, 2000, c.sustain)->canBeHit(), c.hittable) << c.time << (c.sustain ? " piece" : "");
}

TEST_F(NoteTest, TooLateFollowsTheTimeScaleAndNeverAHitNote) {
  Conductor::safeZoneOffset = 166;
  Conductor::timeScale = 1;
  EXPECT_TRUE(updatedAt(1833.9, 2000)->tooLate());
  // Exactly 166 ms behind is neither hittable nor too late; the flag needs more than the full
  // window.
  EXPECT_FALSE(updatedAt(1834, 2000)->tooLate());
  rt::Ref<Note> hit = rt::New<Note>(0, 0);
  gametest::NoteAccess::strumTime(*hit) = 1000;
  hit->setMustPress(true);
  hit->setWasGoodHit(true);
  // Four seconds behind, far outside the window, so the hit mark alone keeps the flag off.
  Conductor::songPosition = 5000;
  hit->update(0);
  EXPECT_FALSE(hit->tooLate());

  Conductor::safeZoneOffset = 333;
  // The late limit is the window times the time scale, 333 * 333 / 166, about 668 ms, while the
  // hit window stays at 333. A note 500 ms behind falls between the two and is neither hittable
  // nor too late; one 669 ms behind is too late.
  Conductor::timeScale = 333.0 / 166;
  rt::Ref<Note> wide = updatedAt(1500, 2000);
  EXPECT_FALSE(wide->canBeHit());
  EXPECT_FALSE(wide->tooLate());
  EXPECT_TRUE(updatedAt(1331, 2000)->tooLate());
}

TEST_F(NoteTest, ATooLateNoteFadesTo03) {
  Conductor::safeZoneOffset = 166;
  Conductor::timeScale = 1;
  // One update both raises the flag and lowers the alpha, so the fade does not wait for the next
  // frame.
  EXPECT_EQ(updatedAt(0, 2000)->alpha, 0.3);
  EXPECT_EQ(updatedAt(2000, 2000)->alpha, 1);
}

TEST_F(NoteTest, AnOpponentNoteIsDueAtItsTime) {
  // The comparison includes the note's own time, and half a millisecond before it the note is not
  // yet due. An opponent's note is not marked hittable even right on time, so the player's flag
  // stays apart.
  EXPECT_TRUE(updatedAt(500, 500, false, false)->wasGoodHit());
  EXPECT_FALSE(updatedAt(500.5, 500, false, false)->wasGoodHit());
  EXPECT_FALSE(updatedAt(500, 500, false, false)->canBeHit());
}

TEST_F(NoteTest, BodyPiecesStretchToOneStepAtTheScrollSpeed) {
  game::songSetup().setSong(chartOf("x", R"("speed": 2.5)"));
  Conductor::stepCrochet = 150;
  struct Case {
    double scrollSpeed;
    double factor;
  };
  // A scroll setting of 1 means the chart's 2.5, for a factor of 5.625; a setting of 3 replaces
  // the chart's speed, for 6.75. The 2.25 in both is the share of a step of 150 ms.
  for (const Case& c : {Case{1, 2.5 * 2.25}, Case{3, 3 * 2.25}}) {
    SCOPED_TRACE(c.scrollSpeed);
    setSetting("scrollSpeed", rt::Value(c.scrollSpeed));
    rt::Ref<Note> head = rt::New<Note>(0, 1);
    rt::Ref<Note> first = rt::New<Note>(150, 1, head, true);
    // Read while the piece is still the last of its hold. It is the making of the next piece that
    // stretches this one, so after that line the old scale is gone.
    const double before = first->scale->y;
    rt::Ref<Note> second = rt::New<Note>(300, 1, first, true);
    EXPECT_DOUBLE_EQ(first->scale->y, before * c.factor);
    EXPECT_EQ(head->scale->y, rt::New<Note>(0, 1)->scale->y);  // a head is not stretched
    EXPECT_EQ(first->alpha, 0.6);
  }
}

TEST_F(NoteTest, PiecesMoveRightOnTheSchoolStagesAndFlipInDownscroll) {
  rt::Ref<Note> head = rt::New<Note>(0, 0);
  const double plain = rt::New<Note>(0, 0, head, true)->x;
  // Stage and scroll direction are read when a note is made, so every check builds a new piece
  // instead of looking at the old one again.
  game::songSetup().curStage = "schoolEvil";
  EXPECT_EQ(rt::New<Note>(0, 0, head, true)->x, plain + 30);
  game::songSetup().curStage = "stage";
  EXPECT_FALSE(rt::New<Note>(0, 0, head, true)->flipY);
  setSetting("downscroll", rt::Value(true));
  EXPECT_TRUE(rt::New<Note>(0, 0, head, true)->flipY);
  // The flip is for pieces; a head made under the same setting stays upright.
  EXPECT_FALSE(rt::New<Note>(0, 0)->flipY);
}

TEST_F(NoteTest, ThePixelSkinCutsItsSheetsIntoFrames) {
  game::songSetup().setSong(chartOf("x", R"("noteStyle": "pixel")"));
  rt::Ref<Note> head = rt::New<Note>(0, 2);
  ASSERT_TRUE(head->animation->get_curAnim());
  EXPECT_EQ(framesOf(head), "[6]");
  // A frame 17 px wide drawn six times as large: 102.
  EXPECT_EQ(head->width, std::trunc(17 * 6));
  rt::Ref<Note> piece = rt::New<Note>(0, 2, head, true);
  EXPECT_EQ(framesOf(piece), "[6]");  // "greenholdend"
  // A new piece starts as the end of its hold. Making the next one turns its predecessor into a
  // body, which is why the frame of the same piece goes from 6 to 2.
  rt::Ref<Note> body = rt::New<Note>(0, 2, piece, true);
  EXPECT_EQ(framesOf(piece), "[2]");  // "greenhold"
  // No chart style: week 6 plays pixel notes.
  game::songSetup().setSong(chartOf("x"));
  game::songSetup().storyWeek = 6;
  EXPECT_EQ(framesOf(rt::New<Note>(0, 0)), "[4]");
}

// A song's notes share a skin learnt from its first note: each note made
// from it is the note made the long way (its animations and their frames,
// in lists of its own, its size and place), whatever the style, and a
// style that changes is learnt again.
TEST_F(NoteTest, NotesFromASharedSkinAreTheNotesMadeTheLongWay) {
  const char* const anims[] = {"greenScroll", "redScroll",     "blueScroll",    "purpleScroll",
                               "purpleholdend", "greenholdend", "redholdend",    "blueholdend",
                               "purplehold",   "greenhold",     "redhold",       "bluehold"};
  // Puts what can differ between two notes into one string, so a failed comparison shows the whole
  // of both. An animation the note lacks is written as "-", so one missing on a single side is a
  // difference too.
  auto shape = [&](const rt::Ref<Note>& n) {
    std::string out = framesOf(n) + " " + std::to_string(n->width) + "x" + std::to_string(n->height) + " at " +
                      std::to_string(n->x) + "," + std::to_string(n->y) + " scale " + std::to_string(n->scale->y);
    for (const char* a : anims) {
      rt::Ref<gx::GxAnimation> anim = n->animation->getByName(a);
      out += std::string(" ") + a + "=" + (anim && anim->frames ? anim->frames->toString() : "-");
    }
    return out;
  };
  game::NoteSkin skin;
  // The plain style comes back after the pixel one, with the same skin object, to show that a skin
  // learnt earlier is not used for the wrong style.
  for (const char* style : {"", "pixel", ""}) {
    SCOPED_TRACE(style);
    game::songSetup().setSong(chartOf("x", *style ? std::string(R"("noteStyle": ")") + style + "\"" : std::string()));
    for (int32_t lane = 0; lane < 4; ++lane) {
      rt::Ref<Note> longHead = rt::New<Note>(100, lane);
      rt::Ref<Note> longPiece = rt::New<Note>(250, lane, longHead, true);
      rt::Ref<Note> longEnd = rt::New<Note>(400, lane, longPiece, true);
      rt::Ref<Note> head = rt::New<Note>(skin, 100, lane, nullptr, false);
      rt::Ref<Note> piece = rt::New<Note>(skin, 250, lane, head, true);
      rt::Ref<Note> end = rt::New<Note>(skin, 400, lane, piece, true);
      // Compared after all six are made, because a later piece still changes the shape of the one
      // before it.
      EXPECT_EQ(shape(head), shape(longHead));
      EXPECT_EQ(shape(piece), shape(longPiece));
      EXPECT_EQ(shape(end), shape(longEnd));
      const rt::Ref<gx::GxAnimation> own = head->animation->getByName("greenScroll");
      const rt::Ref<gx::GxAnimation> other = end->animation->getByName("greenScroll");
      // Not every style gives both notes this animation. Where they have it, the frame lists must
      // be separate objects, or a change to one note would reach the others.
      if (own && other) {
        EXPECT_NE(own->frames.get(), other->frames.get());
      }
    }
    EXPECT_EQ(skin.learnt, *style == 0);  // the pixel sheets are not kept
  }
}

// A song's notes are one chain, each holding the one made before it. The
// last reference let go frees the whole chain one note after another, on a
// stack far smaller than a recursion over the chain would take; a note
// still held elsewhere stays, with the notes before it.
TEST_F(NoteTest, ALongChainOfNotesIsFreedWithoutRecursing) {
  constexpr int32_t kNotes = 30000;
  // 131072 bytes for 30000 notes is little more than 4 bytes a note, far less than a single call
  // needs, so one nested call per note would overflow the stack.
  constexpr size_t kStackBytes = size_t(128) << 10;
  game::NoteSkin skin;
  rt::Ref<Note> last;
  rt::Ref<Note> held;
  for (int32_t i = 0; i < kNotes; ++i) {
    last = rt::New<Note>(skin, i, i % 4, last, false);
    // Note 100 gets a second owner, which must stop the freeing at that point in the chain.
    if (i == 100) held = last;
  }
  pthread_attr_t attr;
  ASSERT_EQ(pthread_attr_init(&attr), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attr, kStackBytes), 0);
  pthread_t freeing;
  // It captures nothing, so it converts to the plain function pointer pthread_create takes; the
  // reference to let go comes in through the argument.
  auto letGo = [](void* chain) -> void* {
    static_cast<rt::Ref<Note>*>(chain)->reset();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&freeing, &attr, letGo, &last), 0);
  // The thread works on a variable of this function, so it must have ended before that variable is
  // read or goes out of scope.
  ASSERT_EQ(pthread_join(freeing, nullptr), 0);
  pthread_attr_destroy(&attr);
  EXPECT_FALSE(last);
  // Note 101 was the other owner and has gone with the chain, which leaves just this variable. The
  // times below equal the loop index, so 99 and 98 show the older links are intact.
  ASSERT_EQ(held->refCount(), 1);
  EXPECT_EQ(held->strumTime(), 100);
  EXPECT_EQ(held->get_prevNote()->strumTime(), 99);
  EXPECT_EQ(held->get_prevNote()->get_prevNote()->strumTime(), 98);
}

}  // namespace

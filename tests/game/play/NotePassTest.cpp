// The note pass: placement against the strums and the clock, clipping of
// held pieces, the opponent's automatic hits and the player's misses.
#include <gtest/gtest.h>

#include "engine/core/GxG.h"
#include "engine/math/GxRect.h"
#include "engine/sound/GxSound.h"
#include "game/data/Conductor.h"
#include "game/data/PlayStateChangeables.h"
#include "game/data/SavedSetting.h"
#include "game/play/NoteLanes.h"
#include "game/play/SongSetup.h"
#include "tests/engine/render/access/GxCameraAccess.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/access/CharacterAccess.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/NoteAccess.h"

namespace {

using game::Conductor;
using game::Note;
using game::PlayState;
using game::PlayStateChangeables;
using gametest::CharacterAccess;
using gametest::ClockIn;
using gametest::LanesIn;
using gametest::ScoreIn;
using gametest::StageIn;

// The tests add notes by hand, set the clock and call notePass() themselves. Upscroll, no bot and
// a scroll setting of 1 are the starting point, and a test that needs something else changes it
// after SetUp.
class NotePassTest : public gametest::PlayProbeTest {
 protected:
  void SetUp() override {
    PlayProbeTest::SetUp();
    bare();
    makeStrums(50);
    PlayStateChangeables::useDownscroll = false;
    PlayStateChangeables::botPlay = false;
    PlayStateChangeables::scrollSpeed = 1;
  }
  // A held piece drawn as a plain 50 x 40 picture at the given scale, no offset.
  rt::Ref<Note> piece(double time, bool mustPress, double scaleY) {
    // The head goes through addNote too, so the state holds two notes for one call here.
    rt::Ref<Note> head = addNote(time, 1, mustPress);
    rt::Ref<Note> p = addNote(time, 1, mustPress, head, true);
    p->makeGraphic(50, 40);
    // The scale comes before updateHitbox so that the height follows it: 40 * 2 = 80 for a scale
    // of 2. The clip numbers further down rest on that.
    p->scale->set(1, scaleY);
    p->updateHitbox();
    p->offset->set(0, 0);
    return p;
  }
};

TEST_F(NotePassTest, NotesArePlacedByTheClockTheSpeedAndTheScrollDirection) {
  struct Case {
    double setting;
    double chartSpeed;
    bool down;
    // The distance is 0.45 px per ms times the speed rounded to two decimals: 400 * 0.45 * 1.5 =
    // 270, added in upscroll (320) and taken off in downscroll (-220). A setting of exactly 1
    // hands over to the chart's speed, where 2.456 becomes 2.46. 1.0001 does not hand over; it
    // rounds to 1 and gives 50 + 180 = 230 although the chart says 3.
    double y;
  };
  // Strum at 50; the note is due at 2400 and the clock is at 2000.
  for (const Case& c : {Case{1.5, 1, false, 320}, Case{1.5, 1, true, -220}, Case{1, 2.456, false, 50 + 180 * 2.46},
                        Case{1.0001, 3, false, 230}}) {
    game::songSetup().setSong(chartOf("x", "\"speed\": " + std::to_string(c.chartSpeed)));
    // The chart text carries the speed with six decimals; this puts the exact double in its place.
    game::songSetup().song()->set("speed", rt::Value(c.chartSpeed));
    game::songSetup().setSong(game::songSetup().song());  // read again
    PlayStateChangeables::scrollSpeed = c.setting;
    PlayStateChangeables::useDownscroll = c.down;
    rt::Ref<Note> n = addNote(2400, 0, true);
    Conductor::songPosition = 2000;
    state->notePass();
    EXPECT_NEAR(n->y, c.y, 1e-9) << c.setting << " " << c.down;
    EXPECT_EQ(n->x, game::NoteLanes::playerStrums->memberAt(0)->x);
    // Taken out again so that the next case's pass meets just its own note.
    n->kill();
    LanesIn::notes(*state)->remove(n, true);
  }
}

TEST_F(NotePassTest, HeldPiecesShiftByTheirOwnOrTheirPredecessorsHeight) {
  // The clock stands on the notes' own time, so the distance to the strum is 0 and the expected y
  // values show the shift alone.
  Conductor::songPosition = 1000;
  rt::Ref<Note> head = addNote(1000, 2, true);
  rt::Ref<Note> end = addNote(1000, 2, true, head, true);  // the last piece of a hold
  ASSERT_TRUE(end->animation->get_curAnim());
  PlayStateChangeables::useDownscroll = true;
  state->notePass();
  // Downscroll moves the last piece by the height of the note before it; upscroll, below, moves it
  // by half its own height the other way.
  EXPECT_DOUBLE_EQ(end->y, 50 + head->height);
  EXPECT_DOUBLE_EQ(end->x, game::NoteLanes::playerStrums->memberAt(2)->x + end->width / 2 + 17);
  PlayStateChangeables::useDownscroll = false;
  state->notePass();
  EXPECT_DOUBLE_EQ(end->y, 50 - end->height / 2);
}

// The head and its piece get a position no strum would give them and are hidden, so whatever the
// pass still writes shows up.
TEST_F(NotePassTest, AScriptedNoteIsNeitherPlacedNorAttachedButStillShownShiftedAndMissed) {
  Conductor::songPosition = 1000;
  rt::Ref<Note> head = addNote(1000, 0, true);
  rt::Ref<Note> p = addNote(1000, 0, true, head, true);
  for (const auto& n : {head, p}) {
    n->setModifiedByLua(true);
    n->setPosition(5, 777);
    n->set_visible(false);
  }
  state->notePass();
  EXPECT_EQ(head->y, 777);
  EXPECT_EQ(head->x, 5);
  EXPECT_TRUE(head->visible);
  EXPECT_EQ(p->y, 777);
  // The half width and 17 are added to the x of 5 set above. For an ordinary piece the same shift
  // starts from the strum's x.
  EXPECT_DOUBLE_EQ(p->x, 5 + p->width / 2 + 17);
  EXPECT_FALSE(p->clipRect);
  // Just the head is made late, so one miss in lane 0 is expected: a script's hold on a note does
  // not spare the player the miss.
  gametest::NoteAccess::tooLate(*head) = true;
  state->notePass();
  EXPECT_EQ(missedLanes(), std::vector<int32_t>{0});
}

TEST_F(NotePassTest, ClipRectanglesCutHeldPiecesAtTheStrumLine) {
  // Upscroll: 200 ms ahead at speed 1 puts the piece 90 px below the strum,
  // less half its 80 px height: y 100; the cut at 50 + 112 / 2 = 106 is 3
  // frame pixels down, leaving 37 of 40.
  rt::Ref<Note> up = piece(1200, false, 2);
  Conductor::songPosition = 1000;
  state->notePass();
  ASSERT_NEAR(up->y, 100, 1e-9);
  ASSERT_TRUE(up->clipRect);
  EXPECT_EQ(up->clipRect->toString(), gx::GxRect::get(0, 3, 50, 37)->toString());
  // Holding the first rectangle keeps its address from being used again, so equal pointers really
  // mean the same object.
  rt::Ref<gx::GxRect> kept = up->clipRect;
  state->notePass();
  EXPECT_EQ(up->clipRect.get(), kept.get());  // rewritten, not replaced

  // Downscroll: due now, the piece hangs half its height below: y 90; the
  // cut is (106 - 90) / 2 = 8 frame pixels high, at the bottom of the doubled frame.
  LanesIn::notes(*state)->clear();
  rt::Ref<Note> down = piece(1000, false, 2);
  PlayStateChangeables::useDownscroll = true;
  state->notePass();
  ASSERT_NEAR(down->y, 90, 1e-9);
  ASSERT_TRUE(down->clipRect);
  // The top is 40 - 8 = 32 in frame pixels. The width here is 100, where the upscroll rectangle
  // has 50 for the same picture.
  EXPECT_EQ(down->clipRect->toString(), gx::GxRect::get(0, 32, 100, 8)->toString());
}

TEST_F(NotePassTest, OnlyPlayedPiecesAreClippedUnlessTheBotPlays) {
  // Same time and scale as the upscroll piece of the test before, but the player's and not marked
  // as hit. The opponent's piece was cut without a hit mark; this one is cut only once the bot
  // plays.
  rt::Ref<Note> mine = piece(1200, true, 2);
  Conductor::songPosition = 1000;
  state->notePass();
  EXPECT_FALSE(mine->clipRect);
  PlayStateChangeables::botPlay = true;
  state->notePass();
  EXPECT_TRUE(mine->clipRect);
}

TEST_F(NotePassTest, TheOpponentSingsItsDueNotesAndTheyLeaveInTheSamePass) {
  rt::Ref<gametest::LuaProbe> lua = rt::New<gametest::LuaProbe>();
  PlayState::luaModchart = lua;
  ClockIn::vocals(*state) = rt::New<gx::GxSound>();
  // Volume 0 and a hold timer of 3 are values a hit has to change, so the checks below can't pass
  // on untouched defaults.
  ClockIn::vocals(*state)->set_volume(0);
  dad->setHoldTimer(3);
  struct Case {
    std::string song;
    const char* section;
    bool voices;
    std::string anim;
    bool zooming;
  };
  // The first case adds "-alt" because its section asks for it. The second has no section at all,
  // which must fall back to the plain animation, and no voices, so the volume stays at 0. The
  // third shows that the song named Tutorial leaves the camera zoom off.
  for (const Case& c : {Case{"Bopeebo", R"({"altAnim": true})", true, "singUP-alt!", true},
                        Case{"Bopeebo", nullptr, false, "singUP!", true},
                        Case{"Tutorial", R"({"altAnim": false})", true, "singUP!", false}}) {
    game::songSetup().setSong(chart(R"({"song": ")" + c.song + R"(", "bpm": 100, "speed": 1, "needsVoices": )" +
                            (c.voices ? "true" : "false") + R"(, "notes": [)" + (c.section ? c.section : "") + "]}"));
    StageIn::camZooming(*state) = false;
    ClockIn::vocals(*state)->set_volume(0);
    dad->calls.clear();
    lua->calls.clear();
    // Differs from the note's time of 1000 so that the script call shows which one it is given:
    // the clock, 1234.
    Conductor::songPosition = 1234;
    rt::Ref<Note> n = addNote(1000, 2, false);
    // The pass acts on the hit mark; it is set by hand here because the note gets no update of its
    // own.
    n->setWasGoodHit(true);
    state->notePass();
    EXPECT_EQ(dad->calls, std::vector<std::string>{c.anim}) << c.song;
    EXPECT_EQ(StageIn::camZooming(*state), c.zooming) << c.song;
    EXPECT_EQ(dad->holdTimer(), 0);
    EXPECT_EQ(ClockIn::vocals(*state)->get_volume(), c.voices ? 1 : 0);
    EXPECT_EQ(lua->calls, std::vector<std::string>{"playerTwoSing(2,1234)"});
    // Both halves of leaving are checked: the note is dead, and the list has closed up instead of
    // keeping an empty slot.
    EXPECT_FALSE(n->exists);
    EXPECT_EQ(LanesIn::notes(*state)->members->size(), 0u);
  }
}

TEST_F(NotePassTest, TheOpponentsStrumGlowsOffsetOnlyOffPixelStages) {
  // The glow is tested with this setting on, written before the first hit.
  game::writeSetting("cpuStrums", rt::Value(true));
  // Both stages hit the same strum, the shifted one first. The 0 expected on "school" therefore
  // also shows that a hit sets the offset anew and does not leave the earlier -13 in place.
  for (const char* stage : {"stage", "school"}) {
    game::songSetup().curStage = stage;
    Conductor::songPosition = 1000;
    rt::Ref<Note> n = addNote(1000, 1, false);
    n->setWasGoodHit(true);
    state->notePass();
    gx::GxSprite* glow = game::NoteLanes::cpuStrums->memberAt(1);
    EXPECT_EQ(*glow->animation->get_name(), "confirm");
    const double shift = std::string(stage) == "stage" ? -13 : 0;
    EXPECT_EQ(glow->offset->x, shift) << stage;
    EXPECT_EQ(glow->offset->y, shift) << stage;
    // The neighbouring lane keeps its offset, so the shift belongs to the strum that was hit.
    EXPECT_EQ(game::NoteLanes::cpuStrums->memberAt(0)->offset->x, 0);
  }
}

TEST_F(NotePassTest, AMarloHitShakesAndDrainsWithoutASplash) {
  CharacterAccess::curCharacter(*dad) = "marlo";
  StageIn::isDorizezoziduz(*state) = true;
  // The first two hits run with no splash sprite, so the pass has to cope with a null one.
  ASSERT_FALSE(StageIn::splst(*state));
  for (int i = 0; i < 2; ++i) {
    Conductor::songPosition = 1000;
    rt::Ref<Note> n = addNote(1000, 0, false);
    n->setWasGoodHit(true);
    state->notePass();
  }
  // Two hits at 0.015 each take the health from 1 to 0.97.
  EXPECT_DOUBLE_EQ(ScoreIn::health(*state), 1 - 2 * 0.015);
  EXPECT_EQ(gxtest::CameraAccess::_fxShakeIntensity(*gx::GxG::camera), 0.005);

  // With a splash: shown by each hit and hidden half a second later.
  StageIn::splst(*state) = rt::New<gx::GxSprite>();
  StageIn::splst(*state)->set_visible(false);
  rt::Ref<Note> n = addNote(1000, 0, false);
  n->setWasGoodHit(true);
  state->notePass();
  EXPECT_TRUE(StageIn::splst(*state)->visible);
  // Sixty frames of 1000 / 120 ms make exactly half a second; the 61st brings the time to about
  // 508 ms, clear of the boundary and of rounding.
  for (int i = 0; i < 61; ++i) frame(1000.0 / 120);
  EXPECT_FALSE(StageIn::splst(*state)->visible);
}

TEST_F(NotePassTest, TooLateNotesAreMissedUnlessTheyWereHeldOrTheReplayHoldsThem) {
  ClockIn::vocals(*state) = rt::New<gx::GxSound>();
  rt::Ref<Note> head = addNote(1000, 3, true);
  gametest::NoteAccess::tooLate(*head) = true;
  state->notePass();
  // Both losses fall in one pass: 1 - 0.075 - 0.04 = 0.885.
  EXPECT_DOUBLE_EQ(ScoreIn::health(*state), 1 - 0.075 - 0.04);  // the late note's, then the miss's
  EXPECT_EQ(ClockIn::vocals(*state)->get_volume(), 0);
  EXPECT_EQ(missedLanes(), std::vector<int32_t>{3});
  EXPECT_FALSE(head->alive);
  EXPECT_FALSE(head->visible);

  // Back to 1 so that the checks below can ask for an exact, unchanged value.
  ScoreIn::health(*state) = 1;
  rt::Ref<Note> held = addNote(1200, 3, true, head, true);
  // The hit mark outranks the late flag: the piece leaves the list with no loss of health and no
  // new miss.
  held->setWasGoodHit(true);
  gametest::NoteAccess::tooLate(*held) = true;
  state->notePass();
  EXPECT_EQ(ScoreIn::health(*state), 1);
  EXPECT_EQ(missedLanes().size(), 1u);
  EXPECT_EQ(LanesIn::notes(*state)->members->size(), 0u);

  // In a replay's playback a held piece the run hit counts as hit; one of
  // another lane, or one the run missed, is a miss.
  playBack(*state, "[[1300, -1, 3, 4], [1400, -1, 2, 0], [1500, -1, 3, 166]]", R"(["sick", "good", "miss"])");
  // Read after playBack and before the pass, so the difference of 1 comes from the replayed piece
  // alone.
  const double hitBefore = ScoreIn::totalNotesHit(*state);
  rt::Ref<Note> replayed = addNote(1300, 3, true, head, true);
  gametest::NoteAccess::tooLate(*replayed) = true;
  state->notePass();
  EXPECT_EQ(ScoreIn::totalNotesHit(*state), hitBefore + 1);
  EXPECT_EQ(ScoreIn::health(*state), 1);
  EXPECT_EQ(missedLanes().size(), 1u);
  // Both pieces are in lane 3. The row at 1400 names lane 2, and the row at 1500 has the right
  // lane but is rated "miss", so each adds a 3 to the one from the head.
  for (double time : {1400, 1500}) {
    rt::Ref<Note> unplayed = addNote(time, 3, true, head, true);
    gametest::NoteAccess::tooLate(*unplayed) = true;
    state->notePass();
  }
  EXPECT_EQ(missedLanes(), (std::vector<int32_t>{3, 3, 3}));
}

TEST_F(NotePassTest, APassThatRemovesSeveralNotesInARowVisitsEveryNoteOnce) {
  Conductor::songPosition = 1000;
  std::vector<rt::Ref<Note>> all;
  // Four neighbours that all leave in one pass, followed by an opponent's hit that leaves too and
  // a note that stays.
  for (int i = 0; i < 4; ++i) {
    all.push_back(addNote(900 + i, i, true));
    gametest::NoteAccess::tooLate(*all.back()) = true;
  }
  rt::Ref<Note> opp = addNote(1000, 1, false);
  opp->setWasGoodHit(true);
  rt::Ref<Note> alive = addNote(3000, 2, true);
  state->notePass();
  // A walk that stepped on after every removal would skip the note that slid into the gap: it
  // would report lanes 0 and 2, then take the opponent's note and end before it reached the last
  // one.
  EXPECT_EQ(missedLanes(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(dad->calls, std::vector<std::string>{"singDOWN!"});
  ASSERT_EQ(LanesIn::notes(*state)->members->size(), 1u);
  EXPECT_EQ((*LanesIn::notes(*state)->members)[0].get(), alive.get());
  EXPECT_NE(alive->y, -2000);  // placed
}

TEST_F(NotePassTest, ADestroyedOpponentNoteStaysReadableAsAPiecesPredecessor) {
  Conductor::songPosition = 1000;
  rt::Ref<Note> head = addNote(1000, 0, false);
  rt::Ref<Note> end = addNote(1100, 0, false, head, true);
  // Copied before the first pass, so the expected value does not depend on what destroying the
  // head does to it.
  const double h = head->height;
  head->setWasGoodHit(true);
  PlayStateChangeables::useDownscroll = true;
  state->notePass();
  // The first pass has already destroyed the head, and the second must still find its height
  // through the piece.
  EXPECT_FALSE(head->exists);
  state->notePass();
  // The piece is 100 ms ahead at speed 1, so downscroll puts it at 50 - 45 = 5, and the head's
  // height is added to that.
  EXPECT_NEAR(end->y, 50 + 0.45 * -100 + h, 1e-9);
}

}  // namespace

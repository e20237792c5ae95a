// The play state's shape: every field and static by name with its initial
// value, every method callable by name, and the small helpers.
#include <gtest/gtest.h>

#include "game/play/Note.h"
#include "game/play/PlayState.h"
#include "runtime/ClassInfo.h"
#include "runtime/Reflect.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PlayState;

// Pins down what scripts can see of the play state by name. Tables list instance fields with the
// text of their initial values, fields that start as null, statics and methods; the tests look
// each name up through the reflection layer and compare sizes, so a new field or static must also
// be entered here. The remaining tests call small helpers on a state that was only constructed,
// with nothing created or generated, and destroy it at the end.
class ShapeTest : public gametest::PlayTest {};

// Initial values as their text forms; names not listed must read as null.
const std::vector<std::pair<const char*, const char*>> FIELD_VALUES = {
    {"halloweenLevel", "false"}, {"songLength", "0"}, {"storyDifficultyText", ""}, {"iconRPC", ""},
    {"detailsText", ""}, {"detailsPausedText", ""}, {"originalX", "0"}, {"unspawnNotes", "[]"},
    {"curSection", "0"}, {"camZooming", "false"}, {"curSong", ""}, {"gfSpeed", "1"}, {"health", "1"},
    {"combo", "0"}, {"accuracy", "0"}, {"accuracyDefault", "0"}, {"totalNotesHit", "0"},
    {"totalNotesHitDefault", "0"}, {"totalPlayed", "0"}, {"ss", "false"}, {"songPositionBar", "0"},
    {"generatedMusic", "false"}, {"startingSong", "false"}, {"notesHitArray", "[]"}, {"currentFrames", "0"},
    {"dialogue", "[dad:blah blah blah,bf:coolswag]"}, {"isHalloween", "false"}, {"crazyMode", "false"},
    {"isDorizezoziduz", "false"}, {"fc", "true"}, {"talking", "true"}, {"songScore", "0"},
    {"songScoreDef", "0"}, {"defaultCamZoom", "1.05"}, {"inCutscene", "false"}, {"triggeredAlready", "false"},
    {"allowedToHeadbang", "false"}, {"saveNotes", "[]"}, {"saveJudge", "[]"}, {"executeModchart", "false"},
    {"perfectMode", "false"}, {"luaWiggles", "[]"}, {"previousFrameTime", "0"},
    {"lastReportedPlayheadPosition", "0"}, {"songTime", "0"}, {"keys", "[false,false,false,false]"},
    {"songStarted", "false"}, {"debugNum", "0"}, {"paused", "false"}, {"startedCountdown", "false"},
    {"canPause", "true"}, {"nps", "0"}, {"maxNPS", "0"}, {"stopUpdate", "false"}, {"removedVideo", "false"},
    {"endingSong", "false"}, {"hits", "[]"}, {"offsetTest", "0"}, {"timeShown", "0"}, {"upHold", "false"},
    {"downHold", "false"}, {"rightHold", "false"}, {"leftHold", "false"}, {"fuckingVolume", "1"},
    {"useVideo", "false"}, {"playingDathing", "false"}, {"mashing", "0"}, {"mashViolations", "0"},
    {"quillModeScore", "0"}, {"fastCarCanDrive", "true"}, {"trainMoving", "false"}, {"trainFrameTiming", "0"},
    {"trainCars", "8"}, {"trainFinishing", "false"}, {"trainCooldown", "0"}, {"startedMoving", "false"},
    {"danced", "false"}, {"lightningStrikeBeat", "0"}, {"lightningOffset", "8"}, {"curLight", "0"}};

// These are compared with isNull() and not by text, so an empty string or the text "null" doesn't
// pass for a null reference.
const std::vector<const char*> NULL_FIELDS = {
    "splst", "tolvaEngineWatermark", "vocals", "notes", "strumLine", "camFollow", "healthBarBG", "healthBar",
    "iconP1", "iconP2", "camHUD", "camGame", "halloweenBG", "phillyCityLights", "phillyTrain", "trainSound", "limo",
    "grpLimoDancers", "fastCar", "songName", "upperBoppers", "bottomBoppers", "santa", "bgGirls", "scoreTxt",
    "replayTxt", "funneEffect", "botPlayState", "startTimer", "currentTimingShown", "videoSprite"};

// Read after two states have come and gone, so constructing and destroying a state must leave
// these values in place, instance being null among them.
const std::vector<std::pair<const char*, const char*>> STATIC_VALUES = {
    {"showCutscene", "true"}, {"instance", "null"}, {"curStage", ""}, {"SONG", "null"}, {"isStoryMode", "false"},
    {"storyWeek", "0"}, {"storyPlaylist", "[]"}, {"storyDifficulty", "1"}, {"weekSong", "0"}, {"weekScore", "0"},
    {"shits", "0"}, {"bads", "0"}, {"goods", "0"}, {"sicks", "0"}, {"songPosBG", "null"}, {"songPosBar", "null"},
    {"rep", "null"}, {"loadRep", "false"}, {"noteBools", "[false,false,false,false]"}, {"dad", "null"},
    {"gf", "null"}, {"boyfriend", "null"}, {"prevCamFollow", "null"}, {"strumLineNotes", "null"},
    {"playerStrums", "null"}, {"cpuStrums", "null"}, {"misses", "0"}, {"campaignMisses", "0"},
    {"campaignScore", "0"}, {"offsetTesting", "false"}, {"daPixelZoom", "6"}, {"theFunne", "true"},
    {"repPresses", "0"}, {"repReleases", "0"}, {"timeCurrently", "0"}, {"timeCurrentlyR", "0"},
    {"songOffset", "0"}, {"highestCombo", "0"}, {"luaModchart", "null"}, {"songRate", "1.5"},
    {"webmHandler", "null"}};

// Checked by lookup alone: each name has to yield a function, but most are not called, since they
// need a created state.
const std::vector<const char*> METHODS = {
    "addObject", "removeObject", "create", "showItBitch", "schoolIntro", "startCountdown", "getKey",
    "releaseInput", "handleInput", "startSong", "generateSong", "sortByShit", "generateStaticArrows",
    "tweenCamIn", "openSubState", "closeSubState", "resyncVocals", "update", "endSong", "popUpScore",
    "NearlyEquals", "keyShit", "findByTime", "findByTimeIndex", "focusOut", "focusIn", "backgroundVideo",
    "noteMiss", "updateAccuracy", "getKeyPresses", "noteCheck", "goodNoteHit", "resetFastCar", "fastCarDrive",
    "trainStart", "updateTrainPos", "trainReset", "lightningStrikeShit", "stepHit", "beatHit", "destroy"};

TEST_F(ShapeTest, TwoStatesInARowStartWithEveryInitialValueByName) {
  // The second round would catch an initial value that the first state changed for its successor,
  // such as an array shared between instances.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    rt::Ref<PlayState> state = rt::New<PlayState>();
    const rt::Value v(state);
    for (const auto& [name, text] : FIELD_VALUES) EXPECT_EQ(rt::field(v, name).toString(), text) << name;
    for (const char* name : NULL_FIELDS) EXPECT_TRUE(rt::field(v, name).isNull()) << name;
    EXPECT_TRUE(rt::field(v, "wiggleShit").isObject());
    EXPECT_TRUE(rt::field(v, "replayAna").isObject());
    // Every listed own field is one of the table's.
    size_t own = 0;
    for (const std::string& name : rt::fields(v)) {
      // Relies on fields() listing the class's own fields before those of its base, with lastBeat
      // as the base's first. A different first base field would make the count below too high.
      if (name == "lastBeat") break;  // the base's fields follow
      ++own;
    }
    // The 2 stands for wiggleShit and replayAna, which start as objects and are therefore in
    // neither table.
    EXPECT_EQ(own, FIELD_VALUES.size() + NULL_FIELDS.size() + 2);
    state->destroy();
  }
  const rt::Value cls = rt::classValueOf<PlayState>();
  for (const auto& [name, text] : STATIC_VALUES) EXPECT_EQ(rt::getStatic(cls, name).toString(), text) << name;
  // The loop above finds a static that is missing or has another value; this size check finds one
  // that was added without a row in the table.
  EXPECT_EQ(PlayState::staticClass().staticNames().size(), STATIC_VALUES.size());
}

TEST_F(ShapeTest, EveryMethodAnswersByName) {
  rt::Ref<PlayState> state = rt::New<PlayState>();
  const rt::Value v(state);
  for (const char* name : METHODS)
    EXPECT_TRUE(rt::getProperty(v, name).isFunction()) << name;
  // The helpers that need nothing built answer through the method table.
  const rt::Value nearly[] = {rt::Value(1.04), rt::Value(1.0), rt::Value(0.5)};
  // 1.04 rounds to 1.0, so the difference is 0 and lies within the tolerance of 0.5 passed as the
  // third argument.
  EXPECT_EQ(rt::callMethod(v, "NearlyEquals", nearly).toString(), "true");
  const rt::Value time[] = {rt::Value(0)};
  // Nothing has been generated or recorded in this state, so no entry matches and the answer is
  // -1.
  EXPECT_EQ(rt::callMethod(v, "findByTimeIndex", time).toString(), "-1");
  rt::callMethod(v, "focusIn", {});
  state->destroy();
}

TEST_F(ShapeTest, NearlyEqualsRoundsToOneDecimalBeforeComparing) {
  rt::Ref<PlayState> state = rt::New<PlayState>();
  // The raw difference is 9.92, which would pass under the default tolerance of 10. Rounding first
  // makes it 10, and the comparison is strict, so the result is false.
  EXPECT_FALSE(state->NearlyEquals(100.04, 109.96));  // 100.0 and 110.0 differ by exactly 10
  // Here the rounded difference is 9.9, just inside the default tolerance.
  EXPECT_TRUE(state->NearlyEquals(100.0, 109.9));
  EXPECT_TRUE(state->NearlyEquals(1.04, 1.0, 0.5));
  state->destroy();
}

TEST_F(ShapeTest, SortByShitOrdersByTime) {
  rt::Ref<PlayState> state = rt::New<PlayState>();
  rt::Ref<game::Note> a = rt::New<game::Note>(100, 0);
  rt::Ref<game::Note> b = rt::New<game::Note>(100, 1);
  rt::Ref<game::Note> c = rt::New<game::Note>(200, 1);
  // Both notes are at 100 ms in different lanes. Lanes don't break the tie, so code that sorts
  // with this must not count on an order among notes of equal time.
  EXPECT_EQ(state->sortByShit(a, b), 0);
  // A negative result puts the earlier note first, which gives ascending times.
  EXPECT_EQ(state->sortByShit(a, c), -1);
  EXPECT_EQ(state->sortByShit(c, a), 1);
  state->destroy();
}

TEST_F(ShapeTest, RemoveObjectLeavesASlotThatTheNextAddFills) {
  rt::Ref<PlayState> state = rt::New<PlayState>();
  rt::Ref<gx::GxBasic> a = rt::New<gx::GxBasic>();
  rt::Ref<gx::GxBasic> b = rt::New<gx::GxBasic>();
  rt::Ref<gx::GxBasic> c = rt::New<gx::GxBasic>();
  state->addObject(a);
  state->addObject(b);
  state->removeObject(a);
  // The length still counts the emptied slot. That keeps b at index 1, so indexes taken before a
  // removal stay valid.
  EXPECT_EQ(state->length, 2);
  EXPECT_EQ(state->memberAt(0), nullptr);
  state->addObject(c);
  // The newcomer takes the first empty slot and so stands ahead of b, although it was added later;
  // appending would have made the length 3.
  EXPECT_EQ(state->memberAt(0), c.get());
  EXPECT_EQ(state->memberAt(1), b.get());
  state->destroy();
}

}  // namespace

// Actors by name, script sprites, singer swaps and the note functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/GxG.h"
#include "engine/render/GxCamera.h"
#include "game/modchart/ModchartState.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "tests/game/modchart/ModchartFixture.h"
#include "tests/game/play/PlayAccess.h"

namespace {

using game::ModchartState;
using game::PlayState;
using gametest::ScoreIn;
using gametest::StageIn;

// Works on a script that is already running: tests reach the host functions from Lua through
// run(), or call host directly.
class ActorTest : public gametest::ModchartTest {
 protected:
  void SetUp() override {
    ModchartTest::SetUp();
    // An empty script is enough, because the tests send their Lua later, as separate chunks.
    start("");
  }
  // Finds a member by identity, not by value. Tests compare two results to see which object comes
  // first in the state, and read -1 as "no longer a member".
  int32_t indexOf(gx::GxBasic* member) {
    for (int32_t i = 0; i < state->length; ++i)
      if (state->memberAt(i) == member) return i;
    return -1;
  }
  // Returns a bare pointer that holds no reference, so use it only while the map or the state
  // still keeps the sprite.
  gx::GxSprite* scriptSprite(const std::string& name) {
    return ModchartState::luaSprites->get(name).as<gx::GxSprite>();
  }
  // pcall of a statement: "" or the error text.
  std::string failure(const std::string& call) {
    // The chunk itself has to end with 0 even when the call fails, since pcall catches the error
    // inside it. okCall and errCall are globals so that they can still be read once the chunk has
    // ended.
    EXPECT_EQ(run("okCall, errCall = pcall(function() " + call + " end)"), 0);
    return global("okCall").asBool() ? std::string() : global("errCall").toString();
  }
};

// One sprite is registered as both "dad" and "4" to show what wins: the stage's dad comes before a
// script sprite of that name, but the script sprite comes before strum arrow 4. Names are
// case-sensitive, so "Dad" finds nothing.
TEST_F(ActorTest, TheLookupOrder) {
  rt::Ref<gx::GxSprite> named = rt::New<gx::GxSprite>(5, 5);
  ModchartState::luaSprites->set("dad", rt::Value(named));
  ModchartState::luaSprites->set("4", rt::Value(named));
  EXPECT_EQ(host->getActorByName("dad").asObject(), dad.get());
  EXPECT_EQ(host->getActorByName("Dad").asObject(), nullptr);
  EXPECT_EQ(host->getActorByName("4").asObject(), named.get());
  // Text that names nothing else is read as an arrow index from its leading digits, so "6abc"
  // still gives arrow 6.
  gx::GxSprite* six = game::NoteLanes::strumLineNotes->memberAt(6);
  for (const char* id : {"6", "06", "6abc"}) EXPECT_EQ(host->getActorByName(id).asObject(), six) << id;
  // A Lua number works in place of a name, and its fraction is dropped: 6.9 finds arrow 6.
  ASSERT_EQ(run("a = getActorX(6); b = getActorX(6.9)"), 0);
  EXPECT_EQ(global("a"), rt::Value(six->x));
  EXPECT_EQ(global("b"), rt::Value(six->x));
  // A camera can be an actor too. The angle is cut to a whole number, 30.7 to 30.
  ASSERT_EQ(run("setActorAngle(30.7, 'camHUD')"), 0);
  EXPECT_EQ(StageIn::camHUD(*state)->angle, 30);
  EXPECT_EQ(host->getActorByName("girlfriend").asObject(), gf.get());
}

TEST_F(ActorTest, MissingActorsAndPropertiesAreLuaErrors) {
  // No note has been added here, so the note indexes 0 and 3 are missing. A name that resolves can
  // fail as well: camHUD takes an angle in TheLookupOrder, but not a velocity.
  for (const char* call : {"setActorX(1, 'nobody')", "getActorX('nobody')", "setActorX(1, 'health')",
                           "playActorAnimation('4', 'idle')", "setActorScale(2, 'nobody')",
                           "getRenderedNoteX(0)", "isParentSustain(3)", "setActorVelocityX(1, 'camHUD')"}) {
    SCOPED_TRACE(call);
    EXPECT_NE(failure(call), "");
  }
  // The whole text is compared, so the host's message must reach the script with no position put
  // in front of it.
  EXPECT_EQ(failure("setRenderedNotePos(1, 2, 0)"),
            "error! you cannot set a rendered notes position when it doesnt exist! ID: 0");
  // An error caught by pcall must not cost the song its interpreter.
  EXPECT_TRUE(ModchartState::lua);
}

TEST_F(ActorTest, ActorWritesRunTheSetters) {
  // The values lie outside what the fields may hold: alpha 2 ends as 1, and 0.5 counts as false
  // for a flag.
  ASSERT_EQ(run("setActorAlpha(2, 'dad'); setActorFlipX(0.5, 'boyfriend'); setActorFlipY(true, 'girlfriend')"), 0);
  EXPECT_EQ(dad->alpha, 1);
  EXPECT_FALSE(bf->flipX);
  EXPECT_TRUE(gf->flipY);
  // Velocity is cut toward zero, so -3.7 becomes -3 and not -4.
  ASSERT_EQ(run("setActorFlipX(true, 'boyfriend'); setActorVelocityY(-3.7, 'dad'); setActorDragX(9, 'dad')"), 0);
  EXPECT_TRUE(bf->flipX);
  EXPECT_EQ(dad->velocity->y, -3);
  EXPECT_EQ(dad->drag->x, 9);
  ASSERT_EQ(run("playActorAnimation('dad', 'singUP')"), 0);
  EXPECT_EQ(dad->calls.back(), "singUP");
}

TEST_F(ActorTest, ScriptSpritesShrinkToTheScreen) {
  // Each row is name, image size, expected size. One factor serves both sides: 2560 wide needs
  // 1280 / 2560 = 0.5, giving 1280x360, and 1440 high needs 720 / 1440 = 0.5, giving 360x720. An
  // image that fits is not enlarged.
  const std::tuple<const char*, int32_t, int32_t, int32_t, int32_t> table[] = {
      {"wide", 2560, 720, 1280, 360}, {"small", 400, 300, 400, 300}, {"tall", 720, 1440, 360, 720}};
  for (const auto& [name, w, h, sw, sh] : table) {
    SCOPED_TRACE(name);
    writePng(name, w, h);
    ASSERT_EQ(run(std::string("r = makeSprite('") + name + "', '" + name + "', false)"), 0);
    EXPECT_EQ(global("r"), rt::Value(name));
    gx::GxSprite* s = scriptSprite(name);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->width, sw);
    EXPECT_EQ(s->height, sh);
    // With false as the third argument the sprite comes after dad in the state; true, used below
    // for "back", puts it before all three singers.
    EXPECT_GT(indexOf(s), indexOf(dad.get()));
  }
  ASSERT_EQ(run("makeSprite('small', 'back', true)"), 0);
  gx::GxSprite* back = scriptSprite("back");
  EXPECT_LT(indexOf(back), indexOf(gf.get()));
  EXPECT_LT(indexOf(back), indexOf(dad.get()));
  EXPECT_LT(indexOf(back), indexOf(bf.get()));
  // Scaling reads the unchanged hitbox width: twice is once; 0 leaves it.
  ASSERT_EQ(run("setActorScale(2, 'small'); setActorScale(2, 'small')"), 0);
  EXPECT_EQ(scriptSprite("small")->scale->x, 2);
  ASSERT_EQ(run("setActorScale(0, 'back')"), 0);
  EXPECT_EQ(back->scale->x, 1);
  // Destroying takes the sprite out of the state but leaves its name in luaSprites, so getActorX
  // still answers 0 instead of raising an error. An unknown name gives false.
  ASSERT_EQ(run("d = destroySprite('small'); nd = destroySprite('none'); x = getActorX('small')"), 0);
  EXPECT_EQ(global("d"), rt::Value(true));
  EXPECT_EQ(global("nd"), rt::Value(false));
  EXPECT_EQ(global("x"), rt::Value(0));
  EXPECT_EQ(indexOf(scriptSprite("small")), -1);
}

TEST_F(ActorTest, SpriteImagesStayInsideTheGamesFolders) {
  writePng("ok", 4, 4);
  std::ofstream("/tmp/gx-outside.png") << "not a png";
  // "link" is an ordinary name inside the song's folder, but the file it resolves to lies outside.
  std::filesystem::create_symlink("/tmp/gx-outside.png", songDir() / "link.png");
  // The C++ literal holds two backslashes, which Lua reads as one, so the name tried is a, one
  // backslash, b.
  for (const char* image : {"../x", "/tmp/gx-outside", "a\\\\b", "C:x", "link", "missing"}) {
    SCOPED_TRACE(image);
    EXPECT_NE(failure(std::string("makeSprite('") + image + "', 'bad', false)"), "");
    // A refused image must leave no entry behind under the sprite's name.
    EXPECT_FALSE(ModchartState::luaSprites->find("bad"));
  }
  // The control case: a plain name with a real image passes through the same call.
  EXPECT_EQ(failure("makeSprite('ok', 'good', false)"), "");
  for (const char* video : {"../../x", "/tmp/x", "a\\\\b"}) {
    SCOPED_TRACE(video);
    EXPECT_NE(failure(std::string("initBackgroundVideo('") + video + "')"), "");
  }
  EXPECT_FALSE(StageIn::useVideo(*state));
  EXPECT_TRUE(ModchartState::lua);
  std::filesystem::remove("/tmp/gx-outside.png");
}

TEST_F(ActorTest, ASwappedSingerKeepsThePlace) {
  dad->x = 123;
  dad->y = 45;
  ASSERT_EQ(run("changeDadCharacter('spooky')"), 0);
  ASSERT_TRUE(game::PlayStage::dad);
  // The fixture's dad still refers to the old singer, so old and new can be told apart after the
  // swap.
  EXPECT_NE(game::PlayStage::dad.get(), dad.get());
  EXPECT_EQ(game::PlayStage::dad->x, 123);
  EXPECT_EQ(game::PlayStage::dad->y, 45);
  EXPECT_EQ(indexOf(dad.get()), -1);
  // The new singer takes over the position but not the old place in the member list: it comes
  // after bf.
  EXPECT_GT(indexOf(game::PlayStage::dad.get()), indexOf(bf.get()));
}

TEST_F(ActorTest, NoteFunctions) {
  // Script indexes follow the order of adding: note 0 is at 100 in lane 2, note 1 is the sustain
  // at 200 that follows it.
  rt::Ref<game::Note> first = addNote(100, 2, true);
  rt::Ref<game::Note> second = addNote(200, 1, false, first, true);
  ASSERT_EQ(run("n = getRenderedNotes(); any = anyNotes(); t = getRenderedNoteType(0); h = getRenderedNoteHit(1);"
                "s = isSustain(1); st = getRenderedNoteStrumtime(1); cx = getRenderedNoteCalcX(0);"
                "setRenderedNotePos(7, 8, 1); setRenderedNoteScale(20, 30)"), 0);
  EXPECT_EQ(global("n"), rt::Value(2));
  EXPECT_EQ(global("any"), rt::Value(true));
  EXPECT_EQ(global("t"), rt::Value(2));
  EXPECT_EQ(global("h"), rt::Value(false));
  EXPECT_EQ(global("s"), rt::Value(true));
  EXPECT_EQ(global("st"), rt::Value(200));
  // The calculated X of note 0 is that of the player's arrow in its lane, 2.
  EXPECT_EQ(global("cx"), rt::Value(game::NoteLanes::playerStrums->memberAt(2)->x));
  EXPECT_TRUE(second->modifiedByLua);
  EXPECT_EQ(second->x, 7);
  EXPECT_EQ(second->y, 8);
  // Two arguments: a width and a height for note 0.
  EXPECT_TRUE(first->modifiedByLua);
  // The 20 is a width in pixels, so the stored scale is 20 / frameWidth; multiplying back may be
  // off by a rounding error.
  EXPECT_NEAR(first->scale->x * first->frameWidth, 20, 1e-9);
}

// An object such as camHUD and an unknown name both read as nil, so a script cannot tell them
// apart, and neither raises an error.
TEST_F(ActorTest, GetPropertyReadsPlainValues) {
  ScoreIn::health(*state) = 1.25;
  ASSERT_EQ(run("h = getProperty('health'); c = getProperty('camHUD'); n = getProperty('nope')"), 0);
  EXPECT_EQ(global("h"), rt::Value(1.25));
  EXPECT_TRUE(global("c").isNull());
  EXPECT_TRUE(global("n").isNull());
}

}  // namespace

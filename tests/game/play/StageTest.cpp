// The stage table: per stage name, the stage it reports, the zoom and the
// scenery added in drawing order.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/GxG.h"
#include "engine/sound/SoundFrontEnd.h"
#include "game/data/PlayStateChangeables.h"
#include "game/play/BackgroundDancer.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/Character.h"
#include "game/play/NoteLanes.h"
#include "game/play/PlayStage.h"
#include "game/play/SongSetup.h"
#include "game/play/StageBuilder.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "tests/game/play/PlayAccess.h"
#include "tests/game/play/PlayFixture.h"

namespace {

using game::PlayState;
using gametest::StageIn;

// Builds a play state per stage name, by way of a chart that names the stage, and checks what the
// creation leaves behind. The scenery test turns the state's members into text rows and holds them
// against the STAGES table. The other tests fetch single pieces through StageIn and ask whether
// they exist and whether the state draws them, two different things when distractions are off.
// Settings are read during creation, so each test writes them before it calls onStage. The
// reported stage name lives in the shared song setup, not in the state, and outlasts it.
class StageTest : public gametest::PlayTest {
 protected:
  // The state's scenery: the members before the girlfriend, each as
  // "asset-or-class x,y scroll".
  static std::vector<std::string> scenery(PlayState& state) {
    std::vector<std::string> rows;
    const std::vector<std::string> names = memberNames(state);
    for (int32_t i = 0; i < state.length; ++i) {
      gx::GxBasic* m = state.memberAt(i);
      // The girlfriend is found by pointer and ends the listing, so members added after her, such
      // as the other characters and the notes, never reach the rows.
      if (m == game::PlayStage::gf.get()) break;
      std::ostringstream row;
      row << names[size_t(i)];
      // A group is no GxObject and has no place of its own, so its row is the class name alone,
      // like the "gx.group.GxTypedGroup" rows of the table.
      if (auto* o = dynamic_cast<gx::GxObject*>(m))
        row << " " << rt::numberToString(o->x) << "," << rt::numberToString(o->y) << " "
            << rt::numberToString(o->scrollFactor->x) << "," << rt::numberToString(o->scrollFactor->y);
      rows.push_back(row.str());
    }
    return rows;
  }
  rt::Ref<PlayState> onStage(const std::string& stage, const std::string& song = "x") {
    // The stage name is pasted into the chart's JSON as it stands: "limo" becomes "stage": "limo".
    // A name with a quote in it would break the chart.
    game::songSetup().setSong(chartOf(song, R"("stage": ")" + stage + "\""));
    return created();
  }
};

// One stage: the name the chart asks for, the name the song setup then reports, the camera's
// default zoom and the expected scenery. The two names differ for "halloween" (reported as
// "spooky"), "splitX" ("split") and "nowhere", an unknown name that falls back to "stage".
struct StageCase {
  const char* name;
  const char* curStage;
  double zoom;
  // Each row is the start of the real row, in drawing order from back to front. It may stop early
  // where the rest is not fixed.
  std::vector<std::string> scenery;
};

// The limo's car row stops after "-12600," because its height is random, and the school's rows
// stop after the asset. A piece added, removed or moved in the drawing order has to change here
// too.
const std::vector<StageCase> STAGES = {
    {"halloween", "spooky", 1.05, {"week2:assets/week2/images/halloween_bg.png -200,-100 1,1"}},
    {"limo",
     "limo",
     0.9,
     {"week4:assets/week4/images/limo/limoSunset.png -120,-50 0.1,0.1",
      "week4:assets/week4/images/limo/bgLimo.png -200,480 0.4,0.4", "gx.group.GxTypedGroup",
      // The car is parked at creation, at a drawn height.
      "week4:assets/week4/images/limo/fastCarLol.png -12600,"}},
    {"mall",
     "mall",
     0.8,
     {"week5:assets/week5/images/christmas/bgWalls.png -1000,-500 0.2,0.2",
      "week5:assets/week5/images/christmas/upperBop.png -240,-90 0.33,0.33",
      "week5:assets/week5/images/christmas/bgEscalator.png -1100,-600 0.3,0.3",
      "week5:assets/week5/images/christmas/christmasTree.png 370,-250 0.4,0.4",
      "week5:assets/week5/images/christmas/bottomBop.png -300,140 0.9,0.9",
      "week5:assets/week5/images/christmas/fgSnow.png -600,700 1,1",
      "week5:assets/week5/images/christmas/santa.png -840,150 1,1"}},
    {"mallEvil",
     "mallEvil",
     1.05,
     {"week5:assets/week5/images/christmas/evilBG.png -400,-500 0.2,0.2",
      "week5:assets/week5/images/christmas/evilTree.png 300,-300 0.2,0.2",
      "week5:assets/week5/images/christmas/evilSnow.png -200,700 1,1"}},
    {"philly",
     "philly",
     1.05,
     {"week3:assets/week3/images/philly/sky.png -100,0 0.1,0.1",
      "week3:assets/week3/images/philly/city.png -10,0 0.3,0.3", "gx.group.GxTypedGroup",
      "week3:assets/week3/images/philly/behindTrain.png -40,50 1,1",
      "week3:assets/week3/images/philly/train.png 2000,360 1,1",
      "week3:assets/week3/images/philly/street.png -40,50 1,1"}},
    {"school",
     "school",
     1.05,
     {"week6:assets/week6/images/weeb/weebSky.png", "week6:assets/week6/images/weeb/weebSchool.png",
      "week6:assets/week6/images/weeb/weebStreet.png", "week6:assets/week6/images/weeb/weebTreesBack.png",
      "week6:assets/week6/images/weeb/weebTrees.png", "week6:assets/week6/images/weeb/petals.png",
      "game.play.BackgroundGirls"}},
    {"schoolEvil",
     "schoolEvil",
     1.05,
     {"week6:assets/week6/images/weeb/animatedEvilSchool.png 400,200 0.8,0.9", "gx.addons.effects.GxTrail"}},
    {"split",
     "split",
     1,
     {"week7:assets/week7/images/paper/splitbg.png", "week7:assets/week7/images/paper/splitStatic.png"}},
    {"splitStatic", "splitStatic", 1, {"week7:assets/week7/images/paper/splitStatic.png"}},
    {"splitX",
     "split",
     1,
     {"week7:assets/week7/images/paper/splitX.png", "week7:assets/week7/images/paper/splitStaticX.png"}},
    {"stage",
     "stage",
     0.9,
     {"shared:assets/shared/images/stageback.png -600,-200 0.9,0.9",
      "shared:assets/shared/images/stagefront.png -650,600 0.9,0.9",
      "shared:assets/shared/images/stagecurtains.png -500,-300 1.3,1.3"}},
    {"nowhere",
     "stage",
     0.9,
     {"shared:assets/shared/images/stageback.png -600,-200 0.9,0.9",
      "shared:assets/shared/images/stagefront.png -650,600 0.9,0.9",
      "shared:assets/shared/images/stagecurtains.png -500,-300 1.3,1.3"}},
};

TEST_F(StageTest, EveryStageReportsItsNameZoomAndScenery) {
  setSetting("distractions", rt::Value(true));
  for (const StageCase& c : STAGES) {
    SCOPED_TRACE(c.name);
    rt::Ref<PlayState> state = onStage(c.name);
    EXPECT_EQ(game::songSetup().curStage, c.curStage);
    EXPECT_EQ(StageIn::defaultCamZoom(*state), c.zoom);
    std::vector<std::string> got = scenery(*state);
    // Rows given without a place compare by asset only.
    ASSERT_EQ(got.size(), c.scenery.size());
    // The real row is cut to the length of the expected one, so only that beginning counts. A real
    // row that is shorter stays whole and fails the comparison. The size check before the loop
    // keeps both indexes in range.
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_EQ(got[i].substr(0, c.scenery[i].size()), c.scenery[i]) << i;
  }
}

TEST_F(StageTest, TheHauntedHouseFlagsAndTheSplitStatic) {
  setSetting("distractions", rt::Value(true));
  rt::Ref<PlayState> spooky = onStage("halloween");
  EXPECT_TRUE(StageIn::halloweenLevel(*spooky));
  EXPECT_TRUE(StageIn::isHalloween(*spooky));
  ASSERT_TRUE(StageIn::halloweenBG(*spooky));
  // The lightning strike plays this animation by name, so it has to exist from creation on.
  EXPECT_TRUE(StageIn::halloweenBG(*spooky)->animation->getByName("lightning"));
  for (const char* name : {"split", "splitX"}) {
    SCOPED_TRACE(name);
    rt::Ref<PlayState> split = onStage(name);
    ASSERT_TRUE(StageIn::splst(*split));
    // The static is made with the stage but starts hidden, for both variants of the background.
    EXPECT_FALSE(StageIn::splst(*split)->visible);
    EXPECT_EQ(StageIn::splst(*split)->scale->x, 0.675);
  }
}

TEST_F(StageTest, WithoutDistractionsTheOptionalPiecesExistUnshown) {
  setSetting("distractions", rt::Value(false));
  rt::Ref<PlayState> philly = onStage("philly");
  // Looks for the very object among the state's direct members. A piece that sits inside a group
  // would not be found.
  auto added = [](PlayState& s, gx::GxBasic* b) {
    for (int32_t i = 0; i < s.length; ++i)
      if (s.memberAt(i) == b) return true;
    return false;
  };
  ASSERT_TRUE(StageIn::phillyCityLights(*philly));
  EXPECT_EQ(StageIn::phillyCityLights(*philly)->length, 5);
  EXPECT_FALSE(added(*philly, StageIn::phillyCityLights(*philly).get()));
  EXPECT_FALSE(StageIn::phillyCityLights(*philly)->memberAt(0)->visible);
  ASSERT_TRUE(StageIn::phillyTrain(*philly));
  EXPECT_FALSE(added(*philly, StageIn::phillyTrain(*philly).get()));
  ASSERT_TRUE(StageIn::trainSound(*philly));
  // The train's sound is registered in the sound front end's list although the train itself is not
  // drawn. The walk hands out references, so the match is by address.
  bool listed = false;
  gx::GxSound* train = StageIn::trainSound(*philly).get();
  gx::GxG::sound->list->walkMembers([&](gx::GxSound& s) { listed = listed || &s == train; });
  EXPECT_TRUE(listed);

  rt::Ref<PlayState> limo = onStage("limo");
  // The dancers are the exception: without distractions their group is not even made, so code that
  // uses it must expect null. The car exists but is not drawn, and the limo itself is drawn either
  // way.
  EXPECT_FALSE(StageIn::grpLimoDancers(*limo));
  ASSERT_TRUE(StageIn::fastCar(*limo));
  EXPECT_FALSE(added(*limo, StageIn::fastCar(*limo).get()));
  EXPECT_TRUE(added(*limo, StageIn::limo(*limo).get()));

  rt::Ref<PlayState> mall = onStage("mall");
  for (gx::GxSprite* s :
       {StageIn::upperBoppers(*mall).get(), StageIn::bottomBoppers(*mall).get(), StageIn::santa(*mall).get()}) {
    ASSERT_TRUE(s);
    EXPECT_FALSE(added(*mall, s));
  }
  rt::Ref<PlayState> school = onStage("school");
  ASSERT_TRUE(StageIn::bgGirls(*school));
  EXPECT_FALSE(added(*school, StageIn::bgGirls(*school).get()));
}

TEST_F(StageTest, TheLimoDancersStandOnTheLimo) {
  setSetting("distractions", rt::Value(true));
  rt::Ref<PlayState> limo = onStage("limo");
  ASSERT_TRUE(StageIn::grpLimoDancers(*limo));
  ASSERT_EQ(StageIn::grpLimoDancers(*limo)->length, 5);
  for (int32_t i = 0; i < 5; ++i) {
    gx::GxObject* d = StageIn::grpLimoDancers(*limo)->memberAt(i);
    // The five stand 370 apart, at 130, 500, 870, 1240 and 1610. Their scroll factor of 0.4 equals
    // that of bgLimo.png, so they stay put on its roof while the camera moves.
    EXPECT_EQ(d->x, 130 + 370 * i);
    EXPECT_EQ(d->y, 80);
    EXPECT_EQ(d->scrollFactor->x, 0.4);
  }
}

// The frightened dance is drawn from the frames of the dissuaded crowd.
bool scared(game::BackgroundGirls& girls) {
  // A search that may only match at position 0 is a starts-with test, which ignores what follows
  // in the frame name. Without a current frame the name is empty and the answer is false.
  return girls.animation->get_frameName().value_or("").rfind("BG fangirls dissuaded", 0) == 0;
}

TEST_F(StageTest, TheSchoolIsSizedFromTheSkyAndItsGirlsAreScaredOnlyForRoses) {
  setSetting("distractions", rt::Value(true));
  rt::Ref<PlayState> school = onStage("school");
  gx::GxSprite* sky = school->memberAt(0) ? dynamic_cast<gx::GxSprite*>(school->memberAt(0)) : nullptr;
  // The indexes follow the school's rows in STAGES: 4 is weebTrees.png and 3 is weebTreesBack.png.
  // A new piece further back would shift them.
  gx::GxSprite* backTrees = dynamic_cast<gx::GxSprite*>(school->memberAt(4));
  gx::GxSprite* frontTrees = dynamic_cast<gx::GxSprite*>(school->memberAt(3));
  ASSERT_TRUE(sky && backTrees && frontTrees);
  const double w = sky->width;  // the sky's width after sizing: int(frame width × 6)
  EXPECT_EQ(w, std::trunc(sky->frameWidth * 6));
  // Both tree layers are sized from the sky's final width. A sky frame 300 wide, for example,
  // gives 1800, then 2520 and 1440 for the trees. The tolerance of 1 covers a product truncated
  // just below a whole number.
  EXPECT_NEAR(backTrees->width, std::trunc(w * 1.4), 1);
  EXPECT_NEAR(frontTrees->width, std::trunc(w * 0.8), 1);
  EXPECT_FALSE(scared(*StageIn::bgGirls(*school)));
  EXPECT_EQ(StageIn::bgGirls(*school)->scrollFactor->x, 0.9);

  // The temporary state lives until the end of the statement, so the girls are still there when
  // their frame is read.
  EXPECT_TRUE(scared(*StageIn::bgGirls(*onStage("school", "Roses"))));
  setSetting("distractions", rt::Value(false));
  // With distractions off the girls are still made, but even this song leaves them in their normal
  // dance.
  EXPECT_FALSE(scared(*StageIn::bgGirls(*onStage("school", "Roses"))));
}

// The evil school's two waves: made with their settings and shown by
// nothing (the stage's scenery above lists no effect sprite).
TEST_F(StageTest, TheEvilSchoolsTwoWavesDifferOnlyInSpeed) {
  const auto waves = game::StageBuilder::makeSchoolWaves();
  const double speeds[] = {3, 5};
  // The speeds are read by the same index, so the two lists must stay equally long.
  for (size_t i = 0; i < waves.size(); ++i) {
    SCOPED_TRACE(i);
    // Wrapped as a runtime value, the effect is read by property name, and its enum settings
    // compare as text.
    const rt::Value w(waves[i]);
    EXPECT_EQ(rt::getProperty(w, "mode").toString(), "ALL");
    EXPECT_EQ(rt::getProperty(w, "direction").toString(), "HORIZONTAL");
    EXPECT_EQ(rt::getProperty(w, "strength").asNumber(), 2);
    EXPECT_EQ(rt::getProperty(w, "center").asNumber(), -1);
    EXPECT_EQ(rt::getProperty(w, "wavelength").asNumber(), 2);
    EXPECT_EQ(rt::getProperty(w, "speed").asNumber(), speeds[i]);
    EXPECT_TRUE(rt::getProperty(w, "active").asBool());
  }
}

TEST_F(StageTest, OptimizeBuildsNothingAndKeepsTheLastStage) {
  // Only the stage name left in the shared song setup matters here; the state itself is dropped at
  // once.
  onStage("limo");
  setSetting("optimize", rt::Value(true));
  rt::Ref<PlayState> bare = onStage("mall");
  EXPECT_EQ(game::songSetup().curStage, "limo");
  EXPECT_FALSE(StageIn::upperBoppers(*bare));
  // The strum line notes come first among the members, so neither scenery nor characters were
  // added before them.
  EXPECT_EQ(bare->memberAt(0), game::NoteLanes::strumLineNotes.get());
}

}  // namespace

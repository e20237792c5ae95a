// The play state's small sprites and effect: health icons, the school
// crowd and the wave effect's parameters (its coordinate function too).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/GxTypedSpriteGroup.h"
#include "game/play/BackgroundGirls.h"
#include "game/play/HealthIcon.h"
#include "game/play/WiggleEffect.h"
#include "runtime/Reflect.h"
#include "tests/game/play/PlayProbe.h"
#include "tests/game/play/access/WiggleEffectAccess.h"

using gametest::WiggleEffectAccess;

namespace {

using game::WiggleEffect;
using game::WiggleEffectType;
using game::WiggleShader;

// Runs on PlayTest's SetUp and TearDown as they stand. What it adds is a way to read back what the
// wave effect has sent to its shader.
class PiecesTest : public gametest::PlayTest {
 protected:
  // Takes the first number of the named parameter's array. A name the shader does not have and a
  // parameter not yet given an array both come back as a null Value, so isNull() below means
  // "nothing sent", while a value of 0 means that 0 was sent.
  static rt::Value param(WiggleEffect& e, const char* name) {
    platform::ShaderParameter* p = WiggleEffectAccess::shader(e)->param(name);
    auto* values = p ? p->value.as<rt::Array>() : nullptr;
    return values ? values->get(0) : rt::Value();
  }
};

TEST_F(PiecesTest, IconsShowTheirCellsFacesAndSmoothing) {
  rt::Ref<game::HealthIcon> dad = rt::New<game::HealthIcon>("dad");
  EXPECT_EQ(dad->frameWidth, 150);
  // frameIndex counts cells of the whole sheet and curFrame counts within the icon's own
  // animation: curFrame 0 is cell 12 here, and moving to curFrame 1 gives cell 13.
  EXPECT_EQ(dad->animation->frameIndex, 12);
  EXPECT_FALSE(dad->animation->get_curAnim()->flipX);
  EXPECT_TRUE(dad->antialiasing);
  dad->animation->get_curAnim()->set_curFrame(1);
  EXPECT_EQ(dad->animation->frameIndex, 13);  // the losing face
  EXPECT_EQ(dad->scrollFactor->x, 0);

  // The second argument mirrors the icon through its animation's flipX; left out, as for "dad"
  // above, the picture is not flipped.
  rt::Ref<game::HealthIcon> bf = rt::New<game::HealthIcon>("bf", true);
  EXPECT_EQ(bf->animation->frameIndex, 0);
  EXPECT_TRUE(bf->animation->get_curAnim()->flipX);
  for (const char* pixel : {"senpai", "spirit", "bf-pixel"}) {
    rt::Ref<game::HealthIcon> icon = rt::New<game::HealthIcon>(pixel);
    EXPECT_FALSE(icon->antialiasing) << pixel;
  }
  // An unknown name still builds an icon, but one with no current animation, so code that takes
  // names from data has to check get_curAnim() before using it.
  EXPECT_FALSE(rt::New<game::HealthIcon>("nobody")->animation->get_curAnim());
}

TEST_F(PiecesTest, AnIconFollowsItsTrackedSprite) {
  rt::Ref<game::HealthIcon> icon = rt::New<game::HealthIcon>("gf");
  rt::Ref<gx::GxSprite> text = rt::New<gx::GxSprite>(50, 80);
  text->makeGraphic(120, 20);
  icon->sprTracker = text;
  icon->update(0);
  // The icon sits to the right of what it tracks: x is 50 + 120 + 10 = 180, and y is 80 - 30 = 50.
  EXPECT_EQ(icon->x, 180);
  EXPECT_EQ(icon->y, 50);
  // A song name is a sprite group: its width is its letters' extent.
  rt::Ref<gx::GxTypedSpriteGroup> name = rt::New<gx::GxTypedSpriteGroup>(50, 80);
  // The letters stand at the group's own origin and are as wide as the graphic above, so the group
  // has to give the same 180 and 50. A group whose width did not follow its members would put the
  // icon elsewhere.
  rt::Ref<gx::GxSprite> letters = rt::New<gx::GxSprite>();
  letters->makeGraphic(120, 20);
  name->add(letters);
  icon->sprTracker = name;
  icon->update(0);
  EXPECT_EQ(icon->x, 180);
  EXPECT_EQ(icon->y, 50);
}

TEST_F(PiecesTest, TheGirlsAlternateAndCanBeScared) {
  rt::Ref<game::BackgroundGirls> girls = rt::New<game::BackgroundGirls>(10, 20);
  // Construction already leaves danceLeft playing, which is why the first dance() below goes to
  // the right.
  EXPECT_EQ(*girls->animation->get_name(), "danceLeft");
  std::vector<std::string> steps;
  for (int i = 0; i < 3; ++i) {
    girls->dance();
    steps.push_back(*girls->animation->get_name());
    // Each step starts its animation from the first frame rather than carrying on from where the
    // other side stood.
    EXPECT_EQ(girls->animation->get_curAnim()->curFrame, 0);
  }
  EXPECT_EQ(steps, (std::vector<std::string>{"danceRight", "danceLeft", "danceRight"}));
  EXPECT_EQ(girls->animation->getByName("danceLeft")->frames->length(), 14);
  EXPECT_EQ(girls->animation->getByName("danceRight")->frames->length(), 15);

  rt::Ref<game::BackgroundGirls> scared = rt::New<game::BackgroundGirls>();
  scared->getScared();
  // getScared() also takes a dance step: from the danceLeft of construction it lands on
  // danceRight, now with the other set of frames.
  EXPECT_EQ(*scared->animation->get_name(), "danceRight");
  // rfind with a start of 0 matches only at the beginning, so this is a prefix test. With no frame
  // name the empty string gives npos and the check fails cleanly.
  EXPECT_EQ(scared->animation->get_frameName().value_or("").rfind("BG fangirls dissuaded", 0), 0u);
}

TEST_F(PiecesTest, TheWaveSendsItsSettingsByNameAndCountsTime) {
  rt::Ref<WiggleEffect> e = rt::New<WiggleEffect>();
  EXPECT_EQ(param(*e, "uTime").asNumber(), 0);
  EXPECT_TRUE(param(*e, "effectType").isNull());  // the constructor runs no setter
  EXPECT_TRUE(param(*e, "uWaveAmplitude").isNull());
  // Setting by name has to run the setter as a C++ call does; writing the field alone would leave
  // the shader's parameter null.
  rt::setProperty(rt::Value(e), "effectType", rt::toValue(WiggleEffectType::FLAG));
  EXPECT_EQ(param(*e, "effectType").asNumber(), 4);
  // A value outside the five enumerators is sent as -1, the type for which the coordinate function
  // below shifts nothing.
  e->set_effectType(WiggleEffectType(9));
  EXPECT_EQ(param(*e, "effectType").asNumber(), -1);
  e->set_effectType(WiggleEffectType::DREAMY);
  EXPECT_EQ(param(*e, "effectType").asNumber(), 0);
  rt::setProperty(rt::Value(e), "waveSpeed", rt::Value(2.0));
  e->set_waveFrequency(5);
  e->set_waveAmplitude(0.1);
  EXPECT_EQ(param(*e, "uSpeed").asNumber(), 2);
  EXPECT_EQ(param(*e, "uFrequency").asNumber(), 5);
  EXPECT_EQ(param(*e, "uWaveAmplitude").asNumber(), 0.1);
  // The amounts add up unscaled: 250 + 250 reads 500.
  e->update(250);
  e->update(250);
  EXPECT_EQ(param(*e, "uTime").asNumber(), 500);
  // The order of the names is the number the shader gets, DREAMY 0 to FLAG 4, so reordering the
  // enum would change which shape is drawn.
  const auto& names = rt::EnumTraits<WiggleEffectType>::info().names();
  EXPECT_EQ(names, (std::vector<std::string>{"DREAMY", "WAVY", "HEAT_WAVE_HORIZONTAL", "HEAT_WAVE_VERTICAL", "FLAG"}));
}

TEST_F(PiecesTest, TheCoordinateFunctionShiftsByShape) {
  struct Case {
    int32_t type;
    double x, y;
  };
  const double t = 0.5, s = 2, f = 5, a = 0.1;
  // At the point (0.25, 0.5) the time part of each phase is t * s = 1. Type 0 moves x by the sine
  // of y: sin(2.5 + 1) * 0.1 is about -0.035, so x becomes about 0.215. Type 1 moves y by the sine
  // of x: sin(1.25 + 1) * 0.1 is about 0.078. Types 2 and 3 each take the sine of the coordinate
  // they move, and type 4 moves both. As x and y differ, swapped axes show.
  for (const Case& c : {Case{0, 0.25 + std::sin(0.5 * f + t * s) * a, 0.5},
                        Case{1, 0.25, 0.5 + std::sin(0.25 * f + t * s) * a},
                        Case{2, 0.25 + std::sin(0.25 * f + t * s) * a, 0.5},
                        Case{3, 0.25, 0.5 + std::sin(0.5 * f + t * s) * a},
                        Case{4, 0.25 + std::sin(0.25 * f + 5 * 0.5 + t * s) * a,
                             0.5 + std::sin(0.5 * f + 10 * 0.25 + t * s) * a},
                        Case{-1, 0.25, 0.5}}) {
    const auto got = WiggleShader::shiftedCoord(c.type, 0.25, 0.5, t, s, f, a);
    EXPECT_DOUBLE_EQ(got[0], c.x) << c.type;
    EXPECT_DOUBLE_EQ(got[1], c.y) << c.type;
  }
  // The program declares the five parameters the effect sets.
  rt::Ref<WiggleShader> shader = rt::New<WiggleShader>();
  // The effect reaches its parameters by string, so a name changed on one side alone would not be
  // found; this list ties the two together.
  for (const char* p : {"uTime", "effectType", "uSpeed", "uFrequency", "uWaveAmplitude"})
    EXPECT_TRUE(shader->param(p)) << p;
}

}  // namespace

/*
 * Checks how the keyboard answers questions about keys: by code, by array of codes, through its
 * pressed, justPressed and released lists, and by name. Key events go through the stage and change
 * a key's state at once; step() then runs the updates that turn just states into lasting ones. The
 * access classes give the tests the key table and the correction map, whose sizes are fixed here,
 * so adding a key or a correction means changing these numbers too. Recording and playback are
 * tested against the same key states.
 */
#include "InputFixture.h"
#include "engine/core/GxG.h"
#include "engine/input/GxKey.h"
#include "engine/input/GxKeyList.h"
#include "engine/input/GxKeyboard.h"
#include "runtime/Reflect.h"
#include "tests/engine/input/access/GxKeyManagerAccess.h"
#include "tests/engine/input/access/GxKeyboardAccess.h"

using gx::GxG;
using gx::GxKey;
using gxtest::KeyboardAccess;
using S = gx::GxInputStatus;

namespace gxtest {
namespace {

class KeyQueryTest : public InputTest {
 protected:
  // Looks the keyboard up at each call, so it needs the game that SetUp makes.
  gx::GxKeyboard& keys() { return *GxG::keys; }
};

// ANY asks whether some key has the status and NONE whether no key has it. NONE is not simply the
// opposite of ANY, though: for an unknown status such as 7 both are false.
TEST_F(KeyQueryTest, CheckStatusWithAnyNoneUnknownCodesAndBadStatuses) {
  EXPECT_TRUE(keys().checkStatus(GxKey::NONE, S::PRESSED));
  EXPECT_FALSE(keys().checkStatus(GxKey::ANY, S::PRESSED));
  EXPECT_TRUE(keys().checkStatus(GxKey::ANY, S::RELEASED));
  EXPECT_FALSE(keys().checkStatus(GxKey::ANY, 7));
  EXPECT_FALSE(keys().checkStatus(GxKey::NONE, 7));
  down(GxKey::A);
  step();
  EXPECT_TRUE(keys().checkStatus(GxKey::ANY, S::JUST_PRESSED));
  EXPECT_FALSE(keys().checkStatus(GxKey::NONE, S::PRESSED));
  step();
  EXPECT_FALSE(keys().justPressed->get_ANY());  // held, but nothing went down
  EXPECT_TRUE(keys().pressed->get_ANY());
  // The other keys are up, so it is not true that none is released.
  EXPECT_FALSE(keys().released->get_NONE());
  // Codes 0 and 300 belong to no key, and such a code is not even RELEASED.
  for (int32_t status : {S::JUST_RELEASED, S::RELEASED, S::PRESSED, S::JUST_PRESSED, 5}) {
    EXPECT_FALSE(keys().checkStatus(0, status));
    EXPECT_FALSE(keys().checkStatus(300, status));
  }
  EXPECT_FALSE(keys().pressed->check(300));
  EXPECT_FALSE(keys().checkStatus(GxKey::A, 3));
}

// An array holds if one of its entries does, and NONE may be such an entry: {NONE, A} reads as
// "nothing is held, or A is".
TEST_F(KeyQueryTest, KeyArraysMixingNoneAndACode) {
  std::vector<int32_t> noneOrA = {GxKey::NONE, GxKey::A};
  EXPECT_TRUE(keys().checkKeyArrayState(noneOrA, S::PRESSED));  // nothing held
  down(GxKey::B);
  step();
  EXPECT_FALSE(keys().checkKeyArrayState(noneOrA, S::PRESSED));  // B held, A up
  down(GxKey::A);
  // No step is needed, since the event itself changes the state. With A and B down the NONE entry
  // fails and A alone makes this true.
  EXPECT_TRUE(keys().checkKeyArrayState(noneOrA, S::PRESSED));
  EXPECT_TRUE(keys().anyJustPressed(std::vector<int32_t>{GxKey::Z, GxKey::A}));
  EXPECT_FALSE(keys().checkKeyArrayState(std::vector<int32_t>{GxKey::NONE}, 9));
  // A null array and an empty one both answer false.
  EXPECT_FALSE(keys().anyPressed(std::nullopt));
  EXPECT_FALSE(keys().anyJustReleased(std::vector<int32_t>{}));
}

TEST_F(KeyQueryTest, TheKeyboardHas93InputsInTableOrder) {
  // An ASSERT, because the lines below index up to 92 and must not run past a shorter table.
  ASSERT_EQ(KeyManagerAccess::_keyListArray(keys()).size(), 93u);
  EXPECT_EQ(KeyManagerAccess::_keyListArray(keys())[0]->ID, GxKey::A);
  EXPECT_EQ(KeyManagerAccess::_keyListArray(keys())[26]->ID, GxKey::ZERO);
  EXPECT_EQ(KeyManagerAccess::_keyListArray(keys())[92]->ID, GxKey::NUMPADMULTIPLY);
  EXPECT_EQ(keys().getKey(65)->ID, 65);
  // ANY and NONE are only questions to ask and have no input of their own.
  EXPECT_FALSE(keys().getKey(GxKey::ANY));
  EXPECT_FALSE(keys().getKey(GxKey::NONE));
  EXPECT_TRUE(keys().getKey(GxKey::F12));
}

// There is one name more than there are inputs, because ANY can be looked up by name but has no
// input.
TEST_F(KeyQueryTest, All94NamesRoundTripAndLookUpIgnoresCase) {
  ASSERT_EQ(GxKey::entries().size(), 94u);
  ASSERT_EQ(GxKey::fromStringMap->size(), 94u);
  ASSERT_EQ(GxKey::toStringMap->size(), 94u);
  for (const auto& e : GxKey::entries()) {
    EXPECT_EQ(GxKey::fromString(e.name), e.code) << e.name;
    EXPECT_EQ(GxKey::toString(e.code), std::optional<std::string>(e.name));
    std::string lower = e.name;
    for (char& c : lower) c = char(std::tolower(c));
    EXPECT_EQ(GxKey::fromString(lower), e.code) << lower;
  }
  EXPECT_EQ(GxKey::fromString("Numpadzero"), 96);
  EXPECT_EQ(GxKey::fromString("Left"), 37);
  EXPECT_EQ(GxKey::fromString("any"), GxKey::ANY);
  // NONE doubles as the answer for an unknown name, so the word "NONE" gives the same result as a
  // bad one. Spaces are not trimmed: " LEFT" is unknown.
  for (const char* bad : {"NONE", "", "F13", " LEFT"}) EXPECT_EQ(GxKey::fromString(bad), GxKey::NONE) << bad;
  EXPECT_EQ(GxKey::toString(-1), std::nullopt);
  EXPECT_EQ(GxKey::toString(0), std::nullopt);
  EXPECT_EQ(GxKey::toString(91), std::nullopt);
  EXPECT_EQ(GxKey::toString(301), std::optional<std::string>("PRINTSCREEN"));
  // By name, through the class.
  rt::Value cls = rt::resolveClass("gx.input.keyboard.GxKey");
  EXPECT_EQ(rt::getStatic(cls, "ENTER").asInt(), 13);
}

TEST_F(KeyQueryTest, KeyListPropertiesByName) {
  // Wraps the live list, not a snapshot, so the same value shows the key going down later.
  rt::Value list(keys().justPressed);
  EXPECT_FALSE(rt::getProperty(list, "SPACE").asBool());
  down(GxKey::SPACE);
  step();
  EXPECT_TRUE(rt::getProperty(list, "SPACE").asBool());
  EXPECT_TRUE(rt::getProperty(list, "ANY").asBool());
  EXPECT_FALSE(rt::getProperty(list, "NONE").asBool());
  EXPECT_TRUE(static_cast<gx::GxKeyList&>(*keys().justPressed).get_SPACE());
  auto names = rt::fields(list);
  // 93 keys, then the base list's status, keyManager, ANY and NONE.
  ASSERT_GE(names.size(), 93u);
  EXPECT_EQ(names[0], "A");
  EXPECT_EQ(names[79], "NUMPADONE");
  // The numpad digits run from one to nine at 79 to 87, with zero after nine.
  EXPECT_EQ(names[87], "NUMPADNINE");
  EXPECT_EQ(names[88], "NUMPADZERO");
  EXPECT_EQ(names[92], "NUMPADMULTIPLY");
}

// The pair of character code and key code picks the key: key code 40 is FIVE with character 53 but
// DOWN with character 0. A pair without a correction keeps its key code, as (0, 79) stays O.
TEST_F(KeyQueryTest, CorrectionTable) {
  struct Row {
    int32_t charCode, keyCode, key;
  };
  const Row rows[] = {{0, 67, GxKey::PAGEDOWN},   {0, 88, GxKey::F9},          {0, 79, GxKey::O},
                      {0, 123, GxKey::F12},       {0, 266, GxKey::DELETE},     {123, 222, GxKey::LBRACKET},
                      {53, 40, GxKey::FIVE},      {0, 40, GxKey::DOWN},        {57, 73, GxKey::NUMPADNINE},
                      {73, 73, GxKey::I},         {0, 64, GxKey::INSERT},      {49, 38, GxKey::ONE},
                      {0, 38, GxKey::UP},         {0, 90, GxKey::F11},         {56, 72, GxKey::NUMPADEIGHT},
                      {0, 72, GxKey::H}};
  for (const Row& r : rows) {
    EXPECT_EQ(KeyboardAccess::correct(keys(), r.charCode, r.keyCode), r.key) << r.charCode << "_" << r.keyCode;
    // Sends the same pair as a real event, to show that the correction also applies on the way
    // from the stage.
    key(true, r.keyCode, r.charCode);
    EXPECT_TRUE(keys().checkStatus(r.key, S::PRESSED)) << r.charCode << "_" << r.keyCode;
    // Lets go of the key, so that neither the next row nor the NONE check after the loop finds it
    // held.
    keys().reset();
    step();
  }
  EXPECT_EQ(KeyboardAccess::_nativeCorrection(keys())->size(), 45u);
  EXPECT_EQ(KeyboardAccess::correct(keys(), 0, 69), GxKey::NONE);
  key(true, 69, 0);  // touches no key at all
  EXPECT_TRUE(keys().pressed->get_NONE());
  // No key is named for 91, yet without a correction the code comes back unchanged, unlike 69,
  // which is corrected to NONE.
  EXPECT_EQ(KeyboardAccess::correct(keys(), 0, 91), 91);
}

TEST_F(KeyQueryTest, RecordAndPlayback) {
  // With no key down the record is null, not an empty list. Later only A is listed, as released
  // keys are left out.
  EXPECT_EQ(keys().record(), std::nullopt);
  down(GxKey::A);
  step();
  auto rec = keys().record();
  ASSERT_TRUE(rec);
  ASSERT_EQ(rec->size(), 1u);
  EXPECT_EQ((*rec)[0]->code, 65);
  EXPECT_EQ((*rec)[0]->value, S::JUST_PRESSED);
  step();
  EXPECT_EQ((*keys().record())[0]->value, S::PRESSED);

  // C goes down before the playback to show that a live press survives it. The entry for 999,
  // which has no key, is passed over.
  down(GxKey::C);
  keys().playback(std::vector<rt::Ref<gx::CodeValuePair>>{rt::New<gx::CodeValuePair>(66, 2),
                                                          rt::New<gx::CodeValuePair>(999, 2)});
  EXPECT_TRUE(keys().justPressed->check(66));
  EXPECT_TRUE(keys().pressed->check(65));  // keys the record does not list keep their states
  EXPECT_TRUE(keys().justPressed->check(67));
  keys().playback(std::nullopt);
}

}  // namespace
}  // namespace gxtest

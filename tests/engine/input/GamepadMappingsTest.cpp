// Every model's mapping against its documented tables, transcribed here on
// their own (raw numbers as documented, input ids by name) so that a typo in
// either the tables or this file fails; then the round trip getID(getRawID)
// over every model, with its documented exceptions listed by name.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/input/gamepad/GxGamepadInputID.h"
#include "engine/input/gamepad/mappings/LogitechMapping.h"
#include "engine/input/gamepad/mappings/MFiMapping.h"
#include "engine/input/gamepad/mappings/MayflashWiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/OUYAMapping.h"
#include "engine/input/gamepad/mappings/PS4Mapping.h"
#include "engine/input/gamepad/mappings/PSVitaMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconLeftMapping.h"
#include "engine/input/gamepad/mappings/SwitchJoyconRightMapping.h"
#include "engine/input/gamepad/mappings/SwitchProMapping.h"
#include "engine/input/gamepad/mappings/WiiRemoteMapping.h"
#include "engine/input/gamepad/mappings/XInputMapping.h"
#include "tests/engine/input/InputFixture.h"

namespace gxtest {
namespace {

using ID = gx::GxGamepadInputID;
using Att = gx::GxGamepadAttachment;
using Pairs = std::map<int32_t, int32_t>;

// The base label table of the mapping base, for the ids a model hands to it.
const std::map<int32_t, std::string>& baseLabels() {
  // Built on the first call and then shared, so the returned reference stays valid for later
  // tests. The label check looks ids up with at(), so an id placed in baseLabelled without a row
  // here throws instead of passing with an empty string. A row here sets no expectation by itself:
  // a model has to claim the id through baseLabelled.
  static const std::map<int32_t, std::string> t = {
      {ID::A, "a"}, {ID::B, "b"}, {ID::X, "x"}, {ID::Y, "y"}, {ID::LEFT_SHOULDER, "lb"}, {ID::RIGHT_SHOULDER, "rb"},
      {ID::BACK, "back"}, {ID::START, "start"}, {ID::LEFT_STICK_CLICK, "ls-click"},
      {ID::RIGHT_STICK_CLICK, "rs-click"}, {ID::GUIDE, "guide"}, {ID::DPAD_UP, "up"}, {ID::DPAD_DOWN, "down"},
      {ID::DPAD_LEFT, "left"}, {ID::DPAD_RIGHT, "right"}, {ID::LEFT_TRIGGER_BUTTON, "l2-click"},
      {ID::RIGHT_TRIGGER_BUTTON, "r2-click"}, {ID::LEFT_TRIGGER, "lt"}, {ID::RIGHT_TRIGGER, "rt"},
      {ID::LEFT_ANALOG_STICK, "ls"}, {ID::RIGHT_ANALOG_STICK, "rs"}, {ID::DPAD, "dpad"},
      {ID::LEFT_STICK_DIGITAL_UP, "ls-up"}, {ID::LEFT_STICK_DIGITAL_RIGHT, "ls-right"},
      {ID::LEFT_STICK_DIGITAL_DOWN, "ls-down"}, {ID::LEFT_STICK_DIGITAL_LEFT, "ls-left"},
      {ID::RIGHT_STICK_DIGITAL_UP, "rs-up"}, {ID::RIGHT_STICK_DIGITAL_RIGHT, "rs-right"},
      {ID::RIGHT_STICK_DIGITAL_DOWN, "rs-down"}, {ID::RIGHT_STICK_DIGITAL_LEFT, "rs-left"}};
  return t;
}

// The three id groups are only walked to collect labels, so the order inside them has no effect on
// the result.
const std::vector<int32_t> kDpad = {ID::DPAD_UP, ID::DPAD_DOWN, ID::DPAD_LEFT, ID::DPAD_RIGHT};
const std::vector<int32_t> kLeftDirs = {ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_RIGHT,
                                        ID::LEFT_STICK_DIGITAL_DOWN, ID::LEFT_STICK_DIGITAL_LEFT};
const std::vector<int32_t> kRightDirs = {ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_RIGHT,
                                         ID::RIGHT_STICK_DIGITAL_DOWN, ID::RIGHT_STICK_DIGITAL_LEFT};

// A stick as documented: axes x and y, then the raw ids of up, down, left, right.
struct Stick {
  // Written as an aggregate, so the position of each number matters. Stick{0, 1, 21, 22, 23, 24}
  // means x axis 0, y axis 1, up 21, down 22, left 23, right 24. The stick direction ids run up,
  // right, down, left instead, so the two orders must not be copied across.
  int32_t x, y, up, down, left, right;
};

// One row of the parameterised suite: how to build a mapping and everything it is expected to
// answer. The tests treat absence as an expectation too, so an id left out of a table is checked
// for the "no such input" answer and not skipped.
struct MappingModel {
  // Becomes part of the test name with characters other than letters and digits turned into
  // underscores, so names must still differ after that replacement.
  std::string name;
  // A factory and not a finished mapping, because the models are collected when the suite is
  // registered, before the fixture has been set up. Each test body calls it to get a mapping of
  // its own.
  std::function<rt::Ref<gx::GxGamepadMapping>()> make;
  Pairs rawOf;  // input id -> raw id; every other id gives -1
  Pairs idOf;   // raw id -> input id; every other raw id gives NONE
  // These take precedence over baseLabelled when an id appears in both. A label is independent of
  // a raw id: the Vita lists "l2" and "r2" although its triggers have no raw id.
  std::map<int32_t, std::string> ownLabels;
  std::vector<std::vector<int32_t>> baseLabelled;  // ids labelled from the base table
  // Both sets hold axis numbers, not input ids. The test asks about axes 0 to 5, so a number
  // outside that range would go unchecked.
  std::set<int32_t> flipped, motionAxes;
  bool supportsMotion = false, supportsPointer = false;
  // An empty optional is an expectation as well: getAnalogStick must then return null for that
  // side.
  std::optional<Stick> left, right;
  std::set<int32_t> notInverse;  // ids whose raw id does not read back
};

// The eight stick-direction rows of getRawID from two documented sticks.
void addStickRows(Pairs& rawOf, std::optional<Stick> l, std::optional<Stick> r) {
  // The literals are the stick direction ids, 34 to 37 for the left stick and 38 to 41 for the
  // right, in the order up, right, down, left. For Stick{0, 1, 21, 22, 23, 24} this yields 34 to
  // 21, 35 to 24, 36 to 22 and 37 to 23. insert keeps a row that is already in the table.
  if (l) rawOf.insert({{34, l->up}, {35, l->right}, {36, l->down}, {37, l->left}});
  if (r) rawOf.insert({{38, r->up}, {39, r->right}, {40, r->down}, {41, r->left}});
}
// The reverse rows, raw id to direction id. The right stick goes in first and the left one second,
// and the two use different ways of writing, which decides who wins when both sticks share raw
// ids.
void addStickIDs(Pairs& idOf, std::optional<Stick> l, std::optional<Stick> r) {
  if (r) idOf.insert({{r->up, 38}, {r->down, 40}, {r->left, 41}, {r->right, 39}});
  if (l) {  // the left stick is compared first
    // Assignment replaces an existing row where insert would keep it, so the left stick wins a
    // shared raw id. With up at 26 on both sticks, the right stick first stores 26 to 38 and this
    // loop turns it into 26 to 34. Only the first element names std::pair; the element type is
    // deduced from it and the other braces convert to it.
    for (auto [raw, id] : {std::pair{l->up, 34}, {l->down, 36}, {l->left, 37}, {l->right, 35}}) idOf[raw] = id;
  }
}

// Fills in the two parts each model needs. The rest keeps its defaults: empty tables, no sticks,
// no motion and no pointer, so a model block states only what differs from that.
MappingModel named(std::string name, std::function<rt::Ref<gx::GxGamepadMapping>()> make) {
  MappingModel m;
  m.name = std::move(name);
  m.make = std::move(make);
  return m;
}

// Returns a factory for mapping class M. The attachment is captured by value, so the closure can
// outlive this call, and each invocation creates a new object. Without an argument the mapping is
// constructed with an empty optional, which is distinct from passing Att::NONE as the Wii models
// do.
template <class M>
std::function<rt::Ref<gx::GxGamepadMapping>()> maker(std::optional<Att> a = std::nullopt) {
  return [a] { return rt::Ref<gx::GxGamepadMapping>(rt::New<M>(a)); };
}

std::vector<MappingModel> models() {
  std::vector<MappingModel> out;
  // Derives the stick rows from left and right, so both must be set before the call. The model is
  // taken by value, leaving the caller's copy without the derived rows. Passing false for stickIDs
  // expects getRawID to know the directions while getID answers NONE for their raw ids.
  auto add = [&](MappingModel m, bool stickIDs = true) {
    addStickRows(m.rawOf, m.left, m.right);
    if (stickIDs) addStickIDs(m.idOf, m.left, m.right);
    out.push_back(std::move(m));
  };
  {
    MappingModel m = named("XInput", maker<gx::XInputMapping>());
    // GUIDE has no row, so getRawID(GUIDE) must be -1, and raw id 11 is likewise missing from idOf
    // and must read as NONE.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10}, {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::RIGHT_STICK_CLICK, 14},
               {ID::DPAD_UP, 17}, {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19}, {ID::DPAD_RIGHT, 20},
               {ID::LEFT_TRIGGER, 4}, {ID::RIGHT_TRIGGER, 5}};
    m.idOf = {{4, ID::LEFT_TRIGGER}, {5, ID::RIGHT_TRIGGER}, {6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y},
              {10, ID::BACK}, {12, ID::START}, {13, ID::LEFT_STICK_CLICK}, {14, ID::RIGHT_STICK_CLICK},
              {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN},
              {19, ID::DPAD_LEFT}, {20, ID::DPAD_RIGHT}};
    m.baseLabelled = {{ID::A, ID::B, ID::X, ID::Y, ID::LEFT_SHOULDER, ID::RIGHT_SHOULDER, ID::BACK, ID::START,
                       ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK, ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER},
                      kDpad, kLeftDirs, kRightDirs};
    // The direction raw ids continue straight after the d-pad's 17 to 20: 21 to 24 here and 25 to
    // 28 for the right stick. Several other models start at a different number, so these values
    // can't be shared between blocks.
    m.left = Stick{0, 1, 21, 22, 23, 24};
    m.right = Stick{2, 3, 25, 26, 27, 28};
    add(m);
  }
  {
    MappingModel m = named("PS4", maker<gx::PS4Mapping>());
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10}, {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::RIGHT_STICK_CLICK, 14},
               {ID::GUIDE, 11}, {ID::DPAD_UP, 17}, {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19}, {ID::DPAD_RIGHT, 20},
               {ID::LEFT_TRIGGER, 4}, {ID::RIGHT_TRIGGER, 5}};
    m.idOf = {{6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::BACK}, {11, ID::GUIDE}, {12, ID::START},
              {13, ID::LEFT_STICK_CLICK}, {14, ID::RIGHT_STICK_CLICK}, {15, ID::LEFT_SHOULDER},
              {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN}, {19, ID::DPAD_LEFT},
              {20, ID::DPAD_RIGHT}};
    m.ownLabels = {{ID::A, "x"}, {ID::B, "circle"}, {ID::X, "square"}, {ID::Y, "triangle"},
                   {ID::LEFT_SHOULDER, "l1"}, {ID::RIGHT_SHOULDER, "r1"}, {ID::BACK, "share"},
                   {ID::START, "options"}, {ID::GUIDE, "ps"}, {ID::LEFT_TRIGGER, "l2"}, {ID::RIGHT_TRIGGER, "r2"}};
    m.baseLabelled = {{ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK}, kDpad, kLeftDirs, kRightDirs};
    m.supportsMotion = m.supportsPointer = true;
    // Directions start at 22, not 21 as for XInput. Raw id 21 belongs to nothing in this model, so
    // getID(21) is expected to be NONE.
    m.left = Stick{0, 1, 22, 23, 24, 25};
    m.right = Stick{2, 3, 26, 27, 28, 29};
    // The triggers have raw ids 4 and 5 in rawOf but no rows in idOf. getRawID(LEFT_TRIGGER) gives
    // 4, getID(4) gives NONE, and so the round trip does not return to the trigger.
    m.notInverse = {ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER};
    add(m);
  }
  {
    MappingModel m = named("PSVita", maker<gx::PSVitaMapping>());
    // Neither the triggers nor the stick clicks have a raw id here. They answer -1, which the
    // round-trip test skips, so they don't belong in notInverse.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10}, {ID::START, 12}, {ID::DPAD_UP, 17}, {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19},
               {ID::DPAD_RIGHT, 20}};
    m.idOf = {{6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::BACK}, {12, ID::START},
              {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN},
              {19, ID::DPAD_LEFT}, {20, ID::DPAD_RIGHT}};
    m.ownLabels = {{ID::A, "x"}, {ID::B, "circle"}, {ID::X, "square"}, {ID::Y, "triangle"},
                   {ID::LEFT_SHOULDER, "l1"}, {ID::RIGHT_SHOULDER, "r1"}, {ID::BACK, "select"},
                   {ID::LEFT_TRIGGER, "l2"}, {ID::RIGHT_TRIGGER, "r2"}};
    m.baseLabelled = {{ID::START}, kDpad, kLeftDirs, kRightDirs};
    // Axes 1 and 3 are the y axes of the two sticks declared below.
    m.flipped = {1, 3};
    m.left = Stick{0, 1, 21, 22, 23, 24};
    m.right = Stick{2, 3, 25, 26, 27, 28};
    add(m);
  }
  {
    MappingModel m = named("Logitech", maker<gx::LogitechMapping>());
    // Face buttons use raw ids 0 to 3, the same numbers as the stick axes below. The tables don't
    // clash, since axis numbers are never added to idOf: getID(0) is X. GUIDE is the negative raw
    // id -5, distinct from the -1 that means no raw id, so it takes part in the round trip.
    m.rawOf = {{ID::A, 1}, {ID::B, 2}, {ID::X, 0}, {ID::Y, 3}, {ID::LEFT_SHOULDER, 4}, {ID::RIGHT_SHOULDER, 5},
               {ID::BACK, 8}, {ID::START, 9}, {ID::LEFT_STICK_CLICK, 10}, {ID::RIGHT_STICK_CLICK, 11},
               {ID::GUIDE, -5}, {ID::DPAD_UP, 16}, {ID::DPAD_DOWN, 17}, {ID::DPAD_LEFT, 18}, {ID::DPAD_RIGHT, 19},
               {ID::LEFT_TRIGGER, 6}, {ID::RIGHT_TRIGGER, 7}};
    m.idOf = {{0, ID::X}, {1, ID::A}, {2, ID::B}, {3, ID::Y}, {4, ID::LEFT_SHOULDER}, {5, ID::RIGHT_SHOULDER},
              {6, ID::LEFT_TRIGGER}, {7, ID::RIGHT_TRIGGER}, {8, ID::BACK}, {9, ID::START},
              {10, ID::LEFT_STICK_CLICK}, {11, ID::RIGHT_STICK_CLICK}, {16, ID::DPAD_UP}, {17, ID::DPAD_DOWN},
              {18, ID::DPAD_LEFT}, {19, ID::DPAD_RIGHT}, {-5, ID::GUIDE}};
    // The numeric labels are one higher than the raw id: X is raw 0 and labelled "1", START is raw
    // 9 and labelled "10".
    m.ownLabels = {{ID::A, "2"}, {ID::B, "3"}, {ID::X, "1"}, {ID::Y, "4"}, {ID::LEFT_SHOULDER, "5"},
                   {ID::RIGHT_SHOULDER, "6"}, {ID::BACK, "9"}, {ID::START, "10"}, {ID::GUIDE, "logitech"},
                   {ID::LEFT_TRIGGER, "7"}, {ID::RIGHT_TRIGGER, "8"}};
    m.baseLabelled = {{ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK}, kDpad, kLeftDirs, kRightDirs};
    m.left = Stick{0, 1, 24, 25, 26, 27};
    m.right = Stick{2, 3, 28, 29, 30, 31};
    add(m);
  }
  {
    MappingModel m = named("OUYA", maker<gx::OUYAMapping>());
    // GUIDE's raw id 16777234 lies far outside the range that the getID test sweeps. It is tested
    // because that test also adds each key of idOf to its list.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::LEFT_STICK_CLICK, 13}, {ID::RIGHT_STICK_CLICK, 14}, {ID::GUIDE, 16777234}, {ID::DPAD_UP, 17},
               {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19}, {ID::DPAD_RIGHT, 20}, {ID::LEFT_TRIGGER, 4},
               {ID::RIGHT_TRIGGER, 5}};
    m.idOf = {{4, ID::LEFT_TRIGGER}, {5, ID::RIGHT_TRIGGER}, {6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y},
              {13, ID::LEFT_STICK_CLICK}, {14, ID::RIGHT_STICK_CLICK}, {15, ID::LEFT_SHOULDER},
              {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN}, {19, ID::DPAD_LEFT},
              {20, ID::DPAD_RIGHT}, {16777234, ID::GUIDE}};
    m.ownLabels = {{ID::A, "o"}, {ID::B, "a"}, {ID::X, "u"}, {ID::Y, "y"}, {ID::GUIDE, "home"}};
    m.baseLabelled = {{ID::LEFT_SHOULDER, ID::RIGHT_SHOULDER, ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK,
                       ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER},
                      kDpad, kLeftDirs, kRightDirs};
    m.left = Stick{0, 1, 23, 24, 25, 26};
    m.right = Stick{2, 3, 27, 28, 29, 30};
    add(m);
  }
  {
    MappingModel m = named("MFi", maker<gx::MFiMapping>());
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10}, {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::RIGHT_STICK_CLICK, 14},
               {ID::GUIDE, 11}, {ID::DPAD_UP, 17}, {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19}, {ID::DPAD_RIGHT, 20},
               {ID::LEFT_TRIGGER, 4}, {ID::RIGHT_TRIGGER, 5}};
    m.idOf = {{6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::BACK}, {11, ID::GUIDE}, {12, ID::START},
              {13, ID::LEFT_STICK_CLICK}, {14, ID::RIGHT_STICK_CLICK}, {15, ID::LEFT_SHOULDER},
              {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP}, {18, ID::DPAD_DOWN}, {19, ID::DPAD_LEFT},
              {20, ID::DPAD_RIGHT}};
    m.baseLabelled = {{ID::A, ID::B, ID::X, ID::Y, ID::LEFT_SHOULDER, ID::RIGHT_SHOULDER, ID::BACK, ID::START,
                       ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK, ID::GUIDE, ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER},
                      kDpad, kLeftDirs, kRightDirs};
    m.left = Stick{0, 1, 21, 22, 23, 24};
    m.right = Stick{2, 3, 25, 26, 27, 28};
    m.notInverse = {ID::LEFT_TRIGGER, ID::RIGHT_TRIGGER};
    add(m);
  }
  {
    MappingModel m = named("SwitchPro", maker<gx::SwitchProMapping>());
    // EXTRA_0 takes raw id 21, directly after the d-pad, which is why the stick directions below
    // begin at 22.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 10}, {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::RIGHT_STICK_CLICK, 14},
               {ID::GUIDE, 11}, {ID::DPAD_UP, 17}, {ID::DPAD_DOWN, 18}, {ID::DPAD_LEFT, 19}, {ID::DPAD_RIGHT, 20},
               {ID::LEFT_TRIGGER, 4}, {ID::RIGHT_TRIGGER, 5}, {ID::EXTRA_0, 21}};
    m.idOf = {{4, ID::LEFT_TRIGGER}, {5, ID::RIGHT_TRIGGER}, {6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y},
              {10, ID::BACK}, {11, ID::GUIDE}, {12, ID::START}, {13, ID::LEFT_STICK_CLICK},
              {14, ID::RIGHT_STICK_CLICK}, {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}, {17, ID::DPAD_UP},
              {18, ID::DPAD_DOWN}, {19, ID::DPAD_LEFT}, {20, ID::DPAD_RIGHT}, {21, ID::EXTRA_0}};
    // The labels of A and B, and of X and Y, are crossed relative to the ids: the id A is labelled
    // "b" and the id B is labelled "a".
    m.ownLabels = {{ID::A, "b"}, {ID::B, "a"}, {ID::X, "y"}, {ID::Y, "x"}, {ID::LEFT_SHOULDER, "l"},
                   {ID::RIGHT_SHOULDER, "r"}, {ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"},
                   {ID::LEFT_TRIGGER, "zl"}, {ID::RIGHT_TRIGGER, "zr"}, {ID::EXTRA_0, "capture"}};
    m.baseLabelled = {{ID::LEFT_STICK_CLICK, ID::RIGHT_STICK_CLICK}, kDpad, kLeftDirs, kRightDirs};
    m.supportsMotion = true;
    m.left = Stick{0, 1, 22, 23, 24, 25};
    m.right = Stick{2, 3, 26, 27, 28, 29};
    add(m);
  }
  {
    MappingModel m = named("SwitchJoyconLeft", maker<gx::SwitchJoyconLeftMapping>());
    // Raw id 10 reads as EXTRA_0 here, where SwitchPro has BACK. BACK, the d-pad ids and
    // RIGHT_TRIGGER have no rows and must answer -1; the direction words appear as labels of the
    // face buttons instead.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::LEFT_TRIGGER, 4}, {ID::EXTRA_0, 10}};
    m.idOf = {{4, ID::LEFT_TRIGGER}, {6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::EXTRA_0},
              {12, ID::START}, {13, ID::LEFT_STICK_CLICK}, {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}};
    m.ownLabels = {{ID::A, "down"}, {ID::B, "right"}, {ID::X, "left"}, {ID::Y, "up"}, {ID::LEFT_SHOULDER, "sl"},
                   {ID::RIGHT_SHOULDER, "sr"}, {ID::START, "minus"}, {ID::LEFT_TRIGGER, "zl"}, {ID::EXTRA_0, "l"}};
    m.baseLabelled = {{ID::LEFT_STICK_CLICK}, kLeftDirs};
    m.supportsMotion = true;
    // Only a left stick is declared, so ids 38 to 41 must answer -1 and the right stick must be
    // null.
    m.left = Stick{0, 1, 22, 23, 24, 25};
    add(m);
  }
  {
    MappingModel m = named("SwitchJoyconRight", maker<gx::SwitchJoyconRightMapping>());
    // Differs from the left Joy-Con in its trigger and guide rows: RIGHT_TRIGGER is raw 5 with no
    // LEFT_TRIGGER, and GUIDE is raw 11. The stick is still reported as the left one.
    m.rawOf = {{ID::A, 6}, {ID::B, 7}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::START, 12}, {ID::LEFT_STICK_CLICK, 13}, {ID::GUIDE, 11}, {ID::RIGHT_TRIGGER, 5},
               {ID::EXTRA_0, 10}};
    m.idOf = {{5, ID::RIGHT_TRIGGER}, {6, ID::A}, {7, ID::B}, {8, ID::X}, {9, ID::Y}, {10, ID::EXTRA_0},
              {11, ID::GUIDE}, {12, ID::START}, {13, ID::LEFT_STICK_CLICK}, {15, ID::LEFT_SHOULDER},
              {16, ID::RIGHT_SHOULDER}};
    m.ownLabels = {{ID::A, "a"}, {ID::B, "x"}, {ID::X, "b"}, {ID::Y, "y"}, {ID::LEFT_SHOULDER, "sl"},
                   {ID::RIGHT_SHOULDER, "sr"}, {ID::START, "plus"}, {ID::GUIDE, "home"}, {ID::RIGHT_TRIGGER, "zr"},
                   {ID::EXTRA_0, "r"}};
    m.baseLabelled = {{ID::LEFT_STICK_CLICK}, kLeftDirs};
    m.supportsMotion = true;
    m.left = Stick{0, 1, 22, 23, 24, 25};
    add(m);
  }
  const std::map<int32_t, std::string> wiiShared = {{ID::BACK, "minus"}, {ID::START, "plus"}, {ID::GUIDE, "home"}};
  // Adds the three common labels to a model's own. The argument is a copy, so wiiShared is not
  // changed, and insert lets a label given by the model win over the shared one.
  auto withShared = [&](std::map<int32_t, std::string> own) {
    own.insert(wiiShared.begin(), wiiShared.end());
    return own;
  };
  {
    MappingModel m = named("Wii", maker<gx::WiiRemoteMapping>(Att::NONE));
    m.rawOf = {{ID::A, 11}, {ID::B, 12}, {ID::X, 9}, {ID::Y, 10}, {ID::BACK, 14}, {ID::START, 13}, {ID::GUIDE, 15},
               {ID::DPAD_UP, 22}, {ID::DPAD_DOWN, 23}, {ID::DPAD_LEFT, 24}, {ID::DPAD_RIGHT, 25},
               {ID::TILT_PITCH, 2}, {ID::TILT_ROLL, 3}};
    m.idOf = {{9, ID::X}, {10, ID::Y}, {11, ID::A}, {12, ID::B}, {13, ID::START}, {14, ID::BACK}, {15, ID::GUIDE},
              {22, ID::DPAD_UP}, {23, ID::DPAD_DOWN}, {24, ID::DPAD_LEFT}, {25, ID::DPAD_RIGHT}};
    m.ownLabels = withShared({{ID::X, "1"}, {ID::Y, "2"}});
    m.baseLabelled = {{ID::A, ID::B}, kDpad};
    m.flipped = {4};
    m.motionAxes = {2, 3};
    m.supportsMotion = true;
    m.notInverse = {ID::TILT_PITCH, ID::TILT_ROLL};
    out.push_back(m);  // the remote's d-pad stick has fixed rows, no stick rows
    // Set on the stored element for the getAnalogStick check alone. Its directions use the d-pad's
    // raw ids 22 to 25; had it gone through add, getRawID(34) would be expected to give 22 and
    // getID(22) to give the stick direction instead of DPAD_UP.
    out.back().left = Stick{0, 1, 22, 23, 24, 25};
  }
  {
    MappingModel m = named("Wii+nunchuk", maker<gx::WiiRemoteMapping>(Att::WII_NUNCHUCK));
    // Most numbers change with the attachment: A is raw 9 here and 11 without one. The two tilt
    // axes are also exchanged, with pitch on 3 and roll on 2.
    m.rawOf = {{ID::A, 9}, {ID::B, 10}, {ID::X, 13}, {ID::Y, 14}, {ID::LEFT_SHOULDER, 11}, {ID::BACK, 16},
               {ID::START, 15}, {ID::GUIDE, 17}, {ID::DPAD_UP, 5}, {ID::DPAD_DOWN, 6}, {ID::DPAD_LEFT, 7},
               {ID::DPAD_RIGHT, 8}, {ID::LEFT_TRIGGER, 12}, {ID::TILT_PITCH, 3}, {ID::TILT_ROLL, 2}};
    m.idOf = {{5, ID::DPAD_UP}, {6, ID::DPAD_DOWN}, {7, ID::DPAD_LEFT}, {8, ID::DPAD_RIGHT}, {9, ID::A},
              {10, ID::B}, {11, ID::LEFT_SHOULDER}, {12, ID::LEFT_TRIGGER}, {13, ID::X}, {14, ID::Y},
              {15, ID::START}, {16, ID::BACK}, {17, ID::GUIDE}};
    m.ownLabels = withShared({{ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}});
    m.baseLabelled = {{ID::A, ID::B}, kDpad, kLeftDirs};
    m.flipped = {4};
    m.motionAxes = {2, 3};
    m.supportsMotion = true;
    m.left = Stick{0, 1, 28, 29, 30, 31};
    m.notInverse = {ID::TILT_PITCH, ID::TILT_ROLL, ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_RIGHT,
                    ID::LEFT_STICK_DIGITAL_DOWN, ID::LEFT_STICK_DIGITAL_LEFT};
    // With false, raw ids 28 to 31 get no idOf rows. getRawID(34) gives 28 but getID(28) gives
    // NONE, which is why the four left directions are in notInverse.
    add(m, false);
  }
  {
    MappingModel m = named("Wii+classic", maker<gx::WiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER));
    // A and B are exchanged compared with the nunchuk rows: A is raw 10 and B raw 9. No tilt rows
    // or motion axes are expected, although supportsMotion stays true.
    m.rawOf = {{ID::A, 10}, {ID::B, 9}, {ID::X, 11}, {ID::Y, 12}, {ID::LEFT_SHOULDER, 15}, {ID::RIGHT_SHOULDER, 16},
               {ID::BACK, 18}, {ID::START, 17}, {ID::GUIDE, 19}, {ID::DPAD_UP, 5}, {ID::DPAD_DOWN, 6},
               {ID::DPAD_LEFT, 7}, {ID::DPAD_RIGHT, 8}, {ID::LEFT_TRIGGER, 13}, {ID::RIGHT_TRIGGER, 14},
               {ID::EXTRA_0, 20}, {ID::EXTRA_1, 21}};
    m.idOf = {{5, ID::DPAD_UP}, {6, ID::DPAD_DOWN}, {7, ID::DPAD_LEFT}, {8, ID::DPAD_RIGHT}, {9, ID::B},
              {10, ID::A}, {11, ID::X}, {12, ID::Y}, {13, ID::LEFT_TRIGGER}, {14, ID::RIGHT_TRIGGER},
              {15, ID::LEFT_SHOULDER}, {16, ID::RIGHT_SHOULDER}, {17, ID::START}, {18, ID::BACK}, {19, ID::GUIDE},
              {20, ID::EXTRA_0}, {21, ID::EXTRA_1}};
    m.ownLabels = withShared({{ID::A, "b"}, {ID::B, "a"}, {ID::X, "y"}, {ID::Y, "x"}, {ID::LEFT_SHOULDER, "zl"},
                              {ID::RIGHT_SHOULDER, "zr"}, {ID::LEFT_TRIGGER, "l"}, {ID::RIGHT_TRIGGER, "r"},
                              {ID::EXTRA_0, "1"}, {ID::EXTRA_1, "2"}});
    m.baseLabelled = {kDpad, kLeftDirs, kRightDirs};
    m.flipped = {4};
    m.supportsMotion = true;
    m.left = Stick{0, 1, 28, 29, 30, 31};
    m.right = Stick{2, 3, 32, 33, 34, 35};
    add(m);
  }
  {
    MappingModel m = named("Mayflash", maker<gx::MayflashWiiRemoteMapping>(Att::NONE));
    m.rawOf = {{ID::A, 10}, {ID::B, 11}, {ID::X, 8}, {ID::Y, 9}, {ID::BACK, 12}, {ID::START, 13}, {ID::GUIDE, 19},
               {ID::DPAD_UP, 22}, {ID::DPAD_DOWN, 23}, {ID::DPAD_LEFT, 24}, {ID::DPAD_RIGHT, 25}};
    m.idOf = {{8, ID::X}, {9, ID::Y}, {10, ID::A}, {11, ID::B}, {12, ID::BACK}, {13, ID::START}, {19, ID::GUIDE},
              {22, ID::DPAD_UP}, {23, ID::DPAD_DOWN}, {24, ID::DPAD_LEFT}, {25, ID::DPAD_RIGHT}};
    m.ownLabels = withShared({{ID::X, "1"}, {ID::Y, "2"}});
    m.baseLabelled = {{ID::A, ID::B}, kDpad};
    m.supportsPointer = true;
    out.push_back(m);
    // As with the plain Wii remote, the stick shares raw ids 22 to 25 with the d-pad, so it is
    // attached after the model is stored and adds no rows. getID(22) stays DPAD_UP.
    out.back().left = Stick{0, 1, 22, 23, 24, 25};
  }
  {
    MappingModel m = named("Mayflash+nunchuk", maker<gx::MayflashWiiRemoteMapping>(Att::WII_NUNCHUCK));
    m.rawOf = {{ID::A, 10}, {ID::B, 11}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 15}, {ID::BACK, 12},
               {ID::START, 13}, {ID::GUIDE, 19}, {ID::DPAD_UP, 4}, {ID::DPAD_DOWN, 5}, {ID::DPAD_LEFT, 6},
               {ID::DPAD_RIGHT, 7}, {ID::LEFT_TRIGGER, 14}, {ID::POINTER_X, 2}, {ID::POINTER_Y, 3}};
    m.idOf = {{4, ID::DPAD_UP}, {5, ID::DPAD_DOWN}, {6, ID::DPAD_LEFT}, {7, ID::DPAD_RIGHT}, {8, ID::X},
              {9, ID::Y}, {10, ID::A}, {11, ID::B}, {12, ID::BACK}, {13, ID::START}, {14, ID::LEFT_TRIGGER},
              {15, ID::LEFT_SHOULDER}, {19, ID::GUIDE}};
    m.ownLabels = withShared({{ID::X, "1"}, {ID::Y, "2"}, {ID::LEFT_SHOULDER, "c"}, {ID::LEFT_TRIGGER, "z"}});
    m.baseLabelled = {{ID::A, ID::B}, kDpad, kLeftDirs};
    m.supportsPointer = true;
    m.left = Stick{0, 1, 26, 27, 28, 29};
    // The pointer axes have raw ids 2 and 3 but no idOf rows, and the stick directions get none
    // because of the false below. Both groups therefore read back as NONE.
    m.notInverse = {ID::POINTER_X, ID::POINTER_Y, ID::LEFT_STICK_DIGITAL_UP, ID::LEFT_STICK_DIGITAL_RIGHT,
                    ID::LEFT_STICK_DIGITAL_DOWN, ID::LEFT_STICK_DIGITAL_LEFT};
    add(m, false);
  }
  {
    MappingModel m = named("Mayflash+classic", maker<gx::MayflashWiiRemoteMapping>(Att::WII_CLASSIC_CONTROLLER));
    m.rawOf = {{ID::A, 10}, {ID::B, 11}, {ID::X, 8}, {ID::Y, 9}, {ID::LEFT_SHOULDER, 14}, {ID::RIGHT_SHOULDER, 15},
               {ID::BACK, 16}, {ID::START, 17}, {ID::GUIDE, 19}, {ID::DPAD_UP, 4}, {ID::DPAD_DOWN, 5},
               {ID::DPAD_LEFT, 6}, {ID::DPAD_RIGHT, 7}, {ID::LEFT_TRIGGER, 12}, {ID::RIGHT_TRIGGER, 13}};
    m.idOf = {{4, ID::DPAD_UP}, {5, ID::DPAD_DOWN}, {6, ID::DPAD_LEFT}, {7, ID::DPAD_RIGHT}, {8, ID::X},
              {9, ID::Y}, {10, ID::A}, {11, ID::B}, {12, ID::LEFT_TRIGGER}, {13, ID::RIGHT_TRIGGER},
              {14, ID::LEFT_SHOULDER}, {15, ID::RIGHT_SHOULDER}, {16, ID::BACK}, {17, ID::START}, {19, ID::GUIDE}};
    // EXTRA_0 and EXTRA_1 are labelled although rawOf has no rows for them: getRawID must give -1
    // while getInputLabel still answers "1" and "2".
    m.ownLabels = withShared({{ID::A, "b"}, {ID::B, "a"}, {ID::X, "y"}, {ID::Y, "x"}, {ID::LEFT_SHOULDER, "zl"},
                              {ID::RIGHT_SHOULDER, "zr"}, {ID::LEFT_TRIGGER, "l"}, {ID::RIGHT_TRIGGER, "r"},
                              {ID::EXTRA_0, "1"}, {ID::EXTRA_1, "2"}});
    m.baseLabelled = {kDpad, kLeftDirs, kRightDirs};
    m.supportsPointer = true;
    m.left = Stick{0, 1, 26, 27, 28, 29};
    // The axes differ from the left stick's, but the direction raw ids are the same 26 to 29.
    // getRawID(38) gives 26, and getID(26) gives 34, the left stick's up, so the four right
    // directions are listed in notInverse.
    m.right = Stick{2, 3, 26, 27, 28, 29};
    m.notInverse = {ID::RIGHT_STICK_DIGITAL_UP, ID::RIGHT_STICK_DIGITAL_RIGHT, ID::RIGHT_STICK_DIGITAL_DOWN,
                    ID::RIGHT_STICK_DIGITAL_LEFT};
    add(m);
  }
  return out;
}

// Combines the engine's input fixture with a MappingModel parameter, so each TEST_P below runs
// once per model, with the fixture set up anew each time.
class GamepadMappings : public InputTest, public ::testing::WithParamInterface<MappingModel> {};

TEST_P(GamepadMappings, AnswerTheirDocumentedTables) {
  const MappingModel& e = GetParam();
  rt::Ref<gx::GxGamepadMapping> m = e.make();

  // The range reaches past the last stick direction id, 41, and below zero, so ids without a row
  // are checked for -1 along with the listed ones.
  for (int32_t id = -2; id <= 42; ++id) {
    auto it = e.rawOf.find(id);
    EXPECT_EQ(m->getRawID(id), it == e.rawOf.end() ? -1 : it->second) << "getRawID(" << id << ")";
  }
  std::vector<int32_t> raws;
  // Starts at -6 to include Logitech's -5, and 40 is above the highest small raw id in the tables,
  // 35. Keys inside the range are appended a second time by the next loop, which only repeats a
  // check.
  for (int32_t raw = -6; raw <= 40; ++raw) raws.push_back(raw);
  for (auto [raw, id] : e.idOf) raws.push_back(raw);  // the large ids
  for (int32_t raw : raws) {
    auto it = e.idOf.find(raw);
    EXPECT_EQ(m->getID(raw), it == e.idOf.end() ? ID::NONE : it->second) << "getID(" << raw << ")";
  }

  std::map<int32_t, std::string> labels = e.ownLabels;
  for (const auto& group : e.baseLabelled)
    for (int32_t id : group) labels.emplace(id, baseLabels().at(id));
  for (int32_t id = -2; id <= 42; ++id) {
    auto it = labels.find(id);
    // An id in neither label source must yield an empty optional, not an empty string.
    EXPECT_EQ(m->getInputLabel(id), it == labels.end() ? std::nullopt : std::optional(it->second))
        << "getInputLabel(" << id << ")";
  }

  for (int32_t axis = 0; axis <= 5; ++axis) {
    EXPECT_EQ(m->isAxisFlipped(axis), e.flipped.count(axis) == 1) << "isAxisFlipped(" << axis << ")";
    EXPECT_EQ(m->isAxisForMotion(axis), e.motionAxes.count(axis) == 1) << "isAxisForMotion(" << axis << ")";
  }
  EXPECT_EQ(m->supportsMotion, e.supportsMotion);
  EXPECT_EQ(m->supportsPointer, e.supportsPointer);

  // ASSERT_EQ returns from this lambda only, so a failure on the left stick does not stop the
  // check of the right one. It also guards the code below: past it, a non-null stick implies that
  // want holds a value.
  auto expectStick = [](const gx::GxGamepadAnalogStick* s, const std::optional<Stick>& want, const char* which) {
    ASSERT_EQ(s != nullptr, want.has_value()) << which;
    if (!s) return;
    EXPECT_EQ((std::vector{s->x, s->y, s->rawUp, s->rawDown, s->rawLeft, s->rawRight}),
              (std::vector{want->x, want->y, want->up, want->down, want->left, want->right}))
        << which;
  };
  expectStick(m->getAnalogStick(ID::LEFT_ANALOG_STICK), e.left, "left stick");
  expectStick(m->getAnalogStick(ID::RIGHT_ANALOG_STICK), e.right, "right stick");
}

// getID(getRawID(id)) gives the id back for every id with a raw id, except
// the documented asymmetries: triggers without getID rows (PS4, MFi), tilt
// and pointer axes, the nunchuk's stick, and the adapter's classic right
// stick, which reads back as the left one.
TEST_P(GamepadMappings, RawIdsReadBackExceptTheDocumentedRows) {
  const MappingModel& e = GetParam();
  rt::Ref<gx::GxGamepadMapping> m = e.make();
  std::set<int32_t> asymmetric;
  // Collects the ids that fail to read back and compares the whole set at the end. A new asymmetry
  // fails the test, and so does an entry in notInverse that has started to read back. Ids with raw
  // id -1 are skipped, as they have nothing to read back.
  for (int32_t id = -2; id <= 42; ++id) {
    const int32_t raw = m->getRawID(id);
    if (raw != -1 && m->getID(raw) != id) asymmetric.insert(id);
  }
  EXPECT_EQ(asymmetric, e.notInverse);
}

// GoogleTest accepts only letters, digits and underscores in these names, so "Wii+nunchuk" becomes
// "Wii_nunchuk". The cast to unsigned char is needed because isalnum is undefined for negative
// values other than EOF.
INSTANTIATE_TEST_SUITE_P(EveryModel, GamepadMappings, ::testing::ValuesIn(models()),
                         [](const ::testing::TestParamInfo<MappingModel>& info) {
                           std::string n;
                           for (char c : info.param.name) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace
}  // namespace gxtest

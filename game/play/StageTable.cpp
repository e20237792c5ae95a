/*
 * Describes the stages as data: for each, the names it answers to, the curStage it sets, its zoom
 * and library, and the rows of sprites and hooks that StageBuilder carries out in order. stageFor
 * looks a name up in a table built on first use and falls back to the last entry. Rows run from
 * back to front, so moving one changes what covers what. Hook rows mark the places where code must
 * run between sprites, and some depend on the rows before them.
 */
#include "game/play/StageTable.h"

#include "game/play/PlayStage.h"

// The rows name only what they set; every other member keeps its default
// (g++ 12 warns about designated initialisers that leave members out).
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace game {

// The stage's fields the rows fill.
struct StageSlots {
  using Slot = rt::Ref<gx::GxSprite> PlayStage::*;
  // These are pointers to members, not to objects: the table is built with no PlayStage at hand,
  // and the builder applies each one to the stage it is filling (stage_.*row.slot).
  static constexpr Slot halloweenBG = &PlayStage::halloweenBG_;
  static constexpr Slot limo = &PlayStage::limo_;
  static constexpr Slot fastCar = &PlayStage::fastCar_;
  static constexpr Slot upperBoppers = &PlayStage::upperBoppers_;
  static constexpr Slot bottomBoppers = &PlayStage::bottomBoppers_;
  static constexpr Slot santa = &PlayStage::santa_;
  static constexpr Slot phillyTrain = &PlayStage::phillyTrain_;
  static constexpr Slot splst = &PlayStage::splst_;
};

namespace {

using A = StageAdd;
using L = StageLoad;
using H = StageHook;
using PS = StageSlots;

std::vector<StageDef> makeTable() {
  // Order among the named stages is free as long as no name appears twice, since the first match
  // wins. The entry without names must stay last.
  std::vector<StageDef> t;
  // The lookup name and curStage differ: asking for \"halloween\" sets curStage to \"spooky\",
  // which is what code testing curStage will see. Only idle is started here; lightning is set up,
  // without looping, for the stage to play through the halloweenBG slot. The prefixes select
  // frames by name, so their spelling must follow the atlas, not the dictionary.
  t.push_back({.names = {"halloween"}, .curStage = "spooky", .library = "week2", .halloween = true,
               .rows = {{.key = "halloween_bg", .load = L::Sparrow, .x = -200, .y = -100, .slot = PS::halloweenBG,
                         .anims = {{"idle", "halloweem bg0", 30, true, true},
                                   {"lightning", "halloweem bg lightning strike", 24, false}},
                         .antialiasing = true}}});
  // The dancers' hook sits right after the background limo and repeats its y of 480, from which
  // their own height is worked out; move one and the other must follow. The limo and the fast car
  // are Later: both are made and put in their slots, but the builder leaves adding them to other
  // code.
  t.push_back({.names = {"limo"}, .curStage = "limo", .zoom = 0.9, .library = "week4",
               .rows = {{.key = "limo/limoSunset", .x = -120, .y = -50, .scrollX = 0.1, .scrollY = 0.1},
                        {.key = "limo/bgLimo", .load = L::Sparrow, .x = -200, .y = 480,
                         .anims = {{"drive", "background limo pink", 24, true, true}}, .scrollX = 0.4, .scrollY = 0.4},
                        {.hook = H::LimoDancers, .y = 480},
                        {.key = "limo/limoDrive", .load = L::Sparrow, .x = -120, .y = 550, .slot = PS::limo,
                         .anims = {{"drive", "Limo stage", 24, true, true}}, .antialiasing = true, .add = A::Later},
                        {.key = "limo/fastCarLol", .x = -300, .y = 160, .slot = PS::fastCar, .add = A::Later}}});
  // The two crowds and Santa are added only with \"distractions\" on, yet their slots are filled
  // either way, so a filled slot does not prove the sprite is in the scene. Their animations do
  // not loop: each play runs once. The walls, escalator and snow are marked inactive, as they have
  // nothing to animate.
  t.push_back({.names = {"mall"}, .curStage = "mall", .zoom = 0.8, .library = "week5",
               .rows = {{.key = "christmas/bgWalls", .x = -1000, .y = -500, .scrollX = 0.2, .scrollY = 0.2,
                         .widthFactor = 0.8, .antialiasing = true, .inactive = true},
                        {.key = "christmas/upperBop", .load = L::Sparrow, .x = -240, .y = -90, .slot = PS::upperBoppers,
                         .anims = {{"bop", "Upper Crowd Bob", 24, false}}, .scrollX = 0.33, .scrollY = 0.33,
                         .widthFactor = 0.85, .antialiasing = true, .add = A::Distractions},
                        {.key = "christmas/bgEscalator", .x = -1100, .y = -600, .scrollX = 0.3, .scrollY = 0.3,
                         .widthFactor = 0.9, .antialiasing = true, .inactive = true},
                        {.key = "christmas/christmasTree", .x = 370, .y = -250, .scrollX = 0.4, .scrollY = 0.4,
                         .antialiasing = true},
                        {.key = "christmas/bottomBop", .load = L::Sparrow, .x = -300, .y = 140,
                         .slot = PS::bottomBoppers, .anims = {{"bop", "Bottom Level Boppers", 24, false}}, .scrollX = 0.9, .scrollY = 0.9,
                         .widthFactor = 1, .antialiasing = true, .add = A::Distractions},
                        {.key = "christmas/fgSnow", .x = -600, .y = 700, .antialiasing = true, .inactive = true},
                        {.key = "christmas/santa", .load = L::Sparrow, .x = -840, .y = 150, .slot = PS::santa,
                         .anims = {{"idle", "santa idle in fear", 24, false}}, .antialiasing = true,
                         .add = A::Distractions}}});
  // Plain images only, with no slots or hooks, so the stage keeps no handle on them and
  // \"distractions\" changes nothing here.
  t.push_back({.names = {"mallEvil"}, .curStage = "mallEvil", .library = "week5",
               .rows = {{.key = "christmas/evilBG", .x = -400, .y = -500, .scrollX = 0.2, .scrollY = 0.2,
                         .widthFactor = 0.8, .antialiasing = true, .inactive = true},
                        {.key = "christmas/evilTree", .x = 300, .y = -300, .scrollX = 0.2, .scrollY = 0.2,
                         .antialiasing = true},
                        {.key = "christmas/evilSnow", .x = -200, .y = 700, .antialiasing = true}}});
  // The lights' hook follows the city and repeats its x of -10, so the lit windows cover the city
  // but stay behind the later rows. The train waits at x 2000, between behindTrain and the street,
  // so it passes behind the street.
  t.push_back({.names = {"philly"}, .curStage = "philly", .library = "week3",
               .rows = {{.key = "philly/sky", .x = -100, .y = 0, .scrollX = 0.1, .scrollY = 0.1},
                        {.key = "philly/city", .x = -10, .y = 0, .scrollX = 0.3, .scrollY = 0.3, .widthFactor = 0.85},
                        {.hook = H::PhillyLights, .x = -10},
                        {.key = "philly/behindTrain", .x = -40, .y = 50},
                        {.key = "philly/train", .x = 2000, .y = 360, .slot = PS::phillyTrain, .add = A::Distractions},
                        {.hook = H::TrainSound},
                        {.key = "philly/street", .x = -40, .y = 50}}});
  // The first six rows must keep this order and come before SchoolSizing, which picks them by
  // index. Go by position, not by key: weebTreesBack is index 3 and gets 0.8 of the common width,
  // while weebTrees is index 4 and gets 1.4. A sprite row put in among them would shift every size
  // after it. The petals, index 5, share the sky's width.
  t.push_back({.names = {"school"}, .curStage = "school", .library = "week6",
               .rows = {{.key = "weeb/weebSky", .x = 0, .y = 0, .scrollX = 0.1, .scrollY = 0.1},
                        {.key = "weeb/weebSchool", .x = -200, .y = 0, .scrollX = 0.6, .scrollY = 0.9},
                        {.key = "weeb/weebStreet", .x = -200, .y = 0, .scrollX = 0.95, .scrollY = 0.95},
                        {.key = "weeb/weebTreesBack", .x = -30, .y = 130, .scrollX = 0.9, .scrollY = 0.9},
                        {.key = "weeb/weebTrees", .load = L::Packer, .x = -580, .y = -800,
                         .anims = {{"treeLoop", "", 12, true, true, 19}}, .scrollX = 0.85, .scrollY = 0.85},
                        {.key = "weeb/petals", .load = L::Sparrow, .x = -200, .y = -40,
                         .anims = {{"leaves", "PETALS ALL", 24, true, true}}, .scrollX = 0.85, .scrollY = 0.85},
                        {.hook = H::SchoolSizing},
                        {.hook = H::SchoolGirls, .x = -100, .y = 190}}});
  // The scale of 6 is applied without scaleHitbox, so the hitbox is not recomputed after scaling;
  // setting the flag could shift where the backdrop is drawn.
  t.push_back({.names = {"schoolEvil"}, .curStage = "schoolEvil", .library = "week6",
               .rows = {{.key = "weeb/animatedEvilSchool", .load = L::Sparrow, .x = 400, .y = 200,
                         .anims = {{"idle", "background 2", 24, true, true}}, .scrollX = 0.8, .scrollY = 0.9,
                         .scale = 6, .traceFrames = true}}});
  // Both pictures share one position and scale, so the static exactly overlays the backdrop. It is
  // made visible, stored in splst and then hidden by the last row, which must stay after it.
  // Hidden, it remains in the scene, and showing it takes only a change of visibility.
  t.push_back({.names = {"split"}, .curStage = "split", .zoom = 1.0, .library = "week7",
               .rows = {{.key = "paper/splitbg", .load = L::Sparrow, .x = -600, .y = -100,
                         .anims = {{"idle", "background 2", 5, true, true}}, .scale = 0.675, .scaleHitbox = true,
                         .traceFrames = true},
                        {.key = "paper/splitStatic", .load = L::Sparrow, .x = -600, .y = -100, .slot = PS::splst,
                         .anims = {{"idle", "background 2", 15, true, true}}, .scale = 0.675, .scaleHitbox = true,
                         .traceFrames = true},
                        {.hook = H::HideSplitStatic}}});
  // Uses the same static picture as the split stage, here as the sole backdrop. It has no slot and
  // no hiding hook, so it stays visible and splst is not filled.
  t.push_back({.names = {"splitStatic"}, .curStage = "splitStatic", .zoom = 1.0, .library = "week7",
               .rows = {{.key = "paper/splitStatic", .load = L::Sparrow, .x = -600, .y = -100,
                         .anims = {{"idle", "background 2", 15, true, true}}, .scale = 0.675, .scaleHitbox = true,
                         .traceFrames = true}}});
  // The same layout as split with other images. curStage is \"split\" here too, so code that tests
  // curStage treats both alike and cannot tell them apart by it.
  t.push_back({.names = {"splitX"}, .curStage = "split", .zoom = 1.0, .library = "week7",
               .rows = {{.key = "paper/splitX", .load = L::Sparrow, .x = -600, .y = -100,
                         .anims = {{"idle", "background 2", 5, true, true}}, .scale = 0.675, .scaleHitbox = true,
                         .traceFrames = true},
                        {.key = "paper/splitStaticX", .load = L::Sparrow, .x = -600, .y = -100, .slot = PS::splst,
                         .anims = {{"idle", "background 2", 15, true, true}}, .scale = 0.675, .scaleHitbox = true,
                         .traceFrames = true},
                        {.hook = H::HideSplitStatic}}});
  // The fallback stage. With no names it can never match in the search, and is reached only as the
  // table's last entry. It gives no library, so its images are looked up without one.
  t.push_back({.names = {}, .curStage = "stage", .zoom = 0.9,
               .rows = {{.key = "stageback", .x = -600, .y = -200, .scrollX = 0.9, .scrollY = 0.9,
                         .antialiasing = true, .inactive = true},
                        {.key = "stagefront", .x = -650, .y = 600, .scrollX = 0.9, .scrollY = 0.9, .widthFactor = 1.1,
                         .antialiasing = true, .inactive = true},
                        {.key = "stagecurtains", .x = -500, .y = -300, .scrollX = 1.3, .scrollY = 1.3,
                         .widthFactor = 0.9, .antialiasing = true, .inactive = true}}});
  return t;
}

}  // namespace

const std::vector<StageDef>& stageTable() {
  // Built once and never changed afterwards, so references handed out by stageFor stay valid; the
  // builder keeps one while it runs.
  static const std::vector<StageDef> table = makeTable();
  return table;
}

const StageDef& stageFor(std::string_view name) {
  const std::vector<StageDef>& table = stageTable();
  for (const StageDef& def : table)
    for (std::string_view n : def.names)
      if (n == name) return def;
  // Names are compared exactly, case included: \"mall\" finds its entry, while \"Mall\", \"stage\"
  // and an empty name all end here. The table is never empty, so back() is valid.
  return table.back();
}

}  // namespace game

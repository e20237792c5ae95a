#pragma once
// The stages as data: for each stage name, the name it reports as the
// song's curStage, the camera zoom it sets (if any), its asset library and
// its scenery rows in drawing order. StageBuilder turns a row into a sprite;
// the few steps a row cannot say (the limo dancers, the Philly window lights
// and train sound, the school sizing and crowd, the split stages' hidden
// static) are named hooks run at their place in the rows.
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "engine/render/GxSprite.h"

namespace game {

class PlayStage;

enum class StageLoad { Image, Sparrow, Packer };
// When a row's sprite joins the state: always, only with "distractions" on
// (read then), or later by creation itself (the limo and the fast car).
enum class StageAdd { Always, Distractions, Later };
enum class StageHook { None, LimoDancers, PhillyLights, TrainSound, SchoolSizing, SchoolGirls, HideSplitStatic };

struct StageAnim {
  std::string_view name;
  std::string_view prefix;  // empty: the frames below by index
  int32_t frameRate = 30;
  bool looped = true;
  bool played = false;
  int32_t frameCount = 0;  // by index: frames 0 .. frameCount - 1
};

struct StageRow {
  StageHook hook = StageHook::None;  // a hook row makes no sprite of its own
  std::string_view key;              // asset key
  StageLoad load = StageLoad::Image;
  double x = 0;
  double y = 0;
  rt::Ref<gx::GxSprite> PlayStage::*slot = nullptr;  // the field of the stage that keeps it
  std::vector<StageAnim> anims;
  double scrollX = std::numeric_limits<double>::quiet_NaN();  // NaN: the engine's (1, 1)
  double scrollY = std::numeric_limits<double>::quiet_NaN();
  double widthFactor = 0;  // setGraphicSize(int(width * f)) and updateHitbox
  double scale = 0;        // scale.set(s, s)
  bool scaleHitbox = false;
  bool antialiasing = false;
  bool inactive = false;
  bool hidden = false;
  bool traceFrames = false;  // a diagnostic line with the frame collection
  StageAdd add = StageAdd::Always;
};

struct StageDef {
  std::vector<std::string_view> names;  // empty: the default stage
  std::string_view curStage;
  double zoom = std::numeric_limits<double>::quiet_NaN();  // NaN: unchanged
  std::string_view library;                                // empty: none
  bool halloween = false;                                  // halloweenLevel and isHalloween
  std::vector<StageRow> rows;
};

// The stage for a name; an unknown name gives the default stage.
const StageDef& stageFor(std::string_view name);
// Every stage in matching order, the default stage last.
const std::vector<StageDef>& stageTable();

}  // namespace game

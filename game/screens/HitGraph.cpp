/*
 * Draws a song's hit timings as a graph, with time across and the offset from the note down, and
 * keeps a bitmap copy of it. construct fixes the vertical scale from the replay's "sf" field and
 * makes the labels and axes. The owner then fills the history with addToHistory and calls
 * drawGraph, which redraws the window lines, the key presses if asked for, and the notes, and
 * takes the copy last. The axes live in a child shape with its own graphics, so clearing the graph
 * does not erase them.
 */
#include "game/screens/HitGraph.h"

#include <cmath>
#include <optional>

#include "engine/core/GxG.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxDestroyUtil.h"
#include "game/data/Ana.h"
#include "game/data/Ratings.h"
#include "game/data/Replay.h"
#include "game/data/SavedSetting.h"
#include "game/play/SongSetup.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/text/TextFormat.h"
#include "runtime/Error.h"
#include "runtime/Numbers.h"
#include "runtime/Reflect.h"
#include "runtime/TypeConv.h"

namespace game {

namespace {

// The zone in milliseconds for which the labels' factor is 1. It is also what safeZone gives for
// an "sf" of 10.
constexpr double BASE_ZONE = 166;
// Room in milliseconds beyond the zone at the top and the bottom, so that offsets just outside it
// still fall within the graph.
constexpr double SCALE_MARGIN = 95;
constexpr double GRAPH_BAND_ALPHA = 0.3;
// Milliseconds on the offset scale between the rows of two neighbouring keys.
constexpr double LANE_STEP = 25;
constexpr double PRESS_SIZE = 2;
constexpr double NOTE_SIZE = 4;
constexpr int32_t PRESS_HIT = 0xFFFF00;
constexpr int32_t PRESS_MISSED = 0xC2B280;

struct Band {
  double ms;
  int32_t color;
};
// Lines at both signs of each limit. Their colours are those judgementColor gives Good, Bad, Shit
// and Miss, from the inside out.
constexpr Band BANDS[] = {{45, 0x00FF00},  {90, 0xFF0000},  {135, 0x8B0000},  {166, 0x580000},
                          {-45, 0x00FF00}, {-90, 0xFF0000}, {-135, 0x8B0000}, {-166, 0x580000}};

int32_t judgementColor(const rt::Value& judgement) {
  const std::optional<Rating> rating = judgement.isString() ? ratingNamed(judgement.asString()) : std::nullopt;
  // White marks a judgement that is not a string or not a known rating name.
  if (!rating) return 0xFFFFFF;
  switch (*rating) {
    case Rating::Sick: return 0x00FFFF;
    case Rating::Good: return 0x00FF00;
    case Rating::Bad: return 0xFF0000;
    case Rating::Shit: return 0x8B0000;
    // Leaves the switch for the return below, so a miss gets the same colour as the outermost
    // line.
    case Rating::Miss: break;
  }
  return 0x580000;
}

// A whole value prints as an integer, so -0 reads "0".
std::string label(double ms) { return rt::numberToString(ms == 0 ? 0.0 : ms); }

// Gives an empty value when there is no replay. The callers allow for that: safeZone then takes 0,
// and drawPresses finds no list.
rt::Value replayField(const char* name) {
  const rt::Ref<Replay>& rep = songSetup().rep;
  if (!rep || !rep->replay()) return {};
  return rep->replay()->get(name);
}

rt::Value byName(const rt::Value& object, const char* name) {
  if (!object.isObject()) return {};
  // A read that throws counts as a missing field, so one odd record does not stop the whole graph
  // from being drawn.
  try {
    return rt::getProperty(object, name);
  } catch (const rt::Error&) {
    return {};
  }
}

// The fields of one press as drawn. A press object of exactly the press
// class reads its members (what the by-name read would load); anything else,
// a record read from a file or one lacking a field, goes by name.
struct Press {
  double key;
  bool hit;
  double hitTime;
};

Press pressOf(const rt::Value& entry) {
  const rt::Object* object = entry.asObject();
  // The class must be identical for the cast to be used, so an object of a derived class is read
  // by name too, as is a null entry.
  if (object && &object->classInfo() == &Ana::staticClass()) {
    const auto& press = static_cast<const Ana&>(*object);
    return {double(press.key()), press.hit(), press.hitTime()};
  }
  return {rt::valueToFloat(byName(entry, "key")), byName(entry, "hit").asBool(),
          rt::valueToFloat(byName(entry, "hitTime"))};
}

}  // namespace

double HitGraph::safeZone() {
  const rt::Value sf = replayField("sf");
  // "sf" counts frames at 60 a second: 10 gives 10 / 60 * 1000 = 166.67, cut to 166. Without a
  // number there the zone is 0 and the scale runs from -95 to 95.
  return std::floor((sf.isNumber() ? rt::valueToFloat(sf) : 0) / 60 * 1000);
}

void HitGraph::construct(int32_t X, int32_t Y, int32_t Width, int32_t Height) {
  history = rt::New<rt::Array>();
  showInput = savedSetting("inputShow").asBool();
  const double zone = safeZone();
  // The limits mirror each other, which puts offset 0 at mid-height. A zone of 166 gives 261 and
  // -261.
  maxValue = zone + SCALE_MARGIN;
  minValue = -SCALE_MARGIN - zone;
  platform::Sprite::construct();
  x = X;
  y = Y;
  _width = Width;
  _height = Height;
  // Taken before anything is drawn, so that bitmap is already set before the first drawGraph.
  snapshot();
  _axis = rt::New<platform::Shape>();
  _axis->x = _labelWidth + 10;
  // Scales the label values to the zone: a zone of 83 gives 0.5, and the labels read -83ms and
  // 83ms.
  const double ts = zone / BASE_ZONE;
  rt::Ref<platform::TextField> early = createTextField(10, 10, int32_t(0xFFFFFFFF), 12);
  rt::Ref<platform::TextField> late = createTextField(10, _height - 20, int32_t(0xFFFFFFFF), 12);
  early->set_text("Early (" + label(-BASE_ZONE * ts) + "ms)");
  late->set_text("Late (" + label(BASE_ZONE * ts) + "ms)");
  addChild(early);
  addChild(late);
  addChild(_axis);
  drawAxes();
}

// Makes a new bitmap on each call, so whoever shows the graph has to fetch the field again after
// drawGraph; one fetched earlier keeps the older picture.
void HitGraph::snapshot() {
  rt::Ref<platform::BitmapData> data = rt::New<platform::BitmapData>(_width, _height);
  data->draw(rt::Ref<platform::IBitmapDrawable>(this));
  bitmap = rt::New<platform::Bitmap>(data);
}

// An entry is an array of offset, judgement and time, in that order. drawNotes reads them by these
// positions.
void HitGraph::addToHistory(double offset, std::string judgement, double time) {
  history->push(rt::Value(rt::New<rt::Array>(
      std::vector<rt::Value>{rt::Value(offset), rt::Value(std::move(judgement)), rt::Value(time)})));
}

void HitGraph::drawAxes() {
  rt::Ref<platform::Graphics> gfx = _axis->get_graphics();
  gfx->clear();
  gfx->lineStyle(1, AXIS_COLOR, AXIS_ALPHA);
  gfx->moveTo(0, 0);
  gfx->lineTo(0, _height);
  gfx->moveTo(0, _height);
  gfx->lineTo(_width, _height);
  // The middle line stands for offset 0, a note hit exactly on time.
  gfx->moveTo(0, _height * 0.5);
  gfx->lineTo(_width, _height * 0.5);
}

// Early (negative) offsets go up, under the "Early" label at the top; late
// ones down, towards "Late" at the bottom. The scale is symmetric, so the
// bands of the windows stay on the same rows.
double HitGraph::yOf(double offset) const {
  const double range = std::max(maxValue - minValue, maxValue * 0.1);
  return _height * (offset - minValue) / range - 1;
}

// Expects the caller to have opened the fill with the line's colour. The limit is scaled by
// windowFactor before it is placed, and the outline is set back to full strength at the end for
// the shapes drawn next.
void HitGraph::drawJudgementLine(double ms) {
  rt::Ref<platform::Graphics> gfx = get_graphics();
  gfx->lineStyle(1, graphColor, GRAPH_BAND_ALPHA);
  const double v = windowFactor() * ms;
  gfx->drawRect(_axis->x + 1, yOf(v) + _axis->y, _width, 1);
  gfx->lineStyle(1, graphColor, 1);
}

void HitGraph::drawGraph() {
  rt::Ref<platform::Graphics> gfx = get_graphics();
  // Starting from empty graphics allows repeated calls without old marks piling up.
  gfx->clear();
  gfx->lineStyle(1, graphColor, 1);
  for (const Band& band : BANDS) {
    gfx->beginFill(band.color);
    drawJudgementLine(band.ms);
    gfx->endFill();
  }
  const double graphX = _axis->x + 1;
  if (showInput) drawPresses(graphX);
  // Drawn after the lines and the presses, so that the notes lie on top of them. The copy comes
  // after this to include everything.
  drawNotes();
  snapshot();
}

// A replay without "ana" or "anaArray" has no presses to draw.
void HitGraph::drawPresses(double graphX) {
  const rt::Value presses = byName(replayField("ana"), "anaArray");
  auto* list = presses.as<rt::Array>();
  if (!list) return;
  rt::Ref<platform::Graphics> gfx = get_graphics();
  const int32_t count = list->length();
  for (int32_t i = 0; i < count; ++i) {
    const Press press = pressOf(list->get(i));
    // The key serves as an offset here, giving each key a row of its own from the middle down: key
    // 0 lies at 0 ms and key 3 at 75 ms.
    const double v = press.key * LANE_STEP;
    gfx->beginFill(press.hit ? PRESS_HIT : PRESS_MISSED);
    // A press with a negative hit time gets no mark.
    if (press.hitTime >= 0) {
      gfx->drawRect(fitX(press.hitTime) + graphX, yOf(v), PRESS_SIZE, PRESS_SIZE);
      gfx->endFill();
    }
  }
}

void HitGraph::drawNotes() {
  rt::Ref<platform::Graphics> gfx = get_graphics();
  const int32_t count = history->length();
  for (int32_t i = 0; i < count; ++i) {
    auto* entry = history->get(i).as<rt::Array>();
    // An entry that is not an array yields empty values in place of a failed read, and its
    // judgement colour is white.
    const rt::Value offset = entry ? entry->get(0) : rt::Value();
    const rt::Value time = entry ? entry->get(2) : rt::Value();
    gfx->beginFill(judgementColor(entry ? entry->get(1) : rt::Value()));
    gfx->drawRect(fitX(rt::valueToFloat(time)), yOf(rt::valueToFloat(offset)), NOTE_SIZE, NOTE_SIZE);
    gfx->endFill();
  }
}

// Places a time by its share of the current music's length: 30 s of a 120 s song lies at a quarter
// of the width. The song therefore has to be still loaded as the music when the graph is drawn;
// without it the result is 0 for any time.
double HitGraph::fitX(double t) {
  const rt::Ref<gx::GxSound> music = gx::GxG::sound ? gx::GxG::sound->music : nullptr;
  const double length = music ? music->get_length() : 0;
  // The negated comparison also catches a length that is not a number, which would pass a plain
  // test for zero or less.
  if (!(length > 0) || !std::isfinite(length)) return 0;
  return t / length * get_width();
}

// The drawing methods use _axis and history without null checks, so none of them may be called
// after this.
void HitGraph::destroy() {
  gx::GxDestroyUtil::removeChild(rt::Ref<platform::DisplayObjectContainer>(this), _axis);
  _axis = nullptr;
  history = nullptr;
}

rt::Ref<platform::TextField> HitGraph::createTextField(double X, double Y, int32_t Color, int32_t Size) {
  return initTextField(rt::New<platform::TextField>(), X, Y, Color, Size);
}

// Color carries alpha in its top byte, which is split off into the field's own alpha: 0xFF gives 1
// and 0x80 about 0.5. The remaining 24 bits go to the text format.
rt::Ref<platform::TextField> HitGraph::initTextField(rt::Ref<platform::TextField> field, double X, double Y,
                                                     int32_t Color, int32_t Size) {
  field->x = X;
  field->y = Y;
  field->multiline = false;
  field->set_wordWrap(false);
  field->set_embedFonts(true);
  field->selectable = false;
  field->set_defaultTextFormat(
      rt::New<platform::TextFormat>(std::string("assets/fonts/vcr.ttf"), double(Size), Color & 0xFFFFFF));
  field->set_alpha(double((uint32_t(Color) >> 24) & 0xFF) / 255);
  // The field grows to the right with its text, so construct can set the text after the field is
  // made.
  field->set_autoSize(platform::TextFieldAutoSize::LEFT);
  return field;
}

GX_DEFINE_CLASS(HitGraph, "game.screens.HitGraph") {
  // The constants are registered as getters only, so code that goes by name can read them but not
  // set them.
  c.staticGetter("AXIS_COLOR", [] { return HitGraph::AXIS_COLOR; })
      .staticGetter("AXIS_ALPHA", [] { return HitGraph::AXIS_ALPHA; })
      .staticGetter("HISTORY_MAX", [] { return HitGraph::HISTORY_MAX; })
      .field("minLabel", &HitGraph::minLabel)
      .field("curLabel", &HitGraph::curLabel)
      .field("maxLabel", &HitGraph::maxLabel)
      .field("avgLabel", &HitGraph::avgLabel)
      .field("minValue", &HitGraph::minValue)
      .field("maxValue", &HitGraph::maxValue)
      .field("showInput", &HitGraph::showInput)
      .field("graphColor", &HitGraph::graphColor)
      .field("history", &HitGraph::history)
      .field("bitmap", &HitGraph::bitmap)
      .field("_axis", &HitGraph::_axis)
      .field("_width", &HitGraph::_width)
      .field("_height", &HitGraph::_height)
      .field("_unit", &HitGraph::_unit)
      .field("_labelWidth", &HitGraph::_labelWidth)
      .field("_label", &HitGraph::_label)
      .method("addToHistory", &HitGraph::addToHistory)
      .method("update", &HitGraph::update)
      .method("drawAxes", &HitGraph::drawAxes)
      .method("drawJudgementLine", &HitGraph::drawJudgementLine)
      .method("drawGraph", &HitGraph::drawGraph)
      .method("fitX", &HitGraph::fitX)
      .method("destroy", &HitGraph::destroy)
      .staticMethod("createTextField", &HitGraph::createTextField)
      .staticMethod("initTextField", &HitGraph::initTextField)
      .constructor<int32_t, int32_t, int32_t, int32_t>();
}

}  // namespace game

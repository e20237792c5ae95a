/*
 * Plays a short logo sequence driven by five one-shot timers, then hands over to the next state.
 * create saves the global settings it changes, fills the step tables, starts the timers and lays
 * out the stage children; each timer that fires runs step _curPart through timerCallback. The
 * fifth step starts two fades, and the end of the logo's fade calls onComplete, which restores the
 * settings and switches state. _times, _colors and _functions are parallel tables, so they must
 * keep the same length and order.
 */
#include "engine/system/GxSplash.h"

#include <initializer_list>
#include <utility>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/core/GxSubState.h"
#include "engine/input/GxKeyboard.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/sound/GxSound.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/tweens/GxEase.h"
#include "engine/tweens/GxTween.h"
#include "engine/tweens/VarTween.h"
#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "platform/assets/Assets.h"
#include "platform/display/Stage.h"
#include "platform/text/TextFormat.h"
#include "runtime/Record.h"
#include "runtime/Reflect.h"

namespace gx {

rt::Value GxSplash::nextState;
bool GxSplash::muted = false;

namespace {

using Piece = std::initializer_list<std::pair<double, double>>;

// One logo piece: a solid polygon through the points, in the sprite's units
// (origin at the logo's centre, y down).
void fillPiece(platform::Graphics& g, int32_t color, Piece points) {
  g.beginFill(color, 1);
  bool first = true;
  for (const auto& [x, y] : points) {
    // The first point only places the pen. The callers repeat it as their last point, which closes
    // the outline.
    if (first) g.moveTo(x, y);
    else g.lineTo(x, y);
    first = false;
  }
  g.endFill();
}

// Without a game object the scale falls back to 1, so the layout still works.
double gameScaleX() { return GxG::game ? GxG::game->scaleX : 1.0; }
double gameScaleY() { return GxG::game ? GxG::game->scaleY : 1.0; }

// Does nothing for a null child or one without a parent, as when create found no stage to add it
// to.
void removeFromParent(const rt::Ref<platform::DisplayObject>& child) {
  if (!child) return;
  if (platform::DisplayObjectContainer* parent = child->get_parent()) parent->removeChild(child);
}

}  // namespace

void GxSplash::construct(int32_t maxSize) {
  _curPart = 0;
  GxState::construct(maxSize);
}

void GxSplash::create() {
  GxState::create();
  // Each old value is read before it is overwritten, because onComplete restores from these
  // copies.
  _cachedBgColor = GxG::cameras->get_bgColor();
  GxG::cameras->set_bgColor(GxColor(GxColor::BLACK));
  _cachedTimestep = GxG::fixedTimestep;
  GxG::fixedTimestep = false;
  _cachedAutoPause = GxG::autoPause;
  GxG::autoPause = false;
  if (GxG::keys) GxG::keys->enabled = false;

  _times = {0.041, 0.184, 0.334, 0.495, 0.636};
  _colors = {0x00B922, 0xFFC132, 0xF5274E, 0x3641FF, 0x04CDFB};
  // Weak: the state holds these bindings of itself.
  _functions = {rt::bindWeak(this, &GxSplash::drawGreen), rt::bindWeak(this, &GxSplash::drawYellow),
                rt::bindWeak(this, &GxSplash::drawRed), rt::bindWeak(this, &GxSplash::drawBlue),
                rt::bindWeak(this, &GxSplash::drawLightBlue)};
  // The callback does not look at which timer fired, it just runs the next step. The times
  // therefore set the pace, while the tables set the order.
  for (double time : _times) rt::New<GxTimer>()->start(time, rt::bind(this, &GxSplash::timerCallback), 1);

  rt::Ref<platform::Stage> stage = GxG::get_stage();
  const int32_t stageWidth = stage ? stage->get_stageWidth() : 0;
  const int32_t stageHeight = stage ? stage->get_stageHeight() : 0;

  _sprite = rt::New<platform::Sprite>();
  if (stage) stage->addChild(_sprite);
  _gfx = _sprite->get_graphics();

  _text = rt::New<platform::TextField>();
  _text->selectable = false;
  _text->set_embedFonts(true);
  auto format = rt::New<platform::TextFormat>(GxAssets::FONT_DEFAULT, 16.0, 0xFFFFFF);
  format->align = platform::TextFormatAlign::CENTER;
  _text->set_defaultTextFormat(format);
  _text->set_text(ENGINE_NAME);
  if (stage) stage->addChild(_text);

  // Does the first layout with the same code as later resizes. It must come after _sprite and
  // _text are made, or onResize returns at once.
  onResize(stageWidth, stageHeight);

  if (!muted && GxG::sound) {
    if (rt::Ref<rt::Object> jingle = platform::Assets::getSound(JINGLE, true))
      if (rt::Ref<GxSound> sound = GxG::sound->load(rt::Value(jingle))) sound->play();
  }
}

// Places the logo 20 scaled units above the middle and the caption 80 scaled units below the
// logo's centre. At 640 by 480 with scale 2 the logo is at (320, 200) and the caption at y 360.
// The caption's width is divided by the scale, here to 320, so that once scaled it spans the
// window and its centred text sits in the middle.
void GxSplash::onResize(int32_t width, int32_t height) {
  if (!_sprite || !_text) return;
  _sprite->x = width * 0.5;
  _sprite->y = height * 0.5 - 20 * gameScaleY();
  _text->set_width(width / gameScaleX());
  _text->x = 0;
  _text->y = _sprite->y + 80 * gameScaleY();
  _sprite->scaleX = _text->scaleX = gameScaleX();
  _sprite->scaleY = _text->scaleY = gameScaleY();
}

// The centre piece, a diamond whose four tips are cut to edges one unit long. Its slanted sides
// are reused by the corner pieces, so they meet it without a gap. Nothing here clears _gfx between
// steps, so earlier pieces stay.
void GxSplash::drawGreen() {
  if (_gfx)
    fillPiece(*_gfx, 0x00B922, {{0, -37}, {1, -37}, {37, 0}, {37, 1}, {1, 37}, {0, 37}, {-37, 1}, {-37, 0}, {0, -37}});
}

// Top left corner, sharing the side from (0, -37) to (-37, 0) with the centre piece.
void GxSplash::drawYellow() {
  if (_gfx) fillPiece(*_gfx, 0xFFC132, {{-50, -50}, {-25, -50}, {0, -37}, {-37, 0}, {-50, -25}, {-50, -50}});
}

// Top right corner, sharing the side from (1, -37) to (37, 0).
void GxSplash::drawRed() {
  if (_gfx) fillPiece(*_gfx, 0xF5274E, {{50, -50}, {25, -50}, {1, -37}, {37, 0}, {50, -25}, {50, -50}});
}

// Bottom left corner, sharing the side from (0, 37) to (-37, 1).
void GxSplash::drawBlue() {
  if (_gfx) fillPiece(*_gfx, 0x3641FF, {{-50, 50}, {-25, 50}, {0, 37}, {-37, 1}, {-50, 25}, {-50, 50}});
}

// Bottom right corner, sharing the side from (1, 37) to (37, 1).
void GxSplash::drawLightBlue() {
  if (_gfx) fillPiece(*_gfx, 0x04CDFB, {{50, 50}, {25, 50}, {1, 37}, {37, 1}, {50, 25}, {50, 50}});
}

void GxSplash::timerCallback(const rt::Ref<GxTimer>&) {
  // After destroy the tables are gone; a late timer finds nothing to do.
  if (_curPart < 0 || size_t(_curPart) >= _functions.size() || !_text) return;
  // Keeps the state alive until the step is over, even if something called here drops the last
  // other reference.
  rt::Ref<GxSplash> self(this);
  rt::call(rt::Value(_functions[size_t(_curPart)]), {});
  _text->set_textColor(_colors[size_t(_curPart)]);
  _text->set_text(ENGINE_NAME);
  ++_curPart;
  // _curPart has just been raised, so 5 means that the fifth piece is drawn. The number must match
  // the length of the step tables.
  if (_curPart == 5) {
    // Makes a new record per call, so the two tweens do not share one.
    auto fadeOut = [] {
      auto values = rt::newRecord();
      values->set("alpha", rt::Value(0));
      return values;
    };
    auto spriteOptions = rt::newRecord();
    spriteOptions->set("ease", rt::Value(GxEase::byName("quadOut")));
    // Only the logo's tween reports its end. The caption's tween starts with it and also lasts 3
    // seconds, so one callback serves both.
    spriteOptions->set("onComplete", rt::Value(rt::bind(this, &GxSplash::onComplete)));
    GxTween::tween(rt::Value(_sprite), rt::Value(fadeOut()), 3, spriteOptions);
    auto textOptions = rt::newRecord();
    textOptions->set("ease", rt::Value(GxEase::byName("quadOut")));
    GxTween::tween(rt::Value(_text), rt::Value(fadeOut()), 3, textOptions);
  }
}

void GxSplash::onComplete(const rt::Ref<GxTween>&) {
  // The settings go back before the switch is asked for, so the next state does not start under
  // the splash's values.
  GxG::cameras->set_bgColor(_cachedBgColor);
  GxG::fixedTimestep = _cachedTimestep;
  GxG::autoPause = _cachedAutoPause;
  if (GxG::keys) GxG::keys->enabled = true;
  removeFromParent(_sprite);
  removeFromParent(_text);
  if (!nextState.isNull()) {
    // An instance that is not a state counts as none.
    rt::Ref<GxState> next(rt::createInstance(nextState, {}).as<GxState>());
    if (next) GxG::switchState(next);
  }
  // Set whether or not a next state was made.
  if (GxG::game) GxG::game->_gameJustStarted = true;
}

// Lets go of the references only; taking the logo and caption off the stage is the work of
// onComplete.
void GxSplash::destroy() {
  _sprite = nullptr;
  _gfx = nullptr;
  _text = nullptr;
  _times.clear();
  _colors.clear();
  _functions.clear();
  GxState::destroy();
}

GX_DEFINE_CLASS(GxSplash, "gx.system.GxSplash") {
  using S = GxSplash;
  c.field("_sprite", &S::_sprite)
      .field("_gfx", &S::_gfx)
      .field("_text", &S::_text)
      .field("_times", &S::_times)
      .field("_colors", &S::_colors)
      .field("_functions", &S::_functions)
      .field("_curPart", &S::_curPart)
      .field("_cachedBgColor", &S::_cachedBgColor)
      .field("_cachedTimestep", &S::_cachedTimestep)
      .field("_cachedAutoPause", &S::_cachedAutoPause)
      .method("create", &S::create)
      .method("destroy", &S::destroy)
      .method("onResize", &S::onResize)
      .method("drawGreen", &S::drawGreen)
      .method("drawYellow", &S::drawYellow)
      .method("drawRed", &S::drawRed)
      .method("drawBlue", &S::drawBlue)
      .method("drawLightBlue", &S::drawLightBlue)
      .method("timerCallback", &S::timerCallback)
      .method("onComplete", &S::onComplete)
      .staticField("nextState", &S::nextState)
      .staticField("muted", &S::muted)
      .constructor<int32_t>({0});
}

}  // namespace gx

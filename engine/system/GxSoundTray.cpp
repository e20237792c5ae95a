/*
 * Builds a volume pop-up from a panel, a caption and ten bars, and runs its cycle of show, wait,
 * slide and save. show arms _timer and sets active; repeated update calls then use up the timer,
 * move y upwards, and at last hide the tray and store the sound settings. A show in the middle of
 * the cycle starts it again. The order of _bars matters, because show lights them by index.
 */
#include "engine/system/GxSoundTray.h"

#include <cmath>

#include "engine/core/GxAssets.h"
#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/sound/SoundFrontEnd.h"
#include "engine/util/GxSave.h"
#include "platform/assets/Assets.h"
#include "platform/audio/Sound.h"
#include "platform/display/Lib.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "runtime/Reflect.h"

namespace gx {

namespace {
constexpr int32_t kPanelHeight = 30;
constexpr int32_t kPanelColor = 0x7F000000;  // black, alpha 127
constexpr int32_t kTrayBarColor = int32_t(0xFFFFFFFF);
constexpr int32_t kBarCount = 10;
const char* const kBeep = "gx/sounds/beep.ogg";
}  // namespace

void GxSoundTray::construct() {
  _width = 80;
  _defaultScale = 2.0;
  platform::Sprite::construct();
  visible = false;
  scaleX = scaleY = _defaultScale;

  auto panel = rt::New<platform::Bitmap>(rt::New<platform::BitmapData>(_width, kPanelHeight, true, kPanelColor));
  // Works before any child is added, since it centres by _width times the scale and not by the
  // measured size.
  screenCenter();
  addChild(panel);

  auto label = rt::New<platform::TextField>();
  label->set_width(_width);
  label->set_height(kPanelHeight);
  label->multiline = true;
  label->set_wordWrap(true);
  label->selectable = false;
  auto format = rt::New<platform::TextFormat>(GxAssets::FONT_DEFAULT, 10.0, 0xFFFFFF);
  format->align = platform::TextFormatAlign::CENTER;
  label->set_defaultTextFormat(format);
  addChild(label);
  label->set_text("VOLUME");
  label->y = 16;

  _bars.clear();
  for (int32_t i = 1; i <= kBarCount; ++i) {
    auto bar = rt::New<platform::Bitmap>(rt::New<platform::BitmapData>(4, i, false, kTrayBarColor));
    bar->x = 10 + 6 * (i - 1);
    // Each bar is one unit taller and starts one unit higher than the last, so the bottoms line up
    // at 15: y 14 with height 1, up to y 5 with height 10.
    bar->y = 14 - (i - 1);
    addChild(bar);
    _bars.push_back(bar);
  }

  y = -get_height();
  visible = false;
}

void GxSoundTray::show(bool silent) {
  const rt::Ref<SoundFrontEnd>& sound = GxG::sound;
  if (!silent && sound) {
    // A missing beep plays nothing; the tray shows all the same.
    if (rt::Ref<rt::Object> beep = platform::Assets::getSound(kBeep, true)) {
      if (rt::Ref<GxSound> played = sound->load(rt::Value(beep))) played->play();
    }
  }
  _timer = 1;
  y = 0;
  visible = true;
  active = true;
  int32_t lit = 0;
  // Rounds to the nearest tenth: volume 0.75 gives floor(8.0) = 8 lit bars, 0.74 gives floor(7.9)
  // = 7. When muted or without a sound front end, lit stays 0.
  if (sound && !sound->muted) lit = int32_t(std::floor(sound->volume * 10 + 0.5));
  for (size_t k = 0; k < _bars.size(); ++k) _bars[k]->set_alpha(int32_t(k) < lit ? 1.0 : 0.5);
}

void GxSoundTray::update(double ms) {
  if (_timer > 0) {
    _timer -= ms / 1000;
    return;
  }
  double height = get_height();
  // Two game heights per second: at height 480, a 16 ms frame moves the tray up by 15.36. The test
  // after it lets the call that crosses the edge also finish the job.
  if (y > -height) y -= (ms / 1000) * GxG::height * 2;
  if (y > -height) return;
  // Done before the save checks, so a missing front end or save slot cannot keep the tray active.
  visible = false;
  active = false;
  // The engine's own slot, whatever GxG.save is bound to by now: the next
  // start reads the values from there.
  if (!GxG::sound) return;
  const rt::Ref<GxSave>& prefs = GxG::sound->prefsSave();
  if (!prefs || !prefs->data) return;
  rt::Value data(prefs->data);
  rt::setField(data, "mute", rt::Value(GxG::sound->muted));
  rt::setField(data, "volume", rt::Value(GxG::sound->volume));
  prefs->flush();
}

void GxSoundTray::screenCenter() {
  scaleX = scaleY = _defaultScale;
  const rt::Ref<platform::Stage>& stage = platform::Lib::get_stage();
  double stageWidth = stage ? stage->get_stageWidth() : 0;
  double gameX = GxG::game ? GxG::game->x : 0;
  // On a stage 800 wide the scaled tray takes 160, so x is 320; a game placed at x 40 makes it
  // 280.
  x = (stageWidth - _width * _defaultScale) * 0.5 - gameX;
}

GX_DEFINE_CLASS(GxSoundTray, "gx.system.ui.GxSoundTray") {
  c.field("active", &GxSoundTray::active)
      .field("_timer", &GxSoundTray::_timer)
      .field("_width", &GxSoundTray::_width)
      .field("_defaultScale", &GxSoundTray::_defaultScale)
      .field("_bars", &GxSoundTray::_bars)
      .method("show", &GxSoundTray::show, {false})
      .method("update", &GxSoundTray::update)
      .method("screenCenter", &GxSoundTray::screenCenter);
}

}  // namespace gx

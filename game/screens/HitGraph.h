#pragma once
// The picture of a played song's timing: one square per judged note, left
// to right by the note's time in the song, above the zero line when the press
// was early and below it when late, as far as the press was from the note
// (the labels say so: "Early" at the top, "Late" at the bottom), coloured by
// its judgement, over eight bands at the judgement windows. With the setting
// "inputShow" it also marks every key press (lane × 25 on the same scale).
// A display-list sprite that is never on the stage: the results screen shows
// it through an OFLSprite.
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"
#include "runtime/Record.h"

namespace game {

class HitGraph : public platform::Sprite {
  GX_CLASS(HitGraph, platform::Sprite)
 public:
  static constexpr int32_t AXIS_COLOR = 0xFFFFFF;
  static constexpr double AXIS_ALPHA = 0.5;
  static constexpr int32_t HISTORY_MAX = 30;

  void construct(int32_t X, int32_t Y, int32_t Width, int32_t Height);
  void addToHistory(double offset, std::string judgement, double time);
  void update() { drawGraph(); }
  void drawAxes();
  void drawJudgementLine(double ms);
  void drawGraph();
  // t / the music's length × the sprite's measured width; 0 while the music
  // has no usable length (none, 0, negative or not finite).
  double fitX(double t);
  void destroy();

  static rt::Ref<platform::TextField> createTextField(double X = 0, double Y = 0, int32_t Color = int32_t(0xFFFFFFFF),
                                                      int32_t Size = 12);
  static rt::Ref<platform::TextField> initTextField(rt::Ref<platform::TextField> field, double X = 0, double Y = 0,
                                                    int32_t Color = int32_t(0xFFFFFFFF), int32_t Size = 12);

  // The safe zone in whole ms from the replay's "sf" (0 when missing), and
  // the window factor S / 166.
  static double safeZone();
  static double windowFactor() { return safeZone() / 166; }
  // The vertical position of an offset (ms, positive when late) in the
  // graph's coordinates: minValue at the top (-1), 0 at the middle, maxValue
  // at the bottom.
  double yOf(double offset) const;

 private:
  void drawPresses(double graphX);
  void drawNotes();
  void snapshot();

  rt::Ref<platform::TextField> minLabel;
  rt::Ref<platform::TextField> curLabel;
  rt::Ref<platform::TextField> maxLabel;
  rt::Ref<platform::TextField> avgLabel;
  double minValue = 0;
  double maxValue = 0;
  bool showInput = false;
  int32_t graphColor = 0;
  rt::Ref<rt::Array> history;  // of [offset ms, judgement, time ms]
  rt::Ref<platform::Bitmap> bitmap;
  rt::Ref<platform::Shape> _axis;
  int32_t _width = 0;
  int32_t _height = 0;
  rt::Value _unit;
  int32_t _labelWidth = 0;
  rt::Value _label;
};

}  // namespace game

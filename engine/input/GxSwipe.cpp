/*
 * Holds the start, end and times of a finished press and derives distance, angle and duration when
 * asked. The results are not stored, so they follow the points: if the shared start point moves,
 * distance and angle change with it.
 */
#include "engine/input/GxSwipe.h"

#include <cmath>

#include "engine/core/GxG.h"
#include "engine/core/GxGameBase.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

void GxSwipe::construct(int32_t id, rt::Ref<GxPoint> start, rt::Ref<GxPoint> end, int32_t startTimeInTicks) {
  rt::Object::construct();
  ID = id;
  startPosition = std::move(start);
  endPosition = std::move(end);
  _startTimeInTicks = startTimeInTicks;
  // The end time is read from the game clock here, so a swipe has to be made in the step that saw
  // the release. Without a game it is 0.
  _endTimeInTicks = GxG::game ? GxG::game->ticks : 0;
}

double GxSwipe::get_distance() const {
  // A missing point gives 0 instead of a null access. Otherwise this is the straight line between
  // the points: offsets of 3 and 4 give 5.
  if (!startPosition || !endPosition) return 0;
  double dx = startPosition->x - endPosition->x;
  double dy = startPosition->y - endPosition->y;
  return std::sqrt(dx * dx + dy * dy);
}

double GxSwipe::get_angle() const {
  if (!startPosition || !endPosition) return 0;
  return startPosition->angleBetween(endPosition);
}

// Ticks count milliseconds, so a start of 1500 and an end of 1750 give 0.25. The wrapping
// subtraction avoids signed overflow, which is undefined in C++.
double GxSwipe::get_duration() const { return double(rt::wrapSub(_endTimeInTicks, _startTimeInTicks)) / 1000; }

std::string GxSwipe::toString() const {
  return GxStringUtil::getDebugString({LabelValuePair::weak("ID", ID),
                                       LabelValuePair::weak("start", rt::Value(startPosition)),
                                       LabelValuePair::weak("end", rt::Value(endPosition)),
                                       LabelValuePair::weak("distance", get_distance()),
                                       LabelValuePair::weak("angle", get_angle()),
                                       LabelValuePair::weak("duration", get_duration())});
}

GX_DEFINE_CLASS(GxSwipe, "gx.input.GxSwipe") {
  c.field("ID", &GxSwipe::ID)
      .field("startPosition", &GxSwipe::startPosition)
      .field("endPosition", &GxSwipe::endPosition)
      .field("_startTimeInTicks", &GxSwipe::_startTimeInTicks)
      .field("_endTimeInTicks", &GxSwipe::_endTimeInTicks)
      .property("distance", &GxSwipe::get_distance)
      .property("angle", &GxSwipe::get_angle)
      .property("duration", &GxSwipe::get_duration)
      .method("toString", &GxSwipe::toString)
      .constructor<int32_t, rt::Ref<GxPoint>, rt::Ref<GxPoint>, int32_t>();
}

}  // namespace gx

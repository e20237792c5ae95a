#pragma once
// A point in time: milliseconds since 1970-01-01 00:00 UTC, read and written
// in the local time zone.
#include <string>

#include "runtime/Value.h"

namespace rt {

class Date final : public Object {
 public:
  // The times a date can show: 100 000 000 days either side of 1970. Outside
  // them (and for NaN) the text form is "Invalid Date".
  static constexpr double kMaxTimeMs = 8.64e15;
  static bool inRange(double timeMs) { return timeMs >= -kMaxTimeMs && timeMs <= kMaxTimeMs; }

  ObjectKind kind() const override { return ObjectKind::Date; }
  void construct(double timeMs = 0) { time_ = timeMs; }

  static Ref<Date> fromTime(double timeMs) { return New<Date>(timeMs); }
  // Local date and time (month 1-12); out-of-range fields carry over.
  static Ref<Date> fromLocal(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                             int32_t second);
  double getTime() const { return time_; }
  // Local "YYYY-MM-DD hh:mm:ss".
  std::string toString() const override;

 private:
  double time_ = 0;
};

}  // namespace rt

#include "runtime/Date.h"

#include <cmath>
#include <cstdio>
#include <ctime>

namespace rt {

Ref<Date> Date::fromLocal(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                          int32_t second) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  t.tm_sec = second;
  t.tm_isdst = -1;  // the zone's rule for that day
  std::time_t secs = std::mktime(&t);
  return fromTime(double(secs) * 1000.0);
}

std::string Date::toString() const {
  // Out of range the seconds would not fit a time_t (or the calendar's year).
  if (!inRange(time_)) return "Invalid Date";
  std::time_t secs = std::time_t(std::floor(time_ / 1000.0));
  std::tm t{};
#ifdef _WIN32
  if (localtime_s(&t, &secs) != 0) return "Invalid Date";
#else
  if (!localtime_r(&secs, &t)) return "Invalid Date";
#endif
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return buf;
}

}  // namespace rt

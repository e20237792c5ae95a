#pragma once
// "progress": how much of something being loaded has arrived, in bytes.
#include "platform/display/Event.h"

namespace platform {

class ProgressEvent : public Event {
  GX_CLASS(ProgressEvent, Event)
 public:
  static const char* const PROGRESS;
  double bytesLoaded = 0;
  double bytesTotal = 0;
  void construct(std::string type0, bool bubbles0 = false, bool cancelable0 = false, double loaded = 0,
                 double total = 0) {
    Event::construct(std::move(type0), bubbles0, cancelable0);
    bytesLoaded = loaded, bytesTotal = total;
  }
};

}  // namespace platform

/*
 * Defines the "progress" event type and registers the event by name with its two byte counts,
 * which default to 0 when left out.
 */
#include "platform/display/ProgressEvent.h"

namespace platform {

const char* const ProgressEvent::PROGRESS = "progress";

GX_DEFINE_CLASS(ProgressEvent, "stagekit.events.ProgressEvent") {
  c.field("bytesLoaded", &ProgressEvent::bytesLoaded)
      .field("bytesTotal", &ProgressEvent::bytesTotal)
      .staticGetter("PROGRESS", [] { return std::string(ProgressEvent::PROGRESS); })
      .constructor<std::string, bool, bool, double, double>({rt::Value(), false, false, 0, 0});
}

}  // namespace platform

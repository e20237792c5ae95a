#pragma once
// The settings of one transition: which effect, its colour, duration,
// direction, tween options and the area it covers. Settings are shared by
// reference, never copied: every state built from the same defaults sees a
// change made to them.
#include <optional>
#include <string>

#include "engine/math/GxColor.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRect.h"
#include "engine/util/IGxDestroyable.h"
#include "runtime/Record.h"

namespace gx {

class TransitionData : public rt::Object, public IGxDestroyable {
  GX_CLASS(TransitionData, rt::Object)
 public:

  std::string type;              // "none", "fade" or "tiles"
  rt::Ref<rt::Record> tileData;  // {asset, width, height} of the tile effect, or null
  GxColor color = 0;
  double duration = 0;          // seconds
  rt::Ref<GxPoint> direction;   // (0, 0): a plain alpha fade; only the signs count
  rt::Ref<rt::Record> tweenOptions;
  rt::Ref<GxRect> region;       // screen area covered

  // Absent arguments take the defaults: "fade", opaque white, 1 s, (0, 0),
  // no tiles, and the game area as it is now.
  void construct(std::optional<std::string> type = std::nullopt, std::optional<GxColor> color = std::nullopt,
                 std::optional<double> duration = std::nullopt, rt::Ref<GxPoint> direction = nullptr,
                 rt::Ref<rt::Record> tileData = nullptr, rt::Ref<GxRect> region = nullptr);
  // Drops the references; nothing is returned to a pool.
  void destroy() override;
};

}  // namespace gx

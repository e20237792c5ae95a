/*
 * Narrows the saved cap down to a usable rate or nullopt.
 */
#include "game/data/FrameRateCap.h"

#include <cmath>

#include "game/data/SavedSetting.h"

namespace game {

std::optional<double> savedFrameRateCap() {
  rt::Value cap = savedSetting("fpsCap");
  if (!cap.isNumber()) return std::nullopt;
  double rate = cap.asNumber();
  // NaN needs the finite test, since NaN <= 0 is false.
  if (!std::isfinite(rate) || rate <= 0) return std::nullopt;
  return rate;
}

}  // namespace game

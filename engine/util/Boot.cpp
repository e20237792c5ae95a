/*
 * Start-up and teardown for the utility layer. bootBase touches the class or enumeration record of
 * each utility type, runs the maths start-up among them, and then creates the shared objects of
 * the two bitmap helpers. resetBase drops those shared objects again but leaves the registered
 * classes alone, so a later bootBase only has to fill in what is null.
 */
#include "engine/util/Boot.h"

#include "engine/math/Boot.h"
#include "engine/util/GxArrayUtil.h"
#include "engine/util/GxAxes.h"
#include "engine/util/GxBitmapDataPool.h"
#include "engine/util/GxBitmapDataUtil.h"
#include "engine/util/GxColorTransformUtil.h"
#include "engine/util/GxDestroyUtil.h"
#include "engine/util/GxGradient.h"
#include "engine/util/GxHorizontalAlign.h"
#include "engine/util/GxPool.h"
#include "engine/util/GxRange.h"
#include "engine/util/GxSort.h"
#include "engine/util/GxTypedSignal.h"
#include "engine/util/GxUnicodeUtil.h"
#include "engine/util/GxVerticalAlign.h"
#include "engine/util/IGxPooled.h"
#include "engine/util/UnicodeBuffer.h"

namespace gx {

// The results are discarded because the calls matter only for their effect. A template such as
// GxRange has to be listed once for each element type that is to be found by name.
void bootBase() {
  (void)IGxDestroyable::staticClass();
  (void)IGxPooled::staticClass();
  (void)IGxPool::staticClass();
  (void)GxPoolAny::staticClass();
  (void)IGxSignal::staticClass();
  (void)GxSignalHandler::staticClass();
  (void)GxSignal0::staticClass();
  (void)GxSignal1::staticClass();
  (void)GxSignal2::staticClass();
  (void)GxSignal3::staticClass();
  (void)GxSignal4::staticClass();
  (void)GxTypedSignalFunctions::staticClass();
  (void)GxArrayUtil::staticClass();
  (void)GxSort::staticClass();
  (void)GxDestroyUtil::staticClass();
  (void)GxUnicodeUtil::staticClass();
  (void)UnicodeBufferFunctions::staticClass();
  (void)rt::EnumTraits<GxAxes>::info();
  (void)rt::EnumTraits<GxHorizontalAlign>::info();
  (void)rt::EnumTraits<GxVerticalAlign>::info();
  (void)GxRange<rt::Value>::staticClass();
  (void)GxRange<int32_t>::staticClass();
  bootMath();
  (void)GxColorTransformUtil::staticClass();
  (void)GxGradient::staticClass();
  (void)GxBitmapDataUtil::staticClass();
  (void)GxBitmapDataPoolNode::staticClass();
  (void)GxBitmapDataPool::staticClass();
  // Both calls create their object only while it is still null, so repeating them keeps the
  // existing one.
  GxBitmapDataUtil::bootStatics();
  GxBitmapDataPool::bootStatics();
}

void resetBase() {
  // Runs in the opposite order to bootBase, with maths last.
  GxBitmapDataPool::resetStatics();
  GxBitmapDataUtil::resetStatics();
  resetMath();
}

}  // namespace gx

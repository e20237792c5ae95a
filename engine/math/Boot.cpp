/*
 * Brings up and clears the statics of the maths classes. bootMath touches the class objects first,
 * then fills the pools, the colour tables and the vector scratch points; resetMath drops them so
 * that bootMath can build them afresh.
 */
#include "engine/math/Boot.h"

#include "engine/math/GxAngle.h"
#include "engine/math/GxColor.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxMatrix.h"
#include "engine/math/GxPoint.h"
#include "engine/math/GxRandom.h"
#include "engine/math/GxRect.h"
#include "engine/math/GxVector.h"
#include "engine/math/GxVelocity.h"
#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

void bootMath() {
  (void)GxMath::staticClass();
  (void)GxPoint::staticClass();
  (void)GxCallbackPoint::staticClass();
  (void)GxRect::staticClass();
  (void)GxAngle::staticClass();
  (void)GxMatrix::staticClass();
  (void)GxVelocity::staticClass();
  (void)GxVectorClass::staticClass();
  (void)GxColorClass::staticClass();
  (void)GxRandom::staticClass();
  (void)GxStringUtil::staticClass();
  (void)LabelValuePair::staticClass();
  // The null test keeps an existing pool, with whatever it holds, when bootMath runs again.
  if (!GxPoint::_pool) GxPoint::_pool = GxPool<GxPoint>::create();
  if (!GxRect::_pool) GxRect::_pool = GxPool<GxRect>::create();
  if (!LabelValuePair::_pool) LabelValuePair::_pool = GxPool<LabelValuePair>::create();
  GxColor::bootColors();
  GxVector::bootScratch();
}

// Class registrations are left alone; the pools stay null until the next bootMath.
void resetMath() {
  GxPoint::_pool = nullptr;
  GxRect::_pool = nullptr;
  LabelValuePair::_pool = nullptr;
  GxColor::resetColors();
  GxVector::resetScratch();
  GxRandom::_arrayFloatHelper.reset();
}

}  // namespace gx

/*
 * Calls the class and enumeration accessors for their registration effect, discarding the results.
 */
#include "engine/util/SaveBoot.h"

#include "engine/util/GxSave.h"

namespace gx {

void bootSave() {
  (void)SharedObject::staticClass();
  (void)GxSave::staticClass();
  (void)rt::EnumTraits<GxSaveStatus>::info();
}

}  // namespace gx

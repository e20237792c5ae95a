/*
 * Fills a profile by moving the caller's class value and list references into its fields, prints
 * the two lists for debugging, and registers the fields, toString and the constructor by name.
 */
#include "engine/debug/TrackerProfile.h"

#include "engine/util/GxStringUtil.h"
#include "engine/util/LabelValuePair.h"

namespace gx {

// The moves hand over references, so a list the caller still holds is the same array the profile
// sees.
void TrackerProfile::construct(rt::Value objectClass0, rt::Ref<rt::Array> variables0, rt::Ref<rt::Array> extensions0) {
  rt::Object::construct();
  objectClass = std::move(objectClass0);
  variables = std::move(variables0);
  extensions = std::move(extensions0);
}

std::string TrackerProfile::toString() const {
  return GxStringUtil::getDebugString(
      {LabelValuePair::weak("variables", rt::Value(variables)), LabelValuePair::weak("extensions", rt::Value(extensions))});
}

GX_DEFINE_CLASS(TrackerProfile, "gx.system.debug.watch.TrackerProfile") {
  c.field("objectClass", &TrackerProfile::objectClass)
      .field("variables", &TrackerProfile::variables)
      .field("extensions", &TrackerProfile::extensions)
      .method("toString", &TrackerProfile::toString)
      .constructor<rt::Value, rt::Ref<rt::Array>, rt::Ref<rt::Array>>();
}

}  // namespace gx

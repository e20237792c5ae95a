#include "engine/render/GxPath.h"

#include "engine/render/GxObject.h"

namespace gx {

void GxPath::update(double) {}

GX_DEFINE_CLASS(GxPath, "gx.util.GxPath") {
  c.field("active", &GxPath::active)
      .property("object", &GxPath::get_object)
      .method("update", &GxPath::update)
      .constructor<>();
}

rt::Ref<GxObject> GxPath::get_object() const { return rt::Ref<GxObject>(object); }

}  // namespace gx

#include "engine/render/GxBaseTilemap.h"

#include "runtime/Error.h"

namespace gx {

void GxBaseTilemap::initVars() {
  GxObject::initVars();
  gxType = KIND_TILEMAP;
}

bool GxBaseTilemap::overlapsWithCallback(const rt::Ref<GxObject>&, const rt::Value&, bool, const rt::Ref<GxPoint>&) {
  throw rt::Error("overlapsWithCallback must be implemented");
}

GX_DEFINE_CLASS(GxBaseTilemap, "gx.tile.GxBaseTilemap") {
  c.method("overlapsWithCallback", &GxBaseTilemap::overlapsWithCallback,
           {rt::Value(), rt::Value(), false, rt::Value()})
      .constructor<double, double, double, double>({0, 0, 0, 0});
}

}  // namespace gx

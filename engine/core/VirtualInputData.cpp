/*
 * Fills a byte array from a resource embedded in the program, found by name.
 */
#include "engine/core/VirtualInputData.h"

#include "platform/assets/EmbeddedResources.h"

namespace gx {

const char* const VirtualInputData::resourceName = "__ASSET__:file_gx_system_VirtualInputData";

void VirtualInputData::construct(int32_t) {
  platform::ByteArray::construct();
  // The bytes are copied, so changing this array leaves the resource as it was. If the name is not
  // found, nothing is copied.
  if (const platform::EmbeddedResource* r = platform::findEmbeddedResource(resourceName))
    bytes.assign(r->data, r->data + r->size);
}

GX_DEFINE_CLASS(VirtualInputData, "gx.system.VirtualInputData") {
  c.staticGetter("resourceName", [] { return std::string(VirtualInputData::resourceName); })
      .constructor<int32_t>({0});
}

}  // namespace gx

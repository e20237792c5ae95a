/*
 * Formats three version numbers as text, adding a short form of the revision that all instances
 * share.
 */
#include "engine/core/GxVersion.h"

#include "runtime/Utf8.h"

namespace gx {

std::string GxVersion::sha;

void GxVersion::construct(int32_t major0, int32_t minor0, int32_t patch0) {
  major = major0;
  minor = minor0;
  patch = patch0;
}

std::string GxVersion::toString() const {
  std::string s = "Gx ";
  s.append(std::to_string(major)).append(".").append(std::to_string(minor)).append(".").append(std::to_string(patch));
  // With an empty sha the "@" is left out too, so 1, 2 and 3 give "Gx 1.2.3".
  if (!sha.empty()) s.append("@").append(rt::utf8::slice(sha, 0, 7));
  return s;
}

GX_DEFINE_CLASS(GxVersion, "gx.system.GxVersion") {
  c.field("major", &GxVersion::major)
      .field("minor", &GxVersion::minor)
      .field("patch", &GxVersion::patch)
      .method("toString", &GxVersion::toString)
      .staticField("sha", &GxVersion::sha)
      .constructor<int32_t, int32_t, int32_t>();
}

}  // namespace gx

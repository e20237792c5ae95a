/*
 * Registers the inert post-process, so code that reaches the class by name can still create one
 * and call it.
 */
#include "engine/core/PostProcess.h"

namespace gx {

GX_DEFINE_CLASS(PostProcess, "gx.effects.PostProcess") {
  using T = PostProcess;
  rt::Value no;
  // With no getter, "to" can be set by name but not read.
  c.property("to", nullptr, &T::set_to)
      .method("enable", &T::enable, {no})
      .method("capture", &T::capture)
      .method("rebuild", &T::rebuild)
      .method("update", &T::update)
      .method("render", &T::render)
      .method("setUniform", &T::setUniform)
      .method("set_to", &T::set_to)
      .constructor<std::optional<std::string>>({no});
}

}  // namespace gx

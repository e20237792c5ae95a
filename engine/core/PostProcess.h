#pragma once
// A full-screen shader pass after the game is drawn. The game object keeps
// no post-processing chain on this platform, so a post-process is an inert
// placeholder: it can be made and called, and every operation does nothing.
#include <optional>
#include <string>

#include "platform/geom/Rectangle.h"
#include "runtime/ClassBuilder.h"

namespace gx {

class PostProcess : public rt::Object {
  GX_CLASS(PostProcess, rt::Object)
 public:
  // The shader's text is neither kept nor compiled.
  void construct(std::optional<std::string> shader = std::nullopt) { (void)shader; }

  void enable(rt::Ref<PostProcess> to = nullptr) { (void)to; }
  void capture() {}
  void rebuild() {}
  void update(double elapsed) { (void)elapsed; }
  void render(rt::Ref<platform::Rectangle> rect) { (void)rect; }
  void setUniform(const std::string& uniform, double value) {
    (void)uniform;
    (void)value;
  }
  // The write-only "to": nothing is stored.
  void set_to(rt::Ref<PostProcess> to) { (void)to; }
};

}  // namespace gx

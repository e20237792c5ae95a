#pragma once
// The base of the interaction window's tools. A tool is never shown itself:
// the window places its button in the palette and shows its cursor in the
// cursor layer. Subclasses give it behaviour through the five virtual
// operations, which do nothing here.
#include <optional>
#include <string>

#include "engine/debug/GxSystemButton.h"
#include "platform/bitmap/BitmapData.h"
#include "platform/display/Sprite.h"

namespace gx {

class Interaction;

class Tool : public platform::Sprite {
  GX_CLASS(Tool, platform::Sprite)
 public:
  rt::Ref<GxSystemButton> button;       // null for a tool without one
  rt::Ref<platform::BitmapData> cursor;  // null for a tool without one
  // The cursor to show; empty: the tool's own, registered under its name.
  std::string cursorInUse;

  void construct();

  // Stores the window and returns the tool.
  virtual Tool* init(Interaction* brain);
  // Once per frame while the window is active, whether or not the tool is in use.
  virtual void update() {}
  // After each frame while the window is active.
  virtual void draw() {}
  virtual void activate() {}
  virtual void deactivate() {}
  // Nothing here; the window drops its tools when it is destroyed.
  virtual void destroy() {}

  const std::string& getName() const { return _name; }

 protected:
  std::string _name = "(Unknown tool)";
  std::optional<std::string> _shortcut;
  Interaction* _brain = nullptr;  // the window that owns the tool
};

}  // namespace gx

#pragma once
// The base of the interaction window's tools. A tool is never shown itself:
// the window places its button in the palette and shows its cursor in the
// cursor layer. Subclasses give it behaviour through the five virtual
// operations, which do nothing here.
//
// The button's handler binds the tool weakly (the button is the window's
// child and must not keep the tool alive); a tool freed before its button
// takes the handler off.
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
  ~Tool() override;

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
  // The window's tool in use, and the window shown (the debugger's own
  // visibility is not asked).
  bool isActive() const;
  // The button's handler: pressing the button of the tool in use switches it off.
  void onButtonClicked();
  // A toggle-mode button, starting toggled, with an icon made from the image
  // class with (0, 0) and a tooltip of the name and the shortcut.
  void setButton(const rt::Value& iconClass);
  // Registers the image with the window as the cursor named after the tool.
  void setCursor(const rt::Ref<platform::BitmapData>& image);
  void setCursorInUse(const std::string& id) { cursorInUse = id; }
  void useDefaultCursor() {
    if (!cursorInUse.empty()) cursorInUse.clear();
  }

 protected:
  std::string _name = "(Unknown tool)";
  std::optional<std::string> _shortcut;
  Interaction* _brain = nullptr;  // the window that owns the tool
};

}  // namespace gx

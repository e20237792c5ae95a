#pragma once
// The base of the kit's interactive widgets: a sprite group (its parts keep
// absolute positions, pinned to the screen) with an event name and
// parameters. Clicks reach a widget in one of two ways: a widget inside a tab
// menu is handed every left press by the menu, which tells the single
// topmost widget under the pointer that it is the one hit; a widget on its
// own reads the mouse in its update. Either way the widget reacts inside the
// state's update, and its events go to the current state's getEvent.
#include <string>

#include "engine/render/GxTypedSpriteGroup.h"
#include "engine/render/GxText.h"

namespace widgets {

class GxUIWidget : public gx::GxTypedSpriteGroup {
  GX_CLASS(GxUIWidget, gx::GxTypedSpriteGroup)
 public:
  std::string name;   // the widget's event name
  bool managed = false;  // an owner hands it the presses

  void construct(double x = 0, double y = 0);

  // Whether the screen point lies on the widget's clickable parts.
  virtual bool hits(double px, double py) const { (void)px, (void)py; return false; }
  // A left press anywhere; hit tells the one widget that takes it.
  virtual void pointerDown(double px, double py, bool hit) { (void)px, (void)py, (void)hit; }
  // Above every other widget (an open list).
  virtual bool onTop() const { return false; }

  void update(double elapsed) override;

 protected:
  // Sends the event to the current state (when it takes widget events).
  void emit(const std::string& id, const rt::Value& data);
  // Parts at positions within the widget, for add (which places them).
  rt::Ref<gx::GxText> makeText(double x, double y, double fieldWidth, const std::string& text, int32_t size = 8);
  rt::Ref<gx::GxSprite> makeBox(double x, double y, int32_t w, int32_t h, int32_t color);

 private:
  rt::Value params;  // its own parameters for getEvent (null)
};

// True when (px, py) lies in the sprite's box.
bool inside(const gx::GxSprite& s, double px, double py);

}  // namespace widgets

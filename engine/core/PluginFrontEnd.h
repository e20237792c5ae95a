#pragma once
// The plugins (GxG.plugins): basic objects outside every state, updated on
// every update step and drawn on every draw, that survive state switches.
// The front end creates the two global managers itself: the timer manager,
// then the tween manager. No two plugins have classes of the same simple
// name.
#include <vector>

#include "engine/core/GxBasic.h"

namespace gx {

class PluginFrontEnd : public rt::Object {
  GX_CLASS(PluginFrontEnd, rt::Object)
 public:

  std::vector<rt::Ref<GxBasic>> list;

  // Creates the global tween manager, makes it the tweens' global manager
  // and returns it; set by the tweens' start-up. Without it the timer
  // manager is the only plugin.
  static rt::Ref<GxBasic> (*createTweenManager)();

  void construct();

  // The plugin given; refused (not added) when a listed plugin's class has
  // the same simple name.
  template <class T>
  rt::Ref<T> add(rt::Ref<T> plugin) {
    addPlugin(plugin);
    return plugin;
  }
  // The first plugin that is an instance of the class, or null.
  rt::Ref<GxBasic> get(const rt::Value& objectClass) const;
  // Takes the plugin out (not destroyed); returns it in every case.
  rt::Ref<GxBasic> remove(rt::Ref<GxBasic> plugin);
  // Takes out every instance of the class; whether any was.
  bool removeType(const rt::Value& objectClass);
  void update(double elapsed);
  void draw();

 private:
  void addPlugin(const rt::Ref<GxBasic>& plugin);
};

}  // namespace gx

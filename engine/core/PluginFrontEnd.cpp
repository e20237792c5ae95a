/*
 * Runs the plugins as one ordered list, updating and drawing them in the order they were added.
 * construct() puts the timer manager first and the tween manager second when its creator is set,
 * so both run before plugins added later. Typed and by-name adding both end in addPlugin(), which
 * checks for duplicates.
 */
#include "engine/core/PluginFrontEnd.h"

#include "engine/core/GxTimer.h"
#include "engine/core/GxTimerManager.h"
#include "runtime/Reflect.h"

namespace gx {

rt::Ref<GxBasic> (*PluginFrontEnd::createTweenManager)() = nullptr;

void PluginFrontEnd::construct() {
  rt::Object::construct();
  list.clear();
  auto timers = rt::New<GxTimerManager>();
  // Each new front end replaces the global timer manager with its own, so the global one is the
  // one updated here.
  GxTimer::globalManager = timers;
  add(timers);
  if (createTweenManager) add(createTweenManager());
}

void PluginFrontEnd::addPlugin(const rt::Ref<GxBasic>& plugin) {
  if (!plugin) return;
  const std::string& name = plugin->classInfo().simpleName();
  // Only simple names are compared, so two classes from different packages that share a simple
  // name also exclude each other.
  for (const auto& p : list)
    if (p && p->classInfo().simpleName() == name) return;
  list.push_back(plugin);
}

rt::Ref<GxBasic> PluginFrontEnd::get(const rt::Value& objectClass) const {
  // A value that is not a class finds nothing.
  if (!objectClass.as<rt::ClassValue>()) return nullptr;
  for (const auto& p : list)
    if (p && rt::isOfType(rt::Value(p), objectClass)) return p;
  return nullptr;
}

rt::Ref<GxBasic> PluginFrontEnd::remove(rt::Ref<GxBasic> plugin) {
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == plugin) {
      list.erase(list.begin() + ptrdiff_t(i));
      break;
    }
  }
  return plugin;
}

bool PluginFrontEnd::removeType(const rt::Value& objectClass) {
  if (!objectClass.as<rt::ClassValue>()) return false;
  bool removed = false;
  // Going from the end keeps the indexes still to visit valid: erasing index 2 moves only the
  // entries from 3 up.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] && rt::isOfType(rt::Value(list[i]), objectClass)) {
      list.erase(list.begin() + ptrdiff_t(i));
      removed = true;
    }
  }
  return removed;
}

void PluginFrontEnd::update(double elapsed) {
  for (size_t i = 0; i < list.size(); ++i) {
    // The local reference keeps a plugin alive if it removes itself during its update. The size is
    // read anew on every turn, so a plugin added meanwhile is updated in the same pass.
    rt::Ref<GxBasic> p = list[i];
    if (p && p->exists && p->active) p->update(elapsed);
  }
}

void PluginFrontEnd::draw() {
  for (size_t i = 0; i < list.size(); ++i) {
    rt::Ref<GxBasic> p = list[i];
    // Drawing depends on visible, not active, so a plugin whose updates are off can still be
    // drawn.
    if (p && p->exists && p->visible) p->draw();
  }
}

namespace {
rt::Value addPluginByName(PluginFrontEnd& self, rt::Args a) {
  rt::Ref<GxBasic> plugin(rt::arg(a, 0).as<GxBasic>());
  self.add(plugin);
  return rt::arg(a, 0);
}
}  // namespace

GX_DEFINE_CLASS(PluginFrontEnd, "gx.system.frontEnds.PluginFrontEnd") {
  c.field("list", &PluginFrontEnd::list)
      .methodFn("add_gx_util_GxTimerManager", addPluginByName)
      .methodFn("add_gx_tweens_GxTweenManager", addPluginByName)
      .method("get", &PluginFrontEnd::get)
      .method("remove", &PluginFrontEnd::remove)
      .method("removeType", &PluginFrontEnd::removeType)
      .method("update", &PluginFrontEnd::update)
      .method("draw", &PluginFrontEnd::draw);
}

}  // namespace gx

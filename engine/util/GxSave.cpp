/*
 * Binds a save slot to a shared store and carries its writes through to one outcome. A successful
 * bind sets _sharedObject and data together, and flush and erase return false without them. Each
 * flush ends in finish, directly through onDone, which runs the callback first and then drops the
 * binding if close asked for it. The by-name onDone reaches finish too, so both routes share that
 * ending.
 */
#include "engine/util/GxSave.h"

#include "runtime/Error.h"

namespace gx {

GX_DEFINE_CLASS(GxSave, "gx.util.GxSave") {
  c.field("data", &GxSave::data)
      .field("name", &GxSave::name)
      .field("path", &GxSave::path)
      .field("_sharedObject", &GxSave::_sharedObject)
      .field("_onComplete", &GxSave::_onComplete)
      .field("_closeRequested", &GxSave::_closeRequested)
      .method("destroy", &GxSave::destroy)
      .method("bind", &GxSave::bind)
      .method("close", &GxSave::close, {rt::Value(0)})
      .method("flush", &GxSave::flush, {rt::Value(0)})
      .method("erase", &GxSave::erase)
      // A missing or null outcome by name is no outcome (not the first member).
      .methodFn("onDone",
                [](GxSave& save, rt::Args a) {
                  const bool given = rt::arg(a, 0).as<rt::EnumValue>() != nullptr;
                  return rt::Value(save.finish(given && rt::fromValue<GxSaveStatus>(rt::arg(a, 0)) == GxSaveStatus::SUCCESS));
                })
      .method("checkBinding", &GxSave::checkBinding);
}

void GxSave::destroy() {
  _sharedObject = nullptr;
  name = rt::Value();
  path = rt::Value();
  data = nullptr;
  _onComplete = nullptr;
  _closeRequested = false;
}

// The old binding goes first, so a failed bind doesn't bring it back: the slot ends up unbound.
bool GxSave::bind(const rt::Value& newName, const rt::Value& newPath) {
  destroy();
  name = newName;
  path = newPath;
  try {
    _sharedObject = SharedObject::getLocal(newName, newPath);
  } catch (const rt::KitError&) {
    // Name and path were set before getLocal threw, so they are cleared again here.
    destroy();
    return false;
  }
  data = _sharedObject->data;
  return true;
}

bool GxSave::close(int32_t minFileSize, rt::Ref<rt::Function> onComplete) {
  _closeRequested = true;
  return flush(minFileSize, std::move(onComplete));
}

bool GxSave::flush(int32_t minFileSize, rt::Ref<rt::Function> onComplete) {
  if (!checkBinding()) return false;
  // Stored only once the binding is known, so an unbound slot returns false without calling
  // onComplete.
  _onComplete = std::move(onComplete);
  GxSaveStatus result;
  try {
    result = _sharedObject->flush(minFileSize) == SharedObjectFlushStatus::FLUSHED ? GxSaveStatus::SUCCESS
                                                                                  : GxSaveStatus::PENDING;
  } catch (const rt::KitError&) {
    result = GxSaveStatus::ERROR;
  }
  return onDone(result);
}

bool GxSave::erase() {
  if (!checkBinding()) return false;
  _sharedObject->clear();
  // Taken again after clear, so that data refers to the object the store holds now.
  data = _sharedObject->data;
  return true;
}

bool GxSave::onDone(GxSaveStatus result) { return finish(result == GxSaveStatus::SUCCESS); }

bool GxSave::finish(bool ok) {
  if (_onComplete) rt::call(rt::Value(_onComplete), {rt::Value(ok)});
  // Read after the callback: one that binds the slot again resets the flag and keeps its new
  // binding.
  if (_closeRequested) destroy();
  return ok;
}

}  // namespace gx

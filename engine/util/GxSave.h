#pragma once
// A named save slot: a free-form data object that any part of the program
// reads and writes, written to its file on flush. The slot keeps its data in a
// store (SharedObject) shared by every slot bound to the same name and path.
#include "engine/util/GxSaveStatus.h"
#include "engine/util/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Function.h"
#include "runtime/Record.h"

namespace gx {

class GxSave : public rt::Object {
  GX_CLASS(GxSave, rt::Object)
 public:
  rt::Ref<rt::Record> data;  // the store's data object; null while unbound
  rt::Value name;            // text of the last successful bind, or null
  rt::Value path;            // may be null while bound

  void construct() {}
  // Drops the binding; writes nothing and leaves the store open.
  void destroy();
  // False for a name the store refuses (the slot is then unbound).
  bool bind(const rt::Value& name, const rt::Value& path = rt::Value());
  // Writes, then drops the binding once the write has finished.
  bool close(int32_t minFileSize = 0, rt::Ref<rt::Function> onComplete = nullptr);
  // True when written; the callback gets the same answer. Serializer errors
  // pass to the caller.
  bool flush(int32_t minFileSize = 0, rt::Ref<rt::Function> onComplete = nullptr);
  // Empties the data and deletes the file; false while unbound.
  bool erase();
  bool onDone(GxSaveStatus result);
  bool checkBinding() const { return bool(_sharedObject); }

 private:
  // What onDone does once the outcome is known to be a success or not.
  bool finish(bool ok);

  rt::Ref<SharedObject> _sharedObject;
  rt::Ref<rt::Function> _onComplete;
  bool _closeRequested = false;
};

}  // namespace gx

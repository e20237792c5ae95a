#pragma once
// The keys of one of the interpreter's tables, in the table's order, as an
// iterator that is walked by name (hasNext, next). The keys are taken when
// the iterator is made, so a table changed during the walk does not move it.
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/Maps.h"

namespace gx::command {

class KeyIterator : public rt::Object {
  GX_CLASS(KeyIterator, rt::Object)
 public:
  void construct(const rt::Ref<rt::StringMap>& table);
  bool hasNext() const { return _next < _keys.size(); }
  // The next key, or null past the end.
  rt::Value next();

 private:
  std::vector<std::string> _keys;
  size_t _next = 0;
};

}  // namespace gx::command

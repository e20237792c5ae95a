#include "platform/loader/LazyLibrary.h"

#include <dlfcn.h>

namespace platform {

LazyLibrary::LazyLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

bool LazyLibrary::open() {
  std::call_once(once_, [this] {
    for (const std::string& name : names_) {
      // Local: its symbols serve only the lookups below, never the rest of
      // the program's references.
      handle_ = ::dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
      if (handle_) return;
      const char* why = ::dlerror();
      if (!error_.empty()) error_ += "; ";
      error_ += why ? why : name + ": cannot be opened";
    }
    if (names_.empty()) error_ = "no library named";
  });
  return handle_ != nullptr;
}

void* LazyLibrary::symbol(const char* name) const { return handle_ ? ::dlsym(handle_, name) : nullptr; }

}  // namespace platform

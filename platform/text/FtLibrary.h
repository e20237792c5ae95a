#pragma once
// The FreeType library instance. Faces hold a reference to it, so it is
// released only after the last face.
#include "runtime/Object.h"

struct FT_LibraryRec_;

namespace platform {

class FtLibrary : public rt::Object {
 public:
  FtLibrary();
  ~FtLibrary() override;
  FT_LibraryRec_* handle() const { return lib_; }

 private:
  FT_LibraryRec_* lib_ = nullptr;
};

}  // namespace platform

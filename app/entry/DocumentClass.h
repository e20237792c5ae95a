#pragma once
// The root sprite as a document class: made with the container it goes into.
// Only registered by name; the program itself makes a plain Main.
#include "app/entry/Main.h"

namespace app {

class DocumentClass : public Main {
  GX_CLASS(DocumentClass, Main)
 public:
  void construct(const rt::Ref<platform::DisplayObjectContainer>& container);
};

}  // namespace app

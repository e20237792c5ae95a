/*
 * Joins its container before the base construct runs, so a container already on the stage lets the
 * game start at once.
 */
#include "app/entry/DocumentClass.h"

#include "platform/display/Event.h"

namespace app {

void DocumentClass::construct(const rt::Ref<platform::DisplayObjectContainer>& container) {
  if (container) container->addChild(rt::Ref<DocumentClass>(this));
  Main::construct();
  dispatchEvent(rt::New<platform::Event>(platform::Event::ADDED_TO_STAGE));
}

GX_DEFINE_CLASS(DocumentClass, "DocumentClass") {}

}  // namespace app

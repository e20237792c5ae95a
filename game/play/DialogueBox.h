#pragma once
// The in-song dialogue box, built from lines ":speaker:text". For now an
// empty sprite group that keeps its side and lines; finishThing is called
// when the dialogue ends.
#include <string>
#include <vector>

#include "engine/render/GxTypedSpriteGroup.h"

namespace game {

class DialogueBox : public gx::GxTypedSpriteGroup {
  GX_CLASS(DialogueBox, gx::GxTypedSpriteGroup)
 public:
  bool rightSide = true;
  std::vector<std::string> dialogueList;
  rt::Ref<rt::Function> finishThing;

  void construct(bool talkingRight = true, std::vector<std::string> lines = {});
};

}  // namespace game

#include "game/play/DialogueBox.h"

namespace game {

void DialogueBox::construct(bool talkingRight, std::vector<std::string> lines) {
  gx::GxTypedSpriteGroup::construct();
  rightSide = talkingRight;
  dialogueList = std::move(lines);
}

GX_DEFINE_CLASS(DialogueBox, "game.play.DialogueBox") {
  c.field("rightSide", &DialogueBox::rightSide)
      .field("dialogueList", &DialogueBox::dialogueList)
      .field("finishThing", &DialogueBox::finishThing)
      .unlisted();
}

}  // namespace game

/*
 * Lets tests reach into a live dialogue box: a call such as DialogueBoxAccess::inFade(box) yields
 * a reference to the member itself, so a test can assign through it as well as read it.
 */
#pragma once
// The fields of DialogueBox that the tests read and set.
#include "game/play/DialogueBox.h"

// The accessors are templates, so after a field is renamed in DialogueBox the compiler complains
// only where a test calls that accessor. A const object gives a const reference, readable but not
// assignable.
template <>
struct gxtest::Access<game::DialogueBox> {
  static auto& bgFade(auto& o) { return o.bgFade; }
  static auto& box(auto& o) { return o.box; }
  static auto& curCharacter(auto& o) { return o.curCharacter; }
  static auto& daBg(auto& o) { return o.daBg; }
  static auto& dialogueList(auto& o) { return o.dialogueList; }
  static auto& dialogueStarted(auto& o) { return o.dialogueStarted; }
  static auto& dropText(auto& o) { return o.dropText; }
  static auto& handSelect(auto& o) { return o.handSelect; }
  static auto& inFade(auto& o) { return o.inFade; }
  static auto& isEnding(auto& o) { return o.isEnding; }
  static auto& portraitFerris(auto& o) { return o.portraitFerris; }
  static auto& portraitHalden(auto& o) { return o.portraitHalden; }
  static auto& portraitLeft(auto& o) { return o.portraitLeft; }
  static auto& portraitMarlo1(auto& o) { return o.portraitMarlo1; }
  static auto& portraitMarlo2(auto& o) { return o.portraitMarlo2; }
  static auto& portraitMarlo3(auto& o) { return o.portraitMarlo3; }
  static auto& portraitRight(auto& o) { return o.portraitRight; }
  static auto& swagDialogue(auto& o) { return o.swagDialogue; }
};

namespace gametest {
using DialogueBoxAccess = gxtest::Access<game::DialogueBox>;
}  // namespace gametest

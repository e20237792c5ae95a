/*
 * Sets a section's defaults and registers its private fields, so that they can be read and written
 * by name.
 */
#include "game/data/Section.h"

namespace game {

int32_t Section::COPYCAT = 0;

void Section::construct(int32_t lengthInSteps0) {
  sectionNotes = rt::newArray();
  lengthInSteps = lengthInSteps0;
  typeOfSection = 0;
  mustHitSection = true;
}

GX_DEFINE_CLASS(Section, "game.data.Section") {
  // The 16 for the constructor below repeats the default in the class declaration; change both
  // together.
  c.staticField("COPYCAT", &Section::COPYCAT)
      .field("sectionNotes", &Section::sectionNotes)
      .field("lengthInSteps", &Section::lengthInSteps)
      .field("typeOfSection", &Section::typeOfSection)
      .field("mustHitSection", &Section::mustHitSection)
      .constructor<int32_t>({rt::Value(16)});
}

}  // namespace game

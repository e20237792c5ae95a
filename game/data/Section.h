#pragma once
// The record type of one chart section, with its defaults. Nothing builds
// one while playing: sections are the records of the chart file or those the
// chart editor makes.
#include <cstdint>

#include "runtime/ClassBuilder.h"
#include "runtime/Record.h"

namespace game {

class Section : public rt::Object {
  GX_CLASS(Section, rt::Object)
 public:
  static int32_t COPYCAT;

  void construct(int32_t lengthInSteps = 16);

 private:
  rt::Ref<rt::Array> sectionNotes;
  int32_t lengthInSteps = 0;
  int32_t typeOfSection = 0;
  bool mustHitSection = false;
};

}  // namespace game

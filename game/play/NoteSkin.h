#pragma once
// What every note of one generation shares of its atlas skin: the image and
// atlas ids and each animation's frames. The first note made with a style
// finds them the long way (path probes, a prefix search of the atlas per
// animation); the notes after it take them from here. A generation has one
// skin; the pixel style is not kept (its sheets load by frame index).
#include <string>
#include <utility>
#include <vector>

#include "runtime/Value.h"

namespace game {

struct NoteSkin {
  struct Anim {
    std::string name;
    std::vector<rt::Value> frames;
  };

  bool learnt = false;
  std::string style;  // the chart's note style it was learnt for
  std::string png;
  std::string xml;
  std::vector<Anim> anims;  // in the order they were added
};

}  // namespace game

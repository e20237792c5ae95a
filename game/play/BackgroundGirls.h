#pragma once
// The school crowd: a sprite that sways left and right, one step per dance,
// and can be switched to a frightened version of the same dance.
#include <string_view>

#include "engine/render/GxSprite.h"

namespace game {

class BackgroundGirls : public gx::GxSprite {
  GX_CLASS(BackgroundGirls, gx::GxSprite)
 public:
  void construct(double x = 0, double y = 0);
  // The frightened dance (the song "roses"), then one step.
  void getScared();
  void dance();

 private:
  void addDances(std::string_view prefix);

  bool danceDir = false;  // which way the next step goes
};

}  // namespace game

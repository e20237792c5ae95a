#include "game/screens/TitleState.h"

#include "engine/graphics/frames/GxAtlasFrames.h"
#include "engine/render/GxAnimationController.h"
#include "game/data/Paths.h"
#include "runtime/Diagnostics.h"

namespace game {

void TitleState::construct() { MusicBeatState::construct(); }

void TitleState::create() {
  logoBl = rt::New<gx::GxSprite>(-100, -100);
  logoBl->setFrames(Paths::getSparrowAtlas("MarloLogoBumpin"));
  logoBl->set_antialiasing(true);
  logoBl->animation->addByPrefix("bump", "logo bumpin", 24);
  logoBl->animation->play("bump");
  logoBl->scale->set(0.9, 0.9);
  logoBl->updateHitbox();
  add(logoBl);
  // Start-up is over: the line tells a watching test or user the title is up.
  GX_TRACE("title screen");
  MusicBeatState::create();
}

GX_DEFINE_CLASS(TitleState, "TitleState") { c.constructor<>(); }

}  // namespace game

#pragma once
// The screen on which the player places the rating sprite: a preview of the
// default stage with its two singers, the strum line with the eight static
// arrows, and the rating sprite, dragged with the mouse (a press over it
// holds it until the release). Releasing over it stores its place in
// "changedHitX" and "changedHitY" with "changedHit" set; R puts it back at the default with "changedHit" off.
// The keys are written to the save slot's data only: the options screen this
// screen returns to (on the back control) flushes them.
//
// The sprite and the pointer are both taken in `camHUD`, a camera that never
// scrolls, so the stored place is in screen pixels, the space of `defaultX`
// and `defaultY` and of the play state's rating sprite (drawn on its own
// heads-up camera).
#include "engine/core/GxTypedGroup.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"
#include "game/data/MusicBeatState.h"
#include "game/play/Boyfriend.h"
#include "game/play/Character.h"

namespace game {

class GameplayCustomizeState : public MusicBeatState {
  GX_CLASS(GameplayCustomizeState, MusicBeatState)
 public:
  void construct(rt::Ref<gx::TransitionData> transIn = nullptr, rt::Ref<gx::TransitionData> transOut = nullptr);
  void create() override;
  void update(double elapsed) override;
  void beatHit() override;
  // The four static arrows of one side: 0 the opponent's, 1 the player's.
  void generateStaticArrows(int32_t player);

 private:
  void addStage();
  void addSingers();
  void addStrumLine();
  void addHelpLine();
  void placeRating();
  void easeZooms();
  void drag();
  void storePlace(bool changed);

  bool dragging_ = false;  // a press over the sprite holds it until the release

  double defaultX = 0;  // 569 at 1280 pixels
  double defaultY = 0;  // 310 at 720 pixels
  rt::Ref<gx::GxSprite> background;
  rt::Ref<gx::GxSprite> curt;
  rt::Ref<gx::GxSprite> front;
  rt::Ref<gx::GxSprite> sick;
  rt::Ref<gx::GxText> text;
  rt::Ref<gx::GxSprite> blackBorder;
  rt::Ref<Boyfriend> bf;
  rt::Ref<Character> dad;
  rt::Ref<gx::GxSprite> strumLine;
  rt::Ref<gx::GxTypedGroup<gx::GxSprite>> strumLineNotes;
  rt::Ref<gx::GxTypedGroup<gx::GxSprite>> playerStrums;  // the player's four again; not drawn
  rt::Ref<gx::GxCamera> camHUD;
};

}  // namespace game

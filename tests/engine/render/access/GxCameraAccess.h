/*
 * Opens the camera's internals to tests through static forwarders on one Access specialisation,
 * reached as CameraAccess. The field accessors return references, so a test can set up a state by
 * assigning through them as well as read it. The two method forwarders run the camera's own code
 * and add no checks. Nothing is stored here, so the camera passed in must outlive the references
 * taken from it.
 */
#pragma once
// What the tests reach inside a camera: the effect state, the follow
// scratch, the scroll-rectangle sprite of its display tree, its draw stack
// and the shared free list.
#include <utility>

#include "engine/render/GxCamera.h"

template <>
struct gxtest::Access<gx::GxCamera> {
  // ---- Effects ---------------------------------------------------------------
  static auto& _fxFlashColor(gx::GxCamera& o) { return o._fxFlashColor; }
  static auto& _fxFlashDuration(gx::GxCamera& o) { return o._fxFlashDuration; }
  static auto& _fxFlashAlpha(gx::GxCamera& o) { return o._fxFlashAlpha; }
  static auto& _fxFadeColor(gx::GxCamera& o) { return o._fxFadeColor; }
  static auto& _fxFadeDuration(gx::GxCamera& o) { return o._fxFadeDuration; }
  static auto& _fxFadeIn(gx::GxCamera& o) { return o._fxFadeIn; }
  static auto& _fxFadeCompleted(gx::GxCamera& o) { return o._fxFadeCompleted; }
  static auto& _fxFadeAlpha(gx::GxCamera& o) { return o._fxFadeAlpha; }
  static auto& _fxShakeIntensity(gx::GxCamera& o) { return o._fxShakeIntensity; }

  // ---- Following and geometry --------------------------------------------------
  static auto& _scrollTarget(gx::GxCamera& o) { return o._scrollTarget; }
  static auto& _lastTargetPosition(gx::GxCamera& o) { return o._lastTargetPosition; }
  static auto& _flashOffset(gx::GxCamera& o) { return o._flashOffset; }
  static auto& _scrollRect(gx::GxCamera& o) { return o._scrollRect; }
  static void updateFlashSpritePosition(gx::GxCamera& o) { o.updateFlashSpritePosition(); }

  // ---- Draw stack --------------------------------------------------------------
  static auto& _headOfDrawStack(const gx::GxCamera& o) { return o._headOfDrawStack; }
  static auto& _headTiles(gx::GxCamera& o) { return o._headTiles; }
  static auto& _currentDrawItem(gx::GxCamera& o) { return o._currentDrawItem; }
  // Takes no camera because the list head is a static member: a change made through this reference
  // is seen by every camera, and by later tests too.
  static auto& _storageTilesHead() { return gx::GxCamera::_storageTilesHead; }
  // Forwards whatever arguments the test gives with their value category kept. Trailing ones may
  // be left out where startQuadBatch has defaults, since the call is resolved there.
  template <class... A>
  static gx::GxDrawQuadsItem* startQuadBatch(gx::GxCamera& o, A&&... args) {
    return o.startQuadBatch(std::forward<A>(args)...);
  }
};

namespace gxtest {
using CameraAccess = Access<gx::GxCamera>;
}  // namespace gxtest

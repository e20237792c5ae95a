/*
 * Keeps the facade's shared state and turns calls on it into notes on the game object, quad-tree
 * tests or calls to the display kit. switchState, resetState and resetGame only leave a mark on
 * the game object. collide runs through overlap, which borrows a tree for the one test and gives
 * it back. Several calls use game, worldBounds or scaleMode directly, so those have to be set
 * first.
 */
#include "engine/core/GxG.h"

#include "engine/core/GxGameBase.h"
#include "engine/core/GxState.h"
#include "engine/core/GxVersion.h"
#include "engine/core/InputFrontEnd.h"
#include "engine/core/PluginFrontEnd.h"
#include "engine/core/RatioScaleMode.h"
#include "engine/core/SignalFrontEnd.h"
#include "engine/graphics/BitmapFrontEnd.h"
#include "engine/math/GxMath.h"
#include "engine/math/GxRandom.h"
#include "engine/math/GxRect.h"
#include "engine/render/CameraFrontEnd.h"
#include "engine/render/GxCamera.h"
#include "engine/render/GxObject.h"
#include "engine/render/GxQuadTree.h"
#include "engine/util/GxSave.h"
#include "platform/display/Lib.h"
#include "platform/regex/Regex.h"
#include "runtime/Reflect.h"

namespace gx {

// The statics of this layer and below; the input managers, the sound front
// end and the debugger's front ends are defined in their own layers.
bool GxG::autoPause = true;
bool GxG::fixedTimestep = true;
double GxG::timeScale = 1.0;
int32_t GxG::worldDivisions = 6;
rt::Ref<GxCamera> GxG::camera;
rt::Ref<GxVersion> GxG::VERSION;
rt::Ref<GxGameBase> GxG::game;
int32_t GxG::updateFramerate = 0;
int32_t GxG::drawFramerate = 0;
GxRenderMethod GxG::renderMethod = GxRenderMethod::DRAW_TILES;
bool GxG::renderBlit = false;
bool GxG::renderTile = false;
double GxG::elapsed = 0;
double GxG::maxElapsed = 0.1;
int32_t GxG::width = 0;
int32_t GxG::height = 0;
rt::Ref<BaseScaleMode> GxG::scaleMode;
rt::Ref<GxRect> GxG::worldBounds;
rt::Ref<GxSave> GxG::save;
rt::Ref<GxRandom> GxG::random;
rt::Ref<InputFrontEnd> GxG::inputs;
// A reference, not a second holder: assigning to either name changes both.
rt::Ref<BitmapFrontEnd>& GxG::bitmap = BitmapFrontEnd::current;
rt::Ref<CameraFrontEnd> GxG::cameras;
rt::Ref<PluginFrontEnd> GxG::plugins;
int32_t GxG::initialWidth = 0;
int32_t GxG::initialHeight = 0;
double GxG::initialZoom = 0;
rt::Ref<SignalFrontEnd> GxG::signals;

// The current state may refuse through switchTo, and the request is then dropped. A second
// accepted request before the switch replaces the first. A non-null current state also proves that
// game is set, as get_state answers null without it.
void GxG::switchState(const rt::Ref<GxState>& nextState) {
  rt::Ref<GxState> current = get_state();
  if (current && current->switchTo(nextState)) game->_requestedState = nextState;
}

// Takes the class from the live object, so a derived state is remade as itself, built with no
// arguments. The request passes through switchState, so the current state can still refuse it.
void GxG::resetState() {
  rt::Ref<GxState> current = get_state();
  if (!current) return;
  rt::Value made = rt::createInstance(rt::getClass(rt::Value(current)), {});
  switchState(rt::Ref<GxState>(made.as<GxState>()));
}

void GxG::resetGame() { game->_resetGame = true; }

bool GxG::overlap(const rt::Value& a, const rt::Value& b, const rt::Value& notify, const rt::Value& process) {
  rt::Ref<GxBasic> first = a.isNull() ? rt::Ref<GxBasic>(get_state()) : rt::Ref<GxBasic>(a.as<GxBasic>());
  rt::Ref<GxBasic> second(b.as<GxBasic>());
  // A group tested against itself is passed as a single operand, the same form as leaving b out.
  if (second == first) second = nullptr;
  // A callback may run a test of its own: the running one's class-wide state
  // comes back afterwards, and the trees go back to the free list even when
  // a callback raises.
  GxQuadTree::Traversal saved = GxQuadTree::saveTraversal();
  // Copied for each test, so a change to worldDivisions counts from the next overlap on.
  GxQuadTree::divisions = worldDivisions;
  rt::Ref<GxQuadTree> root =
      GxQuadTree::recycle(worldBounds->x, worldBounds->y, worldBounds->width, worldBounds->height);
  bool result = false;
  try {
    root->load(first, second, notify, process);
    result = root->execute();
  } catch (...) {
    root->destroy();
    GxQuadTree::restoreTraversal(std::move(saved));
    throw;
  }
  // The root goes back before the outer test's state is restored, in the same order as on the
  // raising path.
  root->destroy();
  GxQuadTree::restoreTraversal(std::move(saved));
  return result;
}

bool GxG::collide(const rt::Value& a, const rt::Value& b, const rt::Value& notify) {
  return overlap(a, b, notify, GxObject::separateFunction());
}

rt::Ref<platform::DisplayObject> GxG::addChildBelowMouse(const rt::Ref<platform::DisplayObject>& child,
                                                         int32_t indexModifier) {
  // With the container at index 3 of 5 children, a modifier of 0 gives 3: the child takes that
  // place and the container moves up to 4. A modifier of 10 is held at 5, on top of all.
  int32_t index = game->getChildIndex(game->_inputContainer);
  index = GxMath::maxAdd(index, indexModifier, game->get_numChildren());
  game->addChildAt(child, index);
  return child;
}

rt::Ref<platform::DisplayObject> GxG::removeChild(const rt::Ref<platform::DisplayObject>& child) {
  // Only the game object's own children: contains() also holds for deeper
  // descendants, which the game object cannot remove.
  if (child && child->get_parent() == game.get()) game->removeChild(child);
  return child;
}

void GxG::openURL(const std::string& url, const std::string& target) {
  std::string address = platform::Regex("^https?://").test(url) ? url : "http://" + url;
  // An empty target counts as "_blank", like the default argument.
  platform::Lib::getURL(rt::New<platform::URLRequest>(address), target.empty() ? "_blank" : target);
}

void GxG::resizeGame(int32_t w, int32_t h) { scaleMode->onMeasure(w, h); }

void GxG::resizeWindow(int32_t w, int32_t h) {
  const rt::Ref<platform::Application>& app = platform::Lib::get_application();
  if (app && app->get_window()) app->get_window()->resize(w, h);
}

bool GxG::get_fullscreen() {
  rt::Ref<platform::Stage> stage = get_stage();
  if (!stage) return false;
  const std::string& state = stage->get_displayState();
  return state == platform::StageDisplayState::FULL_SCREEN ||
         state == platform::StageDisplayState::FULL_SCREEN_INTERACTIVE;
}

// Returns the value asked for, even when there is no stage to apply it to; get_fullscreen reads
// what the stage reports.
bool GxG::set_fullscreen(bool value) {
  if (rt::Ref<platform::Stage> stage = get_stage())
    stage->set_displayState(value ? platform::StageDisplayState::FULL_SCREEN : platform::StageDisplayState::NORMAL);
  return value;
}

rt::Ref<platform::Stage> GxG::get_stage() { return platform::Lib::get_stage(); }

rt::Ref<GxState> GxG::get_state() { return game ? game->_state : nullptr; }

// Starts from BLITTING and moves to DRAW_TILES only for one of the three GL context types, so a
// missing stage, window or context ends in blitting. The two flags are derived after the choice,
// which leaves exactly one of them true; before this call both are false.
void GxG::initRenderMethod() {
  renderMethod = GxRenderMethod::BLITTING;
  rt::Ref<platform::Stage> stage = get_stage();
  if (stage && stage->window && stage->window->context) {
    const std::string& type = stage->window->context->type;
    if (type == "opengl" || type == "opengles" || type == "webgl") renderMethod = GxRenderMethod::DRAW_TILES;
  }
  renderBlit = renderMethod == GxRenderMethod::BLITTING;
  renderTile = renderMethod == GxRenderMethod::DRAW_TILES;
  GxObject::defaultPixelPerfectPosition = renderBlit;
}

}  // namespace gx

#pragma once
// The key binding menu, a sub-state over the options screen: the four lanes'
// keyboard keys, or their pad buttons while `KeyBinds.gamepad` is set (TAB
// switches; the flag is not saved). A binding is a name of the key table
// (or the pad's input table), or null when cleared. The arrow keys stay
// bound whatever is chosen; the rows name them beside each keyboard key.
//
// Select a row, then ENTER (or START): the row shows "?" until the next key.
// That key is bound; ENTER binds the row's default (START on a pad), ESCAPE
// puts the old one back and saves nothing. A key another row holds moves to
// this row; a number-pad key clears the row; a blacklisted name some row
// holds is cleared by the next binding, which binds nothing. Every binding
// is saved at once: written, flushed and reloaded into player one's
// controls. ESCAPE (or the left trigger) saves and leaves, BACKSPACE (or the
// right trigger) puts the default keys back, saves and leaves; the options
// screen takes keys again from then on, while the menu fades out.
//
// The menu reads no key in the update that opened it: the press that opened
// it would otherwise start a binding at once.
#include <string>
#include <vector>

#include "engine/core/GxSubState.h"
#include "engine/render/GxSprite.h"
#include "engine/render/GxText.h"

namespace gx {
class GxGamepad;
}  // namespace gx

namespace game {

class KeyBindMenu : public gx::GxSubState {
  GX_CLASS(KeyBindMenu, gx::GxSubState)
 public:
  void construct(gx::GxColor bgColor = 0);
  void create() override;
  void update(double elapsed) override;
  void textUpdate();
  // Writes the eight bindings (the placeholder "?" as null), flushes the
  // save slot and reloads player one's controls.
  void save();
  // The default keyboard keys back (the pad's buttons stay), then quit.
  void reset();
  void quit();
  void addKey(const std::string& r);
  void addKeyGamepad(const std::string& r);
  void changeItem(int32_t n);

  // "Current Mode: ..." and its help line for the mode in force.
  static std::string infoFor(bool gamepad);

 private:
  void startInput();
  void selectWithKeys();
  void selectWithPad(gx::GxGamepad& pad);
  void waitForPad(gx::GxGamepad& pad);
  void waitForKey();
  void waitForKeyInPadMode();
  bool cancelOnEscape();
  void bindAndSave(const std::string& name, bool pad);
  void toggleMode();
  std::vector<rt::Value>& edited();
  void moveSelection(int32_t n);

  bool opening_ = false;  // true until the first update has run

  rt::Ref<gx::GxText> keyTextDisplay;
  std::vector<std::string> keyText;
  std::vector<std::string> defaultKeys;
  std::vector<std::string> defaultGpKeys;
  int32_t curSelected = 0;
  // A name, or null once cleared.
  std::vector<rt::Value> keys;
  std::vector<rt::Value> gpKeys;
  rt::Value tempKey;  // the binding "?" stands in for
  std::vector<std::string> blacklist;
  rt::Ref<gx::GxSprite> blackBox;
  rt::Ref<gx::GxText> infoText;
  std::string state = "select";
  int32_t frames = 0;  // updates since the menu opened, held at 11
};

}  // namespace game

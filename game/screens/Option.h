#pragma once
// One row of the options screen: the text drawn for it, the description the
// bottom bar shows while it is selected, and its answers to accept and, for
// a value row, to left and right. The screen builds every row anew each time
// it is built, so a row's text shows the settings as they were then (and
// after each press that answers true).
//
// The five operations raise "stub!" here; each row overrides what it
// answers. The base construction calls updateDisplay, so only rows can be
// built.
#include <string>

#include "runtime/ClassBuilder.h"

namespace game {

class Option : public rt::Object {
  GX_CLASS(Option, rt::Object)
 public:
  void construct();

  // The bottom bar's text while a value row is selected.
  virtual std::string getValue();
  // Accept: true when the row's text changed and must be drawn again.
  virtual bool press();
  // The row's text from the settings as they are now.
  virtual std::string updateDisplay();
  // A value row's steps down and up; no caller reads the answer.
  virtual bool left();
  virtual bool right();

  const std::string& getDisplay() const { return display; }
  bool getAccept() const { return acceptValues; }
  const std::string& getDescription() const { return description; }

 protected:
  // The display text, then the description: how every row is built.
  void constructWith(std::string description0);

  std::string display;
  bool acceptValues = false;

 private:
  std::string description;
};

}  // namespace game

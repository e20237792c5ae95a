#include "game/data/PlayerNotice.h"

#include <algorithm>

#include "engine/util/SharedObject.h"

namespace game {

namespace {

struct Board {
  std::vector<PlayerNotice::Shown> shown;
  int32_t savesTold = 0;  // of SharedObject::writeFailures
};

Board& board() {
  static auto* b = new Board();
  return *b;
}

// At most this many at once: a run of failures keeps the newest.
constexpr size_t MAX_SHOWN = 3;

void add(std::vector<PlayerNotice::Shown>& shown, std::string text) {
  // The same text again restarts its time instead of standing twice.
  std::erase_if(shown, [&](const PlayerNotice::Shown& s) { return s.text == text; });
  shown.push_back({std::move(text), PlayerNotice::NOTICE_SECONDS});
  if (shown.size() > MAX_SHOWN) shown.erase(shown.begin(), shown.end() - MAX_SHOWN);
}

// The saves that failed since the last look, in their place among the
// notices: one met while a screen was being built, or between two screens,
// is shown by the next one that is up.
bool takeFailedSaves(Board& b) {
  const int32_t failures = gx::SharedObject::writeFailures();
  if (failures == b.savesTold) return false;
  b.savesTold = failures;
  add(b.shown, PlayerNotice::saveFailureText(gx::SharedObject::lastWriteFailure()));
  return true;
}

}  // namespace

std::string PlayerNotice::saveFailureText(const std::string& reason) {
  return "Your changes could not be saved (" + reason + "). They are kept and saved at the next change or at exit.";
}

void PlayerNotice::post(std::string text) {
  Board& b = board();
  takeFailedSaves(b);
  add(b.shown, std::move(text));
}

void PlayerNotice::advance(double elapsed) {
  Board& b = board();
  if (takeFailedSaves(b)) return;  // its time starts with the screen that shows it
  for (Shown& s : b.shown) s.left -= elapsed;
  std::erase_if(b.shown, [](const Shown& s) { return s.left <= 0; });
}

const std::vector<PlayerNotice::Shown>& PlayerNotice::shown() { return board().shown; }

void PlayerNotice::resetForTests() {
  board().shown.clear();
  board().savesTold = gx::SharedObject::writeFailures();
}

}  // namespace game

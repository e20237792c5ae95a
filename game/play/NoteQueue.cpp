#include "game/play/NoteQueue.h"

#include "game/play/Note.h"

namespace game {

rt::Ref<Note> NoteQueue::popFront() {
  rt::Ref<Note> note = std::move(notes_[head_]);
  ++head_;
  if (head_ == notes_.size()) {
    // Nothing waits any more: start again at the front for free.
    notes_.clear();
    head_ = 0;
  }
  return note;
}

NoteQueue::List& NoteQueue::list() {
  if (head_ > 0) {
    notes_.erase(notes_.begin(), notes_.begin() + std::ptrdiff_t(head_));
    head_ = 0;
  }
  return notes_;
}

}  // namespace game

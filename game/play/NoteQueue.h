#pragma once
// The notes waiting to come on, in time order, taken off the front one at a
// time. Taking one only moves a head index (a chart of 100,000 notes would
// otherwise move every later note at each spawn); the taken slots are let
// go at once and dropped from the list the next time the whole list is
// asked for (by name, or by a test), so that list is always exactly the
// notes still waiting.
#include <cstddef>
#include <vector>

#include "runtime/Ref.h"

namespace game {

class Note;

class NoteQueue {
 public:
  using List = std::vector<rt::Ref<Note>>;

  bool empty() const { return head_ == notes_.size(); }
  size_t size() const { return notes_.size() - head_; }
  const rt::Ref<Note>& front() const { return notes_[head_]; }
  const rt::Ref<Note>& back() const { return notes_.back(); }
  void push_back(rt::Ref<Note> note) { notes_.push_back(std::move(note)); }
  // The front note, which leaves the queue.
  rt::Ref<Note> popFront();

  // The waiting notes without the taken slots (read-only, nothing moves).
  List::const_iterator begin() const { return notes_.begin() + std::ptrdiff_t(head_); }
  List::const_iterator end() const { return notes_.end(); }

  // The waiting notes as one list, the taken slots dropped first; the list
  // may be changed in place (the by-name view writes through it).
  List& list();

 private:
  List notes_;
  size_t head_ = 0;  // notes_[0, head_) were taken
};

}  // namespace game

#pragma once
// The platform's save-file dialog. `open(name)` shows it on a worker thread
// with the suggested file name; the main thread collects the answer with
// `poll()` (inside its update), so every reaction runs on the main thread.
// The dialog only chooses a path: the caller writes the file.
//
// Backends: on Linux, zenity started with posix_spawn and an argument array
// (never a shell: the suggested name is outside data); its exit 1 is the
// player's cancel, anything else but a path is a failure. Tests install a
// scripted backend.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "runtime/ClassBuilder.h"

namespace platform {

struct SaveDialogResult {
  enum class Kind { Chosen, Cancelled, Failed };
  Kind kind = Kind::Failed;
  std::string path;     // Chosen
  std::string message;  // Failed: one line on why
};

// Blocks until the player answers; called on the worker thread.
using SaveDialogBackend = std::function<SaveDialogResult(const std::string& suggestedName)>;

// The zenity dialog (PATH lookup of "zenity").
SaveDialogResult zenitySaveDialog(const std::string& suggestedName);
// The backend every new dialog uses; null puts the platform's back.
void setSaveDialogBackend(SaveDialogBackend backend);

class SaveDialog : public rt::Object {
  GX_CLASS(SaveDialog, rt::Object)
 public:
  ~SaveDialog() override;
  void construct() {}
  // False while a dialog of this object is open.
  bool open(const std::string& suggestedName);
  // The answer once the player gave it (once).
  std::optional<SaveDialogResult> poll();
  bool get_pending() const;

 private:
  struct Shared {
    std::mutex lock;
    std::optional<SaveDialogResult> result;
  };
  std::shared_ptr<Shared> shared_;
  std::thread worker_;
  bool pending_ = false;
};

}  // namespace platform

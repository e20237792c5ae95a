/*
 * Runs a blocking save dialog on a worker thread and hands its answer to whoever polls for it.
 * open() copies the current backend into a new worker, which stores its result in a mutex-guarded
 * slot; poll() empties that slot, joins the worker and lets open() succeed again. The worker does
 * not touch pending_, so that flag has no lock. The default backend starts zenity as a child
 * process and reads the chosen path from its standard output through a pipe.
 */
#include "platform/dialog/SaveDialog.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

extern char** environ;

namespace platform {

namespace {

std::mutex backendLock;
SaveDialogBackend currentBackend;

// Returns a copy, so the lock is not held while a dialog blocks, and a later change of backend
// leaves an open dialog alone.
SaveDialogBackend backend() {
  std::lock_guard<std::mutex> hold(backendLock);
  return currentBackend ? currentBackend : SaveDialogBackend(zenitySaveDialog);
}

}  // namespace

void setSaveDialogBackend(SaveDialogBackend b) {
  std::lock_guard<std::mutex> hold(backendLock);
  currentBackend = std::move(b);
}

SaveDialogResult zenitySaveDialog(const std::string& suggestedName) {
  int out[2];
  if (pipe(out) != 0) return {SaveDialogResult::Kind::Failed, {}, std::string("no pipe: ") + std::strerror(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  posix_spawn_file_actions_addclose(&actions, out[1]);
  std::string filename = "--filename=" + suggestedName;
  // The array points into filename's own buffer, so filename must stay alive and unchanged until
  // the spawn call returns.
  std::vector<char*> argv = {const_cast<char*>("zenity"), const_cast<char*>("--file-selection"),
                             const_cast<char*>("--save"), const_cast<char*>("--confirm-overwrite"),
                             filename.data(), nullptr};
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, "zenity", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds this write end, read() cannot report end of file and the loop below
  // would not finish.
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return {SaveDialogResult::Kind::Failed, {}, std::string("zenity could not start: ") + std::strerror(spawned)};
  }
  std::string path;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    path.append(buffer, size_t(n));
  }
  close(out[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
  // Exit 0 with nothing left after trimming, such as a lone newline, falls through to Failed.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && !path.empty()) return {SaveDialogResult::Kind::Chosen, path, {}};
  if (WIFEXITED(status) && WEXITSTATUS(status) == 1) return {SaveDialogResult::Kind::Cancelled, {}, {}};
  // 127 and the like: the program is missing or broke; the caller keeps the chart another way.
  return {SaveDialogResult::Kind::Failed, {},
          "zenity failed (" + std::string(WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status)) : "signal") +
              ")"};
}

SaveDialog::~SaveDialog() {
  // Destroying a joinable std::thread terminates the process, and joining here could block until
  // the player answers.
  if (worker_.joinable()) worker_.detach();  // the shared slot outlives the object
}

bool SaveDialog::open(const std::string& suggestedName) {
  if (pending_) return false;
  if (worker_.joinable()) worker_.join();
  pending_ = true;
  shared_ = std::make_shared<Shared>();
  worker_ = std::thread([shared = shared_, run = backend(), suggestedName] {
    SaveDialogResult r = run(suggestedName);
    std::lock_guard<std::mutex> hold(shared->lock);
    shared->result = std::move(r);
  });
  return true;
}

std::optional<SaveDialogResult> SaveDialog::poll() {
  if (!pending_ || !shared_) return std::nullopt;
  std::optional<SaveDialogResult> r;
  {
    std::lock_guard<std::mutex> hold(shared_->lock);
    r.swap(shared_->result);
  }
  if (!r) return std::nullopt;
  pending_ = false;
  // The result is already stored, so the worker is finishing and this wait is short.
  if (worker_.joinable()) worker_.join();
  return r;
}

bool SaveDialog::get_pending() const { return pending_; }

GX_DEFINE_CLASS(SaveDialog, "platform.dialog.SaveDialog") {
  c.property("pending", &SaveDialog::get_pending).constructor<>();
}

}  // namespace platform

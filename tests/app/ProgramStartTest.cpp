// Start-up failures as a user meets them: the program is started as a child
// process with no display it can use, and must say why on standard error and
// exit with -1, not run on without a window.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct Outcome {
  int status = -1000;  // exit status, or -1000 when it had to be killed
  std::string stderrText;
};

// The environment of this process without the named variables, plus extras.
std::vector<std::string> environmentWithout(const std::vector<std::string>& drop,
                                            const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool dropped = false;
    for (const auto& d : drop) dropped = dropped || name == d;
    if (!dropped) env.push_back(entry);
  }
  env.insert(env.end(), extra.begin(), extra.end());
  return env;
}

// Runs the program with the environment; kills it when it outlives the limit.
Outcome runProgram(std::vector<std::string> env, std::chrono::seconds limit) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string path = GX_PROGRAM_PATH;
  char* argv[] = {path.data(), nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  Outcome out;
  if (spawned != 0) {
    close(pipeFds[0]);
    return out;
  }
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool killed = false;
  for (;;) {
    pollfd p{pipeFds[0], POLLIN, 0};
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      killed = true;
      break;
    }
    if (poll(&p, 1, int(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(pipeFds[0], buf, sizeof buf);
    if (n <= 0) break;  // the program closed its standard error: it has ended
    out.stderrText.append(buf, size_t(n));
  }
  close(pipeFds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!killed && WIFEXITED(status)) out.status = WEXITSTATUS(status);
  return out;
}

}  // namespace

TEST(ProgramStart, WithoutADisplayTheProgramSaysWhyAndExitsWithMinusOne) {
  char pattern[] = "/tmp/gx-start-XXXXXX";
  ASSERT_TRUE(mkdtemp(pattern));
  const std::string storage = std::string("GX_STORAGE_DIR=") + pattern;
  struct Row {
    const char* what;
    std::vector<std::string> extra;
  };
  const Row rows[] = {
      {"no display at all", {storage}},
      {"an X server that refuses", {storage, "DISPLAY=:4093"}},
  };
  // Without the user's display, Wayland socket folder, driver choice and save folder.
  const std::vector<std::string> dropped = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR", "SDL_VIDEODRIVER",
                                            "GX_STORAGE_DIR"};
  for (const auto& r : rows) {
    Outcome out = runProgram(environmentWithout(dropped, r.extra), std::chrono::seconds(60));
    EXPECT_EQ(out.status, 255) << r.what << " (-1000: still running, killed)\n" << out.stderrText;
    EXPECT_NE(out.stderrText.find("Error: cannot open a window: "), std::string::npos) << r.what << "\n"
                                                                                        << out.stderrText;
    EXPECT_EQ(out.stderrText.find("XDG_RUNTIME_DIR"), std::string::npos) << r.what << "\n" << out.stderrText;
  }
  std::filesystem::remove_all(pattern);
}

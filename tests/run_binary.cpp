/*
 * Starts the game binary as a child process with its output sent to two files, waits for it to end
 * and hands back its exit code. Both run functions differ only in the environment they pass to the
 * shared spawn step; room_args just builds an argument list for them.
 */
#include "run_binary.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace run_binary {

namespace {

// The result points into the given strings and ends with the null that posix_spawn needs, so the
// vector must outlive the call and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

int spawn(const std::vector<std::string>& args, char** envp, const std::filesystem::path& out,
          const std::filesystem::path& err) {
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all = {CORESHARD_BINARY};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv = pointers(all);
  pid_t pid = 0;
  // Stays -1 when the child can't be started or waited for, or is killed by a signal, so a crash
  // never reads as exit code 0.
  int code = -1;
  if (posix_spawn(&pid, CORESHARD_BINARY, &files, nullptr, argv.data(), envp) == 0) {
    int status = 0;
    if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) code = WEXITSTATUS(status);
  }
  posix_spawn_file_actions_destroy(&files);
  return code;
}

}  // namespace

int run(const std::vector<std::string>& args, const std::filesystem::path& out,
        const std::filesystem::path& err) {
  return spawn(args, environ, out, err);
}

int run_with_env(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const std::filesystem::path& out, const std::filesystem::path& err) {
  // The list replaces the whole environment: nothing is inherited, not even PATH. The copy
  // provides writable strings.
  std::vector<std::string> copy = env;
  std::vector<char*> envp = pointers(copy);
  return spawn(args, envp.data(), out, err);
}

std::vector<std::string> room_args(const std::string& room, const std::filesystem::path& save_dir,
                                   int frames, const std::string& replay,
                                   const std::filesystem::path& dump) {
  std::vector<std::string> args = {"--headless",      "--seed",   "1",
                                   "--room",          room,       "--save-dir",
                                   save_dir.string(), "--frames", std::to_string(frames),
                                   "--log-events"};
  // An empty replay or dump path leaves its option out; replay is a file name with its extension.
  if (!replay.empty()) {
    args.push_back("--replay");
    args.push_back(std::string(CORESHARD_SOURCE_DIR) + "/tests/fixtures/replays/" + replay);
  }
  if (!dump.empty()) {
    args.push_back("--dump-state");
    args.push_back(dump.string());
  }
  return args;
}

}  // namespace run_binary

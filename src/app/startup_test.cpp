// Start-up failures, seen from outside: the executables are run as a user would start them.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace {

struct Run {
  int exit_code = -1;
  std::string error_output;
};

// Runs `executable` without a display, in a fresh home folder, with `extra` added to the
// environment; collects the standard error stream.
Run run(const char *executable, std::vector<std::string> extra) {
  char pattern[] = "/tmp/quorel-startup-XXXXXX";
  const std::filesystem::path home = mkdtemp(pattern);
  std::vector<std::string> variables = {
      "HOME=" + home.string(), "XDG_DATA_HOME=" + (home / "data").string(),
      "XDG_CACHE_HOME=" + (home / "cache").string(), "PATH=/usr/bin:/bin"};
  variables.insert(variables.end(), extra.begin(), extra.end());
  std::vector<char *> envp;
  for (auto &variable : variables)
    envp.push_back(variable.data());
  envp.push_back(nullptr);

  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  char *argv[] = {const_cast<char *>(executable), nullptr};
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, executable, &actions, nullptr, argv, envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  Run result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
    result.error_output.append(buffer, static_cast<std::size_t>(n));
  close(pipe_fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::filesystem::remove_all(home);
  return result;
}

std::string last_line(const std::string &text) {
  auto end = text.find_last_not_of('\n');
  if (end == std::string::npos)
    return {};
  const auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1,
                     end - (start == std::string::npos ? 0 : start + 1) + 1);
}

} // namespace

TEST(StartUp, AFailedContextExitsWith101BeforeAnyWindow) {
  // No display is given: reaching the window would fail otherwise, with another text.
  const auto result = run(QUOREL_TEST_EXE, {"QUOREL_TEST_CONTEXT_FAILURE=1"});
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_TRUE(last_line(result.error_output).ends_with("panicked during creation"))
      << result.error_output;
  // The thread's own report comes first.
  EXPECT_NE(result.error_output.find("thread 'gen-app-context' panicked"), std::string::npos)
      << result.error_output;
  EXPECT_EQ(result.error_output.find("Erreur pendant le démarrage"), std::string::npos);
}

TEST(StartUp, TheReleaseExecutableIgnoresTheTestHook) {
  // The context is built, so start-up reaches the shell, which finds no display.
  const auto result = run(QUOREL_RELEASE_EXE, {"QUOREL_TEST_CONTEXT_FAILURE=1"});
  EXPECT_EQ(result.exit_code, 101);
  EXPECT_TRUE(result.error_output.starts_with("Erreur pendant le démarrage de TIVORO Quorel: "))
      << result.error_output;
  EXPECT_EQ(result.error_output.find("panicked"), std::string::npos) << result.error_output;
}

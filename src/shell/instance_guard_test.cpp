#include "shell/instance_guard.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include <glib.h>

namespace {

using Outcome = shell::InstanceGuard::Outcome;
using namespace std::chrono_literals;

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    char pattern[] = "/tmp/quorel-instance-XXXXXX";
    path = mkdtemp(pattern);
  }
  ~TempFolder() { std::filesystem::remove_all(path); }
};

// A later start runs on its own thread, while this one turns the main loop like the shell does.
struct LaterStart {
  std::atomic<bool> done{false};
  Outcome outcome{};
  std::unique_ptr<shell::InstanceGuard> guard;
  std::thread thread;

  explicit LaterStart(const std::filesystem::path &folder)
      : thread([this, folder] {
          guard = shell::InstanceGuard::acquire(folder, outcome);
          done = true;
        }) {}
  void wait(std::function<void()> meanwhile = {}) {
    const auto start = std::chrono::steady_clock::now();
    while (!done) {
      g_main_context_iteration(nullptr, FALSE);
      if (meanwhile && std::chrono::steady_clock::now() - start > 300ms) {
        meanwhile();
        meanwhile = {};
      }
      std::this_thread::sleep_for(5ms);
    }
    thread.join();
  }
};

// A local process connected to the instance socket, as any program of the user may be.
struct Peer {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  explicit Peer(const std::filesystem::path &socket_path, std::string_view says = "") {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_path.c_str(), sizeof address.sun_path - 1);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    EXPECT_EQ(write(fd, says.data(), says.size()), static_cast<ssize_t>(says.size()));
  }
  ~Peer() { close(fd); }
  /** Still connected: the instance has neither answered nor hung up. */
  bool waiting() const {
    char byte;
    return recv(fd, &byte, 1, MSG_DONTWAIT) < 0 && errno == EAGAIN;
  }
};

// The first start: it holds the lock and listens, counting the times it is asked to come forward.
class RunningInstance : public ::testing::Test {
protected:
  void SetUp() override {
    Outcome first{};
    running = shell::InstanceGuard::acquire(folder.path, first);
    ASSERT_EQ(first, Outcome::primary);
    running->listen([this] { ++presented; });
  }
  TempFolder folder;
  std::unique_ptr<shell::InstanceGuard> running;
  int presented = 0;
};

} // namespace

TEST_F(RunningInstance, ASecondStartBringsTheFirstWindowForwardAndDoesNotOpen) {
  LaterStart later(folder.path);
  later.wait();
  EXPECT_EQ(later.outcome, Outcome::presented);
  EXPECT_EQ(later.guard, nullptr);
  EXPECT_EQ(presented, 1);
}

TEST_F(RunningInstance, ARestartWaitsForTheClosingInstanceThenOpens) {
  running->mark_closing();
  LaterStart later(folder.path);
  later.wait([&] { running.reset(); }); // the old process ends a moment later
  EXPECT_EQ(later.outcome, Outcome::primary);
  EXPECT_NE(later.guard, nullptr);
  EXPECT_EQ(presented, 0);
}

TEST_F(RunningInstance, APeerThatSaysNothingDoesNotHoldUpTheMainLoop) {
  Peer silent(folder.path / "instance.sock"), partial(folder.path / "instance.sock", "pre");
  // The later start connects after them, and is answered while they still wait.
  LaterStart later(folder.path);
  later.wait();
  EXPECT_EQ(later.outcome, Outcome::presented);
  EXPECT_EQ(presented, 1);
  EXPECT_TRUE(silent.waiting());
  EXPECT_TRUE(partial.waiting());
}

TEST(InstanceGuard, SeparateDataFoldersDoNotMeet) {
  TempFolder one, two;
  Outcome a{}, b{};
  auto first = shell::InstanceGuard::acquire(one.path, a);
  auto second = shell::InstanceGuard::acquire(two.path, b);
  EXPECT_EQ(a, Outcome::primary);
  EXPECT_EQ(b, Outcome::primary);
}

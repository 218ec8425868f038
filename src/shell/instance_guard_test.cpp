#include "shell/instance_guard.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

} // namespace

TEST(InstanceGuard, ASecondStartBringsTheFirstWindowForwardAndDoesNotOpen) {
  TempFolder folder;
  Outcome first{};
  auto running = shell::InstanceGuard::acquire(folder.path, first);
  ASSERT_EQ(first, Outcome::primary);
  int presented = 0;
  running->listen([&] { ++presented; });

  LaterStart later(folder.path);
  later.wait();
  EXPECT_EQ(later.outcome, Outcome::presented);
  EXPECT_EQ(later.guard, nullptr);
  EXPECT_EQ(presented, 1);
}

TEST(InstanceGuard, ARestartWaitsForTheClosingInstanceThenOpens) {
  TempFolder folder;
  Outcome first{};
  auto running = shell::InstanceGuard::acquire(folder.path, first);
  ASSERT_EQ(first, Outcome::primary);
  int presented = 0;
  running->listen([&] { ++presented; });
  running->mark_closing();

  LaterStart later(folder.path);
  later.wait([&] { running.reset(); }); // the old process ends a moment later
  EXPECT_EQ(later.outcome, Outcome::primary);
  EXPECT_NE(later.guard, nullptr);
  EXPECT_EQ(presented, 0);
}

TEST(InstanceGuard, SeparateDataFoldersDoNotMeet) {
  TempFolder one, two;
  Outcome a{}, b{};
  auto first = shell::InstanceGuard::acquire(one.path, a);
  auto second = shell::InstanceGuard::acquire(two.path, b);
  EXPECT_EQ(a, Outcome::primary);
  EXPECT_EQ(b, Outcome::primary);
}

#pragma once
// One running instance per data folder: two processes writing whole registers to the same local
// storage would erase each other's changes. The first start holds a lock in the data folder and
// listens beside it; a later start asks it to bring its window forward and ends.
#include <filesystem>
#include <functional>
#include <memory>

namespace shell {

class InstanceGuard {
public:
  enum class Outcome {
    primary,   // this process holds the lock
    presented, // another instance runs and brought its window forward
    busy,      // another instance holds the lock but did not answer
  };

  /** Takes the lock in `folder` (created when missing). When an instance is closing (a restart
   *  after an update), waits for it to end first. */
  static std::unique_ptr<InstanceGuard> acquire(const std::filesystem::path &folder,
                                                Outcome &outcome);

  /** Starts answering later instances on the main loop: `present` brings the window forward. */
  void listen(std::function<void()> present);
  /** From now on, later instances wait for this one to end instead of deferring to it. */
  void mark_closing();

  ~InstanceGuard();
  InstanceGuard(const InstanceGuard &) = delete;
  InstanceGuard &operator=(const InstanceGuard &) = delete;

  struct Impl;

private:
  explicit InstanceGuard(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

} // namespace shell

#pragma once
// A window shell stand-in for the plug-in tests: it records the channel messages and the requests
// to end, and waits for a call's one answer.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "plugin.hpp"

namespace updater::testing {

class FakeHost final : public plugin::Host {
public:
  nlohmann::json config; // the `updater` entry
  std::filesystem::path program;
  std::atomic<int> quits{0};

  const nlohmann::json &plugin_config(std::string_view plugin) const override {
    static const nlohmann::json none;
    return plugin == "updater" ? config : none;
  }
  void send_to_channel(std::int64_t channel, nlohmann::json message) override {
    std::lock_guard lock(mutex_);
    messages_.push_back({{"channel", channel}, {"message", std::move(message)}});
  }
  void request_quit() override { ++quits; }
  // A plug-in's worker may answer the page before it asks to end: wait for the request rather
  // than race it, up to a bound far above any machine's delay.
  int quits_after_waiting_for(int expected) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (quits < expected && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return quits;
  }
  std::filesystem::path executable() const override { return program; }
  std::vector<nlohmann::json> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

private:
  std::mutex mutex_;
  std::vector<nlohmann::json> messages_;
};

// One call's answer: {"ok": value} or {"err": text}.
struct Call {
  std::shared_ptr<std::promise<nlohmann::json>> promise =
      std::make_shared<std::promise<nlohmann::json>>();
  std::future<nlohmann::json> answer = promise->get_future();
  plugin::Responder responder() {
    auto p = promise;
    return {[p](nlohmann::json value) {
              p->set_value({{"ok", std::move(value)}});
            },
            [p](std::string text) {
              p->set_value({{"err", std::move(text)}});
            }};
  }
  nlohmann::json get() {
    if (answer.wait_for(std::chrono::seconds(60)) != std::future_status::ready)
      return "no answer";
    return answer.get();
  }
};

inline nlohmann::json call(plugin::Plugin &plugin, std::string_view command,
                           nlohmann::json args = {}) {
  Call pending;
  plugin.invoke(command, args, pending.responder());
  return pending.get();
}

} // namespace updater::testing

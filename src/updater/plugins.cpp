/*
 * Exposes updating to the page through three plug-ins that share state. In "updater", check looks
 * for an update and stores it under a number, the rid, and download_and_install takes that rid
 * back; "resources" frees it on close; "process" restarts the program. Searches and installs run
 * on background threads and answer through their responder. setup() has to come before invoke(),
 * which otherwise refuses. The stored updates and installer_running belong to the whole process,
 * because one plug-in writes them and another reads them.
 */
#include "updater/updater.hpp"

#include <atomic>
#include <list>
#include <map>
#include <mutex>
#include <thread>

#include "updater/trust.hpp"
#include "updater/update_flow.hpp"

#ifndef QUOREL_VERSION
#error "QUOREL_VERSION must name the running version"
#endif

namespace updater {
namespace {

constexpr const char *kRunningVersion = QUOREL_VERSION;

// The page hands back only a rid, so the address and signature used by an install are those that
// check stored, not values sent by the page.
struct PendingUpdate {
  std::string version;
  Package package;
};

// Updates offered by check, until the page frees them; shared by every plug-in instance.
class PendingUpdates {
public:
  // Numbers rise from 1 and are not reused after remove(), so an old rid cannot come to mean a
  // later update.
  std::int64_t add(PendingUpdate update) {
    std::lock_guard lock(mutex_);
    auto rid = next_++;
    updates_.emplace(rid, std::move(update));
    return rid;
  }
  // Returns a copy made under the lock: an install keeps its data even if the page closes the rid
  // meanwhile.
  std::optional<PendingUpdate> find(std::int64_t rid) {
    std::lock_guard lock(mutex_);
    auto it = updates_.find(rid);
    if (it == updates_.end())
      return std::nullopt;
    return it->second;
  }
  bool remove(std::int64_t rid) {
    std::lock_guard lock(mutex_);
    return updates_.erase(rid) > 0;
  }

private:
  std::mutex mutex_;
  std::int64_t next_ = 1;
  std::map<std::int64_t, PendingUpdate> updates_;
};

// One registry for the process, built on first use; C++ makes that initialization thread-safe.
PendingUpdates &pending_updates() {
  static PendingUpdates updates;
  return updates;
}

// Set once an installer has taken over (Windows): a restart must then not start the old program.
std::atomic<bool> installer_running{false};

// Background jobs of one plug-in. Their transfers watch `cancelled`, so ending the plug-in does
// not wait for a slow server.
class Workers {
public:
  // The flag is set before the joins so that running transfers can stop early. Each thread must be
  // joined, since destroying a joinable std::thread ends the program. The list is walked without
  // the mutex, so run() must not be called any more at this point.
  ~Workers() {
    cancelled_ = true;
    for (auto &worker : workers_)
      worker.thread.join();
  }
  const std::atomic<bool> *cancelled() const { return &cancelled_; }
  // Finished threads are collected here, at the start of the next job, rather than when they end.
  // Joining them under the lock is brief, as done is the last thing a job's thread sets. A job
  // must not throw: an exception leaving a thread calls std::terminate.
  void run(std::function<void()> job) {
    std::lock_guard lock(mutex_);
    workers_.remove_if([](Worker &worker) {
      if (!worker.done->load())
        return false;
      worker.thread.join();
      return true;
    });
    // Shared by the thread and its list entry, so the flag lives as long as either needs it.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([job = std::move(job), done] {
                          job();
                          *done = true;
                        }),
                        done});
  }

private:
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::mutex mutex_;
  std::list<Worker> workers_;
  std::atomic<bool> cancelled_{false};
};

// Strict about the type: 7 is accepted, while 7.0 and "7" count as missing.
std::optional<std::int64_t> integer_arg(const nlohmann::json &args, const char *key) {
  if (!args.is_object())
    return std::nullopt;
  auto it = args.find(key);
  if (it == args.end() || !it->is_number_integer())
    return std::nullopt;
  return it->get<std::int64_t>();
}

// A channel arrives as an object around its number: {"onEvent": {"__channel__": 7}} gives 7.
std::optional<std::int64_t> channel_arg(const nlohmann::json &args, const char *key) {
  if (!args.is_object())
    return std::nullopt;
  auto it = args.find(key);
  if (it == args.end())
    return std::nullopt;
  return integer_arg(*it, "__channel__");
}

class UpdaterPlugin final : public plugin::Plugin {
public:
  std::string_view name() const override { return "updater"; }

  void setup(plugin::Host &host) override {
    host_ = &host;
    program_ = installed_program(host.executable());
    init_transfers();
    // A configuration error is kept instead of stopping setup; each later command is then refused
    // with its text. Jobs hold references into this object, so it must not be replaced while they
    // run.
    settings_ =
        std::make_unique<Result<UpdaterSettings>>(read_settings(host.plugin_config("updater")));
    if (settings_->ok()) {
      auto &transfer = settings_->value().transfer;
      transfer.cancelled = workers_.cancelled();
      transfer.ca_file = trusted_authority();
    }
  }

  void invoke(std::string_view command, const nlohmann::json &args,
              plugin::Responder responder) override {
    if (!host_ || !settings_)
      return responder.reject("Module de mise à jour non initialisé");
    if (!settings_->ok())
      return responder.reject(settings_->error());
    if (command == "check")
      return check(std::move(responder));
    if (command == "download_and_install")
      return install(args, std::move(responder));
    responder.reject("Commande inconnue du module de mise à jour : " + std::string(command));
  }

private:
  void check(plugin::Responder responder) {
    const UpdaterSettings &settings = settings_->value();
    workers_.run([&settings, responder = std::move(responder)] {
      auto found = find_update(settings, *parse_version(kRunningVersion));
      if (!found.ok())
        return responder.reject(found.error());
      // No update is a normal answer: the page gets null, not an error.
      if (!found.value())
        return responder.resolve(nullptr);
      const Manifest &manifest = *found.value();
      // Relies on find_update returning only manifests that have a package for this platform.
      auto rid = pending_updates().add({manifest.version_text, *manifest.package});
      nlohmann::json offer = {{"rid", rid},
                              {"currentVersion", kRunningVersion},
                              {"version", manifest.version_text},
                              {"rawJson", manifest.raw}};
      // Optional fields are left out of the offer when absent, not sent as null, and change name
      // on the way: pub_date becomes date, notes becomes body.
      if (manifest.pub_date)
        offer["date"] = *manifest.pub_date;
      if (manifest.notes)
        offer["body"] = *manifest.notes;
      responder.resolve(std::move(offer));
    });
  }

  // The arguments and the rid are checked before installing_ is taken, so a bad request cannot
  // leave it set. The stored update is not removed here, whatever the outcome, so the page can
  // retry with the same rid until it closes it.
  void install(const nlohmann::json &args, plugin::Responder responder) {
    auto channel = channel_arg(args, "onEvent");
    auto rid = integer_arg(args, "rid");
    if (!channel || !rid)
      return responder.reject("Arguments de mise à jour invalides");
    auto update = pending_updates().find(*rid);
    if (!update)
      return responder.reject("Mise à jour inconnue : relancez la recherche de mises à jour");
    // Banner and panel may both ask: the second request is refused while the first runs.
    if (installing_.exchange(true))
      return responder.reject("Une installation de mise à jour est déjà en cours");

    plugin::Host *host = host_;
    const UpdaterSettings &settings = settings_->value();
    workers_.run([this, host, &settings, channel = *channel, version = update->version,
                  package = update->package, responder = std::move(responder)] {
      auto outcome = download_and_install(settings, version, package, program_,
                                          [host, channel](nlohmann::json event) {
                                            host->send_to_channel(channel, std::move(event));
                                          });
      // Cleared before the answer, on success and failure alike, so a page that retries as soon as
      // it hears back is not refused.
      installing_ = false;
      if (!outcome.ok())
        return responder.reject(outcome.error());
      if (outcome.value() == AfterInstall::installer_running) {
        // Set before the page is answered, because its next step may be a restart, which must
        // already see the flag.
        installer_running = true;
        responder.resolve(nullptr);
        return host->request_quit();
      }
      responder.resolve(nullptr);
    });
  }

  plugin::Host *host_ = nullptr;
  std::filesystem::path program_;
  std::unique_ptr<Result<UpdaterSettings>> settings_;
  std::atomic<bool> installing_{false};
  Workers workers_; // last: its jobs use the members above until they are joined
};

class ProcessPlugin final : public plugin::Plugin {
public:
  std::string_view name() const override { return "process"; }
  void setup(plugin::Host &host) override { host_ = &host; }

  void invoke(std::string_view command, const nlohmann::json &,
              plugin::Responder responder) override {
    if (!host_)
      return responder.reject("Module de processus non initialisé");
    if (command != "restart")
      return responder.reject("Commande inconnue du module de processus : " + std::string(command));
    // When an installer is running, restart only answers and quits. Otherwise the new process has
    // to start first: if that fails, the error is returned and this program stays open.
    if (!installer_running) {
      // The name, not the running image: after an install it is the new program.
      auto started = start_detached(installed_program(host_->executable()));
      if (!started.ok())
        return responder.reject(started.error());
    }
    responder.resolve(nullptr);
    host_->request_quit();
  }

private:
  plugin::Host *host_ = nullptr;
};

class ResourcesPlugin final : public plugin::Plugin {
public:
  std::string_view name() const override { return "resources"; }
  void setup(plugin::Host &) override {}
  void invoke(std::string_view command, const nlohmann::json &args,
              plugin::Responder responder) override {
    if (command != "close")
      return responder.reject("Command plugin:resources|" + std::string(command) + " not found");
    const auto rid = integer_arg(args, "rid");
    if (!rid)
      return responder.reject("Command plugin:resources|close needs an integer rid");
    // Closing the same rid twice gives "not found" the second time. An install already under way
    // is unaffected, as it works on its own copy.
    if (!pending_updates().remove(*rid))
      return responder.reject("Resource " + std::to_string(*rid) + " not found");
    responder.resolve(nullptr);
  }
};

} // namespace

// Each call makes a separate plug-in with its own jobs and install flag, but all of them see the
// same stored updates.
std::unique_ptr<plugin::Plugin> make_updater_plugin() { return std::make_unique<UpdaterPlugin>(); }
std::unique_ptr<plugin::Plugin> make_process_plugin() { return std::make_unique<ProcessPlugin>(); }
std::unique_ptr<plugin::Plugin> make_resources_plugin() {
  return std::make_unique<ResourcesPlugin>();
}

} // namespace updater

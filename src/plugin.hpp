#pragma once
// The seam between the window shell and its plug-ins (update, process, resources). Nothing here
// touches the toolkit: the shell implements Host and delivers every call on the main thread.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace plugin {

/** How a plug-in answers one call. Every member may be called from any thread; the shell
 *  carries the answer back to the main thread and to the page in the order of the calls. */
struct Responder {
  std::function<void(nlohmann::json value)> resolve;
  std::function<void(std::string text)> reject;
};

/** What the shell offers its plug-ins. */
class Host {
public:
  virtual ~Host() = default;
  /** The plug-in's own entry of the embedded configuration (null when it has none). */
  virtual const nlohmann::json &plugin_config(std::string_view plugin) const = 0;
  /** Sends one message to the page's channel `channel` (the page's `Channel` id). Any thread;
   *  messages of one channel reach the page in the order they were sent. */
  virtual void send_to_channel(std::int64_t channel, nlohmann::json message) = 0;
  /** Ends the main loop cleanly, so the web view flushes its storage first. Any thread. */
  virtual void request_quit() = 0;
  /** The running executable. */
  virtual std::filesystem::path executable() const = 0;
};

class Plugin {
public:
  virtual ~Plugin() = default;
  /** "updater", "process" or "resources": calls named "plugin:" + name + "|" + command reach
   *  this plug-in. */
  virtual std::string_view name() const = 0;
  /** Called once, on the main thread, before the window is created. */
  virtual void setup(Host &host) = 0;
  /** Called on the main thread after the grant check; must not block: long work goes to a
   *  worker thread. An unknown command is rejected. A channel argument arrives as
   *  {"__channel__": id}. */
  virtual void invoke(std::string_view command, const nlohmann::json &args,
                      Responder responder) = 0;
};

} // namespace plugin

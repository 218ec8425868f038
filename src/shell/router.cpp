/*
 * Splits "plugin:" names, tests them against the grant, and wraps what comes back in one JSON
 * text. Router::handle takes one of two paths: a plug-in call gets its answer through a Responder,
 * perhaps after handle has returned, while any other name is answered before handle returns. The
 * router holds the plug-in list by reference, so the list must outlive it.
 */
#include "shell/router.hpp"

#include <atomic>
#include <memory>

namespace shell {
namespace {

template <class Json> std::string dump(const Json &envelope) {
  // A text that is not valid UTF-8 must not throw inside a toolkit callback.
  return envelope.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

std::optional<PluginTarget> plugin_target(std::string_view name) {
  constexpr std::string_view prefix = "plugin:";
  if (!name.starts_with(prefix))
    return std::nullopt;
  name.remove_prefix(prefix.size());
  // Only the first bar splits: "plugin:a|b|c" gives plug-in "a" and command "b|c". Without a bar
  // the command is empty, so "plugin:updater" is still a plug-in name and must pass the grant.
  const auto bar = name.find('|');
  if (bar == std::string_view::npos)
    return PluginTarget{std::string(name), ""};
  return PluginTarget{std::string(name.substr(0, bar)), std::string(name.substr(bar + 1))};
}

std::string ok_envelope(const nlohmann::json &value) { return dump(nlohmann::json{{"ok", value}}); }

// nlohmann::json sorts members by key; this overload keeps the order in which the value was
// filled.
std::string ok_envelope(const nlohmann::ordered_json &value) {
  nlohmann::ordered_json envelope;
  envelope["ok"] = value;
  return dump(envelope);
}

std::string err_envelope(const nlohmann::json &error) {
  return dump(nlohmann::json{{"err", error}});
}

Router::Router(Grant grant, std::vector<std::unique_ptr<plugin::Plugin>> &plugins,
               CommandHandler handler)
    : grant_(std::move(grant)), plugins_(plugins), handler_(std::move(handler)) {}

void Router::handle(std::string_view name, const nlohmann::json &args,
                    std::function<void(std::string)> respond) const {
  const std::string full(name);
  if (const auto target = plugin_target(name)) {
    // An empty grant refuses every plug-in call. The grant receives the whole name, prefix
    // included.
    if (!grant_ || !grant_(name)) {
      respond(err_envelope("Command " + full + " not allowed by the permission grant"));
      return;
    }
    for (const auto &plugin : plugins_) {
      if (plugin->name() != target->plugin)
        continue;
      // Plug-ins may answer from any thread, and a faulty one might answer twice: only the
      // first answer reaches the page.
      auto answered = std::make_shared<std::atomic<bool>>(false);
      // Holds copies of the flag and of respond, so it works after handle has returned. exchange
      // gives back the old value, so of two racing answers just one sees false.
      auto once = [answered, respond](std::string envelope) {
        if (!answered->exchange(true))
          respond(std::move(envelope));
      };
      plugin::Responder responder{[once](nlohmann::json value) { once(ok_envelope(value)); },
                                  [once](std::string text) { once(err_envelope(text)); }};
      try {
        plugin->invoke(target->command, args, responder);
      } catch (const std::exception &error) {
        // Goes through once as well: an exception thrown after the plug-in has answered adds no
        // second envelope.
        once(err_envelope(std::string("Command ") + full + " failed: " + error.what()));
      }
      return;
    }
    respond(err_envelope("Command " + full + " is granted but not available in this application"));
    return;
  }
  std::optional<gateway::Reply> reply;
  // A router without a handler answers like one whose handler does not know the name.
  if (handler_)
    reply = handler_(name, args);
  if (!reply) {
    respond(err_envelope("Command " + full + " not found"));
    return;
  }
  nlohmann::ordered_json envelope;
  envelope[reply->ok ? "ok" : "err"] = reply->value;
  respond(dump(envelope));
}

} // namespace shell

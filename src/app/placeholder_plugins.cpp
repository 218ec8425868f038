#include "app/placeholder_plugins.hpp"

#include <string>

namespace app {
namespace {

class Placeholder final : public Plugin {
public:
  Placeholder(std::string_view name, std::string refusal)
      : name_(name), refusal_(std::move(refusal)) {}
  std::string_view name() const override { return name_; }
  void setup(PluginHost &) override {}
  void invoke(std::string_view, const nlohmann::json &, PluginResponder responder) override {
    responder.reject(refusal_);
  }

private:
  std::string_view name_;
  std::string refusal_;
};

} // namespace

std::unique_ptr<Plugin> make_placeholder_updater_plugin() {
  return std::make_unique<Placeholder>(
      "updater",
      "Mise à jour indisponible : cette version ne contient pas le module de mise à jour.");
}

std::unique_ptr<Plugin> make_placeholder_process_plugin() {
  return std::make_unique<Placeholder>(
      "process",
      "Redémarrage indisponible : cette version ne contient pas le module de mise à jour.");
}

} // namespace app

// Stand-ins registered while the update library is not part of the build: the grant stays
// routed, and the page gets a clear French refusal instead of a missing plug-in.
#include "app/plugins.hpp"

#include <string>

namespace app {
namespace {

class Placeholder final : public plugin::Plugin {
public:
  Placeholder(std::string_view name, std::string refusal)
      : name_(name), refusal_(std::move(refusal)) {}
  std::string_view name() const override { return name_; }
  void setup(plugin::Host &) override {}
  void invoke(std::string_view, const nlohmann::json &, plugin::Responder responder) override {
    responder.reject(refusal_);
  }

private:
  std::string_view name_;
  std::string refusal_;
};

} // namespace

std::vector<std::unique_ptr<plugin::Plugin>> shell_plugins() {
  std::vector<std::unique_ptr<plugin::Plugin>> plugins;
  plugins.push_back(std::make_unique<Placeholder>(
      "updater",
      "Mise à jour indisponible : cette version ne contient pas le module de mise à jour."));
  plugins.push_back(std::make_unique<Placeholder>(
      "process",
      "Redémarrage indisponible : cette version ne contient pas le module de mise à jour."));
  return plugins;
}

} // namespace app

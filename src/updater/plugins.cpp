#include "updater/updater.hpp"

namespace updater {
namespace {

class StubPlugin final : public app::Plugin {
public:
  explicit StubPlugin(std::string_view name) : name_(name) {}
  std::string_view name() const override { return name_; }
  void setup(app::PluginHost &) override {}
  void invoke(std::string_view, const nlohmann::json &, app::PluginResponder responder) override {
    responder.reject("Mise à jour indisponible dans cette version");
  }

private:
  std::string_view name_;
};

} // namespace

std::unique_ptr<app::Plugin> make_updater_plugin() { return std::make_unique<StubPlugin>("updater"); }
std::unique_ptr<app::Plugin> make_process_plugin() { return std::make_unique<StubPlugin>("process"); }
bool close_resource(std::int64_t) { return false; }

} // namespace updater

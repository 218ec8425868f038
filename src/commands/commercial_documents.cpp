#include "commands/commercial_documents.hpp"

#include <algorithm>
#include <filesystem>

#include "commands/file_helpers.hpp"
#include "platform/platform.hpp"

namespace commands {

namespace fs = std::filesystem;

namespace {

// Only ASCII letters, digits and "-": the reference becomes part of a file name and of the
// opener's command line.
bool is_sale_reference(const std::string &reference) {
  return std::string_view(reference).starts_with("VTE-") &&
         std::all_of(reference.begin(), reference.end(), [](char c) {
           return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                  c == '-';
         });
}

} // namespace

Result<Done> open_commercial_document(const std::string &html, const std::string &reference,
                                      const std::string &kind) {
  if (!sized_with_opening(html, 15, 2'000'000, "<!doctype html>"))
    return Failure{"Document HTML invalide ou trop volumineux"};
  if (!is_sale_reference(reference))
    return Failure{"Reference de vente invalide"};
  if (kind != "Reçu" && kind != "Facture")
    return Failure{"Type de document invalide"};
  // Every check has passed: from here on we may write.
  const fs::path folder = platform::temp_folder() / "tivoro-documents-commerciaux";
  if (auto created = platform::create_private_folder(folder); !created.ok())
    return prefixed("Dossier temporaire : ", created.error());
  auto now = timestamp();
  if (!now.ok())
    return Failure{now.error()};
  const std::string name = kind + "-" + reference + "-" + std::to_string(platform::process_id()) +
                           "-" + std::to_string(now.value()) + ".html";
  const fs::path path = folder / platform::path_from_text(name);

  auto file = platform::create_new_file(path);
  if (!file.ok())
    return prefixed("Creation du document : ", file.error());
  if (auto written = file.value().write_all(html); !written.ok())
    return prefixed("Ecriture du document : ", written.error());
  // The file stays open, shared for reading, until the interpreter has handed it on.
  auto ended = platform::run_opener(platform::Opener::command_interpreter, path);
  if (!ended.ok())
    return prefixed("Navigateur indisponible : ", ended.error());
  if (!ended.value().success())
    return prefixed("Ouverture du document echouee : ", exit_status_text(ended.value()));
  return Done{};
}

} // namespace commands

/*
 * Saves CSV and PDF reports in Downloads and writes printable pages to a private temporary folder,
 * then hands each file to an opener. All three commands check their input before touching the
 * disk, put the nanosecond time in the name and create the file as new, so an existing report is
 * never overwritten. They differ in how much the opener counts: the CSV command ignores it, the
 * PDF command reports it in `opened`, and the page command fails with it.
 */
#include "commands/reports.hpp"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "commands/file_helpers.hpp"
#include "platform/platform.hpp"

namespace commands {

namespace fs = std::filesystem;

namespace {

// The stem of `filename` when it is one of the six report names with `extension`.
std::optional<std::string_view> report_stem(const std::string &filename,
                                            std::string_view extension) {
  // The result is a view into `filename`, so the caller's string must outlive it.
  // "stocks-tivoro.csv" with ".csv" gives "stocks-tivoro"; case matters, and a folder in front
  // matches no stem.
  const std::string_view name = filename;
  if (!name.ends_with(extension))
    return std::nullopt;
  const std::string_view stem = name.substr(0, name.size() - extension.size());
  if (std::find(report_stems.begin(), report_stems.end(), stem) == report_stems.end())
    return std::nullopt;
  return stem;
}

// The home, Downloads and clock steps that both report commands share; only the texts differ.
Result<fs::path> report_path(std::string_view stem, std::string_view extension,
                             const char *missing_downloads) {
  // The order decides which error is answered when several apply: home, then Downloads, then
  // clock. Downloads is never created here.
  const auto home = platform::home_folder();
  if (!home)
    return Failure{"Dossier utilisateur introuvable"};
  const fs::path downloads = platform::downloads_folder(*home);
  if (!platform::is_folder(downloads))
    return Failure{missing_downloads};
  auto now = timestamp();
  if (!now.ok())
    return Failure{now.error()};
  const std::string name =
      std::string(stem) + "-" + std::to_string(now.value()) + std::string(extension);
  return downloads / platform::path_from_text(name);
}

} // namespace

// Checks the name and size first, then takes the path from report_path. An empty content is
// accepted.
Result<std::string> save_report_csv(const std::string &filename, const std::string &content) {
  const auto stem = report_stem(filename, ".csv");
  if (!stem || content.size() > 8'000'000)
    return Failure{"Nom de CSV invalide ou contenu trop volumineux"};
  auto path = report_path(*stem, ".csv", "Dossier Telechargements introuvable");
  if (!path.ok())
    return Failure{path.error()};

  auto file = platform::create_new_file(path.value());
  if (!file.ok())
    return prefixed("Creation du CSV : ", file.error());
  if (auto written = file.value().write_all(content); !written.ok())
    return prefixed("Ecriture du CSV : ", written.error());
  // Closed before the opener starts, and checked, because a write error may show only at closing.
  if (auto closed = file.value().close(); !closed.ok())
    return prefixed("Ecriture du CSV : ", closed.error());
  // The CSV counts as saved whether or not anything opens it.
  (void)platform::start_opener(platform::Opener::file_handler, path.value());
  return platform::path_text(path.value());
}

Result<SavedReport> save_report_pdf(const std::string &filename, const std::string &contentB64) {
  const auto stem = report_stem(filename, ".pdf");
  // The limit on the text matches the one on the bytes: 15,000,000 bytes make exactly 20,000,000
  // Base64 characters. Longer texts are refused without being decoded.
  if (!stem || contentB64.size() > 20'000'000)
    return Failure{"Nom de PDF invalide ou contenu trop volumineux"};
  auto bytes = platform::decode_base64(contentB64);
  if (!bytes.ok())
    return prefixed("Décodage du PDF : ", bytes.error());
  if (!sized_with_opening(bytes.value(), 100, 15'000'000, "%PDF-"))
    return Failure{"Fichier PDF invalide"};
  auto path = report_path(*stem, ".pdf", "Dossier Téléchargements introuvable");
  if (!path.ok())
    return Failure{path.error()};

  auto file = platform::create_new_file(path.value());
  if (!file.ok())
    return prefixed("Création du PDF : ", file.error());
  if (auto written = file.value().write_all(bytes.value()); !written.ok())
    return prefixed("Écriture du PDF : ", written.error());
  // Done only after the write: the bytes are no longer needed while the opener runs. Clearing
  // alone would keep the capacity.
  bytes.value().clear();
  bytes.value().shrink_to_fit();
  // The file stays open until the opener has exited; a failed opener only clears `opened`.
  auto ended = platform::run_opener(platform::Opener::file_handler, path.value());
  const bool opened = ended.ok() && ended.value().success();
  return SavedReport{platform::path_text(path.value()), opened};
}

Result<Done> open_report_document(const std::string &html) {
  if (!sized_with_opening(html, 15, 4'000'000, "<!doctype html>"))
    return Failure{"Rapport HTML invalide ou trop volumineux"};
  const fs::path folder = platform::temp_folder() / "tivoro-rapports";
  // Must come before the file is created: the page may only go into a folder that no other user
  // can reach. As it also precedes the clock reading, a clock error leaves an empty folder.
  if (auto created = platform::create_private_folder(folder); !created.ok())
    return prefixed("Dossier de rapports : ", created.error());
  auto now = timestamp();
  if (!now.ok())
    return Failure{now.error()};
  const fs::path path = folder / ("rapport-" + std::to_string(platform::process_id()) + "-" +
                                  std::to_string(now.value()) + ".html");

  auto file = platform::create_new_file(path);
  if (!file.ok())
    return prefixed("Creation du rapport : ", file.error());
  if (auto written = file.value().write_all(html); !written.ok())
    return prefixed("Ecriture du rapport : ", written.error());
  // Unlike for the PDF, a page that can't be shown is an error, though the file stays on disk.
  auto ended = platform::run_opener(platform::Opener::file_explorer, path);
  if (!ended.ok())
    return prefixed("Navigateur indisponible : ", ended.error());
  if (!ended.value().success())
    return prefixed("Ouverture du rapport echouee : ", exit_status_text(ended.value()));
  return Done{};
}

} // namespace commands

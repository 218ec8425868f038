/*
 * Saves backup documents under the user's documents or home folder and opens that folder on
 * request. A save checks all its inputs before touching the disk, writes a temporary file, then
 * renames it to its final name, so an interrupted write does not leave a partial file under that
 * name. Automatic backups are afterwards cut down to a fixed number, picked out by their file name
 * alone, so the naming and the filter must stay in step.
 */
#include "commands/backups.hpp"

#include <algorithm>
#include <string_view>

#include "commands/file_helpers.hpp"

namespace commands {

namespace fs = std::filesystem;

namespace {

// The newest file counts too, since pruning runs after the save: with 16 automatic backups, the
// two oldest are attempted.
constexpr std::size_t kept_auto_backups = 14;
// Must remain the "auto" prefix of file_prefix plus the hyphen added by save_backup. Manual
// backups do not match, because a stamp holds only digits and hyphens and so cannot begin with
// "auto-".
constexpr std::string_view auto_prefix = "sauvegarde-auto-";

std::optional<std::string> check_contenu(const std::string &contenu) {
  // 29 is the length of the opening text itself, so the lower bound is the shortest content that
  // could hold it.
  if (!sized_with_opening(contenu, 29, 60'000'000, R"({"format":"tivoro-sauvegarde")"))
    return "Contenu de sauvegarde invalide";
  return std::nullopt;
}

std::optional<std::string> check_horodatage(const std::string &horodatage) {
  // The stamp becomes part of a file name; allowing only digits and hyphens keeps path separators
  // and dots out of it.
  const bool valid = !horodatage.empty() && horodatage.size() <= 20 &&
                     std::all_of(horodatage.begin(), horodatage.end(),
                                 [](char c) { return (c >= '0' && c <= '9') || c == '-'; });
  if (!valid)
    return "Horodatage invalide";
  return std::nullopt;
}

std::optional<std::string_view> file_prefix(const std::string &motif) {
  if (motif == "auto")
    return "sauvegarde-auto";
  if (motif == "manuelle")
    return "sauvegarde";
  if (motif == "avant-restauration")
    return "avant-restauration";
  return std::nullopt;
}

// Keeps the newest automatic backups: their date stamps sort oldest first by name.
Result<Done> prune_auto_backups(const fs::path &folder) {
  auto listing = platform::list_folder(folder);
  if (!listing.ok())
    return Failure{listing.error()};
  std::vector<fs::path> backups = list_auto_backups(listing.value());
  // Puts the excess at the front. The loop then adds to the index instead of subtracting from the
  // size, which would wrap round with fewer than 14 files.
  std::sort(backups.begin(), backups.end(), [](const fs::path &a, const fs::path &b) {
    return platform::path_text(a.filename()) < platform::path_text(b.filename());
  });
  // A file that cannot be deleted still counts as gone: no more than the excess is attempted.
  for (std::size_t i = 0; i + kept_auto_backups < backups.size(); ++i)
    platform::remove_file(backups[i]);
  return Done{};
}

} // namespace

Result<fs::path> backup_folder() {
  const auto home = platform::home_folder();
  if (!home)
    return Failure{"Dossier utilisateur introuvable"};
  const fs::path documents = platform::documents_folder(*home);
  // Falls back to the home folder when the documents folder does not exist, rather than creating
  // one.
  const fs::path base = platform::is_folder(documents) ? documents : *home;
  const fs::path folder = base / "TIVORO Sauvegardes" / "Agriculture";
  auto created = platform::create_folders(folder);
  if (!created.ok())
    return prefixed("Creation du dossier de sauvegarde : ", created.error());
  return folder;
}

std::optional<fs::path> auto_backup_filter(const platform::FolderEntry &entry) {
  if (!entry.name)
    return std::nullopt;
  const std::string_view name = *entry.name;
  // Both ends are tested, so a ".json.tmp" file left by an interrupted save is neither counted nor
  // deleted as a backup.
  if (name.starts_with(auto_prefix) && name.ends_with(".json"))
    return entry.path;
  return std::nullopt;
}

std::vector<fs::path> list_auto_backups(const std::vector<platform::FolderEntry> &listing) {
  std::vector<fs::path> backups;
  for (const auto &entry : listing)
    if (auto path = auto_backup_filter(entry))
      backups.push_back(*path);
  return backups;
}

Result<SavedBackup> save_backup(const std::string &contenu, const std::string &horodatage,
                                const std::string &motif) {
  if (auto refusal = check_contenu(contenu))
    return Failure{*refusal};
  if (auto refusal = check_horodatage(horodatage))
    return Failure{*refusal};
  // The type is matched against a fixed list, so the caller's text never enters the file name.
  const auto prefix = file_prefix(motif);
  if (!prefix)
    return Failure{"Type de sauvegarde inconnu"};
  // Every check has passed: from here on we may write.
  auto folder = backup_folder();
  if (!folder.ok())
    return Failure{folder.error()};
  // Type "auto" with the stamp "12-30" gives "sauvegarde-auto-12-30.json". The same type and stamp
  // lead to the same path again.
  const fs::path final_path =
      folder.value() / platform::path_from_text(std::string(*prefix) + "-" + horodatage + ".json");
  // The temporary file sits beside the final one, which keeps the rename within one folder.
  fs::path temp_path = final_path;
  temp_path += ".tmp";

  auto file = platform::create_or_truncate_file(temp_path);
  if (!file.ok())
    return prefixed("Ecriture de la sauvegarde : ", file.error());
  if (auto written = file.value().write_all(contenu); !written.ok())
    return prefixed("Ecriture de la sauvegarde : ", written.error());
  // Flush before the rename: after a power cut the final name must never point at empty blocks.
  if (auto flushed = file.value().flush(); !flushed.ok())
    return Failure{flushed.error()};
  // Closing can still report a write error, so it is checked before the file gets its final name.
  if (auto closed = file.value().close(); !closed.ok())
    return prefixed("Ecriture de la sauvegarde : ", closed.error());
  if (auto renamed = platform::replace_file(temp_path, final_path); !renamed.ok())
    return prefixed("Enregistrement de la sauvegarde : ", renamed.error());

  // Runs only once the new backup is in place, so a failed save never costs an older one. Other
  // types are not pruned.
  if (motif == "auto") {
    if (auto pruned = prune_auto_backups(folder.value()); !pruned.ok())
      return Failure{pruned.error()};
  }
  return SavedBackup{platform::path_text(final_path), platform::path_text(folder.value())};
}

Result<std::string> open_backup_folder() {
  // Creates the folder when needed, so it can be opened before any backup has been saved.
  auto folder = backup_folder();
  if (!folder.ok())
    return Failure{folder.error()};
  if (auto started = platform::start_opener(platform::Opener::file_explorer, folder.value());
      !started.ok())
    return prefixed("Ouverture du dossier impossible : ", started.error());
  return platform::path_text(folder.value());
}

} // namespace commands

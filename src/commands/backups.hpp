#pragma once
// The backup store: backup files in the user's backup folder, at most 14 automatic ones.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.hpp"
#include "result.hpp"

namespace commands {

struct SavedBackup {
  std::string path;    // the final backup file, never the temporary one
  std::string dossier; // the backup folder
};

/** Writes `contenu` as the backup named by `motif` and `horodatage`, through a flushed temporary
 *  file renamed over the final name; prunes the automatic backups to 14. */
Result<SavedBackup> save_backup(const std::string &contenu, const std::string &horodatage,
                                const std::string &motif);

/** Shows the backup folder in the file explorer, creating it first; answers its path. */
Result<std::string> open_backup_folder();

/** "TIVORO Sauvegardes/Agriculture" in Documents (or in the home folder without Documents),
 *  created with every missing folder above it. */
Result<std::filesystem::path> backup_folder();

/** The entry's path when its name makes it an automatic backup file. */
std::optional<std::filesystem::path> auto_backup_filter(const platform::FolderEntry &entry);

/** The automatic backup files of a listing, in listing order. */
std::vector<std::filesystem::path>
list_auto_backups(const std::vector<platform::FolderEntry> &listing);

} // namespace commands

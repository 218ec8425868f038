#pragma once
// What the native commands need of the operating system. One implementation per system
// (posix.cpp, windows.cpp), chosen by CMake. Every error text is the system's description of
// the error followed by " (os error N)", unless a function says otherwise.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "result.hpp"

namespace platform {

/** "message (os error N)" for an error number of this system (errno, or a Windows error code). */
std::string system_error_text(int code);

/** The path as UTF-8 text for the page; what cannot be decoded becomes U+FFFD. */
std::string path_text(const std::filesystem::path &path);

/** A path from UTF-8 text. */
std::filesystem::path path_from_text(std::string_view text);

// ---- Folders

/** The user's home folder (HOME here, USERPROFILE on Windows); none when the variable is unset,
 *  empty or not an absolute path. */
std::optional<std::filesystem::path> home_folder();

/** The user's Documents folder, whether or not it exists. */
std::filesystem::path documents_folder(const std::filesystem::path &home);

/** The user's Downloads folder, whether or not it exists. */
std::filesystem::path downloads_folder(const std::filesystem::path &home);

/** The folder for temporary files that the system gives this process. */
std::filesystem::path temp_folder();

/** True when `path` names an existing folder (a link is followed). */
bool is_folder(const std::filesystem::path &path);

/** Creates the folder and every missing folder above it; an existing folder is no error. */
Result<Done> create_folders(const std::filesystem::path &path);

/** Creates, or checks, a folder of the shared temporary folder that only this user may enter: it
 *  must be a real folder (not a link), owned by the user and closed to everyone else. Missing
 *  folders above it are created. The error is a system error text or a French reason. */
Result<Done> create_private_folder(const std::filesystem::path &path);

/** One entry of a folder listing. `name` is empty when the entry's name is not valid Unicode. */
struct FolderEntry {
  std::filesystem::path path;
  std::optional<std::string> name;
};

/** The entries of a folder, in the order the system lists them ("." and ".." left out). */
Result<std::vector<FolderEntry>> list_folder(const std::filesystem::path &path);

/** Deletes a file; false when it could not. */
bool remove_file(const std::filesystem::path &path);

// ---- Files

/** An open file, closed when the owner goes. On Windows it is shared for reading, writing and
 *  deletion, so an opener program may read it while it is held. */
class File {
public:
  File(File &&other) noexcept;
  File &operator=(File &&other) noexcept;
  File(const File &) = delete;
  File &operator=(const File &) = delete;
  ~File();

  /** Writes every byte, looping over partial writes. */
  Result<Done> write_all(std::string_view bytes);
  /** Pushes the data written so far to the disk. */
  Result<Done> flush();
  /** Closes now; the error of a failed close. */
  Result<Done> close();

  struct Handle;
  explicit File(std::unique_ptr<Handle> handle);

private:
  std::unique_ptr<Handle> handle_;
};

/** Creates a new file for writing; fails when any entry of that name exists (a link included). */
Result<File> create_new_file(const std::filesystem::path &path);

/** Creates a file for writing, or truncates the one of that name. */
Result<File> create_or_truncate_file(const std::filesystem::path &path);

/** Renames `from` to `to`, replacing `to` when it exists. */
Result<Done> replace_file(const std::filesystem::path &from, const std::filesystem::path &to);

// ---- Process and clock

std::uint32_t process_id();

/** Nanoseconds since 1970-01-01 00:00:00 UTC; negative for a clock set before 1970. */
std::int64_t clock_nanoseconds();

/** Test seam: replaces the system clock while set; nullptr restores it. */
void override_clock(std::int64_t (*clock)());

// ---- Opening files and folders with the user's programs

/** Which of the system's openers to use. Here every one is xdg-open; on Windows they are
 *  explorer.exe, rundll32.exe url.dll,FileProtocolHandler and "cmd" "/C" "start" "". */
enum class Opener { file_explorer, file_handler, command_interpreter };

/** How a program ended. `signal` is non-zero when it was killed by a signal. */
struct ExitStatus {
  std::uint32_t code = 0;
  int signal = 0;
  bool success() const { return code == 0 && signal == 0; }
};

/** Test seam: while set, every opener is this program, started with the arguments that the
 *  system's opener would get; an empty path restores the system's openers. */
void override_opener(const std::filesystem::path &program);

/** The program set by `override_opener`, empty when none. */
const std::filesystem::path &opener_override();

/** Starts the opener with `path` as its one argument and waits for it to exit. The error is the
 *  system error text of a failed start or wait. */
Result<ExitStatus> run_opener(Opener opener, const std::filesystem::path &path);

/** Starts the opener with `path` and does not wait for it; nothing of it is kept. The error is
 *  the system error text of a failed start. */
Result<Done> start_opener(Opener opener, const std::filesystem::path &path);

// ---- Encodings

/** Decodes standard Base64 strictly: "+" and "/", "=" padding to whole groups of four, canonical
 *  trailing bits, nothing else accepted. The error is the decoder's English description. */
Result<std::string> decode_base64(std::string_view text);

/** The English description of what is wrong in a Base64 text that the decoder refused. */
std::string base64_fault(std::string_view text);

/** True when `text` is exactly what `decode_base64` accepts: every byte checked, none skipped. */
bool is_canonical_base64(std::string_view text);

/** The SHA-256 digest of `bytes`. */
std::array<unsigned char, 32> sha256(std::string_view bytes);

} // namespace platform

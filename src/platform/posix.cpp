// The platform layer on Linux and other POSIX systems.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sodium.h>

#include "platform/platform.hpp"

// POSIX leaves this declaration to the program. It is handed to posix_spawn and execve so that the
// opener inherits the current environment.
extern char **environ;

namespace platform {

namespace fs = std::filesystem;

namespace {

// Takes the code as a parameter so that callers can save errno before cleanup calls overwrite it.
Failure errno_failure(int code) { return Failure{system_error_text(code)}; }

// Treats an empty variable like an unset one. The pointer belongs to the environment and may go
// stale once the variable is changed.
const char *env(const char *name) {
  const char *value = std::getenv(name);
  return value && *value ? value : nullptr;
}

// Length of the valid UTF-8 sequence at the start of `s`, 0 when it is not one.
std::size_t utf8_sequence(std::string_view s) {
  // Reads the first byte unchecked, so `s` must not be empty; both callers loop only while bytes
  // remain.
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80)
    return 1;
  std::size_t length;
  char32_t code;
  // 0xC0 and 0xC1 could only start overlong forms and bytes from 0xF5 would pass U+10FFFF, so
  // neither is accepted as a first byte.
  if (b0 >= 0xC2 && b0 <= 0xDF)
    length = 2, code = b0 & 0x1F;
  else if (b0 >= 0xE0 && b0 <= 0xEF)
    length = 3, code = b0 & 0x0F;
  else if (b0 >= 0xF0 && b0 <= 0xF4)
    length = 4, code = b0 & 0x07;
  else
    return 0;
  if (s.size() < length)
    return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if ((b & 0xC0) != 0x80)
      return 0;
    // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 =
    // 0xE9.
    code = (code << 6) | (b & 0x3F);
  }
  // Two-byte forms need no overlong check, as their smallest first byte, 0xC2, already gives 0x80.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return 0;
  return length;
}

bool is_utf8(std::string_view s) {
  while (!s.empty()) {
    const std::size_t n = utf8_sequence(s);
    if (n == 0)
      return false;
    s.remove_prefix(n);
  }
  return true;
}

// One entry of user-dirs.dirs, read as the XDG user-dirs tools write it:
// NAME="$HOME/sub/folder" or NAME="/absolute/path", with backslash escapes.
std::optional<fs::path> user_dir(const fs::path &home, std::string_view key) {
  fs::path config;
  if (const char *xdg = env("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    config = xdg;
  else
    config = home / ".config";
  // If the file cannot be opened the loop does not run, the result is none and the callers use
  // their default folder names.
  std::ifstream file(config / "user-dirs.dirs");
  std::optional<fs::path> found;
  for (std::string line; std::getline(file, line);) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
      rest.remove_prefix(1);
    if (!rest.starts_with(key))
      continue;
    rest.remove_prefix(key.size());
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
      rest.remove_prefix(1);
    // Also rejects longer names that merely begin with `key`, because something other than the
    // equals sign follows.
    if (!rest.starts_with("=\""))
      continue;
    rest.remove_prefix(2);
    fs::path base;
    // The character after $HOME is checked so that a name such as "$HOMEWORK" is not taken for it.
    if (rest.starts_with("$HOME") && (rest.size() == 5 || rest[5] == '/' || rest[5] == '"')) {
      base = home;
      rest.remove_prefix(5);
    } else if (!rest.starts_with("/")) {
      continue;
    }
    std::string value;
    // Stops at the first unescaped quote. A backslash makes the next character literal, so
    // `/srv/d\"oc/"` gives `/srv/d"oc/`, and the loop below strips the final slash.
    for (std::size_t i = 0; i < rest.size() && rest[i] != '"'; ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size())
        ++i;
      value += rest[i];
    }
    while (value.size() > 1 && value.back() == '/')
      value.pop_back();
    // "$HOME/" leaves "/", which means the home folder itself. Otherwise the leading slash is
    // dropped before joining, because joining an absolute path would replace `base`.
    if (base.empty())
      found = fs::path(value);
    else if (value.empty() || value == "/")
      found = base;
    else
      found = base / fs::path(value.substr(1));
  }
  // Later matches overwrite earlier ones, so the last usable line wins.
  return found;
}

// The program's full path, looked up on PATH. Only absolute entries count: an empty or relative
// one would make the current folder decide which program opens the user's files.
Result<std::string> find_program(const std::string &name) {
  // Uses getenv directly because unset and empty differ here: an unset PATH gets the default list,
  // an empty one yields no candidate and ends in ENOENT.
  const char *path = std::getenv("PATH");
  std::string_view dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const std::size_t colon = dirs.find(':');
    const std::string dir(dirs.substr(0, colon));
    const std::string candidate = dir + "/" + name;
    struct stat st {};
    // Folders usually carry execute permission too, hence the test for a regular file before
    // access().
    if (dir.starts_with('/') && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::access(candidate.c_str(), X_OK) == 0)
      return candidate;
    if (colon == std::string_view::npos)
      break;
    dirs.remove_prefix(colon + 1);
  }
  return errno_failure(ENOENT);
}

// The argument array for exec, closed by a null pointer. The pointers aim into the strings held
// beside them, so the strings must not change after construction, and a copy would still point
// into its source.
struct Argv {
  std::vector<std::string> strings;
  std::vector<char *> pointers;
  explicit Argv(std::vector<std::string> args) : strings(std::move(args)) {
    for (auto &s : strings)
      pointers.push_back(s.data());
    pointers.push_back(nullptr);
  }
};

// Passes the path's raw bytes rather than path_text, so names that are not valid UTF-8 still reach
// the opener intact.
Argv opener_argv(const fs::path &path) { return Argv({"xdg-open", path.string()}); }

Result<std::string> opener_program() {
  if (!opener_override().empty())
    return opener_override().string();
  return find_program("xdg-open");
}

} // namespace

std::string system_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

// Copies valid sequences and puts U+FFFD in place of each byte that starts none. The result cannot
// be turned back into the path when something was replaced, so use it for text, not for opening
// files.
std::string path_text(const fs::path &path) {
  std::string_view bytes = path.native();
  std::string text;
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t n = utf8_sequence(bytes);
    if (n == 0) {
      text += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
    } else {
      text.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return text;
}

fs::path path_from_text(std::string_view text) { return fs::path(std::string(text)); }

std::optional<fs::path> home_folder() {
  const char *home = env("HOME");
  if (!home || home[0] != '/')
    return std::nullopt;
  return fs::path(home);
}

fs::path documents_folder(const fs::path &home) {
  return user_dir(home, "XDG_DOCUMENTS_DIR").value_or(home / "Documents");
}

fs::path downloads_folder(const fs::path &home) {
  return user_dir(home, "XDG_DOWNLOAD_DIR").value_or(home / "Downloads");
}

fs::path temp_folder() {
  const char *tmp = env("TMPDIR");
  return fs::path(tmp && tmp[0] == '/' ? tmp : "/tmp");
}

// Follows symbolic links, so a link to a folder counts as one; create_private_folder uses lstat
// for its own check instead.
bool is_folder(const fs::path &path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Result<Done> create_folders(const fs::path &path) {
  if (is_folder(path))
    return Done{};
  const fs::path parent = path.parent_path();
  // Climbs until a folder exists, then creates the missing ones on the way back down. The root is
  // its own parent, so the comparison ends the climb there.
  if (!parent.empty() && parent != path) {
    auto above = create_folders(parent);
    if (!above.ok())
      return above;
  }
  // Another process may create the folder between the check above and this call, so EEXIST is
  // accepted if a folder is there now.
  if (::mkdir(path.c_str(), 0777) != 0 && !(errno == EEXIST && is_folder(path)))
    return errno_failure(errno);
  return Done{};
}

Result<Done> create_private_folder(const fs::path &path) {
  auto above = create_folders(path.parent_path());
  if (!above.ok())
    return above;
  // Only the last folder gets 0700, its parents get ordinary permissions. EEXIST is not yet
  // success: the checks below decide whether the existing entry is acceptable.
  if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return errno_failure(errno);
  // The folder may have been made by someone else before us: in a shared temporary folder,
  // only one that is really ours and closed to others is safe to write into.
  struct stat st {};
  // lstat looks at the entry itself; stat would follow a link and report on its target.
  if (::lstat(path.c_str(), &st) != 0)
    return errno_failure(errno);
  const std::string name = path_text(path);
  if (S_ISLNK(st.st_mode))
    return Failure{name + " est un lien symbolique"};
  if (!S_ISDIR(st.st_mode))
    return Failure{name + " n’est pas un dossier"};
  if (st.st_uid != ::geteuid())
    return Failure{name + " appartient à un autre utilisateur"};
  // 077 selects the group and other bits: 0750 & 077 is 050, so it is refused, while 0700 gives 0.
  if ((st.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return Failure{name + " est ouvert aux autres utilisateurs (droits " + mode + ")"};
  }
  return Done{};
}

Result<std::vector<FolderEntry>> list_folder(const fs::path &path) {
  DIR *dir = ::opendir(path.c_str());
  if (!dir)
    return errno_failure(errno);
  std::vector<FolderEntry> entries;
  while (true) {
    // readdir returns null both at the end and on error, and only errno tells them apart, so it is
    // cleared before each call.
    errno = 0;
    const dirent *entry = ::readdir(dir);
    if (!entry)
      break;
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..")
      continue;
    // The path keeps the raw bytes so the entry stays reachable even when it has no printable
    // name.
    FolderEntry item{path / entry->d_name, std::nullopt};
    if (is_utf8(name))
      item.name = std::string(name);
    entries.push_back(std::move(item));
  }
  // Saved before closedir, which may change errno.
  const int failure = errno;
  ::closedir(dir);
  if (failure != 0)
    return errno_failure(failure);
  return entries;
}

bool remove_file(const fs::path &path) { return ::unlink(path.c_str()) == 0; }

// Owns one descriptor, with -1 meaning none. The destructor closes without reporting errors, so a
// caller that cares about them must call File::close.
struct File::Handle {
  int fd = -1;
  ~Handle() {
    if (fd >= 0)
      ::close(fd);
  }
};

// The special members are defined here because destroying the unique_ptr needs the complete
// Handle. A moved-from File holds a null handle, which the methods below dereference unchecked.
File::File(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
File::File(File &&other) noexcept = default;
File &File::operator=(File &&other) noexcept = default;
File::~File() = default;

// write() may accept only part of the data, so the loop drops what was written and continues,
// retrying after a signal. On failure, earlier parts may already be in the file.
Result<Done> File::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(handle_->fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return errno_failure(errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

// Must come before close(), which sets the descriptor to -1 and would make fsync fail.
Result<Done> File::flush() {
  if (::fsync(handle_->fd) != 0)
    return errno_failure(errno);
  return Done{};
}

Result<Done> File::close() {
  const int fd = handle_->fd;
  // Forgotten before closing, so that neither the destructor nor a second call closes a number the
  // system may have reused. A repeated close() simply succeeds.
  handle_->fd = -1;
  if (fd >= 0 && ::close(fd) != 0)
    return errno_failure(errno);
  return Done{};
}

namespace {
Result<File> open_file(const fs::path &path, int flags) {
  // O_NOFOLLOW refuses a symbolic link as the last part of the path, O_CLOEXEC keeps the
  // descriptor out of the started opener, and 0600 applies only when the file is created.
  const int fd = ::open(path.c_str(), flags | O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0)
    return errno_failure(errno);
  auto handle = std::make_unique<File::Handle>();
  handle->fd = fd;
  return File(std::move(handle));
}
} // namespace

// With O_EXCL the call fails if the name already exists, so an existing file is not overwritten.
Result<File> create_new_file(const fs::path &path) { return open_file(path, O_EXCL); }

Result<File> create_or_truncate_file(const fs::path &path) { return open_file(path, O_TRUNC); }

// An existing target is replaced in one step, so readers see the old file or the new one. Both
// paths must lie on the same file system.
Result<Done> replace_file(const fs::path &from, const fs::path &to) {
  if (::rename(from.c_str(), to.c_str()) != 0)
    return errno_failure(errno);
  return Done{};
}

std::uint32_t process_id() { return static_cast<std::uint32_t>(::getpid()); }

// Waits until the opener ends, unlike start_opener. The Opener argument makes no difference here.
Result<ExitStatus> run_opener(Opener, const fs::path &path) {
  auto program = opener_program();
  if (!program.ok())
    return Failure{program.error()};
  Argv argv = opener_argv(path);
  pid_t pid = 0;
  // posix_spawn returns the error code instead of setting errno. No shell is involved, so the path
  // needs no quoting.
  if (const int failed = ::posix_spawn(&pid, program.value().c_str(), nullptr, nullptr,
                                       argv.pointers.data(), environ))
    return errno_failure(failed);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR)
      return errno_failure(errno);
  }
  ExitStatus exit;
  if (WIFEXITED(status))
    exit.code = static_cast<std::uint32_t>(WEXITSTATUS(status));
  else if (WIFSIGNALED(status))
    exit.signal = WTERMSIG(status);
  return exit;
}

// The opener is started from a short-lived intermediate child, so it is adopted by init and
// never lingers as a zombie of the window's process. A close-on-exec pipe tells whether the
// exec itself succeeded. Between fork and exec only async-signal-safe calls are made.
Result<Done> start_opener(Opener, const fs::path &path) {
  auto program = opener_program();
  if (!program.ok())
    return Failure{program.error()};
  // Built before the fork because allocating memory in the child would not be async-signal-safe.
  Argv argv = opener_argv(path);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0)
    return errno_failure(errno);
  const pid_t child = ::fork();
  if (child < 0) {
    const int failed = errno;
    ::close(report[0]);
    ::close(report[1]);
    return errno_failure(failed);
  }
  if (child == 0) {
    ::close(report[0]);
    const pid_t opener = ::fork();
    if (opener == 0) {
      ::setsid();
      ::execve(program.value().c_str(), argv.pointers.data(), environ);
    }
    // Reached when the second fork failed (-1) or when execve returned (0), which it does only on
    // failure. Either way errno goes to the parent through the pipe.
    if (opener <= 0) {
      const int failed = errno;
      [[maybe_unused]] auto ignored = ::write(report[1], &failed, sizeof failed);
      ::_exit(127);
    }
    ::_exit(0);
  }
  ::close(report[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int failed = 0;
  ssize_t got;
  // A successful exec closes the opener's copy of the write end, so the read returns 0 bytes; a
  // failed one delivers the error code. This works only because the parent has closed its own
  // write end.
  while ((got = ::read(report[0], &failed, sizeof failed)) < 0 && errno == EINTR) {
  }
  ::close(report[0]);
  if (got == static_cast<ssize_t>(sizeof failed) && failed != 0)
    return errno_failure(failed);
  return Done{};
}

Result<std::string> decode_base64(std::string_view text) {
  if (!is_canonical_base64(text))
    return Failure{base64_fault(text)};
  // Returns 1 when the library is already initialised, so only a negative value is an error and
  // repeated calls are fine.
  if (sodium_init() < 0)
    return Failure{"Base64 decoder unavailable"};
  // Four symbols give at most three bytes, and three spare bytes keep the buffer non-empty for
  // empty text. "QQ==" gets 6 bytes, decodes to 1 and is cut to that length below.
  std::string bytes(text.size() / 4 * 3 + 3, '\0');
  std::size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char *>(bytes.data()), bytes.size(), text.data(),
                        text.size(), nullptr, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0)
    return Failure{base64_fault(text)};
  bytes.resize(length);
  return bytes;
}

std::array<unsigned char, 32> sha256(std::string_view bytes) {
  // Stops the build if the library's digest size ever differs from the returned array.
  static_assert(crypto_hash_sha256_BYTES == 32);
  std::array<unsigned char, 32> digest{};
  crypto_hash_sha256(digest.data(), reinterpret_cast<const unsigned char *>(bytes.data()),
                     bytes.size());
  return digest;
}

} // namespace platform

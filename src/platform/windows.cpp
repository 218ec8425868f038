// The platform layer on Windows. Text is UTF-8 everywhere else; UTF-16 stays in this file.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <bcrypt.h>
#include <wincrypt.h>

#include <algorithm>
#include <string>

#include "platform/platform.hpp"
#include "platform/windows_command_line.hpp"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Converts in two passes: the first call only measures, the second fills a string of that size.
// Lengths are passed explicitly, so no terminating null is counted.
std::string narrow(std::wstring_view wide) {
  if (wide.empty())
    return {};
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                        nullptr, nullptr);
  return text;
}

std::wstring widen(std::string_view text) {
  if (text.empty())
    return {};
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

// True when each surrogate is part of a high-low pair. D83D DE00 passes, while DE00 alone, or D83D
// at the end, fails; narrow would turn such a name into a different one.
bool is_unicode(std::wstring_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const wchar_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF) {
      if (i + 1 >= s.size() || s[i + 1] < 0xDC00 || s[i + 1] > 0xDFFF)
        return false;
      ++i;
    } else if (c >= 0xDC00 && c <= 0xDFFF) {
      return false;
    }
  }
  return true;
}

// Must be called straight after the failed call, because a further system call can overwrite the
// last error.
Failure last_failure() { return Failure{system_error_text(static_cast<int>(::GetLastError()))}; }

std::optional<std::wstring> variable(const wchar_t *name) {
  const DWORD size = ::GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0)
    return std::nullopt;
  // The measuring call counts the terminating null and the second one does not: for C:\Users, size
  // is 9 and length 8, and resize drops the extra character.
  std::wstring value(size, L'\0');
  const DWORD length = ::GetEnvironmentVariableW(name, value.data(), size);
  value.resize(length);
  return value;
}

fs::path windows_folder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = ::GetWindowsDirectoryW(buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, length));
}

fs::path system_folder() {
  wchar_t buffer[MAX_PATH];
  const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
  return fs::path(std::wstring(buffer, length));
}

struct Launch {
  fs::path program;
  std::wstring command_line;
  std::optional<fs::path> directory;
  DWORD flags = 0;
};

// "cmd" reads its own command line: "&", "^" and "|" are literal only inside double quotes, so
// the path is always quoted; "%" and "!" are expanded even there, so a path holding them is
// given relative to the folder it lies in, whose file names are made only of safe characters.
Launch opener_launch(Opener opener, const fs::path &path) {
  Launch launch;
  switch (opener) {
  case Opener::file_explorer:
    launch.program = windows_folder() / L"explorer.exe";
    break;
  case Opener::file_handler:
    launch.program = system_folder() / L"rundll32.exe";
    break;
  case Opener::command_interpreter:
    launch.program = system_folder() / L"cmd.exe";
    break;
  }
  if (!opener_override().empty())
    launch.program = opener_override();
  append_argument(launch.command_line, launch.program.native());
  switch (opener) {
  case Opener::file_explorer:
    append_argument(launch.command_line, path.native());
    break;
  case Opener::file_handler:
    append_argument(launch.command_line, L"url.dll,FileProtocolHandler");
    append_argument(launch.command_line, path.native());
    break;
  case Opener::command_interpreter: {
    std::wstring target = path.native();
    // C:\100%\notes.txt becomes directory C:\100% and target notes.txt, so the folder's percent
    // sign stays out of the command line.
    if (target.find_first_of(L"%!") != std::wstring::npos) {
      launch.directory = path.parent_path();
      target = path.filename().native();
    }
    // Written by hand, as cmd does not undo append_argument's quoting. start takes a first quoted
    // argument as the window title, so an empty title stands before the path.
    launch.command_line += L" /C start \"\" \"" + target + L"\"";
    launch.flags = CREATE_NO_WINDOW;
    break;
  }
  }
  return launch;
}

// On success the caller owns both handles in the result, process and thread, and must close them.
Result<PROCESS_INFORMATION> start(const Launch &launch) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command line, so it gets a copy that can be changed.
  std::wstring line = launch.command_line;
  const std::wstring directory = launch.directory ? launch.directory->native() : std::wstring();
  if (!::CreateProcessW(launch.program.c_str(), line.data(), nullptr, nullptr, FALSE, launch.flags,
                        nullptr, launch.directory ? directory.c_str() : nullptr, &startup,
                        &process))
    return last_failure();
  return process;
}

} // namespace

std::string system_error_text(int code) {
  wchar_t *message = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, hence LocalFree below. IGNORE_INSERTS leaves marks such as %1 alone, as no values are
  // supplied for them.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t *>(&message), 0, nullptr);
  std::string text = length ? narrow(std::wstring_view(message, length)) : std::string();
  if (message)
    ::LocalFree(message);
  // System messages usually end in a line break. On an English system, code 2 gives "The system
  // cannot find the file specified. (os error 2)".
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  if (text.empty())
    text = "Unknown error";
  return text + " (os error " + std::to_string(code) + ")";
}

std::string path_text(const fs::path &path) { return narrow(path.native()); }

fs::path path_from_text(std::string_view text) { return fs::path(widen(text)); }

std::optional<fs::path> home_folder() {
  auto home = variable(L"USERPROFILE");
  if (!home || home->empty())
    return std::nullopt;
  fs::path path(*home);
  if (!path.is_absolute())
    return std::nullopt;
  return path;
}

fs::path documents_folder(const fs::path &home) { return home / L"Documents"; }

fs::path downloads_folder(const fs::path &home) { return home / L"Downloads"; }

fs::path temp_folder() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
  return fs::path(std::wstring(buffer, length));
}

bool is_folder(const fs::path &path) {
  std::error_code ignored;
  return fs::is_directory(path, ignored);
}

// Creates the missing parents first, by recursion. It stops at a folder that exists, at an empty
// parent (as for the path "a") or at a root, which is its own parent.
Result<Done> create_folders(const fs::path &path) {
  if (is_folder(path))
    return Done{};
  const fs::path parent = path.parent_path();
  if (!parent.empty() && parent != path) {
    auto above = create_folders(parent);
    if (!above.ok())
      return above;
  }
  if (!::CreateDirectoryW(path.c_str(), nullptr)) {
    // Kept before is_folder runs, which may change the last error. Another process may have made
    // the folder since the first check, which counts as success; a plain file of that name does
    // not.
    const DWORD error = ::GetLastError();
    if (!(error == ERROR_ALREADY_EXISTS && is_folder(path)))
      return Failure{system_error_text(static_cast<int>(error))};
  }
  return Done{};
}

// The temporary folder Windows gives a process lies in the user's own profile.
Result<Done> create_private_folder(const fs::path &path) { return create_folders(path); }

Result<std::vector<FolderEntry>> list_folder(const fs::path &path) {
  WIN32_FIND_DATAW data;
  const HANDLE find = ::FindFirstFileW((path / L"*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE)
    return last_failure();
  std::vector<FolderEntry> entries;
  DWORD error = ERROR_NO_MORE_FILES;
  do {
    const std::wstring_view name(data.cFileName);
    if (name == L"." || name == L"..")
      continue;
    // An entry whose name is not valid UTF-16 keeps its path but gets no name, since its UTF-8
    // form would no longer lead back to the file.
    FolderEntry item{path / data.cFileName, std::nullopt};
    if (is_unicode(name))
      item.name = narrow(name);
    entries.push_back(std::move(item));
  } while (::FindNextFileW(find, &data) || (error = ::GetLastError()) != ERROR_NO_MORE_FILES);
  ::FindClose(find);
  if (error != ERROR_NO_MORE_FILES)
    return Failure{system_error_text(static_cast<int>(error))};
  return entries;
}

bool remove_file(const fs::path &path) { return ::DeleteFileW(path.c_str()) != 0; }

// Owns the system handle; INVALID_HANDLE_VALUE marks it as closed, so the destructor leaves it
// alone.
struct File::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  ~Handle() {
    if (file != INVALID_HANDLE_VALUE)
      ::CloseHandle(file);
  }
};

File::File(std::unique_ptr<Handle> handle) : handle_(std::move(handle)) {}
// Moving hands over the unique_ptr and leaves the source with a null handle_, on which write_all,
// flush and close must not be called.
File::File(File &&other) noexcept = default;
File &File::operator=(File &&other) noexcept = default;
File::~File() = default;

// Repeats until all bytes are out, since one call may write fewer than asked. Chunks stay at 1 GiB
// because WriteFile takes a 32-bit count: 2.5 GiB needs at least three calls.
Result<Done> File::write_all(std::string_view bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD written = 0;
    if (!::WriteFile(handle_->file, bytes.data(), chunk, &written, nullptr))
      return last_failure();
    bytes.remove_prefix(written);
  }
  return Done{};
}

Result<Done> File::flush() {
  if (!::FlushFileBuffers(handle_->file))
    return last_failure();
  return Done{};
}

Result<Done> File::close() {
  const HANDLE file = handle_->file;
  // Cleared before closing, so the destructor does not close the handle again, even when
  // CloseHandle fails, and a second close() succeeds without effect.
  handle_->file = INVALID_HANDLE_VALUE;
  if (file != INVALID_HANDLE_VALUE && !::CloseHandle(file))
    return last_failure();
  return Done{};
}

namespace {
Result<File> open_file(const fs::path &path, DWORD disposition) {
  const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return last_failure();
  auto handle = std::make_unique<File::Handle>();
  handle->file = file;
  return File(std::move(handle));
}
} // namespace

Result<File> create_new_file(const fs::path &path) { return open_file(path, CREATE_NEW); }

Result<File> create_or_truncate_file(const fs::path &path) {
  return open_file(path, CREATE_ALWAYS);
}

// The move replaces an existing `to` and returns once it has reached the disk. Copying is not
// allowed, so both paths must lie on the same volume.
Result<Done> replace_file(const fs::path &from, const fs::path &to) {
  if (!::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    return last_failure();
  return Done{};
}

std::uint32_t process_id() { return static_cast<std::uint32_t>(::GetCurrentProcessId()); }

// Waits without a time limit for the opener to end and returns its exit code unjudged; a Failure
// means it could not be started or waited for.
Result<ExitStatus> run_opener(Opener opener, const fs::path &path) {
  auto started = start(opener_launch(opener, path));
  if (!started.ok())
    return Failure{started.error()};
  const PROCESS_INFORMATION process = started.value();
  ::CloseHandle(process.hThread);
  DWORD code = 0;
  const bool waited = ::WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0 &&
                      ::GetExitCodeProcess(process.hProcess, &code);
  // Read before CloseHandle, which may change the last error.
  const DWORD error = waited ? 0 : ::GetLastError();
  ::CloseHandle(process.hProcess);
  if (!waited)
    return Failure{system_error_text(static_cast<int>(error))};
  ExitStatus exit;
  exit.code = code;
  return exit;
}

// Does not wait: closing the handles leaves the process running, and only a failed start is
// reported.
Result<Done> start_opener(Opener opener, const fs::path &path) {
  auto started = start(opener_launch(opener, path));
  if (!started.ok())
    return Failure{started.error()};
  ::CloseHandle(started.value().hThread);
  ::CloseHandle(started.value().hProcess);
  return Done{};
}

// The system decoder is lenient (blanks, line breaks, missing padding): the text is accepted
// only when it is exactly the canonical encoding of what it decodes to.
Result<std::string> decode_base64(std::string_view text) {
  if (!is_canonical_base64(text))
    return Failure{base64_fault(text)};
  // CryptStringToBinaryA reads a length of 0 as null-terminated text, which a string_view does not
  // promise.
  if (text.empty())
    return std::string();
  const auto length = static_cast<DWORD>(text.size());
  DWORD size = 0;
  if (!::CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64, nullptr, &size, nullptr,
                              nullptr) ||
      size == 0)
    return Failure{base64_fault(text)};
  std::string bytes(size, '\0');
  if (!::CryptStringToBinaryA(text.data(), length, CRYPT_STRING_BASE64,
                              reinterpret_cast<BYTE *>(bytes.data()), &size, nullptr, nullptr))
    return Failure{base64_fault(text)};
  bytes.resize(size);
  // Without NOCRLF the encoder adds line breaks, and the comparison below would refuse valid text.
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  // The measured size counts the terminating null, the final one does not: for the three bytes of
  // "Man" it is 5, then 4, and resize leaves "TWFu".
  DWORD encoded_size = 0;
  ::CryptBinaryToStringA(reinterpret_cast<const BYTE *>(bytes.data()), size, flags, nullptr,
                         &encoded_size);
  std::string encoded(encoded_size, '\0');
  if (!::CryptBinaryToStringA(reinterpret_cast<const BYTE *>(bytes.data()), size, flags,
                              encoded.data(), &encoded_size))
    return Failure{base64_fault(text)};
  encoded.resize(encoded_size);
  // Catches leftover bits: "TR==" and "TQ==" could both decode to "M", but only "TQ==" is what the
  // encoder writes.
  if (encoded != text)
    return Failure{base64_fault(text)};
  return bytes;
}

std::array<unsigned char, 32> sha256(std::string_view bytes) {
  std::array<unsigned char, 32> digest{};
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  BCRYPT_HASH_HANDLE hash = nullptr;
  if (BCRYPT_SUCCESS(
          ::BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, 0)) &&
      BCRYPT_SUCCESS(::BCryptCreateHash(algorithm, &hash, nullptr, 0, nullptr, 0, 0))) {
    // BCryptHashData takes at most 4 GiB at a time.
    while (!bytes.empty()) {
      // 1 GiB fits a ULONG, and hashing piece by piece gives the same digest as one run.
      const auto chunk = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
      ::BCryptHashData(hash, reinterpret_cast<PUCHAR>(const_cast<char *>(bytes.data())), chunk, 0);
      bytes.remove_prefix(chunk);
    }
    ::BCryptFinishHash(hash, digest.data(), static_cast<ULONG>(digest.size()), 0);
  }
  // The hash object goes before the provider it was created from.
  if (hash)
    ::BCryptDestroyHash(hash);
  if (algorithm)
    ::BCryptCloseAlgorithmProvider(algorithm, 0);
  return digest;
}

} // namespace platform

#pragma once
// Windows programs receive one command line, which their C runtime (or CommandLineToArgvW) splits
// back into arguments: this is the quoting that splitting undoes. Windows only.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/** Adds `arg` to `line` so that it comes back as one argument, whatever it holds. */
inline void append_argument(std::wstring &line, std::wstring_view arg) {
  if (!line.empty())
    line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring_view::npos) {
    line += arg;
    return;
  }
  line += L'"';
  std::size_t backslashes = 0;
  for (const wchar_t c : arg) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    if (c == L'"')
      line.append(backslashes * 2 + 1, L'\\');
    else
      line.append(backslashes, L'\\');
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, L'\\');
  line += L'"';
}

/** The command line of `arguments`, the program's own name first. */
inline std::wstring command_line(const std::vector<std::wstring> &arguments) {
  std::wstring line;
  for (const auto &arg : arguments)
    append_argument(line, arg);
  return line;
}

} // namespace platform

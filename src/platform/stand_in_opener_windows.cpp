// Stands in for explorer.exe, rundll32.exe and cmd.exe in the Windows tests: records the
// arguments it was given, as the C runtime splits them, one "> " line each and a blank line
// after them, then exits with the chosen code. Both
// files lie in the folder named by QUOREL_OPENER_DIR.
#include <windows.h>

#include <shellapi.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
std::string narrow(const wchar_t *wide) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size > 0 ? size - 1 : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
  return text;
}
} // namespace

int main() {
  wchar_t dir[32768];
  if (!::GetEnvironmentVariableW(L"QUOREL_OPENER_DIR", dir, 32768))
    return 120;
  int count = 0;
  wchar_t **args = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  {
    std::ofstream calls(std::filesystem::path(std::wstring(dir) + L"\\calls"),
                        std::ios::app | std::ios::binary);
    for (int i = 1; i < count; ++i)
      calls << "> " << narrow(args[i]) << "\n";
    calls << "\n";
  }
  ::LocalFree(args);
  int code = 0;
  std::ifstream(std::filesystem::path(std::wstring(dir) + L"\\exit-code")) >> code;
  return code;
}

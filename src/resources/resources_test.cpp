// The executable's resources, read back from this test executable, which links them as the
// program does, through the functions Windows itself uses.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The resource types, in their wide form whatever the build's character set.
const LPCWSTR icon_type = MAKEINTRESOURCEW(3);        // RT_ICON
const LPCWSTR icon_group_type = MAKEINTRESOURCEW(14); // RT_GROUP_ICON
const LPCWSTR manifest_type = MAKEINTRESOURCEW(24);   // RT_MANIFEST

// Empty when the resource is missing. Otherwise the view points into the loaded executable itself,
// so it needs no release and stays valid while the program runs.
std::string_view resource(LPCWSTR name, LPCWSTR type) {
  HMODULE self = ::GetModuleHandleW(nullptr);
  HRSRC found = ::FindResourceW(self, name, type);
  if (!found)
    return {};
  HGLOBAL loaded = ::LoadResource(self, found);
  return {static_cast<const char *>(::LockResource(loaded)), ::SizeofResource(self, found)};
}

#pragma pack(push, 2)
// Packed to 2 bytes because the stored entry is 14 bytes long; ordinary alignment would pad it to
// 16 and shift every entry after the first.
struct GroupEntry { // GRPICONDIRENTRY
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

// PNG stores numbers high byte first. Going through unsigned bytes avoids sign extension: 00 00 01
// 00 gives 256.
std::uint32_t big_endian(const char *bytes) {
  const auto *b = reinterpret_cast<const unsigned char *>(bytes);
  return std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
}

TEST(Resources, TheIconGroup32512HoldsSevenPngImagesFrom16To256Pixels) {
  const auto group = resource(MAKEINTRESOURCEW(32512), icon_group_type);
  ASSERT_GE(group.size(), 6u);
  WORD count = 0;
  // The 6-byte header is three words, with the count in the last, at offset 4.
  std::memcpy(&count, group.data() + 4, sizeof count);
  // Seven images make 6 + 7 * 14 = 104 bytes.
  ASSERT_EQ(group.size(), 6 + count * sizeof(GroupEntry));
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) {
    GroupEntry entry;
    std::memcpy(&entry, group.data() + 6 + i * sizeof entry, sizeof entry);
    // A byte cannot hold 256, so the format stores that width as 0.
    const int size = entry.width == 0 ? 256 : entry.width;
    sizes.push_back(size);
    SCOPED_TRACE(size);
    EXPECT_EQ(entry.bits, 32);
    const auto image = resource(MAKEINTRESOURCEW(entry.id), icon_type);
    ASSERT_EQ(image.size(), entry.bytes);
    // A PNG file whose header gives the same square size.
    ASSERT_GE(image.size(), 24u);
    EXPECT_EQ(image.substr(0, 8), std::string_view("\x89PNG\r\n\x1a\n", 8));
    // After the 8-byte signature come the IHDR chunk's length and type, 4 bytes each, so the width
    // lies at 16 and the height at 20, which the 24-byte check covers.
    EXPECT_EQ(big_endian(image.data() + 16), static_cast<std::uint32_t>(size));
    EXPECT_EQ(big_endian(image.data() + 20), static_cast<std::uint32_t>(size));
  }
  // Also fixes the order of the images in the group.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48, 64, 128, 256}));
  // The window icon is loaded from the group at the system's size.
  HICON icon = static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(32512), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  ::DestroyIcon(icon);
}

TEST(Resources, TheVersionBlockNamesTheProductItsVersionAndItsMaker) {
  wchar_t path[MAX_PATH];
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  const DWORD size = ::GetFileVersionInfoSizeW(path, nullptr);
  ASSERT_GT(size, 0u);
  std::vector<char> block(size);
  ASSERT_TRUE(::GetFileVersionInfoW(path, 0, size, block.data()));

  // VerQueryValueW returns pointers into `block`, so it must outlive them.
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void **>(&fixed), &length));
  // Each half packs two 16-bit numbers: 2 and 1 here, 5 and 0 in the next, together 2.1.5.0.
  EXPECT_EQ(fixed->dwFileVersionMS, (2u << 16) | 1u);
  EXPECT_EQ(fixed->dwFileVersionLS, 5u << 16);
  EXPECT_EQ(fixed->dwProductVersionMS, (2u << 16) | 1u);
  EXPECT_EQ(fixed->dwProductVersionLS, 5u << 16);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

  WORD *translation = nullptr;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation",
                               reinterpret_cast<void **>(&translation), &length));
  // Here the length is in bytes: one language and code page pair of two words.
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0);    // the neutral language
  EXPECT_EQ(translation[1], 1200); // Unicode

  struct Case {
    const wchar_t *name, *expected;
  };
  const Case cases[] = {
      {L"CompanyName", L"tivoro"},   {L"FileDescription", L"TIVORO Quorel"},
      {L"FileVersion", L"2.1.5"},    {L"ProductName", L"TIVORO Quorel"},
      {L"ProductVersion", L"2.1.5"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    wchar_t *value = nullptr;
    // The block's name is the translation pair in hexadecimal: language 0000, then 04b0, which is
    // 1200.
    const std::wstring query = std::wstring(L"\\StringFileInfo\\000004b0\\") + c.name;
    ASSERT_TRUE(
        ::VerQueryValueW(block.data(), query.c_str(), reinterpret_cast<void **>(&value), &length));
    EXPECT_EQ(std::wstring(value), c.expected);
  }
}

TEST(Resources, TheManifestAsksForTheCommonControlsVersion6) {
  // Resource 1 is where Windows looks for a program's manifest.
  const std::string manifest(resource(MAKEINTRESOURCEW(1), manifest_type));
  // A plain text search, so attribute order and spacing must match exactly.
  EXPECT_NE(manifest.find(R"(name="Microsoft.Windows.Common-Controls" version="6.0.0.0")"),
            std::string::npos)
      << manifest;
  EXPECT_NE(manifest.find(R"(publicKeyToken="6595b64144ccf1df")"), std::string::npos);
}

} // namespace

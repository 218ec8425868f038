/*
 * Checks path lookup, decompression and media types on small hand-made tables, then the real
 * embedded table as a whole. Fixture compresses its files and builds a table of views into its own
 * strings, so it must stay alive while a test uses that table. The last test follows script names
 * from the start page through the scripts to compare what is loaded with what is embedded.
 */
#include "app/assets.hpp"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <brotli/encode.h>

namespace {

// A small table shaped like the embedded one, compressed the way the build compresses it.
struct Fixture {
  using Files = std::vector<std::pair<std::string, std::string>>;
  Files files; // the table's paths point into these
  std::vector<std::string> compressed;
  app::AssetTable table;

  explicit Fixture(Files given) : files(std::move(given)) {
    // Without this reservation a growing vector would move its strings, and a short string keeps
    // its bytes inside the object, so spans already stored in the table would dangle.
    compressed.reserve(files.size());
    for (const auto &[path, bytes] : files) {
      std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
      // Holds the buffer's capacity going in and the compressed length coming out, which the
      // resize below relies on.
      std::size_t size = out.size();
      BrotliEncoderCompress(9, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                            reinterpret_cast<const std::uint8_t *>(bytes.data()), &size,
                            reinterpret_cast<std::uint8_t *>(out.data()));
      out.resize(size);
      compressed.push_back(std::move(out));
      const auto &stored = compressed.back();
      table.assets.push_back(
          {path,
           {reinterpret_cast<const std::uint8_t *>(stored.data()), stored.size()},
           bytes.size()});
    }
  }
};

// Gives a missing asset a readable name, so that a failed comparison prints paths and not
// pointers.
std::string served(const app::AssetTable &table, std::string_view request) {
  const auto *asset = app::find_asset(table, request);
  return asset ? std::string(asset->path) : "(none)";
}

} // namespace

TEST(FindAsset, FollowsTheFallbackChain) {
  Fixture site(Fixture::Files{{"/index.html", "page"},
                              {"/assets/index-AAAAAAAA.js", "script"},
                              {"/aide.html", "aide"},
                              {"/guide/index.html", "guide"}});
  struct Case {
    const char *request, *expected;
  };
  // The cases cover an exact key, a dropped trailing slash, both added endings and the final
  // fallback. Keys are compared by case, so ".JS" misses the script and gets the start page, as
  // does a path with ".." that matches no key.
  const Case cases[] = {
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/assets/index-AAAAAAAA.js", "/assets/index-AAAAAAAA.js"},
      {"/assets/index-AAAAAAAA.js/", "/assets/index-AAAAAAAA.js"},
      {"/aide", "/aide.html"},
      {"/guide", "/guide/index.html"},
      {"/guide/", "/guide/index.html"},
      {"/producteurs/PRO-0001", "/index.html"},
      {"/../../etc/passwd", "/index.html"},
      {"/assets/index-AAAAAAAA.JS", "/index.html"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(served(site.table, c.request), c.expected);
  }
}

TEST(FindAsset, AnswersNothingWithoutAPage) {
  Fixture site(Fixture::Files{{"/assets/index-AAAAAAAA.js", "script"}});
  EXPECT_EQ(app::find_asset(site.table, "/inconnu"), nullptr);
}

TEST(Decompress, GivesBackTheBytesAndRefusesADamagedStream) {
  std::string binary(3000, '\0');
  // The cast keeps the low eight bits. As 7 is odd, each run of 256 bytes holds every byte value
  // once, zero and values above 127 included.
  for (std::size_t i = 0; i < binary.size(); ++i)
    binary[i] = static_cast<char>(i * 7);
  Fixture site(Fixture::Files{{"/logo-tivoro.png", binary}});
  EXPECT_EQ(app::decompress(site.table.assets[0]), binary);

  // Copying the asset copies only its views, so cutting the span in half leaves the fixture's
  // entry intact for the next case.
  auto damaged = site.table.assets[0];
  damaged.compressed = damaged.compressed.first(damaged.compressed.size() / 2);
  EXPECT_EQ(app::decompress(damaged), std::nullopt);
  // Here the stream is whole and decodes to 3000 bytes, but 3001 are announced; the count alone
  // must cause the refusal.
  auto wrong_size = site.table.assets[0];
  wrong_size.size += 1;
  EXPECT_EQ(app::decompress(wrong_size), std::nullopt);
}

TEST(MimeType, FollowsTheExtension) {
  EXPECT_EQ(app::mime_type("/index.html"), "text/html; charset=utf-8");
  EXPECT_EQ(app::mime_type("/assets/index-AAAAAAAA.js"), "text/javascript; charset=utf-8");
  EXPECT_EQ(app::mime_type("/assets/index-AAAAAAAA.css"), "text/css; charset=utf-8");
  EXPECT_EQ(app::mime_type("/logo-tivoro.png"), "image/png");
  EXPECT_EQ(app::mime_type("/LOGO.PNG"), "image/png");
  EXPECT_EQ(app::mime_type("/assets.d/fichier"), "application/octet-stream");
}

// Checked again here on the table itself: the page, the logo, one stylesheet and the scripts,
// each script named by the page or by another script, and every script so named in the table.
TEST(EmbeddedAssets, HoldThePageTheLogoTheStylesheetAndEveryScriptThePageLoads) {
  const auto table = app::embedded_asset_table();
  std::map<std::string, std::string> scripts;
  std::set<std::string> keys;
  int styles = 0;
  for (const auto &asset : table.assets) {
    keys.insert(std::string(asset.path));
    const auto bytes = app::decompress(asset);
    ASSERT_TRUE(bytes) << asset.path;
    EXPECT_EQ(bytes->size(), asset.size);
    if (asset.path.ends_with(".js"))
      scripts.emplace(asset.path, *bytes);
    styles += asset.path.ends_with(".css");
  }
  EXPECT_TRUE(keys.contains("/index.html"));
  EXPECT_TRUE(keys.contains("/logo-tivoro.png"));
  EXPECT_EQ(styles, 1);
  EXPECT_GE(scripts.size(), 4u);
  // The 3 stands for the page, the logo and the stylesheet, so any other kind of file in the table
  // fails here.
  EXPECT_EQ(table.assets.size(), 3 + scripts.size());

  const std::regex named(R"(index-[A-Za-z0-9_-]{8}\.js)");
  std::set<std::string> reached;
  std::vector<std::string> pending{*app::decompress(*app::find_asset(table, "/index.html"))};
  // Walks the scripts from the page outwards. A key enters reached before its text is queued, so
  // scripts that name each other are each scanned once and the loop ends.
  while (!pending.empty()) {
    // The text is moved into a local because the regex iterators point into it while push_back may
    // reallocate pending.
    const auto text = std::move(pending.back());
    pending.pop_back();
    for (std::sregex_iterator it(text.begin(), text.end(), named), end; it != end; ++it) {
      const auto key = "/assets/" + it->str();
      if (!reached.insert(key).second)
        continue;
      const auto script = scripts.find(key);
      ASSERT_NE(script, scripts.end()) << key << " is named but not embedded";
      pending.push_back(script->second);
    }
  }
  for (const auto &[key, bytes] : scripts)
    EXPECT_TRUE(reached.contains(key)) << key << " is loaded by neither the page nor a script";

  ASSERT_EQ(table.script_hashes.size(), scripts.size());
  for (const auto &hash : table.script_hashes) {
    EXPECT_TRUE(hash.starts_with("'sha256-") && hash.ends_with("'")) << hash;
    // The opening quote and "sha256-" take 8 characters, the Base64 of a 32-byte digest takes 44
    // with padding, and the closing quote takes 1.
    EXPECT_EQ(hash.size(), 8u + 44u + 1u) << hash;
  }
  EXPECT_TRUE(table.page_script_hashes.empty());

  const auto page = app::decompress(*app::find_asset(table, "/"));
  EXPECT_NE(page->find("<title>TIVORO Quorel</title>"), std::string::npos);
  const auto logo = app::decompress(*app::find_asset(table, "/logo-tivoro.png"));
  // A PNG file starts with a non-text byte, so the letters are looked for from index 1.
  EXPECT_EQ(logo->substr(1, 3), "PNG");
}

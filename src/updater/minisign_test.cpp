/*
 * Checks the parsers and the Verifier together, on a package signed by test keys. One test accepts
 * both signature kinds, one expects the "invalide" refusal for well-formed input that does not
 * match, and one expects the "illisible" refusals for malformed input. The helpers damage one part
 * of a valid file and re-encode it, so that a refusal can be traced to that part.
 */
#include "updater/minisign.hpp"

#include <gtest/gtest.h>

#include "updater/testing/fixtures.hpp"

namespace updater {
namespace {

using namespace updater::testing;

// Goes through the calls in the order an install needs: key, signature, pieces, finish(). Parse
// errors are passed on unchanged, so a case can tell an unreadable input from a wrong one.
Result<Done> verify(const std::string &pubkey, const std::string &signature,
                    const std::string &bytes) {
  auto key = parse_public_key(pubkey);
  if (!key.ok())
    return Failure{key.error()};
  auto parsed = parse_signature(signature);
  if (!parsed.ok())
    return Failure{parsed.error()};
  Verifier verifier(key.value(), parsed.value());
  // In uneven pieces, as a download delivers them.
  for (std::size_t at = 0; at < bytes.size(); at += 1000) {
    // substr shortens the last piece: the fixture's 150,013 bytes make 150 pieces of 1000 and one
    // of 13.
    auto piece = std::string_view(bytes).substr(at, 1000);
    verifier.update({reinterpret_cast<const unsigned char *>(piece.data()), piece.size()});
  }
  return verifier.finish();
}

// Replaces one line (0-based) of the .minisig text carried in Base64.
std::string with_line(const std::string &encoded, int index, const std::string &line) {
  unsigned char raw[4096];
  std::size_t length = 0;
  sodium_base642bin(raw, sizeof raw, encoded.data(), encoded.size(), nullptr, &length, nullptr,
                    sodium_base64_VARIANT_ORIGINAL);
  std::string decoded(reinterpret_cast<char *>(raw), length), out;
  int at = 0;
  std::size_t start = 0;
  while (start < decoded.size()) {
    // Relies on each line, the last included, ending in a newline, as the next start is one past
    // it.
    auto end = decoded.find('\n', start);
    auto current = decoded.substr(start, end - start);
    out += (at++ == index ? line : current) + "\n";
    start = end + 1;
  }
  return base64(out);
}

// The same file with a byte above 0x7F in place of a "/" of its Base64 (a lenient decoder reads
// it as that "/"). The untrusted comment, which nothing verifies, ends in "???": one of the three
// is the last byte of a group of three, which Base64 writes as "/".
std::string with_high_byte(const std::string &encoded) {
  auto text = with_line(encoded, 0, "untrusted comment: ???");
  // The prefix "untrusted comment: " takes 19 bytes, so the second "?" is byte 21 and closes the
  // seventh group of three; the "/" is the 28th character.
  text[text.find('/')] = '\xF3';
  return text;
}

class MinisignTest : public ::testing::Test {
protected:
  void SetUp() override {
    package_ = std::string(150'000, 'x') + "fin du paquet";
    // The file that gets signed and the bytes later fed to the Verifier must be the same.
    write_file(dir_.path() / "paquet", package_);
  }
  TempDir dir_;
  TestKey key_;
  std::string package_;
};

TEST_F(MinisignTest, AcceptsPrehashedAndLegacySignaturesOfTheKey) {
  for (bool legacy : {false, true}) {
    SCOPED_TRACE(legacy ? "legacy" : "prehashed");
    auto signature = key_.sign(dir_.path() / "paquet", legacy);
    auto verified = verify(key_.pubkey(), signature, package_);
    EXPECT_TRUE(verified.ok()) << verified.error();
  }
}

TEST_F(MinisignTest, RefusesWhatTheKeyDidNotSign) {
  TestKey other;
  auto signature = key_.sign(dir_.path() / "paquet");
  auto other_signature = other.sign(dir_.path() / "paquet");
  auto legacy = key_.sign(dir_.path() / "paquet", true);
  auto tampered = package_;
  // Byte 70,000 falls in the 71st piece, so a change in the middle of the stream has to be
  // noticed, with the length unchanged.
  tampered[70'000] = 'y';
  struct Case {
    const char *name;
    std::string pubkey, signature, bytes;
  };
  // The last two cases leave the package and its own signature intact, so only the check of the
  // trusted comment at the end of finish() can refuse them. The 64 zero bytes have the right
  // length and therefore get past parse_signature.
  const Case cases[] = {
      {"signed by another key", key_.pubkey(), other_signature, package_},
      {"checked against another key", other.pubkey(), signature, package_},
      {"tampered package", key_.pubkey(), signature, tampered},
      {"tampered package, legacy signature", key_.pubkey(), legacy, tampered},
      {"truncated package", key_.pubkey(), signature, package_.substr(0, 1000)},
      {"tampered trusted comment", key_.pubkey(),
       with_line(signature, 2, "trusted comment: version 9.9.9"), package_},
      {"global signature of another comment", key_.pubkey(),
       with_line(signature, 3, base64(std::string(64, '\0'))), package_},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto verified = verify(c.pubkey, c.signature, c.bytes);
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(), "Signature de la mise à jour invalide : installation annulée");
  }
}

TEST_F(MinisignTest, RefusesMalformedKeysAndSignatures) {
  auto signature = key_.sign(dir_.path() / "paquet");
  struct Case {
    const char *name;
    std::string pubkey, signature, expected;
  };
  // Most cases are wrong in one respect only. "RWQ" and 53 "A" decode to 42 bytes starting with
  // "Ed", a well-formed key line that lacks just its comment line. The 74 "Z" have the size of a
  // signature, so it is the algorithm "ZZ" that is refused.
  const Case cases[] = {
      {"key not Base64", "pas une clé", signature, "Clé publique de mise à jour illisible"},
      {"key without its comment line", base64("RWQ" + std::string(53, 'A') + "\n"), signature,
       "Clé publique de mise à jour illisible"},
      {"signature not Base64", key_.pubkey(), "%%%",
       "Signature de la mise à jour illisible : installation annulée"},
      {"signature of three lines", key_.pubkey(), base64("untrusted comment: x\nRUQ\nfin\n"),
       "Signature de la mise à jour illisible : installation annulée"},
      {"unknown algorithm", key_.pubkey(), with_line(signature, 1, base64(std::string(74, 'Z'))),
       "Signature de la mise à jour illisible : installation annulée"},
      {"key with a byte above 0x7F", with_high_byte(key_.pubkey()), signature,
       "Clé publique de mise à jour illisible"},
      {"signature with a byte above 0x7F", key_.pubkey(), with_high_byte(signature),
       "Signature de la mise à jour illisible : installation annulée"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    auto verified = verify(c.pubkey, c.signature, package_);
    ASSERT_FALSE(verified.ok());
    EXPECT_EQ(verified.error(), c.expected);
  }
}

} // namespace
} // namespace updater

/*
 * Pins down strict Base64 decoding, the wording of its errors and SHA-256 with fixed inputs,
 * without files or environment. The first decoding test ties decode_base64 to base64_fault, since
 * a refused text must carry the message base64_fault gives for it. The later tests spell those
 * messages out, so the two functions cannot drift together unnoticed.
 */
#include "platform/platform.hpp"

#include <gtest/gtest.h>

namespace {

TEST(DecodeBase64, AcceptsOnlyCanonicalPaddedStandardBase64) {
  struct Case {
    const char *text;
    std::optional<std::string> bytes; // none: refused
  };
  // "QR==" is refused because of its unused bits: one byte needs only the top two bits of the
  // second symbol, and R (17, 010001) leaves a 1 among the other four, where Q (16, 010000) leaves
  // zeros. The \xF3 literal is split because the "b" after it would be read as another hex digit.
  const Case cases[] = {
      {"", std::string()},
      {"QQ==", std::string("A")},
      {"QUI=", std::string("AB")},
      {"QUJD", std::string("ABC")},
      {"+/+/", std::string("\xFB\xFF\xBF")},
      {"QQ", std::nullopt},
      {"QUI", std::nullopt},
      {"Q", std::nullopt},
      {"QQ=", std::nullopt},
      {"QQ===", std::nullopt},
      {"QUJD====", std::nullopt},
      {"QR==", std::nullopt},
      {"QUJ=", std::nullopt},
      {"QU I=", std::nullopt},
      {"QUI=\n", std::nullopt},
      {"-_-_", std::nullopt},
      {"QQ==QUJD", std::nullopt},
      {"Q=JD", std::nullopt},
      {"S\xF3"
       "bsbG8=",
       std::nullopt},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.text);
    const auto decoded = platform::decode_base64(c.text);
    ASSERT_EQ(decoded.ok(), c.bytes.has_value()) << (decoded.ok() ? "" : decoded.error());
    if (c.bytes)
      EXPECT_EQ(decoded.value(), *c.bytes);
    else
      EXPECT_EQ(decoded.error(), platform::base64_fault(c.text));
  }
}

TEST(DecodeBase64, RefusesEveryByteOutsideTheAlphabetWhereverItStands) {
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
  // loop.
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    if (alphabet.find(byte) != std::string::npos)
      continue;
    // Inside a group, as a group's last symbol and in the last group before its padding. A "="
    // there is padding in the middle of the text.
    const std::string texts[] = {std::string("QU") + byte + "DQUJD", std::string("QUJ") + byte,
                                 std::string("QUJDQ") + byte + "=="};
    // Where the tested byte stands in each text: after "QU", after "QUJ" and after "QUJDQ".
    const std::size_t offsets[] = {2, 3, 5};
    for (std::size_t i = 0; i < std::size(texts); ++i) {
      if (byte == '=' && i == 1)
        continue; // "QUJ=" is the padded encoding of "AB"
      SCOPED_TRACE("byte " + std::to_string(value) + " in " + std::to_string(i));
      const auto decoded = platform::decode_base64(texts[i]);
      ASSERT_FALSE(decoded.ok());
      // The message gives the byte as an unsigned number, so 0xE9 appears as 233 even where char
      // is signed.
      const std::string expected =
          byte == '=' ? (i == 0 ? "Invalid symbol 61, offset 2." : "Invalid padding")
                      : "Invalid symbol " + std::to_string(value) + ", offset " +
                            std::to_string(offsets[i]) + ".";
      EXPECT_EQ(decoded.error(), expected);
    }
  }
}

TEST(Base64Fault, SaysWhatIsWrongAndWhere) {
  struct Case {
    const char *text, *expected;
  };
  // The rows also fix which fault wins. "QUJD\nQUJD" has nine characters, a bad length too, yet
  // the bad symbol is expected; "QQ=" is reported for its length, not its padding.
  const Case cases[] = {
      {"QUJD\nQUJD", "Invalid symbol 10, offset 4."},
      {"QU-D", "Invalid symbol 45, offset 2."},
      {"QQ==QUJD", "Invalid symbol 61, offset 2."},
      {"QUJDQ", "Invalid input length."},
      {"QQ=", "Invalid input length."},
      {"QUJD====", "Invalid padding"},
      {"Q===", "Invalid padding"},
      {"QR==", "Invalid last symbol 82, offset 1."},
      {"QUJ=", "Invalid last symbol 74, offset 2."},
  };
  for (const auto &c : cases)
    EXPECT_EQ(platform::base64_fault(c.text), c.expected) << c.text;
}

TEST(Sha256, KnownDigests) {
  // Writes the high half of each byte first, so 0xE3 becomes "e3".
  const auto hex = [](const std::array<unsigned char, 32> &digest) {
    std::string text;
    for (const unsigned char b : digest) {
      text += "0123456789abcdef"[b >> 4];
      text += "0123456789abcdef"[b & 15];
    }
    return text;
  };
  EXPECT_EQ(hex(platform::sha256("")),
            "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(hex(platform::sha256("abc")),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // A million bytes fill 15625 blocks of 64 bytes, which covers hashing over many blocks; the
  // inputs above fit in one.
  EXPECT_EQ(hex(platform::sha256(std::string(1'000'000, 'a'))),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace

#pragma once
// Verification of minisign signatures: Ed25519 over the file itself ("Ed") or over its BLAKE2b-512
// digest ("ED"), plus the global signature that binds the trusted comment to that signature.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <sodium.h>

#include "result.hpp"

namespace updater {

struct PublicKey {
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> key{};
};

struct Signature {
  bool prehashed = true;
  std::array<unsigned char, 8> key_id{};
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  std::string trusted_comment;
  std::array<unsigned char, crypto_sign_BYTES> global_signature{};
};

/** `encoded`: the Base64 of a whole public-key file (comment line, then the key line). */
Result<PublicKey> parse_public_key(std::string_view encoded);

/** `encoded`: the Base64 of a whole .minisig file (four lines). */
Result<Signature> parse_signature(std::string_view encoded);

/** The signature's trusted comment, once the global signature shows that the key signed it
 *  together with the file's signature; before that the comment is only text. */
Result<std::string> trusted_comment(const PublicKey &key, const Signature &signature);

/** Checks a package as it streams in; only finish() says whether it is the signed one. */
class Verifier {
public:
  Verifier(PublicKey key, Signature signature);
  void update(std::span<const unsigned char> bytes);
  /** True when the package is the signed one, otherwise the refusal shown to the user. */
  Result<Done> finish();

private:
  PublicKey key_;
  Signature signature_;
  crypto_generichash_blake2b_state hash_{};
  std::vector<unsigned char> whole_; // legacy signatures sign the bytes themselves
};

} // namespace updater

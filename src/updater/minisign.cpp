/*
 * Decodes minisign keys and signatures and checks a package against them. Both arrive wrapped
 * twice: an outer Base64 holds the text of a file, whose key or signature lines are Base64 again.
 * The parsers check form only and refuse with an "illisible" text; trusted_comment() and Verifier
 * do the cryptography and refuse with the "invalide" one. A Verifier takes update() for each piece
 * in file order, then finish() once.
 */
#include "updater/minisign.hpp"

#include "platform/platform.hpp"

#include <algorithm>
#include <cstring>
#include <optional>

namespace updater {
namespace {

constexpr const char *kInvalid = "Signature de la mise à jour invalide : installation annulée";
constexpr const char *kUnreadableSignature =
    "Signature de la mise à jour illisible : installation annulée";
constexpr const char *kUnreadableKey = "Clé publique de mise à jour illisible";

// The key and the signatures are read by the one strict decoder of the reports, so that no byte
// outside the alphabet, no misplaced or missing padding, is ever read as part of them.
std::optional<std::vector<unsigned char>> from_base64(std::string_view text) {
  auto decoded = platform::decode_base64(text);
  if (!decoded.ok())
    return std::nullopt;
  return std::vector<unsigned char>(decoded.value().begin(), decoded.value().end());
}

// A final newline adds no empty line, but an empty line in the middle counts: "a\n\nb\n" gives
// three lines. The parsers rely on this for their exact line counts. A "\r" before the newline is
// dropped.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    auto at = text.find('\n');
    std::string_view line = text.substr(0, at);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    lines.emplace_back(line);
    // Without this break, npos + 1 would wrap to 0, nothing would be removed and the loop would
    // not end.
    if (at == std::string_view::npos)
      break;
    text.remove_prefix(at + 1);
  }
  return lines;
}

std::optional<std::string> decoded_text(std::string_view encoded) {
  auto bytes = from_base64(encoded);
  if (!bytes)
    return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// substr stops at the end of s, so a text shorter than the prefix simply compares unequal.
bool starts_with(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

} // namespace

Result<PublicKey> parse_public_key(std::string_view encoded) {
  auto text = decoded_text(encoded);
  if (!text)
    return Failure{kUnreadableKey};
  auto lines = lines_of(*text);
  if (lines.size() != 2 || !starts_with(lines[0], "untrusted comment:"))
    return Failure{kUnreadableKey};
  auto bytes = from_base64(lines[1]);
  // The key line holds 2 algorithm bytes, 8 of key id and 32 of key, 42 in all. The size is tested
  // first, so that the indexing and the copies below stay within the bytes.
  if (!bytes || bytes->size() != 2 + 8 + crypto_sign_PUBLICKEYBYTES || (*bytes)[0] != 'E' ||
      (*bytes)[1] != 'd')
    return Failure{kUnreadableKey};
  PublicKey key;
  std::copy_n(bytes->begin() + 2, 8, key.key_id.begin());
  std::copy_n(bytes->begin() + 10, crypto_sign_PUBLICKEYBYTES, key.key.begin());
  return key;
}

Result<Signature> parse_signature(std::string_view encoded) {
  auto text = decoded_text(encoded);
  if (!text)
    return Failure{kUnreadableSignature};
  auto lines = lines_of(*text);
  // The final space belongs to the prefix: what follows it must be exactly the signed text, or the
  // global signature fails.
  constexpr std::string_view kTrusted = "trusted comment: ";
  if (lines.size() != 4 || !starts_with(lines[0], "untrusted comment:") ||
      !starts_with(lines[2], kTrusted))
    return Failure{kUnreadableSignature};
  auto signature_bytes = from_base64(lines[1]);
  auto global_bytes = from_base64(lines[3]);
  // 2 + 8 + 64 = 74 bytes for the file's signature; the global signature is a bare 64, with no
  // algorithm or key id.
  if (!signature_bytes || signature_bytes->size() != 2 + 8 + crypto_sign_BYTES || !global_bytes ||
      global_bytes->size() != crypto_sign_BYTES)
    return Failure{kUnreadableSignature};
  Signature signature;
  std::string_view algorithm(reinterpret_cast<const char *>(signature_bytes->data()), 2);
  if (algorithm == "ED")
    signature.prehashed = true;
  else if (algorithm == "Ed")
    signature.prehashed = false;
  else
    return Failure{kUnreadableSignature};
  std::copy_n(signature_bytes->begin() + 2, 8, signature.key_id.begin());
  std::copy_n(signature_bytes->begin() + 10, crypto_sign_BYTES, signature.signature.begin());
  signature.trusted_comment = lines[2].substr(kTrusted.size());
  std::copy_n(global_bytes->begin(), crypto_sign_BYTES, signature.global_signature.begin());
  return signature;
}

Result<std::string> trusted_comment(const PublicKey &key, const Signature &signature) {
  // The global signature covers the 64 raw signature bytes followed by the comment, in that order:
  // a 20-byte comment makes an 84-byte message.
  std::vector<unsigned char> global(signature.signature.begin(), signature.signature.end());
  global.insert(global.end(), signature.trusted_comment.begin(), signature.trusted_comment.end());
  if (signature.key_id != key.key_id ||
      crypto_sign_verify_detached(signature.global_signature.data(), global.data(), global.size(),
                                  key.key.data()) != 0)
    return Failure{kInvalid};
  return signature.trusted_comment;
}

Verifier::Verifier(PublicKey key, Signature signature)
    : key_(key), signature_(std::move(signature)) {
  // Done for legacy signatures too, where the state is then left unused. The digest length given
  // here must equal the one asked of the final call in finish().
  crypto_generichash_blake2b_init(&hash_, nullptr, 0, crypto_generichash_blake2b_BYTES_MAX);
}

// Where the pieces are cut does not matter, only their order. A legacy package is held in memory
// whole until finish(), a prehashed one is not.
void Verifier::update(std::span<const unsigned char> bytes) {
  if (signature_.prehashed)
    crypto_generichash_blake2b_update(&hash_, bytes.data(), bytes.size());
  else
    whole_.insert(whole_.end(), bytes.begin(), bytes.end());
}

Result<Done> Verifier::finish() {
  // The key id is only a label that anyone can copy; a match here still leaves the decision to the
  // signature check.
  if (signature_.key_id != key_.key_id)
    return Failure{kInvalid};
  std::array<unsigned char, crypto_generichash_blake2b_BYTES_MAX> digest{};
  const unsigned char *message = whole_.data();
  std::size_t length = whole_.size();
  if (signature_.prehashed) {
    crypto_generichash_blake2b_final(&hash_, digest.data(), digest.size());
    message = digest.data();
    length = digest.size();
  }
  if (crypto_sign_verify_detached(signature_.signature.data(), message, length, key_.key.data()) !=
      0)
    return Failure{kInvalid};
  // The trusted comment is only trusted once the global signature covers it.
  if (!trusted_comment(key_, signature_).ok())
    return Failure{kInvalid};
  return Done{};
}

} // namespace updater

#pragma once
// What a failed transfer tells the user, whichever library carries it (libcurl, WinHTTP).
#include <cstdint>
#include <string>

namespace updater::transfer_texts {

inline constexpr const char *unreachable = "Serveur de mises à jour injoignable";
inline constexpr const char *download_failed = "Téléchargement de la mise à jour impossible";
inline constexpr const char *cancelled = "Téléchargement de la mise à jour annulé";
inline constexpr const char *too_large =
    "Téléchargement de la mise à jour impossible : paquet trop "
    "volumineux";

enum class Cause { unreachable, timed_out, too_slow, insecure, not_https, interrupted };

inline std::string cause_text(Cause cause) {
  switch (cause) {
  case Cause::unreachable:
    return "serveur injoignable";
  case Cause::timed_out:
    return "délai dépassé";
  case Cause::too_slow:
    return "connexion trop lente";
  case Cause::insecure:
    return "connexion sécurisée refusée";
  case Cause::not_https:
    return "adresse refusée (https uniquement)";
  case Cause::interrupted:
    return "connexion interrompue";
  }
  return {};
}

/** The download's refusal for a transfer that failed for `cause`. */
inline std::string download_failure(Cause cause) {
  return std::string(download_failed) + " : " + cause_text(cause);
}
/** The download's refusal for an error code the library gave without a known cause. */
inline std::string download_failure(std::int64_t code) {
  return std::string(download_failed) + " : erreur réseau " + std::to_string(code);
}
/** The download's refusal when the server answered an HTTP error status. */
inline std::string download_refused(long status) {
  return std::string(download_failed) + " : le serveur répond " + std::to_string(status);
}

} // namespace updater::transfer_texts

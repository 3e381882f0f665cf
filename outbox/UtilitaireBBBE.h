// The outbox's key utility: from an account's secret (its recovery key or a
// normalised secret answer) and its address, the fingerprint that finds the
// key article and the key that wraps the account's mail key.
//
// master   = PBKDF2-HMAC-SHA256(secret, SHA-256("emails.bee" + lower-case
//            address), 600,000 iterations)
// fingerprint = HKDF-Expand(master, "empreinte", 32)
// wrapping key = HKDF-Expand(master, "cle", 32)
//
// The slow derivation runs once per proof; both results are deterministic for
// an account and a secret, so the (sender, fingerprint) key still finds the
// article.  Mail keys are wrapped with AES-256 key wrap with padding: a wrong
// secret fails the unwrapping instead of giving other bytes.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"

#include <array>
#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(UtilitaireBBBE, RS_CleChiffrementIllisible,
             u"La clé de chiffrement de ce compte ne peut pas être ouverte avec ce secret.")

// What one derivation gives; the key is wiped when the value goes.
struct TypeDerivationSecretBBBE {
  std::array<uint8_t, 32> Empreinte{};
  std::array<uint8_t, 32> CleInterne{};
  TypeDerivationSecretBBBE() = default;
  TypeDerivationSecretBBBE(const TypeDerivationSecretBBBE&) = default;
  TypeDerivationSecretBBBE& operator=(const TypeDerivationSecretBBBE&) = default;
  ~TypeDerivationSecretBBBE();
};

class TUtilitaireBBBE {
public:
  TUtilitaireBBBE() = delete;

  static constexpr uint32_t NombreIterations = 600000;

  // The slow step: both values for a secret of an account.
  static TypeDerivationSecretBBBE Deriver(const TypeMotDePasseOffusque& ASecret, const TypeLoginOffusque& AAdresse);

  static TBytes CalculerEmpreinteCleRecuperation(const TypeMotDePasseOffusque& ASecret,
                                                 const TypeLoginOffusque& AAdresse);
  static TBytes CalculerCleChiffrementInterne(const TypeMotDePasseOffusque& ASecret, const TypeLoginOffusque& AAdresse);

  // The fingerprint as the key articles keep it: upper-case hexadecimal text.
  static TypeMotDePasseOffusque EmpreinteEnTexte(const TypeDerivationSecretBBBE& ADerivation);

  // The mail key wrapped under the derived key, as upper-case hexadecimal
  // text (the article's CleChiffrement).
  static TypeMotDePasseOffusque OffusquerCleChiffrement(const TypeDerivationSecretBBBE& ADerivation,
                                                        const TBytes& ACleMail);
  // The converse; RS_CleChiffrementIllisible when the secret does not open
  // it (or the stored text is damaged).
  static TBytes DesoffusquerCleChiffrement(const TypeDerivationSecretBBBE& ADerivation,
                                           const TypeMotDePasseOffusque& ACleChiffrement);
  static TBytes DesoffusquerCleChiffrement(const TypeMotDePasseOffusque& ASecret, const TypeLoginOffusque& AAdresse,
                                           const TypeMotDePasseOffusque& ACleChiffrement);

  // A secret answer as it is compared: trimmed of characters at or below
  // U+0020, then lower-cased in the user's locale.
  static TypeMotDePasseOffusque NormaliserReponse(const TypeMotDePasseOffusque& AReponse);
};

} // namespace Quorlin

// Values sealed for storage: "v2:" and the Base64 of a random nonce, the
// AES-256-GCM cipher text of the value and its tag, the element's name
// authenticated with it (a value moved under another name does not open).
// The key is 32 random bytes in a file only its owner reads, made on first
// use; a systemd credential of the same name takes its place.
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace Quorlin {

inline constexpr char16_t KPrefixeSecretChiffre[] = u"v2:";

class TCoffreSecrets {
public:
  // ANomCle: the key file's name, also the credential's.  AErreurCle: the
  // text of an unreadable key ("%s": the file and the reason).
  TCoffreSecrets(String ANomCle, const TChaineRessource& AErreurCle) : FNomCle(std::move(ANomCle)), FErreurCle(AErreurCle) {}

  // The folder of the key file; empty goes back to the default:
  // $STATE_DIRECTORY, else the user's XDG state folder under "quorlin".
  void DefinirDossier(const String& ADossier);
  // The key file used now: the credential when the unit has one.
  String CheminCle();

  // The stored text of AClair under the element ANom.  Raises when the key
  // cannot be read or made.
  String Chiffrer(StringView ANom, StringView AClair);
  // False, AClair untouched, when ATexte is not of the "v2:" form.  Raises
  // EConvertError(AErreur) on a damaged value or one sealed under another
  // name or key.
  bool Dechiffrer(StringView ANom, StringView ATexte, String& AClair, const String& AErreur);

  static bool EstChiffre(StringView ATexte) { return ATexte.starts_with(StringView(KPrefixeSecretChiffre)); }

private:
  String CheminCleSansVerrou();
  std::array<uint8_t, 32> Cle();

  const String FNomCle;
  const TChaineRessource& FErreurCle;
  std::mutex FVerrou;
  String FDossier;                                  // under FVerrou
  std::map<String, std::array<uint8_t, 32>> FCles;  // by file, under FVerrou
};

} // namespace Quorlin

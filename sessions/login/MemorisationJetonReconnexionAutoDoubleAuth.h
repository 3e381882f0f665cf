// Remembers, for a short time, the reconnection tokens handed to users who
// passed double authentication, so that an automatic reconnection is not asked
// for the second factor again.  Each token is accepted once.  Across a restart
// the memory goes through the file "JRDA.bin".
//
// Only the SHA-256 of each key (user and token) is kept, in memory and in the
// file: neither holds a token that could be presented.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"
#include "security/OffuscationMemoire.h"

#include <map>
#include <mutex>

namespace Quorlin {

inline constexpr char16_t NomFichierJetonsReconnexion[] = u"JRDA.bin";

class TMemorisationJetonReconnexionAutoDoubleAuth : public TObjet {
  QL_CLASSE(TMemorisationJetonReconnexionAutoDoubleAuth, TObjet)
public:
  // ADossier: a folder private to the controller (created 0700 when
  // missing); the file left by the previous run is loaded, then deleted.
  TMemorisationJetonReconnexionAutoDoubleAuth(int64_t ADelaiSecondesConservation, String ADossier,
                                              TypeHorlogeTicks AHorloge = &TickCountMs);
  // Saves the keys still valid.
  ~TMemorisationJetonReconnexionAutoDoubleAuth() override;

  // A key already present gets the new expiry.
  void AjouterJeton(StringView ACleUniqueUtilisateur, const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth);
  // True once for a key remembered and not expired; the key is then gone.
  bool EstUnJetonConnu(StringView ACleUniqueUtilisateur, const TypeMotDePasseOffusque& AJetonReconnexionDoubleAuth);

  // Writes the file (nothing when no key is left); failures are swallowed.
  void Sauvegarder();
  String CheminFichier() const;
  size_t NombreJetons();

  // The file's bytes for a list of stored keys, and the keys read back from
  // such bytes (those before any damage; duplicates once).
  static TBytes EncoderFichier(const std::vector<String>& ACles);
  static std::vector<String> DecoderFichier(const TBytes& AOctets);
  // What the memory and the file keep of a key.
  static String CleStockee(StringView ACleUniqueUtilisateur, const TypeMotDePasseOffusque& AJeton);

private:
  void Charger();
  void PurgerSansVerrou();

  std::mutex FVerrou;
  String FDossier;
  TypeHorlogeTicks FHorloge;
  std::map<String, int64_t> FMemorisation;  // stored key -> expiry tick
  int64_t FDelaiConservation;               // milliseconds
};

} // namespace Quorlin

// Temporary files and folders of a process, inside a working folder that
// several programs may share: each process works in a sub-folder named
// after its process identifier and, at start, removes the folders of
// processes that no longer run.  A small cache keeps generated files for a
// while under an identifier; a service deletes them once their time is up.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "common/foundation/ServiceQuorlin.h"
#include "foundation/Temps.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IFournisseurFichierTemporaireApplicatif : IInterface {
  QL_INTERFACE(IFournisseurFichierTemporaireApplicatif, IInterface, "{6F5AD178-1007-4963-ADCE-607F94EAE09D}")
  // A new name in the process folder, with AExtension (".tmp"…).  The file is
  // created empty (mode 0600) so that no other process can take the name.
  virtual String NomFichierTemporaire(const String& AExtension) = 0;
  // The cached file, or "" when unknown, expired or gone (then forgotten).
  virtual String FichierEnCache(const String& AIdentifiant) = 0;
  // A new folder (mode 0700), created.
  virtual String NouveauDossierTemporaire() = 0;
  // ADureeVie in seconds, 0 for no limit.  Replacing an identifier's file
  // deletes the former one.
  virtual void AjouterFichierEnCache(const String& AIdentifiant, const String& ANomFichier, uint32_t ADureeVie) = 0;
};

struct TypeFichierEnCache {
  String Identifiant;
  String NomFichierCache;
  int64_t TickcountMax = 0;  // tick count after which the file is expired
};

// Flags of Nettoyer.
inline constexpr uint32_t nftFichiersCacheExpires = 1;
inline constexpr uint32_t nftDossiersProcessusTermines = 2;
inline constexpr uint32_t nftDossierProcessus = 4;

inline constexpr const char16_t* KNomDossierTravailDefaut = u"Temp_Travail";

class TFournisseurFichierTemporaireApplicatif
    : public TImplemente<TObjetInterfacable, IFournisseurFichierTemporaireApplicatif> {
  QL_CLASSE(TFournisseurFichierTemporaireApplicatif, TObjetInterfacable)
public:
  // The working folder is the application-level folder's sub-folder
  // ANomDossier ("Temp_Travail" when empty).  The cleaning runs every
  // APeriodeNettoyage seconds from the main loop (ASurBouclePrincipale) or
  // at idle time.  AHorloge: the tick clock (tests move it).
  TFournisseurFichierTemporaireApplicatif(IDossierSpecial* ADossierSpecial, uint32_t APeriodeNettoyage,
                                          bool ASurBouclePrincipale, const String& ANomDossier = String(),
                                          TypeHorlogeTicks AHorloge = &TickCountMs);
  ~TFournisseurFichierTemporaireApplicatif() override;

  String NomFichierTemporaire(const String& AExtension) override;
  String FichierEnCache(const String& AIdentifiant) override;
  String NouveauDossierTemporaire() override;
  void AjouterFichierEnCache(const String& AIdentifiant, const String& ANomFichier, uint32_t ADureeVie) override;

  // Deletion errors are ignored; a cached file that stays is tried again.
  void Nettoyer(uint32_t ADrapeaux);

  const String& DossierTravail() const { return FDossierTravail; }
  const String& DossierProcessus() const { return FDossierProcessus; }
  IServiceQuorlin* ServiceNettoyage() const { return FServiceNettoyage.Get(); }
  int64_t Maintenant() const { return FHorloge(); }

  // A process runs: the current one, or one that signals can reach or that
  // we may not signal.
  static bool ProcessusEnCours(uint32_t APid);

private:
  String FDossierTravail;
  String FDossierProcessus;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IServiceQuorlin> FServiceNettoyage;
  uint32_t FIdentifiantProcessus;
  std::vector<TypeFichierEnCache> FCache;
  TypeHorlogeTicks FHorloge;
};

// Deletes the expired cached files of its provider, once per period.
class TServiceQuorlinNettoyageFichiersCache : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceQuorlinNettoyageFichiersCache, TServiceQuorlinNonReentrant)
public:
  TServiceQuorlinNettoyageFichiersCache(TFournisseurFichierTemporaireApplicatif* AFournisseur, int64_t APeriodeMs);
  bool Executer() override;

private:
  TFournisseurFichierTemporaireApplicatif* FFournisseur;  // not counted: the provider owns the service
  int64_t FPeriodeMs;
  int64_t FProchainNettoyage;
};

} // namespace Quorlin

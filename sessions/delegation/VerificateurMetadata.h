// Tells the administration services whether an identity provider's metadata
// address answers, without holding the request while the document comes:
// the first question about an address starts a download into a temporary
// file and answers "pending"; later questions get the outcome and the file,
// for ten minutes after the outcome arrived.
#pragma once

#include "application/DeclarationsServicesControleur.h"  // INotifMiseAJourFichier
#include "foundation/ObjetInterfacable.h"

#include <functional>
#include <vector>

namespace Quorlin {

struct IGestionnaireMiseAjourFichiers;
struct IFournisseurFichierTemporaireApplicatif;

struct IVerificateurMetadata : IInterface {
  QL_INTERFACE(IVerificateurMetadata, IInterface, "{8C5E2A17-4D93-4B0E-A6F1-2E9D7C3B5A86}")
  // False: still pending.  True: ASucces tells whether the document was
  // obtained, AFichier is its file when it was.
  virtual bool VerifierMetadata(const String& AUrl, bool& ASucces, String& AFichier) = 0;
};

// Outcomes are served that long after they arrived.
inline constexpr int64_t DureeResultatMetadataMs = 600000;
// The downloads under way and the outcomes kept, each at most.
inline constexpr size_t NombreMaxVerificationsMetadata = 1000;

// The identifier of an address: the MD5 of its UTF-8 text in the GUID's
// memory layout.  Exact: addresses that differ by case differ.
TGUID IdentifiantUrlMetadata(const String& AUrl);

class TVerificateurMetadata;

// A pending download's listener; it reports only its own address.
class TAbonneNotificationsMiseAJour : public TImplemente<TObjetInterfacable, INotifMiseAJourFichier> {
  QL_CLASSE(TAbonneNotificationsMiseAJour, TObjetInterfacable)
public:
  TAbonneNotificationsMiseAJour(const TGUID& AIdUrl, TVerificateurMetadata* AVerificateur)
      : FIdUrl(AIdUrl), FVerificateur(AVerificateur) {}
  void SurReponse(const TGUID& AIdentifiant, bool AAMettreAJour) override;
  void SurErreur(const TGUID& AIdentifiant, const String& AMessage) override;

private:
  TGUID FIdUrl;
  TVerificateurMetadata* FVerificateur;  // not counted: it withdraws its listeners
};

class TVerificateurMetadata : public TImplemente<TObjetInterfacable, IVerificateurMetadata> {
  QL_CLASSE(TVerificateurMetadata, TObjetInterfacable)
public:
  struct TypeResultat {
    TGUID IdUrl;
    bool Erreur = false;
    int64_t TickcountMax = 0;
  };
  struct TypeAbonneMaj {
    TGUID IdAppel;
    TRef<INotifMiseAJourFichier> Abonne;
  };

  // AService: kept for the start-up's sake, not used.  AHorloge: the
  // monotonic tick count in milliseconds (a test's clock).
  TVerificateurMetadata(IInterface* AService, IGestionnaireMiseAjourFichiers* AGestionnaireMiseAJourFichiers,
                        IFournisseurFichierTemporaireApplicatif* AFournisseurFichierTemporaire,
                        std::function<int64_t()> AHorloge = nullptr);
  // Withdraws the pending listeners, deletes the downloaded files.
  ~TVerificateurMetadata() override;

  // Only "http" and "https" addresses are fetched: another one fails at once.
  bool VerifierMetadata(const String& AUrl, bool& ASucces, String& AFichier) override;

  void EnregistrerResultat(const TGUID& AIdUrl, bool AErreur);
  size_t NombreAbonnements() const { return FAbonnes.size(); }
  size_t NombreResultats() const { return FResultats.size(); }

private:
  void Purger();
  void Oublier(const TGUID& AIdUrl);
  void Telecharger(const TGUID& AIdUrl, const String& AUrl);

  TRef<IInterface> FService;
  TRef<IGestionnaireMiseAjourFichiers> FGestionnaireMiseAJourFichiers;
  TRef<IFournisseurFichierTemporaireApplicatif> FFournisseurFichierTemporaire;
  std::vector<TypeAbonneMaj> FAbonnes;
  std::vector<TypeResultat> FResultats;
  std::function<int64_t()> FHorloge;
};

} // namespace Quorlin

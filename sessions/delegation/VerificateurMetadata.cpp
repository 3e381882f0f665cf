#include "sessions/delegation/VerificateurMetadata.h"

#include "application/FournisseurFichierTemporaireApplicatif.h"
#include "foundation/Temps.h"
#include "security/Hachage.h"
#include "application/DeclarationsServicesControleur.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <filesystem>

namespace Quorlin {

namespace DetailVerificateurMetadata {

void SupprimerFichierMetadata(const String& AChemin) {
  if (AChemin.empty()) return;
  std::error_code erreur;
  std::filesystem::remove(std::filesystem::path(U8(AChemin)), erreur);
}

bool EstUrlHttp(const String& AUrl) {
  auto commencePar = [&](StringView APrefixe) {
    if (AUrl.size() < APrefixe.size()) return false;
    for (size_t i = 0; i < APrefixe.size(); ++i)
      if (std::towlower(AUrl[i]) != APrefixe[i]) return false;
    return true;
  };
  return commencePar(u"http://") || commencePar(u"https://");
}

} // namespace DetailVerificateurMetadata

using namespace DetailVerificateurMetadata;

TGUID IdentifiantUrlMetadata(const String& AUrl) {
  const TBytes md5 = HacherTexteMD5(AUrl);
  TGUID r{};
  static_assert(sizeof(TGUID) == 16);
  std::memcpy(&r, md5.data(), sizeof r);
  return r;
}

void TAbonneNotificationsMiseAJour::SurReponse(const TGUID& AIdentifiant, bool) {
  if (AIdentifiant == FIdUrl && FVerificateur) FVerificateur->EnregistrerResultat(FIdUrl, false);
}

void TAbonneNotificationsMiseAJour::SurErreur(const TGUID& AIdentifiant, const String&) {
  if (AIdentifiant == FIdUrl && FVerificateur) FVerificateur->EnregistrerResultat(FIdUrl, true);
}

TVerificateurMetadata::TVerificateurMetadata(IInterface* AService,
                                             IGestionnaireMiseAjourFichiers* AGestionnaireMiseAJourFichiers,
                                             IFournisseurFichierTemporaireApplicatif* AFournisseurFichierTemporaire,
                                             std::function<int64_t()> AHorloge)
    : FService(AService), FGestionnaireMiseAJourFichiers(AGestionnaireMiseAJourFichiers),
      FFournisseurFichierTemporaire(AFournisseurFichierTemporaire),
      FHorloge(AHorloge ? std::move(AHorloge) : std::function<int64_t()>(&TickCountMs)) {}

TVerificateurMetadata::~TVerificateurMetadata() {
  for (const TypeAbonneMaj& a : FAbonnes) FGestionnaireMiseAJourFichiers->Desabonner(a.Abonne.Get());
  FAbonnes.clear();
  for (const TypeResultat& r : FResultats) {
    try {
      SupprimerFichierMetadata(FGestionnaireMiseAJourFichiers->GetCheminFichier(r.IdUrl));
      FGestionnaireMiseAJourFichiers->SupprimerFichier(r.IdUrl);
    } catch (...) {
    }
  }
}

void TVerificateurMetadata::Oublier(const TGUID& AIdUrl) {
  SupprimerFichierMetadata(FGestionnaireMiseAJourFichiers->GetCheminFichier(AIdUrl));
  FGestionnaireMiseAJourFichiers->SupprimerFichier(AIdUrl);
}

void TVerificateurMetadata::Purger() {
  const int64_t maintenant = FHorloge();
  auto perime = [&](const TypeResultat& R) { return R.TickcountMax < maintenant; };
  for (const TypeResultat& r : FResultats)
    if (perime(r)) Oublier(r.IdUrl);
  FResultats.erase(std::remove_if(FResultats.begin(), FResultats.end(), perime), FResultats.end());
}

bool TVerificateurMetadata::VerifierMetadata(const String& AUrl, bool& ASucces, String& AFichier) {
  ASucces = false;
  AFichier.clear();
  const TGUID id = IdentifiantUrlMetadata(AUrl);
  Purger();
  auto resultat = std::find_if(FResultats.begin(), FResultats.end(), [&](const auto& R) { return R.IdUrl == id; });
  if (resultat != FResultats.end()) {
    if (resultat->Erreur) return true;
    AFichier = FGestionnaireMiseAJourFichiers->GetCheminFichier(id);
    if (!AFichier.empty()) {
      ASucces = true;
      return true;
    }
  }
  // Nothing else is fetched on the controller's behalf, and a flood of
  // addresses does not grow without end: both fail at once.
  if (!EstUrlHttp(AUrl) || FAbonnes.size() >= NombreMaxVerificationsMetadata) return true;
  Telecharger(id, AUrl);
  return false;
}

void TVerificateurMetadata::Telecharger(const TGUID& AIdUrl, const String& AUrl) {
  TRef<INotifMiseAJourFichier> abonne(Nouveau<TAbonneNotificationsMiseAJour>(AIdUrl, this));
  FGestionnaireMiseAJourFichiers->Abonner(abonne.Get());
  FAbonnes.push_back({AIdUrl, abonne});
  const String fichier = FFournisseurFichierTemporaire->NomFichierTemporaire(String());
  FFournisseurFichierTemporaire->AjouterFichierEnCache(AIdUrl.EnChaine(), fichier,
                                                       static_cast<uint32_t>(DureeResultatMetadataMs / 1000));
  const size_t barre = fichier.find_last_of(u'/');
  const String dossier = barre == String::npos ? String() : fichier.substr(0, barre);
  const String nom = barre == String::npos ? fichier : fichier.substr(barre + 1);
  FGestionnaireMiseAJourFichiers->AjouterFichier(AIdUrl, nom, dossier, dossier, {AUrl}, false, false);
  // The provider creates the file empty: the manager takes it for a copy
  // already there and would fetch nothing; an address asked again is
  // fetched again too.
  if (!FGestionnaireMiseAJourFichiers->GetCheminFichier(AIdUrl).empty())
    FGestionnaireMiseAJourFichiers->ForcerTelechargement(AIdUrl);
}

void TVerificateurMetadata::EnregistrerResultat(const TGUID& AIdUrl, bool AErreur) {
  const int64_t limite = FHorloge() + DureeResultatMetadataMs;
  auto resultat = std::find_if(FResultats.begin(), FResultats.end(), [&](const auto& R) { return R.IdUrl == AIdUrl; });
  if (resultat != FResultats.end()) {
    resultat->Erreur = AErreur;
    resultat->TickcountMax = limite;
  } else {
    if (FResultats.size() >= NombreMaxVerificationsMetadata) {
      // The oldest outcome makes room.
      auto ancien = std::min_element(FResultats.begin(), FResultats.end(),
                                     [](const auto& A, const auto& B) { return A.TickcountMax < B.TickcountMax; });
      Oublier(ancien->IdUrl);
      FResultats.erase(ancien);
    }
    FResultats.push_back({AIdUrl, AErreur, limite});
  }
  // Keeps the listeners alive while the manager is still telling them.
  std::vector<TypeAbonneMaj> retires;
  for (auto it = FAbonnes.begin(); it != FAbonnes.end();)
    if (it->IdAppel == AIdUrl) {
      FGestionnaireMiseAJourFichiers->Desabonner(it->Abonne.Get());
      retires.push_back(std::move(*it));
      it = FAbonnes.erase(it);
    } else {
      ++it;
    }
}

} // namespace Quorlin

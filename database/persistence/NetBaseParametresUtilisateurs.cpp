// The per-user parameters of a persisted base: read after a read, saved with
// the base when a derived base has such parameters.  Missing, unreadable or
// empty parameters are not errors: the base initialises its defaults.
#include "database/persistence/NetBase.h"

#include "database/persistence/FichierNetBase.h"
#include "database/persistence/GestionnaireFluxPersonnalisationsUtilisateur.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/FabriqueProgression.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <memory>

namespace Quorlin {

namespace {

std::shared_ptr<TAccesDisqueMft> AccesDuFichier(IFichierNetBase* AFichier) {
  if (auto* fichier = dynamic_cast<TFichierNetBase*>(AFichier)) return fichier->AccesDisque();
  return AccesDisqueMftSysteme();
}

} // namespace

TRef<IResultat> TNetBase::InitialiserParametresUtilisateursAvecEvenement() {
  DeclencherEvenement(TypeEvenementNetBase::evt_InitialisationParametresUtilisateurs);
  return InitialiserParametresUtilisateurs();
}

void TNetBase::LireParametresUtilisateursDeFichier(uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                   uint8_t AProduitClient, IProgression* AProgression) {
  TBytes octets;
  try {
    TGestionnaireFluxPersonnalisationsUtilisateur gestionnaire(AccesDuFichier(FFichier.Get()));
    octets = gestionnaire.RecupererFlux(FNomFichier, AGenreUtilisateur, AIdentUtilisateur,
                                        static_cast<TypeProduitQuorlin>(AProduitClient));
  } catch (const std::exception&) {
    octets.clear();
  }
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(
      Nouveau<TBinaryFormatter>(TEncoding::UTF8(), new TBytesStream(std::move(octets)), true));
  LireParametresUtilisateursDepuisFormateur(formateur.get(), AProgression);
}

void TNetBase::LireParametresUtilisateursDepuisFormateur(IFormatter* AFormateur, IProgression* AProgression) {
  DebutLectureParametresUtilisateurs(AProgression);
  bool defauts = AFormateur->Flux()->Size() < 1;
  if (!defauts) {
    if (AProgression) AProgression->SetTexte(Res(RS_ChargementParametresUtilisateur));
    try {
      LireParametresUtilisateurs(AFormateur, AProgression);
    } catch (const std::exception&) {
      defauts = true;
    }
  }
  if (defauts) InitialiserParametresUtilisateursAvecEvenement();
  DeclencherEvenement(TypeEvenementNetBase::evt_FinLectureParametresUtilisateurs);
  FinLectureParametresUtilisateurs();
}

void TNetBase::SauverParametresUtilisateur(const String& ANomBase, uint8_t AGenreUtilisateur,
                                           uint32_t AIdentUtilisateur, uint8_t AProduitClient,
                                           IProgression* AProgression) {
  if (AProgression) AProgression->SetTexte(Res(RS_EnregistrementParametresUtilisateurs));
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> formateur(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    EcrireParametresUtilisateurs(formateur.get());
  }
  TGestionnaireFluxPersonnalisationsUtilisateur gestionnaire(AccesDuFichier(FFichier.Get()));
  gestionnaire.SauverFlux(flux.Bytes(), ANomBase, AGenreUtilisateur, AIdentUtilisateur,
                          static_cast<TypeProduitQuorlin>(AProduitClient));
}

} // namespace Quorlin

/*
 * Creates list columns and fills them from what a screen hands over, deleting a column whose
 * set-up raises. The factories allocate first, then go through Attacher, which links the grid and
 * may register the column, or through ConstruireIO, which takes titles and width from a display
 * utility found in the interface dictionary. In both, the grid link or the utility must be in
 * place before the steps that read it. Two small helpers copy edit parameters into and out of a
 * record.
 */
#include "ui/listframework/QLInfoColonneClientGraphique.h"

#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

namespace Quorlin {

// Two 4-byte integers, the key and two flags, padded to a multiple of four. A key type widened to
// four bytes would give 16 and stop the build here.
static_assert(sizeof(TypeInfosEdition) == 12, "TypeInfosEdition: two integers, the key and two flags");

TQLInfoColonneClientGraphique::~TQLInfoColonneClientGraphique() = default;

TQuorlinListe* TQLInfoColonneClientGraphique::GrilleDe(TQLCustomSkinListe* AListe) {
  return AListe ? AListe->Liste() : nullptr;
}

// Registration tests AGrille, not the column's own link: with a null AGrille, a column that finds
// its grid in AObjets is tied to it but stays unregistered. AjouterColonne stands outside the try,
// since deleting a column the grid already owns would free it twice.
void TQLInfoColonneClientGraphique::Attacher(TQLInfoColonneClientGraphique* AColonne, TQuorlinListe* AGrille,
                                             TDictionnaireObjetsColonne& AObjets, bool AInscrire) {
  try {
    // Set first: the objects only fill a link still empty.
    AColonne->ORVIKStringList = AGrille;
    AColonne->RecupererObjets(AObjets);
  } catch (...) {
    delete AColonne;
    throw;
  }
  // From here on the grid owns the column.
  if (AInscrire && AGrille) AGrille->AjouterColonne(AColonne);
}

// A null utility gives the defaults: empty titles, width 0, no picture. CreateUtil calls this
// before it allocates, so a getter that raises leaves no column behind.
TQLInfoColonneClientGraphique::TypeDescriptionUtilitaire
TQLInfoColonneClientGraphique::LireUtilitaire(IUtilitaireAffichageColonneStr* AUtilitaire, const String& ANom) {
  TypeDescriptionUtilitaire d;
  if (!AUtilitaire) return d;
  d.TitreCourt = AUtilitaire->GetTitreCourt(ANom);
  d.TitreLong = AUtilitaire->GetTitreLong(ANom);
  d.Largeur = AUtilitaire->GetLargeur(ANom);
  d.Hint = AUtilitaire->GetHintTitre(ANom);
  d.ToujoursVisible = AUtilitaire->GetToujoursVisible(ANom);
  d.Image = AUtilitaire->GetImageTitre(ANom);
  d.ChaineLargeurInitiale = AUtilitaire->GetChaineLargeurInitiale(ANom);
  return d;
}

TQLInfoColonneClientGraphique* TQLInfoColonneClientGraphique::ConstruireIO(TQLInfoColonneClientGraphique* AColonne,
                                                                          const String& ANom,
                                                                          TDictionnaireObjetsColonne& AObjets,
                                                                          TDictionnaireInterfacesColonne& AInterfaces) {
  try {
    AColonne->RecupererObjets(AObjets);
    AColonne->RecupererInterfaces(AInterfaces);
    // The qualified name bypasses virtual dispatch: this base version runs even if a descendant
    // overrides Initialiser.
    AColonne->TAbstractInfoColonneBase::Initialiser();
    AColonne->Nom = ANom;
    if (IUtilitaireAffichageColonneStr* u = AColonne->FUtilColStr.Get()) {
      const String court = u->GetTitreCourt(ANom);
      const String titreLong = u->GetTitreLong(ANom);
      // One title alone serves as both.
      AColonne->TitreCourt = court.empty() ? titreLong : court;
      AColonne->TitreLong = titreLong.empty() ? court : titreLong;
      AColonne->Largeur = u->GetLargeur(ANom);
      AColonne->FLargeurDefautDPI96 = AColonne->Largeur;
      AColonne->FDefaultHintCelluleTitre = u->GetHintTitre(ANom);
      AColonne->Autorisee = true;
      AColonne->FEditable = u->GetEditable(ANom);
      AColonne->ToujoursVisible = u->GetToujoursVisible(ANom);
      AColonne->FImage = u->GetImageTitre(ANom);
      AColonne->ChaineLargeurInitialeUC = u->GetChaineLargeurInitiale(ANom);
    }
  } catch (...) {
    delete AColonne;
    throw;
  }
  return AColonne;
}

TQLInfoColonneClientGraphique* TQLInfoColonneClientGraphique::CreateIO(const TClasse& AClasse, const String& ANom,
                                                                      TDictionnaireObjetsColonne& AObjets,
                                                                      TDictionnaireInterfacesColonne& AInterfaces) {
  // Tested before Creer: the ancestry check is what makes the static_cast below valid.
  if (!AClasse.InheritsFrom(Classe()) || !AClasse.PeutCreer()) return nullptr;
  auto* c = static_cast<TQLInfoColonneClientGraphique*>(AClasse.Creer());
  return c ? ConstruireIO(c, ANom, AObjets, AInterfaces) : nullptr;
}

void TQLInfoColonneClientGraphique::RecupererObjets(TDictionnaireObjetsColonne& AObjets) {
  TAbstractInfoColonne::RecupererObjets(AObjets);
  if (ORVIKStringList) return;
  // The key is the address of the class itself, so a list filed under a descendant's class is not
  // found. The value's type is checked before the cast.
  const auto it = AObjets.find(&TQLSkinListe::Classe());
  if (it == AObjets.end() || !Est<TQLSkinListe>(it->second)) return;
  ORVIKStringList = static_cast<TQLSkinListe*>(it->second)->Liste();
}

void TQLInfoColonneClientGraphique::RecupererInterfaces(TDictionnaireInterfacesColonne& AInterfaces) {
  // Being filed under the IID is not enough: an entry that does not answer Supports leaves
  // FUtilColStr as it was.
  const auto it = AInterfaces.find(IUtilitaireAffichageColonneStr::IID);
  if (it == AInterfaces.end()) return;
  if (TRef<IUtilitaireAffichageColonneStr> u = Supports<IUtilitaireAffichageColonneStr>(it->second)) FUtilColStr = u;
}

void TQLInfoColonneClientGraphique::InitialiserParametresEdition(TypeInfosEdition& AInfos, int32_t ACol, int32_t ARow,
                                                                 TypeToucheDeValidation AToucheFinale,
                                                                 bool AContinuerEdition, bool ATrier) {
  AInfos.Col = ACol;
  AInfos.Row = ARow;
  AInfos.ToucheFinale = AToucheFinale;
  AInfos.ContinuerEdition = AContinuerEdition;
  AInfos.Trier = ATrier;
}

void TQLInfoColonneClientGraphique::RestituerParametresEdition(TypeToucheDeValidation& AToucheFinale,
                                                               bool& AContinuerEdition,
                                                               const TypeInfosEdition& AInfos) {
  AToucheFinale = AInfos.ToucheFinale;
  AContinuerEdition = AInfos.ContinuerEdition;
}

} // namespace Quorlin

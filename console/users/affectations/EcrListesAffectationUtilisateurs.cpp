#include "console/users/affectations/EcrListesAffectationUtilisateurs.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "console/core/SaisirTexteSkin.h"
#include "console/users/affectations/SupContenuAffectationsUtilisateurs.h"
#include "console/users/affectations/SupContenuModelesUtilisateur.h"
#include "console/users/affectations/SupContenuServeurDonnees.h"
#include "foundation/DictionnaireExtensions.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace Quorlin {

namespace {

using O = TypeOptionListeSelec;

// The assignments list's options: several users chosen, removed or dragged.
const TypeOptionsListeSelec OptionsListeAffectations{O::cSelecAvecMultiSelection, O::cSelecSupprAvecInfoFantome,
                                                     O::cSelecDropAvecInfoFantome};
// The help sheets' glyph.
constexpr TypeCodeChar GlypheMonsieurFiche = 61736;

TQLSkinPanel* Panneau(TWinControl* AParent) {
  auto* p = Nouveau<TQLSkinPanel>(AParent);
  p->SetParent(AParent);
  return p;
}

TQLPanelTitre* Titre(TWinControl* AParent) {
  auto* t = Nouveau<TQLPanelTitre>(AParent);
  t->SetParent(AParent);
  t->SetAlign(alTop);
  return t;
}

TRef<IMonsieurFiche> MonsieurFiche() { return TSingletonDictionnaireExtensions::GetExtension<IMonsieurFiche>(true); }

} // namespace

TFicheListesAffectationUtilisateurs::TFicheListesAffectationUtilisateurs(
    TComponent* AOwner, IGestionBaseUtilisateurs* ABase, IInformationApplication* AInformationApplication,
    uint32_t ANumeroServeurDonnees)
    : THerite(AOwner), FBase(ABase), FInformationApplication(AInformationApplication),
      FNumeroServeurDonnees(ANumeroServeurDonnees) {
  PanelPrincipal = Panneau(this);
  PanelPrincipal->SetAlign(alClient);
  // Both say in their caption why nothing else shows.
  PanelPrincipal->SetShowCaption(true);
  PanelGauche = Panneau(PanelPrincipal);
  TitreListeProfils = Titre(PanelGauche);
  PanelDroit = Panneau(PanelPrincipal);
  PanelDroit->SetShowCaption(true);
  PanelTitreUtilisateurs = Titre(PanelDroit);
  PanelBoutons = Panneau(PanelDroit);
  PanelBoutons->SetAlign(alTop);
  PanelBoutons->SetHeight(ValeurAuDPI(30));
  PanelBoutons->SetTop(PanelTitreUtilisateurs->Top() + PanelTitreUtilisateurs->Height());
  ibtnAppliquerModele = Nouveau<TQLButton>(PanelBoutons);
  ibtnAppliquerModele->SetParent(PanelBoutons);
  ibtnAppliquerModele->OnClick = [this](TObjet*) { ibtnAppliquerModeleClick(); };
  ibtnCreerModele = Nouveau<TQLButton>(PanelBoutons);
  ibtnCreerModele->SetParent(PanelBoutons);
  ibtnCreerModele->OnClick = [this](TObjet*) { ibtnCreerModeleClick(); };
  BtnMonsieurFiche = Nouveau<TQLFlatBoutonImage>(PanelBoutons);
  BtnMonsieurFiche->SetParent(PanelBoutons);
  BtnMonsieurFiche->OnClick = [this](TObjet*) { BtnMonsieurFicheClick(); };
  PanelListe = Panneau(PanelDroit);
  PanelListe->SetAlign(alClient);
  PanelPrincipal->OnResize = [this](TObjet*) { PanelPrincipalPostResize(); };
  FormCreate();
}

TFicheListesAffectationUtilisateurs::~TFicheListesAffectationUtilisateurs() {
  // The lists go with the frame; their contents are ours.
  if (FListeAffectations) FListeAffectations->DetacherContenu();
  if (FListeServeurs) FListeServeurs->DetacherContenu();
}

TBaseXiUTI* TFicheListesAffectationUtilisateurs::Base() const { return FBase ? FBase->BaseXiUTI() : nullptr; }

bool TFicheListesAffectationUtilisateurs::EstServeurDeLaPage() const {
  TBaseXiUTI* base = Base();
  return base && FNumeroServeurDonnees != 0 && base->ServeurDonnees()->ArticleExiste(FNumeroServeurDonnees);
}

void TFicheListesAffectationUtilisateurs::FormCreate() {
  SetAlign(alClient);
  const TypeGenreApplicationQuorlin genre =
      FInformationApplication ? FInformationApplication->GetGenre() : TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva;
  const bool monoposte = genre == TypeGenreApplicationQuorlin::GAQ_Monoposte;
  PanelTitreUtilisateurs->SetCaption(u" " + Res(EcrAffectations_RS_AffectationUtilisateurs));
  PanelTitreUtilisateurs->SetIdentifiantAide(AideFicheAffectationUtilisateurs);
  PanelTitreUtilisateurs->SetBoutonAide(!monoposte);
  TitreListeProfils->SetCaption(u" " + Res(EcrAffectations_RS_Ruvuveres));

  ibtnAppliquerModele->SetCaption(Res(EcrAffectations_RS_AppliquerModele));
  ibtnCreerModele->SetCaption(Res(EcrAffectations_RS_CreerModele));
  ibtnAppliquerModele->SetLeft(0);
  ibtnAppliquerModele->SetTop(ValeurAuDPI(3));
  ibtnCreerModele->SetLeft(ibtnAppliquerModele->Left() + ibtnAppliquerModele->Width() + ValeurAuDPI(6));
  ibtnCreerModele->SetTop(ibtnAppliquerModele->Top());
  BtnMonsieurFiche->SetImageQuorFont(GlypheMonsieurFiche, clNone);
  BtnMonsieurFiche->SetBounds(ibtnCreerModele->Left() + ibtnCreerModele->Width() + ValeurAuDPI(6),
                              ibtnAppliquerModele->Top(), ValeurAuDPI(24), ValeurAuDPI(24));
  TRef<IMonsieurFiche> fiches = MonsieurFiche();
  PreparerBoutonAide(BtnMonsieurFiche, fiches.Get(), AideFicheModeleAffectation,
                     fiches ? fiches->TitreFiche(AideFicheModeleAffectation) : String());
  const bool boutons = !monoposte && genre != TypeGenreApplicationQuorlin::GAQ_Client;
  ibtnAppliquerModele->SetVisible(boutons);
  ibtnCreerModele->SetVisible(boutons);
  BtnMonsieurFiche->SetVisible(boutons);

  FListeServeurs = Nouveau<TListeSelec>(this, static_cast<IContainerListeSelec*>(this));
  FListeServeurs->Placer(PanelGauche, 0, TitreListeProfils->Top() + TitreListeProfils->Height() + ValeurAuDPI(5));
  FListeServeurs->DefinirColonnes({1}, {200}, {});
  FListeServeurs->SetNombreLignesFixes(1);

  FListeAffectations = Nouveau<TListeSelec>(this, static_cast<IContainerListeSelec*>(this));
  FListeAffectations->Placer(PanelListe, 0, 0);
  FListeAffectations->SetAlign(alClient);
  FListeAffectations->SetParentFont(true);
  FListeAffectations->SetNombreLignesFixes(1);
  FListeAffectations->DefinirColonnes({0, 1}, {150, 150}, {});
  FListeAffectations->DefinirColonnesEditables({0, 1}, {});
  FListeAffectations->SetMenuContextuel(
      [this](TQLPopupMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& AElements) {
        const std::vector<int32_t> elements = AElements;
        AMenu->AjouterElement(Res(EcrAffectations_RS_RetirerDuProfil), [this, AListe, elements](TObjet*) {
          if (FContenuAffectations) FContenuAffectations->RetirerDuProfil(AListe, elements);
          AListe->Actualiser(true);
        });
      });

  TBaseXiUTI* base = Base();
  if (!base) {
    Actualiser();
    return;
  }
  FContenuAffectations = std::make_unique<TContenuVN_AffectationsUtilisateurs>(FBase.Get());
  if (EstServeurDeLaPage()) {
    PanelGauche->SetVisible(false);
  } else {
    PanelGauche->SetVisible(true);
    TQuiUTI* qui = nullptr;
    if (TQuiUTI::TryGetQuiUTI(base->GetQui(), qui) && (qui->EstSuperAdministrateur() || qui->EstAdminBasePotentiel())) {
      FContenuServeurs = std::make_unique<TContenuSelecServeurDonnees>(FBase.Get(), std::vector<uint32_t>{});
      FListeServeurs->SetContenu(FContenuServeurs.get(), {});
    }
  }
  PanelPrincipalPostResize();
  Actualiser();
}

std::vector<uint32_t> TFicheListesAffectationUtilisateurs::ServeursChoisis() const {
  if (EstServeurDeLaPage()) return {FNumeroServeurDonnees};
  if (FContenuServeurs && FListeServeurs) return FContenuServeurs->ServeursSelectionnes(FListeServeurs);
  return {};
}

void TFicheListesAffectationUtilisateurs::ActiverBoutons(const std::vector<uint32_t>& AServeurs) {
  ibtnAppliquerModele->SetEnabled(!AServeurs.empty());
  ibtnCreerModele->SetEnabled(AServeurs.size() == 1);
  // A greyed button says why: no ruvuvere to choose, none chosen, or
  // several for a model that takes one's assignments.
  String raison;
  if (AServeurs.empty()) {
    bool liste = false;
    if (TBaseXiUTI* base = Base(); base && FContenuServeurs)
      for (uint32_t n : base->ServeurDonnees()->GetNumeros()) liste = liste || FContenuServeurs->EstServeurListe(n);
    raison = Res(liste ? EcrAffectations_RS_ChoisirRuvuvere : EcrAffectations_RS_AucunRuvuvereListe);
  }
  ibtnAppliquerModele->SetHint(raison);
  ibtnCreerModele->SetHint(AServeurs.size() > 1 ? Res(EcrAffectations_RS_UnSeulRuvuvere) : raison);
  for (TQLButton* b : {ibtnAppliquerModele, ibtnCreerModele}) b->SetShowHint(true);
}

void TFicheListesAffectationUtilisateurs::Actualiser() {
  if (FSuspendu) return;
  if (!Base() || !FContenuAffectations) {
    // Without a copy (or contents made without one) only the caption shows.
    PanelGauche->SetVisible(false);
    PanelDroit->SetVisible(false);
    PanelPrincipal->SetCaption(Res(EcrAffectations_RS_ConnexionNecessaire));
    return;
  }
  PanelDroit->SetVisible(true);
  PanelPrincipal->SetCaption(String());
  const std::vector<uint32_t> serveurs = ServeursChoisis();
  ActiverBoutons(serveurs);
  if (FContenuServeurs) FListeServeurs->Actualiser(true);
  if (!serveurs.empty() && !EstServeurDeLaPage()) {
    TypeServeurDonnees serveur;
    Base()->ServeurDonnees()->Lire(serveurs.front(), serveur);
    PanelTitreUtilisateurs->SetCaption(u" " + serveur.NomSysteme + u" : " +
                                       Res(EcrAffectations_RS_AffectationUtilisateurs));
  } else {
    PanelTitreUtilisateurs->SetCaption(u" " + Res(EcrAffectations_RS_AffectationUtilisateurs));
  }
  AfficherAffectations();
}

void TFicheListesAffectationUtilisateurs::SurChangementSelection(IListeSelec* AListe) {
  if (AListe && AListe->GetListe() == FListeServeurs) AfficherAffectations();
}

void TFicheListesAffectationUtilisateurs::AfficherAffectations() {
  if (FSuspendu || !FContenuAffectations) return;
  const std::vector<uint32_t> serveurs = ServeursChoisis();
  ActiverBoutons(serveurs);
  if (serveurs.size() == 1) {
    FContenuAffectations->FNumeroServeurDonnees = serveurs.front();
    if (EstServeurDeLaPage()) FContenuAffectations->FNumeroServeurConnecte = FNumeroServeurDonnees;
    if (FListeAffectations->Contenu() != FContenuAffectations.get())
      FListeAffectations->SetContenu(FContenuAffectations.get(), OptionsListeAffectations);
    else
      FListeAffectations->Actualiser(true);
    FListeAffectations->SetVisible(true);
    PanelListe->SetVisible(true);
    PanelDroit->SetCaption(String());
  } else {
    PanelDroit->SetCaption(Res(EcrAffectations_RS_SelectionnezRuvuvere));
    FListeAffectations->SetVisible(false);
    // The list's panel fills the right side: hidden with the list, it
    // leaves the caption in view.
    PanelListe->SetVisible(false);
  }
}

void TFicheListesAffectationUtilisateurs::ibtnAppliquerModeleClick() {
  TBaseXiUTI* base = Base();
  if (!base || !FContenuAffectations) return;
  uint32_t modele = 0;
  if (!ChoisirModeleUtilisateur(modele, FBase.Get())) return;
  if (PoserQuestionOuiNon(Res(EcrAffectations_RS_ConfirmerApplicationModele)) != KReponseOui) return;
  try {
    base->GetServiceServeurDonnees()->AppliquerUnModele(FContenuAffectations->FNumeroServeurDonnees, modele);
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(EcrAffectations_RS_ImpossibleAppliquerModele),
                          Res(EcrAffectations_RS_CreationImpossible));
  }
  FListeAffectations->Actualiser(true);
}

void TFicheListesAffectationUtilisateurs::ibtnCreerModeleClick() {
  TBaseXiUTI* base = Base();
  if (!base || !FContenuAffectations) return;
  TypeServeurDonnees serveur;
  if (!base->ServeurDonnees()->Lire(FContenuAffectations->FNumeroServeurDonnees, serveur)) return;
  String nom = Res(EcrAffectations_RS_Modele) + u" " + serveur.NomSysteme;
  if (!SaisirTexte(Res(EcrAffectations_RS_CreerUnModele), LongueurMaxNomModele, Res(EcrAffectations_RS_Nom), true, nom))
    return;
  try {
    TRef<IInterface> i = base->GetService(IServiceModeleServeurDonnees::IID);
    auto* service = dynamic_cast<IServiceModeleServeurDonnees*>(i.Get());
    uint32_t cree = 0;
    if (service) service->CreerDepuisServeurDonneesEtNom(FContenuAffectations->FNumeroServeurDonnees, Trim(nom), cree);
    if (cree == 0) AfficherMessageErreur(Res(EcrAffectations_RS_ModeleExisteDeja),
                                         Res(EcrAffectations_RS_CreationImpossible));
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(EcrAffectations_RS_ModeleExisteDeja), Res(EcrAffectations_RS_CreationImpossible));
  }
}

void TFicheListesAffectationUtilisateurs::BtnMonsieurFicheClick() {
  if (TRef<IMonsieurFiche> fiches = MonsieurFiche()) fiches->AfficherFiche(AideFicheModeleAffectation);
}

void TFicheListesAffectationUtilisateurs::PanelPrincipalPostResize() {
  PanelGauche->SetBounds(0, 0, ValeurAuDPI(250), PanelPrincipal->Height());
  // The right panel takes what the left one and the gap leave of the width.
  if (PanelGauche->Visible())
    PanelDroit->SetBounds(PanelGauche->Left() + PanelGauche->Width() + ValeurAuDPI(10), PanelGauche->Top(),
                          Width() - (PanelGauche->Width() + ValeurAuDPI(10)), PanelGauche->Height());
  else
    PanelDroit->SetBounds(0, PanelGauche->Top(), Width(), PanelGauche->Height());
  if (FListeServeurs)
    FListeServeurs->SetBounds(FListeServeurs->Left(), FListeServeurs->Top(), PanelGauche->Width(),
                              PanelDroit->Height() - FListeServeurs->Top() - ValeurAuDPI(6));
}

} // namespace Quorlin

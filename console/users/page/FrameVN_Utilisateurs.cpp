#include "console/users/page/FrameVN_Utilisateurs.h"

#include "console/settings/ParametresSecuriteMotDePasse.h"
#include "foundation/FinDePortee.h"

#include "application/TraitementDiffere.h"
#include "common/foundation/InformationApplication.h"
#include "console/users/affectations/EcrListesAffectationUtilisateurs.h"
#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"
#include "console/users/import/GestionImportUtilisateurs.h"
#include "console/users/profils/EcrListeProfilsUtilisateurs.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Onglets.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLPageControl.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/QuiUTI.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

namespace {

// The width of the border inside each tab.
constexpr int32_t BordureOnglet = 5;

TBaseXiUTI* BaseDe(IGestionBaseUtilisateurs* AGestionBase) { return AGestionBase ? AGestionBase->BaseXiUTI() : nullptr; }

// The screen filling its tab.
void Placer(TControl* AFiche, TTabSheet* AOnglet) {
  AFiche->SetParent(AOnglet);
  AFiche->SetAlign(alClient);
  AOnglet->SetTabVisible(true);
}

} // namespace

TFicheVNUtilisateurs::TFicheVNUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AGestionBase,
                                           IGestionDroitsFonctionnelsAdmin* AGestionDroits,
                                           IGestionParamsAffListeUtilisateurs* AParamsAffListe, uint8_t AOnglets,
                                           int32_t ANumeroServeurDonnees, IGestionImportUtilisateurs* AGestionImport,
                                           IPersistanceColonnes* APersonnalisationListe)
    : THerite(AOwner), GestionBaseUtilisateurs(AGestionBase),
      InformationApplication(TSingletonDictionnaireExtensions::GetExtension<IInformationApplication>(true)),
      ParamsAffListe(AParamsAffListe), PersonnalisationListe(APersonnalisationListe),
      NumeroServeurDonnees(ANumeroServeurDonnees), FGestionDroits(AGestionDroits), FGestionImport(AGestionImport),
      FOnglets(AOnglets) {
  SetName(u"FicheVNUtilisateurs");
  SetAlign(alClient);
  CreerComposants();
}

TFicheVNUtilisateurs::~TFicheVNUtilisateurs() { LibererFiches(); }

void TFicheVNUtilisateurs::CreerComposants() {
  LblMessage = Nouveau<TQLLabel>(this);
  LblMessage->SetName(u"LblMessage");
  LblMessage->SetParent(this);
  LblMessage->SetAlign(alClient);
  LblMessage->SetAlignment(taCenter);
  LblMessage->SetLayout(tlCenter);
  LblMessage->SetWordWrap(true);
  LblMessage->SetCaption(String());

  PageControlUtilisateurs = Nouveau<TQLPageControl>(this);
  PageControlUtilisateurs->SetName(u"PageControlUtilisateurs");
  PageControlUtilisateurs->SetParent(this);
  PageControlUtilisateurs->SetAlign(alClient);
  const auto onglet = [this](const char16_t* ANom) {
    auto* t = Nouveau<TTabSheet>(this);
    t->SetName(ANom);
    t->SetPageControl(PageControlUtilisateurs);
    t->Padding().SetBounds(BordureOnglet, BordureOnglet, BordureOnglet, BordureOnglet);
    t->SetTabVisible(false);
    return t;
  };
  TabSheetListe = onglet(u"TabSheetListe");
  TabSheetProfils = onglet(u"TabSheetProfils");
  TabSheetAffectations = onglet(u"TabSheetAffectations");
  TabSheetUtilisateursBase = onglet(u"TabSheetUtilisateursBase");
  PageControlUtilisateurs->OnChange = [this](TObjet*) { PageControlUtilisateursChange(); };
}

void TFicheVNUtilisateurs::AfterConstruction() {
  THerite::AfterConstruction();
  // A screen that raises ends the frame's making: Nouveau frees the frame
  // with the screens already built.
  if (FOnglets & KOngletListeUtilisateurs) {
    CreerFicheListe(FGestionImport.Get());
    if (FicheListe) Placer(FicheListe, TabSheetListe);
  }
  if (FOnglets & KOngletProfilsUtilisation) {
    TQui* qui = BaseDe(GestionBaseUtilisateurs.Get()) ? BaseDe(GestionBaseUtilisateurs.Get())->GetQui() : nullptr;
    FicheProfils = Nouveau<TFicheProfilsUtilisateurs>(this, GestionBaseUtilisateurs.Get(), FGestionDroits.Get(),
                                                      InformationApplication.Get(),
                                                      qui && qui->EstSuperAdministrateur());
    Placer(FicheProfils, TabSheetProfils);
  }
  if (FOnglets & KOngletAffectationProfils) {
    FicheAffectations = Nouveau<TFicheListesAffectationUtilisateurs>(
        this, GestionBaseUtilisateurs.Get(), InformationApplication.Get(), uint32_t(NumeroServeurDonnees));
    Placer(FicheAffectations, TabSheetAffectations);
  }
  if (FOnglets & KOngletUtilisateursBase) {
    CreerFicheUtilisateursBase();
    if (FicheUtilisateursBase) Placer(FicheUtilisateursBase, TabSheetUtilisateursBase);
  }
  InitialiserOnglets();
}

TFicheListeUtilisateurs* TFicheVNUtilisateurs::NouvelleFicheListe(IGestionParamsAffListeUtilisateurs* AParamsAffListe,
                                                                  IGestionImportUtilisateurs* AGestionImport,
                                                                  TypeRecuperationVersionListeUtilisateurs ARecuperation,
                                                                  IGestionTraitementDiffere* ATraitements) {
  auto* fiche = Nouveau<TFicheListeUtilisateurs>(this, GestionBaseUtilisateurs.Get(), AParamsAffListe,
                                                 NumeroServeurDonnees, InformationApplication.Get(), ATraitements,
                                                 PersonnalisationListe.Get(), ImportsListeUtilisateurs(AGestionImport),
                                                 std::move(ARecuperation));
  // The password column's title button: the password rules' window over
  // the same base, for the controller's administrative users.
  fiche->Contenu()->OuvrirParametresSecuriteMotDePasse = [base = GestionBaseUtilisateurs,
                                                          information = InformationApplication] {
    auto* regles = Nouveau<TFicheParametresSecuriteMotDePasse>(nullptr);
    TFinDePortee liberer([regles] { regles->Free(); });
    regles->Initialiser(base.Get(), information.Get(), TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    regles->ShowModal();
  };
  return fiche;
}

void TFicheVNUtilisateurs::CreerFicheListe(IGestionImportUtilisateurs* AGestionImport) {
  // Without a recovery treatment the list hides its panel.
  FicheListe = NouvelleFicheListe(ParamsAffListe.Get(), AGestionImport, {},
                                  TSingletonDictionnaireExtensions::GetExtension<IGestionTraitementDiffere>(true).Get());
}

void TFicheVNUtilisateurs::LibererFiches() {
  const auto liberer = [](auto*& AFiche) {
    if (AFiche) AFiche->Free();
    AFiche = nullptr;
  };
  liberer(FicheListe);
  liberer(FicheProfils);
  liberer(FicheAffectations);
  liberer(FicheUtilisateursBase);
}

void TFicheVNUtilisateurs::InitialiserOnglets() {
  if (!BaseDe(GestionBaseUtilisateurs.Get())) {
    PageControlUtilisateurs->SetVisible(false);
    LblMessage->SetCaption(Res(RS_ConnexionControleurNecessaire));
    return;
  }
  PageControlUtilisateurs->SetVisible(true);
  LblMessage->SetCaption(String());
  TabSheetListe->SetCaption(Res(RS_OngletListeUtilisateurs));
  TabSheetProfils->SetCaption(Res(RS_OngletProfilsUtilisation));
  TabSheetAffectations->SetCaption(Res(RS_OngletAffectationProfils));
  TabSheetUtilisateursBase->SetCaption(Res(RS_OngletUtilisateursBase));
  TTabSheet* active = TabSheetUtilisateursBase;
  for (TTabSheet* onglet : {TabSheetListe, TabSheetProfils, TabSheetAffectations})
    if (onglet->TabVisible()) {
      active = onglet;
      break;
    }
  PageControlUtilisateurs->SetActivePage(active);
  if (active == TabSheetListe && FicheListe) FicheListe->Actualiser();
  Actualiser();
}

void TFicheVNUtilisateurs::Actualiser() {
  if (TSingletonGestionSaisies::EstEnSaisie()) return;
  TTabSheet* active = PageControlUtilisateurs->ActivePage();
  if (active == TabSheetListe) {
    if (FicheListe) FicheListe->Actualiser();
  } else if (active == TabSheetProfils) {
    if (FicheProfils) FicheProfils->Actualiser();
  } else if (active == TabSheetAffectations) {
    if (FicheAffectations) FicheAffectations->Actualiser();
  } else if (active == TabSheetUtilisateursBase) {
    ActualiserFicheUtilisateursBase();
  }
}

void TFicheVNUtilisateurs::PageControlUtilisateursChange() { Actualiser(); }

} // namespace Quorlin

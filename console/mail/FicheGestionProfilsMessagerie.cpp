#include "console/mail/FicheGestionProfilsMessagerie.h"

#include "ui/base/QLLabel.h"

#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "console/mail/PlacementControles.h"
#include "platform/ihm/Canvas.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Format.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <algorithm>

namespace Quorlin {

namespace {

// What a new profile and the window's frame start from: port 587, 10 s.
TypeParametresSmtp ParametresSmtpParDefaut() {
  TypeParametresSmtp p;
  p.ConfigSmtp.PortTcpServeur = 587;
  p.ConfigSmtp.TimeOut = 10000;
  p.CompleterValeursParDefaut();
  return p;
}

// The record at a data row of the list (from 1), through the names' order.
int32_t LigneDeDonnees(TQuorlinListe* AGrille, int32_t ARow) { return ARow - AGrille->FixedRows() + 1; }

} // namespace

// --- TAffichageProfilMessagerie ---------------------------------------------------------------

// Names differing only in case are one name, as the controller's store
// counts them: the window refuses what the controller would.
TAffichageProfilMessagerie::TAffichageProfilMessagerie() {
  FIndexNom = CreerIndex(
      [](const TypeAffProfilMessagerie& A, const TypeAffProfilMessagerie& B, int32_t) {
        return CompareStr(AnsiUpperCase(A.Profil.Nom), AnsiUpperCase(B.Profil.Nom));
      },
      true);
}

uint32_t TAffichageProfilMessagerie::GetProfilALaPosition(int32_t APosition, TypeAffProfilMessagerie& AProfil) const {
  const std::vector<uint32_t> numeros = FIndexNom.GetNumeros();
  if (APosition < 1 || size_t(APosition) > numeros.size()) return 0;
  const uint32_t numero = numeros[size_t(APosition - 1)];
  AProfil = Lire(numero);
  return numero;
}

int32_t TAffichageProfilMessagerie::PositionDe(uint32_t ANumero) const {
  const std::vector<uint32_t> numeros = FIndexNom.GetNumeros();
  for (size_t i = 0; i < numeros.size(); ++i)
    if (numeros[i] == ANumero) return int32_t(i + 1);
  return 0;
}

// --- TInfoColProfilMessagerie -----------------------------------------------------------------

TInfoColProfilMessagerie* TInfoColProfilMessagerie::CreateCol(TFicheGestionProfilsMessagerie* AFiche,
                                                              TQLSkinListe* AListe, const String& ANom,
                                                              int32_t ALargeur) {
  TDictionnaireObjetsColonne objets;
  const String titre = Res(FicheGestionProfilsMessagerie_RS_TitreNomProfil);
  auto* c = CreateTitre<TInfoColProfilMessagerie>(AListe, objets, ANom, titre, titre, ALargeur, String(), true,
                                                  nullptr);
  c->FFiche = AFiche;
  return c;
}

void TInfoColProfilMessagerie::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect, TListOrvikDrawState) {
  TypeAffProfilMessagerie profil;
  if (!FFiche->Profils().GetProfilALaPosition(LigneDeDonnees(ORVIKStringList, ARow), profil)) return;
  TCanvas* canvas = ORVIKStringList->GetCanvasDessin();
  canvas->TextRect(ARect, ARect.Left + 4, ARect.Top + 2, profil.Profil.Nom);
}

void TInfoColProfilMessagerie::DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect,
                                                    TListOrvikDrawState AState) {
  TQLInfoColonneClientGraphique::DessinerCelluleTitre(ACol, ARow, ARect, AState);
}

void TInfoColProfilMessagerie::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                         bool& AContinuerEdition) {
  // The creation row stands above the data rows.
  const int32_t ligne = ORVIKStringList->FixedRows() >= 2 && ARow == ORVIKStringList->FixedRows() - 1
                            ? 0
                            : LigneDeDonnees(ORVIKStringList, ARow);
  FFiche->EditerNom(ligne);
  AContinuerEdition = false;
}

// --- TFicheGestionProfilsMessagerie -----------------------------------------------------------

void TFicheGestionProfilsMessagerie::GererProfils(IInformationApplication* AInformationApplication,
                                                  ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                  bool AModifiable, IServiceProfilsMessagerie* AService,
                                                  bool AAvecAnciennesVersionsTLS) {
  if (!AService) return;
  std::unique_ptr<TFicheGestionProfilsMessagerie> fiche(Nouveau<TFicheGestionProfilsMessagerie>(
      nullptr, AInformationApplication, ASessionsHttp, AAttente, AAvecAnciennesVersionsTLS));
  fiche->ChargerProfils(AService->RecupererListe());
  fiche->SetModifiable(AModifiable);
  if (fiche->ShowModal() == mrOk) fiche->AppliquerModifications(AService);
}

TFicheGestionProfilsMessagerie::TFicheGestionProfilsMessagerie(TComponent* AOwner,
                                                               IInformationApplication* AInformationApplication,
                                                               ISessionsClientsHttp* ASessionsHttp, IAttente* AAttente,
                                                               bool AAvecAnciennesVersionsTLS)
    : TQLSkinForm(AOwner, 1),
      FInformationApplication(AInformationApplication),
      FSessionsHttp(ASessionsHttp),
      FAttente(AAttente),
      FAvecAnciennesVersionsTLS(AAvecAnciennesVersionsTLS),
      FProfils(Nouveau<TAffichageProfilMessagerie>()) {
  // A table outlives its last reference unless told otherwise; the window's
  // reference is this one's only owner.
  FProfils->ConfierAuxReferences();
  SetName(u"FicheGestionProfilsMessagerie");
  SetPosition(poMainFormCenter);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);

  PanelBoutons = Nouveau<TQLSkinPanel>(this);
  PanelBoutons->SetParent(this);
  PanelBoutons->SetName(u"PanelBoutons");
  PanelBoutons->SetAlign(alBottom);
  PanelBoutons->SetHeight(ValeurAuDPI(40));
  // Right to left: Valider at the edge, Annuler beside it.
  BtnValider = Nouveau<TQLButton>(this);
  BtnValider->SetParent(PanelBoutons);
  BtnValider->SetName(u"BtnValider");
  PlacerBoutonDeBarre(BtnValider, 40);
  BtnValider->SetWidth(ValeurAuDPI(100));
  BtnValider->SetCaption(Res(FicheGestionProfilsMessagerie_RS_BoutonValider));
  BtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };
  BtnAnnuler = Nouveau<TQLButton>(this);
  BtnAnnuler->SetParent(PanelBoutons);
  BtnAnnuler->SetName(u"BtnAnnuler");
  PlacerBoutonDeBarre(BtnAnnuler, 40);
  BtnAnnuler->SetWidth(ValeurAuDPI(100));
  BtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  BtnAnnuler->SetCaption(Res(FicheGestionProfilsMessagerie_RS_BoutonAnnuler));

  PanelListe = Nouveau<TQLSkinPanel>(this);
  PanelListe->SetParent(this);
  PanelListe->SetName(u"PanelListe");
  PanelListe->SetAlign(alLeft);
  // Its places and sizes at the screen's dots per inch.
  PanelListe->SetWidth(ValeurAuDPI(250));
  PanelListe->SetBorderWidth(ValeurAuDPI(5));
  ListeProfils = Nouveau<TQLSkinListe>(this);
  ListeProfils->SetParent(PanelListe);
  ListeProfils->SetName(u"ListeProfils");
  ListeProfils->SetAlign(alClient);
  ListeProfils->SetShowHint(true);
  ListeProfils->LibelleCreationCourt = Res(FicheGestionProfilsMessagerie_RS_LibelleCreationCourt);
  ListeProfils->LibelleCreationLong = Res(FicheGestionProfilsMessagerie_RS_LibelleCreationProfilMessagerie);
  ListeProfils->SetFixedCols(0);
  ListeProfils->SetColCount(0);
  TInfoColProfilMessagerie::CreateCol(this, ListeProfils, u"Nom", 1);
  // The one column widened to fill the list, and again as the list grows.
  ListeProfils->OnResize = [this](TObjet*) {
    if (ListeProfils->ColCount() > 0)
      ListeProfils->SetColWidths(0, std::max(1, ListeProfils->Width() - ListeProfils->GetLargeurHorsColonnes()));
  };
  ListeProfils->OnResize(ListeProfils);
  ListeProfils->OnDragTitle = [this](TObjet*, int32_t, int32_t ARow) {
    return ListeProfilsSurAccederInfoFantome(LigneDeDonnees(ListeProfils->Liste(), ARow));
  };
  ListeProfils->SurRequeteCreation = [this](TObjet*, TListCoord) { return ListeProfilsSurRequeteCreation(); };
  ListeProfils->SurRequeteSelection = [this](TObjet*, TListCoord) { return ListeProfilsSurRequeteSelection(); };
  ListeProfils->SurSelection = [this](TObjet*) { ListeProfilsSurSelection(); };
  ListeProfils->SurSuppression = [this](TObjet*) { ListeProfilsSurSuppression(); };

  PanelParametres = Nouveau<TQLSkinPanel>(this);
  PanelParametres->SetParent(this);
  PanelParametres->SetName(u"PanelParametres");
  PanelParametres->SetAlign(alClient);
  LabelSelectionner = Nouveau<TQLLabel>(this);
  LabelSelectionner->SetParent(PanelParametres);
  LabelSelectionner->SetName(u"LabelSelectionner");
  LabelSelectionner->SetAlign(alClient);
  LabelSelectionner->SetAlignWithMargins(true);
  LabelSelectionner->Margins().SetBounds(ValeurAuDPI(40), ValeurAuDPI(8), ValeurAuDPI(40), ValeurAuDPI(8));
  LabelSelectionner->SetAlignment(taCenter);
  LabelSelectionner->SetLayout(tlCenter);
  LabelSelectionner->SetWordWrap(true);
  FFrameParametres = Nouveau<TFrameParametresMessagerie>(this, AInformationApplication, ASessionsHttp, AAttente,
                                                        ParametresSmtpParDefaut(), AAvecAnciennesVersionsTLS);
  FFrameParametres->SetParent(PanelParametres);
  SetClientHeight(FFrameParametres->Height() + PanelBoutons->Height());
  SetClientWidth(PanelListe->Width() + FFrameParametres->Width());
  FFrameParametres->SetAlign(alClient);
  FFrameParametres->SetVisible(false);

  SetCaption(Res(FicheGestionProfilsMessagerie_RS_TitreFenetre));
  OnShow = [this](TObjet*) { QLSkinFormArrondieShow(); };
}

TFicheGestionProfilsMessagerie::~TFicheGestionProfilsMessagerie() = default;

void TFicheGestionProfilsMessagerie::ChargerProfils(const TArrayProfilMessagerie& AProfils) {
  FProfils->Vider();
  for (const TypeProfilMessagerie& p : AProfils) {
    TypeAffProfilMessagerie a;
    a.Profil = p;
    a.Statut = TypeStatutModificationProfil::SMP_NonModifie;
    FProfils->Ajouter(a);
  }
  MajNombreLignes();
}

void TFicheGestionProfilsMessagerie::QLSkinFormArrondieShow() {
  if (FModifiable) {
    ListeProfils->SetOrvikOptions({TOrvikOption::AvecCreation, TOrvikOption::AvecSuppression,
                                   TOrvikOption::AvecModification});
    ListeProfils->SetFixedRows(2);
  } else {
    ListeProfils->SetOrvikOptions({});
    ListeProfils->SetFixedRows(1);
  }
  MajNombreLignes();
  PanelParametres->SetEnabled(FModifiable);
}

void TFicheGestionProfilsMessagerie::MajNombreLignes() {
  ListeProfils->SetRowCount(ListeProfils->FixedRows() + FProfils->FIndexNom.Count());
  AfficherInvitation();
}

void TFicheGestionProfilsMessagerie::AfficherInvitation() {
  if (!LabelSelectionner || !FFrameParametres) return;
  String texte = Res(FicheGestionProfilsMessagerie_RS_LibelleSelectionnerDansListe);
  // No profile yet: how to make one, where the window lets one be made.
  if (FProfils->FIndexNom.Count() == 0 && FModifiable)
    texte += u" " + Res(FicheGestionProfilsMessagerie_RS_OuCreezEnUn);
  LabelSelectionner->SetCaption(texte + u".");
  LabelSelectionner->SetVisible(!FFrameParametres->Visible());
}

int32_t TFicheGestionProfilsMessagerie::LigneSelectionnee() const {
  TQuorlinListe* grille = ListeProfils->Liste();
  return grille->NombreLignesSelectionnees() > 0 ? int32_t(grille->GetLigneSelectionnee(1)) : 0;
}

void TFicheGestionProfilsMessagerie::SelectionnerLigne(int32_t ARow) {
  TQuorlinListe* grille = ListeProfils->Liste();
  grille->ViderSelectionLignes();
  if (ARow > 0) grille->AjouterLigneSelection(uint32_t(ARow));
  ListeProfilsSurSelection();
}

String TFicheGestionProfilsMessagerie::ListeProfilsSurAccederInfoFantome(int32_t ARow) {
  TypeAffProfilMessagerie profil;
  return FProfils->GetProfilALaPosition(ARow, profil) ? profil.Profil.Nom : String();
}

void TFicheGestionProfilsMessagerie::ValiderFrame() {
  TypeAffProfilMessagerie profil;
  const uint32_t numero = FProfils->GetProfilALaPosition(LigneSelectionnee(), profil);
  if (!numero) return;
  const TypeConfigSmtp config = FFrameParametres->GetConfigSmtp();
  if (config.Equals(profil.Profil.ConfigSmtp)) return;
  profil.Profil.ConfigSmtp = config;
  if (profil.Statut != TypeStatutModificationProfil::SMP_Cree) profil.Statut = TypeStatutModificationProfil::SMP_Modifie;
  FProfils->Modifier(numero, profil);
}

bool TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteCreation() {
  ValiderFrame();
  return true;
}

bool TFicheGestionProfilsMessagerie::ListeProfilsSurRequeteSelection() {
  ValiderFrame();
  return true;
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurSelection() {
  TypeAffProfilMessagerie profil;
  const bool avec = FProfils->GetProfilALaPosition(LigneSelectionnee(), profil) != 0;
  FFrameParametres->SetVisible(avec);
  if (avec) FFrameParametres->SetConfigSmtp(profil.Profil.ConfigSmtp);
  AfficherInvitation();
}

void TFicheGestionProfilsMessagerie::ListeProfilsSurSuppression() {
  TypeAffProfilMessagerie profil;
  const uint32_t numero = FProfils->GetProfilALaPosition(LigneSelectionnee(), profil);
  if (numero) {
    // A profile made here never reached the controller.
    if (profil.Statut != TypeStatutModificationProfil::SMP_Cree)
      FIdentifiantsSupprimes.push_back(profil.Profil.Identifiant);
    FProfils->SupprimerArticle(numero);
    ListeProfils->Liste()->ViderSelectionLignes();
  }
  FFrameParametres->SetVisible(false);
  MajNombreLignes();
}

void TFicheGestionProfilsMessagerie::EditerNom(int32_t ARow) {
  String texte;
  if (ARow > 0) {
    TypeAffProfilMessagerie profil;
    if (!FProfils->GetProfilALaPosition(ARow, profil)) return;
    texte = profil.Profil.Nom;
  }
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlaceListe(ListeProfils->Liste(), KLongueurMaxNomProfil, true, false, nullptr, touche, texte))
    return;
  AppliquerNom(ARow, texte);
}

void TFicheGestionProfilsMessagerie::AppliquerNom(int32_t ARow, const String& ANom) {
  if (ANom.empty()) return;
  // What the frame holds goes to its profile first: the rows may move.
  ValiderFrame();
  bool reussi;
  int32_t selection = LigneSelectionnee();
  if (ARow == 0) {
    TypeAffProfilMessagerie nouveau;
    nouveau.Statut = TypeStatutModificationProfil::SMP_Cree;
    nouveau.Profil.Nom = ANom;
    nouveau.Profil.ConfigSmtp = ParametresSmtpParDefaut().ConfigSmtp;
    const uint32_t numero = FProfils->Ajouter(nouveau);
    reussi = numero != 0;
    if (reussi) selection = FProfils->PositionDe(numero);
  } else {
    TypeAffProfilMessagerie profil;
    const uint32_t numero = FProfils->GetProfilALaPosition(ARow, profil);
    if (!numero) return;
    const uint32_t selectionne = FProfils->GetProfilALaPosition(selection, profil);
    FProfils->GetProfilALaPosition(ARow, profil);
    profil.Profil.Nom = ANom;
    if (profil.Statut != TypeStatutModificationProfil::SMP_Cree) profil.Statut = TypeStatutModificationProfil::SMP_Modifie;
    reussi = FProfils->Modifier(numero, profil);
    if (selectionne) selection = FProfils->PositionDe(selectionne);
  }
  if (!reussi) AfficherMessageInformation(Res(FicheGestionProfilsMessagerie_RS_ProfilExisteDeja));
  // The row count refreshed, the selected profile kept in view.
  MajNombreLignes();
  TQuorlinListe* grille = ListeProfils->Liste();
  grille->ViderSelectionLignes();
  if (selection > 0) {
    grille->AjouterLigneSelection(uint32_t(selection));
    grille->MontrerSelection();
  }
  ListeProfilsSurSelection();
}

void TFicheGestionProfilsMessagerie::BtnValiderClick() {
  ValiderFrame();
  SetModalResult(mrOk);
}

void TFicheGestionProfilsMessagerie::AppliquerModifications(IServiceProfilsMessagerie* AService) {
  int32_t echecs = 0;
  String texte;
  auto echec = [&](const std::exception& AErreur) {
    ++echecs;
    texte += u"\r\n" + MessageException(AErreur);
  };
  // The first failed deletion ends the deletions.
  for (const String& identifiant : FIdentifiantsSupprimes) {
    try {
      AService->SupprimerProfil(identifiant);
    } catch (const std::exception& e) {
      echec(e);
      break;
    }
  }
  for (uint32_t numero : FProfils->Numeros()) {
    const TypeAffProfilMessagerie& a = FProfils->Donnees(numero);
    try {
      if (a.Statut == TypeStatutModificationProfil::SMP_Cree)
        AService->AjouterProfil(a.Profil);
      else if (a.Statut == TypeStatutModificationProfil::SMP_Modifie)
        AService->ModifierProfil(a.Profil.Identifiant, a.Profil);
    } catch (const std::exception& e) {
      echec(e);
    }
  }
  if (echecs > 0)
    AfficherMessageInformation(Format(Res(FicheGestionProfilsMessagerie_RS_ErreurModificationProfil), {echecs}) +
                               texte);
}

} // namespace Quorlin

#include "console/users/profils/EcrListeProfilsUtilisateurs.h"

#include "application/MessageSimple.h"
#include "console/users/profils/ContenuAutorisationUtilisateur.h"
#include "console/users/profils/EcrChoixStatutUtilisateur.h"
#include "console/users/profils/InfoColonneVNCategorieUtilisateur.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLSplitter.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/SaisieEnPlaceListe.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <algorithm>

namespace Quorlin {

namespace {

using GA = TypeGenreAutorisation;
using Col = TypeColListeProfilsUtilisateurs;

TypeUtilisateurCategorie CategorieDeGenre(GA AGenre) {
  switch (AGenre) {
    case GA::GA_Admin: return TypeUtilisateurCategorie::TUC_Admin;
    case GA::GA_Modif: return TypeUtilisateurCategorie::TUC_Modif;
    default: return TypeUtilisateurCategorie::TUC_Consult;
  }
}

String LibelleGenre(GA AGenre) {
  switch (AGenre) {
    case GA::GA_Admin: return Res(RS_Administrateur);
    case GA::GA_Modif: return Res(RS_Modifiant);
    default: return Res(RS_Consultant);
  }
}

// The default rights a profile of the kind receives, as stored.
TBytes DroitsParDefaut(GA AGenre) { return OctetsDeEnsembleDroitsFonctionnels(EnsembleDroitsParDefautGroupe(uint8_t(AGenre))); }

// The service errors the screen lets go: the refresh shows what the
// controller holds.
template <class F> bool Essayer(F&& AAppel) {
  try {
    AAppel();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The first column takes what the others leave of the list's width, once
// its frame, the lines between the columns and the vertical scroll bar
// when shown are set aside: the last column then ends inside the list.
void ElargirPremiereColonne(TQLSkinListe* AListe) {
  int32_t autres = 0;
  for (int32_t c = 1; c < AListe->ColCount(); ++c) autres += AListe->GetColWidths(c);
  const int32_t reste = AListe->Width() - AListe->GetLargeurHorsColonnes() - autres;
  if (AListe->ColCount() > 0 && reste > 20) AListe->SetColWidths(0, reste);
}

} // namespace

// --- TInfoColonneListeProfilsUtilisateurs -----------------------------------------------------

TInfoColonneListeProfilsUtilisateurs* TInfoColonneListeProfilsUtilisateurs::CreateCol(
    TFicheProfilsUtilisateurs* AFiche, TQLSkinListe* AListe, TypeColListeProfilsUtilisateurs AColonne,
    int32_t ALargeur, const String& ADefaultHintCelluleTitre) {
  static const TChaineRessource* const titres[] = {&EcrListeProfils_RS_Nom, &RS_Adm, &RS_Mod, &RS_Cons};
  TDictionnaireObjetsColonne objets;
  const String titre = Res(*titres[size_t(AColonne)]);
  auto* c = CreateTitre<TInfoColonneListeProfilsUtilisateurs>(AListe, objets, IntToStr(int32_t(AColonne)), titre,
                                                             titre, ALargeur, ADefaultHintCelluleTitre, true, nullptr);
  c->SetEditable(true);
  c->FFiche = AFiche;
  c->FColonne = AColonne;
  return c;
}

void TInfoColonneListeProfilsUtilisateurs::DessinerCellule(int32_t, int32_t ARow, const TRect& ARect,
                                                           TListOrvikDrawState AState) {
  FFiche->DessinerCelluleProfil(FColonne, ARow, ARect, AState);
}

void TInfoColonneListeProfilsUtilisateurs::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation&,
                                                                     bool& AContinuerEdition) {
  AContinuerEdition = false;
  switch (FColonne) {
    case Col::c1_Liste: FFiche->EditerNom(ARow); break;
    case Col::c2_Liste: FFiche->ChangerGenre(ARow, GA::GA_Admin); break;
    case Col::c3_Liste: FFiche->ChangerGenre(ARow, GA::GA_Modif); break;
    case Col::c4_Liste: FFiche->ChangerGenre(ARow, GA::GA_Consult); break;
  }
}

// --- TFicheProfilsUtilisateurs ----------------------------------------------------------------

TFicheProfilsUtilisateurs::TFicheProfilsUtilisateurs(TComponent* AOwner, IGestionBaseUtilisateurs* AAccesBase,
                                                     IGestionDroitsFonctionnelsAdmin* AGestionDroitsFonctionnels,
                                                     IInformationApplication* AInformationApplication,
                                                     bool AEstSuperAdministrateur)
    : TQLSkinFrame(AOwner),
      FAccesBase(AAccesBase),
      FGestionDroitsFonctionnels(AGestionDroitsFonctionnels),
      FInformationApplication(AInformationApplication),
      FEstSuperAdministrateur(AEstSuperAdministrateur) {
  SetName(u"FicheProfilsUtilisateurs");
  FormCreate();
}

TFicheProfilsUtilisateurs::~TFicheProfilsUtilisateurs() {
  if (ListeDroits) ListeDroits->DetacherContenu();
}

void TFicheProfilsUtilisateurs::FormCreate() {
  auto panneau = [this](TWinControl* AParent, const String& ANom, TAlign AAlign) {
    auto* p = Nouveau<TQLSkinPanel>(this);
    p->SetParent(AParent);
    p->SetName(ANom);
    p->SetAlign(AAlign);
    return p;
  };
  FImageCoche = GetImageCache(u"CocheVerte");
  PanelPrincipal = panneau(this, u"PanelPrincipal", alClient);
  PanelGauche = panneau(PanelPrincipal, u"PanelGauche", alLeft);
  PanelGauche->SetWidth(ValeurAuDPI(260));
  Splitter = Nouveau<TQLSplitter>(this);
  Splitter->SetParent(PanelPrincipal);
  Splitter->SetName(u"Splitter");
  Splitter->SetAlign(alLeft);
  Splitter->SetLeft(PanelGauche->Width());
  PanelDroit = panneau(PanelPrincipal, u"PanelDroit", alClient);
  // What the empty right side says while no profile is chosen (or why the
  // profiles chosen cannot be shown together), in its middle.
  PanelDroit->SetShowCaption(true);
  PanelDroit->SetCaption(Res(RS_ChoisirProfil));

  TitreListeProfils = Nouveau<TQLPanelTitre>(this);
  TitreListeProfils->SetParent(PanelGauche);
  TitreListeProfils->SetName(u"TitreListeProfils");
  TitreListeProfils->SetAlign(alTop);
  TitreListeProfils->SetBoutonAide(true);
  TitreListeProfils->SetCaption(u" " + Res(RS_ProfilsUtilisation));
  ListeProfilsUtilisateurs = Nouveau<TQLSkinListe>(this);
  ListeProfilsUtilisateurs->SetParent(PanelGauche);
  ListeProfilsUtilisateurs->SetName(u"ListeProfilsUtilisateurs");
  ListeProfilsUtilisateurs->SetAlign(alClient);
  ListeProfilsUtilisateurs->SetShowHint(true);
  // The kinds' short titles read whole in their hints.
  ListeProfilsUtilisateurs->ShowHintTitre = true;
  ListeProfilsUtilisateurs->SetFixedCols(0);
  ListeProfilsUtilisateurs->SetColCount(0);
  ListeProfilsUtilisateurs->SetOrvikOptions({TOrvikOption::AvecMultiSelec, TOrvikOption::AvecCreation,
                                             TOrvikOption::AvecSuppression, TOrvikOption::AvecModification});
  ListeProfilsUtilisateurs->SetFixedRows(2);
  ListeProfilsUtilisateurs->LibelleCreationCourt = Res(RS_Nouveau);
  ListeProfilsUtilisateurs->LibelleCreationLong = Res(RS_CreerProfil);
  TInfoColonneListeProfilsUtilisateurs::CreateCol(this, ListeProfilsUtilisateurs, Col::c1_Liste, 150, String());
  TInfoColonneListeProfilsUtilisateurs::CreateCol(this, ListeProfilsUtilisateurs, Col::c2_Liste, 35,
                                                  Res(RS_Administrateur));
  TInfoColonneListeProfilsUtilisateurs::CreateCol(this, ListeProfilsUtilisateurs, Col::c3_Liste, 35,
                                                  Res(RS_Modifiant));
  TInfoColonneListeProfilsUtilisateurs::CreateCol(this, ListeProfilsUtilisateurs, Col::c4_Liste, 35,
                                                  Res(RS_Consultant));
  // The kinds' columns as wide as their widest title in the titles' font,
  // a cell's margin on each side.
  {
    TQuorlinListe* grille = ListeProfilsUtilisateurs->Liste();
    grille->AppliquerPoliceTitre();
    int32_t largeur = 0;
    for (const TChaineRessource* titre : {&RS_Adm, &RS_Mod, &RS_Cons})
      largeur = std::max(largeur, grille->GetCanvasDessin()->TextWidth(Res(*titre)));
    largeur += 2 * grille->MargeCellule();
    for (int32_t c = 1; c < ListeProfilsUtilisateurs->ColCount(); ++c)
      ListeProfilsUtilisateurs->SetColWidths(c, std::max(ListeProfilsUtilisateurs->GetColWidths(c), largeur));
  }
  ListeProfilsUtilisateurs->OnDragTitle = [this](TObjet*, int32_t, int32_t) {
    return ListeProfilsUtilisateursSurAccederInfoFantome();
  };
  ListeProfilsUtilisateurs->SurRequeteModification = [this](TObjet*, TListCoord ACoord) {
    return ListeProfilsUtilisateursSurRequeteModification(ACoord.Y);
  };
  ListeProfilsUtilisateurs->SurRequeteSuppression = [this](TObjet*, TListCoord ACoord) {
    return ListeProfilsUtilisateursSurRequeteSuppression(ACoord.Y);
  };
  ListeProfilsUtilisateurs->SurSelection = [this](TObjet*) { ListeProfilsUtilisateursSurSelection(); };
  ListeProfilsUtilisateurs->OnResize = [this](TObjet*) { ElargirPremiereColonne(ListeProfilsUtilisateurs); };
  ListeProfilsUtilisateurs->SurSuppression = [this](TObjet*) { ListeProfilsUtilisateursSurSuppression(); };

  PanelTitreAutorisations = Nouveau<TQLPanelTitre>(this);
  PanelTitreAutorisations->SetParent(PanelDroit);
  PanelTitreAutorisations->SetName(u"PanelTitreAutorisations");
  PanelTitreAutorisations->SetAlign(alTop);
  PanelTitreAutorisations->SetBoutonAide(true);
  // Neutral until a profile is chosen: it names the profile then.
  PanelTitreAutorisations->SetCaption(u" " + Res(RS_AutorisationsDuProfil));
  PanelDetailsAutorisations = panneau(PanelDroit, u"PanelDetailsAutorisations", alClient);

  ListeCategorie = Nouveau<TQLSkinListe>(this);
  ListeCategorie->SetParent(PanelDetailsAutorisations);
  ListeCategorie->SetName(u"ListeCategorie");
  ListeCategorie->SetAlign(alLeft);
  ListeCategorie->SetWidth(160);
  ListeCategorie->SetFixedCols(0);
  ListeCategorie->SetColCount(0);
  ListeCategorie->SetOrvikOptions({});
  ListeCategorie->SetFixedRows(1);
  TInfoColonneVNCategorieUtilisateur::Create(ListeCategorie, 132);
  ListeCategorie->SurSelection = [this](TObjet*) { ListeCategorieSurSelection(); };

  GBDeconnexionAutomatique = Nouveau<TQLGroupBox>(this);
  GBDeconnexionAutomatique->SetParent(PanelDetailsAutorisations);
  GBDeconnexionAutomatique->SetName(u"GBDeconnexionAutomatique");
  GBDeconnexionAutomatique->SetAlign(alBottom);
  GBDeconnexionAutomatique->SetHeight(50);
  GBDeconnexionAutomatique->SetCaption(Res(RS_DeconnexionAutomatique));
  // The sentence cut around its number: the box says the start, the
  // label the end.
  const String texte = Res(RS_TexteDeconnexion);
  const size_t coupure = texte.find(u" %d ");
  CBDeconnexionAutomatique = Nouveau<TQLCheckBox>(this);
  CBDeconnexionAutomatique->SetParent(GBDeconnexionAutomatique);
  CBDeconnexionAutomatique->SetName(u"CBDeconnexionAutomatique");
  CBDeconnexionAutomatique->SetAllowGrayed(true);
  CBDeconnexionAutomatique->SetBounds(10, 20, 470, 20);
  CBDeconnexionAutomatique->SetCaption(coupure == String::npos ? texte : texte.substr(0, coupure));
  CBDeconnexionAutomatique->OnClick = [this](TObjet*) { CBDeconnexionAutomatiqueClick(); };
  EditDelaiDeconnexion = Nouveau<TQLPanelEdit>(this);
  EditDelaiDeconnexion->SetParent(GBDeconnexionAutomatique);
  EditDelaiDeconnexion->SetName(u"EditDelaiDeconnexion");
  EditDelaiDeconnexion->SetBounds(485, 18, 50, 21);
  EditDelaiDeconnexion->OnClick = [this](TObjet*) { EditDelaiDeconnexionEdit(); };
  LabelFinDeconnexionAutomatique = Nouveau<TQLLabel>(this);
  LabelFinDeconnexionAutomatique->SetParent(GBDeconnexionAutomatique);
  LabelFinDeconnexionAutomatique->SetName(u"LabelFinDeconnexionAutomatique");
  LabelFinDeconnexionAutomatique->SetBounds(540, 22, 60, 17);
  LabelFinDeconnexionAutomatique->SetCaption(coupure == String::npos ? String() : texte.substr(coupure + 3));
  LabelFinDeconnexionAutomatique->OnClick = [this](TObjet*) { LabelFinDeconnexionAutomatiqueClick(); };
  GBDeconnexionAutomatique->SetVisible(true);

  PanelAutorisation = panneau(PanelDetailsAutorisations, u"PanelAutorisation", alClient);
  FContenuDroits = std::make_unique<TContenuAutorisationUtilisateur>(FInformationApplication.Get(),
                                                                    FEstSuperAdministrateur);
  FContenuDroits->SetImages(GetImageCache(u"infos"), GetImageCache(u"AttentionPetit"),
                            GetImageCache(u"IdentificationApplicationServeurHttpVN"));
  ListeDroits = Nouveau<TListeSelec>(this, nullptr);
  ListeDroits->SetName(u"FFrame");
  ListeDroits->SetParent(PanelAutorisation);
  ListeDroits->SetAlign(alClient);
  ListeDroits->DefinirColonnes({0}, {200}, {});
  ListeDroits->SetNombreLignesFixes(1);
  ListeDroits->SetContenu(FContenuDroits.get(),
                          {TypeOptionListeSelec::cSelecAvecMultiSelection, TypeOptionListeSelec::cSelecAvecCheck});

  auto* menu = Nouveau<TQLPopupMenu>(this);
  menu->OnPopup = [this](TObjet*) { ConstruireMenu(); };
  ListeProfilsUtilisateurs->Liste()->PopupMenu = menu;
  Actualiser();
}

TBaseXiUTI* TFicheProfilsUtilisateurs::Base() const { return FAccesBase ? FAccesBase->BaseXiUTI() : nullptr; }

bool TFicheProfilsUtilisateurs::LireProfil(uint32_t AProfil, TypeGroupeUtilisateurs& AProfilLu) const {
  return Base() && AProfil != 0 && Base()->GroupeUtilisateurs()->Lire(AProfil, AProfilLu);
}

bool TFicheProfilsUtilisateurs::AvecAffectations(uint32_t AProfil) const {
  return Base() && !Base()->AffectationUtilisateur()->NumerosParGroupe(AProfil).empty();
}

bool TFicheProfilsUtilisateurs::EstDernierAdmin(uint32_t AProfil) const {
  if (!Base()) return false;
  const std::vector<uint32_t> admins = Base()->GroupeUtilisateurs()->NumerosParAutorisation(GA::GA_Admin);
  return admins.size() == 1 && admins.front() == AProfil;
}

uint32_t TFicheProfilsUtilisateurs::ProfilDeRang(int32_t ARang) const {
  if (!Base()) return 0;
  const std::vector<uint32_t> profils = Base()->GroupeUtilisateurs()->NumerosParNom();
  return ARang >= 1 && size_t(ARang) <= profils.size() ? profils[size_t(ARang - 1)] : 0;
}

int32_t TFicheProfilsUtilisateurs::RangDeProfil(uint32_t AProfil) const {
  if (!Base()) return 0;
  const std::vector<uint32_t> profils = Base()->GroupeUtilisateurs()->NumerosParNom();
  const auto it = std::find(profils.begin(), profils.end(), AProfil);
  return it == profils.end() ? 0 : int32_t(it - profils.begin()) + 1;
}

uint32_t TFicheProfilsUtilisateurs::ProfilDeLigne(int32_t ARow) const {
  return ProfilDeRang(ARow - ListeProfilsUtilisateurs->FixedRows() + 1);
}

int32_t TFicheProfilsUtilisateurs::LigneDeProfil(uint32_t AProfil) const {
  const int32_t rang = RangDeProfil(AProfil);
  return rang == 0 ? -1 : rang + ListeProfilsUtilisateurs->FixedRows() - 1;
}

std::vector<uint32_t> TFicheProfilsUtilisateurs::ProfilsDesLignesSelectionnees() const {
  std::vector<uint32_t> r;
  TQuorlinListe* grille = ListeProfilsUtilisateurs->Liste();
  for (int32_t i = 1; i <= grille->NombreLignesSelectionnees(); ++i)
    if (const uint32_t p = ProfilDeRang(int32_t(grille->GetLigneSelectionnee(i)))) r.push_back(p);
  return r;
}

void TFicheProfilsUtilisateurs::SelectionnerProfils(const std::vector<uint32_t>& AProfils) {
  TQuorlinListe* grille = ListeProfilsUtilisateurs->Liste();
  grille->ViderSelectionLignes();
  for (uint32_t p : AProfils)
    if (const int32_t rang = RangDeProfil(p)) grille->AjouterLigneSelection(uint32_t(rang));
  ListeProfilsUtilisateursSurSelection();
}

void TFicheProfilsUtilisateurs::Actualiser() {
  if (!Base()) return;
  TXiGroupeUtilisateurs* profils = Base()->GroupeUtilisateurs();
  ListeProfilsUtilisateurs->SetRowCount(ListeProfilsUtilisateurs->FixedRows() + int32_t(profils->GetNumeros().size()));
  std::erase_if(FProfilsSelectionnes, [&](uint32_t p) {
    TypeGroupeUtilisateurs lu;
    return !profils->Lire(p, lu);
  });
  PanelDetailsAutorisations->SetVisible(!FProfilsSelectionnes.empty());
  TypeGroupeUtilisateurs premier;
  if (!FProfilsSelectionnes.empty() && profils->Lire(FProfilsSelectionnes.front(), premier)) {
    const String genre = Res(RS_Type) + u" " + LibelleGenre(premier.Autorisations);
    if (FProfilsSelectionnes.size() == 1)
      PanelTitreAutorisations->SetCaption(u" " + Res(RS_AutorisationsDuProfil) + u" \"" + premier.Nom + u"\" - " +
                                          genre);
    else
      PanelTitreAutorisations->SetCaption(u" " + Res(RS_AutorisationsDuProfil) + u" - " +
                                          IntToStr(int32_t(FProfilsSelectionnes.size())) + u" " +
                                          Res(RS_ProfilsSelectionnes) + u" - " + genre);
    TInfoColonneVNCategorieUtilisateur::SetCategorie(CategorieDeGenre(premier.Autorisations));
    ListeCategorie->SetRowCount(ListeCategorie->FixedRows() + TInfoColonneVNCategorieUtilisateur::GetNbElement());
    ActualiserDeconnexionAutomatique();
  } else {
    PanelTitreAutorisations->SetCaption(u" " + Res(RS_AutorisationsDuProfil));
  }
  ElargirPremiereColonne(ListeProfilsUtilisateurs);
  ElargirPremiereColonne(ListeCategorie);
  ListeProfilsUtilisateurs->Invalidate();
  ListeCategorie->Invalidate();
}

void TFicheProfilsUtilisateurs::ActualiserDeconnexionAutomatique() {
  FActualisationEnCours = true;
  int32_t avec = -1;
  int64_t delai = -1;
  bool delaisDifferents = false;
  for (uint32_t p : FProfilsSelectionnes) {
    TypeGroupeUtilisateurs profil;
    if (!LireProfil(p, profil)) continue;
    const int32_t a = profil.DeconnexionAuto ? 1 : 0;
    avec = avec < 0 ? a : (avec == a ? avec : 2);
    if (delai < 0)
      delai = profil.DelaiDeconnexion;
    else if (delai != int64_t(profil.DelaiDeconnexion))
      delaisDifferents = true;
  }
  CBDeconnexionAutomatique->SetState(avec == 1 ? cbChecked : avec == 2 ? cbGrayed : cbUnchecked);
  EditDelaiDeconnexion->SetEnabled(avec == 1);
  FTexteDelai = delaisDifferents ? String(u"xxx") : IntToStr(int32_t(std::max<int64_t>(delai, 0) / 60));
  EditDelaiDeconnexion->SetCaption(FTexteDelai);
  FActualisationEnCours = false;
}

void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSelection() {
  FProfilsSelectionnes.clear();
  PanelDroit->SetCaption(Res(RS_ChoisirProfil));
  bool genreConnu = false;
  GA genre = GA::GA_Admin;
  for (uint32_t p : ProfilsDesLignesSelectionnees()) {
    TypeGroupeUtilisateurs profil;
    if (!LireProfil(p, profil)) continue;
    if (genreConnu && profil.Autorisations != genre) {
      FProfilsSelectionnes.clear();
      PanelDroit->SetCaption(Res(RS_TypesDifferents));
      break;
    }
    genre = profil.Autorisations;
    genreConnu = true;
    FProfilsSelectionnes.push_back(p);
  }
  if (FProfilsSelectionnes.empty()) {
    Actualiser();
    return;
  }
  ListeCategorie->Liste()->ViderSelectionLignes();
  Actualiser();
  const TypeGenreSection section = GenreSectionDeGenreAutorisation(genre);
  int32_t position = TCatalogueAutorisations::SectionDeCategorie(section, FCategorieCourante);
  if (position < 0) {
    FCategorieCourante = TypeCategorie::GroupeTravail;
    position = 0;
  }
  SelectionnerCategorie(position + 1);
}

// ALigne: the data row, from 1.
void TFicheProfilsUtilisateurs::SelectionnerCategorie(int32_t ALigne) {
  ListeCategorie->Liste()->ViderSelectionLignes();
  ListeCategorie->Liste()->AjouterLigneSelection(uint32_t(ALigne));
  ListeCategorieSurSelection();
}

void TFicheProfilsUtilisateurs::ListeCategorieSurSelection() {
  TypeGroupeUtilisateurs premier;
  if (FProfilsSelectionnes.empty() || !LireProfil(FProfilsSelectionnes.front(), premier)) return;
  TQuorlinListe* grille = ListeCategorie->Liste();
  if (grille->NombreLignesSelectionnees() == 0) return;
  const int32_t section = int32_t(grille->GetLigneSelectionnee(1)) - 1;
  const TypeGenreSection genre = GenreSectionDeGenreAutorisation(premier.Autorisations);
  const auto categories = TCatalogueAutorisations::Categories(genre);
  if (section < 0 || size_t(section) >= categories.size()) return;
  FCategorieCourante = categories[size_t(section)];
  Actualiser();
  FContenuDroits->SetContexte(FAccesBase.Get(), FGestionDroitsFonctionnels.Get(), FProfilsSelectionnes,
                              FEstSuperAdministrateur);
  switch (genre) {
    case TypeGenreSection::Administration: FContenuDroits->SetSectionAdministration(uint8_t(section)); break;
    case TypeGenreSection::Modification: FContenuDroits->SetSectionModification(uint8_t(section)); break;
    case TypeGenreSection::Consultation: FContenuDroits->SetSectionConsultation(uint8_t(section)); break;
  }
  ListeDroits->Actualiser(false);
}

bool TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurRequeteModification(int32_t ARow) {
  const uint32_t p = ProfilDeLigne(ARow);
  if (FEstSuperAdministrateur || p == 0 || !AvecAffectations(p)) return true;
  AfficherMessageErreur(Res(RS_ProfilAvecAffectes), Res(EcrListeProfilsUtilisateurs_RS_ModificationImpossible));
  return false;
}

bool TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurRequeteSuppression(int32_t ARow) {
  if (EstDernierAdmin(ProfilDeLigne(ARow))) {
    AfficherMessageErreur(Res(RS_DernierAdministration));
    return false;
  }
  return ListeProfilsUtilisateursSurRequeteModification(ARow);
}

void TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurSuppression() {
  bool dernierAdmin = false;
  std::vector<uint32_t> aSupprimer;
  int32_t avecAffectes = 0;
  for (uint32_t p : ProfilsDesLignesSelectionnees()) {
    if (EstDernierAdmin(p)) {
      dernierAdmin = true;
      continue;
    }
    aSupprimer.push_back(p);
    if (AvecAffectations(p)) ++avecAffectes;
  }
  if (aSupprimer.empty()) {
    AfficherMessageErreur(Res(RS_DernierAdministration));
    return;
  }
  String question = dernierAdmin ? Res(RS_DernierAdministration) + u"\r\n" : String();
  if (avecAffectes > 0)
    question += (aSupprimer.size() == 1 ? Res(RS_AffectesDansProfil)
                                        : Format(Res(RS_AffectesDansProfils),
                                                 {int64_t(avecAffectes), int64_t(aSupprimer.size())})) +
                u"\r\n";
  question += Res(RS_ConfirmerSuppression);
  if (PoserQuestionNonParDefaut(question) != mrYes) return;
  Essayer([&] {
    Base()->GetServiceGroupeUtilisateurs()->SupprimerTableau(aSupprimer, TypeOptionOperationTableau::OOT_ContinuerSiErreur);
  });
  ListeProfilsUtilisateurs->Liste()->ViderSelectionLignes();
  FProfilsSelectionnes.clear();
  Actualiser();
}

String TFicheProfilsUtilisateurs::ListeProfilsUtilisateursSurAccederInfoFantome() {
  const std::vector<uint32_t> profils = ProfilsDesLignesSelectionnees();
  TypeGroupeUtilisateurs profil;
  return !profils.empty() && LireProfil(profils.front(), profil) ? profil.Nom : String();
}

void TFicheProfilsUtilisateurs::CBDeconnexionAutomatiqueClick() {
  if (FActualisationEnCours) return;
  const bool active = CBDeconnexionAutomatique->State() == cbChecked;
  for (uint32_t p : FProfilsSelectionnes) {
    TypeGroupeUtilisateurs profil;
    if (!LireProfil(p, profil)) continue;
    Essayer([&] {
      Base()->GetServiceGroupeUtilisateurs()->ModifierOptionsDeconnexionAutomatique(p, active,
                                                                                   int32_t(profil.DelaiDeconnexion));
    });
  }
  ActualiserDeconnexionAutomatique();
}

void TFicheProfilsUtilisateurs::LabelFinDeconnexionAutomatiqueClick() {
  CBDeconnexionAutomatique->SetChecked(CBDeconnexionAutomatique->State() != cbChecked);
}

void TFicheProfilsUtilisateurs::EditDelaiDeconnexionEdit() {
  TypeGroupeUtilisateurs premier;
  if (FProfilsSelectionnes.empty() || !LireProfil(FProfilsSelectionnes.front(), premier)) return;
  int32_t minutes = int32_t(premier.DelaiDeconnexion / 60);
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirEntierSurFacade(EditDelaiDeconnexion, false, 0, 9999, true, true, nullptr, touche, minutes, false,
                             String()))
    return;
  AppliquerDelaiDeconnexion(minutes);
}

void TFicheProfilsUtilisateurs::AppliquerDelaiDeconnexion(int32_t AMinutes) {
  TypeGroupeUtilisateurs premier;
  if (FProfilsSelectionnes.empty() || !LireProfil(FProfilsSelectionnes.front(), premier)) return;
  for (uint32_t p : FProfilsSelectionnes)
    if (!Essayer([&] {
          Base()->GetServiceGroupeUtilisateurs()->ModifierOptionsDeconnexionAutomatique(p, premier.DeconnexionAuto,
                                                                                       AMinutes * 60);
        }))
      break;
  // What the profiles hold: a delay refused is not shown as set.
  ActualiserDeconnexionAutomatique();
}

void TFicheProfilsUtilisateurs::EditerNom(int32_t ARow) {
  const bool creation = ARow == ListeProfilsUtilisateurs->FixedRows() - 1;
  String texte;
  TypeGroupeUtilisateurs profil;
  if (!creation) {
    if (!LireProfil(ProfilDeLigne(ARow), profil)) return;
    texte = profil.Nom;
  }
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteEnPlaceListe(ListeProfilsUtilisateurs->Liste(), LongueurMaxNomProfil, true, true, nullptr, touche,
                               texte))
    return;
  AppliquerNom(ARow, texte);
}

bool TFicheProfilsUtilisateurs::AppliquerNom(int32_t ARow, const String& ANom) {
  const bool creation = ARow == ListeProfilsUtilisateurs->FixedRows() - 1;
  const uint32_t edite = creation ? 0 : ProfilDeLigne(ARow);
  const uint32_t homonyme = Base()->GroupeUtilisateurs()->NumeroParNom(ANom);
  if (homonyme != 0 && homonyme != edite) {
    AfficherMessageErreur(Res(RS_ProfilExisteDeja));
    return false;
  }
  TRef<IServiceGroupeUtilisateurs> service = Base()->GetServiceGroupeUtilisateurs();
  if (creation) {
    TypeConnexionAutoriseeGenreClientMetier connexion{};
    connexion[TypeGenreClientMetier::GCM_ORVIK] = true;
    connexion[TypeGenreClientMetier::GCM_DODOZEZAVOD] = false;
    uint32_t cree = 0;
    Essayer([&] { service->Creer(GA::GA_Modif, ANom, connexion, DroitsParDefaut(GA::GA_Modif), cree); });
  } else if (edite != 0) {
    Essayer([&] { service->ModifierNom(edite, ANom); });
  }
  Actualiser();
  return true;
}

void TFicheProfilsUtilisateurs::ChangerGenre(int32_t ARow, GA AGenre) {
  TypeGroupeUtilisateurs profil;
  const uint32_t p = ProfilDeLigne(ARow);
  if (!LireProfil(p, profil) || profil.Autorisations == AGenre) return;
  if (EstDernierAdmin(p)) {
    AfficherMessageErreur(Res(RS_AuMoinsUnAdministration), Res(EcrListeProfilsUtilisateurs_RS_ModificationImpossible));
    return;
  }
  if (AGenre == GA::GA_Admin && AvecAffectations(p)) {
    AfficherMessageErreur(Res(RS_EnleverUtilisateurs), Res(EcrListeProfilsUtilisateurs_RS_ModificationImpossible));
    return;
  }
  TRef<IServiceGroupeUtilisateurs> service = Base()->GetServiceGroupeUtilisateurs();
  if (Essayer([&] { service->ModifierAutorisation(p, AGenre); }))
    Essayer([&] { service->ModifierDroits(p, DroitsParDefaut(AGenre)); });
  SelectionnerCategorie(1);
  Actualiser();
}

void TFicheProfilsUtilisateurs::ToutSelectionner() {
  TQuorlinListe* grille = ListeProfilsUtilisateurs->Liste();
  grille->ViderSelectionLignes();
  const int32_t nombre = int32_t(Base()->GroupeUtilisateurs()->GetNumeros().size());
  for (int32_t rang = 1; rang <= nombre; ++rang) grille->AjouterLigneSelection(uint32_t(rang));
  ListeProfilsUtilisateursSurSelection();
}

void TFicheProfilsUtilisateurs::Dupliquer() {
  const std::vector<uint32_t> profils = ProfilsDesLignesSelectionnees();
  std::vector<uint32_t> copies;
  if (PoserQuestionOuiNon(Res(RS_ConfirmerDuplication)) == mrYes)
    Essayer([&] {
      Base()->GetServiceGroupeUtilisateurs()->DupliquerTableau(profils, copies,
                                                              TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    });
  Actualiser();
  SelectionnerProfils(copies);
  Actualiser();
}

void TFicheProfilsUtilisateurs::Transformer() {
  std::vector<uint32_t> profils;
  for (uint32_t p : ProfilsDesLignesSelectionnees())
    if (!EstDernierAdmin(p)) profils.push_back(p);
  if (profils.empty()) {
    AfficherMessageErreur(Res(RS_ToujoursUnAdministration), Res(EcrListeProfilsUtilisateurs_RS_ModificationImpossible));
    return;
  }
  GA genre = GA::GA_Modif;
  if (!ChoisirGenreAutorisation(genre)) return;
  TRef<IServiceGroupeUtilisateurs> service = Base()->GetServiceGroupeUtilisateurs();
  String erreurs;
  for (uint32_t p : profils) {
    try {
      service->ModifierAutorisation(p, genre);
      service->ModifierDroits(p, DroitsParDefaut(genre));
    } catch (const std::exception& e) {
      erreurs += MessageException(e);
    }
  }
  if (!erreurs.empty()) AfficherMessageErreur(erreurs);
  SelectionnerCategorie(1);
  Actualiser();
}

void TFicheProfilsUtilisateurs::ConstruireMenu() {
  TMenuItem* racine = ListeProfilsUtilisateurs->Liste()->PopupMenu->Items();
  while (racine->Count() > 0) {
    TMenuItem* item = racine->Items(0);
    racine->Remove(item);
    item->Free();
  }
  auto* menu = static_cast<TQLPopupMenu*>(ListeProfilsUtilisateurs->Liste()->PopupMenu);
  menu->AjouterElement(Res(EcrListeProfilsUtilisateurs_RS_ToutSelectionner), [this](TObjet*) { ToutSelectionner(); });
  menu->AjouterElement(Res(RS_Dupliquer), [this](TObjet*) { Dupliquer(); });
  menu->AjouterElement(u"-", nullptr);
  menu->AjouterElement(Res(RS_Transformer), [this](TObjet*) { Transformer(); });
  menu->AjouterElement(u"-", nullptr);
  menu->AjouterElement(Res(RS_SupprimerSelection), [this](TObjet*) { ListeProfilsUtilisateursSurSuppression(); });
}

void TFicheProfilsUtilisateurs::DessinerCelluleProfil(TypeColListeProfilsUtilisateurs AColonne, int32_t ARow,
                                                      const TRect& ARect, TListOrvikDrawState AState) {
  TQuorlinListe* grille = ListeProfilsUtilisateurs->Liste();
  TypeGroupeUtilisateurs profil;
  if (!LireProfil(ProfilDeLigne(ARow), profil)) return;
  TRect sortie;
  if (AColonne == Col::c1_Liste) {
    grille->DrawStdCell(sortie, ARect, profil.Nom, AState, taLeftJustify, {}, clNone, bsSolid);
    return;
  }
  grille->DrawStdCell(sortie, ARect, String(), AState, taCenter, {}, clNone, bsSolid);
  const GA genre = AColonne == Col::c2_Liste ? GA::GA_Admin : AColonne == Col::c3_Liste ? GA::GA_Modif : GA::GA_Consult;
  if (profil.Autorisations != genre || !FImageCoche) return;
  grille->GetCanvasDessin()->Draw(ARect.Left + (ARect.Width() - FImageCoche->Width()) / 2, ARect.Top + 1,
                                  *FImageCoche);
}

} // namespace Quorlin

/*
 * Presents the table of users in a list: titles, hints, icons, edit locks, search lines, the menu
 * of families and the text naming what is to be deleted. Each cell is drawn from its display line
 * and the user record behind it. What the connected user may change is asked of the controller by
 * building the act a column stands for; a refusal both locks the cell and explains itself in the
 * hint. The family chosen in the menu is kept on the table, shared by titles and lines, and
 * changes end with a refresh of the list, at once or through the deferred treatments.
 */
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"

#include "common/foundation/InformationApplication.h"
#include "console/core/UtilitaireAdresseEmail.h"
#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"
#include "console/users/affichage/UtilitaireVN_EtatUtilisateur.h"
#include "platform/ihm/Control.h"
#include "sessions/rights/Droits.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t ColonneStatut = 5;
constexpr int32_t ColonneMotDePasse = 6;
constexpr int32_t ColonneEmail = 7;
constexpr int32_t ColonneIdentLDAP = 12;
constexpr const char16_t* NomImageMdpPersonnalise = u"IconeMdpPersonnalise";

// Also guards the conversions to uint8_t made by the title methods: without the lower bound, a
// column of -1 would turn into 255.
bool EstColonneVocabulaire(int32_t ACol) { return ACol >= 0 && ACol <= DerniereColonneUtilisateur; }

// The user's row read from its record: true even before the column that
// computes it was shown.
bool UtilisateurDesactive(const TTableAffUtilisateur& ATable, const TypeAffUtilisateur& ALigne) {
  // The flag on the line is enough when set; otherwise the record decides. Section lines have no
  // user and are never shown as disabled.
  return !ALigne.EstRubrique() &&
         (ALigne.EstDesactive || TXiUtilisateur::ConnexionInterdite(ATable.UtilisateurDe(ALigne)));
}

TypeBoutonCellule BoutonTitre(TypeGenreBoutonCellule AGenre, const String& AHint, TNotifyEvent AOnClick) {
  TypeBoutonCellule b;
  b.GenreBouton = AGenre;
  b.Hint = AHint;
  b.OnClick = std::move(AOnClick);
  return b;
}

// Whether the word starts with what was typed, case aside.
bool Commence(const String& ATexte, const String& APrefixe) {
  return StartsText(AnsiUpperCase(APrefixe), AnsiUpperCase(ATexte));
}

} // namespace

// FMenuFamilles is created without an owner, so the destructor has to free it. ATraitements may be
// null: refreshes then run at once. The families are refreshed on the table here, before the
// content is first shown.
TContenuAffUtilisateur::TContenuAffUtilisateur(TTableAffUtilisateur* ATable, IGestionBaseUtilisateurs* AGestionBase,
                                               IInformationApplication* AInformationApplication,
                                               int32_t ANumeroServeurDonneesDuModifiant,
                                               std::function<void()> ASurActualiser,
                                               IGestionTraitementDiffere* ATraitements)
    : TContenuSelecAff(ATable), NumeroServeurDonneesDuModifiant(ANumeroServeurDonneesDuModifiant),
      FGestionBase(AGestionBase), FInformationApplication(AInformationApplication), FTraitements(ATraitements),
      FSurActualiser(std::move(ASurActualiser)), FCouleurPastilleDesactive(TEtatUTIBase::EstDesactiveCouleurPastille()) {
  FMenuFamilles = Nouveau<TQLPopupMenu>(nullptr);
  ATable->ActualiserFamilles();
}

// FMenuTitreFamilles exists only once the family column's title has been asked for, hence the
// tests.
TContenuAffUtilisateur::~TContenuAffUtilisateur() {
  if (FMenuTitreFamilles) FMenuTitreFamilles->Free();
  if (FMenuFamilles) FMenuFamilles->Free();
}

String TContenuAffUtilisateur::NomFamille(uint32_t AFamille) const {
  TBaseXiUTI* base = Table()->Base();
  return base && AFamille ? base->RequetesVisuFamilleBU()->NomFamille(AFamille) : String();
}

// The current family's column is tested first and bears that family's name, or the general title
// when none is chosen or its name is empty. The additional family columns add the general title in
// brackets, to tell them from ordinary columns.
String TContenuAffUtilisateur::GetTitreColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) {
  if (ACol == ColonneUtilisateurFamille) {
    const String nom = NomFamille(Table()->FamilleCourante);
    return nom.empty() ? Res(RS_ColonneFamillesTitre) : nom;
  }
  if (EstColonneVocabulaire(ACol)) return TUtilitaireColonneUtilisateur::TitreLong(uint8_t(ACol));
  if (const uint32_t famille = Table()->FamilleDeColonne(ACol))
    return NomFamille(famille) + u" (" + Res(RS_ColonneFamillesTitre) + u")";
  return TContenuSelecAff::GetTitreColonne(AListe, ACol, ALigneTitre);
}

// Same order of tests as the long title, but an additional family column shows the bare name,
// without the brackets.
String TContenuAffUtilisateur::GetTitreCourtColonne(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) {
  if (ACol == ColonneUtilisateurFamille) return GetTitreColonne(AListe, ACol, ALigneTitre);
  if (EstColonneVocabulaire(ACol)) return TUtilitaireColonneUtilisateur::TitreCourt(uint8_t(ACol));
  if (const uint32_t famille = Table()->FamilleDeColonne(ACol)) return NomFamille(famille);
  return TContenuSelecAff::GetTitreCourtColonne(AListe, ACol, ALigneTitre);
}

String TContenuAffUtilisateur::GetHintTitre(TListeSelec* AListe, int32_t ACol, TypeLigneTitre ALigneTitre) {
  if (EstColonneVocabulaire(ACol)) return TUtilitaireColonneUtilisateur::Conseil(uint8_t(ACol));
  return TContenuSelecAff::GetHintTitre(AListe, ACol, ALigneTitre);
}

// Buttons are appended, so their order is that of the tests: the current family's column gets the
// menu button, then the settings button, while an additional family column gets only the latter.
// The callbacks capture this and must not run after the content is gone.
bool TContenuAffUtilisateur::GetOptionsTitre(TListeSelec*, TypeLigneTitre, int32_t ACol,
                                             TypeOptionsAffichageTitre& AOptions) {
  if (ACol == ColonneMotDePasse)
    AOptions.FBoutonsCellule.push_back(BoutonTitre(TypeGenreBoutonCellule::GB_Parametre, Res(RS_ReglesMotsDePasse), [this](TObjet*) {
      // Opening the settings is optional: with no hook set the button still refreshes the list.
      if (OuvrirParametresSecuriteMotDePasse) OuvrirParametresSecuriteMotDePasse();
      if (FSurActualiser) FSurActualiser();
    }));
  if (ACol == ColonneUtilisateurFamille) {
    // Created on the first request and kept for the following ones, as titles are asked for again
    // and again. It is only attached to the button; the families are put in FMenuFamilles, which
    // the click opens.
    if (!FMenuTitreFamilles) FMenuTitreFamilles = Nouveau<TQLPopupMenu>(nullptr);
    TypeBoutonCellule popup = BoutonTitre(TypeGenreBoutonCellule::GB_Popup, String(), [this](TObjet* ASender) {
      // Just below the button's lower left corner.
      TPoint point;
      if (auto* bouton = dynamic_cast<TControl*>(ASender)) point = bouton->ClientToScreen(TPoint{0, bouton->Height()});
      AfficherMenuFamilles(nullptr, point);
      ActualiserPlusTard();
    });
    popup.PopupMenu = FMenuTitreFamilles;
    AOptions.FBoutonsCellule.push_back(std::move(popup));
    AOptions.FTitreColBtnCle = Res(RS_ToutesLesFamilles);
  }
  if (ACol == ColonneUtilisateurFamille || Table()->FamilleDeColonne(ACol) != 0)
    AOptions.FBoutonsCellule.push_back(
        BoutonTitre(TypeGenreBoutonCellule::GB_Parametre, Res(RS_AccederListeFamilles), [this](TObjet*) {
          if (OuvrirEditeurFamilles) OuvrirEditeurFamilles();
          ActualiserPlusTard();
        }));
  return true;
}

// Works in two stages: a text for the column, then the controller's refusal placed above it.
// Section lines and negative elements leave ATexte and AForcer untouched.
void TContenuAffUtilisateur::GetHintLigne(String& ATexte, TListeSelec*, uint32_t, const TypeAffUtilisateur& ALigne,
                                          int32_t AColonne, int32_t AElement, bool& AForcer) {
  if (AElement < 0 || ALigne.EstRubrique()) return;
  const TypeUtilisateur& utilisateur = Table()->UtilisateurDe(ALigne);
  const TypeFonctionsUtilisateur& fonctions = utilisateur.FonctionsUtilisateur;
  if (AColonne == 0) {
    // The dot says what it shows and how to change it.
    ATexte = Res(UtilisateurDesactive(*Table(), ALigne) ? RS_HintUtilisateurDesactive : RS_HintUtilisateurActif);
  } else if (AColonne == ColonneStatut) {
    // A user may hold both functions, so the higher one is tested first and is the one told. The
    // icon and its overlay follow the same order.
    if (fonctions.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur))
      ATexte = Res(RS_HintStatutSuperAdministrateur);
    else if (fonctions.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel))
      ATexte = Res(RS_HintStatutAdminBase);
    else
      ATexte = Res(RS_HintStatutUtilisateur);
  } else if (AColonne == ColonneMotDePasse) {
    const TypeSecretAuthentification& secret = utilisateur.SecretAuthentification;
    if (PeutGererSecurite(ALigne.NumeroUtilisateur)) {
      // A hint shows under any pointer, over anyone's shoulder: the initial
      // password itself is never in it (the reset box and the letter give a
      // new one to hand over), only what the dots mean and the password's
      // state.
      ATexte = secret.StrHintMotDePasse(true);
      // The mention of an initial password goes above the state text. An empty password is left
      // out, as it would otherwise be announced as an initial one to hand over.
      if (secret.EstUnMotDePasseInitial() && !secret.EstUnMotDePasseVide())
        ATexte = ATexte.empty() ? Res(RS_HintMotDePasseInitial) : Res(RS_HintMotDePasseInitial) + u"\r\n" + ATexte;
    } else {
      // What the dots mean, the initial password not shown.
      ATexte = secret.EstUnMotDePasseVide()        ? Res(RS_HintMotDePasseVide)
               : secret.EstUnMotDePassePersonnalise() ? Res(RS_MotDePasseChangeParUtilisateur)
                                                    : Res(RS_HintMotDePasseInitial);
    }
    if (ATexte.empty()) ATexte = Res(RS_HintMotDePasseVide);
    AForcer = true;
  }
  // A cell the controller would not let him change says why first.
  if (TActe acte(TypeActe::ACT_ReglerControleur); ActeDeColonne(ALigne, AColonne, acte))
    if (const String refus = RefusActeConnecte(acte); !refus.empty()) {
      ATexte = ATexte.empty() ? refus : refus + u"\r\n" + ATexte;
      AForcer = true;
    }
}

// The picture marks a password that is at once personalised, temporary and not empty. Every other
// cell, section lines included, goes back to the inherited image.
TQLPngImage* TContenuAffUtilisateur::GetImageLigne(TListeSelec* AListe, uint32_t ANumero,
                                                   const TypeAffUtilisateur& ALigne, int32_t AColonne,
                                                   int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) {
  const TypeSecretAuthentification& secret = Table()->UtilisateurDe(ALigne).SecretAuthentification;
  if (AColonne != ColonneMotDePasse || ALigne.EstRubrique() || !secret.EstUnMotDePassePersonnalise() ||
      !secret.EstUnMotDePasseTemporaire() || !secret.EstUnMotDePasseNonVide())
    return TContenuSelecAff::GetImageLigne(AListe, ANumero, ALigne, AColonne, AElement, AOptionsImage);
  // The flag is raised before the attempt, so a failed search is not repeated for every cell
  // drawn: the null result is kept as the answer.
  if (!FImageCherchee) {
    FImageCherchee = true;
    // A console without its picture cache shows no picture.
    try {
      FImageMdpPersonnalise = GetImageCache(NomImageMdpPersonnalise);
    } catch (const Exception&) {
      FImageMdpPersonnalise = nullptr;
    }
  }
  return FImageMdpPersonnalise;
}

// The character is cleared first, so columns outside the switch show none, whatever the caller
// passed in.
void TContenuAffUtilisateur::GetCaractereLigne(TypeInfoChar& AInfoChar, TListeSelec*, uint32_t,
                                               const TypeAffUtilisateur& ALigne, int32_t AColonne, int32_t,
                                               TypeOptionsAffichageImageCellule& AOptionsImage) {
  AInfoChar = TypeInfoChar{};
  const auto glyphe = [](TypeCodeChar ACode, TColor ACouleur) {
    return TypeInfoChar::CreateBasic(ACode, ACouleur, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  };
  switch (AColonne) {
  case 0:
    AInfoChar = glyphe(C_icon_rond, UtilisateurDesactive(*Table(), ALigne) ? FCouleurPastilleDesactive : clDefault);
    break;
  // Every line gets the same base icon; the function adds a second one over it. Code 0 stands for
  // an ordinary user and adds nothing.
  case ColonneStatut: {
    AInfoChar = glyphe(C_icon_uniF2C0, clNone);
    const TypeFonctionsUtilisateur& f = Table()->UtilisateurDe(ALigne).FonctionsUtilisateur;
    const TypeCodeChar dessus = f.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur) ? C_icon_super_administrateur
                                : f.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel) ? C_icon_administrateur_base
                                                                                            : TypeCodeChar(0);
    if (dessus)
      AInfoChar.FullFrameSuperpositionInfo.push_back(
          TypeFullFrameSuperpositionInfoChar::CreateFFBasic(dessus, TypeQuorFontRatio::rGrand, TypeQuorFontColor::fcNone));
    break;
  }
  case ColonneMotDePasse: {
    using M = TypeModeGestionDoubleAuthentification;
    // A strategy not yet chosen gives a hint but no icon. An unlisted mode leaves both the icon
    // empty and the hint as received.
    switch (Table()->UtilisateurDe(ALigne).GestionDoubleAuthentification.Mode) {
    case M::MGDA_PasEncoreChoisi: AOptionsImage.Hint = Res(RS_StrategiePasEncoreChoisie); break;
    case M::MGDA_Inactive:
      AInfoChar = glyphe(C_icon_fermeture_widget, clNone);
      AOptionsImage.Hint = Res(RS_StrategieInactive);
      break;
    case M::MGDA_NotificationSeulement:
      AInfoChar = glyphe(C_icon_strategie_notif, clNone);
      AOptionsImage.Hint = Res(RS_StrategieNotification);
      break;
    case M::MGDA_SaisieCodePIN:
      AInfoChar = glyphe(C_icon_strategie_code_pin, clNone);
      AOptionsImage.Hint = Res(RS_StrategieCodePIN);
      break;
    default: break;
    }
    // The hint is copied to the character as well, after the switch, so that the cell and its icon
    // say the same thing.
    AInfoChar.HintQuorFont = AOptionsImage.Hint;
    break;
  }
  default: break;
  }
}

// Editing is only ever taken away here, never granted, so the locks add up in any order. Section
// lines leave early, after their own layout, and none of the user rules below touch them.
bool TContenuAffUtilisateur::RemplirOptionsLigne(TListeSelec*, uint32_t, const TypeAffUtilisateur& ALigne,
                                                 int32_t AColonne, int32_t, TypeOptionsAffichageCellule& AOptions) {
  // The texts on the middle of their rows, as the dot and the icons.
  AOptions.VAlign = taVerticalCenter;
  if (UtilisateurDesactive(*Table(), ALigne)) TEtatUTIDessin::TSetTypeOptionsAffichageCellule::Desactive(AOptions);
  if (ALigne.EstRubrique()) {
    AOptions.InitCumul(1, false);
    return true;
  }
  const bool super = ConnecteEstSuperAdministrateur();
  // On a supervisor's line, columns 1 to 5 are closed to anyone but a super administrator; on
  // other lines only the status, column 5, is. Column 3 is thus locked on the first kind and left
  // open on the second.
  if (ALigne.EstSuperviseur) {
    if (AColonne >= 1 && AColonne <= ColonneStatut && !super) AOptions.EstEditable = false;
  } else if (AColonne == ColonneStatut && !super) {
    AOptions.EstEditable = false;
  }
  // This column is closed to everyone, super administrators included.
  if (AColonne == ColonneIdentLDAP) AOptions.EstEditable = false;
  // What the controller would refuse is not offered (the hint says why).
  if (TActe acte(TypeActe::ACT_ReglerControleur); AOptions.EstEditable && ActeDeColonne(ALigne, AColonne, acte) &&
                                                  !RefusActeConnecte(acte).empty())
    AOptions.EstEditable = false;
  // The address is stored encrypted and has to be deciphered before its content can decide the
  // font colour. Without a base the colour stays as it was.
  if (AColonne == ColonneEmail) {
    TBaseXiUTI* base = Table()->Base();
    if (base) TUtilitaireAdresseEmail::SetFontPourMultiAdressesMail(base->DechiffrerSensible(Table()->UtilisateurDe(ALigne).Email),
                                                                   AOptions.FontColor);
  }
  return true;
}

bool TContenuAffUtilisateur::GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                               TypeOptionsAffichageCellule& AOptions) {
  // Typed on the creation row, the values stand where the rows' texts do.
  if (AListe && AListe->EstLigneCreation(AElement)) {
    AOptions.VAlign = taVerticalCenter;
    return true;
  }
  return TContenuSelecAff::GetOptionsCellule(AListe, ACol, AElement, AOptions);
}

// Builds a line to compare with the real ones: an empty user line where only the field behind the
// searched column holds the typed text. It starts from the table's empty line so that nothing from
// an earlier search remains, and the sections are cleared for the same reason.
void TContenuAffUtilisateur::CreerLigneRecherche(TypeAffUtilisateur& ALigne, TListeSelec*, const String& ATexte,
                                                 int32_t AColonne) {
  ALigne = FTable->FLigneVide;
  ALigne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  ALigne.Rubriques.clear();
  TBaseXiUTI* base = Table()->Base();
  TypeUtilisateur& u = ALigne.Utilisateur.Modifiable(TypeUtilisateur{});
  switch (AColonne) {
  // A search typed in the password column looks for a login, just as in column 1.
  case 1:
  case ColonneMotDePasse: ALigne.LoginUtilisateur = ATexte; break;
  case 2: u.Nom = ATexte; break;
  case 3: u.Prenom = ATexte; break;
  case 4: u.Civilite = ATexte; break;
  case ColonneStatut:
    // The status is compared by rank, not by text: 1 for super administrator, 2 for base
    // administrator, 3 for the rest. A beginning common to both words gives 1, and text matching
    // neither gives 3.
    ALigne.OrdreFctUtilisateur = Commence(Res(RS_RechercheSuperAdministrateur), ATexte)   ? 1
                                 : Commence(Res(RS_RechercheAdministrateurBase), ATexte) ? 2
                                                                                           : 3;
    break;
  case ColonneEmail:
    // Encrypted like the stored addresses, since the field holds no clear text. Without a base it
    // stays empty.
    if (base) u.Email = base->ChiffrerSensible(ATexte);
    break;
  case 12: ALigne.IdentifiantLdap = ATexte; break;
  case 13: ALigne.IdentifiantCas = ATexte; break;
  case 14: ALigne.IdentifiantWsFed = ATexte; break;
  case 15: ALigne.IdentifiantSaml = ATexte; break;
  case 17:
  case 18:
  case 19:
  case 20:
  case 21:
    if (base) {
      // The order of this array must follow the columns: 17 gives index 0, Adresse1, and 21 gives
      // index 4, CodePostal. A column added to the cases above needs its entry here, or the index
      // would run past the end.
      TypeChaineChiffree* champs[] = {&u.Adresse1, &u.Adresse2, &u.Adresse3, &u.Adresse4, &u.CodePostal};
      *champs[AColonne - 17] = base->Chiffrer(ATexte);
    }
    break;
  case 22: ALigne.StrVille = ATexte; break;
  case 23: ALigne.StrRegion = ATexte; break;
  case 24: ALigne.StrPays = ATexte; break;
  default:
    // A family column searches the text held under that family's number; an unknown column leaves
    // the line empty.
    if (const uint32_t famille = Table()->FamilleDeColonne(AColonne)) ALigne.Rubriques[famille] = ATexte;
    break;
  }
}

void TContenuAffUtilisateur::InitialiserLigneNouvelle(TypeAffUtilisateur& ALigne) {
  TContenuSelecAff::InitialiserLigneNouvelle(ALigne);
  ALigne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
}

// Unfolds the sections that hold selected users, so that the selection can be seen after a
// refresh. Lists with check boxes and tables without sections are left as they are.
void TContenuAffUtilisateur::ApresActualisation(TListeSelec* AListe) {
  TTableAffUtilisateur* table = Table();
  if (!AListe || AListe->AvecCheck() || !table->AvecRubriques) return;
  bool deploye = false;
  for (uint32_t n : Selectionnes()) {
    const TypeAffUtilisateur* ligne = table->Table().DonneesSiExiste(n);
    // A selected row may have gone since, and a parent of 0 means the line stands under no
    // section.
    if (!ligne || ligne->FChampParente == 0) continue;
    TypeAffUtilisateur rubrique;
    // Sections already unfolded are skipped. This also ends the process: should the refresh below
    // lead back here, nothing is left to unfold and no further refresh is asked for.
    if (!table->Table().Lire(ligne->FChampParente, rubrique) || !rubrique.EstRubrique() || rubrique.FDeployee) continue;
    rubrique.FDeployee = true;
    table->Table().Modifier(ligne->FChampParente, rubrique);
    // Remembered by the section's own number, while the line just changed is known by its row in
    // the display table.
    table->RubriquesDeployees.Ajouter(rubrique.NumeroRubrique);
    deploye = true;
  }
  if (deploye) AListe->Actualiser(true);
}

// The table is told first, then the saved display settings when there are any, and the refresh
// comes last so that it reads the new family.
void TContenuAffUtilisateur::ChoisirDansPopUpFamille(uint32_t AFamille) {
  Table()->FamilleCourante = AFamille;
  if (IGestionParamsAffListeUtilisateurs* params = Table()->ParamsAffListe())
    params->SetNumeroFamilleUtiCourante(AFamille);
  if (FSurActualiser) FSurActualiser();
}

void TContenuAffUtilisateur::RemplirMenuFamilles() {
  while (FMenuFamilles->Items()->Count() > 0) FMenuFamilles->Items()->Items(0)->Free();
  // The entry leading to the editor comes first and is there even without a base; the families
  // follow only when they can be read.
  FMenuFamilles->AjouterElement(Res(RS_MenuFamillesNouveau), [this](TObjet*) {
    if (OuvrirEditeurFamilles) OuvrirEditeurFamilles();
    if (FSurActualiser) FSurActualiser();
  });
  TBaseXiUTI* base = Table()->Base();
  if (!base) return;
  for (uint32_t famille : base->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur))
    FMenuFamilles
        ->AjouterElement(NomFamille(famille), [this, famille](TObjet*) { ChoisirDansPopUpFamille(famille); })
        ->SetTag(int32_t(famille));
}

// The menu is filled again at each opening, so families added or renamed in the editor appear
// without any other notice.
void TContenuAffUtilisateur::AfficherMenuFamilles(TListeSelec*, TPoint APoint) {
  RemplirMenuFamilles();
  FMenuFamilles->Popup(APoint.X, APoint.Y);
}

// With no queue of treatments the refresh is immediate. Otherwise a single treatment is created at
// the first call and the same object is queued each time. The title buttons use this path, which
// spares them a refresh of the list in the middle of their own click.
void TContenuAffUtilisateur::ActualiserPlusTard() {
  if (!FTraitements) {
    if (FSurActualiser) FSurActualiser();
    return;
  }
  if (!FTraitementActualiser)
    FTraitementActualiser = TRef<TTraitementDiffereActualiserListe>(Nouveau<TTraitementDiffereActualiserListe>(FSurActualiser));
  FTraitements->Ajouter(FTraitementActualiser.Get(), false);
}

// The telephone code without its plus sign. France, 33, serves both when the application gives no
// country and for any country not listed.
String TContenuAffUtilisateur::IndicatifParDefaut() const {
  const TypePaysDistribution pays =
      FInformationApplication ? FInformationApplication->GetPaysDistribution() : TypePaysDistribution::FRANCE;
  switch (pays) {
  case TypePaysDistribution::ITALIE: return u"39";
  case TypePaysDistribution::ANGLETERRE: return u"44";
  default: return u"33";
  }
}

// Names one user for the deletion question: the lowest selected line on screen, whatever the order
// of the selection. The text is empty when nothing is selected or when that line is a section.
String TContenuAffUtilisateur::TexteSuppression(TListeSelec*) {
  // The last selected row in the shown order.
  uint32_t derniere = 0;
  // Starting at -1 lets rank 0 win and leaves out negative ranks. Rows ranked 4, 9 and 2 give the
  // one ranked 9.
  int32_t rangDerniere = -1;
  for (uint32_t n : Selectionnes())
    if (const int32_t r = FTable->GetRangDArticle(n); r > rangDerniere) {
      rangDerniere = r;
      derniere = n;
    }
  const TypeAffUtilisateur* ligne = derniere ? FTable->Table().DonneesSiExiste(derniere) : nullptr;
  if (!ligne || ligne->EstRubrique()) return String();
  const String& nom = Table()->UtilisateurDe(*ligne).Nom;
  // The login stands in for a missing name. Otherwise the full name already computed on the line
  // is preferred, then the label asked of the base, and the bare name is the last resort.
  if (nom.empty()) return ligne->LoginUtilisateur;
  if (!ligne->StrNomPrenom.empty()) return ligne->StrNomPrenom;
  TBaseXiUTI* base = Table()->Base();
  return base ? base->Utilisateur()->GetLibelleUtilisateur(ligne->NumeroUtilisateur, 5) : nom;
}

// Without a base or an identity the answer is no, which keeps the reserved columns locked in
// RemplirOptionsLigne.
bool TContenuAffUtilisateur::ConnecteEstSuperAdministrateur() {
  TBaseXiUTI* base = Table()->Base();
  TQui* qui = base ? base->GetQui() : nullptr;
  return qui && qui->EstSuperAdministrateur();
}

// An empty text means that no refusal is known; callers test it with empty() and show any other
// text as it is.
String TContenuAffUtilisateur::RefusActeConnecte(const TActe& AActe) {
  TBaseXiUTI* base = Table()->Base();
  TRef<ISessionUtilisateur> session = base ? base->GetSession() : nullptr;
  // Without the copy's session nothing is known to refuse: the controller
  // answers alone.
  if (!session) return String();
  return ::Quorlin::RefusActe(session.Get(), base, AActe);
}

// Describes the act as the command would carry it out, that is, with the state turned over: an
// active user gives Oui at true, one whose connection is forbidden gives false. For the status,
// the administrator's function is toggled and the other functions are kept. A user not found gives
// the act with its number alone.
TActe TContenuAffUtilisateur::ActeSurUtilisateur(TypeActe AActe, uint32_t ANumeroUtilisateur) {
  TActe acte(AActe, ANumeroUtilisateur);
  TBaseXiUTI* base = Table()->Base();
  const TypeUtilisateur* u = base ? base->Utilisateur()->DonneesSiExiste(ANumeroUtilisateur) : nullptr;
  if (!u) return acte;
  if (AActe == TypeActe::ACT_GererDesactivation) acte.Oui = !TXiUtilisateur::ConnexionInterdite(*u);
  if (AActe == TypeActe::ACT_ModifierStatut) {
    // The status commands give or take the administrator's function.
    acte.Fonctions = u->FonctionsUtilisateur;
    if (acte.Fonctions.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel))
      acte.Fonctions.Exclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
    else
      acte.Fonctions.Inclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
  }
  return acte;
}

// A command on several users is refused only when each of them is: one accepted user, or an empty
// selection, gives an empty text. If all are refused, the first reason is the one returned.
String TContenuAffUtilisateur::RefusActeSelection(TypeActe AActe, const std::vector<uint32_t>& AUtilisateurs) {
  String premier;
  for (uint32_t n : AUtilisateurs) {
    const String refus = RefusActeConnecte(ActeSurUtilisateur(AActe, n));
    if (refus.empty()) return String();
    if (premier.empty()) premier = refus;
  }
  return premier;
}

// Gives the act that editing this cell would amount to. False means that the controller has
// nothing to say about it, for a section, a line without a user or a column not listed such as the
// family ones; AActe is then left as received.
bool TContenuAffUtilisateur::ActeDeColonne(const TypeAffUtilisateur& ALigne, int32_t AColonne, TActe& AActe) {
  if (ALigne.EstRubrique() || !ALigne.NumeroUtilisateur) return false;
  using C = TypeColonneUtilisateur;
  const auto sur = [&](TypeActe A) {
    AActe = ActeSurUtilisateur(A, ALigne.NumeroUtilisateur);
    return true;
  };
  switch (C(AColonne)) {
  case C::ColUtilisateurDesactive: return sur(TypeActe::ACT_GererDesactivation);
  case C::ColUtilisateurIdentifiantConnexion:
  case C::ColUtilisateurNom:
  case C::ColUtilisateurPrenom:
  case C::ColUtilisateurCivilite: return sur(TypeActe::ACT_ModifierIdentite);
  case C::ColUtilisateurStatut: return sur(TypeActe::ACT_ModifierStatut);
  case C::ColUtilisateurMotDePasse: return sur(TypeActe::ACT_ModifierMotDePasse);
  case C::ColUtilisateurIdentCAS:
  case C::ColUtilisateurIdentWsFed:
  case C::ColUtilisateurIdentSaml: return sur(TypeActe::ACT_ModifierIdentifiantsDelegues);
  case C::ColUtilisateurEmail:
  case C::ColUtilisateurIndicatifTelFixe:
  case C::ColUtilisateurTelFixe:
  case C::ColUtilisateurIndicatifTelPortable:
  case C::ColUtilisateurTelPortable:
  case C::ColUtilisateurAdresse1:
  case C::ColUtilisateurAdresse2:
  case C::ColUtilisateurAdresse3:
  case C::ColUtilisateurAdresse4:
  case C::ColUtilisateurCodePostal:
  case C::ColUtilisateurVilleAdresse:
  case C::ColUtilisateurRegion:
  case C::ColUtilisateurPays: return sur(TypeActe::ACT_ModifierCoordonnees);
  default: return false;
  }
}

// The right is an extension of the session. If the base, the session or the extension is lacking
// the answer is no, unlike RefusActeConnecte, which then reports no refusal. The right is asked
// for this user as seen from the data server of the one making the change.
bool TContenuAffUtilisateur::PeutGererSecurite(uint32_t ANumeroUtilisateur) {
  TBaseXiUTI* base = Table()->Base();
  TRef<ISessionUtilisateur> session = base ? base->GetSession() : nullptr;
  TRef<IInterface> extension;
  if (!session || !session->TryGetExtension(IDroitGestionSecuriteUTI::IID, extension)) return false;
  TRef<IDroitGestionSecuriteUTI> droit = Supports<IDroitGestionSecuriteUTI>(extension.Get());
  return droit && droit->PeutGererMotDePasse(ANumeroUtilisateur, uint32_t(NumeroServeurDonneesDuModifiant));
}

} // namespace Quorlin

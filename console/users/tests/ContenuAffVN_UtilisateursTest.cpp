// What the user list shows of its rows over the console's copy: the cells
// a connected user may not edit, the look of a deactivated user, the
// family column titled after the family chosen in its menu, the refresh
// queued after a title button, the type-ahead key of the status column, and
// the list's context menu on the selected users.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/users/affichage/MenuListeUtilisateurs.h"
#include "console/users/affichage/UtilitaireVN_EtatUtilisateur.h"
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "application/GestionTraitementDiffere.h"
#include "common/foundation/InformationApplication.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"

#include <gtest/gtest.h>

namespace ContenuAffVN_UtilisateursTest {

using namespace CopieBaseUTIEssai;
using namespace TableAffUtilisateursEssai;

// The connected user's status as the test sets it.
class TContenuEssai : public TContenuAffUtilisateur {
public:
  using TContenuAffUtilisateur::TContenuAffUtilisateur;
  // Read at each call, so a test may switch the status between two rows while keeping the same
  // content.
  bool ConnecteEstSuperAdministrateur() override { return SuperAdministrateur; }
  // A plain equality with one number: with Gerable at 7, user 7 alone is manageable, and the
  // default 0 still matches a row whose number is 0.
  bool PeutGererSecurite(uint32_t ANumeroUtilisateur) override { return ANumeroUtilisateur == Gerable; }
  // Each fill of the list counted.
  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override {
    // Counted before the base class is called, so a fill that returns false counts too.
    ++Remplissages;
    return TContenuAffUtilisateur::Remplir(AListe, ASelectionnes, ADeselectionnes, ANombre, AConserverSelection);
  }
  bool SuperAdministrateur = false;
  uint32_t Gerable = 0;
  int Remplissages = 0;
};

// A test that needs families, users or grouping sets them up first, then calls Creer, then Liste
// if it needs a real list. The two bases come from TCopieEssai, a base class, so they are
// destroyed after the members declared here.
class ContenuAffUtilisateurs : public QuorlinTest::TEssaiIhm, public TCopieEssai {
protected:
  // The order matters: Preparer builds the controller and an empty copy, Charger fills that copy,
  // and Gestion can then be made on CopieXi, which is null until Preparer has run.
  void SetUp() override {
    QuorlinTest::TEssaiIhm::SetUp();
    Preparer();
    Charger();
    Gestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(CopieXi));
  }
  // Taken down from the user's side inwards: the form, which carries the list, goes while the
  // content the list reads still exists, then the content, then the deferred queue the content was
  // given. Forme stays null in a test that builds no list.
  void TearDown() override {
    if (Forme) Forme->Free();
    Contenu.reset();
    Traitements->Arreter();
    QuorlinTest::TEssaiIhm::TearDown();
  }
  // Creates the family on the controller and returns its number in the console's copy. The two
  // bases number their records separately, so the Ident is what links one record to the other.
  uint32_t Famille(const String& ANom) {
    // Qualified because the fixture has a Gestion of its own, on the copy, which hides the
    // controller's.
    TBaseXiUTI* base = TCopieEssai::Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeFamilleBU f;
    base->FamilleBU()->InitialiserNouvelArticle(&f);
    f.GUID = TGUID::Nouveau();
    f.Nom = ANom;
    f.GenresFamilles = {TypeGenreFamilleBU::GFBU_Utilisateur};
    const uint32_t ident = base->FamilleBU()->IdentParNumero(base->FamilleBU()->CreerArticle(f));
    t->Valider();
    // The commit reaches the copy over the link; without pumping it here, the lookup by Ident
    // below would run on a copy that has not received the family.
    Liaison.PomperTout();
    return CopieXi->FamilleBU()->NumeroParIdent(ident);
  }
  // Called after the families are created, since the table picks its current family when it is
  // built. The refresh callback merely counts, so a test sees that a refresh was asked for without
  // one taking place.
  void Creer() {
    auto* table = new TTableAffUtilisateur(Gestion.Get(), Params.Get(), 1);
    Contenu = std::make_unique<TContenuEssai>(table, Gestion.Get(), nullptr, 0, [this] { ++Actualisations; },
                                              Traitements.Get());
  }
  // Also provides Forme, so it has to run before anything that is created with Forme as its owner.
  TListeSelec* Liste() { return ListeSurContenu(Contenu.get(), Forme); }
  // Which of the columns are left editable, as x and ".".
  std::string Editables(const TypeAffUtilisateur& ALigne, int32_t ADerniere) {
    std::string r;
    for (int32_t c = 0; c <= ADerniere; ++c) {
      // Fresh options for each column, starting as editable: a "." proves that the content cleared
      // the flag, and one column's answer cannot leak into the next.
      TypeOptionsAffichageCellule options;
      options.EstEditable = true;
      Contenu->RemplirOptionsLigne(nullptr, 1, ALigne, c, 0, options);
      r += options.EstEditable ? 'x' : '.';
    }
    return r;
  }

  TRef<TGestionCopieEssai> Gestion;
  TRef<TParamsAffEssai> Params{Nouveau<TParamsAffEssai>()};
  TRef<TGestionTraitementDiffere> Traitements{Nouveau<TGestionTraitementDiffere>()};
  std::unique_ptr<TContenuEssai> Contenu;
  int Actualisations = 0;
  TForm* Forme = nullptr;
};

TEST_F(ContenuAffUtilisateurs, CellulesEnLectureSeuleSelonLeSuperviseurEtLeConnecte) {
  Creer();
  TypeAffUtilisateur utilisateur;
  utilisateur.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  TypeAffUtilisateur superviseur = utilisateur;
  superviseur.EstSuperviseur = true;
  TypeAffUtilisateur rubrique;
  struct TCas {
    const TypeAffUtilisateur* Ligne;
    bool SuperAdministrateur;
    const char* Editables;  // columns 0 to 13
  };
  // The position in the string is the column. On a supervisor, columns 1 to 5 are closed unless
  // the connected user is a super-administrator; on an ordinary user, column 5 (the status) alone
  // depends on that. Column 12 is closed in every case, and a row left at its default level has no
  // editable cell.
  const TCas cas[] = {
      {&superviseur, false, "x.....xxxxxx.x"},
      {&superviseur, true, "xxxxxxxxxxxx.x"},
      {&utilisateur, false, "xxxxx.xxxxxx.x"},
      {&utilisateur, true, "xxxxxxxxxxxx.x"},
      {&rubrique, true, ".............."},
  };
  for (const TCas& c : cas) {
    Contenu->SuperAdministrateur = c.SuperAdministrateur;
    // The two flags print as digits on a failure: "10" is the supervisor's row seen by someone who
    // is not a super-administrator.
    EXPECT_EQ(Editables(*c.Ligne, 13), c.Editables) << (c.Ligne == &superviseur) << c.SuperAdministrateur;
  }
  // A rubric row is one bold cell over the whole row.
  TypeOptionsAffichageCellule options;
  // Asked on column 3 rather than on the first one: the merge has to be announced from inside the
  // row as well.
  Contenu->RemplirOptionsLigne(nullptr, 1, rubrique, 3, 0, options);
  EXPECT_TRUE(options.FusionLigneEntiere);
}

TEST_F(ContenuAffUtilisateurs, UnUtilisateurDesactiveASaPastilleEtSesCellulesEnRouge) {
  Creer();
  TypeAffUtilisateur ligne;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  // Captures the row by reference, so calling it again after the record has changed shows the new
  // state. The character stays the same in both states; the colour alone tells them apart.
  const auto pastille = [&] {
    TypeInfoChar info;
    TypeOptionsAffichageImageCellule image;
    Contenu->GetCaractereLigne(info, nullptr, 1, ligne, 0, 0, image);
    EXPECT_EQ(info.FCodeChar, C_icon_rond);
    return info.FontColor;
  };
  const auto police = [&] {
    TypeOptionsAffichageCellule options;
    // Set to clNone beforehand, so that getting clNone back means the content left the colour
    // alone.
    options.FontColor = clNone;
    Contenu->RemplirOptionsLigne(nullptr, 1, ligne, 2, 0, options);
    return options.FontColor;
  };
  EXPECT_EQ(pastille(), clDefault);
  EXPECT_EQ(police(), clNone);
  // Read from the user's record, before the column that computes it shows.
  TXiUtilisateur::SetConnexionInterdite(ligne.Utilisateur.Modifiable(TypeUtilisateur{}), true);
  // The same row is asked again with no refresh or refill in between, so the content has to work
  // the state out from the record itself.
  EXPECT_EQ(pastille(), TEtatUTIBase::EstDesactiveCouleurPastille());
  EXPECT_EQ(police(), TColor(255));
}

TEST_F(ContenuAffUtilisateurs, UneFamilleChoisieDansLeMenuTitreLaColonneEtEstStockee) {
  // Created in the reverse of alphabetical order, so that finding Arts as the current family shows
  // a choice by name and not by order of creation.
  const uint32_t sports = Famille(u"Sports");
  const uint32_t arts = Famille(u"Arts");
  Creer();
  // The first family by name, stored at creation.
  EXPECT_EQ(Contenu->Table()->FamilleCourante, arts);
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, ColonneUtilisateurFamille, 0), u"Arts");
  // Column 25 is tied to a family through this map. Its long title adds the suffix " (Familles)"
  // and its short title is the bare name, whereas column 3, tied to no family, has the same text
  // for both.
  Contenu->Table()->FamillesColonnes[25] = sports;
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, 25, 0), u"Sports (Familles)");
  EXPECT_EQ(Contenu->GetTitreCourtColonne(nullptr, 25, 0), u"Sports");
  EXPECT_EQ(Contenu->GetTitreCourtColonne(nullptr, 3, 0), u"Prénom");
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, 3, 0), u"Prénom");

  Contenu->RemplirMenuFamilles();
  TMenuItem* menu = Contenu->MenuFamilles()->Items();
  // Three entries: "Nouveau" and the two families by name. An ASSERT, because the lines below
  // index into the menu.
  ASSERT_EQ(menu->Count(), 3);
  EXPECT_EQ(menu->Items(0)->Caption(), u"Nouveau");
  EXPECT_EQ(menu->Items(1)->Caption(), u"Arts");
  EXPECT_EQ(menu->Items(2)->Caption(), u"Sports");
  // Drops what was written when the table was created, so that the comparison after the click sees
  // the click's own write alone.
  Params->Ecrits.clear();
  menu->Items(2)->Click();
  EXPECT_EQ(Contenu->Table()->FamilleCourante, sports);
  EXPECT_EQ(Params->Ecrits, std::vector<std::string>{"courante " + std::to_string(sports)});
  // Already counted without running the deferred queue: a choice in the menu refreshes at once,
  // unlike the title button in the next test.
  EXPECT_EQ(Actualisations, 1);
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, ColonneUtilisateurFamille, 0), u"Sports");
  // Filled again, the menu does not pile its entries up.
  Contenu->RemplirMenuFamilles();
  // Still 3, where a fill that only appended would give 6.
  EXPECT_EQ(Contenu->MenuFamilles()->Items()->Count(), 3);
}

TEST_F(ContenuAffUtilisateurs, LeBoutonDesFamillesOuvreLEditeurPuisActualiseAuTraitementDiffere) {
  Famille(u"Sports");
  Creer();
  int editions = 0;
  // Set before the click, so that the button runs this counter in place of an editor window.
  Contenu->OuvrirEditeurFamilles = [&] { ++editions; };
  TypeOptionsAffichageTitre titre;
  ASSERT_TRUE(Contenu->GetOptionsTitre(nullptr, 0, ColonneUtilisateurFamille, titre));
  EXPECT_EQ(titre.FTitreColBtnCle, u"Toutes les familles");
  ASSERT_EQ(titre.FBoutonsCellule.size(), 2u);
  EXPECT_EQ(titre.FBoutonsCellule[0].GenreBouton, TypeGenreBoutonCellule::GB_Popup);
  // A reference into titre's vector, so titre has to stay alive and unchanged until the click is
  // done.
  const TypeBoutonCellule& parametres = titre.FBoutonsCellule[1];
  EXPECT_EQ(parametres.Hint, u"Accéder à la liste des familles");
  // The editor opens during the click itself, but the refresh is only queued: the count stays at 0
  // here and reaches 1 once Traiter has run the queue.
  parametres.OnClick(nullptr);
  EXPECT_EQ(editions, 1);
  EXPECT_EQ(Actualisations, 0);
  Traitements->Traiter(false);
  EXPECT_EQ(Actualisations, 1);
  // Only the password and family columns have buttons.
  TypeOptionsAffichageTitre autre;
  Contenu->GetOptionsTitre(nullptr, 0, 2, autre);
  EXPECT_TRUE(autre.FBoutonsCellule.empty());
}

TEST_F(ContenuAffUtilisateurs, BullesDuStatutEtDuMotDePasse) {
  Creer();
  using F = TypeFonctionUtilisateur;
  struct TCas {
    TypeFonctionsUtilisateur Fonctions;
    const char16_t* Debut;
  };
  // The highest status wins: the first user has all three functions and is still named
  // super-administrator, and without that function the same user becomes a base administrator. The
  // beginning of the hint alone is compared, and the quotation marks enclose non-breaking spaces,
  // written as escapes to keep them visible.
  const TCas cas[] = {
      // Each named first, as the list's choice of a status names it.
      {{F::FU_UtilisateurBase, F::FU_SuperAdministrateur, F::FU_AdminBasePotentiel},
       u"Statut «\u00A0Super-administrateur\u00A0» : des droits sur le contrôleur"},
      {{F::FU_UtilisateurBase, F::FU_AdminBasePotentiel},
       u"Statut «\u00A0Administrateur de base\u00A0» : des droits d'administration"},
      {{F::FU_UtilisateurBase}, u"Statut «\u00A0Utilisateur\u00A0» : des droits en consultation"},
  };
  for (const TCas& c : cas) {
    TypeAffUtilisateur ligne;
    ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
    ligne.Utilisateur.Modifiable(TypeUtilisateur{}).FonctionsUtilisateur = c.Fonctions;
    String bulle;
    bool forcer = false;
    Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 5, 0, forcer);
    EXPECT_TRUE(StartsStr(c.Debut, bulle)) << U8(bulle);
  }
  // The password's hint, forced: what the dots mean on every user's row,
  // the state (personalised, its age, to be changed) on a user whose
  // security the connected user may manage, the initial password itself
  // never; no hint on the title row.
  const auto bulleMotDePasse = [&](const TypeSecretAuthentification& ASecret, bool AGerable, int32_t AElement = 0) {
    TypeAffUtilisateur ligne;
    ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
    ligne.NumeroUtilisateur = 7;
    ligne.Utilisateur.Modifiable(TypeUtilisateur{}).SecretAuthentification = ASecret;
    // 7 is the row's own number, so the connected user may manage it; 0 differs from it, so they
    // may not.
    Contenu->Gerable = AGerable ? 7 : 0;
    String bulle;
    bool forcer = false;
    Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 6, AElement, forcer);
    // Checked at each call: the hint is forced exactly when there is one, so the title row must
    // leave the flag false.
    EXPECT_EQ(forcer, !bulle.empty()) << U8(bulle);
    return U8(bulle);
  };
  // The first is left untouched and stands for a user without a password.
  TypeSecretAuthentification vide, initial, personnalise;
  initial.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Initial-2026"));
  personnalise.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Choisi-2026"));
  // The two passwords have 12 and 11 characters but both show as five marks, so the display does
  // not give the length away. Full circles stand for an initial password, dotted ones for a
  // personalised one.
  ASSERT_EQ(initial.StrMotDePasseVisu(false), u"\u25CF\u25CF\u25CF\u25CF\u25CF");
  ASSERT_EQ(personnalise.StrMotDePasseVisu(false), u"\u25CC\u25CC\u25CC\u25CC\u25CC");
  struct TCasMotDePasse {
    const TypeSecretAuthentification* Secret;
    bool Gerable;
    std::string Bulle;
  };
  // Being allowed to manage the user changes nothing without a password, adds a second line to an
  // initial one, and gives the detailed text for a personalised one. That text includes an age, so
  // it is taken from the secret instead of being written out here.
  const TCasMotDePasse casMotDePasse[] = {
      {&vide, false, "Aucun mot de passe n'est défini pour cet utilisateur."},
      {&vide, true, "Aucun mot de passe n'est défini pour cet utilisateur."},
      {&initial, false, "Mot de passe initial, attribué par un administrateur."},
      {&initial, true,
       "Mot de passe initial, attribué par un administrateur.\r\nL'utilisateur devra impérativement personnaliser "
       "son mot de passe à la prochaine connexion"},
      {&personnalise, false, "L'utilisateur a personnalisé son mot de passe"},
      {&personnalise, true, U8(personnalise.StrHintMotDePasse(false))},
  };
  for (const TCasMotDePasse& c : casMotDePasse)
    EXPECT_EQ(bulleMotDePasse(*c.Secret, c.Gerable), c.Bulle) << c.Gerable;
  // The clear initial password in no hint, whoever looks.
  EXPECT_EQ(bulleMotDePasse(initial, true).find("Initial-2026"), std::string::npos);
  EXPECT_EQ(bulleMotDePasse(initial, false).find("Initial-2026"), std::string::npos);
  // Element -1 is the title row, asked with the arguments that give the longest text on a user's
  // row.
  EXPECT_EQ(bulleMotDePasse(initial, true, -1), "");
}

// After a refresh, a selected user under a folded rubric unfolds it, so
// that the selection stays in sight.
TEST_F(ContenuAffUtilisateurs, UnUtilisateurSelectionneDeplieSaRubriqueApresLActualisation) {
  const uint32_t sports = Famille(u"Sports");
  TBaseXiUTI* base = TCopieEssai::Gestion->BaseXiUTI();
  // The sub-family, the user and the relation that joins them go into one transaction, so the copy
  // receives them together. The relation comes last because it needs the numbers of the other two.
  TRef<ITransactionBase> t = base->DemarrerTransaction(false);
  TypeSousFamilleBU s;
  base->SousFamilleBU()->InitialiserNouvelArticle(&s);
  s.GUID = TGUID::Nouveau();
  s.Nom = u"Voile";
  // The number in hand belongs to the copy while the record is created on the controller, so it
  // goes from copy number to Ident to controller number.
  s.NumeroFamille = base->FamilleBU()->NumeroParIdent(CopieXi->FamilleBU()->IdentParNumero(sports));
  const uint32_t voileControleur = base->SousFamilleBU()->CreerArticle(s);
  TypeUtilisateur u;
  base->Utilisateur()->InitialiserNouvelArticle(&u);
  u.Nom = u"Arnaud";
  u.FonctionsUtilisateur = {TypeFonctionUtilisateur::FU_UtilisateurBase};
  u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"alice"));
  TypeRelationFamilleBU r;
  base->RelationFamilleBU()->InitialiserNouvelArticle(&r);
  r.NumeroElement = base->Utilisateur()->CreerArticle(u);
  r.NumeroFamille = s.NumeroFamille;
  r.NumeroSousFamille = voileControleur;
  base->RelationFamilleBU()->CreerArticle(r);
  // Idents are noted for the user and the sub-family because the controller's numbers mean nothing
  // in the copy; both are turned into the copy's numbers after the pump.
  const uint32_t identAlice = base->Utilisateur()->IdentParNumero(r.NumeroElement);
  const uint32_t identVoile = base->SousFamilleBU()->IdentParNumero(voileControleur);
  t->Valider();
  Liaison.PomperTout();
  const uint32_t voile = CopieXi->SousFamilleBU()->NumeroParIdent(identVoile);
  // 0 would mean that the sub-family did not reach the copy, and the checks below would then be
  // about no rubric at all.
  ASSERT_NE(voile, 0u);
  Params->AvecCumul = true;
  Params->Cumul = sports;
  Creer();
  TTableAffUtilisateur* table = Contenu->Table();
  table->Reconstruire(true, sports, sports);

  TListeSelec* liste = Liste();
  // Folded: the rubric alone.
  ASSERT_EQ(liste->NombreElements(), 1);
  // A row number in the table, not a user number. The row exists although its folded rubric hides
  // it from the list; at(0) throws if the user has no row.
  const uint32_t alice = table->LignesUtilisateur(CopieXi->Utilisateur()->NumeroParIdent(identAlice)).at(0);
  // Kept by the content, as a refill finds the selected users again.
  Contenu->SetArticlesSelectionnes(nullptr, std::vector<uint32_t>{alice});
  // Called directly to play the end of a refresh: the content finds the kept row, sees that its
  // rubric is folded and unfolds it.
  Contenu->ApresActualisation(liste);
  // The unfolding is held in two places that must agree: the set of unfolded rubrics, keyed here
  // by the sub-family's number, and the flag on the rubric's own row.
  EXPECT_TRUE(table->RubriquesDeployees.Contient(voile));
  EXPECT_TRUE(table->Table().Donnees(table->NumeroLigneRubrique(voile)).FDeployee);
  // The rubric and its one user.
  EXPECT_EQ(liste->NombreElements(), 2);
}

TEST_F(ContenuAffUtilisateurs, LaRechercheSurLeStatutCherchePlusieursRangs) {
  Creer();
  struct TCas {
    const char16_t* Texte;
    int32_t Rang;
  };
  // The text is matched as the beginning of a status name, whatever its case, and anything else
  // gets the last rank, 3. So "adm" finds "Administrateur de base", rank 2, but "administrateurs"
  // parts from it at the fifteenth character, an s against a space, and falls to 3.
  const TCas cas[] = {{u"super", 1}, {u"SUPER-ADMINISTRATEUR", 1}, {u"adm", 2}, {u"Administrateur de b", 2},
                      {u"Utilisateur", 3}, {u"administrateurs", 3}};
  for (const TCas& c : cas) {
    TypeAffUtilisateur sonde;
    Contenu->CreerLigneRecherche(sonde, nullptr, c.Texte, 5);
    EXPECT_EQ(sonde.OrdreFctUtilisateur, c.Rang) << U8(c.Texte);
    EXPECT_EQ(sonde.FNiveauAff, TypeNiveauAffUtilisateur::NA_Utilisateur);
  }
}

// The context menu's items as indented lines: "(off)" for a disabled item,
// "#n" for a tagged one.
std::string Decrire(const TMenuItem* AParent, int ANiveau = 0) {
  // Walks the menu depth first: an item's line, then its children two spaces further in. A tag of
  // 0 is not printed, so an untagged item and one tagged 0 read the same.
  std::string r;
  for (int32_t i = 0; i < AParent->Count(); ++i) {
    const TMenuItem* item = AParent->Items(i);
    r += std::string(size_t(2 * ANiveau), ' ') + ChaineVersUtf8(item->Caption());
    if (!item->Enabled()) r += " (off)";
    if (item->Tag()) r += " #" + std::to_string(item->Tag());
    r += "\n" + Decrire(item, ANiveau + 1);
  }
  return r;
}

// Follows the captions down from AParent. When a step is not found, item stays null, each
// remaining step reports a failure as well, and null is returned; EXPECT does not stop the test,
// so a caller that can go on has to check the result.
TMenuItem* Element(TMenuItem* AParent, std::initializer_list<const char16_t*> AChemin) {
  TMenuItem* item = AParent;
  for (const char16_t* c : AChemin) {
    item = item ? item->Find(c) : nullptr;
    EXPECT_NE(item, nullptr) << U8(String(c));
  }
  return item;
}

TEST_F(ContenuAffUtilisateurs, LeMenuContextuelSeReconstruitEtEtiquetteLesFamillesParLeurNumero) {
  const uint32_t sports = Famille(u"Sports");
  const uint32_t arts = Famille(u"Arts");
  AjouterUtilisateurs(2);
  Creer();
  // Built without grouping, so the list has one row per user and row 0 is a user.
  Contenu->Table()->Reconstruire(false, 0, 0);
  TListeSelec* liste = Liste();
  ASSERT_EQ(liste->NombreElements(), 2);
  liste->SetSelection({0}, {});
  // Takes Forme as its owner, which is why the list was built first.
  TMenuListeUtilisateurs& menu = *Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), nullptr, nullptr);
  TQLPopupMenu* popup = Nouveau<TQLPopupMenu>(Forme);
  // Left over from an earlier opening or from the list itself.
  popup->AjouterElement(u"Ancien", nullptr);
  menu.SurMenuPopupListe(popup, liste, {0});
  // Nothing but the mobile calling code, the PIN and the deletion is run
  // by the content yet: the other commands are shown disabled.
  const std::string attendu = "Modifier\n"
                              "  Familles\n"
                              "    Toutes les familles... (off)\n"
                              "    Arts (off) #" + std::to_string(arts) + "\n"
                              "    Sports (off) #" + std::to_string(sports) + "\n"
                              "  Code postal (off)\n"
                              "  Ville (off)\n"
                              "  État/Province/Région (off)\n"
                              "  Pays (off)\n"
                              "  Indicatif téléphonique\n"
                              "    Fixe... (off)\n"
                              "    Portable...\n"
                              "  Statut de l'utilisateur... (off)\n"
                              "  Réinitialiser le mot de passe... (off)\n"
                              "  Mot de passe... (off)\n"
                              "  Forcer le changement de mot de passe (off)\n"
                              // The fixture's base gives no PIN: greyed.
                              "  Générer un nouveau code PIN (off)\n"
                              "  Effacer les identifiants CAS (off)\n"
                              "  Effacer les identifiants WS-Federation (off)\n"
                              "  Effacer les identifiants SAML (off)\n"
                              // No column of this list may be changed.
                              "Désactiver / Activer (off)\n"
                              "Supprimer la sélection\n";
  // The whole text is compared, so this also proves that the entry added beforehand is gone.
  EXPECT_EQ(Decrire(popup->Items()), attendu);
  // The menu order is by name, the numbers are the other way round: a tag
  // is the family's number, not its rank.
  ASSERT_GT(sports, 0u);
  // The menu lists Arts before Sports while Sports has the smaller number, so the tags in the
  // expected text could not pass if they were ranks.
  ASSERT_LT(sports, arts);
  // Built again, nothing piles up.
  menu.SurMenuPopupListe(popup, liste, {0});
  EXPECT_EQ(Decrire(popup->Items()), attendu);
}

TEST_F(ContenuAffUtilisateurs, LesEntreesDuMenuSuiventLaSelectionEtLeGenreDApplication) {
  const uint32_t sports = Famille(u"Sports");
  AjouterUtilisateurs(2);
  // Grouped by a family without sub-families: one "Sans rubrique" rubric
  // over the two users, folded first.
  Params->AvecCumul = true;
  Params->Cumul = sports;
  Creer();
  Contenu->Table()->Reconstruire(true, sports, sports);
  TListeSelec* liste = Liste();
  ASSERT_EQ(liste->NombreElements(), 1);
  ASSERT_TRUE(Contenu->EstLigneCumul(0));
  bool forcable = false;
  TMenuListeUtilisateurs& menu = *Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), nullptr, nullptr);
  // Does nothing and reports no change. A command left unset shows as disabled, so these three are
  // set for the states below to depend on the selection.
  const auto aucune = [](TListeSelec*, const std::vector<int32_t>&) { return false; };
  menu.Commandes.ReinitialiserMotDePasse = aucune;
  menu.Commandes.ModifierMotDePasse = aucune;
  menu.Commandes.ForcerChangementMotDePasse = aucune;
  std::vector<int32_t> demande;
  // Keeps the selection it was asked about, so that the loop can check that the menu passes on its
  // own.
  menu.Commandes.PeutForcerChangementMotDePasse = [&](TListeSelec*, const std::vector<int32_t>& ASelection) {
    demande = ASelection;
    return forcable;
  };
  TQLPopupMenu* popup = Nouveau<TQLPopupMenu>(Forme);
  struct TCas {
    bool Deployee;
    std::vector<int32_t> Selection;
    bool Forcable;
    const char* Etats;  // reset, typed password, forced change: x enabled
  };
  // The order of the cases matters: the rubric is unfolded at the first case that needs it and
  // never folded back. In the last one the second user is not manageable, yet both password
  // entries are enabled: one editable cell in the selection is enough.
  const TCas cas[] = {
      // The folded rubric row alone: no password cell to edit.
      {false, {0}, true, "..x"},
      {false, {0}, false, "..."},
      // Only the first user's security may be managed: its password cell
      // is editable.
      {true, {1}, false, "xx."},
      {true, {1, 2}, true, "xxx"},
  };
  for (const TCas& c : cas) {
    // Still a single row means still folded, so this block runs once, at the first unfolded case.
    if (c.Deployee && liste->NombreElements() == 1) {
      DeployerEtAfficher(*Contenu->Table());
      // The table is unfolded first and the list reads it again afterwards: one rubric row and two
      // users make 3. Rank 1 is then the first user.
      liste->Actualiser(false);
      ASSERT_EQ(liste->NombreElements(), 3);
      TypeAffUtilisateur premier;
      ASSERT_TRUE(Contenu->Table()->LireLigneDeRang(premier, 1, {}));
      Contenu->Gerable = premier.NumeroUtilisateur;
    }
    liste->SetSelection(c.Selection, {});
    // Set before the menu opens, because the menu asks for it while it builds its items.
    forcable = c.Forcable;
    menu.SurMenuPopupListe(popup, liste, c.Selection);
    std::string etats;
    // In the same order as the letters of Etats.
    for (const char16_t* texte : {u"Réinitialiser le mot de passe...", u"Mot de passe...",
                                  u"Forcer le changement de mot de passe"})
      etats += Element(popup->Items(), {u"Modifier", texte})->Enabled() ? 'x' : '.';
    EXPECT_EQ(etats, c.Etats) << testing::PrintToString(c.Selection);
    EXPECT_EQ(demande, c.Selection);
  }
  // A single-seat installation has neither the forced change nor the PIN.
  TRef<IInformationApplication> monoposte(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Monoposte, TypePaysDistribution::FRANCE,
      uint8_t(0)));
  // A second menu fills the same popup, this time with the application's kind. The two entries are
  // left out rather than greyed, so Find gives null.
  Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), monoposte.Get(), nullptr)->SurMenuPopupListe(popup, liste, {1});
  TMenuItem* modifier = Element(popup->Items(), {u"Modifier"});
  EXPECT_EQ(modifier->Find(u"Forcer le changement de mot de passe"), nullptr);
  EXPECT_EQ(modifier->Find(u"Générer un nouveau code PIN"), nullptr);
  // Shows that the submenu was filled, so the two missing entries above are not due to an empty
  // menu.
  EXPECT_NE(modifier->Find(u"Effacer les identifiants CAS"), nullptr);
}

TEST_F(ContenuAffUtilisateurs, SansFamilleLeSousMenuNOffreQueToutesLesFamilles) {
  AjouterUtilisateurs(1);
  Creer();
  Contenu->Table()->Reconstruire(false, 0, 0);
  TListeSelec* liste = Liste();
  TMenuListeUtilisateurs& menu = *Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), nullptr, nullptr);
  // Setting the command, even to do nothing, is what enables the entry: there is no "(off)" in the
  // text below.
  menu.Commandes.ModifierFamille = [](TListeSelec*, uint32_t) {};
  TQLPopupMenu* popup = Nouveau<TQLPopupMenu>(Forme);
  menu.SurMenuPopupListe(popup, liste, {0});
  // Described from the submenu itself, so its entries start without indentation.
  EXPECT_EQ(Decrire(Element(popup->Items(), {u"Modifier", u"Familles"})), "Toutes les familles...\n");
}

// What each item runs and how the list is refreshed afterwards: the
// commands named with the list and the selection, the family items
// followed by the screen's full rebuild, the others by a refresh of the
// list only when their command reports a change (the identifier clearings
// always).
TEST_F(ContenuAffUtilisateurs, LesEntreesDuMenuAppellentLeContenuEtActualisentLaListe) {
  const uint32_t sports = Famille(u"Sports");
  AjouterUtilisateurs(2);
  Creer();
  Contenu->Table()->Reconstruire(false, 0, 0);
  TListeSelec* liste = Liste();
  const std::vector<int32_t> selection{0, 1};
  liste->SetSelection(selection, {});
  // Has to live as long as the test: it catches the deletion's question, which is read back from
  // it at the end.
  QuorlinTest::TMessagesInstalles messages;
  int reconstructions = 0;
  std::vector<std::string> appels;
  TMenuListeUtilisateurs& menu =
      *Nouveau<TMenuListeUtilisateurs>(Forme, Contenu.get(), nullptr, [&] { ++reconstructions; });
  const size_t utilisateurs = CopieXi->Utilisateur()->GetNumeros().size();
  bool change = false;
  // The common part of the commands below: it checks the list and the selection received, then
  // records the name.
  const auto note = [&](const char* ANom, TListeSelec* AListe, const std::vector<int32_t>& ASelection) {
    EXPECT_EQ(AListe, liste);
    EXPECT_EQ(ASelection, selection) << ANom;
    appels.push_back(ANom);
  };
  TypeCommandesMenuUtilisateurs& c = menu.Commandes;
  // This command is given no selection, so the expected one is passed on and the list alone is
  // really checked. The family number is appended to the entry that note has just added, hence the
  // order.
  c.ModifierFamille = [&](TListeSelec* AListe, uint32_t AFamille) {
    note("famille", AListe, selection);
    appels.back() += " " + std::to_string(AFamille);
  };
  c.ModifierCodePostal = [&](TListeSelec* AListe) { note("code postal", AListe, selection); };
  c.ModifierStatut = [&](TListeSelec* AListe, const std::vector<int32_t>& ASelection) {
    note("statut", AListe, ASelection);
    // Tells the menu whether to refresh the list; the cases run it with both answers.
    return change;
  };
  c.EffacerIdentifiantsSaml = [&](TListeSelec* AListe, const std::vector<int32_t>& ASelection) {
    note("saml", AListe, ASelection);
  };
  TQLPopupMenu* popup = Nouveau<TQLPopupMenu>(Forme);
  // Chemin refers to an array that lives as long as the case built in place in the table below.
  // Copying the cases into another container would leave it dangling.
  struct TCas {
    std::initializer_list<const char16_t*> Chemin;
    bool Change;
    const char* Appel;  // "" for a command of the content itself
    int Reconstructions, Remplissages;
  };
  // Kept in a variable that outlives the table, which holds no more than a pointer to its
  // characters.
  const std::string famille = "famille " + std::to_string(sports);
  const TCas cas[] = {
      {{u"Modifier", u"Familles", u"Toutes les familles..."}, false, "famille 0", 1, 0},
      {{u"Modifier", u"Familles", u"Sports"}, false, famille.c_str(), 1, 0},
      {{u"Modifier", u"Code postal"}, false, "code postal", 0, 0},
      {{u"Modifier", u"Statut de l'utilisateur..."}, false, "statut", 0, 0},
      {{u"Modifier", u"Statut de l'utilisateur..."}, true, "statut", 0, 1},
      {{u"Modifier", u"Effacer les identifiants SAML"}, false, "saml", 0, 1},
      // The deletion asked and answered no.
      {{u"Supprimer la sélection"}, false, "", 0, 0},
  };
  for (const TCas& k : cas) {
    menu.SurMenuPopupListe(popup, liste, selection);
    TMenuItem* item = Element(popup->Items(), k.Chemin);
    // Element has already reported the missing entry; the other cases can still run.
    if (!item) continue;
    change = k.Change;
    appels.clear();
    reconstructions = 0;
    // The counters are reset after the menu is built and just before the click, so they show what
    // the click alone causes.
    Contenu->Remplissages = 0;
    // Checked first, so that an entry greyed by mistake is reported as such and not as a command
    // that was never called.
    ASSERT_TRUE(item->Enabled()) << ChaineVersUtf8(item->Caption());
    item->Click();
    EXPECT_EQ(appels, k.Appel[0] ? std::vector<std::string>{k.Appel} : std::vector<std::string>{})
        << ChaineVersUtf8(item->Caption());
    EXPECT_EQ(reconstructions, k.Reconstructions) << ChaineVersUtf8(item->Caption());
    EXPECT_EQ(Contenu->Remplissages, k.Remplissages) << ChaineVersUtf8(item->Caption());
  }
  // Two users selected: the PIN command greyed, why in its hint.
  menu.SurMenuPopupListe(popup, liste, selection);
  TMenuItem* pin = Element(popup->Items(), {u"Modifier", u"Générer un nouveau code PIN"});
  ASSERT_TRUE(pin);
  EXPECT_FALSE(pin->Enabled());
  EXPECT_EQ(pin->Hint(), u"La génération d'un nouveau code PIN n'est pas disponible en multisélection.");
  std::vector<String> textes;
  for (const auto& v : messages.Messages->Vus) textes.push_back(v.Texte);
  // One message for the whole run: none of the other commands asks anything. The names and logins
  // are those AjouterUtilisateurs gives to its users 0 and 1.
  EXPECT_EQ(textes, (std::vector<String>{u"Voulez-vous vraiment supprimer ces 2 utilisateurs ?\r\n"
                                         u" - Nom de famille 0 (login0)\r\n - Nom de famille 1 (login1)"}));
  EXPECT_EQ(CopieXi->Utilisateur()->GetNumeros().size(), utilisateurs) << "nobody deleted";
}

} // namespace ContenuAffVN_UtilisateursTest

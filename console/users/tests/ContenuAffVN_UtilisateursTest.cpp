// What the user list shows of its rows over the console's copy: the cells
// a connected user may not edit, the look of a deactivated user, the
// family column titled after the family chosen in its menu, the refresh
// queued after a title button, and the type-ahead key of the status column.
#include "console/users/affichage/ContenuAffVN_Utilisateurs.h"
#include "console/users/affichage/UtilitaireVN_EtatUtilisateur.h"
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "application/GestionTraitementDiffere.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/listframework/tests/ContenuSelecEnregistreur.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"

#include <gtest/gtest.h>

namespace ContenuAffVN_UtilisateursTest {

using namespace CopieBaseUTIEssai;
using namespace TableAffUtilisateursEssai;

// The connected user's status as the test sets it.
class TContenuEssai : public TContenuAffUtilisateur {
public:
  using TContenuAffUtilisateur::TContenuAffUtilisateur;
  bool ConnecteEstSuperAdministrateur() override { return SuperAdministrateur; }
  bool PeutGererSecurite(uint32_t ANumeroUtilisateur) override { return ANumeroUtilisateur == Gerable; }
  bool SuperAdministrateur = false;
  uint32_t Gerable = 0;
};

class ContenuAffUtilisateurs : public QuorlinTest::TEssaiIhm, public TCopieEssai {
protected:
  void SetUp() override {
    QuorlinTest::TEssaiIhm::SetUp();
    Preparer();
    Charger();
    Gestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(CopieXi));
  }
  void TearDown() override {
    Contenu.reset();
    Traitements->Arreter();
    QuorlinTest::TEssaiIhm::TearDown();
  }
  uint32_t Famille(const String& ANom) {
    TBaseXiUTI* base = TCopieEssai::Gestion->BaseXiUTI();
    TRef<ITransactionBase> t = base->DemarrerTransaction(false);
    TypeFamilleBU f;
    base->FamilleBU()->InitialiserNouvelArticle(&f);
    f.GUID = TGUID::Nouveau();
    f.Nom = ANom;
    f.GenresFamilles = {TypeGenreFamilleBU::GFBU_Utilisateur};
    const uint32_t ident = base->FamilleBU()->IdentParNumero(base->FamilleBU()->CreerArticle(f));
    t->Valider();
    Liaison.PomperTout();
    return CopieXi->FamilleBU()->NumeroParIdent(ident);
  }
  void Creer() {
    auto* table = new TTableAffUtilisateur(Gestion.Get(), Params.Get(), 1);
    Contenu = std::make_unique<TContenuEssai>(table, Gestion.Get(), nullptr, 0, [this] { ++Actualisations; },
                                              Traitements.Get());
  }
  // Which of the columns are left editable, as x and ".".
  std::string Editables(const TypeAffUtilisateur& ALigne, int32_t ADerniere) {
    std::string r;
    for (int32_t c = 0; c <= ADerniere; ++c) {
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
  const TCas cas[] = {
      {&superviseur, false, "x.....xxxxxx.x"},
      {&superviseur, true, "xxxxxxxxxxxx.x"},
      {&utilisateur, false, "xxxxx.xxxxxx.x"},
      {&utilisateur, true, "xxxxxxxxxxxx.x"},
      {&rubrique, true, ".............."},
  };
  for (const TCas& c : cas) {
    Contenu->SuperAdministrateur = c.SuperAdministrateur;
    EXPECT_EQ(Editables(*c.Ligne, 13), c.Editables) << (c.Ligne == &superviseur) << c.SuperAdministrateur;
  }
  // A rubric row is one bold cell over the whole row.
  TypeOptionsAffichageCellule options;
  Contenu->RemplirOptionsLigne(nullptr, 1, rubrique, 3, 0, options);
  EXPECT_TRUE(options.FusionLigneEntiere);
}

TEST_F(ContenuAffUtilisateurs, UnUtilisateurDesactiveASaPastilleEtSesCellulesEnRouge) {
  Creer();
  TypeAffUtilisateur ligne;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  const auto pastille = [&] {
    TypeInfoChar info;
    TypeOptionsAffichageImageCellule image;
    Contenu->GetCaractereLigne(info, nullptr, 1, ligne, 0, 0, image);
    EXPECT_EQ(info.FCodeChar, C_icon_rond);
    return info.FontColor;
  };
  const auto police = [&] {
    TypeOptionsAffichageCellule options;
    options.FontColor = clNone;
    Contenu->RemplirOptionsLigne(nullptr, 1, ligne, 2, 0, options);
    return options.FontColor;
  };
  EXPECT_EQ(pastille(), clDefault);
  EXPECT_EQ(police(), clNone);
  // Read from the user's record, before the column that computes it shows.
  TXiUtilisateur::SetConnexionInterdite(ligne.Utilisateur, true);
  EXPECT_EQ(pastille(), TEtatUTIBase::EstDesactiveCouleurPastille());
  EXPECT_EQ(police(), TColor(255));
}

TEST_F(ContenuAffUtilisateurs, UneFamilleChoisieDansLeMenuTitreLaColonneEtEstStockee) {
  const uint32_t sports = Famille(u"Sports");
  const uint32_t arts = Famille(u"Arts");
  Creer();
  // The first family by name, stored at creation.
  EXPECT_EQ(Contenu->Table()->FamilleCourante, arts);
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, ColonneUtilisateurFamille, 0), u"Arts");
  Contenu->Table()->FamillesColonnes[25] = sports;
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, 25, 0), u"Sports (Familles)");
  EXPECT_EQ(Contenu->GetTitreCourtColonne(nullptr, 25, 0), u"Sports");
  EXPECT_EQ(Contenu->GetTitreCourtColonne(nullptr, 3, 0), u"Prénom");
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, 3, 0), u"Prénom");

  Contenu->RemplirMenuFamilles();
  TMenuItem* menu = Contenu->MenuFamilles()->Items();
  ASSERT_EQ(menu->Count(), 3);
  EXPECT_EQ(menu->Items(0)->Caption(), u"Nouveau");
  EXPECT_EQ(menu->Items(1)->Caption(), u"Arts");
  EXPECT_EQ(menu->Items(2)->Caption(), u"Sports");
  Params->Ecrits.clear();
  menu->Items(2)->Click();
  EXPECT_EQ(Contenu->Table()->FamilleCourante, sports);
  EXPECT_EQ(Params->Ecrits, std::vector<std::string>{"courante " + std::to_string(sports)});
  EXPECT_EQ(Actualisations, 1);
  EXPECT_EQ(Contenu->GetTitreColonne(nullptr, ColonneUtilisateurFamille, 0), u"Sports");
  // Filled again, the menu does not pile its entries up.
  Contenu->RemplirMenuFamilles();
  EXPECT_EQ(Contenu->MenuFamilles()->Items()->Count(), 3);
}

TEST_F(ContenuAffUtilisateurs, LeBoutonDesFamillesOuvreLEditeurPuisActualiseAuTraitementDiffere) {
  Famille(u"Sports");
  Creer();
  int editions = 0;
  Contenu->OuvrirEditeurFamilles = [&] { ++editions; };
  TypeOptionsAffichageTitre titre;
  ASSERT_TRUE(Contenu->GetOptionsTitre(nullptr, 0, ColonneUtilisateurFamille, titre));
  EXPECT_EQ(titre.FTitreColBtnCle, u"Toutes les familles");
  ASSERT_EQ(titre.FBoutonsCellule.size(), 2u);
  EXPECT_EQ(titre.FBoutonsCellule[0].GenreBouton, TypeGenreBoutonCellule::GB_Popup);
  const TypeBoutonCellule& parametres = titre.FBoutonsCellule[1];
  EXPECT_EQ(parametres.Hint, u"Accéder à la liste des familles");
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
  const TCas cas[] = {
      {{F::FU_UtilisateurBase, F::FU_SuperAdministrateur, F::FU_AdminBasePotentiel},
       u"Utilisateur qui a des droits sur le contrôleur"},
      {{F::FU_UtilisateurBase, F::FU_AdminBasePotentiel}, u"Utilisateur qui a des droits d'administration"},
      {{F::FU_UtilisateurBase}, u"Utilisateur qui a des droits en consultation"},
  };
  for (const TCas& c : cas) {
    TypeAffUtilisateur ligne;
    ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
    ligne.Utilisateur.FonctionsUtilisateur = c.Fonctions;
    String bulle;
    bool forcer = false;
    Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 5, 0, forcer);
    EXPECT_TRUE(StartsStr(c.Debut, bulle)) << U8(bulle);
  }
  // The password's hint, forced, only on a user whose security the
  // connected user may manage; never on the title row.
  TypeAffUtilisateur ligne;
  ligne.FNiveauAff = TypeNiveauAffUtilisateur::NA_Utilisateur;
  ligne.NumeroUtilisateur = 7;
  String bulle;
  bool forcer = false;
  Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 6, 0, forcer);
  EXPECT_EQ(bulle, u"");
  EXPECT_FALSE(forcer);
  Contenu->Gerable = 7;
  Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 6, -1, forcer);
  EXPECT_EQ(bulle, u"");
  Contenu->GetHintLigne(bulle, nullptr, 1, ligne, 6, 0, forcer);
  EXPECT_EQ(bulle, ligne.Utilisateur.SecretAuthentification.StrHintMotDePasse(false));
  EXPECT_TRUE(forcer);
}

// After a refresh, a selected user under a folded rubric unfolds it, so
// that the selection stays in sight.
TEST_F(ContenuAffUtilisateurs, UnUtilisateurSelectionneDeplieSaRubriqueApresLActualisation) {
  const uint32_t sports = Famille(u"Sports");
  TBaseXiUTI* base = TCopieEssai::Gestion->BaseXiUTI();
  TRef<ITransactionBase> t = base->DemarrerTransaction(false);
  TypeSousFamilleBU s;
  base->SousFamilleBU()->InitialiserNouvelArticle(&s);
  s.GUID = TGUID::Nouveau();
  s.Nom = u"Voile";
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
  const uint32_t identAlice = base->Utilisateur()->IdentParNumero(r.NumeroElement);
  const uint32_t identVoile = base->SousFamilleBU()->IdentParNumero(voileControleur);
  t->Valider();
  Liaison.PomperTout();
  const uint32_t voile = CopieXi->SousFamilleBU()->NumeroParIdent(identVoile);
  ASSERT_NE(voile, 0u);
  Params->AvecCumul = true;
  Params->Cumul = sports;
  Creer();
  TTableAffUtilisateur* table = Contenu->Table();
  table->Reconstruire(true, sports, sports);

  QuorlinTest::TJournalSelec journal;
  TForm* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 400);
  TRef<IContainerListeSelec> container(new QuorlinTest::TContainerEnregistreur(journal));
  TListeSelec* liste = Nouveau<TListeSelec>(forme, container.Get());
  liste->SetParent(forme);
  forme->Show();
  ASSERT_TRUE(liste->SetContenu(Contenu.get(), {}));
  Application->ProcessMessages();
  // Folded: the rubric alone.
  ASSERT_EQ(liste->NombreElements(), 1);
  const uint32_t alice = table->LignesUtilisateur(CopieXi->Utilisateur()->NumeroParIdent(identAlice)).at(0);
  // Kept by the content, as a refill finds the selected users again.
  Contenu->SetArticlesSelectionnes(nullptr, std::vector<uint32_t>{alice});
  Contenu->ApresActualisation(liste);
  EXPECT_TRUE(table->RubriquesDeployees.Contient(voile));
  EXPECT_TRUE(table->Table().Donnees(table->NumeroLigneRubrique(voile)).FDeployee);
  EXPECT_EQ(liste->NombreElements(), 2);
  forme->Free();
}

TEST_F(ContenuAffUtilisateurs, LaRechercheSurLeStatutCherchePlusieursRangs) {
  Creer();
  struct TCas {
    const char16_t* Texte;
    int32_t Rang;
  };
  const TCas cas[] = {{u"super", 1}, {u"SUPERADMINISTRATEUR", 1}, {u"adm", 2}, {u"Administrateur de b", 2},
                      {u"Utilisateur", 3}, {u"administrateurs", 3}};
  for (const TCas& c : cas) {
    TypeAffUtilisateur sonde;
    Contenu->CreerLigneRecherche(sonde, nullptr, c.Texte, 5);
    EXPECT_EQ(sonde.OrdreFctUtilisateur, c.Rang) << U8(c.Texte);
    EXPECT_EQ(sonde.FNiveauAff, TypeNiveauAffUtilisateur::NA_Utilisateur);
  }
}

} // namespace ContenuAffVN_UtilisateursTest

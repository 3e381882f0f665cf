// The ruvuvere servers' rows: data servers in service first whatever their
// names, their secondary servers under them showing the lower of the two
// states, the kinds' names for unnamed servers, and updates that follow
// the copy server by server.
#include "console/users/affichage/TableAffVN_ServeurRuvuvere.h"

#include "ui/listframework/GestionSelectionTableAff.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"
#include "userbase/tests/NetBaseUTIEssai.h"

#include <gtest/gtest.h>

namespace TableAffVN_ServeurRuvuvereTest {

using namespace Quorlin;
using namespace EssaiBaseXiUTI;

using E = TypeEtatServeur;
using G = TypeGenreServeurSecondaire;

using TGestionBaseEssai = QuorlinTest::TGestionBaseSimpleEssai;

// One shown row, as compared here.
struct TLigne {
  String Nom;
  E Etat;
  // Taken from the parent row number, so a row placed at the wrong level fails the comparison even
  // when its name and state match.
  bool Enfant;
  bool operator==(const TLigne&) const = default;
};

// Lets gtest print readable rows when a comparison fails: children are indented by two spaces and
// the state appears as its enumeration number.
std::ostream& operator<<(std::ostream& AFlux, const TLigne& ALigne) {
  return AFlux << (ALigne.Enfant ? "  " : "") << ChaineVersUtf8(ALigne.Nom) << " " << static_cast<int>(ALigne.Etat);
}

class AffichageServeursRuvuvere : public ::testing::Test {
protected:
  // This body runs after the members are built, so Table already holds the manager when the
  // manager receives its base. The table therefore can't rely on a base being there at
  // construction.
  AffichageServeursRuvuvere() { Gestion->Base = Ouverte.Base(); }

  uint32_t ServeurDonnees(const String& ANom, E AEtat) {
    TypeServeurDonnees s;
    Base()->ServeurDonnees()->InitialiserNouvelArticle(&s);
    // The GUID derives from the name, as in "D-Alpha", so two data servers of one test need
    // different names to keep distinct GUIDs.
    s.GUID = u"D-" + ANom;
    s.NomSysteme = ANom;
    s.Etat = AEtat;
    return Base()->ServeurDonnees()->CreerArticle(s);
  }
  uint32_t Secondaire(uint32_t AServeurDonnees, G AGenre, const String& ANomPublie, E AEtat) {
    TypeServeurSecondaire s;
    Base()->ServeurSecondaire()->InitialiserNouvelArticle(&s);
    // The counter keeps GUIDs distinct (S-1, S-2 and so on) even for secondary servers without a
    // published name, several of which the first test creates.
    s.GUID = u"S-" + IntToStr(static_cast<int64_t>(++FCompteur));
    s.Genre = AGenre;
    s.NomPublie = ANomPublie;
    s.NumeroServeurDonnees = AServeurDonnees;
    s.Etat = AEtat;
    return Base()->ServeurSecondaire()->CreerArticle(s);
  }
  // Changes the base only. The record is read whole and written back so its other fields survive;
  // the table shows the new state once the test calls MettreAJour.
  void EtatServeurDonnees(uint32_t ANumero, E AEtat) {
    TypeServeurDonnees s = Base()->ServeurDonnees()->Get(ANumero);
    s.Etat = AEtat;
    Base()->ServeurDonnees()->ModifierArticle(ANumero, s);
  }
  std::vector<TLigne> Lignes() {
    std::vector<TLigne> r;
    // Rows are numbered from 1 to NbLignes inclusive; 0 stands for no row, which is why a nonzero
    // parent number marks a child.
    for (int32_t i = 1; i <= Table.NbLignes(); ++i) {
      TypeAffichageServeurRuvuvere l;
      Table.GetLigne(i, l);
      r.push_back({l.Nom, l.EtatServeur, l.FNumeroArticlePere != 0});
    }
    return r;
  }
  TBaseXiUTI* Base() const { return Ouverte.Base(); }

  // Declaration order matters: the table is built from the manager, and destruction runs in
  // reverse, so the table goes first, then the manager, then the open base.
  TBaseUTIOuverte Ouverte;
  TRef<TGestionBaseEssai> Gestion{Nouveau<TGestionBaseEssai>()};
  TAffichageListeServeurRuvuvere Table{Gestion.Get()};

private:
  int FCompteur = 0;
};

// Data servers are created as Alpha, zulu, Mike but expected as zulu, Alpha, Mike. Only
// ES_EnService moves a server ahead: Mike, in ES_Lance, still follows the stopped Alpha by name.
TEST_F(AffichageServeursRuvuvere, EnServiceDAbordPuisParNomLesSecondairesSousLeurServeur) {
  const uint32_t arrete = ServeurDonnees(u"Alpha", E::ES_Arrete);
  const uint32_t service = ServeurDonnees(u"zulu", E::ES_EnService);
  ServeurDonnees(u"Mike", E::ES_Lance);
  Secondaire(service, G::GSS_ServeurHttp, u"", E::ES_Arrete);
  Secondaire(service, G::GSS_Relais, u"", E::ES_EnService);
  Secondaire(service, G::GSS_ServeurServiceWeb, u"", E::ES_Lance);
  Secondaire(service, G::GSS_ClientEchangeData, u"", E::ES_Lance);
  Secondaire(service, G::GSS_ServeurHttp, u"Portail", E::ES_Lance);
  // In service under a stopped data server: shown stopped.
  Secondaire(arrete, G::GSS_ServeurHttp, u"Public", E::ES_EnService);
  Table.Remplir();
  // Names alone don't order the children: the two GSS_ServeurHttp rows, Portail and Varnelle.net,
  // stay together ahead of Service web Varnelle. The unnamed relay keeps an empty name, while the
  // other unnamed kinds get a default one.
  EXPECT_EQ(Lignes(), (std::vector<TLigne>{{u"zulu", E::ES_EnService, false},
                                           {u"", E::ES_EnService, true},
                                           {u"Portail", E::ES_Lance, true},
                                           {u"Varnelle.net", E::ES_Arrete, true},
                                           {u"Service web Varnelle", E::ES_Lance, true},
                                           {u"Varnelle.data", E::ES_Lance, true},
                                           {u"Alpha", E::ES_Arrete, false},
                                           {u"Public", E::ES_Arrete, true},
                                           {u"Mike", E::ES_Lance, false}}));

  // Rows by server, and the selection keys.
  const uint32_t ligne = Table.LigneServeurDonnees(service);
  ASSERT_NE(ligne, 0u);
  EXPECT_EQ(Table.Donnees(ligne).NumeroServeurDonneesPourSelection, service);
  // Counts the server's own row with its children: zulu and five secondary servers make 6.
  EXPECT_EQ(Table.LignesServeurDonnees(service).size(), 6u);
  const uint32_t relais = Base()->ServeurSecondaire()->NumerosParServeurEtGenre(service, G::GSS_Relais).front();
  const uint32_t ligneRelais = Table.LigneServeurSecondaire(relais);
  EXPECT_EQ(Table.Donnees(ligneRelais).FNumeroArticlePere, ligne);
  // A child row carries 0 here, so selecting by data server number can't pick up secondary servers
  // by mistake.
  EXPECT_EQ(Table.Donnees(ligneRelais).NumeroServeurDonneesPourSelection, 0u);
  EXPECT_EQ(Table.LigneServeurSecondaire(0), 0u);
  Table.SelectionServeursDonnees()->SetNumerosExternes({arrete});
  // Selections take record numbers and give back row numbers. Alpha is row 7, after zulu's six
  // rows; the relay checked next is row 2, directly under zulu.
  EXPECT_EQ(Table.SelectionServeursDonnees()->GetLignesSelectionnees(), (std::vector<uint32_t>{7}));
  Table.SelectionServeursSecondaires()->SetNumerosExternes({relais});
  EXPECT_EQ(Table.SelectionServeursSecondaires()->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));

  // Past the end, the record is left alone.
  TypeAffichageServeurRuvuvere l;
  l.Nom = u"inchangé";
  // The table has nine rows, so 10 is the first number past the end.
  Table.GetLigne(10, l);
  EXPECT_EQ(l.Nom, u"inchangé");
}

TEST_F(AffichageServeursRuvuvere, LesMisesAJourSuiventLaCopie) {
  const uint32_t a = ServeurDonnees(u"A", E::ES_EnService);
  const uint32_t b = ServeurDonnees(u"B", E::ES_EnService);
  const uint32_t a1 = Secondaire(a, G::GSS_ServeurHttp, u"a1", E::ES_EnService);
  const uint32_t a2 = Secondaire(a, G::GSS_Relais, u"a2", E::ES_EnService);
  Secondaire(b, G::GSS_ServeurHttp, u"b1", E::ES_EnService);
  Table.Remplir();
  ASSERT_EQ(Table.NbLignes(), 5);

  // Nothing named, nothing done.
  Table.MettreAJour({}, {});
  EXPECT_EQ(Table.NbLignes(), 5);

  // The data server alone is notified: its secondary rows follow its state.
  EtatServeurDonnees(a, E::ES_Arrete);
  // Only a is named, yet a1 and a2 must turn stopped too, since each shows the lower of its own
  // state and its server's. The whole group also moves below B, now the only server in service.
  Table.MettreAJour({a}, {});
  EXPECT_EQ(Lignes(), (std::vector<TLigne>{{u"B", E::ES_EnService, false},
                                           {u"b1", E::ES_EnService, true},
                                           {u"A", E::ES_Arrete, false},
                                           {u"a1", E::ES_Arrete, true},
                                           {u"a2", E::ES_Arrete, true}}));

  // A new data server notified after its first secondary server.
  const uint32_t c = ServeurDonnees(u"C", E::ES_Arrete);
  const uint32_t c1 = Secondaire(c, G::GSS_ServeurHttp, u"c1", E::ES_Arrete);
  Table.MettreAJour({c}, {c1});
  // Two rows, C and c1: a secondary server reached both through its data server and by its own
  // number must not appear twice.
  EXPECT_EQ(Table.LignesServeurDonnees(c).size(), 2u);
  // Compares current row numbers on both sides, because inserting or moving rows can shift a
  // parent's position and the child's link has to follow.
  EXPECT_EQ(Table.Donnees(Table.LigneServeurSecondaire(c1)).FNumeroArticlePere, Table.LigneServeurDonnees(c));

  // Deleting a data server takes its row and all its children's in one update.
  Base()->ServeurSecondaire()->SupprimerArticles({a1, a2});
  Base()->ServeurDonnees()->SupprimerArticles({a});
  // The numbers of a1 and a2 are not passed: the table has to drop their rows from a's number
  // alone, though none of the three records exists in the base any longer.
  Table.MettreAJour({a}, {});
  EXPECT_EQ(Table.LignesServeurDonnees(a).size(), 0u);
  EXPECT_EQ(Table.LigneServeurSecondaire(a1), 0u);
  EXPECT_EQ(Lignes(), (std::vector<TLigne>{{u"B", E::ES_EnService, false},
                                           {u"b1", E::ES_EnService, true},
                                           {u"C", E::ES_Arrete, false},
                                           {u"c1", E::ES_Arrete, true}}));
  (void)b;
}

TEST(AffichageServeursRuvuvereSansBase, RestentVides) {
  TRef<TGestionBaseEssai> gestion(Nouveau<TGestionBaseEssai>());
  // Covers two ways of having no base: no manager at all, and a manager that was never given one.
  // The casts give both list elements the same pointer type, which the braced list needs.
  for (IGestionBaseUtilisateurs* g : {static_cast<IGestionBaseUtilisateurs*>(nullptr),
                                      static_cast<IGestionBaseUtilisateurs*>(gestion.Get())}) {
    TAffichageListeServeurRuvuvere table(g);
    table.Remplir();
    EXPECT_EQ(table.NbLignes(), 0);
    // The numbers match no record; naming servers must neither fail nor add rows when there is no
    // base to read.
    table.MettreAJour({1}, {2});
    EXPECT_EQ(table.NbLignes(), 0);
  }
}

} // namespace TableAffVN_ServeurRuvuvereTest

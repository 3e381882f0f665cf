// The journal list's rows read from pages of a journal source: the first
// display reads two pages at most, an earlier day reads more, a refresh
// reads only what is new, the event objects of allowed classes only, a
// page with a DTD is not expanded, the categories and their groups; the
// day's security journal among the security page's events.
#include "console/settings/SourceJournalEvenementsAS.h"
#include "console/settings/TableJournalEvenements.h"
#include "console/settings/tests/PagesJournalEssai.h"

#include "common/foundation/FSSerialisationXml.h"
#include "console/mail/ResultatsEnvoiMail.h"
#include "platform/rtl/Format.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TableJournalEvenementsTest {

using namespace Quorlin;

using namespace QuorlinTest::PagesJournalEssai;

struct TLibereur {
  void operator()(TTableAffEvenement* A) const { A->Liberer(); }
};
using TTableUnique = std::unique_ptr<TTableAffEvenement, TLibereur>;

class TableJournal : public ::testing::Test {
protected:
  void SetUp() override {
    FSource = TRef<TSourcePages>(Nouveau<TSourcePages>());
    CinqPages(*FSource);
  }
  TTableUnique Table(std::vector<String> ACategories = {}) {
    return TTableUnique(Nouveau<TTableAffEvenement>(FSource.Get(), std::move(ACategories),
                                                    TypeDescripteurArticleJournal(), nullptr, KAujourdhui));
  }
  static std::vector<String> Messages(TTableAffEvenement* ATable) {
    std::vector<String> r;
    for (int32_t i = 1; i <= ATable->NbLignes(); ++i) {
      const TypeAffEvenement l = ATable->Lire(ATable->NumeroDeLigne(i));
      r.push_back(l.FEstUnCumul ? u"[" + l.Categorie + u"]" : l.Msg);
    }
    return r;
  }
  TRef<TSourcePages> FSource;
};

TEST_F(TableJournal, PremiersEvenementsPuisJoursPlusAnciens) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  EXPECT_EQ(FSource->Demandees, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"p0 b", u"p0 a", u"p1 b", u"p1 a"}));
  EXPECT_EQ(table->PeriodeChargee().DateDebut, KAujourdhui - 3);
  EXPECT_EQ(table->PeriodeAffichee().DateDebut, KAujourdhui - 3);
  EXPECT_FALSE(table->ToutCharge());
  EXPECT_EQ(table->CategoriesConnues(), (std::set<String>{u"Base", u"Historique"}));
  EXPECT_EQ(table->CategoriesChoisies(), table->CategoriesConnues());

  // Day 6 before today: pages read until it is covered.
  table->AfficherLesEvements(KAujourdhui - 6, KAujourdhui - 5);
  EXPECT_EQ(FSource->Demandees, (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"p2 a", u"p3 b"}));
  // Before the journal's first day: every page, the start moved to it.
  table->AfficherLesEvements(KAujourdhui - 30, KAujourdhui);
  EXPECT_EQ(FSource->Demandees, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(table->ToutCharge());
  EXPECT_EQ(table->PeriodeAffichee().DateDebut, KAujourdhui - 9);
  EXPECT_EQ(table->NombreEvenementsAffiches(), 10);
  // Nothing more to read.
  table->AfficherLesEvements(KAujourdhui - 40, KAujourdhui);
  EXPECT_EQ(FSource->Demandees.size(), 5u);
}

TEST_F(TableJournal, UnePeriodeDemandeeAvantToutePageLesLit) {
  auto table = Table();
  table->AfficherLesEvements(KAujourdhui - 4, KAujourdhui);
  EXPECT_EQ(FSource->Demandees, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_EQ(table->NombreEvenementsAffiches(), 5);
}

TEST_F(TableJournal, RafraichirNeLitQueLeNouveau) {
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  // Two events added to the current page: read from the newest back to
  // the first one known, page 0 only.
  FSource->Pages[0] = Page(Evenement(1, 9, u"HIST", u"p0 a") + Evenement(0, 10, u"BASE", u"p0 b", u"2") +
                               Evenement(0, 11, u"HIST", u"nouveau 1") + Evenement(0, 12, u"HIST", u"nouveau 2"),
                           true);
  FSource->Demandees.clear();
  table->Raffraichir();
  EXPECT_EQ(FSource->Demandees, (std::vector<int32_t>{0}));
  EXPECT_EQ(table->DernierePage(), 1);
  EXPECT_EQ(Messages(table.get()),
            (std::vector<String>{u"nouveau 2", u"nouveau 1", u"p0 b", u"p0 a", u"p1 b", u"p1 a"}));
}

TEST_F(TableJournal, ContenuDesEvenements) {
  TRef<TResultatEnvoiCourrier> courrier(Nouveau<TResultatEnvoiCourrier>());
  courrier->FNbSucces = 2;
  TDocumentXml objet = TDocumentXml::DepuisTexte(u"<EVENT/>");
  TFSSerialisationXml::SerialiserDansXml(objet.Racine(), static_cast<IEvenementEnvoiCourrier*>(courrier.Get()));
  String evenementObjet = objet.Racine().EnTexte();
  evenementObjet.insert(evenementObjet.size() - 8,
                        u"<CATEGORIE>HIST</CATEGORIE><STATUT>1</STATUT><MESSAGE>texte gardé</MESSAGE><DATE>" +
                            DateXml(0, 8) + u"</DATE>");
  auto classe = [](const String& ANom) {
    return u"<EVENT metainfo=\"" + ANom + u"\"><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>message de " +
           ANom + u"</MESSAGE><DATE>" + DateXml(0, 7) + u"</DATE></EVENT>";
  };
  FSource->Pages = {Page(classe(u"TResultat") + classe(u"TClasseInconnue") + evenementObjet +
                             Evenement(0, 9, u"XYZ", u"ligne\r\nsuivante&#13;\net fin", u"7") +
                             Evenement(0, 9, u"XYZ", u"même seconde"),
                         false)};
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  // An allowed class gives its text; any other class reads as its message.
  EXPECT_EQ(Messages(table.get()),
            (std::vector<String>{u"même seconde", u"ligne suivante et fin", courrier->GetTexteJournal(),
                                 u"message de TClasseInconnue", u"message de TResultat"}));
  EXPECT_NE(courrier->GetTexteJournal(), u"texte gardé");
  std::vector<TypeNiveauEvenement> niveaux;
  std::vector<String> categories;
  for (int32_t i = 1; i <= table->NbLignes(); ++i) {
    niveaux.push_back(table->Lire(table->NumeroDeLigne(i)).Niveau);
    categories.push_back(table->Lire(table->NumeroDeLigne(i)).Categorie);
  }
  using N = TypeNiveauEvenement;
  EXPECT_EQ(niveaux, (std::vector<N>{N::neInformation, N::neAucun, N::neAvertissement, N::neInformation,
                                     N::neInformation}));
  // An unknown code: an empty label, grouped under an empty group.
  EXPECT_EQ(categories, (std::vector<String>{u"", u"", u"Historique", u"Historique", u"Historique"}));
  table->SetEnGroupes(true);
  EXPECT_EQ(Messages(table.get()).front(), u"[]");
  EXPECT_EQ(Messages(table.get()).size(), 7u);
  // The same page met again adds nothing.
  table->Raffraichir();
  EXPECT_EQ(table->NombreEvenementsAffiches(), 5);
}

TEST_F(TableJournal, UnePageAvecDtdNEstPasDeveloppee) {
  FSource->Pages = {u"<!DOCTYPE ROOT [<!ENTITY x \"DEVELOPPE\">]>" +
                    Page(Evenement(0, 9, u"HIST", u"avant &x; apres"), false)};
  auto table = Table();
  table->AfficherLesPremiersEvenements();
  for (const String& m : Messages(table.get())) EXPECT_EQ(m.find(u"DEVELOPPE"), String::npos);
  EXPECT_EQ(table->NombreEvenementsAffiches(), 0);
}

TEST_F(TableJournal, CategoriesChoisiesEtGroupes) {
  auto table = Table({u"HIST"});
  table->AfficherLesPremiersEvenements();
  EXPECT_EQ(FSource->Categories.front(), std::vector<String>{u"HIST"});
  table->FiltrerCategories({u"Base"});
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"p0 b", u"p1 b"}));
  table->FiltrerCategories({u"Base", u"Historique"});
  table->SetEnGroupes(true);
  EXPECT_EQ(Messages(table.get()),
            (std::vector<String>{u"[Base]", u"p0 b", u"p1 b", u"[Historique]", u"p0 a", u"p1 a"}));
  // By level, errors last; the messages never sort.
  table->SetEnGroupes(false);
  table->TrierPar(TypeColListeEvenements::colNiveau);
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"p0 a", u"p1 a", u"p0 b", u"p1 b"}));
  table->TrierPar(TypeColListeEvenements::colMessage);
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"p0 a", u"p1 a", u"p0 b", u"p1 b"}));
}

// The security page's list: the lines of the controller's security journal
// of the day among its events, by their time, under "Comptes"; a refresh
// adds the new lines and the new events alike, what is known staying
// once; a journal that cannot be read is one warning that says where it
// is and why.
TEST_F(TableJournal, LeJournalDeSecuriteDuJourParmiLesEvenements) {
  FSource->Pages = {Page(Evenement(0, 9, u"SECURITE", u"bloquée") + Evenement(0, 11, u"SECURITE", u"débloquée"),
                         false)};
  TypeJournalSecuriteDuJour journal;
  journal.Chemin = u"/d/Journaux/Securite/";
  journal.Texte = u"10/12/2025 10:00:00:000 : a créé jdurand\r\n"
                  u"une ligne sans heure\n"
                  u"10/12/2025 12:30:15:250 : a désactivé jdurand\n";
  TRef<TSourceJournalAvecSecuriteDuJour> source(
      Nouveau<TSourceJournalAvecSecuriteDuJour>(FSource.Get(), [&] { return journal; }));
  TTableUnique table(Nouveau<TTableAffEvenement>(source.Get(), std::vector<String>{u"SECURITE"},
                                                 TypeDescripteurArticleJournal(), nullptr, KAujourdhui));
  table->AfficherLesPremiersEvenements();
  EXPECT_EQ(Messages(table.get()),
            (std::vector<String>{u"a désactivé jdurand", u"débloquée", u"a créé jdurand", u"bloquée"}));
  const TypeAffEvenement ligne = table->Lire(table->NumeroDeLigne(1));
  EXPECT_EQ(ligne.Categorie, u"Comptes");
  EXPECT_EQ(ligne.Niveau, TypeNiveauEvenement::neInformation);
  EXPECT_NEAR(ligne.Date, KAujourdhui + (12.0 * 3600 + 30 * 60 + 15.25) / 86400, 1e-8);

  journal.Texte += u"10/12/2025 13:00:00:000 : a réactivé jdurand\n";
  FSource->Pages = {Page(Evenement(0, 9, u"SECURITE", u"bloquée") + Evenement(0, 11, u"SECURITE", u"débloquée") +
                             Evenement(0, 14, u"SECURITE", u"bloquée encore"),
                         false)};
  table->Raffraichir();
  EXPECT_EQ(Messages(table.get()), (std::vector<String>{u"bloquée encore", u"a réactivé jdurand", u"a désactivé jdurand",
                                                        u"débloquée", u"a créé jdurand", u"bloquée"}));

  // Unreadable: said once in the newest page, as a warning.
  journal = {u"/d/Journaux/Securite/", String(), u"Permission non accordée"};
  source->GetDocumentEvenements({u"SECURITE"}, 0);
  const TDocumentXml page = source->GetDocumentEvenements({u"SECURITE"}, 0);
  ASSERT_TRUE(page);
  int avertissements = 0;
  for (const TNoeudXml& e : page.Racine().SelectionnerNoeuds(u"EVENTS/EVENT"))
    if (e.SelectionnerNoeud(u"MESSAGE").Texte() ==
        u"Le journal de sécurité du contrôleur (/d/Journaux/Securite/) n'a pas pu être lu : Permission non accordée") {
      ++avertissements;
      EXPECT_EQ(e.SelectionnerNoeud(u"STATUT").Texte(), u"1");
    }
  EXPECT_EQ(avertissements, 1);
}

} // namespace QuorlinTest::TableJournalEvenementsTest

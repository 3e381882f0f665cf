/*
 * Exercises the tree of import fields and the mapping that ties source columns to those fields.
 * Each test builds its own copy of one sample table, so the paths, indexes and group rules it
 * expects all come from that single declaration. Values go into the fields by path, then the table
 * or one field is asked to check itself and a Collecteur gathers the reports through its handler.
 * The mapping tests work on column names, and where the table checks a mapping or reloads one from
 * a property tree, the fields come from that same table.
 */
#include "console/import/tests/ImportEssai.h"

#include "foundation/SauvegardeurProprietes.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace ChampsEtCorrespondanceTest {

namespace {

TChampImportString* Texte(const String& ANom, bool AObligatoire = false) {
  return new TChampImportString(ANom, AObligatoire);
}

TChampImportComposite* Groupe(const String& ANom, bool AObligatoire, TListeChampsImportExport ASousChamps) {
  return new TChampImportComposite(ANom, AObligatoire, ASousChamps);
}

// A table: Contact(Coord(Tel, Fax), Adresse), a top-level TEL, a mandatory
// all-of group Identite(Nom*, Prenom*, Civ), a mandatory at-least-one-of
// group Joindre(Mail, Portable, Fixe).
std::unique_ptr<TImportEssai> Table() {
  // The order of the AjouterChamp calls matters: the tests rely on field indexes and on the order
  // in which reports come out.
  return std::unique_ptr<TImportEssai>(Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(Groupe(u"Contact", false, {Groupe(u"Coord", false, {Texte(u"Tel"), Texte(u"Fax")}),
                                              Groupe(u"Adresse", false, {Texte(u"Ville")})}));
    t.AjouterChamp(Texte(u"TEL"));
    t.AjouterChamp(Groupe(u"Identite", true, {Texte(u"Nom", true), Texte(u"Prenom", true), Texte(u"Civ")}));
    // Joindre is mandatory like Identite, but none of its members is. That alone makes it an
    // at-least-one-of group, so marking one member mandatory here would change the rule under
    // test.
    t.AjouterChamp(Groupe(u"Joindre", true, {Texte(u"Mail"), Texte(u"Portable"), Texte(u"Fixe")}));
  }));
}

// Returns void because ASSERT_NE needs it. A failed lookup leaves this helper only, and the
// calling test goes on.
void Remplir(TImport& AImport, const String& AChemin, const String& AValeur) {
  auto* c = dynamic_cast<TChampImportString*>(AImport.GetChampImport(AChemin));
  ASSERT_NE(c, nullptr) << ChaineVersUtf8(AChemin);
  // A copy, so the caller's text stays as it was whatever ImporterValeur does with its argument.
  String v = AValeur;
  c->ImporterValeur(v, nullptr, true);
}

TEST(ChampsImportExport, CheminsEtRecherches) {
  auto table = Table();
  TChampImportExport* contact = table->ChercherChampParChemin(u"contact");
  ASSERT_NE(contact, nullptr);
  // The path is relative to Contact and ignores case, while GetPath gives back the names as
  // declared, from the top-level field down.
  TChampImportExport* tel = contact->GetSousChamp(u"coord~TEL");
  ASSERT_NE(tel, nullptr);
  EXPECT_EQ(tel->GetPath(), u"Contact~Coord~Tel");
  // An empty path means the field itself; an unknown one gives null rather than an exception.
  EXPECT_EQ(contact->GetSousChamp(u""), contact);
  EXPECT_EQ(contact->GetSousChamp(u"Coord~Mobile"), nullptr);
  // Depth first, but a top-level TEL comes before Contact's Tel.
  EXPECT_EQ(table->ChercherChamp(u"tel")->GetPath(), u"TEL");
  EXPECT_EQ(table->ChercherChamp(u"fax")->GetPath(), u"Contact~Coord~Fax");
  // A path starts among the top-level fields only.
  EXPECT_EQ(table->ChercherChampParChemin(u"Coord~Tel"), nullptr);
  EXPECT_EQ(table->GetPathDuChamp(u"ville"), u"Contact~Adresse~Ville");
  // Adding a field the table already holds returns its existing index, 1, and the count stays at
  // 4.
  EXPECT_EQ(table->AjouterChamp(table->GetChamp(1)), 1);
  EXPECT_EQ(table->GetNombreChamps(), 4);
  // The field exists but is an import field, so asking for it as an export field throws instead of
  // returning null.
  EXPECT_THROW(table->GetChampExport(u"TEL"), EInvalidCast);
}

TEST(ChampsImportExport, ObligationsDesValeurs) {
  auto table = Table();
  table->InitialiserValeurs();
  Collecteur c;
  EXPECT_FALSE(table->ValiderObligations(c.Handler()));
  // Each empty mandatory member once, not the all-of group; the
  // at-least-one-of group once, by itself.
  ASSERT_EQ(c.Rapports.size(), 3u);
  EXPECT_EQ(c.Rapports[0].Emetteur, u"Identite~Nom");
  EXPECT_EQ(c.Rapports[1].Emetteur, u"Identite~Prenom");
  EXPECT_EQ(c.Rapports[2].Emetteur, u"Joindre");
  for (const auto& r : c.Rapports) EXPECT_EQ(r.Code, 1);

  Remplir(*table, u"Identite~Nom", u"Durand");
  Remplir(*table, u"Identite~Prenom", u"Ana");
  // One member is enough for Joindre: Mail and Portable stay empty, as does the optional Civ.
  Remplir(*table, u"Joindre~Fixe", u"0102030405");
  Collecteur ok;
  EXPECT_TRUE(table->ValiderObligations(ok.Handler()));
  EXPECT_TRUE(ok.Rapports.empty());
  // An optional top-level group is never checked, whatever it holds.
  EXPECT_TRUE(table->ChercherChamp(u"Contact")->ObligationsValeursValidees(ok.Handler()));
}

TEST(ChampsImportExport, Dependances) {
  auto table = Table();
  // One row: the values to fill, the field to check and the report codes expected in order. An
  // empty code list means the check must succeed.
  struct Cas {
    const char* nom;
    std::vector<std::pair<String, String>> valeurs;
    String champ;
    std::vector<int32_t> codes;
    std::vector<String> manquants;  // of the code-2 report
  };
  // Code 2 comes from a filled field whose mandatory sibling is empty: with Civ and Nom set,
  // checking Civ names Prenom. Code 3 comes from a checked field that is itself empty while
  // required, as Mail is until Fixe holds "01". Code 1 follows either of them.
  const Cas cas[] = {
      {"un membre rempli, l'autre obligatoire manque", {{u"Identite~Civ", u"M."}, {u"Identite~Nom", u"Durand"}},
       u"Identite~Civ", {2, 1}, {u"Identite~Prenom"}},
      {"obligatoire vide dans un groupe obligatoire", {}, u"Identite~Nom", {3, 1}, {}},
      {"alternative vide sans autre valeur", {}, u"Joindre~Mail", {3, 1}, {}},
      {"alternative vide, une autre remplie", {{u"Joindre~Fixe", u"01"}}, u"Joindre~Mail", {}, {}},
      {"groupe complet", {{u"Identite~Nom", u"D"}, {u"Identite~Prenom", u"A"}}, u"Identite~Nom", {}, {}},
  };
  for (const Cas& k : cas) {
    // The rows share one table, so values must be cleared first: the Nom "Durand" of the first row
    // would otherwise satisfy the second, which expects it empty.
    table->InitialiserValeurs();
    for (const auto& [chemin, valeur] : k.valeurs) Remplir(*table, chemin, valeur);
    Collecteur c;
    const bool resultat = table->ChercherChampParChemin(k.champ)->VerificationDependances(c.Handler(), 7);
    EXPECT_EQ(c.Codes(), k.codes) << k.nom;
    EXPECT_EQ(resultat, k.codes.empty()) << k.nom;
    for (const auto& r : c.Rapports) EXPECT_EQ(r.Ligne, 7) << k.nom;
    if (!k.manquants.empty()) EXPECT_EQ(c.Rapports[0].Champs, k.manquants) << k.nom;
    // Without a handler: the same answer, nothing reported.
    EXPECT_EQ(table->ChercherChampParChemin(k.champ)->VerificationDependances(nullptr, 7), resultat) << k.nom;
  }
}

TEST(CorrespondanceImport, ColonnesEtChamps) {
  auto table = Table();
  TChampImportExport* nom = table->ChercherChamp(u"Nom");
  TChampImportExport* prenom = table->ChercherChamp(u"Prenom");
  TCorrespondanceImport corresp(false);
  // Column names ignore case, so Nom and NOM are one column and the second call replaces its
  // field.
  corresp.Associer(u"Nom", nom);
  corresp.Associer(u"NOM", prenom);
  ASSERT_EQ(corresp.GetNombre(), 1);
  EXPECT_EQ(corresp.GetChamp(u"nom"), prenom);
  // A field that takes one column leaves its former column unmapped.
  corresp.Associer(u"Autre", prenom);
  // A column stays known after losing its field: Nom and Autre make two columns but one
  // association.
  EXPECT_EQ(corresp.GetNombre(), 2);
  EXPECT_EQ(corresp.GetChamp(u"Nom"), nullptr);
  EXPECT_EQ(corresp.GetNombreAssociations(), 1);
  String v = u"x";
  // Importing through a column without a field returns false.
  EXPECT_FALSE(corresp.ImporterValeur(u"Nom", nullptr, v));
  EXPECT_EQ(corresp.GetChampParIndex(9), nullptr);
  EXPECT_EQ(corresp.GetNomSource(-1), u"");

  TCorrespondanceImport abc(true);
  for (const char16_t* c : {u"A", u"B", u"C"}) abc.Associer(c, nullptr);
  struct TFamilles : TChampImportFamille {
    using TChampImportFamille::TChampImportFamille;
    void TraiterElement(const String&, int32_t) override {}
  };
  auto* famille = new TFamilles(u"Familles", false, 10, 10);
  // The family field joins no table, so this pointer owns it; the mapping is only given the raw
  // address.
  std::unique_ptr<TChampImportExport> garde(famille);
  abc.Associer(u"A", famille);
  // Unlike the text field above, a family keeps its earlier column when it takes another, so both
  // A and C remain.
  abc.Associer(u"C", famille);
  EXPECT_EQ(abc.GetSourcesPourChamp(famille), (std::vector<String>{u"A", u"C"}));
  // This field was never associated: its own name comes back, spaces included, and not the third
  // column, C.
  TChampImportString trois(u" 3 ", false);
  EXPECT_EQ(abc.GetSourcePourChamp(&trois), u" 3 ");
}

TEST(CorrespondanceImport, ChampsRequisManquants) {
  auto table = Table();
  TChampImportExport* mail = table->ChercherChamp(u"Mail");
  TChampImportExport* portable = table->ChercherChamp(u"Portable");
  TChampImportExport* civ = table->ChercherChamp(u"Civ");
  TCorrespondanceImport corresp(true);
  // Mail is not mandatory by itself. It counts as missing because its mandatory group has no
  // mapped member yet, and mapping Mail alone lifts this from Portable too.
  EXPECT_TRUE(corresp.EstRequisManquant(mail));
  EXPECT_TRUE(corresp.EstRequisManquant(portable));
  EXPECT_FALSE(corresp.EstRequis(civ));
  corresp.Associer(u"1", mail);
  EXPECT_FALSE(corresp.EstRequisManquant(mail));
  EXPECT_FALSE(corresp.EstRequisManquant(portable));
  EXPECT_TRUE(corresp.EstCouvert(table->ChercherChamp(u"Joindre")));

  Collecteur c;
  EXPECT_FALSE(table->ValiderCorrespondance(&corresp, c.Handler()));
  // Nom and Prenom unmapped, then the summary.
  EXPECT_EQ(c.Codes(), (std::vector<int32_t>{1, 1, 11}));
}

TEST(CorrespondanceImport, SauvegardeEtChargement) {
  auto table = Table();
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"Nom de famille", table->ChercherChamp(u"Nom"));
  // A dot separates levels in the property tree, as in DernierFichier.Nom below, so names holding
  // one, even in first place, must survive the round trip as single column names.
  corresp.Associer(u"a.b", table->ChercherChamp(u"Prenom"));
  corresp.Associer(u".x", table->ChercherChamp(u"Mail"));
  corresp.Associer(u"100%", table->ChercherChamp(u"Ville"));
  corresp.Associer(u"Vide", nullptr);
  TProprietes arbre;
  corresp.Sauvegarder(&arbre);
  // An entry naming a field that no longer exists, and nodes of the view.
  arbre.Ajouter(u"Ancienne", TypeValeurProp(u"ChampDisparu"));
  arbre.Ajouter(u"DernierFichier.Nom", TypeValeurProp(u"/tmp/f.csv"));

  TCorrespondanceImport relue(true);
  table->ChargerCorrespondance(&relue, &arbre);
  // Five saved columns plus Ancienne make six; the DernierFichier node is not taken for a column.
  // Vide and Ancienne have no field, which leaves four associations.
  ASSERT_EQ(relue.GetNombre(), 6);
  EXPECT_EQ(relue.GetChamp(u"Nom de famille"), table->ChercherChamp(u"Nom"));
  EXPECT_EQ(relue.GetChamp(u"a.b"), table->ChercherChamp(u"Prenom"));
  EXPECT_EQ(relue.GetChamp(u".x"), table->ChercherChamp(u"Mail"));
  EXPECT_EQ(relue.GetChamp(u"100%"), table->ChercherChamp(u"Ville"));
  EXPECT_EQ(relue.GetChamp(u"Vide"), nullptr);
  EXPECT_EQ(relue.GetChamp(u"Ancienne"), nullptr);
  EXPECT_EQ(relue.GetNombreAssociations(), 4);
}

} // namespace

} // namespace ChampsEtCorrespondanceTest

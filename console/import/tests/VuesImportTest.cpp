/*
 * Exercises import and export views without a base: each view gets a null first argument and
 * declares one table, whose factory builds the import or export behind it. A helper creates the
 * view and activates that table, after which the tests work on FViewTable and compare its field
 * lists. The settings tests go round trip: one view writes its options into a TProprietes tree and
 * a second, fresh view reads them back, so nothing can survive except through the tree. The
 * remaining tests cover the export target, the helpers that build field lists, and a source with
 * selectable columns.
 */
#include "console/import/tests/ImportEssai.h"

#include "console/import/ImportExportView.h"
#include "console/import/ImportSourceAvecSelection.h"

#include "foundation/SauvegardeurProprietes.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace VuesImportTest {

namespace {

// RS_Contact serves as the category put before the Adresse labels; the other two are display names
// for the list-building test.
QL_RESSOURCE(VuesImportEssai, RS_Contact, u"Contact")
QL_RESSOURCE(VuesImportEssai, RS_Nom, u"Nom")
QL_RESSOURCE(VuesImportEssai, RS_Prenom, u"Prénom")

TImport* CreerTable(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
  // The field tree holds Rue before Ville, both under the composite Adresse. The view declares
  // them the other way round, so the tests can tell which order wins.
  return Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"Nom", true));
    t.AjouterChamp(new TChampImportComposite(
        u"Adresse", false, {new TChampImportString(u"Rue", false), new TChampImportString(u"Ville", false)}));
    t.AjouterChamp(new TChampImportString(u"Cache", false));
    t.AjouterChamp(new TChampImportString(u"SansNom", false));
  });
}

class TVueEssai : public TViewImportBase {
  QL_CLASSE(TVueEssai, TViewImportBase)
public:
  using TViewImportBase::TViewImportBase;
  void DeclarerTables() override {
    // The rows name fields by their short reference, while the view offers nested ones by path:
    // Ville becomes Adresse~Ville. The last rows are the ones to be dropped: Cache has size 0,
    // SansNom has an empty display name, and nom repeats Nom in another case.
    DeclarerTable(u"Personnes", u"Personnes", CreerTable,
                  {{u"Nom", u"Nom", 20},
                   {u"Adresse", u"Adresse", 1},
                   {u"Ville", u"Ville", 20},
                   {u"Rue", u"Rue", 30},
                   {u"Cache", u"Caché", 0},
                   {u"SansNom", u"", 10},
                   {u"nom", u"Nom encore", 20}},
                  u"personnes.txt", {{u"Adresse", &RS_Contact}});
  }
};

// The table must be made active here, because the tests dereference FViewTable straight away.
std::unique_ptr<TVueEssai> Vue() {
  std::unique_ptr<TVueEssai> vue(Nouveau<TVueEssai>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
  vue->SetTableActive(0);
  return vue;
}

TEST(VuesImport, ChampsOffertsEtLibelles) {
  auto vue = Vue();
  TViewImportExportTable& table = *vue->FViewTable;
  // Size 0 or no display name: not offered; a field declared twice: once.
  EXPECT_EQ(table.FChampsDisponibles,
            (std::vector<String>{u"Nom", u"Adresse", u"Adresse~Ville", u"Adresse~Rue"}));
  // With true the label carries the whole path: the category Contact, then the composite's name,
  // then the field's own. With false only the last part remains, and an unknown field gives an
  // empty label instead of failing.
  EXPECT_EQ(table.GetLibelleChampParNom(u"Adresse~Ville", true), u"Contact - Adresse - Ville");
  EXPECT_EQ(table.GetLibelleChampParNom(u"Adresse~Ville", false), u"Ville");
  EXPECT_EQ(table.GetLibelleChampParNom(u"Inconnu", true), u"");
  EXPECT_EQ(vue->GetNomFichierTableCourante(), u"personnes.txt");
  // An invalid table index is ignored, so the table activated by the helper stays current.
  vue->SetTableActive(-1);
  EXPECT_EQ(vue->FPositionCourante, 0);

  // Only positions 0 to 3 exist, so this exchange must change nothing.
  table.Exchange(0, 5);
  EXPECT_EQ(table.GetNomChampParPosition(0), u"Nom");
  table.SetExportChampParNom(u"Adresse~Rue");
  table.SetExportChampParNom(u"Nom");
  table.SetExportChampParNom(u"Adresse~Ville");
  // The fields were chosen as Rue, Nom, Ville, yet the export list follows the order of the
  // available fields, not the order of the choices.
  EXPECT_EQ(table.FChampsAExporter, (std::vector<String>{u"Nom", u"Adresse~Ville", u"Adresse~Rue"}));
  // Swapping the first and last available fields gives Rue, Adresse, Ville, Nom. The export list
  // is reordered with them and still leaves out Adresse, which was never chosen.
  table.Exchange(0, 3);
  EXPECT_EQ(table.FChampsAExporter, (std::vector<String>{u"Adresse~Rue", u"Adresse~Ville", u"Nom"}));
}

TEST(VuesImport, ReglagesDeLImport) {
  auto vue = Vue();
  TImport* import = dynamic_cast<TImport*>(vue->GetTable());
  ASSERT_NE(import, nullptr);
  TCorrespondanceImport corresp(true);
  // Two kinds of source name are mapped, a plain one and one containing a dot. The dot is also
  // what separates levels in the option paths, so 2.b checks that such a name survives the tree.
  corresp.Associer(u"1", import->ChercherChamp(u"Nom"));
  corresp.Associer(u"2.b", import->ChercherChamp(u"Ville"));
  vue->FViewTable->FNomFichier = u"/données/personnes.csv";
  TProprietes arbre;
  // An older setting kept the file as a plain string.
  arbre.Ajouter(u"Personnes.DernierFichier", TypeValeurProp(u"ancien"));
  // Writing has to turn the plain string at DernierFichier into a node with a Nom below it; the
  // old value must not block the new one.
  vue->EcrireOptions(&arbre, &corresp);
  EXPECT_TRUE(vue->ExisteOptions(&arbre));
  EXPECT_EQ(arbre.Get(u"Personnes.DernierFichier.Nom", String()), u"/données/personnes.csv");

  auto relue = Vue();
  TCorrespondanceImport corresp2(true);
  relue->LireOptions(&arbre, &corresp2);
  // The second view has its own import with its own field objects. The mapping read back must
  // therefore point to the fields of import2, not to those of the first view.
  TImport* import2 = dynamic_cast<TImport*>(relue->GetTable());
  EXPECT_EQ(relue->FViewTable->FNomFichier, u"/données/personnes.csv");
  EXPECT_EQ(corresp2.GetNombre(), 2);
  EXPECT_EQ(corresp2.GetChamp(u"1"), import2->ChercherChamp(u"Nom"));
  EXPECT_EQ(corresp2.GetChamp(u"2.b"), import2->ChercherChamp(u"Ville"));

  TProprietes vide;
  // An entry without a field is added first, so the mapping holds three entries. Reading an empty
  // tree must remove them all, this one included, rather than keep the previous mapping.
  corresp2.Associer(u"9", nullptr);
  relue->LireOptions(&vide, &corresp2);
  EXPECT_EQ(corresp2.GetNombre(), 0);
}

TEST(VuesImport, CibleDExport) {
  struct Cas {
    int32_t typeCible, encodage;
    TypeCibleExport cible;
    TypeEncodageFichier attendu;
    const char16_t* extension;
  };
  // Each row gives the stored numbers, then the expected target, encoding and extension. Type 9
  // reads as delimited text, and both 5 and -1 read as Unicode. The simulation has no extension.
  const Cas cas[] = {
      {9, 5, TypeCibleExport::tceTexteAvecSeparateur, TypeEncodageFichier::TEF_Unicode, u"txt"},
      {2, 0, TypeCibleExport::tceCSV, TypeEncodageFichier::TEF_Utf8, u"csv"},
      {4, 2, TypeCibleExport::tceXML, TypeEncodageFichier::TEF_ANSI, u"xml"},
      {6, -1, TypeCibleExport::tceSimulation, TypeEncodageFichier::TEF_Unicode, u""},
  };
  for (const Cas& k : cas) {
    TProprietes arbre;
    arbre.Ajouter(u"TYPECIBLE", TypeValeurProp(k.typeCible));
    arbre.Ajouter(u"ENCODAGE", TypeValeurProp(k.encodage));
    // A new target for each row keeps the settings of one case from leaking into the next.
    TViewExportCible cible;
    cible.LireOptions(&arbre);
    EXPECT_EQ(cible.FTypeCible, k.cible) << k.typeCible;
    EXPECT_EQ(cible.FEncodage, k.attendu) << k.encodage;
    EXPECT_EQ(cible.GetExtensionCible(), k.extension) << k.typeCible;
    // Neither the separator nor the header is in the tree, so these two checks cover the defaults:
    // a tab, and a header line.
    EXPECT_EQ(cible.FSeparateur, u'\t');
    EXPECT_TRUE(cible.FAvecEntete);
  }
  TViewExportCible csv;
  csv.FTypeCible = TypeCibleExport::tceCSV;
  ASSERT_EQ(csv.GetFiltreCible().size(), 1u);
  EXPECT_EQ(csv.GetFiltreCible()[0].Titre, u"Fichier CSV");
}

TEST(ListesChampsVue, ConstructionEtInsertion) {
  const std::vector<TypeViewImportExportPRS> base{
      {u"A", &RS_Nom, 1}, {u"B", nullptr, 2}, {u"C", &RS_Prenom, 3}, {u"D", nullptr, 4}, {u"E", nullptr, 5}};
  TListeViewImportExportChamps un;
  // The last argument is the index of the last entry taken, not a count: 0 gives one field and 4
  // gives all five.
  ConstruireListeChamps(un, base, 0);
  ASSERT_EQ(un.size(), 1u);
  EXPECT_EQ(un[0].NomAffichage, u"Nom");
  TListeViewImportExportChamps cinq;
  ConstruireListeChamps(cinq, base, 4);
  // An entry without a resource gets an empty display name; its reference name is not used
  // instead.
  EXPECT_EQ(cinq[1].NomAffichage, u"");

  struct Cas {
    const char16_t* apres;
    std::vector<String> attendu;
  };
  // Inserting after B with last index 2 adds the first three base entries with the suffix X, hence
  // AX, BX, CX between B and C. The name is matched with its case: b is not found, so the five
  // fields keep their order and three entries with empty names remain at the end, for the same
  // total of eight.
  const Cas cas[] = {
      {u"B", {u"A", u"B", u"AX", u"BX", u"CX", u"C", u"D", u"E"}},
      {u"b", {u"A", u"B", u"C", u"D", u"E", u"", u"", u""}},
  };
  for (const Cas& k : cas) {
    TListeViewImportExportChamps r;
    InsererChampsApres(r, k.apres, u"X", cinq, base, 2);
    std::vector<String> noms;
    for (const auto& c : r) noms.push_back(c.NomRef);
    EXPECT_EQ(noms, k.attendu) << ChaineVersUtf8(k.apres);
  }
}

// --- Exports -----------------------------------------------------------------

class TExportEssai : public TExport {
  QL_CLASSE(TExportEssai, TExport)
public:
  using TExport::TExport;
  void DeclarerChamps() override {
    for (const char16_t* nom : {u"A", u"B", u"C"}) AjouterChamp(new TChampExport(nom, false));
  }
  // C stays available in the view but is not exported until a setting or the user chooses it.
  std::vector<String> ChampsNonExportesParDefaut() override { return {u"C"}; }
};

class TVueExportEssai : public TViewExportBase {
  QL_CLASSE(TVueExportEssai, TViewExportBase)
public:
  using TViewExportBase::TViewExportBase;
  void DeclarerTables() override {
    DeclarerTable(u"Export", u"Export",
                  [](TBaseXiAvecSession* b, const TypeContexteImportExport& c, const TypeMapInterfaces& i) {
                    return static_cast<TImportExport*>(Nouveau<TExportEssai>(b, c, i));
                  },
                  {{u"A", u"A", 1}, {u"B", u"B", 1}, {u"C", u"C", 1}}, u"export.txt");
  }
};

std::unique_ptr<TVueExportEssai> VueExport() {
  std::unique_ptr<TVueExportEssai> vue(Nouveau<TVueExportEssai>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
  vue->SetTableActive(0);
  return vue;
}

TEST(VuesImport, ReglagesDeLExport) {
  auto vue = VueExport();
  TProprietes arbre;
  // The tree is empty, which FFormatTableVide records; the default choice applies only in that
  // state.
  vue->LireOptions(&arbre);
  // Nothing chosen: all but the table's exclusions.
  EXPECT_TRUE(vue->FFormatTableVide);
  EXPECT_EQ(vue->FViewTable->FChampsAExporter, (std::vector<String>{u"A", u"B"}));
  // The order is now C, B, A and only A is chosen, so both the order and the choice differ from
  // the defaults and must come from the tree when read again.
  vue->FViewTable->Exchange(0, 2);
  vue->FViewTable->SetChoixTous(false);
  vue->FViewTable->SetExportChampParNom(u"A");
  vue->EcrireOptions(&arbre);

  auto relue = VueExport();
  relue->LireOptions(&arbre);
  EXPECT_FALSE(relue->FFormatTableVide);
  EXPECT_EQ(relue->FViewTable->FChampsDisponibles, (std::vector<String>{u"C", u"B", u"A"}));
  EXPECT_EQ(relue->FViewTable->FChampsAExporter, (std::vector<String>{u"A"}));
  // The mapping is built from the fields to export alone: one entry for A, although three fields
  // are available.
  auto corresp = relue->CreerCorrespondanceExport();
  ASSERT_EQ(corresp->GetNombre(), 1);
  EXPECT_EQ(corresp->GetNomSource(0), u"A");
  // With false, the view passes 10 to the export as FNombreDeLignes.
  relue->SetNombreDeLignes(false);
  EXPECT_EQ(dynamic_cast<TExport*>(relue->GetTable())->FNombreDeLignes, 10);

  // A position out of range leaves the field where it is.
  TProprietes horsBornes;
  // Position 9 does not exist among three fields, so A keeps its place. The choice stored for B is
  // still honoured, and it replaces the default of A and B.
  horsBornes.Ajouter(u"Export.A", TypeValeurProp(int32_t(9)));
  horsBornes.Ajouter(u"Export.Exporter_B", TypeValeurProp(true));
  auto troisieme = VueExport();
  troisieme->LireOptions(&horsBornes);
  EXPECT_EQ(troisieme->FViewTable->FChampsDisponibles, (std::vector<String>{u"A", u"B", u"C"}));
  EXPECT_EQ(troisieme->FViewTable->FChampsAExporter, (std::vector<String>{u"B"}));
}

// --- Duplicable groups -------------------------------------------------------

class TVueTelephones : public TViewImportBase {
  QL_CLASSE(TVueTelephones, TViewImportBase)
public:
  using TViewImportBase::TViewImportBase;
  void DeclarerTables() override {
    DeclarerTable(u"Tel", u"Téléphones",
                  [](TBaseXiAvecSession* b, const TypeContexteImportExport& c, const TypeMapInterfaces& i) {
                    return static_cast<TImportExport*>(Nouveau<TImportTelephones>(b, c, i));
                  },
                  {{u"Tel", u"Téléphone", 1}, {u"Num", u"Numéro", 12}}, u"");
  }
};

std::unique_ptr<TVueTelephones> VueTelephones() {
  std::unique_ptr<TVueTelephones> vue(Nouveau<TVueTelephones>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
  vue->SetTableActive(0);
  return vue;
}

// Full labels in position order, so that one comparison checks the order, the nesting and the
// numbering of the copies.
std::vector<String> Libelles(const TViewImportExportTable& ATable) {
  std::vector<String> r;
  for (int32_t i = 0; i < ATable.GetNombreChamps(); ++i) r.push_back(ATable.GetLibelleChampParPosition(i, true));
  return r;
}

TEST(VuesImport, GroupesDupliques) {
  auto vue = VueTelephones();
  TViewImportExportTable& table = *vue->FViewTable;
  ASSERT_TRUE(table.AvecDuplicationCategorie());
  int32_t position = -1;
  // The category is found by its displayed label and its position comes back in the second
  // argument, which the next call needs.
  ASSERT_TRUE(table.EstCategorieDuplicable({u"Téléphone"}, position));
  // The group is duplicated once by position and once by reference name. Each copy adds a Numéro
  // under a numbered heading, so the two fields become four and the last one is Tel3~Num3.
  table.DupliquerCategorieParPosition(position);
  table.DupliquerCategorieParNomRef(u"Tel", 1);
  const std::vector<String> attendu{u"Téléphone", u"Téléphone - Numéro", u"Téléphone 2 - Numéro",
                                    u"Téléphone 3 - Numéro"};
  EXPECT_EQ(Libelles(table), attendu);
  EXPECT_EQ(table.GetNomChampParPosition(3), u"Tel3~Num3");

  // Saved with the mapping, the copies come back in a new view.
  TImport* import = dynamic_cast<TImport*>(vue->GetTable());
  TCorrespondanceImport corresp(true);
  // Num3 exists only because of the duplication. A fresh view has to recreate the copies before it
  // can attach source 1 to that field.
  corresp.Associer(u"1", import->ChercherChamp(u"Num3"));
  TProprietes arbre;
  vue->EcrireOptions(&arbre, &corresp);
  auto relue = VueTelephones();
  TCorrespondanceImport corresp2(true);
  relue->LireOptions(&arbre, &corresp2);
  EXPECT_EQ(Libelles(*relue->FViewTable), attendu);
  ASSERT_NE(corresp2.GetChamp(u"1"), nullptr);
  EXPECT_EQ(corresp2.GetChamp(u"1")->GetPath(), u"Tel3~Num3");
}

// The reading methods are stubs that deliver no rows; the test uses only the column selection
// inherited from the base class.
class TSourceChoix : public TSourceImportAvecSelection {
  QL_CLASSE(TSourceChoix, TSourceImportAvecSelection)
public:
  void Debut() override {}
  bool Suivant() override { return false; }
  void ImporterTuple(TCorrespondanceImport*) override {}
  void GetValeursTuple(std::vector<String>&, char16_t&) override {}
  int32_t GetPositionCourante() override { return 0; }
};

TEST(SourceAvecSelection, ColonnesChoisies) {
  TSourceChoix source;
  TCorrespondanceImport* corresp = nullptr;
  source.InitialiserCorrespondance(corresp);
  // The first call created the mapping through the reference, and the caller owns it from here on.
  std::unique_ptr<TCorrespondanceImport> garde(corresp);
  ASSERT_NE(corresp, nullptr);
  EXPECT_TRUE(corresp->FTolerant);
  EXPECT_EQ(corresp->GetNombre(), 0);
  source.AjouterSelection(u"person", u"cn");
  source.AjouterSelection(u"person", u"mail");
  {
    // The list is destroyed at the end of this block, so the checks below read what the source
    // kept. Its order, mail then cn, is the reverse of the selection's and must be preserved.
    std::vector<String> choisies{u"mail", u"cn"};
    source.SetChampsSources(choisies);
  }
  TCorrespondanceImport* meme = corresp;
  // Given an existing mapping, the call must fill that same object with the two chosen columns.
  // Replacing it would leave garde holding a different object from corresp.
  source.InitialiserCorrespondance(corresp);
  EXPECT_EQ(corresp, meme);
  EXPECT_EQ(corresp->GetNombre(), 2);
  EXPECT_EQ(source.GetChampsSources(), (std::vector<String>{u"mail", u"cn"}));
  source.ReinitialiserChamps();
  EXPECT_TRUE(source.FSelection.empty());
  EXPECT_TRUE(source.GetChampsSources().empty());
}

} // namespace

} // namespace VuesImportTest

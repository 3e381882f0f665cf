#include "console/import/tests/ImportEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace ChampsStandardsTest {

namespace {

using S = TypeSolutionErreurImportation;

// The outcome of one value given to a field: the value kept, and the status
// raised (empty class name when none).
struct Resultat {
  String Valeur;
  String Classe;
  S Solution = S::SEI_OK;
  String Message;
};

template <class F> Resultat Importer(F& AChamp, const String& ATexte, bool ATolerant,
                                  TOptionsFormatImportExport* AOptions = nullptr) {
  AChamp.InitialiserValeur();
  String v = ATexte;
  Resultat r;
  try {
    AChamp.ImporterValeur(v, AOptions, ATolerant);
  } catch (const EExceptionImportStatut& e) {
    r.Classe = String(e.ClassName());
    r.Solution = e.FSolution;
    r.Message = e.Message();
  }
  r.Valeur = AChamp.GetValeurTexte();
  return r;
}

TEST(ChampsStandards, Entiers) {
  TChampImportInteger libre(u"Age", false);
  TChampImportInteger borne(u"Note", false, 1, 10, 5);
  TChampImportInteger maxSeul(u"Rang", false, TChampImportInteger::SansMinimum, 10, 0);
  TChampImportInteger requis(u"Id", true);
  struct Cas {
    TChampImportInteger* champ;
    const char16_t* texte;
    bool tolerant;
    Resultat attendu;
  };
  const Cas cas[] = {
      {&libre, u" 42 ", false, {u"42", u"", S::SEI_OK, u""}},
      {&libre, u"4x2", false,
       {u"0", u"EExceptionImportExportFormatEntier", S::SEI_ValeurDefaut,
        u"La valeur \"4x2\" n'est pas un nombre entier valide."}},
      {&libre, u"4x2", true, {u"0", u"", S::SEI_OK, u""}},
      {&borne, u"11", false,
       {u"5", u"EExceptionImportExportHorsBornes", S::SEI_ValeurDefaut,
        u"La valeur \"11\" est hors bornes.\r\nElle doit être supérieure ou égale à 1 et inférieure ou égale à 10."}},
      {&maxSeul, u"11", false,
       {u"0", u"EExceptionImportExportHorsBornes", S::SEI_ValeurDefaut,
        u"La valeur \"11\" est hors bornes.\r\nElle doit être inférieure ou égale à 10."}},
      {&borne, u"7", false, {u"7", u"", S::SEI_OK, u""}},
      // A mandatory empty cell stops the row in both modes.
      {&requis, u"  ", true,
       {u"0", u"EExceptionImportExportChaineObligatoireVide", S::SEI_PasDeSolution,
        u"Le champ obligatoire \"Id\" est vide"}},
  };
  for (const Cas& k : cas) {
    const Resultat r = Importer(*k.champ, k.texte, k.tolerant);
    const std::string nom = ChaineVersUtf8(k.champ->FNom) + " <" + ChaineVersUtf8(k.texte) + ">";
    EXPECT_EQ(r.Valeur, k.attendu.Valeur) << nom;
    EXPECT_EQ(r.Classe, k.attendu.Classe) << nom;
    EXPECT_EQ(r.Solution, k.attendu.Solution) << nom;
    EXPECT_EQ(r.Message, k.attendu.Message) << nom;
  }
  EXPECT_TRUE((Importer(libre, u" 42 ", false), libre.Renseigne));
  EXPECT_FALSE((Importer(libre, u"", false), libre.Renseigne));
}

TEST(ChampsStandards, Chaines) {
  TChampImportString court(u"Code", false, 5);
  TChampImportString minimum(u"Sigle", false, -1, 2);
  minimum.ValeurParDefaut = u"??";
  TChampImportString nonVide(u"Titre", false);
  nonVide.VideAutorise = false;
  nonVide.ValeurParDefaut = u"Sans titre";
  struct Cas {
    TChampImportString* champ;
    const char16_t* texte;
    bool tolerant;
    String valeur;
    String classe;
  };
  const Cas cas[] = {
      {&court, u" abcdefg ", false, u" abcdefg ", u"EExceptionImportExportTrim"},
      {&court, u" abcdefg ", true, u"abcde", u""},
      {&court, u"abcdefg", false, u"abcdefg", u"EExceptionImportExportChaineTropLongue"},
      {&minimum, u"", false, u"", u""},
      {&minimum, u"a", false, u"a", u"EExceptionImportExportChaineTropCourte"},
      {&minimum, u"a", true, u"??", u""},
      {&nonVide, u"", true, u"Sans titre", u""},
      {&nonVide, u"", false, u"", u"EExceptionImportExportChaineVide"},
  };
  for (const Cas& k : cas) {
    const Resultat r = Importer(*k.champ, k.texte, k.tolerant);
    const std::string nom = ChaineVersUtf8(k.champ->FNom) + " <" + ChaineVersUtf8(k.texte) + ">";
    EXPECT_EQ(r.Valeur, k.valeur) << nom;
    EXPECT_EQ(r.Classe, k.classe) << nom;
  }
  EXPECT_EQ(Importer(court, u"abcdefg", false).Message,
            u"La valeur \"abcdefg\" est trop longue (7 caractères pour 5 caractères maximum)");
  EXPECT_EQ(Importer(minimum, u"a", false).Solution, S::SEI_AIgnorer);
}

TEST(ChampsStandards, ListesEtFamilles) {
  TOptionsFormatImportExport options;
  options.FSeparateurListe = u',';
  TChampImportListe liste(u"Liste", false, 0);
  liste.GarderElementsVides = false;
  Importer(liste, u" a , ,b,", true, &options);
  // Without a maximum length the blanks stay; empty elements go.
  EXPECT_EQ(liste.Elements, (std::vector<String>{u" a ", u" ", u"b"}));
  TChampImportListe limitee(u"Limitee", false, 3);
  limitee.GarderElementsVides = false;
  Importer(limitee, u" a , ,abcdef", true, &options);
  EXPECT_EQ(limitee.Elements, (std::vector<String>{u"a", u"abc"}));
  const Resultat r = Importer(limitee, u"abcdef", false, &options);
  EXPECT_EQ(r.Solution, S::SEI_Modification);
  EXPECT_EQ(r.Message, u"La valeur \"abcdef\" est trop longue (6 caractères pour 3 caractères maximum)");

  struct Cas {
    const char16_t* element;
    const char16_t* famille;
    const char16_t* rubrique;
  };
  const Cas cas[] = {
      {u"<Classe 1>Groupe A", u"Classe 1", u"Groupe A"},
      {u" < Classe 1 > Groupe A ", u"Classe 1", u"Groupe A"},
      {u"Groupe A", u"", u"Groupe A"},
      {u"<Classe 1", u"", u"<Classe 1"},
      {u"", u"", u""},
  };
  for (const Cas& k : cas) {
    String famille, rubrique;
    TChampImportFamille::DecomposerElement(k.element, famille, rubrique);
    EXPECT_EQ(famille, k.famille) << ChaineVersUtf8(k.element);
    EXPECT_EQ(rubrique, k.rubrique) << ChaineVersUtf8(k.element);
  }

  struct TFamilles : TChampImportFamille {
    using TChampImportFamille::TChampImportFamille;
    void TraiterElement(const String& AElement, int32_t) override { Traites.push_back(AElement); }
    std::vector<String> Traites;
  };
  TFamilles familles(u"Familles", false, 4, 10);
  EXPECT_TRUE(familles.AutoriseAssociationMultiple());
  Importer(familles, u"<Classe>GroupeA, Seul", true, &options);
  EXPECT_EQ(familles.Elements, (std::vector<String>{u"<Clas>GroupeA", u"Seul"}));
  familles.ParcourirElements(1);
  EXPECT_EQ(familles.Traites, (std::vector<String>{u"<Clas>GroupeA", u"Seul"}));
  EXPECT_EQ(Importer(familles, u"<Classes>Groupe", false, &options).Message,
            u"La valeur \"Classes\" est trop longue (7 caractères pour 4 caractères maximum)");
}

TEST(ChampsStandards, Telephones) {
  TChampImportTelephone fixe(u"Fixe", false);
  EXPECT_EQ(fixe.ChampNumero->FNom, u"NumeroFixe");
  ASSERT_NE(fixe.ChampIndicatif, nullptr);
  EXPECT_EQ(fixe.ChampIndicatif->GetPath(), u"Fixe~IndicFixe");
  auto* numero = fixe.ChampNumero;
  struct Cas {
    const char16_t* texte;
    bool tolerant;
    String valeur;
    String classe;
  };
  const Cas cas[] = {
      {u"+33 6 12", false, u"+33 6 12", u"EExceptionImportExportCaractereIncorrect"},
      {u"+33 6 12", true, u"33612", u""},
      {u"+33612", false, u"33612", u""},
      {u"1234567890123", true, u"123456789012", u""},
      {u"1234567890123", false, u"1234567890123", u"EExceptionImportExportChaineTropLongue"},
  };
  for (const Cas& k : cas) {
    const Resultat r = Importer(*numero, k.texte, k.tolerant);
    EXPECT_EQ(r.Valeur, k.valeur) << ChaineVersUtf8(k.texte);
    EXPECT_EQ(r.Classe, k.classe) << ChaineVersUtf8(k.texte);
  }
  fixe.InitialiserValeur();
  String n = u"0612345678", i = u"33";
  fixe.ChampNumero->ImporterValeur(n, nullptr, true);
  fixe.ChampIndicatif->ImporterValeur(i, nullptr, true);
  EXPECT_TRUE(fixe.EstRenseigne());
  EXPECT_EQ(fixe.GetTelephone().GetNumero(), u"0612345678");
  EXPECT_FALSE(fixe.TelephoneDifferent(TypeTelephone::Create(u"33", u"0612345678")));
  EXPECT_TRUE(fixe.IndicatifDifferent(TypeTelephone::Create(u"32", u"0612345678")));

  TListeViewImportExportChamps vue{{u"Nom", u"Nom", 20}, {u"Fixe", u"Téléphone", 16}, {u"Mail", u"Mail", 40}};
  const auto avecTel = TChampImportTelephone::AjouterDescriptionsVue(u"Fixe", vue);
  std::vector<String> noms;
  for (const auto& c : avecTel) noms.push_back(c.NomRef);
  EXPECT_EQ(noms, (std::vector<String>{u"Nom", u"Fixe", u"NumeroFixe", u"IndicFixe", u"CompletFixe", u"Mail"}));
  EXPECT_EQ(avecTel[4].NomAffichage, u"Numéro complet");
}

TEST(ChampsStandards, PortableEtMiseAJour) {
  TChampImportTelephonePortable portable(u"Portable", u"33");
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"1", portable.ChampNumero);
  corresp.Associer(u"2", portable.ChampIndicatif);
  portable.InitialiserValeur();
  String numero = u"0692123456", indicatif = u"33";
  portable.ChampNumero->ImporterValeur(numero, nullptr, true);
  portable.ChampIndicatif->ImporterValeur(indicatif, nullptr, true);
  EXPECT_EQ(portable.GetTelephone().GetIndicatif(), u"262");
  Collecteur c;
  portable.SignalerIndicatifCorrige(5, &corresp, c.Handler());
  ASSERT_EQ(c.Rapports.size(), 1u);
  EXPECT_EQ(c.Rapports[0].Code, 4);
  EXPECT_EQ(c.Rapports[0].Ligne, 4);
  EXPECT_EQ(c.Rapports[0].Emetteur, u"Portable~IndicPortable");
  EXPECT_EQ(c.Rapports[0].Message, u"Incohérence de l'indicatif importé \"33\" avec le numéro de portable. "
                                   u"L'indicatif \"262\" sera importé à la place");
  // Not told when the calling code is not imported.
  TCorrespondanceImport sansIndicatif(true);
  sansIndicatif.Associer(u"1", portable.ChampNumero);
  Collecteur rien;
  portable.SignalerIndicatifCorrige(5, &sansIndicatif, rien.Handler());
  EXPECT_TRUE(rien.Rapports.empty());

  TChampImportInteger entier(u"N", false, TChampImportInteger::SansMinimum, TChampImportInteger::SansMaximum, 7);
  int32_t cible = 7;
  EXPECT_FALSE(entier.MettreAJourValeur(cible, false));  // nothing read
  Importer(entier, u"9", true);
  EXPECT_TRUE(entier.MettreAJourValeur(cible, true));
  EXPECT_EQ(cible, 9);
  EXPECT_FALSE(entier.MettreAJourValeur(cible, false));  // already equal
  int32_t autre = 3;
  EXPECT_FALSE(entier.MettreAJourValeur(autre, true));  // no longer the default
}

} // namespace

} // namespace ChampsStandardsTest

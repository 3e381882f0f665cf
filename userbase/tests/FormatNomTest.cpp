#include "userbase/tests/BaseUtiEssai.h"

namespace FormatNomTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

struct TypeCasFormat {
  int32_t Genre;
  const char16_t* Civilite;
  const char16_t* Nom;
  std::vector<String> Prenoms;
  const char16_t* Usuel;
  const char16_t* Attendu;
};

const TypeCasFormat CasFormats[] = {
    {0, u"Mme", u"Martin", {u"Anne"}, u"", u"Martin"},
    {1, u"Mme", u"Martin", {u"Anne"}, u"", u"Mme Martin"},
    {5, u"Mme", u"Martin", {u"Anne"}, u"", u"Mme Martin Anne"},
    {5, u"", u"Martin", {u"Anne"}, u"", u"Martin Anne"},
    {5, u"Mme", u"Martin", {}, u"", u"Mme Martin"},
    {3, u"", u"Martin", {u"Anne", u"Marie"}, u"Marie", u"Martin Marie"},
    {7, u"", u"Martin", {u"Anne"}, u"", u"Martin A."},
    {9, u"M.", u"Roux", {u"Jean"}, u"Paul", u"M. Roux P."},
    {10, u"", u"Roux", {u"émilie"}, u"", u"É."},
    {11, u"", u"Roux", {u"émilie"}, u"", u"É."},  // empty usual name: the first one's initial
    {12, u"", u"Roux", {u"émilie"}, u"", u"É. Roux"},
    {15, u"Mme", u"Roux", {u"émilie"}, u"Lili", u"Mme L. Roux"},
    {17, u"", u"Roux", {u"Émilie"}, u"", u"Émilie Roux"},
    {19, u"Mme", u"Roux", {u"Émilie"}, u"", u"Mme Émilie Roux"},
    {20, u"", u"Roux", {u"A", u"B", u"C"}, u"", u"A"},
    {21, u"", u"Roux", {u"A"}, u"", u""},
    {22, u"", u"Roux", {u"A", u"B", u"C"}, u"", u"C"},
    {24, u"", u"Roux", {u"A", u"", u"B"}, u"", u"A B"},
    {26, u"Mme", u"Roux", {u" A ", u"B"}, u"", u"Mme Roux A B"},
    {25, u"", u"  Roux\t", {}, u"", u"Roux"},
    {27, u"Mme", u"Roux", {u"A"}, u"", u""},
    {40, u"Mme", u"Roux", {u"A"}, u"", u""},
};

TEST(FormatNom, ChaqueGenreComposeCiviliteNomEtPrenoms) {
  for (const auto& c : CasFormats) {
    SCOPED_TRACE(c.Genre);
    EXPECT_EQ(FormaterNomIndividu(c.Nom, c.Prenoms, c.Usuel, c.Civilite, static_cast<TypeFormatNomIndividu>(c.Genre)),
              c.Attendu);
  }
}

TEST(FormatNom, LInitialePrendUnCaractereEntierEnCapitalesLinguistiques) {
  EXPECT_EQ(InitialeNom(u""), u"");
  EXPECT_EQ(InitialeNom(u"élodie"), u"É.");
  EXPECT_EQ(InitialeNom(u"ißa"), u"I.");
  EXPECT_EQ(InitialeNom(u"\U00010428x"), u"\U00010400.");  // a letter outside the basic plane
  EXPECT_EQ(InitialeNom(u"ßeta"), u"SS.");
}

TEST(FormatNom, LesSexesOntLeurLibelleEtLeurAbreviation) {
  EXPECT_EQ(LibelleSexe(TypeSexe::TS_Feminin), u"Féminin");
  EXPECT_EQ(AbreviationSexe(TypeSexe::TS_Masculin), u"M");
  EXPECT_EQ(AbreviationSexe(TypeSexe::TS_Feminin), u"F");
  EXPECT_EQ(AbreviationSexe(TypeSexe::TS_Neutre), u"N");
}

TEST(RequetesVisuUtilisateur, LAdresseEstDechiffreeEtLesLieuxResolus) {
  auto base = NouvelleBaseUti();
  TypePaysBU pays;
  pays.Nom = u"France";
  pays.Nationalite = u"française";
  TypeRegionBU region;
  region.Nom = u"Auvergne-Rhône-Alpes";
  TypeVilleBU ville;
  ville.Nom = u"Lyon";
  TypeUtilisateur u = NouvelUtilisateur(base->Utilisateurs, u"Roux", u"Émilie", u"eroux");
  u.Civilite = u"Mme";
  u.Adresse1 = base->Chiffrer(u"3 rue des Lilas");
  u.CodePostal = base->Chiffrer(u"69003");
  u.NumeroPays = base->Pays->CreerArticle(pays);
  u.NumeroRegion = base->Regions->CreerArticle(region);
  u.NumeroVille = base->Villes->CreerArticle(ville);
  const uint32_t emilie = base->Utilisateurs->CreerArticle(u);
  const uint32_t sansLieu = CreerUtilisateur(base->Utilisateurs, u"Durand", u"Paul", u"pdurand");

  IRequetesVisuIndividu* visu = base->VisuUtilisateur;
  EXPECT_EQ(visu->GetAdresse1(emilie), u"3 rue des Lilas");
  EXPECT_EQ(visu->GetAdresse2(emilie), u"");
  EXPECT_EQ(visu->GetCodePostal(emilie), u"69003");
  EXPECT_EQ(visu->GetVille(emilie), u"Lyon");
  EXPECT_EQ(visu->GetRegion(emilie), u"Auvergne-Rhône-Alpes");
  EXPECT_EQ(visu->GetPays(emilie), u"France");
  EXPECT_EQ(visu->GetCivilite(emilie), u"Mme");
  EXPECT_EQ(visu->GetNomFormate(emilie, 12), u"É. Roux");
  EXPECT_EQ(visu->GetInfoAdresseSupplementaire1(emilie), u"");
  for (uint32_t n : {sansLieu, 99u}) {
    EXPECT_EQ(visu->GetPays(n), u"");
    EXPECT_EQ(visu->GetVille(n), u"");
    EXPECT_EQ(visu->GetAdresse1(n), u"");
  }
  EXPECT_EQ(visu->GetNomFormate(99, 0), u"");
}

} // namespace FormatNomTest

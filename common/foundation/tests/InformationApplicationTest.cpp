/*
 * Checks what an application knows about itself: distribution country, names and version texts,
 * deployment environment, and the execution context it was started with. Country files are written
 * to the temporary folder and read back, while the environment tests play the command line, the
 * user's hive and an environment variable against each other. Those three are shared by the whole
 * process, so each case sets all of them before it builds its object, and the test clears them at
 * the end.
 */
#include "common/foundation/ContexteExecution.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace Quorlin;

namespace InformationApplicationTest {

namespace {

using P = TypePaysDistribution;
using G = TypeGenreApplicationQuorlin;

// The process number in the name keeps parallel runs apart. Binary mode leaves line ends and
// byte-order marks exactly as given. The caller removes the file.
String EcrireFichier(const std::string& ANom, const std::string& AOctets) {
  auto chemin = std::filesystem::temp_directory_path() / ("h6_" + std::to_string(::getpid()) + ANom);
  std::ofstream(chemin, std::ios::binary) << AOctets;
  return U(chemin.string());
}

// Text with a UTF-16 little-endian byte-order mark.
std::string Utf16Le(const std::string& AAscii) {
  // Good for ASCII only: each character becomes its own byte followed by a zero, so "P" gives 50
  // 00.
  std::string r = "\xFF\xFE";
  for (char c : AAscii) { r.push_back(c); r.push_back('\0'); }
  return r;
}

// The name is free here, unlike the product, so that MemeApplication can be tried with names that
// differ only by case.
TRef<IInformationApplication> Info(const String& ANom, TypeVersion AVersion,
                                   P APays = P::FRANCE, G AGenre = G::GAQ_Roduruziva) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      ANom, TypeProduitQuorlin::PQL_VN, AGenre, AVersion, TypePlateforme::win64, APays, 0));
}

} // namespace

TEST(InformationApplication, FichierPaysDistribution) {
  struct Cas { std::string contenu; bool trouve; P pays; };
  // Leading spaces, lower case, a line end and both byte-order marks are accepted. A second line,
  // spaces around the equals sign, a country that is not recognised or an empty file are refused.
  // FRANCE in the refused rows is just the starting value, left untouched.
  const Cas cas[] = {
      {"PAYSDISTRIBUTION=BELGIQUE", true, P::BELGIQUE},
      {"  paysdistribution=suisse\r\n", true, P::SUISSE},
      {"\xEF\xBB\xBFPAYSDISTRIBUTION=USA", true, P::USA},
      {Utf16Le("PAYSDISTRIBUTION=MAROC"), true, P::MAROC},
      {"PAYSDISTRIBUTION=ITALIE\r\nPAYSDISTRIBUTION=ITALIE", false, P::FRANCE},
      {"PAYSDISTRIBUTION = ITALIE", false, P::FRANCE},
      {"PAYSDISTRIBUTION=ESPAGNE", false, P::FRANCE},
      {"", false, P::FRANCE},
  };
  for (const Cas& c : cas) {
    String f = EcrireFichier(".distrib", c.contenu);
    P pays = P::FRANCE;
    EXPECT_EQ(LireFichierPaysDistribution(f, pays), c.trouve) << c.contenu;
    EXPECT_EQ(pays, c.pays) << c.contenu;
    std::remove(U8(f).c_str());
  }
  // Starting from CANADA shows that a missing file leaves the caller's value alone and does not
  // reset it to FRANCE.
  P pays = P::CANADA;
  EXPECT_FALSE(LireFichierPaysDistribution(u"/nonexistent/x.distrib", pays));
  EXPECT_EQ(pays, P::CANADA);
}

TEST(InformationApplication, PaysParDefautSansFichier) {
  // The test program has no ".distrib" file beside it.
  TRef<IInformationApplication> i(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, G::GAQ_AdminRoduruziva, true, P::ITALIE, 0));
  // With no file, the country passed to the constructor is used and reported as a default.
  EXPECT_EQ(i->GetPaysDistribution(), P::ITALIE);
  EXPECT_TRUE(i->GetPaysDistributionParDefaut());
  EXPECT_EQ(i->GetNom(), u"VARNELLE");
  EXPECT_EQ(i->GetTitreApplication(), u"Administration Contrôleur Varnelle");
  EXPECT_EQ(i->GetCodeGenre(), u"ADMINRODURUZIVA");

  TRef<IInformationApplication> j(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, G::GAQ_AdminRoduruziva, false, P::ITALIE, 0));
  // Still no file, but with the third argument false the country is not reported as a default.
  EXPECT_FALSE(j->GetPaysDistributionParDefaut());
}

TEST(InformationApplication, Drapeaux) {
  EXPECT_FALSE(AfficherDrapeau(P::FRANCE));
  EXPECT_TRUE(AfficherDrapeau(P::SUISSE));
  EXPECT_EQ(NomImageDrapeau(P::USA), u"flagUS");
  EXPECT_EQ(NomImageDrapeau(P::ANGLETERRE), u"flagGB");
}

TEST(InformationApplication, MemeApplication) {
  auto a = Info(u"VARNELLE", {2026, 1, 3});
  struct Cas { TRef<IInformationApplication> b; int n; bool meme; };
  // n is how many leading version numbers are compared: 2026.1.3 and 2026.1.7 match for 2 and
  // differ for 3. A missing number counts as 0, so 2026.1.3 equals 2026.1.3.0 for 4. Name, country
  // and kind must match exactly, case included.
  const Cas cas[] = {
      {Info(u"VARNELLE", {2026, 1, 7}), 2, true},
      {Info(u"VARNELLE", {2026, 1, 7}), 3, false},
      {Info(u"VARNELLE", {2026, 2, 0}), 2, false},
      {Info(u"VARNELLE", {2026, 1}), 3, false},
      {Info(u"VARNELLE", {2026, 1, 3, 0}), 4, true},
      {Info(u"varnelle", {2026, 1, 3}), 3, false},
      {Info(u"VARNELLE", {2026, 1, 3}, P::BELGIQUE), 3, false},
      {Info(u"VARNELLE", {2026, 1, 3}, P::FRANCE, G::GAQ_AdminRoduruziva), 3, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(MemeApplication(a.Get(), c.b.Get(), c.n), c.meme)
        << U8(c.b->GetVersion().EnChaine()) << " N=" << c.n;
}

TEST(InformationApplication, TextesDuControleur) {
  auto i = Info(u"VARNELLE", {2024, 0, 3, 7});
  EXPECT_EQ(i->GetMillesime(), u"2024");
  EXPECT_EQ(i->GetNomProduitMillesime(), u"Varnelle 2024");
  EXPECT_EQ(i->GetTitreApplication(), u"Contrôleur Varnelle");
  EXPECT_EQ(i->TexteVersion(2, otvTitre | otvPlateforme), u"Contrôleur Varnelle 2024.0.3.7 (64bit)");
  // The old number 9 is shown as its year, 2011, and the minor number follows unchanged.
  EXPECT_EQ(i->TexteVersionDe({9, 1}, 2, 0), u"Varnelle 2011.1");
  EXPECT_EQ(i->TexteVersionProduit({3, 2, 1}, 2, 0, TypeProduitQuorlin::PQL_CSTEST, G::GAQ_Client),
            u"CSTEST - 3.2");
  EXPECT_EQ(Info(u"VARNELLE", {})->GetNomProduitMillesime(), u"Varnelle");
  // The shift from number to year depends on the product: 10 becomes 2012 for PQL_VN, while 25
  // becomes 2014 for PQL_ORVIK. A number outside the converted range, such as 16, comes back as it
  // is.
  EXPECT_EQ(AnneeDeNumero(10, TypeProduitQuorlin::PQL_VN), 2012);
  EXPECT_EQ(AnneeDeNumero(16, TypeProduitQuorlin::PQL_VN), 16);
  EXPECT_EQ(AnneeDeNumero(25, TypeProduitQuorlin::PQL_ORVIK), 2014);
  EXPECT_EQ(AnneeDeNumero(12, TypeProduitQuorlin::PQL_BELVANE), 2010);
  EXPECT_EQ(CodeProduit(TypeProduitQuorlin::PQL_NONASSIGNE), u"");
  EXPECT_EQ(CodeProduit(static_cast<TypeProduitQuorlin>(18)), u"");
}

TEST(ContexteExecution, IdentifiantExecutable) {
  String a = IdentifiantExecutableDe(u"/opt/quorlin/Contrôleur");
  EXPECT_EQ(a, IdentifiantExecutableDe(u"/OPT/Quorlin/CONTRÔLEUR"));
  EXPECT_NE(a, IdentifiantExecutableDe(u"/opt/quorlin/Console"));
  // 32 hexadecimal digits, 4 hyphens and 2 braces.
  ASSERT_EQ(a.size(), 38u);
  EXPECT_EQ(a, UpperCase(a));
  // MD5("") = d41d8cd98f00b204e9800998ecf8427e, first three fields little-endian.
  EXPECT_EQ(IdentifiantExecutableDe(u""), u"{D98C1DD4-008F-04B2-E980-0998ECF8427E}");
}

TEST(ContexteExecution, Creation) {
  // An identifier that is given is used as it stands, even with both flags false. The flags matter
  // only when there is none.
  auto c = CreerContexteExecution(u"Serveur", 3, String(u"{ABC}"), false, false);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->GetIdentifiant(), u"{ABC}");
  EXPECT_EQ(c->GetGenre(), 3);
  EXPECT_EQ(c->GetDonnee(), u"");
  c->SetDonnee(u"texte");
  EXPECT_EQ(c->GetDonnee(), u"texte");

  // The test program is started without "-Serveur".
  EXPECT_EQ(CreerContexteExecution(u"Serveur", 1, std::nullopt, true, false)->GetIdentifiant(),
            IdentifiantExecutable());
  // Without an identifier, the first flag falls back to the executable's own and the second
  // accepts having no context, giving an empty reference. With neither, the call raises an
  // exception.
  EXPECT_FALSE(CreerContexteExecution(u"Serveur", 1, std::nullopt, false, true));
  try {
    CreerContexteExecution(u"Serveur", 1, std::nullopt, false, false);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"ATTENTION !!! L'application a été lancée sans les paramètres d'éxécution !");
  }
}


TEST(InformationApplication, EnvironnementDeDeploiement) {
  // The value is named after the program's path, so each program keeps its own environment under
  // the shared key.
  const String cle = u"\\Software\\Quorlin\\EnvironnementDeploiement";
  const String programme = TPath::FichierProgramme();
  struct Cas {
    uint8_t source;
    const char16_t* ligne;   // value of "-env", nullptr: no switch
    const char16_t* ruche;   // the user's hive value, nullptr: none
    const char* variable;    // QL_ENVIRONNEMENT, nullptr: unset
    uint8_t attendu;
  };
  // Texts are matched without regard to case: production is 0, staging 1, development 2. Source 1
  // reads the hive and source 2 the variable, and each ignores the other. An empty variable counts
  // as production.
  const Cas cas[] = {
      {0, nullptr, u"staging", "staging", 0},        // no source: command line only
      {0, u"DEVELOPMENT", nullptr, nullptr, 2},
      {1, nullptr, u"Staging", "development", 1},    // the hive, not the variable
      {1, u"production", u"staging", nullptr, 0},    // the command line decides first
      {1, nullptr, u"recette", nullptr, 0},          // unknown text: production
      {2, nullptr, u"staging", "development", 2},
      {2, nullptr, nullptr, "", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(&c - cas));
    // Empties the hive first, otherwise a value written by an earlier row would answer for a row
    // that has none.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    if (c.ruche)
      RucheParametres(TypeRucheParametres::rpUtilisateur)->EcrireChaine(cle, programme, c.ruche);
    if (c.variable) ::setenv("QL_ENVIRONNEMENT", c.variable, 1);
    else ::unsetenv("QL_ENVIRONNEMENT");
    if (c.ligne) TLigneDeCommande::DefinirParametres({u"prog", u"-env", c.ligne});
    else TLigneDeCommande::DefinirParametres({u"prog"});
    TRef<IInformationApplication> i(Nouveau<TInformationApplication>(
        u"VARNELLE", TypeProduitQuorlin::PQL_VN, G::GAQ_Roduruziva, TypeVersion{2024},
        TypePlateforme::win64, P::FRANCE, c.source));
    EXPECT_EQ(i->GetEnvironnement(), c.attendu);
    EXPECT_EQ(i->EnvironnementGere(), c.source != 0);
  }

  // A change is kept in the user's hive for the next start, only with that source.
  TLigneDeCommande::DefinirParametres({u"prog"});
  for (uint8_t source : {uint8_t(1), uint8_t(2)}) {
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TRef<IInformationApplication> i(Nouveau<TInformationApplication>(
        u"VARNELLE", TypeProduitQuorlin::PQL_VN, G::GAQ_Roduruziva, TypeVersion{2024},
        TypePlateforme::win64, P::FRANCE, source));
    // The same number serves as source and as new environment. Source 1 stores environment 1,
    // "staging", in the hive. Source 2 sets environment 2 and stores nothing, so the read below
    // returns false and leaves the text empty.
    i->SetEnvironnement(source);
    String valeur;
    EXPECT_EQ(RucheParametres(TypeRucheParametres::rpUtilisateur)->LireChaine(cle, programme, valeur),
              source == 1);
    EXPECT_EQ(valeur, source == 1 ? u"staging" : u"");
  }
  ::unsetenv("QL_ENVIRONNEMENT");
  DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
  TLigneDeCommande::DefinirParametres({});
}

}  // namespace InformationApplicationTest

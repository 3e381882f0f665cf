// The delegations page and the CAS panel through the running controller: a
// CAS delegation seeded by SOAP is listed; one defined through the page is
// read back, refused for an address that is not https, renamed and removed;
// the seeded one is made active and given the administrative login mode;
// the controller in service, the page offers no change.  What the page did
// is what the controller keeps.
#include "programs/controller/tests/ConsolePagesEssai.h"

namespace ConsolePagesDelegationsTest {

using namespace ConsolePagesEssai;
using SiteControleurEssai::ParametresCASEssai;

namespace {

constexpr char KDelegationSemee[] = "ENT départemental";
// Where the CAS servers reach the controller.
constexpr char KUrlPubliqueCAS[] = "https://vn.lycee.example/cas";

// A SOAP answer without its elements' prefixes.
std::string SansPrefixes(const std::string& ACorps) {
  return std::regex_replace(ACorps, std::regex("<(/?)[A-Za-z0-9_]+:"), "<$1");
}

size_t Occurrences(const std::string& ATexte, const std::string& AMotif) {
  size_t n = 0;
  for (size_t i = ATexte.find(AMotif); i != std::string::npos; i = ATexte.find(AMotif, i + 1)) ++n;
  return n;
}

} // namespace

class ConsolePagesDelegations : public TConsolePagesEssai {};

TEST_F(ConsolePagesDelegations, DelegationCAS) {
  const TReponseCurl modele = Soap("GestionDelegationsAuthentification", "SetUrlPubliqueModele",
                                   std::string("<t:AProtocole>DA_Cas</t:AProtocole><t:AUrlPublique>") +
                                       KUrlPubliqueCAS + "</t:AUrlPublique>");
  ASSERT_EQ(modele.Statut, 200) << modele.Corps;
  const TReponseCurl semee =
      Soap("GestionCAS", "CreerParametresCAS",
           std::string("<t:ANom>") + KDelegationSemee + "</t:ANom><t:AParametresCAS>" +
               ParametresCASEssai("https://cas.departement.example/cas") + "</t:AParametresCAS>");
  ASSERT_EQ(semee.Statut, 200) << semee.Corps;
  const std::string guid = ValeurSoapEssai(semee.Corps, "return");
  ASSERT_FALSE(guid.empty()) << semee.Corps;

  const TSortie s = Scenario("delegations-cas", {std::string("--delegationSemee=") + KDelegationSemee,
                                                   std::string("--urlPublique=") + KUrlPubliqueCAS});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  // The refused http address (its answer and the browser's report of it):
  // nothing else went wrong in the browser.
  EXPECT_EQ(s.Lignes({"faute-attendue"}).size(), 2u) << s.Texte;

  // One CAS delegation left, the seeded one, active.
  const std::string infos =
      SansPrefixes(Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation").Corps);
  EXPECT_EQ(Occurrences(infos, "<IdParametres>"), 1u) << infos;
  EXPECT_NE(infos.find("<IdParametres>" + guid + "</IdParametres><Nom>" + KDelegationSemee +
                       "</Nom><Actif>true</Actif>"),
            std::string::npos)
      << infos;
  // The administrative login mode is delegated to CAS.
  const std::string modes = SansPrefixes(Soap("GestionDelegationsAuthentification", "GetModesDeLogin").Corps);
  EXPECT_NE(modes.find("<Delegation>DA_Cas</Delegation><ModesDeLogin><item>ML_Administratif</item></ModesDeLogin>"),
            std::string::npos)
      << modes;
  // The removed delegation is gone from the settings; the seeded one kept
  // its server.
  const std::string parametres = LireFichierBanc(Etat().Travail / "RoduruzivaVN.xcfg");
  EXPECT_EQ(parametres.find("cas.academie.example"), std::string::npos);
  EXPECT_NE(parametres.find("https://cas.departement.example/cas"), std::string::npos);
}

} // namespace ConsolePagesDelegationsTest

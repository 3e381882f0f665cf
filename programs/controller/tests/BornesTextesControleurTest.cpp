// The texts of a user, over the running controller's HTTPS site: a creation
// or a change whose name, first name, title, login, e-mail address, phone
// or delegation's name is longer than its bound is refused with a sentence
// naming the field and the bound, and nothing of it is kept; a text at its
// bound is kept whole.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <regex>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace BornesTextesControleurTest {

const auto P = &ParametreSoap;

std::string Refus(const std::string& AChamp, size_t ABorne, size_t ALongueur) {
  return "faute Le champ « " + AChamp + " » ne peut pas dépasser " + std::to_string(ABorne) +
         " caractères (le texte donné en compte " + std::to_string(ALongueur) + ").";
}

std::string Creation(const std::string& ALogin, const std::string& ANom, const std::string& APrenom) {
  return P("AIDConnexion", ALogin) + P("ANom", ANom) + P("APrenom", APrenom) +
         "<t:AFonctions><t:item>FU_UtilisateurBase</t:item></t:AFonctions>";
}

TEST(BornesTextesControleur, UnTexteTropLongEstRefuseAvantToutEnregistrement) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  const std::string super = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
  ASSERT_FALSE(super.empty()) << e.Texte();
  auto soap = [&](const char* AOperation, const std::string& AParametres) {
    return RetourSoap(site.Soap("GestionUtilisateurs", AOperation, AParametres, super));
  };
  const std::string avant = soap("GetListeUtilisateurs", "");

  // A megabyte where a login or a name goes: no user made.
  const std::string mega(1 << 20, 'x');
  EXPECT_EQ(soap("CreerUtilisateur", Creation(mega, "Durand", "Anne")),
            Refus("Identifiant de connexion", 256, mega.size()));
  EXPECT_EQ(soap("CreerUtilisateur", Creation("anne.durand", mega, "Anne")), Refus("Nom", 256, mega.size()));
  EXPECT_EQ(soap("GetListeUtilisateurs", ""), avant);

  // At the bounds: made, and read back whole (characters, not bytes: "é"
  // takes two bytes in the request).
  std::string nom;
  for (int i = 0; i < 256; ++i) nom += "é";
  const std::string login(256, 'l');
  const std::string ident = soap("CreerUtilisateur", Creation(login, nom, "Anne"));
  ASSERT_EQ(ident.find_first_not_of("0123456789"), std::string::npos) << ident;
  const std::string id = P("AIdentUtilisateur", ident);
  const std::string courriel = std::string(320 - 11, 'a') + "@lycee.test";
  EXPECT_EQ(soap("ModifierEmail", id + P("AEmail", courriel)), "");

  // One over each bound: refused, the user as he was.
  const struct {
    const char* Operation;
    const char* Parametre;
    const char* Champ;
    size_t Borne;
  } champs[] = {
      {"ModifierNom", "ANom", "Nom", 256},
      {"ModifierPrenom", "APrenom", "Prénom", 256},
      {"ModifierCivilite", "ACivilite", "Civilité", 256},
      {"ModifierIDConnexion", "AIDConnexion", "Identifiant de connexion", 256},
      {"ModifierEmail", "AEmail", "Adresse e-mail", 320},
  };
  for (const auto& c : champs) {
    const std::string texte =
        c.Operation == std::string("ModifierEmail") ? "a" + courriel : std::string(c.Borne + 1, 'y');
    EXPECT_EQ(soap(c.Operation, id + P(c.Parametre, texte)), Refus(c.Champ, c.Borne, c.Borne + 1)) << c.Operation;
  }
  // The phones: their digits, within their bounds, kept; more digits, or
  // something else than digits, refused naming the field (nothing dropped
  // or cut without a word).
  EXPECT_EQ(soap("ModifierIndicatifTelPortable", id + P("AIndicatif", "+33")), "");
  EXPECT_EQ(soap("ModifierTelephonePortable", id + P("ATelephonePortable", "06.12.34.56.78")), "");
  const std::string chiffres = "n'accepte que des chiffres (des espaces, points, tirets ou parenthèses peuvent les "
                               "séparer, un « + » les précéder).";
  const struct {
    const char* Operation;
    const char* Parametre;
    std::string Texte;
    std::string Faute;
  } telephones[] = {
      {"ModifierIndicatifTelFixe", "AIndicatif", "12345", Refus("Indicatif du téléphone fixe", 4, 5)},
      {"ModifierIndicatifTelPortable", "AIndicatif", std::string(10000, '1'),
       Refus("Indicatif du téléphone portable", 4, 10000)},
      {"ModifierTelephoneFixe", "ATelephoneFixe", "01 23 45 67 89 012", Refus("Téléphone fixe", 12, 13)},
      {"ModifierTelephonePortable", "ATelephonePortable", "06 12 AB 56 78",
       "faute Le champ « Téléphone portable » " + chiffres},
      {"ModifierIndicatifTelFixe", "AIndicatif", "3x3", "faute Le champ « Indicatif du téléphone fixe » " + chiffres},
  };
  for (const auto& t : telephones)
    EXPECT_EQ(soap(t.Operation, id + P(t.Parametre, t.Texte)), t.Faute) << t.Operation << " " << t.Texte.substr(0, 20);
  // A password that begins or ends with a space: a login compares it
  // without them, so it is refused saying so rather than kept trimmed.
  for (const char* motDePasse : {" Un-secret-5678", "Un-secret-5678 "})
    EXPECT_EQ(soap("ModifierMotDePasse", id + P("AMotDePasse", motDePasse)),
              "faute Le mot de passe ne respecte pas la politique de sécurité : sans espace au début ni à la fin")
        << "[" << motDePasse << "]";
  EXPECT_EQ(soap("ModifierMotDePasse", id + P("AMotDePasse", "Un secret 5678")), "");
  const TReponseCurl infos = site.Soap("GestionUtilisateurs", "GetInfosUtilisateur", id, super);
  EXPECT_NE(infos.Corps.find("IndicatifTelPortable>33<"), std::string::npos) << infos.Corps;
  EXPECT_NE(infos.Corps.find("TelPortable>0612345678<"), std::string::npos) << infos.Corps;
  EXPECT_NE(infos.Corps.find(">" + nom + "<"), std::string::npos);
  EXPECT_NE(infos.Corps.find(">" + courriel + "<"), std::string::npos);
  EXPECT_EQ(infos.Corps.find("yyyy"), std::string::npos);
  EXPECT_LT(infos.Corps.size(), 16u * 1024) << "one user's information";

  // A delegation's name as the names: one over, refused and nothing made;
  // at the bound, made, and renamed over it, refused and kept as it was.
  const auto cas = [&](const char* AOperation, const std::string& AId, const std::string& ANom) {
    return RetourSoap(site.Soap("GestionCAS", AOperation,
                                AId + P("ANom", ANom) + "<t:AParametresCAS>" +
                                    ParametresCASEssai("https://cas.departement.example/cas") + "</t:AParametresCAS>",
                                super));
  };
  const std::string delegations = RetourSoap(
      site.Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation", "", super));
  EXPECT_EQ(cas("CreerParametresCAS", "", std::string(10000, 'd')), Refus("Nom de la délégation", 256, 10000));
  EXPECT_EQ(RetourSoap(site.Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation", "", super)),
            delegations);
  const std::string delegation = cas("CreerParametresCAS", "", std::string(256, 'd'));
  ASSERT_EQ(delegation.rfind("faute", 0), std::string::npos) << delegation;
  EXPECT_EQ(cas("SetParametresCAS", P("AIdParametres", delegation), std::string(257, 'e')),
            Refus("Nom de la délégation", 256, 257));
  const std::string lue =
      site.Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation", "", super).Corps;
  EXPECT_NE(lue.find(">" + std::string(256, 'd') + "<"), std::string::npos) << lue;
  EXPECT_EQ(lue.find("eeee"), std::string::npos) << lue;
  EXPECT_TRUE(ArreterControleurProprement(e));
}

// Sessions opened again and again for one account: past the bound its
// settings give, the least recently used are closed, and the journal says
// so; the newest stay open.
TEST(BornesTextesControleur, UnCompteGardeUnNombreBorneDeSessions) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
  const fs::path xcfg = travail / "RoduruzivaVN.xcfg";
  std::string texte = LireFichierBanc(xcfg);
  texte.insert(texte.rfind("</ROOT>"), "<SESSIONSSITEPARCOMPTE>3</SESSIONSSITEPARCOMPTE>");
  QuorlinTest::Pairs::Ecrire(xcfg, texte);
  ASSERT_TRUE(site.Demarrer(banc, e));
  const std::string super = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
  ASSERT_FALSE(super.empty()) << e.Texte();
  std::smatch ident;
  const std::string liste = site.Soap("GestionUtilisateurs", "GetListeSuperAdministrateurs", "", super).Corps;
  ASSERT_TRUE(std::regex_search(liste, ident, std::regex("item>([0-9]+)<"))) << liste;
  ASSERT_EQ(RetourSoap(site.Soap("GestionUtilisateurs", "ModifierAutorisationAccesConsoleHebergement",
                                 P("AIdentUtilisateur", ident[1].str()) + P("AAutoriser", "true"), super)),
            "");
  // Five logins of the console's page, one session each.
  std::vector<std::string> sessions;
  for (int i = 0; i < 5; ++i) {
    sessions.push_back(TSiteControleurEssai::IdSession(site.Soap(
        "GestionUtilisateurs", "VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
        P("ALoginChiffre", U8(TypeLoginOffusque::Create(u"admin").GetHexa())) +
            P("AMotDePasseChiffre", U8(TypeMotDePasseOffusque::Create(u"Un-secret-1234").GetHexa())))));
    ASSERT_FALSE(sessions.back().empty()) << i;
  }
  // The first session went too, used before them.
  EXPECT_EQ(RetourSoap(site.Soap("GestionUtilisateurs", "GetListeUtilisateurs", "", super)).rfind("faute", 0), 0u);
  auto ouverte = [&](const std::string& ASession) {
    return RetourSoap(site.Soap("GestionUtilisateurs", "GetListeUtilisateurs", "", ASession)).rfind("faute", 0) != 0;
  };
  for (size_t i = 0; i < sessions.size(); ++i) EXPECT_EQ(ouverte(sessions[i]), i >= 2) << i;
  const fs::path journal = banc.Chercher("JournalOperations.xml");
  EXPECT_TRUE(AttendreTexteFichier(journal, "un compte garde au plus 3 sessions ouvertes sur le site."))
      << LireFichierBanc(journal);
  EXPECT_TRUE(ArreterControleurProprement(e));
}

} // namespace BornesTextesControleurTest

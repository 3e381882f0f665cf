// The controller's administration site as the tests reach it: HTTPS on a
// certificate of a test authority bound to the site's port in a host
// configuration of the test's own (QUORLIN_CONFIG_HTTP), the web
// administration switched on in the settings, requests made with curl and
// the hosting operator's session opened from the loopback.
//
//   TSiteControleurEssai site;                 // authority, certificate, port
//   site.Preparer(banc, travail);              // machine folders, binding, settings
//   site.Demarrer(banc, e);                    // the controller with its site
//   site.Requete("index.html");                // https://127.0.0.1:PORT/vn/administration/roduruziva/index.html
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/crypto/Crypto.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "platform/rtl/Offuscation.h"
#include "security/Certificat.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <sstream>
#include <utility>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace SiteControleurEssai {

using namespace Quorlin;
using namespace ControleurEssai;
namespace P = QuorlinTest::Pairs;

inline constexpr char KCheminSite[] = "/vn/administration/roduruziva/";

// The output (both streams) of a command (its words quoted for the shell)
// and its exit status; AEntree: a file given as its standard input.
struct TSortie {
  std::string Texte;
  int Statut = -1;
  bool Contient(const std::string& ALigne) const { return Texte.find(ALigne + "\n") != std::string::npos; }
  // The lines that start with one of the prefixes; the first one, "" when none.
  std::vector<std::string> Lignes(std::initializer_list<const char*> APrefixes) const {
    std::vector<std::string> r;
    std::istringstream flux(Texte);
    for (std::string l; std::getline(flux, l);)
      for (const char* p : APrefixes)
        if (l.rfind(p, 0) == 0) r.push_back(l);
    return r;
  }
  std::string Ligne(const char* APrefixe) const {
    const std::vector<std::string> l = Lignes({APrefixe});
    return l.empty() ? std::string() : l.front();
  }
};

inline TSortie Executer(const std::vector<std::string>& AArguments, const fs::path& AEntree = {}) {
  std::string commande;
  for (const std::string& a : AArguments) {
    std::string echappe = "'";
    for (char c : a) echappe += c == '\'' ? std::string("'\\''") : std::string(1, c);
    commande += echappe + "' ";
  }
  if (!AEntree.empty()) commande += "<'" + AEntree.string() + "' ";
  TSortie s;
  FILE* f = ::popen((commande + "2>&1").c_str(), "r");
  if (!f) return s;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) s.Texte.append(tampon, n);
  const int statut = ::pclose(f);
  s.Statut = WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
  return s;
}

struct TReponseCurl {
  int Statut = 0;
  std::string Entetes;
  std::string Corps;
  // The value of a header (name without regard to case), "" when absent.
  std::string Entete(const std::string& ANom) const {
    std::istringstream lignes(Entetes);
    for (std::string l; std::getline(lignes, l);) {
      if (!l.empty() && l.back() == '\r') l.pop_back();
      const size_t deux = l.find(':');
      if (deux == std::string::npos || deux != ANom.size()) continue;
      bool egal = true;
      for (size_t i = 0; i < deux; ++i) egal = egal && std::tolower(l[i]) == std::tolower(ANom[i]);
      if (egal) return l.substr(std::min(l.size(), l.find_first_not_of(' ', deux + 1)));
    }
    return "";
  }
};

// One parameter of a SOAP call: "<t:ANom>AValeur</t:ANom>".
inline std::string ParametreSoap(const std::string& ANom, const std::string& AValeur) {
  return "<t:" + ANom + ">" + AValeur + "</t:" + ANom + ">";
}

// A CAS delegation's settings as the CAS service takes them (its members in
// order): one server address, the rest as a new delegation has it.
inline std::string ParametresCASEssai(const std::string& AUrlServeur) {
  std::string attributs;
  for (const char* a : {"AUC_Login", "AUC_Categories", "AUC_Nom", "AUC_Prenom", "AUC_DateNaissance", "AUC_CodePostal",
                        "AUC_IdProduit"})
    attributs += std::string("<t:item><t:Genre>") + a + "</t:Genre><t:Nom></t:Nom></t:item>";
  return "<t:ConfigStandard>true</t:ConfigStandard><t:URLServeurCAS>" + AUrlServeur +
         "</t:URLServeurCAS><t:URLAuthentificationCAS/><t:URLValidationCAS/><t:Perso_URLLoginCas/>"
         "<t:Perso_URLValidationCas/><t:URLClientCAS/><t:AccesDirectAuxEspaces>false</t:AccesDirectAuxEspaces>"
         "<t:AccesDirectToutLeTemps>true</t:AccesDirectToutLeTemps>"
         "<t:AccesDirectPasDeReponse>false</t:AccesDirectPasDeReponse><t:URLAccesDirect/>"
         "<t:AccesInviteSansCAS>false</t:AccesInviteSansCAS><t:URLAccesInviteSansCAS/>"
         "<t:ActivationLogs>true</t:ActivationLogs><t:CorrespondancesEspacesCategories/><t:AttributsCAS>" +
         attributs +
         "</t:AttributsCAS><t:UtiliserAttributLogin>false</t:UtiliserAttributLogin>"
         "<t:ModePremiereConnexion>MPC_ChercherParIdentite</t:ModePremiereConnexion>"
         "<t:ModelePersonnalise>false</t:ModelePersonnalise><t:IDModeleConfig>0</t:IDModeleConfig>"
         "<t:ActiverEmail>false</t:ActiverEmail><t:AdresseEmail/>";
}

// The text of an answer's "return" element ("" when it has none), "faute "
// and the fault's reason, or "HTTP " and the status of an answer that is
// neither.
inline std::string RetourSoap(const TReponseCurl& AReponse) {
  const std::string& c = AReponse.Corps;
  if (c.find(":Fault>") != std::string::npos) {
    const size_t texte = c.find('>', c.find(":Text")) + 1;
    return "faute " + c.substr(texte, c.find("</", texte) - texte);
  }
  if (AReponse.Statut != 200) return "HTTP " + std::to_string(AReponse.Statut);
  const size_t retour = c.find(":return>");
  if (retour == std::string::npos) return "";
  const size_t d = retour + 8;
  return c.substr(d, c.find("</", d) - d);
}

class TSiteControleurEssai {
public:
  // ACle: the site certificate's key as openssl's -newkey makes it.
  explicit TSiteControleurEssai(std::string ACle = "ec -pkeyopt ec_paramgen_curve:prime256v1")
      : FPort(P::PortLibre()), FCle(std::move(ACle)) {}

  int Port() const { return FPort; }
  // The authority's certificate (curl's --cacert, zeep's verify).
  fs::path Autorite() const { return FPki.Chemin() / "ca.pem"; }
  fs::path ConfigHttp() const { return FPki.Chemin() / "registre.json"; }
  std::string Url(const std::string& AChemin = "") const {
    return "https://127.0.0.1:" + std::to_string(FPort) + KCheminSite + AChemin;
  }

  // The certificate in the controller's machine folders, its binding, and
  // the settings of ATravail (written whole: TCP on a free port, the web
  // administration on over HTTPS, the rich clients' outside address).
  void Preparer(TBancControleur& ABanc, const fs::path& ATravail) {
    P::TAutoriteEssai autorite(FPki.Chemin());
    autorite.Signer("serveur", "localhost",
                    "subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1\nextendedKeyUsage=serverAuth\n", FCle);
    fs::create_directories(ABanc.Certificats() / "ROOT");
    fs::create_directories(ABanc.Certificats() / "MY");
    fs::copy_file(autorite.Certificat(), ABanc.Certificats() / "ROOT" / "ca.pem", fs::copy_options::overwrite_existing);
    fs::copy_file(FPki.Chemin() / "serveur.pem", ABanc.Certificats() / "MY" / "serveur.pem",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(FPki.Chemin() / "serveur.key", ABanc.Certificats() / "MY" / "serveur.key",
                  fs::copy_options::overwrite_existing);
    const std::string pem = LireFichierBanc(FPki.Chemin() / "serveur.pem");
    TypeLiaisonCertificat liaison;
    if (!TypeLiaisonCertificat::LireCle(u"0.0.0.0:" + IntToStr(FPort), liaison)) throw std::runtime_error("binding");
    liaison.EmpreinteCertificat =
        CertificatDepuisOctets(TBytes(pem.begin(), pem.end()))->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
    DefinirFichierConfigHttpHote(U(ConfigHttp().string()));
    TAdminConfigHttp().CreerLiaisonCertificat(liaison);
    DefinirFichierConfigHttpHote(u"");
    EcrireParametresSite(ATravail);
  }

  // A first run makes the controller's base and working folder (ATravail),
  // where the site is then prepared.
  testing::AssertionResult PreparerApresPremierDemarrage(TBancControleur& ABanc, TExecution& AExecution,
                                                         fs::path& ATravail) {
    if (testing::AssertionResult r = DemarrerControleur(ABanc, AExecution); !r) return r;
    if (testing::AssertionResult r = ArreterControleurProprement(AExecution); !r) return r;
    ATravail = ABanc.Chercher("Ruvuvere.profils").parent_path();
    if (ATravail.empty()) return testing::AssertionFailure() << "no working folder after the first run";
    Preparer(ABanc, ATravail);
    return testing::AssertionSuccess();
  }

  // The same, then the controller started with its site.
  testing::AssertionResult DemarrerApresPremierDemarrage(TBancControleur& ABanc, TExecution& AExecution) {
    fs::path travail;
    if (testing::AssertionResult r = PreparerApresPremierDemarrage(ABanc, AExecution, travail); !r) return r;
    return Demarrer(ABanc, AExecution);
  }

  void EcrireParametresSite(const fs::path& ATravail) const {
    BaseControleurEssai::EcrireParametres(ATravail, static_cast<uint16_t>(P::PortLibre()), "nogroup");
    const fs::path fichier = ATravail / "RoduruzivaVN.xcfg";
    std::string texte = LireFichierBanc(fichier);
    texte.insert(texte.rfind("</ROOT>"),
                 "<PARAMETRESSERVICEWEBADMIN VERSION=\"1\"><ADMINISTRABLE>1</ADMINISTRABLE><SECURISE>true</SECURISE>"
                 "<PORTTCP>" +
                     std::to_string(FPort) +
                     "</PORTTCP></PARAMETRESSERVICEWEBADMIN>"
                     "<PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION>Lycée</DESIGNATION>"
                     "<ADRESSEEXTERNE>vn.lycee.example</ADRESSEEXTERNE><PORTEXTERNE>4443</PORTEXTERNE>"
                     "</PARAMETRESCONNEXIONCLIENTRICHE>");
    P::Ecrire(fichier, texte);
  }

  // The controller started with the test's host configuration.  It says it
  // is ready once its site listens: no wait for the port after that.
  testing::AssertionResult Demarrer(TBancControleur& ABanc, TExecution& AExecution) const {
    ::setenv("QUORLIN_CONFIG_HTTP", ConfigHttp().c_str(), 1);
    testing::AssertionResult r = DemarrerControleur(ABanc, AExecution);
    ::unsetenv("QUORLIN_CONFIG_HTTP");
    if (!r) return r;
    const int connexion = P::Connecter(FPort);
    if (connexion < 0)
      return testing::AssertionFailure() << "ready, but the site does not listen: " << AExecution.Texte()
                                         << LireFichierBanc(ABanc.Chercher("JournalOperations.xml"));
    ::close(connexion);
    return r;
  }

  // One request to the site, trusting only the test's authority.
  // AOptions: curl's options before the address.
  TReponseCurl Requete(const std::string& AChemin, const std::string& AOptions = "") const {
    return RequeteUrl(Url(AChemin), AOptions);
  }
  // The same at a path of the site's port outside the site's own ("/x").
  TReponseCurl RequeteHorsSite(const std::string& AChemin, const std::string& AOptions = "") const {
    return RequeteUrl("https://127.0.0.1:" + std::to_string(FPort) + AChemin, AOptions);
  }
  TReponseCurl RequeteUrl(const std::string& AUrl, const std::string& AOptions) const {
    const std::string curl = P::ProgrammeRequis("curl", "curl");
    const fs::path entetes = FPki.Chemin() / "entetes.txt", corps = FPki.Chemin() / "corps.txt";
    fs::remove(entetes);
    fs::remove(corps);
    const std::string commande = curl + " -sS --max-time 30 --cacert '" + Autorite().string() + "' -D '" +
                                 entetes.string() + "' -o '" + corps.string() + "' -w '%{http_code}' " + AOptions +
                                 " '" + AUrl + "' 2>&1";
    FILE* f = ::popen(commande.c_str(), "r");
    std::string sortie;
    char tampon[4096];
    for (size_t n; f && (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) sortie.append(tampon, n);
    if (f) ::pclose(f);
    TReponseCurl r;
    if (sortie.size() < 3 || !std::isdigit(static_cast<unsigned char>(sortie.back()))) {
      r.Statut = -1;
      r.Corps = sortie;
      return r;
    }
    r.Statut = std::stoi(sortie.substr(sortie.size() - 3));
    r.Entetes = LireFichierBanc(entetes);
    r.Corps = LireFichierBanc(corps);
    return r;
  }

  // A SOAP 1.2 call of a service of the site; ASession: the
  // "X-IdSessionAdministrateur" header's value ("" for none); AOptions:
  // more of curl's options.
  TReponseCurl Soap(const std::string& AService, const std::string& AOperation, const std::string& AParametres = "",
                    const std::string& ASession = "", const std::string& AOptions = "") const {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    P::Ecrire(FPki.Chemin() / "appel.xml", corps);
    std::string options = "-H 'Content-Type: application/soap+xml; action=\"" + U8(PrefixeActionSoapAdministration) +
                          "-Port" + AService + "#" + AOperation + "\"' --data-binary '@" +
                          (FPki.Chemin() / "appel.xml").string() + "'";
    if (!ASession.empty()) options += " -H 'X-IdSessionAdministrateur: " + ASession + "'";
    return Requete(AService, options + " " + AOptions);
  }

  // A base without an administrator gets its first super-administrator
  // from the hosting operator on the loopback; the session opened for him,
  // "" when refused (AReponse: the answer).
  std::string SessionPremierSuperAdministrateur(const std::string& ALogin, const std::string& AMotDePasse,
                                                TReponseCurl* AReponse = nullptr) const {
    // The creation runs in the session of the first connection.
    TReponseCurl r = Soap("GestionUtilisateurs", "CreerSessionPourCreationPremierSuperAdministrateur");
    const std::string premiereConnexion = IdSession(r);
    if (!premiereConnexion.empty())
      r = Soap("GestionUtilisateurs", "CreerPremierSuperAdministrateur",
               "<t:ANom>Administrateur</t:ANom><t:APrenom>Premier</t:APrenom><t:ALogin>" + ALogin +
                   "</t:ALogin><t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>",
               premiereConnexion);
    if (AReponse) *AReponse = r;
    return IdSession(r);
  }
  // An account the super-administrator of ASuper's session makes (AFonctions:
  // the "t:item" elements of its functions) and gives the temporary password
  // AMotDePasse, and the console's access with AAccesConsole; its ident, ""
  // when refused.
  std::string CreerCompte(const std::string& ASuper, const std::string& ALogin, const std::string& ANom,
                          const std::string& AFonctions, const std::string& AMotDePasse,
                          bool AAccesConsole = true) const {
    const std::string ident = RetourSoap(Soap("GestionUtilisateurs", "CreerUtilisateur",
                                              ParametreSoap("AIDConnexion", ALogin) + ParametreSoap("ANom", ANom) +
                                                  ParametreSoap("APrenom", "Essai") +
                                                  ParametreSoap("AFonctions", AFonctions),
                                              ASuper));
    if (ident.empty() || ident.find_first_not_of("0123456789") != std::string::npos) return "";
    const std::string designe = ParametreSoap("AIdentUtilisateur", ident);
    std::vector<std::pair<std::string, std::string>> appels{
        {"ModifierMotDePasse", ParametreSoap("AMotDePasse", AMotDePasse)}};
    if (AAccesConsole) appels.push_back({"ModifierAutorisationAccesConsoleHebergement", ParametreSoap("AAutoriser", "true")});
    for (const auto& [operation, parametre] : appels)
      if (RetourSoap(Soap("GestionUtilisateurs", operation, designe + parametre, ASuper)) != "") return "";
    return ident;
  }
  // The site session the console's first login of that account opens once
  // he chose ANouveau in place of his temporary password; "" when refused.
  std::string SessionPremiereConnexion(const std::string& ALogin, const std::string& AMotDePasse,
                                       const std::string& ANouveau) const {
    return IdSession(Soap("GestionUtilisateurs", "PersonnaliserMotDePasseEtCreerSessionPourAdministrateur",
                          ParametreSoap("ALoginChiffre", U8(TypeLoginOffusque::Create(U(ALogin)).GetHexa())) +
                              ParametreSoap("AMotDePasseChiffre",
                                            U8(TypeMotDePasseOffusque::Create(U(AMotDePasse)).GetHexa())) +
                              ParametreSoap("ANouveauMotDePasseChiffre",
                                            U8(TypeMotDePasseOffusque::Create(U(ANouveau)).GetHexa()))));
  }
  // The console's login of an account with its own password: the answer.
  TReponseCurl ConnexionConsole(const std::string& ALogin, const std::string& AMotDePasse) const {
    return Soap("GestionUtilisateurs", "VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
                ParametreSoap("ALoginChiffre", U8(TypeLoginOffusque::Create(U(ALogin)).GetHexa())) +
                    ParametreSoap("AMotDePasseChiffre", U8(TypeMotDePasseOffusque::Create(U(AMotDePasse)).GetHexa())));
  }
  // An administrator of the base with the console's access, made by ASuper,
  // logged in once he chose ANouveau: his session, "" when refused.
  std::string SessionAdministrateurBase(const std::string& ASuper, const std::string& ALogin,
                                        const std::string& ANouveau, std::string* AIdent = nullptr) const {
    const std::string ident = CreerCompte(ASuper, ALogin, "Base " + ALogin, FonctionsAdministrateurBase(),
                                          "Provisoire-2024!");
    if (AIdent) *AIdent = ident;
    return ident.empty() ? "" : SessionPremiereConnexion(ALogin, "Provisoire-2024!", ANouveau);
  }
  static std::string FonctionsAdministrateurBase() {
    return "<t:item>FU_UtilisateurBase</t:item><t:item>FU_AdministrateurReseau</t:item>"
           "<t:item>FU_AdminBasePotentiel</t:item>";
  }
  static std::string FonctionsSuperAdministrateur() {
    return FonctionsAdministrateurBase() + "<t:item>FU_SuperAdministrateur</t:item>";
  }

  // The session the hosting operator opens from the loopback, once the base
  // has its first super-administrator; "" when refused.
  std::string SessionResponsableHebergement() const {
    return IdSession(Soap("GestionUtilisateurs", "CreerSessionPourResponsableHebergement"));
  }
  // openssl s_client to the site's port, trusting the test's authority;
  // AEntree: the bytes it sends once connected.  With "-quiet" it reads
  // until the site closes.  The client reads no configuration of the
  // machine: a system policy there (one that strikes out every DHE suite,
  // say) would make it refuse to offer what the test asks of the site.
  TSortie SClient(const std::vector<std::string>& AOptions, const std::string& AEntree = "") const {
    std::vector<std::string> a = {P::ProgrammeRequis("timeout", "coreutils"),
                                  "60",
                                  P::ProgrammeRequis("env", "coreutils"),
                                  "OPENSSL_CONF=/dev/null",
                                  P::ProgrammeRequis("openssl", "openssl"),
                                  "s_client",
                                  "-connect",
                                  "127.0.0.1:" + std::to_string(FPort),
                                  "-servername",
                                  "localhost",
                                  "-CAfile",
                                  Autorite().string()};
    a.insert(a.end(), AOptions.begin(), AOptions.end());
    const fs::path entree = FPki.Chemin() / "entree.bin";
    P::Ecrire(entree, AEntree);
    return Executer(a, entree);
  }
  // Raw bytes to the site over TLS, and every byte it answered before it
  // closed the connection.
  std::string Brut(const std::string& AOctets) const { return SClient({"-quiet"}, AOctets).Texte; }

  static std::string IdSession(const TReponseCurl& AReponse) {
    std::smatch m;
    if (AReponse.Statut != 200 || AReponse.Corps.find(":Fault>") != std::string::npos ||
        !std::regex_search(AReponse.Corps, m, std::regex("\\{[0-9A-Fa-f-]{36}\\}")))
      return "";
    return m.str();
  }

private:
  P::TDossier FPki{"site"};
  int FPort;
  std::string FCle;
};

} // namespace SiteControleurEssai

// The SOAP services of the delegations of authentication and of the CAS
// settings on a loopback site, over the controller's delegation manager and
// auxiliaries: the administrators' gate on every operation, the lists per
// protocol, the modes and spaces given per protocol, the activation, and
// the CAS sets created, read and changed.
#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/RoutesSoap.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/tests/ServeurHttpEssai.h"
#include "http/tests/SessionSoapEssai.h"
#include "login/administration/SWGestionDelegationsAuthentification.h"
#include "login/administration/SWHttpGestionCAS.h"
#include "login/administration/SWHttpGestionSaml.h"
#include "login/administration/SWHttpGestionWsFed.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/tests/LoginEssai.h"
#include "login/tests/DelegationEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace SWGestionDelegationsTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiDelegation;

// The checker of metadata addresses: pending at the first call for an
// address, then the file it was given (a failure without one).
class TVerificateurMetadataEssai : public TImplemente<TObjetInterfacable, IVerificateurMetadata> {
  QL_CLASSE(TVerificateurMetadataEssai, TObjetInterfacable)
public:
  // The address is logged before it is counted, so a count of 1 means this is the first request
  // for it: the method returns false and leaves both outputs untouched. From the second request on
  // it returns true, with success depending on Fichier. Two different addresses are counted apart.
  bool VerifierMetadata(const String& AUrl, bool& ASucces, String& AFichier) override {
    Adresses.push_back(AUrl);
    if (std::count(Adresses.begin(), Adresses.end(), AUrl) == 1) return false;
    ASucces = !Fichier.empty();
    AFichier = Fichier;
    return true;
  }
  // Also the tests' record of what was asked: an unchanged size proves that a refused address
  // never reached the checker.
  std::vector<String> Adresses;
  // Set by a test before the second request for an address. Left empty, the check ends in failure
  // instead of giving a path.
  String Fichier;
};

// The same value goes into the session made current and into the session header of every request
// sent by Appeler, so the two must stay equal.
const TGUID IdSessionDelegations = TGUID::De("{6F1D2C3B-4A59-4E87-9B0C-1D2E3F405162}");

// Runs the four administration services on a real loopback HTTP site over one delegation manager.
// Tests act through SOAP with Appeler and its shortcuts, then check the effect directly in
// Gestion, in the save counter of Persistance or in the addresses kept by Verificateur. SetUp
// fills tables and factories that live outside the fixture, so TearDown has to empty them again.
class ServicesDelegations : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    EssaiClientCas::EnregistrerParametresCasEssai();
    Instanciateur = TRef<TInstanciateurDelegationEssai>(Nouveau<TInstanciateurDelegationEssai>());
    // The kinds of settings and delegations are registered with the factory before the manager is
    // created and used, as the services create sets through it.
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(DA::daCAS, Instanciateur.Get());
    TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
        DA::daSAML, TRef<IInstanciateurParametresDelegationAuthentification>(
                        Nouveau<TInstanciateurParametresDelegationSaml>(nullptr))
                        .Get());
    EnregistrerParametresWsFedEssai();
    // Kept by the fixture because its FSauvegardes counter is how tests tell a write that was
    // stored from one skipped for changing nothing.
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Gestion = GestionDelegationEnMemoire(Persistance.Get());
    // This address comes back as URLAccesDirect in the default CAS settings, where ParametrageCAS
    // looks for it.
    Gestion->SetUrlPubliqueModele(DA::daCAS, u"https://controleur.lycee.example/cas");
    TRef<IAuxSWGestionCAS> cas(Nouveau<TAuxSWGestionCASRoduruzivaVN>(Gestion.Get()));
    TRef<IAuxSWGestionDelegationsAuthentification> aux(
        Nouveau<TAuxSWGestionDelegationsAuthentification>(
            static_cast<IGestionDelegationDAuthentification*>(Gestion.Get())));
    // The services don't receive the manager or the helpers as arguments: they are reached through
    // this dictionary, keyed by interface identifier. A service that needs a new dependency needs
    // its entry here.
    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IGestionDelegationDAuthentification::IID,
                                 static_cast<IGestionDelegationDAuthentification*>(Gestion.Get()));
    dependances.AjouterExtension(IAuxSWGestionCAS::IID, cas.Get());
    dependances.AjouterExtension(IAuxSWGestionDelegationsAuthentification::IID, aux.Get());
    TRef<IAuxSWGestionSaml> saml(Nouveau<TAuxSWGestionSamlRoduruzivaVN>(Gestion.Get()));
    dependances.AjouterExtension(IAuxSWGestionSaml::IID, saml.Get());
    TRef<IAuxSWGestionWsFed> wsFed(Nouveau<TAuxSWGestionWsFedRoduruzivaVN>(Gestion.Get()));
    dependances.AjouterExtension(IAuxSWGestionWsFed::IID, wsFed.Get());
    Verificateur = TRef<TVerificateurMetadataEssai>(Nouveau<TVerificateurMetadataEssai>());
    dependances.AjouterExtension(IVerificateurMetadata::IID, static_cast<IVerificateurMetadata*>(Verificateur.Get()));
    InscrireServicesAdministrationDelegations();
    // Emptied after the general registration, so that the invoker describes just the four services
    // added back by the loop below.
    InvocateurServicesAdministration().Vider();
    for (const TInscriptionServiceSoap* s : {&Inscription(u"GestionDelegationsAuthentification"),
                                             &Inscription(u"GestionCAS"), &Inscription(u"GestionSaml"),
                                             &Inscription(u"GestionWsFed")}) {
      // Dependencies are given before the service is made known to the invoker, so no service can
      // be found there without them.
      s->AffecterClassVar(&dependances);
      InvocateurServicesAdministration().Enregistrer(&s->Description());
    }
    Sessions = Nouveau<TSessionCouranteSoapEssai>();
    // Every test starts with the server administrators' right. The test of refusals swaps this
    // session for one with another right under the same identifier, so the request header stays
    // valid.
    Sessions->Courante = SessionAvecDroits(IdSessionDelegations, {IDroitGestionServeur::IID});
    DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration, Sessions.Get());
    // Started last, once services, session and routes are in place, so that the first request
    // finds everything it needs.
    Demarrer();
  }
  // Undoes what SetUp put in shared tables. The base fixture is torn down first, then the services
  // lose their dependencies, then the manager is released, and the factory it relied on is cleared
  // last. Anything left behind would be seen by the next test of the process.
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    InvocateurServicesAdministration().Vider();
    for (const auto& s : TableServicesAdministration()) s.LibererClassVar();
    Gestion = nullptr;
    TFabriqueDelegationAuthentification::Nettoyer();
  }

  // Finds a service's entry by its name and returns a reference into the table, which SetUp keeps
  // as a pointer. An unknown name throws instead of giving null, so a misspelt service stops the
  // test at once.
  static const TInscriptionServiceSoap& Inscription(StringView ANom) {
    for (const auto& s : TableServicesAdministration())
      if (s.Description().Nom == ANom) return s;
    throw Exception(u"service absent");
  }

  // The body's "return" element as written (its "tns:" prefixes kept), ""
  // without a result, or "faute " and the fault's reason.
  std::string Appeler(const std::string& AService, const std::string& AOperation,
                      const std::string& AParametres = "") {
    // Parameters are inserted as they are, without escaping, and have to use the t: prefix
    // declared on the operation element. That is why results are passed through EnParametre before
    // being sent back.
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    // For GestionCAS and GetParametresCAS, the action ends in "-PortGestionCAS#GetParametresCAS".
    // Operation and service names thus appear in the action, and must agree with the path and the
    // body.
    const std::string action = U8(PrefixeActionSoapAdministration) + "-Port" + AService + "#" + AOperation;
    // Content-Length counts the bytes of the UTF-8 body, which is what size() gives for a
    // std::string. Closing the connection marks the end of the answer.
    const TReponseEssai r = Requete("POST /" + AService +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                                    action + "\"\r\nX-IdSessionAdministrateur: " +
                                    U8(IdSessionDelegations.EnChaine()) + "\r\nContent-Length: " +
                                    std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
    // Looked for before the status, because a SOAP fault normally comes with an HTTP error status
    // and would otherwise be told as a bare number, without its reason.
    if (r.Corps.find(":Fault>") != std::string::npos) {
      // Searches for the end of the opening tag rather than for a fixed text, as the element may
      // carry attributes such as its language.
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte);
    }
    if (r.Statut != 200) return "HTTP " + std::to_string(r.Statut);
    const size_t debut = r.Corps.find("<tns:return>");
    // An operation without a result and one whose result is empty both give "". An answer that is
    // no SOAP response at all is returned after a "?", so that the failed comparison shows it.
    if (debut == std::string::npos) return r.Corps.find("Response") != std::string::npos ? "" : "?" + r.Corps;
    // 12 is the length of "<tns:return>". The closing tag is searched from the end, so the whole
    // content is kept, nested elements included.
    const size_t d = debut + 12;
    return r.Corps.substr(d, r.Corps.rfind("</tns:return>") - d);
  }
  std::string Delegations(const std::string& AOperation, const std::string& AParametres = "") {
    return Appeler("GestionDelegationsAuthentification", AOperation, AParametres);
  }
  std::string Cas(const std::string& AOperation, const std::string& AParametres = "") {
    return Appeler("GestionCAS", AOperation, AParametres);
  }
  // A result sent back as a parameter, with one member's text replaced.
  static std::string EnParametre(std::string AResultat, const std::string& AMembre = "",
                                 const std::string& AValeur = "") {
    // Changes opening and closing tags alike: "<tns:Nom>B</tns:Nom>" becomes "<t:Nom>B</t:Nom>".
    // The loop ends because the replacement no longer contains the searched text.
    for (size_t p; (p = AResultat.find("tns:")) != std::string::npos;) AResultat.replace(p, 4, "t:");
    if (!AMembre.empty()) {
      // The 4 counts "<t:" and ">", which puts d on the first character of the member's text. The
      // member must be present with separate opening and closing tags, and its first occurrence is
      // the one changed.
      const size_t d = AResultat.find("<t:" + AMembre + ">") + AMembre.size() + 4;
      // The value is written without escaping, which lets tests replace a whole list by passing
      // its item elements as the value.
      AResultat.replace(d, AResultat.find("</t:" + AMembre + ">") - d, AValeur);
    }
    return AResultat;
  }
  static std::string Id(const std::string& AId) { return "<t:AIdParametres>" + AId + "</t:AIdParametres>"; }
  // Reads the set from the manager and not through SOAP, so a test sees what was really stored.
  // The result is null for an identifier that the manager no longer has, as after a deletion.
  // Widening character by character is enough because a GUID's text is plain ASCII.
  TRef<IParametresDelegationAuthentificationCAS> Stocke(const std::string& AId) {
    return Supports<IParametresDelegationAuthentificationCAS>(
        Gestion->GetParametresParId(DA::daCAS, TGUID::DepuisChaine(String(AId.begin(), AId.end()))));
  }

  TRef<TInstanciateurDelegationEssai> Instanciateur;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TGestionDelegationDAuthentificationMaitre> Gestion;
  TRef<TSessionCouranteSoapEssai> Sessions;
  TRef<TVerificateurMetadataEssai> Verificateur;
};

// Without the server administrators' right no operation of the four services
// runs, whatever it asks.
TEST_F(ServicesDelegations, SansLeDroitDeGestionDuServeurToutEstRefuse) {
  // The session exists and the header is valid: just the right differs, so a refusal here is about
  // rights and not about a missing session.
  Sessions->Courante = SessionAvecDroits(IdSessionDelegations, {IDroitBEE::IID});
  const int sauvegardes = Persistance->FSauvegardes;
  int operations = 0;
  for (const String& service : {String(u"GestionDelegationsAuthentification"), String(u"GestionCAS"),
                                String(u"GestionSaml"), String(u"GestionWsFed")})
    for (const TOperationSoap& o : Inscription(service).Description().Operations) {
      EXPECT_FALSE(o.Acces.Anonyme) << U8(o.Nom);
      // Called without any parameter, yet the answer must be the refusal itself and not a
      // complaint about the request's content.
      EXPECT_EQ(Appeler(U8(service), U8(o.Nom)), "faute Droits insuffisants") << U8(o.Nom);
      ++operations;
    }
  // In the order of the loop: 11 for the delegations, 9 for CAS, 8 for SAML and 9 for
  // WS-Federation, 37 in all. It proves that the loops did run over full descriptions. An
  // operation added to a service must be counted here.
  EXPECT_EQ(operations, 11 + 9 + 8 + 9);
  // The refusals had no effect: no address was checked, no set was created and nothing was saved.
  EXPECT_TRUE(Verificateur->Adresses.empty());
  EXPECT_TRUE(Gestion->GetParametres().empty());
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
}

TEST_F(ServicesDelegations, SurUnControleurVideQuatreProtocolesSansParametrage) {
  const std::string infos = Delegations("GetInfosListeParametresDelegation");
  const struct {
    const char* Protocole;
    const char* Multi;
  } attendus[] = {{"DA_Cas", "true"}, {"DA_WsFed", "true"}, {"DA_EduConnect", "false"}, {"DA_Saml", "true"}};
  size_t position = 0;
  for (const auto& a : attendus) {
    // Each search starts from the previous match, so the protocols must also come in the order of
    // the table.
    position = infos.find(std::string("<tns:item><tns:Protocole>") + a.Protocole + "</tns:Protocole>", position);
    ASSERT_NE(position, std::string::npos) << a.Protocole << "\n" << infos;
    const size_t fin = infos.find("</tns:Parametres>", position);
    const std::string description = infos.substr(position, fin - position);
    EXPECT_NE(description.find(std::string("<tns:MultiInstanceAutorise>") + a.Multi), std::string::npos)
        << a.Protocole;
    EXPECT_NE(description.find("<tns:Parametres>"), std::string::npos) << a.Protocole;
    // 16 is the length of "<tns:Parametres>". Finding the opening tag in the 16 characters just
    // before the closing one means that nothing lies between them, so the list is empty.
    EXPECT_EQ(infos.compare(fin - 16, 16, "<tns:Parametres>"), 0) << a.Protocole << ": a set listed";
  }
  EXPECT_EQ(infos.find("<tns:Protocole>DA_Aucune"), std::string::npos);
  // CAS supports the administrative mode only.
  EXPECT_NE(infos.find("<tns:ModesDeLoginAutorises><tns:item>ML_Administratif</tns:item></tns:ModesDeLoginAutorises>"),
            std::string::npos);
  // Compared as a whole: every protocol has its item even when no set exists, with an empty list
  // of spaces rather than a missing element.
  EXPECT_EQ(Delegations("GetEspaces"),
            "<tns:item><tns:Delegation>DA_Cas</tns:Delegation><tns:Espaces></tns:Espaces></tns:item>"
            "<tns:item><tns:Delegation>DA_WsFed</tns:Delegation><tns:Espaces></tns:Espaces></tns:item>"
            "<tns:item><tns:Delegation>DA_EduConnect</tns:Delegation><tns:Espaces></tns:Espaces></tns:item>"
            "<tns:item><tns:Delegation>DA_Saml</tns:Delegation><tns:Espaces></tns:Espaces></tns:item>");
}

// A CAS set created twice under one name, read back with its seven
// attributes, its logs always on, and its server address changed only
// towards another https address.
TEST_F(ServicesDelegations, ParametrageCAS) {
  const std::string defauts = Cas("InitialiserParametresCASPourCreation");
  EXPECT_NE(defauts.find("<tns:URLAccesDirect>https://controleur.lycee.example/cas"), std::string::npos) << defauts;
  // Sends the defaults back with just the server's address changed. The answer is the new set's
  // identifier, used as the key in all the calls that follow.
  const std::string premier = Cas("CreerParametresCAS", "<t:ANom>N</t:ANom><t:AParametresCAS>" +
                                                            EnParametre(defauts, "URLServeurCAS", "https://cas.lycee.example/cas") +
                                                            "</t:AParametresCAS>");
  const std::string second =
      Cas("CreerParametresCAS", "<t:ANom>N</t:ANom><t:AParametresCAS>" + EnParametre(defauts) + "</t:AParametresCAS>");
  // A GUID in braces has 32 digits, 4 hyphens and 2 braces, so 38 characters. A fault's text would
  // be caught here and printed.
  ASSERT_EQ(premier.size(), 38u) << premier;
  ASSERT_TRUE(Stocke(premier) && Stocke(second));
  EXPECT_EQ(Stocke(premier)->GetNom(), u"N");
  // The name was already taken by the first set, so the second one is stored under "N 1" instead
  // of being refused.
  EXPECT_EQ(Stocke(second)->GetNom(), u"N 1");
  EXPECT_EQ(Stocke(premier)->GetParamAuthCas().UrlServeurCas, u"https://cas.lycee.example/cas");

  const std::string lu = Cas("GetParametresCAS", Id(premier));
  size_t attributs = 0;
  // Moving p one character past each match keeps the same occurrence from being counted twice.
  for (size_t p = 0; (p = lu.find("<tns:Genre>AUC_", p)) != std::string::npos; ++p) ++attributs;
  EXPECT_EQ(attributs, 7u);
  EXPECT_LT(lu.find("AUC_Login"), lu.find("AUC_IdProduit"));
  EXPECT_NE(lu.find("<tns:ActivationLogs>true</tns:ActivationLogs>"), std::string::npos);

  // The stored address writes nothing; an http one is refused; another
  // https one is stored.
  const int sauvegardes = Persistance->FSauvegardes;
  // Same address as the one given at creation: the call succeeds, and the save counter below must
  // not move.
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>https://cas.lycee.example/cas</t:AURLServeurCAS>"), "");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>http://cas.example</t:AURLServeurCAS>"),
            "faute L'URL doit commencer par https://");
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>https://cas2.lycee.example/</t:AURLServeurCAS>"), "");
  EXPECT_EQ(Stocke(premier)->GetParamAuthCas().UrlServeurCas, u"https://cas2.lycee.example/");
  // Compared with the count taken before the three calls. The first was shown to save nothing, and
  // the refused http address did not prevent the following change from being stored.
  EXPECT_GT(Persistance->FSauvegardes, sauvegardes);

  // A set written with its name changed, an emptied attribute list and a
  // category list: the names stay, the teachers' filter is cut and deduplicated.
  std::string ecrit = EnParametre(lu, "AttributsCAS", "");
  // The text for space 4 is split at the semicolons and trimmed: " prof ", " ", " cpe" and "prof "
  // give prof, nothing, cpe and prof. Dropping the empty piece and the repeat leaves prof then
  // cpe, the order checked below in the teachers' filter.
  ecrit = EnParametre(ecrit, "CorrespondancesEspacesCategories",
                      "<t:item><t:Espace>3</t:Espace><t:Categories>x</t:Categories></t:item>"
                      "<t:item><t:Espace>4</t:Espace><t:Categories> prof ; ; cpe;prof </t:Categories></t:item>");
  // A copy taken before the write, so that the attribute names can be compared with those found
  // afterwards.
  const TypeParamAuthCas avant = Stocke(premier)->GetParamAuthCas();
  EXPECT_EQ(Cas("SetParametresCAS", Id(premier) + "<t:ANom>Renomme</t:ANom><t:AParametresCAS>" + ecrit +
                                        "</t:AParametresCAS>"),
            "");
  const TypeParamAuthCas apres = Stocke(premier)->GetParamAuthCas();
  EXPECT_EQ(Stocke(premier)->GetNom(), u"Renomme");
  // The list sent was empty, and the stored names are unchanged: an empty list does not erase
  // them.
  EXPECT_EQ(apres.NomsAttributs, avant.NomsAttributs);
  EXPECT_EQ(apres.FiltresCategories[size_t(TypeProfilUtilisateurCas::pucProfesseurs)],
            (std::vector<String>{u"prof", u"cpe"}));

  // Creating with an http validation address stores nothing.
  const size_t nombre = Gestion->GetParametres().size();
  EXPECT_EQ(Cas("CreerParametresCAS", "<t:ANom>M</t:ANom><t:AParametresCAS>" +
                                          EnParametre(defauts, "Perso_URLValidationCas", "http://cas.example/v") +
                                          "</t:AParametresCAS>"),
            "faute L'URL doit commencer par https://");
  // The address is checked before anything is stored, so a refused creation leaves no half-made
  // set behind.
  EXPECT_EQ(Gestion->GetParametres().size(), nombre);
  // Any fault will do for a malformed identifier: rfind with position 0 tests that the answer
  // begins with "faute ", without fixing the message.
  EXPECT_EQ(Cas("GetParametresCAS", Id("pas-un-guid")).rfind("faute ", 0), 0u);
}

// Modes then spaces per protocol, at most one active set per protocol, and
// the delegation objects built from the settings on demand.
TEST_F(ServicesDelegations, ModesEspacesActivationEtApplication) {
  const std::string defauts = EnParametre(Cas("InitialiserParametresCASPourCreation"));
  const std::string a = Cas("CreerParametresCAS", "<t:ANom>A</t:ANom><t:AParametresCAS>" + defauts + "</t:AParametresCAS>");
  const std::string b = Cas("CreerParametresCAS", "<t:ANom>B</t:ANom><t:AParametresCAS>" + defauts + "</t:AParametresCAS>");
  ASSERT_TRUE(Stocke(a) && Stocke(b));

  // Modes are given for a protocol, not for one set, so both A and B must receive them. They are
  // sent with the teachers' mode first and read back with the administrative one first, since the
  // order of sending is not kept.
  EXPECT_EQ(Delegations("SetModesDeLogin", "<t:AModesDeLogin><t:item><t:Delegation>DA_Cas</t:Delegation><t:ModesDeLogin>"
                                           "<t:item>ML_Enseignant</t:item><t:item>ML_Administratif</t:item>"
                                           "</t:ModesDeLogin></t:item></t:AModesDeLogin>"),
            "");
  for (const std::string& id : {a, b}) {
    EXPECT_EQ(Stocke(id)->GetModes(),
              (TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif, TypeModeDeLogin::ML_ModeEnseignant}));
    EXPECT_TRUE(Stocke(id)->GetEspaces().EstVide());
  }
  EXPECT_NE(Delegations("GetModesDeLogin")
                .find("<tns:Delegation>DA_Cas</tns:Delegation><tns:ModesDeLogin><tns:item>ML_Administratif</tns:item>"
                      "<tns:item>ML_Enseignant</tns:item></tns:ModesDeLogin>"),
            std::string::npos);
  // Sent as 200, 3 and 256, read back as 3 and 200: the values are sorted, and 256, one past what
  // a byte can hold, is dropped without a fault.
  EXPECT_EQ(Delegations("SetEspaces", "<t:AEspaces><t:item><t:Delegation>DA_Cas</t:Delegation><t:Espaces>"
                                      "<t:item>200</t:item><t:item>3</t:item><t:item>256</t:item>"
                                      "</t:Espaces></t:item></t:AEspaces>"),
            "");
  for (const std::string& id : {a, b}) {
    // Giving spaces has emptied the modes set just before. A set therefore doesn't keep both, and
    // the last kind written wins.
    EXPECT_TRUE(Stocke(id)->GetModes().EstVide());
    EXPECT_EQ(Stocke(id)->GetEspaces(), (TypeOrdinauxEspaces{3, 200}));
  }
  EXPECT_NE(Delegations("GetEspaces").find("<tns:Espaces><tns:item>3</tns:item><tns:item>200</tns:item></tns:Espaces>"),
            std::string::npos);

  // Counts the active CAS sets by adding up their flags, to show that activation keeps at most
  // one.
  const auto actifs = [&] {
    int n = 0;
    for (const auto& p : Gestion->GetParametresParProtocole(DA::daCAS)) n += p->GetActif();
    return n;
  };
  const std::string activer = "<t:AProtocole>DA_Cas</t:AProtocole>";
  EXPECT_EQ(Delegations("AffecterActif", activer + Id(a) + "<t:AActif>true</t:AActif>"), "");
  // Activating B must switch A off by itself: the count stays at 1, and the set found active is B.
  EXPECT_EQ(Delegations("AffecterActif", activer + Id(b) + "<t:AActif>true</t:AActif>"), "");
  EXPECT_EQ(actifs(), 1);
  EXPECT_TRUE(Stocke(b)->GetActif());
  EXPECT_NE(Delegations("GetInfosListeParametresDelegation").find("<tns:Nom>B</tns:Nom><tns:Actif>true</tns:Actif>"),
            std::string::npos);

  // Being active is not enough: no delegation object exists until the changes are applied. The
  // same lookup succeeds after AppliquerChangementsAChaud.
  EXPECT_FALSE(Gestion->GetDelegationParametres(TypeDelegationClient::dcLeger, DA::daCAS, Stocke(b)->GetId()));
  EXPECT_EQ(Delegations("AppliquerChangementsAChaud"), "");
  EXPECT_TRUE(Gestion->GetDelegationParametres(TypeDelegationClient::dcLeger, DA::daCAS, Stocke(b)->GetId()));

  // A is the inactive set at this point, so its deletion leaves the active one in place.
  EXPECT_EQ(Delegations("SupprimerParametres", activer + Id(a)), "");
  EXPECT_FALSE(Stocke(a));
  // No set has a forced entity identifier here. The WS-Federation test shows the same question
  // answered "true" once one is given.
  EXPECT_EQ(Delegations("GetGereEntityIdForce"), "false");
}

TEST_F(ServicesDelegations, LesAdressesEtLEmpreinte) {
  EXPECT_EQ(Delegations("SetUrlPubliqueModele",
                        "<t:AProtocole>DA_Saml</t:AProtocole><t:AUrlPublique>https://c.example/saml</t:AUrlPublique>"),
            "");
  EXPECT_EQ(Gestion->GetUrlPubliqueModele(DA::daSAML), u"https://c.example/saml");
  // Taken after the first write, so the calls that follow must leave it unchanged: the same
  // address again, the empty thumbprint, and one that cannot be read.
  const int sauvegardes = Persistance->FSauvegardes;
  EXPECT_EQ(Delegations("SetUrlPubliqueModele",
                        "<t:AProtocole>DA_Saml</t:AProtocole><t:AUrlPublique>https://c.example/saml</t:AUrlPublique>"),
            "");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
  // No certificate: the empty thumbprint is the current one.
  EXPECT_EQ(Delegations("SetEmpreinteSHA1", "<t:AEmpreinteSHA1></t:AEmpreinteSHA1>"), "");
  // Two characters, so a full byte's worth, but G is no hexadecimal digit: the value is refused
  // instead of being cut or read as zero.
  EXPECT_EQ(Delegations("SetEmpreinteSHA1", "<t:AEmpreinteSHA1>0G</t:AEmpreinteSHA1>"),
            "faute Valeur héxadécimale incorrecte");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
}

// An identity provider's metadata address checked twice: pending, then
// read; only https addresses are asked for.
TEST_F(ServicesDelegations, VerificationDesMetadataSaml) {
  // The directory must live until the end of the test, as the metadata file given to the checker
  // is read from it during the calls below.
  const TDossierTemporaire dossier;
  std::string sortie;
  ASSERT_TRUE(EssaiLogin::ConstruireFichiersEssai("metadata_saml.py", dossier.Chemin(), sortie))
      << "pysaml2's metadata could not be built (install python3-pysaml2: scripts/setup.sh):\n" << sortie;
  // Set before the first call, though not used by it: the checker answers "pending" first and
  // gives this path on the second request for the same address.
  Verificateur->Fichier = U((dossier.Chemin() / "idp_md.xml").string());
  const std::string adresse = "<t:AIdParametres>{00000000-0000-0000-0000-000000000000}</t:AIdParametres>"
                              "<t:AAdresseMetadata>https://idp.exemple/md</t:AAdresseMetadata>";
  const std::string enCours = Appeler("GestionSaml", "VerifierAdresseMetadataSaml", adresse);
  EXPECT_EQ(enCours.rfind("<tns:StatutContactServeur>Scs_EnCours</tns:StatutContactServeur>", 0), 0u) << enCours;
  // The same request again. The checker now has a file, so the service reads it and returns its
  // contents: the login address and the attribute checked below come from the generated document.
  const std::string lu = Appeler("GestionSaml", "VerifierAdresseMetadataSaml", adresse);
  EXPECT_EQ(lu.rfind("<tns:StatutContactServeur>Scs_Contacte</tns:StatutContactServeur>", 0), 0u) << lu;
  EXPECT_NE(lu.find("<tns:UrlLogin>https://idp.exemple/sso/redirect</tns:UrlLogin>"), std::string::npos) << lu;
  EXPECT_NE(lu.find("<tns:Uri>urn:oid:0.9.2342.19200300.100.1.1</tns:Uri>"), std::string::npos) << lu;

  // Without a file the checker reports a failure. Another address is needed, because its count
  // starts from zero and goes through the pending state again.
  Verificateur->Fichier.clear();
  const std::string autre = "<t:AIdParametres>{00000000-0000-0000-0000-000000000000}</t:AIdParametres>"
                            "<t:AAdresseMetadata>https://autre.exemple/md</t:AAdresseMetadata>";
  // The answer is ignored: this call just uses up the pending reply, so that the next one gets the
  // error.
  Appeler("GestionSaml", "VerifierAdresseMetadataSaml", autre);
  EXPECT_EQ(Appeler("GestionSaml", "VerifierAdresseMetadataSaml", autre).rfind(
                "<tns:StatutContactServeur>Scs_Erreur</tns:StatutContactServeur>", 0),
            0u);
  const size_t demandes = Verificateur->Adresses.size();
  // The operation is named differently in the two services. The character at index 7, right after
  // "Gestion", is S for SAML and W for WS-Federation, and chooses between
  // VerifierAdresseMetadataSaml and VerifierAdresseMetadata.
  for (const char* service : {"GestionSaml", "GestionWsFed"})
    EXPECT_EQ(Appeler(service, std::string("VerifierAdresse") + (service[7] == 'S' ? "MetadataSaml" : "Metadata"),
                      "<t:AIdParametres>{00000000-0000-0000-0000-000000000000}</t:AIdParametres>"
                      "<t:AAdresseMetadata>http://idp.exemple/md</t:AAdresseMetadata>"),
              "faute L'URL doit commencer par https://")
        << service;
  // The http addresses were refused before the checker was asked, so its log has not grown.
  EXPECT_EQ(Verificateur->Adresses.size(), demandes);
}

// The metadata address published for a SAML set: the three segments added
// to the public address's path, never after an empty one; nothing without
// a public address.
TEST_F(ServicesDelegations, AdresseDesMetadataSaml) {
  // An identifier that no set has: the address depends on the protocol's public address alone, so
  // it is given all the same.
  const std::string inconnu = Id("{0D0D0D0D-0000-4000-8000-00000000000D}");
  // The first two rows differ by a final slash and must give the same address, without a double
  // slash. The third has no path, and the segments follow the port directly after one slash.
  const struct {
    const char16_t* Modele;
    const char* Attendu;
  } cas[] = {
      {u"https://c.example/saml", "https://c.example/saml/FederationMetadata/2007-06/FederationMetadata.xml"},
      {u"https://c.example/saml/", "https://c.example/saml/FederationMetadata/2007-06/FederationMetadata.xml"},
      {u"https://c.example:8443", "https://c.example:8443/FederationMetadata/2007-06/FederationMetadata.xml"},
      {u"", ""},
  };
  for (const auto& c : cas) {
    // Each row overwrites the address of the previous one. The last leaves it empty, so the
    // documents requested further down are produced without a public address.
    Gestion->SetUrlPubliqueModele(DA::daSAML, c.Modele);
    EXPECT_EQ(Appeler("GestionSaml", "GetUrlFederationMetataClientSaml", inconnu), c.Attendu) << U8(c.Modele);
  }
  // Unlike the address, reading the settings needs an existing set, and the same identifier gives
  // a fault.
  EXPECT_EQ(Appeler("GestionSaml", "GetParametresSaml", inconnu), "faute Mauvais Identifiant de paramètre!");
  // The controller's own document, with the common entity identifier,
  // whatever set is named (each document has an identifier of its own).
  const auto entite = [this](const std::string& AId) {
    const std::string document = Appeler("GestionSaml", "GetFederationMetadataSaml", AId);
    // The document travels as text inside the SOAP result, so its quotes arrive as "&quot;". The
    // searched text has 15 characters, hence the d + 15 below, which looks for the closing quote
    // past the opening one. Without a match the whole document is returned, so that a failure
    // shows it.
    const size_t d = document.find("entityID=&quot;");
    return d == std::string::npos ? document : document.substr(d, document.find("&quot;", d + 15) - d);
  };
  EXPECT_EQ(entite(inconnu), "entityID=&quot;" + U8(Gestion->GetEntityId()));
  EXPECT_EQ(entite(Id("{0A0A0A0A-0000-4000-8000-00000000000A}")), entite(inconnu));
}

// SAML and WS-Federation sets created, read and written; the forced entity
// identifier of a WS-Federation set kept, removed and turned on.
TEST_F(ServicesDelegations, ParametragesSamlEtWsFed) {
  // The calls are nested because EnParametre replaces one member at a time. The outer call works
  // on text already using the t: prefix, which its first loop leaves as it is.
  const std::string saml = Appeler(
      "GestionSaml", "CreerParametresSaml",
      "<t:ANom>IdP</t:ANom><t:AParametres>" +
          EnParametre(EnParametre(Appeler("GestionSaml", "InitialiserParametresSamlPourCreation"), "IdentifiantUnique",
                                  "uid"),
                      "AccesDirectAuxEspaces", "true") +
          "</t:AParametres>");
  ASSERT_EQ(saml.size(), 38u) << saml;
  const std::string lu = Appeler("GestionSaml", "GetParametresSaml", Id(saml));
  // The two elements are searched as one text, so the changed values must both be there and follow
  // each other in this order.
  EXPECT_NE(lu.find("<tns:IdentifiantUnique>uid</tns:IdentifiantUnique><tns:AccesDirectAuxEspaces>true"),
            std::string::npos)
      << lu;
  EXPECT_EQ(Appeler("GestionSaml", "SetParametresSaml",
                    Id(saml) + "<t:ANom>IdP2</t:ANom><t:AParametres>" + EnParametre(lu, "IdentifiantUnique", "mail") +
                        "</t:AParametres>"),
            "");
  EXPECT_NE(Appeler("GestionSaml", "GetParametresSaml", Id(saml)).find("<tns:IdentifiantUnique>mail<"),
            std::string::npos);
  // The name is not among the members changed in the settings: it has its own parameter, and is
  // checked in the manager itself.
  EXPECT_EQ(Gestion->GetParametresParId(DA::daSAML, TGUID::DepuisChaine(U(saml)))->GetNom(), u"IdP2");
  // The state is "unknown" as long as no contact has been tried with this set's server: creating
  // and writing a set does not contact it.
  EXPECT_EQ(Appeler("GestionSaml", "GetServeurSamlContacte", Id(saml)), "Scs_Inconnu");

  // Must come before the defaults are asked for, since they take UrlPublique from this address.
  Gestion->SetUrlPubliqueModele(DA::daWsFed, u"https://c.example/wsfed");
  const std::string vierge = Appeler("GestionWsFed", "InitialiserParametresWsFedPourCreation");
  EXPECT_NE(vierge.find("<tns:UrlPublique>https://c.example/wsfed</tns:UrlPublique><tns:UseEntityIdForce>false"),
            std::string::npos)
      << vierge;
  // The flag is turned on without giving any identifier, so the service has to make one itself:
  // the stored value checked below begins with "urn:uuid:".
  std::string ecrit = EnParametre(vierge, "UseEntityIdForce", "true");
  // Sent with the group before the name, and read back the other way round: the service lists the
  // claims in its own order.
  ecrit = EnParametre(ecrit, "CorrespondancesRevendications",
                      "<t:item><t:Attribut>Auwf_Groupe</t:Attribut><t:Namespace>urn:g</t:Namespace></t:item>"
                      "<t:item><t:Attribut>Auwf_Nom</t:Attribut><t:Namespace>urn:n</t:Namespace></t:item>");
  // Sent to show that it is not taken: both the set read back and the stored settings have an
  // empty login address.
  ecrit = EnParametre(ecrit, "UrlLogin", "https://ignore.example/");
  // The staff's groups are shown, the teachers' are kept but not shown.
  ecrit = EnParametre(ecrit, "CorrespondancesProfilsUtilisateurGroupes",
                      "<t:item><t:ProfilUtilisateur>Pu_Professeurs</t:ProfilUtilisateur><t:Groupes>p</t:Groupes></t:item>"
                      "<t:item><t:ProfilUtilisateur>Pu_PersonnelsAdministratifs</t:ProfilUtilisateur>"
                      "<t:Groupes>g1;g2</t:Groupes></t:item>");
  const std::string wsFed =
      Appeler("GestionWsFed", "CreerParametresWsFed", "<t:ANom>ADFS</t:ANom><t:AParametres>" + ecrit + "</t:AParametres>");
  ASSERT_EQ(wsFed.size(), 38u) << wsFed;
  TRef<IParametresDelegationAuthentification> stocke = Gestion->GetParametresParId(DA::daWsFed, TGUID::DepuisChaine(U(wsFed)));
  // A copy, kept to compare with the identifier found after the set is written again.
  const String entite = stocke->GetEntityIdForce();
  EXPECT_EQ(entite.rfind(u"urn:uuid:", 0), 0u) << U8(entite);
  const std::string relu = Appeler("GestionWsFed", "GetParametresWsFed", Id(wsFed));
  EXPECT_NE(relu.find("<tns:Attribut>Auwf_Nom</tns:Attribut><tns:Namespace>urn:n</tns:Namespace></tns:item><tns:item>"
                      "<tns:Attribut>Auwf_Groupe</tns:Attribut>"),
            std::string::npos)
      << relu;
  EXPECT_NE(relu.find("<tns:UseEntityIdForce>true</tns:UseEntityIdForce><tns:UrlLogin></tns:UrlLogin>"),
            std::string::npos);
  EXPECT_NE(relu.find("<tns:CorrespondancesProfilsUtilisateurGroupes><tns:item><tns:ProfilUtilisateur>"
                      "Pu_PersonnelsAdministratifs</tns:ProfilUtilisateur><tns:Groupes>g1;g2</tns:Groupes></tns:item>"
                      "</tns:CorrespondancesProfilsUtilisateurGroupes>"),
            std::string::npos)
      << relu;
  const TypeParamAuthWsFed ws = Supports<IParametresDelegationAuthentificationWsFed>(stocke)->GetParamAuthWsFed();
  // The teachers' group is absent from the list read back through SOAP, yet it is here in the
  // stored settings: not showing it does not lose it.
  EXPECT_EQ(ws.FiltresGroupes[size_t(TypeProfilUtilisateurCas::pucProfesseurs)], std::vector<String>{u"p"});
  EXPECT_EQ(ws.UrlLogin, u"");

  // Written again with the flag on: the identifier stays; off: removed.
  EXPECT_EQ(Appeler("GestionWsFed", "SetParametresWsFed",
                    Id(wsFed) + "<t:ANom>ADFS</t:ANom><t:AParametres>" + EnParametre(relu) + "</t:AParametres>"),
            "");
  // relu carries the flag but not the identifier itself. Writing it back must keep the existing
  // one, as a newly made identifier would break the equality.
  EXPECT_EQ(stocke->GetEntityIdForce(), entite);
  EXPECT_EQ(Appeler("GestionWsFed", "SetParametresWsFed",
                    Id(wsFed) + "<t:ANom>ADFS</t:ANom><t:AParametres>" + EnParametre(relu, "UseEntityIdForce", "false") +
                        "</t:AParametres>"),
            "");
  // Fetched again, so that the check reads the manager's present set rather than the reference
  // taken before the two writes.
  stocke = Gestion->GetParametresParId(DA::daWsFed, TGUID::DepuisChaine(U(wsFed)));
  EXPECT_EQ(stocke->GetEntityIdForce(), u"");

  // The identifier was just removed from the set, so the answer is "false". Giving one explicitly
  // turns it to "true" below.
  EXPECT_EQ(Delegations("GetGereEntityIdForce"), "false");
  EXPECT_EQ(Appeler("GestionWsFed", "SetEntityIdForce", Id(wsFed) + "<t:AEntityIdForce>urn:force</t:AEntityIdForce>"), "");
  EXPECT_EQ(Delegations("GetGereEntityIdForce"), "true");
  const std::string inconnu = Id("{0D0D0D0D-0000-4000-8000-00000000000D}");
  // One operation of each sort, a simple change, a full write and a read, must give the same fault
  // for an identifier that no set has. Each gets the parameters it expects, so that the unknown
  // identifier is the sole cause.
  for (const char* operation : {"SetEntityIdForce", "SetParametresWsFed", "GetServeurWsFedContacte"}) {
    const std::string parametres = std::string(operation) == "SetEntityIdForce"
                                       ? inconnu + "<t:AEntityIdForce>x</t:AEntityIdForce>"
                                   : std::string(operation) == "SetParametresWsFed"
                                       ? inconnu + "<t:ANom>Z</t:ANom><t:AParametres>" + EnParametre(relu) + "</t:AParametres>"
                                       : inconnu;
    EXPECT_EQ(Appeler("GestionWsFed", operation, parametres), "faute Mauvais Identifiant de paramètre!") << operation;
  }
  EXPECT_EQ(Appeler("GestionWsFed", "GetFederationMetadata", Id(wsFed)), "");
  // As for SAML, the metadata address is built from the protocol's public address, so an unknown
  // set still gets one.
  EXPECT_EQ(Appeler("GestionWsFed", "GetUrlFederationMetataClient", inconnu).rfind("https://c.example/wsfed/", 0), 0u);
}

// A real SOAP client (zeep) reads the WSDL documents and drives the CAS and
// delegations services; the sets it leaves are in the manager.
TEST_F(ServicesDelegations, ZeepParametreLesDelegationsCAS) {
  // Checked apart, so that a missing Python module is told as such and not as a long difference in
  // the script's output.
  ASSERT_EQ(SortieCommande("/usr/bin/python3 -c 'import zeep; print(1)'"), "1\n") << "python3-zeep manquant";
  // The environment variable must be set: getenv gives null otherwise, and a std::string cannot be
  // built from a null pointer.
  const std::string script = std::string(std::getenv("QUORLIN_TEST_DATA")) + "/zeep_delegations.py";
  // The script is a separate process: it gets the loopback port and the session identifier as
  // arguments, and sends that identifier to pass the rights check.
  const std::string sortie =
      Commande("/usr/bin/python3 " + script + " " + std::to_string(FPort) + " " + U8(IdSessionDelegations.EnChaine()));
  // The whole output is compared, so a change in the services shows up here too. The 11 and 9 are
  // the operation counts of the refusal test, and the protocol line repeats the multi-instance
  // flags with no set yet. The two sets end up named N and N 1, with the second one active.
  EXPECT_EQ(sortie,
            "GestionDelegationsAuthentification 11 True True\nGestionCAS 9 True True\n"
            "protocoles DA_Cas:True:0 DA_WsFed:True:0 DA_EduConnect:False:0 DA_Saml:True:0\n"
            "cas 7 AUC_Login True\n"
            "http faute L'URL doit commencer par https://\n"
            "set N False None [1, 5]\n"
            "set N 1 True None [1, 5]\n"
            "FIN\n");
  ASSERT_EQ(Gestion->GetParametresParProtocole(DA::daCAS).size(), 2u);
  // A delegation object must exist for the active set and be missing for the other, so the
  // comparison is made with the flag itself and holds whichever set is active.
  for (const auto& p : Gestion->GetParametresParProtocole(DA::daCAS))
    EXPECT_EQ(bool(Gestion->GetDelegationParametres(TypeDelegationClient::dcLeger, DA::daCAS, p->GetId())),
              p->GetActif())
        << U8(p->GetNom());
}

} // namespace SWGestionDelegationsTest

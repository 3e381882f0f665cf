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
#include "login/tests/DelegationEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

namespace SWGestionDelegationsTest {

using namespace Quorlin;
using namespace QuorlinTest;
using namespace EssaiDelegation;

const TGUID IdSessionDelegations = TGUID::De("{6F1D2C3B-4A59-4E87-9B0C-1D2E3F405162}");

class ServicesDelegations : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    EssaiClientCas::EnregistrerParametresCasEssai();
    Instanciateur = TRef<TInstanciateurDelegationEssai>(Nouveau<TInstanciateurDelegationEssai>());
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(DA::daCAS, Instanciateur.Get());
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Gestion = TRef<TGestionDelegationDAuthentificationMaitre>(
        Nouveau<TGestionDelegationDAuthentificationMaitre>(Persistance.Get(), nullptr, nullptr, nullptr, nullptr));
    Gestion->SetUrlPubliqueModele(DA::daCAS, u"https://controleur.lycee.example/cas");
    TRef<IAuxSWGestionCAS> cas(Nouveau<TAuxSWGestionCASRoduruzivaVN>(Gestion.Get()));
    TRef<IAuxSWGestionDelegationsAuthentification> aux(
        Nouveau<TAuxSWGestionDelegationsAuthentification>(Gestion.Get()));
    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IGestionDelegationDAuthentification::IID,
                                 static_cast<IGestionDelegationDAuthentification*>(Gestion.Get()));
    dependances.AjouterExtension(IAuxSWGestionCAS::IID, cas.Get());
    dependances.AjouterExtension(IAuxSWGestionDelegationsAuthentification::IID, aux.Get());
    InscrireServicesAdministrationDelegations();
    InvocateurServicesAdministration().Vider();
    for (const TInscriptionServiceSoap* s : {&Inscription(u"GestionDelegationsAuthentification"),
                                             &Inscription(u"GestionCAS")}) {
      s->AffecterClassVar(&dependances);
      InvocateurServicesAdministration().Enregistrer(&s->Description());
    }
    Sessions = Nouveau<TSessionCouranteSoapEssai>();
    Sessions->Courante = SessionAvecDroits(IdSessionDelegations, {IDroitGestionServeur::IID});
    DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration, Sessions.Get());
    Demarrer();
  }
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    InvocateurServicesAdministration().Vider();
    for (const auto& s : TableServicesAdministration()) s.LibererClassVar();
    Gestion = nullptr;
    TFabriqueDelegationAuthentification::Nettoyer();
  }

  static const TInscriptionServiceSoap& Inscription(StringView ANom) {
    for (const auto& s : TableServicesAdministration())
      if (s.Description().Nom == ANom) return s;
    throw Exception(u"service absent");
  }

  // The body's "return" element as written (its "tns:" prefixes kept), ""
  // without a result, or "faute " and the fault's reason.
  std::string Appeler(const std::string& AService, const std::string& AOperation,
                      const std::string& AParametres = "") {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    const std::string action = U8(PrefixeActionSoapAdministration) + "-Port" + AService + "#" + AOperation;
    const TReponseEssai r = Requete("POST /" + AService +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                                    action + "\"\r\nX-IdSessionAdministrateur: " +
                                    U8(IdSessionDelegations.EnChaine()) + "\r\nContent-Length: " +
                                    std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
    if (r.Corps.find(":Fault>") != std::string::npos) {
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte);
    }
    if (r.Statut != 200) return "HTTP " + std::to_string(r.Statut);
    const size_t debut = r.Corps.find("<tns:return>");
    if (debut == std::string::npos) return r.Corps.find("Response") != std::string::npos ? "" : "?" + r.Corps;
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
    for (size_t p; (p = AResultat.find("tns:")) != std::string::npos;) AResultat.replace(p, 4, "t:");
    if (!AMembre.empty()) {
      const size_t d = AResultat.find("<t:" + AMembre + ">") + AMembre.size() + 4;
      AResultat.replace(d, AResultat.find("</t:" + AMembre + ">") - d, AValeur);
    }
    return AResultat;
  }
  static std::string Id(const std::string& AId) { return "<t:AIdParametres>" + AId + "</t:AIdParametres>"; }
  TRef<IParametresDelegationAuthentificationCAS> Stocke(const std::string& AId) {
    return Supports<IParametresDelegationAuthentificationCAS>(
        Gestion->GetParametresParId(DA::daCAS, TGUID::DepuisChaine(String(AId.begin(), AId.end()))));
  }

  TRef<TInstanciateurDelegationEssai> Instanciateur;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TGestionDelegationDAuthentificationMaitre> Gestion;
  TRef<TSessionCouranteSoapEssai> Sessions;
};

// Without the server administrators' right no operation of either service
// runs, whatever it asks.
TEST_F(ServicesDelegations, SansLeDroitDeGestionDuServeurToutEstRefuse) {
  Sessions->Courante = SessionAvecDroits(IdSessionDelegations, {IDroitBEE::IID});
  int operations = 0;
  for (const String& service : {String(u"GestionDelegationsAuthentification"), String(u"GestionCAS")})
    for (const TOperationSoap& o : Inscription(service).Description().Operations) {
      EXPECT_FALSE(o.Acces.Anonyme) << U8(o.Nom);
      EXPECT_EQ(Appeler(U8(service), U8(o.Nom)), "faute Droits insuffisants") << U8(o.Nom);
      ++operations;
    }
  EXPECT_EQ(operations, 11 + 9);
  EXPECT_TRUE(Gestion->GetParametres().empty());
  EXPECT_EQ(Persistance->FSauvegardes, 0);
}

TEST_F(ServicesDelegations, SurUnControleurVideQuatreProtocolesSansParametrage) {
  const std::string infos = Delegations("GetInfosListeParametresDelegation");
  const struct {
    const char* Protocole;
    const char* Multi;
  } attendus[] = {{"DA_Cas", "true"}, {"DA_WsFed", "true"}, {"DA_EduConnect", "false"}, {"DA_Saml", "true"}};
  size_t position = 0;
  for (const auto& a : attendus) {
    position = infos.find(std::string("<tns:item><tns:Protocole>") + a.Protocole + "</tns:Protocole>", position);
    ASSERT_NE(position, std::string::npos) << a.Protocole << "\n" << infos;
    const size_t fin = infos.find("</tns:Parametres>", position);
    const std::string description = infos.substr(position, fin - position);
    EXPECT_NE(description.find(std::string("<tns:MultiInstanceAutorise>") + a.Multi), std::string::npos)
        << a.Protocole;
    EXPECT_NE(description.find("<tns:Parametres>"), std::string::npos) << a.Protocole;
    EXPECT_EQ(infos.compare(fin - 16, 16, "<tns:Parametres>"), 0) << a.Protocole << ": a set listed";
  }
  EXPECT_EQ(infos.find("<tns:Protocole>DA_Aucune"), std::string::npos);
  // CAS supports the administrative mode only.
  EXPECT_NE(infos.find("<tns:ModesDeLoginAutorises><tns:item>ML_Administratif</tns:item></tns:ModesDeLoginAutorises>"),
            std::string::npos);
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
  const std::string premier = Cas("CreerParametresCAS", "<t:ANom>N</t:ANom><t:AParametresCAS>" +
                                                            EnParametre(defauts, "URLServeurCAS", "https://cas.lycee.example/cas") +
                                                            "</t:AParametresCAS>");
  const std::string second =
      Cas("CreerParametresCAS", "<t:ANom>N</t:ANom><t:AParametresCAS>" + EnParametre(defauts) + "</t:AParametresCAS>");
  ASSERT_EQ(premier.size(), 38u) << premier;
  ASSERT_TRUE(Stocke(premier) && Stocke(second));
  EXPECT_EQ(Stocke(premier)->GetNom(), u"N");
  EXPECT_EQ(Stocke(second)->GetNom(), u"N 1");
  EXPECT_EQ(Stocke(premier)->GetParamAuthCas().UrlServeurCas, u"https://cas.lycee.example/cas");

  const std::string lu = Cas("GetParametresCAS", Id(premier));
  size_t attributs = 0;
  for (size_t p = 0; (p = lu.find("<tns:Genre>AUC_", p)) != std::string::npos; ++p) ++attributs;
  EXPECT_EQ(attributs, 7u);
  EXPECT_LT(lu.find("AUC_Login"), lu.find("AUC_IdProduit"));
  EXPECT_NE(lu.find("<tns:ActivationLogs>true</tns:ActivationLogs>"), std::string::npos);

  // The stored address writes nothing; an http one is refused; another
  // https one is stored.
  const int sauvegardes = Persistance->FSauvegardes;
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>https://cas.lycee.example/cas</t:AURLServeurCAS>"), "");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>http://cas.example</t:AURLServeurCAS>"),
            "faute L'URL doit commencer par https://");
  EXPECT_EQ(Cas("SetURLServeurCAS", Id(premier) + "<t:AURLServeurCAS>https://cas2.lycee.example/</t:AURLServeurCAS>"), "");
  EXPECT_EQ(Stocke(premier)->GetParamAuthCas().UrlServeurCas, u"https://cas2.lycee.example/");
  EXPECT_GT(Persistance->FSauvegardes, sauvegardes);

  // A set written with its name changed, an emptied attribute list and a
  // category list: the names stay, the teachers' filter is cut and deduplicated.
  std::string ecrit = EnParametre(lu, "AttributsCAS", "");
  ecrit = EnParametre(ecrit, "CorrespondancesEspacesCategories",
                      "<t:item><t:Espace>3</t:Espace><t:Categories>x</t:Categories></t:item>"
                      "<t:item><t:Espace>4</t:Espace><t:Categories> prof ; ; cpe;prof </t:Categories></t:item>");
  const TypeParamAuthCas avant = Stocke(premier)->GetParamAuthCas();
  EXPECT_EQ(Cas("SetParametresCAS", Id(premier) + "<t:ANom>Renomme</t:ANom><t:AParametresCAS>" + ecrit +
                                        "</t:AParametresCAS>"),
            "");
  const TypeParamAuthCas apres = Stocke(premier)->GetParamAuthCas();
  EXPECT_EQ(Stocke(premier)->GetNom(), u"Renomme");
  EXPECT_EQ(apres.NomsAttributs, avant.NomsAttributs);
  EXPECT_EQ(apres.FiltresCategories[size_t(TypeProfilUtilisateurCas::pucProfesseurs)],
            (std::vector<String>{u"prof", u"cpe"}));

  // Creating with an http validation address stores nothing.
  const size_t nombre = Gestion->GetParametres().size();
  EXPECT_EQ(Cas("CreerParametresCAS", "<t:ANom>M</t:ANom><t:AParametresCAS>" +
                                          EnParametre(defauts, "Perso_URLValidationCas", "http://cas.example/v") +
                                          "</t:AParametresCAS>"),
            "faute L'URL doit commencer par https://");
  EXPECT_EQ(Gestion->GetParametres().size(), nombre);
  EXPECT_EQ(Cas("GetParametresCAS", Id("pas-un-guid")).rfind("faute ", 0), 0u);
}

// Modes then spaces per protocol, at most one active set per protocol, and
// the delegation objects built from the settings on demand.
TEST_F(ServicesDelegations, ModesEspacesActivationEtApplication) {
  const std::string defauts = EnParametre(Cas("InitialiserParametresCASPourCreation"));
  const std::string a = Cas("CreerParametresCAS", "<t:ANom>A</t:ANom><t:AParametresCAS>" + defauts + "</t:AParametresCAS>");
  const std::string b = Cas("CreerParametresCAS", "<t:ANom>B</t:ANom><t:AParametresCAS>" + defauts + "</t:AParametresCAS>");
  ASSERT_TRUE(Stocke(a) && Stocke(b));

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
  EXPECT_EQ(Delegations("SetEspaces", "<t:AEspaces><t:item><t:Delegation>DA_Cas</t:Delegation><t:Espaces>"
                                      "<t:item>200</t:item><t:item>3</t:item><t:item>256</t:item>"
                                      "</t:Espaces></t:item></t:AEspaces>"),
            "");
  for (const std::string& id : {a, b}) {
    EXPECT_TRUE(Stocke(id)->GetModes().EstVide());
    EXPECT_EQ(Stocke(id)->GetEspaces(), (TypeOrdinauxEspaces{3, 200}));
  }
  EXPECT_NE(Delegations("GetEspaces").find("<tns:Espaces><tns:item>3</tns:item><tns:item>200</tns:item></tns:Espaces>"),
            std::string::npos);

  const auto actifs = [&] {
    int n = 0;
    for (const auto& p : Gestion->GetParametresParProtocole(DA::daCAS)) n += p->GetActif();
    return n;
  };
  const std::string activer = "<t:AProtocole>DA_Cas</t:AProtocole>";
  EXPECT_EQ(Delegations("AffecterActif", activer + Id(a) + "<t:AActif>true</t:AActif>"), "");
  EXPECT_EQ(Delegations("AffecterActif", activer + Id(b) + "<t:AActif>true</t:AActif>"), "");
  EXPECT_EQ(actifs(), 1);
  EXPECT_TRUE(Stocke(b)->GetActif());
  EXPECT_NE(Delegations("GetInfosListeParametresDelegation").find("<tns:Nom>B</tns:Nom><tns:Actif>true</tns:Actif>"),
            std::string::npos);

  EXPECT_FALSE(Gestion->GetDelegationParametres(TypeDelegationClient::dcLeger, DA::daCAS, Stocke(b)->GetId()));
  EXPECT_EQ(Delegations("AppliquerChangementsAChaud"), "");
  EXPECT_TRUE(Gestion->GetDelegationParametres(TypeDelegationClient::dcLeger, DA::daCAS, Stocke(b)->GetId()));

  EXPECT_EQ(Delegations("SupprimerParametres", activer + Id(a)), "");
  EXPECT_FALSE(Stocke(a));
  EXPECT_EQ(Delegations("GetGereEntityIdForce"), "false");
}

TEST_F(ServicesDelegations, LesAdressesEtLEmpreinte) {
  EXPECT_EQ(Delegations("SetUrlPubliqueModele",
                        "<t:AProtocole>DA_Saml</t:AProtocole><t:AUrlPublique>https://c.example/saml</t:AUrlPublique>"),
            "");
  EXPECT_EQ(Gestion->GetUrlPubliqueModele(DA::daSAML), u"https://c.example/saml");
  const int sauvegardes = Persistance->FSauvegardes;
  EXPECT_EQ(Delegations("SetUrlPubliqueModele",
                        "<t:AProtocole>DA_Saml</t:AProtocole><t:AUrlPublique>https://c.example/saml</t:AUrlPublique>"),
            "");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
  // No certificate: the empty thumbprint is the current one.
  EXPECT_EQ(Delegations("SetEmpreinteSHA1", "<t:AEmpreinteSHA1></t:AEmpreinteSHA1>"), "");
  EXPECT_EQ(Delegations("SetEmpreinteSHA1", "<t:AEmpreinteSHA1>0G</t:AEmpreinteSHA1>"),
            "faute Valeur héxadécimale incorrecte");
  EXPECT_EQ(Persistance->FSauvegardes, sauvegardes);
}

} // namespace SWGestionDelegationsTest

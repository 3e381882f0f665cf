// The administration side's authentication served in this process, on a
// user base of the tests: the caller's peer is a console image with its
// workstation identity, behind a channel of the test's choosing.
#include "common/foundation/InformationApplication.h"
#include "login/services/ServiceASAuthentification.h"
#include "security/Chiffreur.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "userbase/rights/RemplisseursAdministratifs.h"
#include "tests/support/InterlocuteurVide.h"
#include "userbase/tests/LoginQuorlinEssai.h"

#include <nlohmann/json.hpp>

using namespace Quorlin;
using FU = TypeFonctionUtilisateur;

namespace ServiceASAuthentificationTest {

int64_t GMaintenantAS = 5000000;
int64_t HorlogeAS() { return GMaintenantAS; }

// The console's image: its identity names its workstation.
class TImageConsoleEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TImageConsoleEssai, QuorlinTest::TInterlocuteurVide)
public:
  bool EstImage() override { return true; }
  TRef<IRefJsonObject> GetInfoProtection() override {
    TRef<IRefJsonObject> r(Nouveau<TRefJsonObject>(nullptr, true));
    *r->ObjetJson() = {{"IDBlacklistage", "00112233445566778899AABBCCDDEEFF"}};
    return r;
  }
};

// The controller's side: the caller's route (console image, then the
// channel), the blockings and the channel keys it was given.
class TInterlocuteurASEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurASEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  TGUID GetIdentifiant() override { return Identifiant; }
  std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID&) override {
    std::vector<TypeInfoEtapeItineraire> etapes(3);
    etapes[0].EstInterlocuteur = true;
    etapes[0].IDInterlocuteur = Appelant;
    etapes[0].Interlocuteur = TRef<IInterlocuteur>(Image.Get());
    for (size_t i = 1; i < 3; ++i) etapes[i].InfoProtection_ = TRef<IRefJsonObject>(Nouveau<TRefJsonObject>(nullptr, true));
    *etapes[2].InfoProtection_->ObjetJson() = Canal;
    return etapes;
  }
  void Bloquer(const TGUID&, int32_t, const String& ARaison) override { Blocages.push_back(ARaison); }
  void EnvoyerCleIntermediaire(const TGUID&, const TGUID&, const TGUID&, const TBytes& ACle) override {
    Cles.push_back(ACle);
  }
  TGUID Appelant = TGUID::Nouveau();
  TGUID Identifiant = TGUID::Nouveau();
  TRef<TImageConsoleEssai> Image{Nouveau<TImageConsoleEssai>()};
  nlohmann::ordered_json Canal = {{"type", "tcp"}, {"remoteaddress", "127.0.0.1:40000"}};
  std::vector<String> Blocages;
  std::vector<TBytes> Cles;
};

// The test's user base.
class TAccesBaseASEssai : public TImplemente<TObjetInterfacable, IAccesseurBaseUTI> {
  QL_CLASSE(TAccesBaseASEssai, TObjetInterfacable)
public:
  explicit TAccesBaseASEssai(TBaseXiUTI* ABase) : FBase(ABase) {}
  TBaseXiUTI* GetBaseUTI() override { return FBase; }

private:
  TBaseXiUTI* FBase;
};

class ServiceASAuthentification : public EssaiLoginQuorlin::TEssaiLoginQuorlin {
protected:
  ServiceASAuthentification() {
    GMaintenantAS = 5000000;
    Sessions->AjouterInstanciateurQui(
        TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdminServeurPremiereConnexion>()).Get());
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdministratif>(
                                                                  TRef<IAccesseurBaseUTI>(Nouveau<TAccesBaseASEssai>(Base.get())).Get()))
                                          .Get());
    TypeParametresAuthentificationAS parametres;
    parametres.CleAmorce = TypeParametresAuthentificationAS::CleAmorceParDefaut();
    Service = TRef<TServiceASAuthentification>(Nouveau<TServiceASAuthentification>(
        &Liste, static_cast<IInterlocuteur*>(Interlocuteur.Get()), Sessions.Get(), GestionBase.Get(), nullptr,
        parametres, &HorlogeAS));
  }
  ~ServiceASAuthentification() override { Sessions->Finaliser(); }

  // The console's whole login; the identifier obtained, or the refusal.
  bool Loguer(const String& ALogin, const String& AMotDePasse, String& AMessage, TBytes* AReponse = nullptr) {
    TBytes bloc = Service->InitialiserLogin();
    const TypeReponseIdentificationASUtilisateur id =
        Service->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
    TRef<IChiffreur> chiffreur = CreerChiffreurDefiAuthentification(
        TypeLoginOffusque::Create(ALogin), id.ModeComparaisonLogin,
        TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(AMotDePasse, id.AleaPourEmpreinteMotDePasse.GetEnClair(), false)));
    const TBytes reponse = Service->AuthentifierUtilisateur(bloc, chiffreur->Chiffrer(bloc));
    if (AReponse && !reponse.empty()) *AReponse = chiffreur->Dechiffrer(reponse);
    TypeJetonLogin jeton;
    return Service->SeLoguer(bloc, jeton, AMessage);
  }

  TRef<IInformationApplication> Information{Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2)};
  TRef<IGestionSessionsUtilisateurs> Sessions{
      Nouveau<TGestionSessionsUtilisateurs>(Information.Get(), nullptr, nullptr, 0, nullptr)};
  TListeProxiesServicesInvocables Liste;
  TRef<TInterlocuteurASEssai> Interlocuteur{Nouveau<TInterlocuteurASEssai>()};
  TRef<TServiceASAuthentification> Service;
};

TEST_F(ServiceASAuthentification, PremiereConnexionPourUnPosteDeCetteMachineSeulement) {
  struct TCas {
    const char* Canal;  // remote address of a TCP channel; nullptr: the local socket
    bool Repond;
  };
  for (const TCas& c : {TCas{nullptr, true}, TCas{"127.0.0.1:4000", true}, TCas{"[::1]:4000", true},
                        TCas{"192.0.2.7:4000", false}, TCas{"[2001:db8::1]:4000", false}}) {
    SCOPED_TRACE(c.Canal ? c.Canal : "socket");
    Interlocuteur->Canal = c.Canal ? nlohmann::ordered_json{{"type", "tcp"}, {"remoteaddress", c.Canal}}
                                   : nlohmann::ordered_json{{"type", "unix"}};
    Interlocuteur->Cles.clear();
    TBytes bloc{1};
    const TBytes reponse = Service->AuthentificationNecessaire(false, bloc);
    ASSERT_EQ(!reponse.empty(), c.Repond);
    if (!c.Repond) {
      EXPECT_TRUE(bloc.empty());
      EXPECT_TRUE(Interlocuteur->Cles.empty()) << "no channel key handed out";
      continue;
    }
    TypeReponseAuthentificationASUtilisateur r;
    ASSERT_TRUE(TypeReponseAuthentificationASUtilisateur::DepuisOctets(
        CreerChiffreurAesCbc(TypeParametresAuthentificationAS::CleAmorceParDefaut())->Dechiffrer(reponse), r));
    EXPECT_EQ(r.IdentUtilisateur, 4294967295u);
    EXPECT_TRUE(r.NecessiteCreationSuperAdministrateur);
    EXPECT_EQ(r.SecretChiffrement.size(), 10u);
    ASSERT_EQ(Interlocuteur->Cles.size(), 1u);
    EXPECT_EQ(Interlocuteur->Cles[0], r.SecretChiffrement);
    TypeJetonLogin jeton;
    String message;
    EXPECT_TRUE(Service->SeLoguer(bloc, jeton, message)) << U8(message);
    EXPECT_FALSE(jeton.EstVide());
  }

  // Once a super administrator exists, everyone authenticates.
  NouvelUtilisateur(u"chef", {FU::FU_UtilisateurBase, FU::FU_SuperAdministrateur, FU::FU_AdminBasePotentiel});
  Interlocuteur->Canal = {{"type", "unix"}};
  TBytes bloc{1};
  EXPECT_TRUE(Service->AuthentificationNecessaire(false, bloc).empty());
  EXPECT_TRUE(bloc.empty());
}

TEST_F(ServiceASAuthentification, DroitsEtMotDePasseAvantToutLogin) {
  NouvelUtilisateur(u"chef", {FU::FU_UtilisateurBase, FU::FU_SuperAdministrateur, FU::FU_AdminBasePotentiel});
  NouvelUtilisateur(u"prof", {FU::FU_UtilisateurBase});
  String message;
  TBytes reponse;
  EXPECT_TRUE(Loguer(u"chef", u"Secret-42!", message, &reponse)) << U8(message);
  TypeReponseAuthentificationASUtilisateur r;
  ASSERT_TRUE(TypeReponseAuthentificationASUtilisateur::DepuisOctets(reponse, r));
  EXPECT_EQ(r.SecretChiffrement.size(), 10u);
  EXPECT_FALSE(r.NecessiteCreationSuperAdministrateur);

  EXPECT_FALSE(Loguer(u"prof", u"Secret-42!", message));
  EXPECT_EQ(message, u"L'utilisateur authentifié n'a pas les droits suffisants.");
  EXPECT_FALSE(Loguer(u"chef", u"mauvais", message));
  EXPECT_EQ(message, u"");
  EXPECT_FALSE(Loguer(u"inconnu", u"Secret-42!", message));

  // Identified without proving the password: no session.
  TBytes bloc = Service->InitialiserLogin();
  Service->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(u"chef")));
  TypeJetonLogin jeton;
  EXPECT_FALSE(Service->SeLoguer(bloc, jeton, message));
  EXPECT_TRUE(jeton.EstVide());
  EXPECT_TRUE(Interlocuteur->Blocages.empty());
}

TEST_F(ServiceASAuthentification, UnBlocDeDixSecondesOuDUnAutrePairBloqueLAppelant) {
  NouvelUtilisateur(u"chef", {FU::FU_UtilisateurBase, FU::FU_SuperAdministrateur, FU::FU_AdminBasePotentiel});
  const String raison = u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.";
  TBytes bloc = Service->InitialiserLogin();
  GMaintenantAS += 9999;
  Service->IdentifierUtilisateur(bloc, ObfusquerOctets(CalculerEmpreinteLogin(u"chef")));
  EXPECT_TRUE(Interlocuteur->Blocages.empty());
  GMaintenantAS += 10000;
  EXPECT_TRUE(Service->AuthentifierUtilisateur(bloc, TBytes(16, 0)).empty());
  EXPECT_EQ(Interlocuteur->Blocages, std::vector<String>{raison});

  bloc = Service->InitialiserLogin();
  Interlocuteur->Appelant = TGUID::Nouveau();
  TypeJetonLogin jeton;
  String message;
  EXPECT_FALSE(Service->SeLoguer(bloc, jeton, message));
  EXPECT_EQ(Interlocuteur->Blocages.size(), 2u);
}

} // namespace ServiceASAuthentificationTest

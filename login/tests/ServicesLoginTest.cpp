// The login services served in this process: a test interlocutor stands for
// the caller's peer and route, a test manager for the protocol's checks.
// What needs a real channel (its secret, the first connection) is shown on
// the running controller.
#include "application/tests/SessionEssai.h"
#include "login/services/ServiceASAuthentification.h"
#include "login/services/ServicesLogin.h"
#include "login/services/ServicesLoginParToken.h"
#include "security/Chiffreur.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "login/tests/InterlocuteurLoginEssai.h"
#include "tests/support/Support.h"

#include <nlohmann/json.hpp>

using namespace Quorlin;
using RRL = TypeResultatReponseLogin;

namespace ServicesLoginTest {

// Test time in milliseconds. It moves only when a test adds to it, so expiry is checked without
// waiting; the fixture puts it back to 1000000 before each test.
int64_t GMaintenant = 1000000;
int64_t HorlogeEssai() { return GMaintenant; }

using TInterlocuteurEssai = EssaiLogin::TInterlocuteurLoginEssai;

// The protocol's checks for one known login ("alice", password
// "Secret-42!"): the salt of an unknown login is the same at every try.
class TGestionnaireEssai : public TImplemente<TObjetInterfacable, IGestionnaireLoginServeurQuorlin> {
  QL_CLASSE(TGestionnaireEssai, TObjetInterfacable)
public:
  // Salt of alice's password. Repondre uses the same constant on the client's side, so both sides
  // derive the same password hash.
  static constexpr const char16_t* Alea = u"{0A0B0C0D-0000-0000-0000-000000000001}";
  // Salt handed out for an unknown login. It differs from Alea so that a test can tell which
  // branch answered.
  static constexpr const char16_t* AleaLeurre = u"{0A0B0C0D-0000-0000-0000-0000000000FF}";
  // The password hash as the server would hold it. Its arguments must stay those of Repondre, or
  // the right password would no longer pass.
  static TypeMotDePasseOffusque Empreinte() {
    return TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(u"Secret-42!", Alea, false));
  }
  void InitialiserLogin(const String&, const TGUID&, const TGUID&, const String&, const String&) override {}
  TypeResultatReponseLogin Loguer(const String&, const TGUID&, const TGUID&, IInterlocuteur*, TypeGenreApplicationQuorlin,
                                  TypeProduitQuorlin, TypeGenreClientMetier, TypeModeDeLogin, TypeMethodeDeLogin,
                                  uint8_t, uint32_t AIdent, uint32_t, uint32_t, TypeStatutConnexion, TypeDemandeJeton,
                                  const TypeJetonLogin&, const TypeMotDePasseOffusque&,
                                  const std::vector<TypeMotDePasseOffusque>&, const TypeMotDePasseOffusque&,
                                  TypeMotDePasseOffusque&, TypeStatutConnexion& AStatut, bool&, TypeJetonLogin& AJeton,
                                  TypeInfosIHMSecurisationCompte&) override {
    // Keeps the identifier the service passes in, so a test can prove that a login reached the
    // manager, and for whom. The status granted is AutoriseModif whatever was asked.
    Logues.push_back(AIdent);
    AStatut = TypeStatutConnexion::AutoriseModif;
    AJeton = TGUID::Nouveau();
    return RRL::RRL_LoginOk;
  }
  void Deloguer(const TGUID&, const TGUID&, IInterlocuteur*) override {}
  TypeResultatReponseLogin IdentifierUtilisateur(const TGUID&, const String&, const TGUID&, TypeGenreApplicationQuorlin,
                                                 const TBytes&, const TBytes& AEmpreinteLogin, TypeModeDeLogin,
                                                 TypeMethodeDeLogin, const String&, TypeGenreBaseDemandee,
                                                 const String&, uint8_t& AGenre, uint32_t& AIdent, uint32_t& AIdentPub,
                                                 TCompareOptions& AModeLogin, TCompareOptions& AModeMdp,
                                                 TypeMotDePasseOffusque& AAlea, TRef<IChiffreur>& AChiffreur) override {
    // Both comparison modes are set before the login is looked up, so an unknown login gets them
    // too.
    AModeLogin = ModeComparaisonLoginParDefaut();
    AModeMdp = ModeComparaisonMotDePasseParDefaut();
    // The caller sends a masked hash, not the login itself, so the comparison is made hash against
    // hash once the mask is removed.
    if (DesoffusquerOctets(AEmpreinteLogin) != CalculerEmpreinteLogin(u"alice")) {
      AAlea = TypeMotDePasseOffusque::Create(AleaLeurre);
      // AChiffreur, AGenre and AIdent are left untouched on this path: the service has no cipher
      // to keep for an unknown login.
      return RRL::RRL_LoginInconnu;
    }
    AGenre = 0;
    AIdent = AIdentPub = 42;
    AAlea = TypeMotDePasseOffusque::Create(Alea);
    // The challenge cipher depends on the login, its comparison mode and the salted password hash.
    // Repondre builds its own from the same three inputs, which is why a right password gives a
    // matching answer.
    AChiffreur = CreerChiffreurDefiAuthentification(TypeLoginOffusque::Create(u"alice"), AModeLogin, Empreinte());
    return RRL::RRL_LoginOk;
  }
  TypeResultatReponseLogin AuthentifierUtilisateur(const TGUID&, const String&, const TGUID&, TypeModeDeLogin,
                                                   TypeMethodeDeLogin, TypeGenreApplicationQuorlin, const TBytes& ADefi,
                                                   const TBytes& AReponse, IChiffreur* AChiffreur) override {
    // The password is proved when AReponse is ADefi encrypted with the cipher made at
    // identification. A missing cipher counts as a wrong password and is not dereferenced.
    return AChiffreur && AChiffreur->EstChiffrementDe(ADefi, AReponse) ? RRL::RRL_LoginOk
                                                                       : RRL::RRL_MotDePasseIncorrect;
  }
  void GetJetonLogin(TypeGenreSession, TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TGUID&, IInterlocuteur*,
                     TypeStatutConnexion, TypeStatutConnexion, uint8_t, uint32_t AIdent, TypeProtocoleLogin,
                     TypeModeDeLogin, bool, bool, const String&, const TGUID&, TypeJetonLogin&) override {
    // User 0 gives the tests a failure inside the manager, with a message they can recognise at
    // the other end. Nothing is recorded in that case.
    if (AIdent == 0) throw Exception(u"utilisateur inconnu");
    Jetons.push_back(AIdent);
  }
  void FermerSessionUtilisateurDId(IInterlocuteur*, const TypeJetonLogin&) override {}
  void RetrouverJetonLogin(IInterlocuteur*, uint32_t, TypeProduitQuorlin, TypeGenreApplicationQuorlin,
                           TypeStatutConnexion, uint8_t, uint32_t) override {}

  // Identifiers seen by Loguer and by GetJetonLogin, in call order. An empty list shows that the
  // service refused before reaching the manager.
  std::vector<uint32_t> Logues, Jetons;
};

// The serving thread's session, when there is one.
class TAccesSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionEssai, TObjetInterfacable)
public:
  // Null until a test sets Session, which stands for a call served outside any session.
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};

// Plays the client's side of an exchange: Initialiser, Identifier, AuthentifierUtilisateur, then
// SeLoguer, with the same block variable handed from step to step. Tests leave out, repeat or
// spoil a step to see what the service answers.
class ServicesLogin : public ::testing::Test {
protected:
  // The sealer is made first because the service receives it. Both read HorlogeEssai, so one
  // change to GMaintenant ages the sealed blocks and the kept ciphers together.
  ServicesLogin() {
    GMaintenant = 1000000;
    Scelleur = TRef<TGestionDonneesLogin>(Nouveau<TGestionDonneesLogin>(TGestionDonneesLogin::GenreDonneesClientLogin,
                                                                        &HorlogeEssai));
    Service = TRef<TServiceLoginQuorlin>(Nouveau<TServiceLoginQuorlin>(
        &Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()), Gestionnaire.Get(), nullptr,
        nullptr, Scelleur.Get(), &HorlogeEssai));
  }
  // Opens a new exchange and returns its sealed block, tied to the current
  // Interlocuteur->Appelant. Set the peer before calling it.
  TBytes Initialiser() {
    return Service->InitialiserLogin(TypeGenreApplicationQuorlin::GAQ_Client, TypeProduitQuorlin::PQL_VN,
                                     TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"", 
                                     TypeGenreBaseDemandee::GBD_Nul, u"", 0, u"");
  }
  // ABloc is renewed in place by the service. The next step must use the same variable, since a
  // copy taken before the call is spent.
  TypeReponseIdentificationUtilisateurLoginQuorlin Identifier(TBytes& ABloc, const String& ALogin) {
    return Service->IdentifierUtilisateur(ABloc, ObfusquerOctets(CalculerEmpreinteLogin(ALogin)));
  }
  // The client's answer to the challenge, from what the user typed.
  static TBytes Repondre(const TBytes& ABloc, const String& AMotDePasse) {
    // The whole block is the challenge. The login is fixed to alice, so only the password typed
    // can make the answer wrong. The block must be the one held just before the authentication
    // call.
    return CreerChiffreurDefiAuthentification(
               TypeLoginOffusque::Create(u"alice"), ModeComparaisonLoginParDefaut(),
               TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(AMotDePasse, TGestionnaireEssai::Alea, false)))
        ->Chiffrer(ABloc);
  }
  // Names no user and gives no password: the service can rely only on the block and on what the
  // earlier steps established. The token, the downgrade flag and the session token are dropped, as
  // the tests look at the result and the status.
  RRL SeLoguer(const TBytes& ABloc, TypeStatutConnexion& AStatut) {
    TypeMotDePasseOffusque token;
    bool retrograde = false;
    TypeJetonLogin jeton;
    TypeInfosIHMSecurisationCompte infos;
    return Service->SeLoguer(TypeStatutConnexion::DemandeModif, TypeDemandeJeton::DJ_Oui, TGUID(),
                             TypeMotDePasseOffusque(), {}, TypeMotDePasseOffusque(), ABloc, token, AStatut, retrograde,
                             jeton, infos);
  }
  bool Bloque() const {
    // Looks at the last blocking only, with its zero duration and exact text. Blockings pile up in
    // the interlocutor, so a test that expects none after an earlier one must clear the list
    // first.
    return !Interlocuteur->Blocages.empty() && Interlocuteur->Blocages.back().Duree == 0 &&
           Interlocuteur->Blocages.back().Raison ==
               u"Vous n'êtes plus autorisé à demander à vous authentifier, veuillez vous déconnecter.";
  }

  // The service holds the address of this list. Members are destroyed in reverse order, so the
  // list, declared first, outlives the fixture's reference to the service.
  TListeProxiesServicesInvocables Liste;
  TRef<TInterlocuteurEssai> Interlocuteur{Nouveau<TInterlocuteurEssai>()};
  TRef<TGestionnaireEssai> Gestionnaire{Nouveau<TGestionnaireEssai>()};
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
  // Shared with the services under test, which lets a test open a block that one of them sealed.
  TRef<TGestionDonneesLogin> Scelleur;
  TRef<TServiceLoginQuorlin> Service;
};

// Four ways of spoiling a block at three steps make twelve cases, each of which must end with the
// caller blocked and no login recorded.
TEST_F(ServicesLogin, UnBlocRefuseBloqueLAppelantAChaqueEtape) {
  struct TCas {
    const char* Nom;
    std::function<void(TBytes&, TInterlocuteurEssai&)> Alterer;
  };
  // Each change is applied after the block is issued. The expiry case sits on the limit: a block
  // made at 1000000 is already refused at 1030000, exactly 30000 ms later.
  const std::vector<TCas> cas = {
      {"another peer", [](TBytes&, TInterlocuteurEssai& I) { I.Appelant = TGUID::Nouveau(); }},
      {"bit flipped", [](TBytes& B, TInterlocuteurEssai&) { B[B.size() / 2] ^= 0x01; }},
      {"expired", [](TBytes&, TInterlocuteurEssai&) { GMaintenant += 30000; }},
      {"truncated", [](TBytes& B, TInterlocuteurEssai&) { B.resize(B.size() - 1); }},
  };
  for (const TCas& c : cas) {
    for (int etape = 0; etape < 3; ++etape) {
      SCOPED_TRACE(std::string(c.Nom) + " at step " + std::to_string(etape));
      // The clock, the peer and the blockings are reset for each case; otherwise an earlier
      // blocking would satisfy Bloque() by itself. The service is kept, so the cases also show
      // that one refusal does not spoil the next exchange.
      GMaintenant = 1000000;
      Interlocuteur->Appelant = TGUID::Nouveau();
      Interlocuteur->Blocages.clear();
      TBytes bloc = Initialiser();
      c.Alterer(bloc, *Interlocuteur);
      // Starts at the granting value, so reading NonAutorise afterwards proves that the refusal
      // wrote it.
      TypeStatutConnexion statut = TypeStatutConnexion::AutoriseModif;
      if (etape == 0) {
        const auto r = Identifier(bloc, u"alice");
        EXPECT_TRUE(r.AleaPourEmpreinteMotDePasse.ValeurOffusquee.empty());
      } else if (etape == 1) {
        // No identification came before, so a missing cipher would also give an empty answer. It
        // is the Bloque() check below that shows the block itself was refused.
        EXPECT_TRUE(Service->AuthentifierUtilisateur(bloc, Repondre(bloc, u"Secret-42!")).empty());
      } else {
        // RRL_ConnexionRefusee means the block was refused. A good block without a proved password
        // gives RRL_MotDePasseIncorrect instead.
        EXPECT_EQ(SeLoguer(bloc, statut), RRL::RRL_ConnexionRefusee);
        EXPECT_EQ(statut, TypeStatutConnexion::NonAutorise);
      }
      EXPECT_TRUE(Bloque());
    }
  }
  EXPECT_TRUE(Gestionnaire->Logues.empty());

  // A block used once is spent: its replay is refused the same way.
  Interlocuteur->Blocages.clear();
  TBytes bloc = Initialiser();
  // Taken before the first use, because that use renews bloc. The login is unknown in both calls,
  // which does not block by itself, so only the replay can explain the blocking.
  TBytes copie = bloc;
  Identifier(bloc, u"personne");
  EXPECT_FALSE(Bloque());
  Identifier(copie, u"personne");
  EXPECT_TRUE(Bloque());
}

TEST_F(ServicesLogin, UnLoginInconnuRecoitLaMemeReponseQuUnConnuSansPouvoirSeLoguer) {
  TBytes a = Initialiser(), b = Initialiser();
  // Two separate exchanges for the same unknown login: a salt that changed between them would
  // reveal that the login does not exist.
  const auto r1 = Identifier(a, u"inconnu"), r2 = Identifier(b, u"inconnu");
  // The login is compared without regard to case and the password exactly, the same modes that
  // Repondre assumes for alice.
  EXPECT_EQ(r1.ModeComparaisonLogin, TCompareOptions{TCompareOption::coIgnoreCase});
  EXPECT_EQ(r1.ModeComparaisonMotDePasse, TCompareOptions{});
  EXPECT_EQ(r1.AleaPourEmpreinteMotDePasse.GetEnClair(), TGestionnaireEssai::AleaLeurre);
  EXPECT_EQ(r2.AleaPourEmpreinteMotDePasse.GetEnClair(), TGestionnaireEssai::AleaLeurre);
  EXPECT_EQ(Service->NombreChiffreursGardes(), 0u);
  // Even an answer built from alice's real password fails, as no cipher was kept. The reply is
  // merely empty: an unknown login is an ordinary failure and does not block the caller.
  EXPECT_TRUE(Service->AuthentifierUtilisateur(a, Repondre(a, u"Secret-42!")).empty());
  EXPECT_FALSE(Bloque());

  // A known login: its salt and one kept cipher; a second identification
  // in the same exchange blocks.
  TBytes c = Initialiser();
  EXPECT_EQ(Identifier(c, u"alice").AleaPourEmpreinteMotDePasse.GetEnClair(), TGestionnaireEssai::Alea);
  EXPECT_EQ(Service->NombreChiffreursGardes(), 1u);
  Identifier(c, u"alice");
  EXPECT_TRUE(Bloque());
}

TEST_F(ServicesLogin, SansMotDePasseProuveOnNeSeLoguePas) {
  TypeStatutConnexion statut = TypeStatutConnexion::AutoriseModif;
  // Identified, then a wrong answer, then the login anyway.
  TBytes bloc = Initialiser();
  Identifier(bloc, u"alice");
  EXPECT_TRUE(Service->AuthentifierUtilisateur(bloc, Repondre(bloc, u"mauvais")).empty());
  // The block outlives the failed authentication, so the answer is a wrong password and not a
  // refused connection.
  EXPECT_EQ(SeLoguer(bloc, statut), RRL::RRL_MotDePasseIncorrect);
  EXPECT_EQ(statut, TypeStatutConnexion::NonAutorise);
  // Identified only.
  bloc = Initialiser();
  Identifier(bloc, u"alice");
  EXPECT_EQ(SeLoguer(bloc, statut), RRL::RRL_MotDePasseIncorrect);
  // Ciphers of identifications never followed die after 30 s: the next
  // authentication drops them.
  EXPECT_EQ(Service->NombreChiffreursGardes(), 1u);
  // One cipher is left at this point: the first was used up by the wrong answer, the second was
  // never answered, and SeLoguer did not remove it. The old block has expired as well, hence the
  // new one.
  GMaintenant += 30001;
  bloc = Initialiser();
  Identifier(bloc, u"alice");
  // Identification does not purge: the expired cipher and the new one make 2. The authentication
  // that follows takes the new one and drops the expired one, leaving 0.
  EXPECT_EQ(Service->NombreChiffreursGardes(), 2u);
  EXPECT_TRUE(Service->AuthentifierUtilisateur(bloc, Repondre(bloc, u"mauvais")).empty());
  EXPECT_EQ(Service->NombreChiffreursGardes(), 0u);
  EXPECT_TRUE(Gestionnaire->Logues.empty());
  EXPECT_FALSE(Bloque());
}

TEST_F(ServicesLogin, UnLoginCompletDonneLeSecretDuCanalChiffreEtUneSeuleSession) {
  TBytes bloc = Initialiser();
  const auto id = Identifier(bloc, u"alice");
  EXPECT_EQ(id.AleaPourEmpreinteMotDePasse.GetEnClair(), TGestionnaireEssai::Alea);
  // Kept apart because the authentication call renews bloc, while the answer, and its replay
  // further down, must encrypt this very challenge.
  const TBytes defi = bloc;
  const TBytes reponse = Service->AuthentifierUtilisateur(bloc, Repondre(defi, u"Secret-42!"));
  ASSERT_FALSE(reponse.empty());
  // The reply is encrypted under the same key as the challenge, so reading it also requires the
  // password hash.
  const TBytes clair = CreerChiffreurDefiAuthentification(TypeLoginOffusque::Create(u"alice"),
                                                          ModeComparaisonLoginParDefaut(), TGestionnaireEssai::Empreinte())
                           ->Dechiffrer(reponse);
  // Fifteen bytes in all: one for the kind of user, four for the identifier and ten more whose
  // content is not compared here.
  ASSERT_EQ(clair.size(), 1u + 4u + 10u);
  TypeReponseAuthentificationUtilisateur r;
  ASSERT_TRUE(TypeReponseAuthentificationUtilisateur::DepuisOctets(clair, r));
  EXPECT_EQ(r.GenreUtilisateur, 0);
  EXPECT_EQ(r.IdentUtilisateur, 42u);
  // The cipher served once: the same answer again finds none.
  TBytes rejoue = bloc;
  // The block is still good and is renewed by this call, so the failure comes from the cipher
  // alone.
  EXPECT_TRUE(Service->AuthentifierUtilisateur(rejoue, Repondre(defi, u"Secret-42!")).empty());
  TypeStatutConnexion statut = TypeStatutConnexion::NonAutorise;
  // The failed replay does not cancel the proof already given in this exchange.
  EXPECT_EQ(SeLoguer(rejoue, statut), RRL::RRL_LoginOk);
  EXPECT_EQ(statut, TypeStatutConnexion::AutoriseModif);
  // 42 was set by IdentifierUtilisateur and reached Loguer through the service, as SeLoguer was
  // given no identifier. The single entry also shows that the replay logged nobody in.
  EXPECT_EQ(Gestionnaire->Logues, std::vector<uint32_t>{42});
  // The block of the login is spent.
  EXPECT_EQ(SeLoguer(rejoue, statut), RRL::RRL_ConnexionRefusee);
  EXPECT_TRUE(Bloque());
}

TEST_F(ServicesLogin, LesSessionsDesAutresNeSOuvrentQuAUnServeur) {
  // Asks for a session for user 7 and returns the message of the exception thrown, empty when the
  // call succeeds.
  auto demander = [&] {
    TypeJetonLogin jeton = TGUID::Nouveau();
    return QuorlinTest::MessageDe([&] {
      Service->GetJetonLogin(TypeGenreSession::gsClientHttp, TypeProduitQuorlin::PQL_VN,
                             TypeGenreApplicationQuorlin::GAQ_ServeurHttp, TypeVersion(), TypeStatutConnexion::DemandeModif,
                             TypeStatutConnexion::AutoriseModif, 0, 7, TypeProtocoleLogin::PL_Quorlin,
                             TypeModeDeLogin::ML_ModeAdministratif, false, true, u"", TGUID(), jeton);
    });
  };
  EXPECT_EQ(demander(), u"Droits insuffisants");
  Acces->Session = TRef<ISessionUtilisateur>(Nouveau<SessionEssai::TSessionEssai>(TypeGenreSession::gsClientExecutable, true));
  EXPECT_EQ(demander(), u"Droits insuffisants") << "a user's session, super administrator or not";
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Service->FermerSessionUtilisateurDId(TGUID::Nouveau()); }),
            u"Droits insuffisants");
  // The accessor is consulted at each call, so the same service now accepts. The flag is false
  // here and was true above: the kind of session decides, not the administrator's rank.
  Acces->Session = TRef<ISessionUtilisateur>(Nouveau<SessionEssai::TSessionEssai>(TypeGenreSession::gsApplicative, false));
  EXPECT_EQ(demander(), u"");
  // A single entry for three requests: the two refused ones stopped before the manager.
  EXPECT_EQ(Gestionnaire->Jetons, std::vector<uint32_t>{7});
}

// --- token logins and servers' sessions ------------------------------------------------------------

class TCallbackTokenEssai : public TImplemente<TObjetInterfacable, ICallbackServiceLoginParTokenRoduruzivaVN,
                                               ICallbackCreationSessionUtilisateurHttp> {
  QL_CLASSE(TCallbackTokenEssai, TObjetInterfacable)
public:
  // Keeps each block received, so that a test can count the calls and then open the block.
  void DemandeTerminee(const TBytes& ADonnees) override { Blocs.push_back(ADonnees); }
  void SurErreurCreationSessionHttp(const String& AMessage) override { Erreurs.push_back(AMessage); }
  std::vector<TBytes> Blocs;
  std::vector<String> Erreurs;
};

TEST_F(ServicesLogin, LeLoginParTokenScelleSesDonneesPourUnServeurSeulement) {
  // The synchronous service refuses this call outright, with a message of its own rather than the
  // one about rights.
  TRef<TServiceLoginParTokenRoduruzivaVN> synchrone(Nouveau<TServiceLoginParTokenRoduruzivaVN>(
      &Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()), nullptr, nullptr, Scelleur.Get()));
  EXPECT_EQ(QuorlinTest::MessageDe([&] {
              synchrone->InitialiserLogin(TypeGenreApplicationQuorlin::GAQ_Client, TypeProduitQuorlin::PQL_VN,
                                          TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                          TypeGenreBaseDemandee::GBD_Nul, u"", 0, u"");
            }),
            u"Erreur interne. Appel interdit sur le Contrôleur");

  TRef<TServiceLoginParTokenRoduruzivaVNAsync> async(Nouveau<TServiceLoginParTokenRoduruzivaVNAsync>(
      &Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()), Scelleur.Get(), nullptr));
  TRef<TCallbackTokenEssai> callback(Nouveau<TCallbackTokenEssai>());
  // The source is the current peer and the application differs from the one used elsewhere in the
  // fixture, so the values read back can only come from this request.
  TypeDonneesClientLogin donnees = TypeDonneesClientLogin::Create(
      u"canal", TGUID(), Interlocuteur->Appelant, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva,
      TypeProduitQuorlin::PQL_VN, u"", TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard,
      TypeGenreBaseDemandee::GBD_Nul, u"", 0);
  // The refused kind goes first. The single block counted after the loop then shows that the
  // refusal did not call back.
  for (TypeGenreSession genre : {TypeGenreSession::gsClientExecutable, TypeGenreSession::gsApplicative}) {
    Acces->Session = TRef<ISessionUtilisateur>(Nouveau<SessionEssai::TSessionEssai>(genre, false));
    const String message = QuorlinTest::MessageDe([&] { async->InitialiserLogin(donnees, callback.Get()); });
    if (genre == TypeGenreSession::gsApplicative) EXPECT_EQ(message, u"");
    else EXPECT_EQ(message, u"Droits insuffisants");
  }
  ASSERT_EQ(callback->Blocs.size(), 1u);
  TypeDonneesClientLogin lu;
  // Opened with the sealer given to the service. The assertion guards the reads of lu, which is
  // filled only on success.
  ASSERT_TRUE(Scelleur->GetDonneesClientLogin(callback->Blocs[0], lu));
  EXPECT_EQ(lu.IdSource, Interlocuteur->Appelant);
  EXPECT_EQ(lu.GenreClient, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
}

TEST_F(ServicesLogin, UneSessionHttpRateeNEstDiteQueParSonCallback) {
  // Works through the fixture's synchronous service, so Acces and Gestionnaire still decide what
  // succeeds.
  TRef<TServiceLoginQuorlinAsyncRoduruzivaVN> async(
      Nouveau<TServiceLoginQuorlinAsyncRoduruzivaVN>(&Liste, nullptr, static_cast<IServiceLoginQuorlin*>(Service.Get())));
  TRef<TCallbackTokenEssai> callback(Nouveau<TCallbackTokenEssai>());
  auto creer = [&](uint32_t AIdent, ICallbackCreationSessionUtilisateurHttp* ACallback) {
    async->CreerSessionUtilisateurHttp(0, AIdent, TypeStatutConnexion::DemandeModif, TypeStatutConnexion::AutoriseModif,
                                       TypeProtocoleLogin::PL_Quorlin, 3, TGUID::Nouveau(), u"", ACallback);
  };
  // No server session: refused, told to the callback.
  creer(7, callback.Get());
  Acces->Session = TRef<ISessionUtilisateur>(Nouveau<SessionEssai::TSessionEssai>(TypeGenreSession::gsApplicative, false));
  creer(7, callback.Get());  // created: nothing told
  creer(0, callback.Get());  // the manager fails
  creer(0, nullptr);         // dropped
  // Four calls leave two messages, from the first and the third. The second gives the 7 in Jetons,
  // and the fourth, without a callback, must neither throw nor add a message.
  EXPECT_EQ(callback->Erreurs, (std::vector<String>{u"Droits insuffisants", u"utilisateur inconnu"}));
  EXPECT_EQ(Gestionnaire->Jetons, std::vector<uint32_t>{7});
  // Executable sessions: every failure swallowed.
  EXPECT_EQ(QuorlinTest::MessageDe([&] {
              // User 0 makes the test manager throw, and there is no callback here to tell. The
              // empty message shows that nothing escapes to the caller.
              async->CreerSessionUtilisateurExecutable(0, 0, TypeGenreApplicationQuorlin::GAQ_Client,
                                                      TypeStatutConnexion::DemandeModif,
                                                      TypeStatutConnexion::AutoriseModif, TypeProtocoleLogin::PL_Quorlin,
                                                      TypeModeDeLogin::ML_ModeAdministratif, TGUID::Nouveau(), TGUID());
            }),
            u"");
}

} // namespace ServicesLoginTest

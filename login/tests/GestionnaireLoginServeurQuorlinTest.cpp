// The own protocol's steps on the controller's side: identification gives
// the salt (a stable decoy for whatever is refused), authentication checks
// the challenge answered with the client's cipher and counts the failures
// in the login suspension, per login and client address.
#include "foundation/RefJsonObject.h"
#include "login/MembresTexteJson.h"
#include "login/tests/LoginEssai.h"

using namespace EssaiLogin;

namespace GestionnaireLoginServeurQuorlinTest {

// The suspension reads time through the pointer to Lire given to its constructor, so a test moves
// time by writing Maintenant and never waits. The value is static and outlives a test, which is
// why the tests that use it begin by putting it back to 10000000.
struct THorlogeSuspension {
  static inline std::atomic<int64_t> Maintenant{10000000};
  static int64_t Lire() { return Maintenant.load(); }
};

String CanalTcp(const char* AAdresse) {
  return u"{\"type\":\"tcp\",\"remoteaddress\":\"" + U(AAdresse) + u":50123\"}";
}

// Plays both ends of the protocol. Identifier obtains the salt, the comparison modes and the
// controller's cipher; Reponse derives the client's cipher from the salt and modes and encrypts
// the challenge; Authentifier chains the two and hands the answer back with the controller's
// cipher. The steps cannot be swapped, as each needs what the one before returned.
class TLoginQuorlin : public TEssaiLogin {
protected:
  // Gathers the output parameters of one identification. The reference to the cipher keeps it
  // alive until the authentication that needs it, and stays null when the login is refused.
  struct TIdentification {
    RRL Resultat;
    uint8_t Genre;
    uint32_t Ident;
    TCompareOptions ModeLogin, ModeMotDePasse;
    TypeMotDePasseOffusque Alea;
    TRef<IChiffreur> Chiffreur;
  };
  TIdentification Identifier(const String& ALogin, GAQ AGenre = GAQ::GAQ_Client, MT AMethode = MT::ML_Standard,
                             const TGUID& AIdPasserelle = TGUID()) {
    // Genre and Ident start at 9, so a 0 read afterwards was written by the call and is not a
    // leftover.
    TIdentification r{RRL::RRL_LoginOk, 9, 9, {}, {}, {}, nullptr};
    uint32_t demandee = 0;
    // The manager gets a fingerprint of the login, not the text typed. The salt, the modes and the
    // cipher come back through the last four arguments.
    r.Resultat = Manager->IdentifierUtilisateur(IdClient, Canal, AIdPasserelle, AGenre, Bloc, EmpreinteLoginClient(ALogin),
                                                ML::ML_ModeAdministratif, AMethode, u"", TypeGenreBaseDemandee::GBD_Nul,
                                                u"", r.Genre, demandee, r.Ident, r.ModeLogin, r.ModeMotDePasse, r.Alea,
                                                r.Chiffreur);
    // The user asked for and the user found come back separately and must agree here. This runs
    // for refused logins too, where both are 0.
    EXPECT_EQ(demandee, r.Ident);
    return r;
  }
  // What a client answers the challenge with, the password typed.
  TBytes Reponse(const String& ALogin, const String& AMotDePasse, const TIdentification& AIdentification) {
    // The password enters the cipher as its hash with the salt received, and the login goes with
    // its comparison mode. A wrong password therefore still produces an answer, but one the
    // controller's cipher does not accept.
    TRef<IChiffreur> client = CreerChiffreurDefiAuthentification(
        TypeLoginOffusque::Create(ALogin), AIdentification.ModeLogin,
        TypeMotDePasseOffusque::Create(
            CalculerEmpreinteMotDePasse(AMotDePasse, AIdentification.Alea.GetEnClair(), false)));
    // What is encrypted is the fixture's challenge, whichever one the test later gives the
    // manager. The "autre défi" case rests on this.
    return client->Chiffrer(Bloc);
  }
  // Identification goes through the fixture's Canal, and ACanal is given to the authentication
  // alone: the address a failure is counted against is the one read at that second step. A fresh
  // identification precedes each attempt, so no cipher is carried from one call to the next.
  RRL Authentifier(const String& ALogin, const String& AMotDePasse, const String& ACanal = u"{}") {
    const TIdentification id = Identifier(ALogin);
    return Manager->AuthentifierUtilisateur(IdClient, ACanal, TGUID(), ML::ML_ModeAdministratif, MT::ML_Standard,
                                            GAQ::GAQ_Client, Bloc, Reponse(ALogin, AMotDePasse, id), id.Chiffreur.Get());
  }

  // The suspension tests replace this manager with one built around their own counter, and must do
  // so before the first attempt.
  TRef<TGestionnaireLoginServeurQuorlin> Manager = ManagerQuorlin();
  // An object without members gives no client address, so these logins come from nowhere in
  // particular.
  String Canal = u"{}";
  // Fixed challenge of 48 bytes, shared by the client's and the controller's sides so that a
  // mismatch has to be asked for explicitly.
  TBytes Bloc = TBytes(48, 0x5A);
};

// The login is created as "Élodie", identified as "elodie" and answered as "ÉLODIE". Case and
// accents must count for nothing both in finding the user and in building the client's cipher.
TEST_F(TLoginQuorlin, LeBonMotDePasseAuthentifieLeMauvaisNon) {
  const uint32_t u = NouvelUtilisateur(u"Élodie");
  const TGUID idPasserelle = TGUID::Nouveau();
  TRef<TPasserelleEssai> passerelle(Nouveau<TPasserelleEssai>());
  // The gateway has to be registered before the identification, which already reports to it under
  // this identifier.
  Passerelles->AjouterCallback(idPasserelle, passerelle.Get());

  const TIdentification id = Identifier(u"elodie", GAQ::GAQ_Client, MT::ML_Standard, idPasserelle);
  ASSERT_EQ(id.Resultat, RRL::RRL_LoginOk);
  EXPECT_EQ(id.Ident, Ident(u));
  EXPECT_EQ(id.Genre, 0);
  // The salt and the login mode handed out must be the ones stored with the user. With others the
  // client would hash the right password into a different value and fail.
  const TypeSecretAuthentification secret = Base->Utilisateur()->Get(u).SecretAuthentification;
  EXPECT_EQ(id.Alea.GetEnClair(), secret.GetAlea().GetEnClair());
  EXPECT_EQ(id.ModeLogin, secret.Login.ModeComparaison);
  ASSERT_TRUE(id.Chiffreur);
  EXPECT_EQ(passerelle->Appels, std::vector<String>{u"Identification Ok"});

  // One identification serves the four rows: its cipher can check several answers, and a failure
  // does not spoil it for the next row.
  const struct {
    const char* Cas;
    String MotDePasse;
    TBytes Defi;
    RRL Resultat;
  } table[] = {
      {"bon", u"Secret-42!", Bloc, RRL::RRL_LoginOk},
      {"mauvais", u"secret-42!", Bloc, RRL::RRL_MotDePasseIncorrect},
      {"vide", u"", Bloc, RRL::RRL_MotDePasseIncorrect},
      {"autre défi", u"Secret-42!", TBytes(48, 0x5B), RRL::RRL_MotDePasseIncorrect},
  };
  for (const auto& ligne : table) {
    // Emptied on each turn so the comparison below sees this attempt alone. The subscriber's list
    // is left to grow, hence the size taken before the call and the avant + 1 after it.
    passerelle->Appels.clear();
    const size_t avant = Ecoute.Authentifications.size();
    // In the "autre défi" row the manager is given bytes 0x5B while the answer encrypts bytes
    // 0x5A, so the right password is refused: an answer is good for its own challenge.
    EXPECT_EQ(Manager->AuthentifierUtilisateur(IdClient, Canal, idPasserelle, ML::ML_ModeAdministratif,
                                               MT::ML_Standard, GAQ::GAQ_Client, ligne.Defi,
                                               Reponse(u"ÉLODIE", ligne.MotDePasse, id), id.Chiffreur.Get()),
              ligne.Resultat)
        << ligne.Cas;
    // Failures are reported to the gateway as well as successes, with the label of the result in
    // the text.
    EXPECT_EQ(passerelle->Appels, std::vector<String>{u"Authentification " + LibelleResultatReponseLogin(ligne.Resultat)})
        << ligne.Cas;
    ASSERT_EQ(Ecoute.Authentifications.size(), avant + 1);
    EXPECT_FALSE(Ecoute.Authentifications.back().first) << ligne.Cas;  // through a gateway
  }
  // Without a cipher (identification failed or its cipher expired).
  EXPECT_EQ(Manager->AuthentifierUtilisateur(IdClient, Canal, TGUID(), ML::ML_ModeAdministratif, MT::ML_Standard,
                                             GAQ::GAQ_Client, Bloc, Bloc, nullptr),
            RRL::RRL_MotDePasseIncorrect);
}

// A real user's salt is stored and stays the same. A decoy that was missing, or that changed
// between two calls, would set a refused login apart from an accepted one.
TEST_F(TLoginQuorlin, UnLoginRefuseRecoitToujoursLeMemeSelLeurre) {
  NouvelUtilisateur(u"dupont");
  // A user made without a password.
  const uint32_t sansMotDePasse = EssaiBaseXiUTI::NouvelUtilisateurUTI(Base.get(), u"Nom vide", u"vide");
  // Guards the second half of the test: with a password set, the account would be identified
  // normally and the refusal would not be exercised.
  ASSERT_TRUE(Base->Utilisateur()->Get(sansMotDePasse).SecretAuthentification.EstUnMotDePasseVide());
  const TIdentification inconnu = Identifier(u"durand");
  EXPECT_EQ(inconnu.Resultat, RRL::RRL_LoginInconnu);
  EXPECT_FALSE(inconnu.Chiffreur);
  EXPECT_EQ(inconnu.Ident, 0u);
  // With no user to take a comparison mode from, the default one is returned, so the client still
  // receives something it can use.
  EXPECT_EQ(inconnu.ModeLogin, ModeComparaisonLoginParDefaut());
  EXPECT_TRUE(inconnu.ModeMotDePasse.EstVide());
  const String sel = inconnu.Alea.GetEnClair();
  EXPECT_EQ(sel.size(), 38u);
  // The same on every call and for every way of typing the login; another
  // login gets another.
  EXPECT_EQ(Identifier(u"durand").Alea.GetEnClair(), sel);
  // "DURAND" gets the salt of "durand", so the decoy is derived from the login as compared, not
  // from the characters typed. "durant" differs by one letter and gets another.
  EXPECT_EQ(Identifier(u"DURAND").Alea.GetEnClair(), sel);
  EXPECT_NE(Identifier(u"durant").Alea.GetEnClair(), sel);

  // An account without a password has its own result but, like an unknown login, gets a decoy and
  // no cipher. Without a cipher the authentication answers MotDePasseIncorrect, so such an account
  // cannot be entered with an empty password.
  const TIdentification vide = Identifier(u"vide");
  EXPECT_EQ(vide.Resultat, RRL::RRL_MotDePasseIncorrect);
  EXPECT_FALSE(vide.Chiffreur);
  EXPECT_EQ(vide.Alea.GetEnClair().size(), 38u);
  EXPECT_EQ(Identifier(u"vide").Alea.GetEnClair(), vide.Alea.GetEnClair());
  // Refused identifications report nothing to gateways or subscribers.
  EXPECT_TRUE(Ecoute.Authentifications.empty());
}

// The counter is tied to the login and the address together: the same login from another address,
// or from the same one later, must still pass.
TEST_F(TLoginQuorlin, LesEchecsSuspendentUnLoginDepuisUneAdresse) {
  THorlogeSuspension::Maintenant = 10000000;
  // Three failures are allowed, and the suspension lasts 900000 on the test's clock. The journal
  // is a null reference.
  TRef<TBlacklistageParLogin> suspension(
      Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 3, 900000, 900000, &THorlogeSuspension::Lire));
  Manager = ManagerQuorlin(suspension.Get());
  NouvelUtilisateur(u"martin");
  const String ici = CanalTcp("192.0.2.10"), ailleurs = CanalTcp("198.51.100.20");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Authentifier(u"martin", u"devine", ici), RRL::RRL_MotDePasseIncorrect);
  // Suspended from here, answered as a wrong password even when right.
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", ici), RRL::RRL_MotDePasseIncorrect);
  // Capitals do not open a new count: "MARTIN" is suspended along with "martin".
  EXPECT_EQ(Authentifier(u"MARTIN", u"Secret-42!", ici), RRL::RRL_MotDePasseIncorrect);
  // The owner elsewhere is not locked out.
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", ailleurs), RRL::RRL_LoginOk);
  // After the suspension the right password passes again.
  THorlogeSuspension::Maintenant += 900001;
  // The clock stands 900001 further on, one past the duration of 900000, so the refusals above
  // have lapsed.
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", ici), RRL::RRL_LoginOk);
  // A success forgets the failures.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Authentifier(u"martin", u"devine", ici), RRL::RRL_MotDePasseIncorrect);
  // Comes after two failures, one short of the limit, so it is still judged on its password.
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", ici), RRL::RRL_LoginOk);
  // First failure since that success. Were the two earlier ones still counted, this would be the
  // third and the right password on the next line would be refused.
  EXPECT_EQ(Authentifier(u"martin", u"devine", ici), RRL::RRL_MotDePasseIncorrect);
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", ici), RRL::RRL_LoginOk);
}

// Strangers who used up a login's attempts from many addresses slow it for
// other addresses, not for the controller's own pipe.
TEST_F(TLoginQuorlin, UnLoginRalentiPasseParLeSocketLocal) {
  // The clock is static: when the test above ran in the same process, it left it at 10900001.
  THorlogeSuspension::Maintenant = 10000000;
  TRef<TBlacklistageParLogin> suspension(
      Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(), 3, 900000, 900000, &THorlogeSuspension::Lire));
  Manager = ManagerQuorlin(suspension.Get());
  NouvelUtilisateur(u"martin");
  for (int i = 1; i <= 31; ++i) {
    const std::string adresse = "192.0.2." + std::to_string(i);
    EXPECT_EQ(Authentifier(u"martin", u"devine", CanalTcp(adresse.c_str())), RRL::RRL_MotDePasseIncorrect);
  }
  // The next stranger's attempt is not due, even with the right password.
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", CanalTcp("198.51.100.20")), RRL::RRL_MotDePasseIncorrect);
  // The pipe's description has no address. It is recognised by its type, "namedpipe".
  const String tube = u"{\"type\":\"namedpipe\",\"name\":\"Quorlin\"}";
  // Twice in a row with the clock standing still: the pipe is not made to wait between attempts
  // either.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", tube), RRL::RRL_LoginOk);
  // 30000 is enough here, far less than the 900000 of a suspension: a slowed login is made to wait
  // for its next attempt, not shut out.
  THorlogeSuspension::Maintenant += 30000;
  EXPECT_EQ(Authentifier(u"martin", u"Secret-42!", CanalTcp("198.51.100.20")), RRL::RRL_LoginOk);
}

// An address comes back as raw bytes without its port, 4 for IPv4 and 16 for IPv6, and empty when
// none can be read. Of a repeated member the last one counts: "pipe" then "tcp" gives the address,
// while a good address followed by the number 7 gives none. Members of a nested object are
// ignored, and text after the closing brace voids the whole description.
TEST_F(TLoginQuorlin, LAdresseDuClientEstLueDansLaDescriptionDuCanal) {
  const struct {
    String Canal;
    TBytes Adresse;
  } table[] = {
      {CanalTcp("192.0.2.10"), TBytes{192, 0, 2, 10}},
      {u"{\"type\":\"tcp\",\"remoteaddress\":\"[::1]:4000\"}", [] {
         // ::1 in full: fifteen zero bytes, then 1.
         TBytes b(16, 0);
         b[15] = 1;
         return b;
       }()},
      {u"{\"type\":\"pipe\"}", {}},
      {u"{\"type\":\"pipe\",\"remoteaddress\":\"192.0.2.10:1\",\"type\":\"tcp\"}", TBytes{192, 0, 2, 10}},
      {u"{\"type\":\"tcp\",\"remoteaddress\":\"192.0.2.10:1\",\"remoteaddress\":7}", {}},
      {u"{\"a\":{\"type\":\"tcp\",\"remoteaddress\":\"192.0.2.10:1\"}}", {}},
      {u"{\"type\":\"tcp\",\"remoteaddress\":\"192.0.2.10:1\"} x", {}},
      {u"{}", {}},
      {u"", {}},
      {u"pas du json", {}},
  };
  for (const auto& ligne : table) EXPECT_EQ(AdresseClientDeNomCanal(ligne.Canal), ligne.Adresse) << U8(ligne.Canal);
  // The controller's pipe is its own machine; any other channel without an
  // address is nobody's.
  EXPECT_TRUE(ProvenanceClientDeNomCanal(u"{\"type\":\"namedpipe\"}").SocketLocal);
  // Type "pipe" is not "namedpipe", and an unreadable description is not local either. Taking one
  // for local would let it past the slowing of logins.
  for (const auto& ligne : table) EXPECT_FALSE(ProvenanceClientDeNomCanal(ligne.Canal).SocketLocal) << U8(ligne.Canal);
}

// The members read alone are those a full parse finds, and the reader
// answers for every description a channel gives; for anything it cannot
// answer for (a member that is not a text, not an object, not JSON) it
// leaves the answer to the full parse.
TEST(MembresTexteJson, CommeUneAnalyseComplete) {
  // Six hundred nested arrays stand before "id": the reader must step over a value of great depth
  // and still find the member after it.
  const std::string profond = "{\"x\":" + std::string(600, '[') + std::string(600, ']') + ",\"id\":\"p\"}";
  const struct {
    std::string Json;
    // False means the reader declines, not that the JSON is invalid: {"id":5,"id":"b"} parses
    // well, with "b" kept, yet is left to the full parse.
    bool Lu;  // the reader answers
  } table[] = {
      {"{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"127.0.0.1:4000\",\"remoteaddress\":\"[::1]:50123\","
       "\"id\":\"CN_12\"}", true},
      {" { \"id\" : \"a\\\"b\\\\c\\u00e9\\ud83d\\ude00\\n\" } \n", true},
      {"{}", true},
      {"{\"id\":\"a\",\"id\":\"b\"}", true},  // the last one, as a parse keeps it
      {"{\"id\":5,\"id\":\"b\"}", false},  // left to the full parse
      {"{\"id\":\"a\",\"id\":5}", false},
      {"{\"\\u0069d\":\"x\"}", true},
      {"{\"a\":{\"id\":\"x\",\"type\":1},\"b\":[\"id\",\"y\",{\"id\":2}],\"type\":\"pipe\"}", true},
      {profond, true},
      {"{\"id\":null}", false},
      {"{\"id\":true}", false},
      {"{\"remoteaddress\":-1.5e3}", false},
      {"{\"type\":18446744073709551615}", false},
      {"{\"id\":{}}", false},
      {"{\"id\":[\"x\"]}", false},
      {"{\"autre\":null,\"n\":1,\"t\":false,\"o\":{},\"l\":[]}", true},
      {"", false},
      {"pas du json", false},
      {"[]", false},
      {"[{\"id\":\"x\"}]", false},
      {"\"id\"", false},
      {"5", false},
      {"null", false},
      {"{\"id\":\"x\"} x", false},
      {"{}{}", false},
      {"{\"id\":\"x\"", false},
      {"{\"id\":\"x\",}", false},
      {"{\"id\":\"\\ud800\"}", false},
      {"{\"id\":\"\\q\"}", false},
      {"{\"id\":\"\x01\"}", false},
      {"{\"id\":\"x\"} // note", false},
  };
  for (const auto& ligne : table) {
    // Cut to 80 characters, as the nested row is more than 1200 long.
    SCOPED_TRACE(ligne.Json.substr(0, 80));
    // Made anew for each row, because the reader writes what it found into these entries and a
    // leftover would pass for a result.
    TMembreTexteJson membres[] = {{"id"}, {"type"}, {"remoteaddress"}};
    const bool lu = LireMembresTexteJson(ligne.Json, membres, std::size(membres));
    EXPECT_EQ(lu, ligne.Lu);
    // The last argument turns exceptions off: text that is not JSON gives a discarded value,
    // tested on the next line.
    const TObjetJson complet = TObjetJson::parse(ligne.Json, nullptr, false);
    // Works out whether an answer is permitted at all: the text must be an object in which each
    // member sought is either absent or a text.
    bool attendu = !complet.is_discarded() && complet.is_object();
    for (const TMembreTexteJson& m : membres)
      if (attendu && complet.contains(std::string(m.Nom)) && !complet[std::string(m.Nom)].is_string()) attendu = false;
    if (!lu) continue;  // the full parse answers
    // The check goes one way. An answer from the reader requires that the full parse could give
    // one too, but the reader may decline where the parse succeeds.
    ASSERT_TRUE(attendu);
    for (const TMembreTexteJson& m : membres) {
      SCOPED_TRACE(std::string(m.Nom));
      // An absent member must be reported as not found with an empty value, so "{}" is answered
      // with three absences and not declined.
      EXPECT_EQ(m.Trouve, complet.contains(std::string(m.Nom)));
      EXPECT_EQ(m.Valeur, m.Trouve ? complet[std::string(m.Nom)].get<std::string>() : std::string());
    }
  }
}

// The token is passed by reference and serves as input and output. Of the two flags before the
// text argument, the calls show false, true keeping the token given, true, true replacing it, and
// true, false producing a token with no session behind it.
TEST_F(TLoginQuorlin, GetJetonLoginOuvreLaSessionDuGenreDemande) {
  TypeJetonLogin jeton = TGUID::Nouveau();
  // Copied first, since the call may overwrite jeton.
  const TGUID garde = jeton;
  Manager->GetJetonLogin(TypeGenreSession::gsClientExecutable, TypeProduitQuorlin::PQL_VN, GAQ::GAQ_Client, IdClient,
                         nullptr, SC::DemandeModif, SC::AutoriseConsult, 0, 42, TypeProtocoleLogin::PL_CAS,
                         ML::ML_ModeAdministratif, false, true, u"", TGUID::Nouveau(), jeton);
  EXPECT_EQ(jeton, garde);
  TRef<ISessionUtilisateur> session = Sessions->GetSession(jeton);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetGenreSession(), TypeGenreSession::gsClientExecutable);
  EXPECT_EQ(session->GetInfosQui().Protocole, uint8_t(TypeProtocoleLogin::PL_CAS));
  // The session records the access granted, AutoriseConsult, and not the DemandeModif that was
  // asked for.
  EXPECT_EQ(session->GetInfosQui().Statut, uint8_t(SC::AutoriseConsult));

  Manager->GetJetonLogin(TypeGenreSession::gsClientHttp, TypeProduitQuorlin::PQL_VN, GAQ::GAQ_ServeurHttp, IdClient,
                         nullptr, SC::DemandeModif, SC::AutoriseModif, 0, 42, TypeProtocoleLogin::PL_Quorlin,
                         ML::ML_ModeAdministratif, true, true, u"Espace", TGUID(), jeton);
  // The same variable now names the second session; the first remains reachable through garde.
  EXPECT_NE(jeton, garde);
  ASSERT_TRUE(Sessions->GetSession(jeton));
  EXPECT_EQ(Sessions->GetSession(jeton)->GetGenreSession(), TypeGenreSession::gsClientHttp);

  // A token only: no session.
  TypeJetonLogin seul;
  Manager->GetJetonLogin(TypeGenreSession::gsClientHttp, TypeProduitQuorlin::PQL_VN, GAQ::GAQ_ServeurHttp, IdClient,
                         nullptr, SC::DemandeModif, SC::AutoriseModif, 0, 42, TypeProtocoleLogin::PL_Quorlin,
                         ML::ML_ModeAdministratif, true, false, u"", TGUID(), seul);
  EXPECT_FALSE(seul.EstVide());
  EXPECT_FALSE(Sessions->GetSession(seul));

  // Closing by identifier is enough for the session to be found no more.
  Manager->FermerSessionUtilisateurDId(nullptr, jeton);
  EXPECT_FALSE(Sessions->GetSession(jeton));
}

// The kind of client is checked as well as the status, which must be an access already granted:
// both a request (DemandeModif) and a refusal (NonAutorise) are rejected. A null Message marks the
// row that must not throw.
TEST_F(TLoginQuorlin, RetrouverJetonLoginRefuseCeQuiNEstPasUnClientConnecte) {
  const struct {
    GAQ Genre;
    SC Statut;
    const char16_t* Message;
  } table[] = {
      {GAQ::GAQ_ServeurDonnees, SC::AutoriseModif, u"Erreur interne. Appel à RetrouverJetonLogin (). Non applicable."},
      {GAQ::GAQ_Client, SC::DemandeModif, u"Erreur interne. Mauvais paramètre."},
      {GAQ::GAQ_Client, SC::NonAutorise, u"Erreur interne. Mauvais paramètre."},
      {GAQ::GAQ_Client, SC::AutoriseConsult, nullptr},
  };
  for (const auto& ligne : table) {
    // Declared inside the loop, so it is empty at the start of each row and stays so when nothing
    // is thrown, which is what the null row expects.
    String message;
    try {
      Manager->RetrouverJetonLogin(nullptr, 0, TypeProduitQuorlin::PQL_VN, ligne.Genre, ligne.Statut, 0, 1);
    } catch (const Exception& e) {
      message = e.Message();
    }
    EXPECT_EQ(message, ligne.Message ? String(ligne.Message) : String());
  }
}

} // namespace GestionnaireLoginServeurQuorlinTest

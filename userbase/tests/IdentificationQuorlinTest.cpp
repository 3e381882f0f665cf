/*
 * Checks how a person or a server is recognised at login and how a password is then judged. A
 * client sends a digest of the typed login; the identification manager looks for the user who
 * matches it and returns that user's number and secret, and an unknown login is offered a decoy
 * secret derived from the login and a key. Server services take another path, through memorised
 * login data, and end up as the initial user. Verification is a separate step that takes login and
 * password and adds the question of which users are accepted. The last test covers the source of
 * the decoy key, which has to survive reopening the settings.
 */
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/ContexteExecution.h"
#include "foundation/EntitesSgml.h"
#include "foundation/XMLUtils.h"
#include "userbase/tests/LoginQuorlinEssai.h"

#include <fstream>
#include <regex>

using namespace EssaiLoginQuorlin;

namespace IdentificationQuorlinTest {

using GUA = TypeGenreUtilisateurAutorise;

TEST(HmacSHA256, VecteursDeReference) {
  // RFC 4231, cases 2 (short key) and 6 (key longer than a block).
  EXPECT_EQ(OctetsVersHexa(HmacSHA256(TBytes{'J', 'e', 'f', 'e'},
                                      [] {
                                        // Building the bytes from a std::string leaves out the
                                        // terminating zero that a character array would bring and
                                        // that would change the result.
                                        const std::string m = "what do ya want for nothing?";
                                        return TBytes(m.begin(), m.end());
                                      }()),
                           false),
            u"5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
  const std::string m6 = "Test Using Larger Than Block-Size Key - Hash Key First";
  // The key of 131 bytes exceeds the 64-byte block of SHA-256, so HMAC must hash it first and use
  // the digest as the key. The last argument of OctetsVersHexa asks for lower-case digits, as in
  // the expected text.
  EXPECT_EQ(OctetsVersHexa(HmacSHA256(TBytes(131, 0xaa), TBytes(m6.begin(), m6.end())), false),
            u"60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
}

class TEssaiIdentification : public TEssaiLoginQuorlin {
protected:
  // Builds a new manager on each call, over the same base and key. Equal answers from two calls
  // therefore cannot come from something one manager remembered.
  TRef<TGestionnaireIdentificationQuorlin> Identification() {
    return TRef<TGestionnaireIdentificationQuorlin>(
        Nouveau<TGestionnaireIdentificationQuorlin>(GestionBase.Get(), Cle.Get()));
  }
  // A client request in which only the login digest varies; the other fields are constants that
  // the tests using it do not look at.
  TRef<IInformationsIdentificationUtilisateur> Requete(const TBytes& AEmpreinteLogin) {
    return TRef<IInformationsIdentificationUtilisateur>(Nouveau<TInformationsIdentificationUtilisateurQuorlin>(
        GAQ::GAQ_Client, TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, TBytes{1, 2},
        AEmpreinteLogin, u"{SERVICE}", TypeGenreBaseDemandee::GBD_BasePubliee, u""));
  }
};

TEST_F(TEssaiIdentification, UnUtilisateurEstIdentifieParLEmpreinteDeSonLoginSansCasseNiAccents) {
  // The stored login has a capital and an accent, so "elodie" can match only if both are folded.
  // The second user is there so that a match is a choice and not the only possibility.
  const uint32_t elodie = NouvelUtilisateur(u"Élodie");
  NouvelUtilisateur(u"Martin");
  TLogueurCompletServeurMethodeStandardQuorlin logueur(GestionBase.Get(), Cle.Get());
  for (const String& saisi : std::initializer_list<String>{u"elodie", u"ÉLODIE", u"Élodie"}) {
    // The outputs start with values other than the expected ones, so a call that returned true
    // without filling them would be noticed.
    TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_ServeurDonnees;
    uint32_t demandee = 0, publiee = 0;
    String identite;
    TypeSecretAuthentification secret;
    RRL resultat = RRL::RRL_LoginInconnu;
    ASSERT_TRUE(logueur.IdentifierUtilisateur(GAQ::GAQ_ServeurDonnees, {}, EmpreinteLoginClient(saisi),
                                              TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard,
                                              u"", TypeGenreBaseDemandee::GBD_BasePubliee, u"", genre, demandee,
                                              publiee, identite, secret, resultat))
        << U8(saisi);
    EXPECT_EQ(genre, TypeGenreUtilisateur::GU_BaseUti);
    // The person belongs to the published base, which is also the one requested, so both
    // identifiers are the same.
    EXPECT_EQ(demandee, Ident(elodie));
    EXPECT_EQ(publiee, Ident(elodie));
    EXPECT_EQ(resultat, RRL::RRL_LoginOk);
    // The text ends with the login as stored, "Élodie", whichever of the three forms was typed.
    EXPECT_EQ(identite, Base->Utilisateur()->GetLibelleUtilisateur(elodie, 5) + u" (Élodie)");
    // Shows that the secret handed out is the real one of this user and not a decoy.
    EXPECT_TRUE(secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Secret-42!")));
  }
}

TEST_F(TEssaiIdentification, UnLoginInconnuRecoitUnLeurreStableQuiNeCorrespondAAucunMotDePasse) {
  const uint32_t connu = NouvelUtilisateur(u"dupont");
  TRef<TGestionnaireIdentificationQuorlin> identification = Identification();
  // An unknown login is not an exception: Identifier returns null and the caller has to ask for
  // the decoy separately.
  EXPECT_FALSE(identification->Identifier(Requete(EmpreinteLoginClient(u"durand")).Get()));

  const TypeSecretAuthentification leurre = identification->GetSecretLeurre(EmpreinteLoginClient(u"durand"));
  const String alea = leurre.GetAlea().GetEnClair();
  // The same form as a real user's salt: a braced GUID in capitals.
  const std::regex guid("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
  EXPECT_TRUE(std::regex_match(U8(alea), guid)) << U8(alea);
  EXPECT_TRUE(std::regex_match(U8(Base->Utilisateur()->Get(connu).SecretAuthentification.GetAlea().GetEnClair()), guid));
  // The decoy carries no comparison options and claims to have a password, so it does not stand
  // out as an account without one.
  EXPECT_TRUE(leurre.GetModeComparaisonMotDePasse().EstVide());
  EXPECT_TRUE(leurre.EstUnMotDePasseNonVide());
  // 64 characters is the length of 32 bytes written in hexadecimal.
  EXPECT_EQ(leurre.GetEmpreinteMotDePasse().GetEnClair().size(), 64u);

  // Every try, every manager with the same key, the folded forms of the login.
  for (const String& saisi : std::initializer_list<String>{u"durand", u"DURAND", u"Durand"})
    EXPECT_EQ(Identification()->GetSecretLeurre(EmpreinteLoginClient(saisi)).GetAlea().GetEnClair(), alea);
  // One letter of difference in the login is enough to give another salt, so the decoy depends on
  // the whole login and is not one constant for everybody.
  EXPECT_NE(identification->GetSecretLeurre(EmpreinteLoginClient(u"durant")).GetAlea().GetEnClair(), alea);
  // The same login under another key also gives another salt. This is why the key has to be kept
  // from one run to the next, as the last test of the file checks.
  TRef<TGestionnaireIdentificationQuorlin> autreCle(
      Nouveau<TGestionnaireIdentificationQuorlin>(GestionBase.Get(), TRef<TSourceCleFixe>(Nouveau<TSourceCleFixe>(8)).Get()));
  EXPECT_NE(autreCle->GetSecretLeurre(EmpreinteLoginClient(u"durand")).GetAlea().GetEnClair(), alea);

  // The salt and the login itself are among the tries, as they are the values at hand that a decoy
  // digest might have been built from by mistake.
  for (const String& essai : std::initializer_list<String>{u"", u"Secret-42!", alea, u"durand", u"◌◌◌◌◌"})
    EXPECT_FALSE(leurre.VerifierMotDePasse(TypeMotDePasseOffusque::Create(essai))) << U8(essai);
  // The login challenge made from the decoy, as for a known user, is opened
  // by no client, whatever password it was typed with.
  TRef<IChiffreur> controleur = CreerChiffreurDefiAuthentification(
      leurre.Login, leurre.GetModeComparaisonMotDePasse(), leurre.GetEmpreinteMotDePasse());
  // Any fixed content will do, since the test only asks whether a client can get these same 16
  // bytes back.
  const TBytes defi(16, 9);
  const TBytes defiChiffre = controleur->Chiffrer(defi);
  for (const String& essai : std::initializer_list<String>{u"", u"Secret-42!", u"durand"}) {
    // Follows what a client does: it computes the password digest from the typed text and the salt
    // it was given, here the decoy's, and derives its cipher from that.
    TRef<IChiffreur> client = CreerChiffreurDefiAuthentification(
        TypeLoginOffusque::Create(u"durand"), {},
        TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(essai, alea, false)));
    TBytes clair;
    // Decryption with a wrong key may still report success with meaningless bytes, so the
    // challenge counts as opened only if the call succeeds and the text is the original.
    EXPECT_FALSE(client->TenterDechiffrer(defiChiffre, clair) && clair == defi) << U8(essai);
  }

  // Through the complete logger: no identification, the outputs untouched,
  // then the decoy.
  TLogueurCompletClientModeAdministratifQuorlin logueur(GestionBase.Get(), false, nullptr, Cle.Get());
  TypeGenreUtilisateur genre = TypeGenreUtilisateur::GU_ServeurDonnees;
  // Recognisable values placed beforehand show, after the failed call, that the outputs were left
  // alone.
  uint32_t demandee = 77, publiee = 78;
  String identite = u"avant";
  TypeSecretAuthentification secret;
  RRL resultat = RRL::RRL_LoginInconnu;
  EXPECT_FALSE(logueur.IdentifierUtilisateur(GAQ::GAQ_Client, {}, EmpreinteLoginClient(u"durand"),
                                             TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard,
                                             u"", TypeGenreBaseDemandee::GBD_BasePubliee, u"", genre, demandee,
                                             publiee, identite, secret, resultat));
  EXPECT_EQ(genre, TypeGenreUtilisateur::GU_ServeurDonnees);
  EXPECT_EQ(demandee, 77u);
  EXPECT_EQ(identite, u"avant");
  TypeSecretAuthentification offert;
  ASSERT_TRUE(logueur.GetSecretLeurre(EmpreinteLoginClient(u"durand"), offert));
  // The logger and the manager must agree on the decoy, since both are given the same key. A salt
  // that differed by path would reveal that the login is unknown.
  EXPECT_EQ(offert.GetAlea().GetEnClair(), alea);
  // Servers' service logins are no people: no decoy there.
  TLogueurCompletServeurMethodeAutomatiqueQuorlin automatique(GestionBase.Get(), Memorisation.Get());
  EXPECT_FALSE(automatique.GetSecretLeurre(EmpreinteLoginClient(u"durand"), offert));
}

TEST_F(TEssaiIdentification, RequetesEtEmpreintesInvalides) {
  TRef<TGestionnaireIdentificationQuorlin> identification = Identification();
  // Six arbitrary bytes are no valid login digest. Identification and decoy both raise in that
  // case: a malformed request is not treated as an unknown login.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { identification->Identifier(Requete(TBytes{1, 2, 3, 4, 5, 6}).Get()); }),
            u"Erreur de déssoffuscation.");
  EXPECT_EQ(QuorlinTest::MessageDe([&] { identification->GetSecretLeurre(TBytes{1, 2, 3, 4, 5, 6}); }),
            u"Erreur de déssoffuscation.");
  // The request is first asked for its interface, so null ends in a cast error and not in a null
  // result.
  EXPECT_THROW(identification->Identifier(nullptr), EIntfCastError);
  TRef<IResultatIdentification> r;
  // Neither manager supports this second form of identification, and each raises with its own
  // class and method name as the message.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { identification->Identifier2(r, {}, nullptr); }),
            u"TGestionnaireIdentificationQuorlin.Identifier2");
  TRef<TGestionnaireIdentificationQuorlinAutomatique> automatique(
      Nouveau<TGestionnaireIdentificationQuorlinAutomatique>(GestionBase.Get(), Memorisation.Get(), 0));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { automatique->Identifier2(r, {}, nullptr); }),
            u"TGestionnaireIdentificationQuorlinAutomatique.Identifier2");
}

TEST_F(TEssaiIdentification, UnServeurSeConnecteAutomatiquementCommeUtilisateurInitial) {
  const TypeLoginOffusque login = TypeLoginOffusque::Create(u"service-lycee");
  // The digest is computed with an empty salt and memorised in that form; the clear password "pw"
  // is not used again.
  const TypeMotDePasseOffusque empreinte = TypeMotDePasseOffusque::Create(CalculerEmpreinteMotDePasse(u"pw", u"", false));
  Memorisation->MemoriserInfosLoginServeurDonnees(u"{SERVICE}", login, empreinte);
  // Same login and digest as the data server's, so only the kind of service can explain a
  // difference between the two lookups.
  Memorisation->MemoriserInfosLoginServeurSecondaire(u"{SECONDAIRE}", login, empreinte);
  // AGenre selects which memorised list is searched: 0 for data servers, 1 for secondary servers.
  // The request itself is the same for both kinds apart from the service name.
  auto identifier = [&](int32_t AGenre, const String& AService) {
    TRef<TGestionnaireIdentificationQuorlinAutomatique> g(
        Nouveau<TGestionnaireIdentificationQuorlinAutomatique>(GestionBase.Get(), Memorisation.Get(), AGenre));
    TRef<IInformationsIdentificationUtilisateur> requete(Nouveau<TInformationsIdentificationUtilisateurQuorlin>(
        GAQ::GAQ_ServeurDonnees, TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_ServiceAuto, TBytes{},
        EmpreinteLoginClient(u"service-lycee"), AService, TypeGenreBaseDemandee::GBD_BasePubliee, u""));
    // Supports on a null result gives null as well, so the callers can test the returned reference
    // for both failure and a wrong type.
    return Supports<IResultatIdentificationQuorlin>(g->Identifier(requete.Get()));
  };
  // Known service, but no initial user yet: nil, not a failure.
  EXPECT_FALSE(identifier(0, u"{SERVICE}"));
  const uint32_t initial = NouvelUtilisateur(u"admin");
  // From here on the lookups can succeed; the same request with "{SERVICE}" gave null before this
  // call.
  Base->Utilisateur()->DefinirUtilisateurInitial(initial);
  EXPECT_FALSE(identifier(0, u"{INCONNU}"));
  EXPECT_FALSE(identifier(0, u"{SECONDAIRE}"));  // another kind's service
  // Each kind is paired with the service memorised for it, and both must lead to the same initial
  // user.
  for (auto [genre, service] : {std::pair{0, u"{SERVICE}"}, std::pair{1, u"{SECONDAIRE}"}}) {
    TRef<IResultatIdentificationQuorlin> r = identifier(genre, service);
    ASSERT_TRUE(r) << genre;
    EXPECT_EQ(r->GetIdentUtilisateurBasePubliee(), Ident(initial));
    EXPECT_EQ(r->GetIdentUtilisateurBaseDemandee(), Ident(initial));
    EXPECT_EQ(r->GetResultatReponseLogin(), RRL::RRL_LoginOk);
    // The label is that of the initial user, but the login shown in parentheses is the service's.
    EXPECT_EQ(r->GetStrIdentiteClient(), Base->Utilisateur()->GetLibelleUtilisateur(initial, 5) + u" (service-lycee)");
    // The returned secret is built from the memorised data: it holds the service's digest and
    // login, not the password or login of the user "admin" on whose behalf the server connects.
    EXPECT_TRUE(r->GetSecretAuth().VerifierAvecEmpreinteMotDePasse(empreinte));
    EXPECT_TRUE(r->GetSecretAuth().Login.MemeValeurQue(login));
  }
  // The earlier calls have already been recorded in this list. It is emptied so that the last
  // check proves that a kind outside 0 and 1 is rejected before any lookup is made.
  Memorisation->Recherches.clear();
  TRef<TGestionnaireIdentificationQuorlinAutomatique> g(
      Nouveau<TGestionnaireIdentificationQuorlinAutomatique>(GestionBase.Get(), Memorisation.Get(), 2));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { g->Identifier(Requete(EmpreinteLoginClient(u"x")).Get()); }),
            u"On ne peut pas arriver ici");
  EXPECT_TRUE(Memorisation->Recherches.empty());
}

TEST_F(TEssaiIdentification, LaVerificationDuLoginEtDuMotDePasseSelonLesUtilisateursAcceptes) {
  const uint32_t simple = NouvelUtilisateur(u"simple");
  // The functions decide who is a potential administrator or super-administrator; the rights on a
  // particular server come from the assignments made further down. "modif" has the same functions
  // as "admin" and differs only by its group.
  const uint32_t admin = NouvelUtilisateur(u"admin", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
  const uint32_t modif = NouvelUtilisateur(u"modif", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
  const uint32_t spr =
      NouvelUtilisateur(u"spr", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur});
  const uint32_t projete = NouvelUtilisateur(u"projete");
  {
    TypeUtilisateur u = Base->Utilisateur()->Get(projete);
    u.SecretAuthentification.Convertir(TypeLoginOffusque::Create(u"projete"),
                                       [] {
                                         // The comparison options travel with the password object,
                                         // so they must be set before Convertir receives it. They
                                         // make case and accents irrelevant, which is why "ete" is
                                         // accepted for "ÉTÉ" in the table below.
                                         TypeMotDePasseOffusque m = TypeMotDePasseOffusque::Create(u"ÉTÉ");
                                         m.ModeComparaison = TCompareOptions({TCompareOption::coIgnoreCase,
                                                                              TCompareOption::coIgnoreNonSpace});
                                         return m;
                                       }(),
                                       true, false, 0, 12);
    // The secret was changed on a local copy and takes effect for the verification only once the
    // article is written back.
    Base->Utilisateur()->ModifierArticle(projete, u);
  }
  Affecter(admin, GA::GA_Admin);
  Affecter(modif, GA::GA_Modif);

  // The context tells the verification which server is meant, by its GUID. The first one names the
  // fixture's server, the second a GUID that the test expects no server to have.
  TRef<IContexteExecution> contexteConnu(
      Nouveau<TContexteExecution>(0, Base->ServeurDonnees()->Get(Serveur).GUID));
  TRef<IContexteExecution> contexteInconnu(Nouveau<TContexteExecution>(0, u"{00000000-0000-0000-0000-000000000009}"));
  // One row per verification. An unknown user or a login that is not the user's gives
  // RRL_LoginInconnu even with the right password, and a wrong or empty password gives
  // RRL_MotDePasseIncorrect. RRL_DroitsInsuffisants is expected where login and password are right
  // but the user is not among those accepted.
  const struct {
    const char* Cas;
    uint32_t Utilisateur;
    String Login, MotDePasse;
    GUA Acceptes;
    // A plain pointer that owns nothing: the two context references above have to outlive the
    // table.
    IContexteExecution* Contexte;
    RRL Attendu;
  } cas[] = {
      {"bon", simple, u"simple", u"Secret-42!", GUA::GUA_Tous, nullptr, RRL::RRL_LoginOk},
      {"login en capitales", simple, u"SIMPLE", u"Secret-42!", GUA::GUA_Tous, nullptr, RRL::RRL_LoginOk},
      {"mauvais mot de passe", simple, u"simple", u"secret-42!", GUA::GUA_Tous, nullptr, RRL::RRL_MotDePasseIncorrect},
      {"mot de passe vide", simple, u"simple", u"", GUA::GUA_Tous, nullptr, RRL::RRL_MotDePasseIncorrect},
      {"autre login", simple, u"admin", u"Secret-42!", GUA::GUA_Tous, nullptr, RRL::RRL_LoginInconnu},
      {"utilisateur inconnu", 0, u"simple", u"Secret-42!", GUA::GUA_Tous, nullptr, RRL::RRL_LoginInconnu},
      {"mot de passe projeté plié", projete, u"projete", u"ete", GUA::GUA_Tous, nullptr, RRL::RRL_LoginOk},
      {"non administrateur", simple, u"simple", u"Secret-42!", GUA::GUA_AdminsPotentiels, nullptr,
       RRL::RRL_DroitsInsuffisants},
      {"administrateur potentiel", admin, u"admin", u"Secret-42!", GUA::GUA_AdminsPotentiels, nullptr,
       RRL::RRL_LoginOk},
      {"pas super administrateur", admin, u"admin", u"Secret-42!", GUA::GUA_SuperAdministrateur, nullptr,
       RRL::RRL_DroitsInsuffisants},
      {"super administrateur", spr, u"spr", u"Secret-42!", GUA::GUA_SuperAdministrateur, nullptr, RRL::RRL_LoginOk},
      {"serveur sans contexte", modif, u"modif", u"Secret-42!", GUA::GUA_AdminDuServeur, nullptr, RRL::RRL_LoginOk},
      {"serveur sans contexte non admin", simple, u"simple", u"Secret-42!", GUA::GUA_AdminDuServeur, nullptr,
       RRL::RRL_DroitsInsuffisants},
      {"administrateur du serveur", admin, u"admin", u"Secret-42!", GUA::GUA_AdminDuServeur, contexteConnu.Get(),
       RRL::RRL_LoginOk},
      {"groupe modification", modif, u"modif", u"Secret-42!", GUA::GUA_AdminDuServeur, contexteConnu.Get(),
       RRL::RRL_DroitsInsuffisants},
      {"serveur inconnu", admin, u"admin", u"Secret-42!", GUA::GUA_AdminDuServeur, contexteInconnu.Get(),
       RRL::RRL_DroitsInsuffisants},
      {"genre hors liste", spr, u"spr", u"Secret-42!", static_cast<GUA>(9), nullptr, RRL::RRL_DroitsInsuffisants},
  };
  // The rows for GUA_AdminDuServeur depend on the context. "modif" passes without one, being a
  // potential administrator, but is refused once the server is known, because its group there has
  // only GA_Modif. With an unknown server even "admin" is refused. A kind outside the enumeration
  // refuses everybody, here a super-administrator.
  for (const auto& c : cas) {
    TRef<TGestionnaireVerificationQuorlin> verification(
        Nouveau<TGestionnaireVerificationQuorlin>(GestionBase.Get(), c.Contexte));
    // Zero in the user column means no such user; it is replaced by an identifier that none of the
    // created users has.
    TRef<IInformationsVerificationUtilisateurQuorlin> requete(Nouveau<TInformationsVerificationUtilisateurQuorlin>(
        GAQ::GAQ_ServeurDonnees, c.Acceptes, c.Utilisateur ? Ident(c.Utilisateur) : 999999,
        TypeLoginOffusque::Create(c.Login), TypeMotDePasseOffusque::Create(c.MotDePasse)));
    EXPECT_EQ(verification->Verifier(requete.Get())->GetResultatReponseLogin(), c.Attendu) << c.Cas;
  }
  TRef<TGestionnaireVerificationQuorlin> verification(
      Nouveau<TGestionnaireVerificationQuorlin>(GestionBase.Get(), nullptr));
  // An identification request is not a verification request; the manager raises on the failed cast
  // and gives no login answer.
  EXPECT_THROW(verification->Verifier(Requete(EmpreinteLoginClient(u"simple")).Get()), EIntfCastError);
}

TEST(SourceCleLeurreIdentification, LaCleEstTireeUneFoisPuisRelueDesParametres) {
  QuorlinTest::TDossierTemporaire dossier;
  const std::filesystem::path fichier = dossier.Chemin() / "controleur.xcfg";
  // Each call opens the same settings file through a new object, as a new start of the program
  // would, so a key found again must have come from the file.
  auto ouvrir = [&] {
    return TRef<TPersistanceParametresApplicatif>(
        Nouveau<TPersistanceParametresApplicatif>(U(fichier.string()), nullptr, u"1.0.0.0"));
  };
  TBytes cle;
  {
    // The source lives in its own block and is released before the file is read below.
    TRef<TSourceCleLeurreIdentification> source(Nouveau<TSourceCleLeurreIdentification>(ouvrir().Get()));
    cle = source->GetCle();
    ASSERT_EQ(cle.size(), 32u);
    // Asking twice gives the same key: it is drawn at the first need and then kept.
    EXPECT_EQ(source->GetCle(), cle);
  }
  std::ifstream f(fichier);
  const std::string contenu{std::istreambuf_iterator<char>(f), {}};
  EXPECT_NE(contenu.find("CleLeurreIdentification"), std::string::npos);
  EXPECT_EQ(contenu.find(U8(OctetsVersHexa(cle, true))), std::string::npos) << "the key is kept scrambled";
  EXPECT_EQ(TRef<TSourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(ouvrir().Get()))->GetCle(),
            cle);

  // A damaged key is replaced, and the new one kept.
  {
    TRef<TPersistanceParametresApplicatif> p = ouvrir();
    TNoeudXml section = p->AjouterNoeud(TSourceCleLeurreIdentification::NomSection, 1, true);
    TXMLUtils::AjouterNoeudTexte(section, TSourceCleLeurreIdentification::NomElementCle,
                                 OctetsVersHexa(ObfusquerOctets(TBytes(5, 1)), true));
    // Without this write the next opening would still find the first key, and the comparison below
    // would fail.
    ASSERT_TRUE(p->EcrireFichier());
  }
  const TBytes nouvelle = TRef<TSourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(ouvrir().Get()))->GetCle();
  EXPECT_EQ(nouvelle.size(), 32u);
  EXPECT_NE(nouvelle, cle);
  // Reading again through another opening shows that the replacement was written to the file and
  // not only held in memory.
  EXPECT_EQ(TRef<TSourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(ouvrir().Get()))->GetCle(),
            nouvelle);

  // Without settings: a key of the process, drawn anew.
  const TBytes a = TRef<TSourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(nullptr))->GetCle();
  const TBytes b = TRef<TSourceCleLeurreIdentification>(Nouveau<TSourceCleLeurreIdentification>(nullptr))->GetCle();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_NE(a, b);
}

} // namespace IdentificationQuorlinTest

// The end of every login: the access granted, the session made, the
// gateway and the subscribers told, a new reconnection token every time.
#include "login/tests/LoginEssai.h"

using namespace EssaiLogin;

namespace GestionnaireLoginServeurTest {

using DJ = TypeDemandeJeton;

// The manager is a member and so is rebuilt for each test, after the base fixture whose services
// it works with.
class TLoguer : public TEssaiLogin {
protected:
  TRef<TGestionnaireLoginServeurQuorlin> Manager = ManagerQuorlin();
};

// Walks through requests that all succeed and follows each one into the places that must agree on
// it: the status returned, the session's record, the reconnection token and the event sent to
// subscribers.
TEST_F(TLoguer, LeStatutAccordeLaSessionLesEvenementsEtLeNouveauJeton) {
  std::map<GA, uint32_t> utilisateurs;
  // One user per access group, so a row picks its rights by picking its user.
  for (GA a : {GA::GA_Admin, GA::GA_Modif, GA::GA_ModifRestreinte, GA::GA_Consult}) {
    utilisateurs[a] = NouvelUtilisateur(u"u-" + NomValeur(a));
    Affecter(utilisateurs[a], a);
  }
  // Server 0 is the controller itself, where any request passes the logger.
  const struct {
    // With DJ_Non the status asked for does not limit the result: a modification user asking for
    // consultation gets AutoriseModif, while under DJ_Oui the same request gives AutoriseConsult.
    // DemandeAutomatique gives the most the group allows, so GA_Admin gets AutoriseModif and
    // GA_ModifRestreinte its restricted form. Against server 0 the group does not count: automatic
    // gives consultation even to an administrator, and a guest request gives modification to a
    // consultation user.
    DJ Demande;
    SC Statut;
    GA Groupe;
    bool SurServeur;
    SC Accorde;
  } table[] = {
      {DJ::DJ_Non, SC::DemandeConsult, GA::GA_Modif, true, SC::AutoriseModif},
      {DJ::DJ_Oui, SC::DemandeConsult, GA::GA_Modif, true, SC::AutoriseConsult},
      {DJ::DJ_Forcee, SC::DemandeConsult, GA::GA_Consult, true, SC::AutoriseConsult},
      {DJ::DJ_Oui, SC::DemandeModifRestreinte, GA::GA_ModifRestreinte, true, SC::AutoriseModifRestreinte},
      {DJ::DJ_Oui, SC::DemandeModif, GA::GA_Admin, true, SC::AutoriseModif},
      {DJ::DJ_Oui, SC::DemandeAutomatique, GA::GA_Admin, true, SC::AutoriseModif},
      {DJ::DJ_Oui, SC::DemandeAutomatique, GA::GA_Modif, true, SC::AutoriseModif},
      {DJ::DJ_Oui, SC::DemandeAutomatique, GA::GA_ModifRestreinte, true, SC::AutoriseModifRestreinte},
      {DJ::DJ_Forcee, SC::DemandeAutomatique, GA::GA_Consult, true, SC::AutoriseConsult},
      {DJ::DJ_Oui, SC::DemandeAutomatique, GA::GA_Admin, false, SC::AutoriseConsult},
      {DJ::DJ_Oui, SC::DemandeInvite, GA::GA_Consult, false, SC::AutoriseModif},
      {DJ::DJ_Oui, SC::DemandeAdmin, GA::GA_Consult, false, SC::AutoriseModif},
  };
  for (const auto& ligne : table) {
    // Rows differ by these four values alone, so a failure message needs them all to name its row.
    const std::string cas = U8(NomValeur(ligne.Statut) + u" " + NomValeur(ligne.Groupe)) + " " +
                            std::to_string(int(ligne.Demande)) + (ligne.SurServeur ? " serveur" : "");
    // Events pile up over the rows. The count before the login lets the check below demand exactly
    // one more.
    const size_t evenements = Ecoute.Logins.size();
    const uint32_t ident = Ident(utilisateurs[ligne.Groupe]);
    const TLogin r = Loguer(*Manager, ident, ligne.SurServeur ? IdentServeur() : 0, ligne.Statut, ligne.Demande,
                            TGUID(), GAQ::GAQ_Client, MT::ML_Standard, u"{00000000-0000-0000-0000-000000000001}");
    ASSERT_EQ(r.Resultat, RRL::RRL_LoginOk) << cas;
    EXPECT_EQ(r.Statut, ligne.Accorde) << cas;
    TRef<ISessionUtilisateur> session = Sessions->GetSession(r.Jeton);
    ASSERT_TRUE(session) << cas;
    const TypeInfosQuiSession qui = session->GetInfosQui();
    EXPECT_EQ(qui.Protocole, uint8_t(TypeProtocoleLogin::PL_Quorlin)) << cas;
    EXPECT_EQ(qui.Statut, uint8_t(ligne.Accorde)) << cas;
    EXPECT_EQ(qui.IdentUtilisateur, ident) << cas;
    EXPECT_EQ(session->GetIdInterlocuteur(), IdClient) << cas;
    // The new token is the session's reconnection token.
    TGUID token;
    // The token returned is the text form of a GUID; reading it back allows the comparison with
    // the session's own value.
    ASSERT_TRUE(TGUID::Lire(r.Token.GetEnClair(), token)) << cas;
    // This equality is what lets the token lead back to the session later.
    EXPECT_EQ(session->GetJetonReconnexion(), token) << cas;
    ASSERT_EQ(Ecoute.Logins.size(), evenements + 1) << cas;
    EXPECT_EQ(Ecoute.Logins.back().IdSession, r.Jeton) << cas;
    EXPECT_EQ(Ecoute.Logins.back().IdInterlocuteur, IdClient) << cas;
    EXPECT_EQ(Ecoute.Logins.back().Statut, ligne.Accorde) << cas;
    EXPECT_EQ(Ecoute.Logins.back().Resultat, RRL::RRL_LoginOk) << cas;
  }
  // Every trace line of a login is indented inside its opening and closing.
  EXPECT_EQ(Journal->Indentation, 0u);
  // rfind with position 0 can match at the very start and nowhere else, so a result of 0 means
  // "begins with". The opening and closing lines therefore stand without indentation.
  EXPECT_EQ(Journal->Lignes.front().rfind(u"TGestionnaireLoginServeur.Loguer (AIdInterlocuteurSource=", 0), 0u);
  EXPECT_EQ(Journal->Lignes.back().rfind(u"TGestionnaireLoginServeur.Loguer () Result=Ok (AStatutObtenu=", 0), 0u);
}

// A refusal still goes through the whole ending of a login: status, token, subscribers and gateway
// are all dealt with, and just the session is missing.
TEST_F(TLoguer, UnRefusNOuvreRienMaisRemplaceLeJetonEtPrevientPasserelleEtAbonnes) {
  const uint32_t desactive = NouvelUtilisateur(u"desactive");
  // Given full rights before being disabled, so the refusal cannot be put down to missing access.
  Affecter(desactive, GA::GA_Admin);
  Desactiver(desactive);
  const TGUID idPasserelle = TGUID::Nouveau();
  TRef<TPasserelleEssai> passerelle(Nouveau<TPasserelleEssai>());
  Passerelles->AjouterCallback(idPasserelle, passerelle.Get());

  // The first and third rows use the same disabled user. With a client kind that has no logger the
  // result is LoginInconnu, not UtilisateurDesactive: the account's state is not what decides
  // there.
  const struct {
    const char* Cas;
    uint32_t Ident;
    GAQ Genre;
    RRL Resultat;
  } table[] = {
      {"désactivé", Ident(desactive), GAQ::GAQ_Client, RRL::RRL_UtilisateurDesactive},
      {"inconnu de la base", 999999, GAQ::GAQ_Client, RRL::RRL_LoginInconnu},
      {"sans logueur", Ident(desactive), GAQ::GAQ_Monoposte, RRL::RRL_LoginInconnu},
  };
  // Already a well-formed GUID, so the token coming back has to be compared with it to show it was
  // replaced and not just passed through.
  const String entree = u"{0A0B0C0D-0000-0000-0000-000000000002}";
  for (const auto& ligne : table) {
    const TLogin r = Loguer(*Manager, ligne.Ident, IdentServeur(), SC::DemandeModif, DJ::DJ_Oui, TGUID(), ligne.Genre,
                            MT::ML_Standard, entree, idPasserelle);
    EXPECT_EQ(r.Resultat, ligne.Resultat) << ligne.Cas;
    EXPECT_EQ(r.Statut, SC::NonAutorise) << ligne.Cas;
    // Counted over the whole manager, so a session left by an earlier row would show here too.
    EXPECT_EQ(Sessions->NbSessionsActives(), 0u) << ligne.Cas;
    TGUID token;
    EXPECT_TRUE(TGUID::Lire(r.Token.GetEnClair(), token)) << ligne.Cas;
    EXPECT_NE(r.Token.GetEnClair(), entree) << ligne.Cas;
    ASSERT_FALSE(Ecoute.Logins.empty());
    EXPECT_TRUE(Ecoute.Logins.back().IdSession.EstVide()) << ligne.Cas;
    EXPECT_EQ(Ecoute.Logins.back().Resultat, ligne.Resultat) << ligne.Cas;
    // The gateway hears the refusal, the token as it came and the new one.
    ASSERT_FALSE(passerelle->Logins.empty());
    EXPECT_EQ(passerelle->Logins.back().StatutObtenu, SC::NonAutorise) << ligne.Cas;
    // The gateway needs both values: the token received tells it which one has been given up,
    // IdReconnexion which one takes its place.
    EXPECT_EQ(passerelle->Logins.back().TokenRecu, entree) << ligne.Cas;
    EXPECT_EQ(passerelle->Logins.back().IdReconnexion, token) << ligne.Cas;
    EXPECT_EQ(passerelle->Logins.back().Protocole, TypeProtocoleLogin::PL_Quorlin) << ligne.Cas;
  }
  // One call per row: a refused login is reported once, not once per step.
  EXPECT_EQ(passerelle->Logins.size(), std::size(table));
  EXPECT_TRUE(Ecoute.Absences.empty());
}

// A gateway that cannot be found must not block the client behind it: the absence is reported and
// the login runs to its end.
TEST_F(TLoguer, UnePasserelleInconnueEstSignaleeAbsenteEtLeLoginSePoursuit) {
  // In no access group, which is enough since the login is for server 0.
  const uint32_t u = NouvelUtilisateur(u"relaye");
  const TGUID inconnue = TGUID::Nouveau();
  const TLogin r = Loguer(*Manager, Ident(u), 0, SC::DemandeModif, DJ::DJ_Oui, TGUID(), GAQ::GAQ_Client,
                          MT::ML_Standard, u"", inconnue);
  EXPECT_EQ(r.Resultat, RRL::RRL_LoginOk);
  ASSERT_EQ(Ecoute.Absences.size(), 1u);
  EXPECT_EQ(Ecoute.Absences[0], inconnue);
  // A direct client (empty gateway) is no absence.
  Loguer(*Manager, Ident(u), 0);
  // Still the one absence from before: an empty gateway identifier means that there is none to
  // look for.
  EXPECT_EQ(Ecoute.Absences.size(), 1u);
}

// A client may propose the identifier of its next session. It is adopted when no session bears it,
// and passed over in favour of a new one when it belongs to someone else.
TEST_F(TLoguer, LeJetonDeReloginDevientLIdentifiantSaufSIlEstAUnAutre) {
  const uint32_t a = NouvelUtilisateur(u"alice"), b = NouvelUtilisateur(u"bruno");
  // With no identifier proposed, one is generated.
  const TLogin libre = Loguer(*Manager, Ident(a), 0);
  EXPECT_FALSE(libre.Jeton.EstVide());

  const TGUID choisi = TGUID::Nouveau();
  const TLogin garde = Loguer(*Manager, Ident(b), 0, SC::DemandeModif, DJ::DJ_Oui, choisi);
  EXPECT_EQ(garde.Jeton, choisi);
  ASSERT_TRUE(Sessions->GetSession(choisi));

  // Alice names Bruno's open session: she gets a session of her own and
  // Bruno keeps his.
  const TLogin usurpe = Loguer(*Manager, Ident(a), 0, SC::DemandeModif, DJ::DJ_Oui, choisi);
  EXPECT_EQ(usurpe.Resultat, RRL::RRL_LoginOk);
  // The clash is not reported as an error: Alice's login succeeds, and the different identifier is
  // her sole sign of it.
  EXPECT_NE(usurpe.Jeton, choisi);
  ASSERT_TRUE(Sessions->GetSession(choisi));
  EXPECT_EQ(Sessions->GetSession(choisi)->GetInfosQui().IdentUtilisateur, Ident(b));
  // Both sessions are read again at the end, because an overwritten one would still exist under
  // its identifier but with the wrong user.
  EXPECT_EQ(Sessions->GetSession(usurpe.Jeton)->GetInfosQui().IdentUtilisateur, Ident(a));
}

TEST_F(TLoguer, UnReloginSansSessionGeleeEchoueEtLaisseLeJournalEnOrdre) {
  // Despite its name, jeton is a manager. It shares the fixture's journal and sessions, so what it
  // does can be checked through them.
  TRef<TGestionnaireLoginServeurParTokenRoduruzivaVN> jeton(Nouveau<TGestionnaireLoginServeurParTokenRoduruzivaVN>(
      Passerelles.Get(), GestionBase.Get(), Evenements.Get(), Journal.Get(), Sessions.Get()));
  // Loggers are added apart from construction, so this comes before the first login.
  jeton->AjouterLogueurs(LogueursCompletsParToken(GestionBase.Get()));
  const uint32_t u = NouvelUtilisateur(u"revenant");
  // Well formed but belonging to no session, so the search itself fails and not the reading of the
  // token.
  const String token = TGUID::Nouveau().EnChaine();
  try {
    Loguer(*jeton, Ident(u), 0, SC::DemandeModif, DJ::DJ_Oui, TGUID(), GAQ::GAQ_Client, MT::ML_ReloginAuto, token);
    // Reached when nothing was thrown. It records a failure without leaving the test, so the
    // journal is still checked.
    ADD_FAILURE() << "pas d'exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne. Reconnexion impossible");
  }
  // The exception leaves the login halfway. The indentation must be undone on that path as well,
  // or whatever is logged next would be shifted.
  EXPECT_EQ(Journal->Indentation, 0u);
  // The token opens sessions: the journal never shows it.
  for (const String& ligne : Journal->Lignes) EXPECT_EQ(ligne.find(token), String::npos) << U8(ligne);
  // The journal names the token by its fingerprint, so a line can be matched to a token without
  // containing it. The two leading spaces put the line inside the login's opening and closing.
  EXPECT_NE(std::find(Journal->Lignes.begin(), Journal->Lignes.end(),
                      u"  Impossible de retrouver la session par le token de reconnexion " + EmpreinteJetonTrace(token)),
            Journal->Lignes.end());
  // A token that is no GUID is a conversion error.
  EXPECT_THROW(Loguer(*jeton, Ident(u), 0, SC::DemandeModif, DJ::DJ_Oui, TGUID(), GAQ::GAQ_Client, MT::ML_ReloginAuto,
                      u"pas un guid"),
               EConvertError);
  // Checked again because this error arises elsewhere, in converting the text, and must unwind the
  // journal just the same.
  EXPECT_EQ(Journal->Indentation, 0u);
}

// The user is named directly by its identifier here, with no challenge played. An active account
// and a disabled one follow the same call and differ in the result, the status and the session.
TEST_F(TLoguer, LeLoginParTokenOuvreUneSessionJetonSAVOuRefuseEnRemplacantLeJeton) {
  TRef<TGestionnaireLoginServeurParTokenRoduruzivaVN> jeton(Nouveau<TGestionnaireLoginServeurParTokenRoduruzivaVN>(
      Passerelles.Get(), GestionBase.Get(), Evenements.Get(), Journal.Get(), Sessions.Get()));
  jeton->AjouterLogueurs(LogueursCompletsParToken(GestionBase.Get()));
  const uint32_t actif = NouvelUtilisateur(u"actif"), inactif = NouvelUtilisateur(u"inactif");
  Desactiver(inactif);
  for (const auto& [utilisateur, resultat] :
       std::initializer_list<std::pair<uint32_t, RRL>>{{actif, RRL::RRL_LoginOk}, {inactif, RRL::RRL_UtilisateurDesactive}}) {
    // Not a GUID, and accepted all the same: this path replaces the token without reading it,
    // whereas the automatic relogin throws on such a text.
    TypeMotDePasseOffusque token = TypeMotDePasseOffusque::Create(u"ancien");
    SC statut = SC::AutoriseModif;
    // Starts at true so that the false expected below must have been written by the call, on
    // success as on refusal.
    bool retrograde = true;
    TypeJetonLogin idSession;
    TypeInfosIHMSecurisationCompte ihm;
    EXPECT_EQ(jeton->LoguerParToken(u"{}", TGUID(), IdClient, nullptr, 0, SC::DemandeModif, DJ::DJ_Oui, 0,
                                    Ident(utilisateur), token, statut, retrograde, idSession, ihm),
              resultat);
    EXPECT_FALSE(retrograde);
    TGUID nouveau;
    EXPECT_TRUE(TGUID::Lire(token.GetEnClair(), nouveau));
    if (resultat == RRL::RRL_LoginOk) {
      EXPECT_EQ(statut, SC::AutoriseModif);
      ASSERT_TRUE(Sessions->GetSession(idSession));
      // A protocol of its own, which tells this session from those opened with PL_Quorlin.
      EXPECT_EQ(Sessions->GetSession(idSession)->GetInfosQui().Protocole, uint8_t(TypeProtocoleLogin::PL_QuorlinJetonSAV));
    } else {
      EXPECT_EQ(statut, SC::NonAutorise);
    }
  }
}

// Deloguer is given no gateway identifier, so the gateway to tell has to be found from the session
// being closed.
TEST_F(TLoguer, DeloguerFermeLesSessionsDuClientEtPrevientSaPasserelle) {
  const uint32_t u = NouvelUtilisateur(u"partant");
  const TGUID idPasserelle = TGUID::Nouveau();
  TRef<TPasserelleEssai> passerelle(Nouveau<TPasserelleEssai>());
  Passerelles->AjouterCallback(idPasserelle, passerelle.Get());
  const TLogin r = Loguer(*Manager, Ident(u), 0, SC::DemandeModif, DJ::DJ_Oui, TGUID(), GAQ::GAQ_Client,
                          MT::ML_Standard, u"", idPasserelle);
  ASSERT_EQ(r.Resultat, RRL::RRL_LoginOk);
  // Drops what the login itself reported, leaving the logout alone to compare.
  passerelle->Appels.clear();
  Manager->Deloguer(r.Jeton, IdClient, nullptr);
  EXPECT_EQ(Ecoute.Annulations, std::vector<TGUID>{r.Jeton});
  EXPECT_FALSE(Sessions->GetSession(r.Jeton));
  EXPECT_EQ(passerelle->Appels, std::vector<String>{u"Delogue +"});

  // An unknown session: the event, the client's sessions closed, no gateway.
  Manager->Deloguer(TGUID::Nouveau(), IdClient, nullptr);
  // Two in all: the event goes out for the unknown session too, while the gateway's count on the
  // next line stays at one.
  EXPECT_EQ(Ecoute.Annulations.size(), 2u);
  EXPECT_EQ(passerelle->Appels.size(), 1u);
}

// The second call has no gateway: subscribers hear of both initialisations, the gateway of its own
// alone.
TEST_F(TLoguer, InitialiserLoginPrevientAbonnesPuisPasserelle) {
  const TGUID idPasserelle = TGUID::Nouveau();
  TRef<TPasserelleEssai> passerelle(Nouveau<TPasserelleEssai>());
  Passerelles->AjouterCallback(idPasserelle, passerelle.Get());
  Manager->InitialiserLogin(u"{}", idPasserelle, IdClient, u"Quorlin", u"");
  Manager->InitialiserLogin(u"{}", TGUID(), IdClient, u"Saml", u"");
  EXPECT_EQ(Ecoute.Initialisations, (std::vector<String>{u"Quorlin", u"Saml"}));
  EXPECT_EQ(passerelle->Appels, std::vector<String>{u"Initialiser Quorlin"});
}

} // namespace GestionnaireLoginServeurTest

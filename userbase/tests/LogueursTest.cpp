/*
 * Logs users in through the elementary and complete loggers and checks three things for each
 * attempt: whether it is accepted, the result code, and whether a securing object comes back. A
 * test first creates users in the fixture's base and gives them groups, functions or a
 * deactivation, since the outcome depends on that stored state. It then calls a logger through
 * Loguer, or LoguerUtilisateur directly where the start values of the output arguments matter. The
 * later tests start from the registered lists, where ChoisirLogueurComplet picks a logger from
 * client kind, mode and method, or returns null when none fits.
 */
#include "userbase/tests/LoginQuorlinEssai.h"

using namespace EssaiLoginQuorlin;

namespace LogueursTest {

using SC = TypeStatutConnexion;
using ML = TypeModeDeLogin;
using MT = TypeMethodeDeLogin;

class TEssaiLogueurs : public TEssaiLoginQuorlin {
protected:
  // ASPRSeul is the super-administrator restriction. It is fixed at construction, so a test that
  // varies it needs a new logger for each value.
  TLogueurElementaireClientModeAdministratif ClientAdministratif(bool ASPRSeul = false) {
    return TLogueurElementaireClientModeAdministratif(TypeContexteAuthSecurisationCompte::CSC_Quorlin,
                                                      GestionBase.Get(), ASPRSeul, nullptr);
  }
};

// The access each group authorisation admits, as administrators set it up.
TEST_F(TEssaiLogueurs, LeStatutDemandeEstAdmisSelonLAutorisationDuGroupe) {
  // One user per authorisation, each assigned a single group, so a refusal in the table can only
  // be put down to that group. The lambda lets the finished map be const, which is why it is read
  // with at() below.
  const std::map<GA, uint32_t> utilisateurs = [&] {
    std::map<GA, uint32_t> r;
    for (GA a : {GA::GA_Admin, GA::GA_Modif, GA::GA_ModifRestreinte, GA::GA_Consult}) {
      r[a] = NouvelUtilisateur(u"u-" + NomValeur(a));
      Affecter(r[a], a);
    }
    return r;
  }();
  // Columns: GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult.
  const struct {
    SC Statut;
    // Indexed by the numeric value of the authorisation, so the row order must follow the
    // enumerators. For DemandeConsult, {true, true, false, true} refuses GA_ModifRestreinte alone.
    bool Admis[4];
  } table[] = {
      {SC::AutoriseModif, {false, false, false, false}},
      {SC::AutoriseModifRestreinte, {false, false, false, false}},
      {SC::AutoriseConsult, {false, false, false, false}},
      {SC::DemandeModif, {true, true, false, false}},
      {SC::DemandeModifRestreinte, {false, false, true, false}},
      {SC::DemandeConsult, {true, true, false, true}},
      {SC::NonAutorise, {false, false, false, false}},
      {SC::DemandeInvite, {false, false, false, false}},
      {SC::DemandeAdmin, {false, false, false, false}},
      {SC::DemandeAutomatique, {true, true, true, true}},
  };
  auto logueur = ClientAdministratif();
  // Ten statuses by four groups make 40 logins on one logger, so an answer must not depend on the
  // login before it.
  for (const auto& ligne : table)
    for (GA a : {GA::GA_Admin, GA::GA_Modif, GA::GA_ModifRestreinte, GA::GA_Consult}) {
      // The cast is the column number: GA_ModifRestreinte must be 2 for the DemandeModifRestreinte
      // row to find its single true. A new authorisation needs a wider Admis as well as a place in
      // both loops.
      const bool admis = ligne.Admis[static_cast<int>(a)];
      const TReponse r = Loguer(logueur, utilisateurs.at(a), IdentServeur(), ligne.Statut);
      const std::string cas = U8(NomValeur(ligne.Statut) + u" × " + NomValeur(a));
      EXPECT_EQ(r.Accepte, admis) << cas;
      EXPECT_EQ(r.Resultat, admis ? RRL::RRL_LoginOk : RRL::RRL_DemandeIncompatibleAvecGroupe) << cas;
      // The securing must be present exactly when the login is accepted; a refusal that still
      // handed one over would fail here.
      EXPECT_EQ(bool(r.Securisation), admis) << cas;
    }
}

TEST_F(TEssaiLogueurs, LeClientAdministratifSurUnServeurSelonGroupeClientMetierEtSuperAdministrateur) {
  const uint32_t sansGroupe = NouvelUtilisateur(u"seul");
  const uint32_t consult = NouvelUtilisateur(u"consult");
  Affecter(consult, GA::GA_Consult);
  // The super-administrator function lifts the restriction only. The user is also put in GA_Modif,
  // a group that admits the DemandeModif requested in its row.
  const uint32_t spr =
      NouvelUtilisateur(u"spr", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur});
  Affecter(spr, GA::GA_Modif);
  // Gets no group on purpose. The rows expect this user to pass on the server despite the
  // restriction and a client kind that is refused to consult. The status still counts:
  // DemandeModif is accepted, while DemandeModifRestreinte ends in
  // RRL_DemandeIncompatibleAvecGroupe.
  const uint32_t initial = NouvelUtilisateur(u"initial");
  Base->Utilisateur()->DefinirUtilisateurInitial(initial);
  const struct {
    const char* Cas;
    uint32_t Utilisateur;
    // A flag and not an identifier: 1 is replaced by IdentServeur() in the loop, 0 stays 0 and
    // means a login without a server.
    uint32_t Serveur;
    bool SPRSeul;
    // One row casts the raw number 7 to this type and expects the same refusal as for
    // GCM_DODOZEZAVOD, so an unlisted kind must not slip through as accepted.
    TypeGenreClientMetier ClientMetier;
    SC Statut;
    bool Accepte;
    RRL Resultat;
  } cas[] = {
      {"sans serveur, sans groupe", sansGroupe, 0, false, TypeGenreClientMetier::GCM_ORVIK, SC::DemandeAdmin, true,
       RRL::RRL_LoginOk},
      {"sans groupe sur le serveur", sansGroupe, 1, false, TypeGenreClientMetier::GCM_ORVIK, SC::DemandeConsult,
       false, RRL::RRL_GroupeInconnu},
      {"client métier refusé", consult, 1, false, TypeGenreClientMetier::GCM_DODOZEZAVOD, SC::DemandeConsult, false,
       RRL::RRL_GenreClientNonAutorise},
      {"client métier hors liste", consult, 1, false, static_cast<TypeGenreClientMetier>(7), SC::DemandeConsult,
       false, RRL::RRL_GenreClientNonAutorise},
      {"restriction aux super administrateurs", consult, 1, true, TypeGenreClientMetier::GCM_ORVIK,
       SC::DemandeConsult, false, RRL::RRL_DroitsInsuffisants},
      {"super administrateur sous restriction", spr, 1, true, TypeGenreClientMetier::GCM_ORVIK, SC::DemandeModif,
       true, RRL::RRL_LoginOk},
      {"utilisateur initial sans groupe", initial, 1, true, TypeGenreClientMetier::GCM_DODOZEZAVOD, SC::DemandeModif,
       true, RRL::RRL_LoginOk},
      {"utilisateur initial, statut non admis", initial, 1, false, TypeGenreClientMetier::GCM_ORVIK,
       SC::DemandeModifRestreinte, false, RRL::RRL_DemandeIncompatibleAvecGroupe},
  };
  for (const auto& c : cas) {
    // Built anew for each row because SPRSeul is a constructor argument.
    auto logueur = ClientAdministratif(c.SPRSeul);
    const TReponse r = Loguer(logueur, c.Utilisateur, c.Serveur ? IdentServeur() : 0, c.Statut, GAQ::GAQ_Client,
                              ML::ML_ModeAdministratif, MT::ML_Standard, c.ClientMetier);
    EXPECT_EQ(r.Accepte, c.Accepte) << c.Cas;
    EXPECT_EQ(r.Resultat, c.Resultat) << c.Cas;
    EXPECT_EQ(bool(r.Securisation), c.Accepte) << c.Cas;
  }
  // The securing made for an accepted login is the user's.
  auto logueur = ClientAdministratif();
  const TReponse r = Loguer(logueur, sansGroupe, 0);
  // The raw pointer is used only while r holds the reference. The ASSERT that follows stops the
  // test before a failed cast is dereferenced.
  auto* gestion = dynamic_cast<TGestionSecurisationCompteServeurBaseUTI*>(r.Securisation.Get());
  ASSERT_NE(gestion, nullptr);
  EXPECT_EQ(gestion->IdentUtilisateur(), Ident(sansGroupe));
}

TEST_F(TEssaiLogueurs, ServeursEtConsolesNeSeConnectentQuEnAdministrateurs) {
  const uint32_t admin = NouvelUtilisateur(u"admin");
  Affecter(admin, GA::GA_Admin);
  const uint32_t consult = NouvelUtilisateur(u"consult");
  Affecter(consult, GA::GA_Consult);
  const uint32_t sansGroupe = NouvelUtilisateur(u"seul");
  // Has the potential-administrator function but no group, so it differs from sansGroupe by that
  // function alone. Without a server, the console takes this user and refuses the other.
  const uint32_t potentiel = NouvelUtilisateur(u"potentiel", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
  const uint32_t initial = NouvelUtilisateur(u"initial");
  Base->Utilisateur()->DefinirUtilisateurInitial(initial);
  TLogueurElementaireServeur serveur(TypeContexteAuthSecurisationCompte::CSC_Quorlin, GestionBase.Get());
  TLogueurElementaireAdminClientRoduruziva console(TypeContexteAuthSecurisationCompte::CSC_Quorlin,
                                                   GestionBase.Get());
  const struct {
    const char* Cas;
    uint32_t Utilisateur;
    bool SurServeur;
    // Expected codes, kept apart because the two loggers differ in one row: a plain user without a
    // server passes as a server (RRL_LoginOk) but not on the console (RRL_DroitsInsuffisants).
    RRL Serveur, Console;
  } cas[] = {
      {"groupe administrateur", admin, true, RRL::RRL_LoginOk, RRL::RRL_LoginOk},
      {"groupe consultation", consult, true, RRL::RRL_DroitsInsuffisants, RRL::RRL_DroitsInsuffisants},
      {"sans groupe", sansGroupe, true, RRL::RRL_GroupeInconnu, RRL::RRL_GroupeInconnu},
      {"utilisateur initial", initial, true, RRL::RRL_LoginOk, RRL::RRL_LoginOk},
      {"contrôleur, simple utilisateur", sansGroupe, false, RRL::RRL_LoginOk, RRL::RRL_DroitsInsuffisants},
      {"contrôleur, administrateur potentiel", potentiel, false, RRL::RRL_LoginOk, RRL::RRL_LoginOk},
  };
  for (const auto& c : cas) {
    const uint32_t s = c.SurServeur ? IdentServeur() : 0;
    // NonAutorise is a status the administrative client refuses for all four groups. Logins that
    // succeed with it here show that the requested status does not decide for this logger.
    const TReponse rs = Loguer(serveur, c.Utilisateur, s, SC::NonAutorise, GAQ::GAQ_ServeurDonnees);
    EXPECT_EQ(rs.Resultat, c.Serveur) << c.Cas;
    EXPECT_EQ(rs.Accepte, c.Serveur == RRL::RRL_LoginOk) << c.Cas;
    // Holds for accepted logins too: the server logger yields no securing, unlike the
    // administrative client. Nothing is asserted on this point for the console.
    EXPECT_FALSE(rs.Securisation) << c.Cas;
    const TReponse rc = Loguer(console, c.Utilisateur, s, SC::NonAutorise, GAQ::GAQ_AdminRoduruziva);
    EXPECT_EQ(rc.Resultat, c.Console) << c.Cas;
    EXPECT_EQ(rc.Accepte, c.Console == RRL::RRL_LoginOk) << c.Cas;
  }
}

// Every logger of every list the controller registers, for every client
// kind, mode and method that selects one.
TEST_F(TEssaiLogueurs, UnUtilisateurDesactiveNEntreQueParLesConnexionsDeServiceDesServeurs) {
  // Given both the administrator function and the administrator group, so that missing rights
  // cannot explain a refusal and only the deactivation is left.
  const uint32_t desactive = NouvelUtilisateur(u"desactive", {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel});
  Affecter(desactive, GA::GA_Admin);
  Desactiver(desactive);
  std::vector<TListeLogueursComplets> listes;
  // The restriction is off here; otherwise RRL_DroitsInsuffisants could hide the refusal for
  // deactivation that is being tested.
  listes.push_back(LogueursCompletsQuorlin(GestionBase.Get(), false, nullptr, Memorisation.Get(), Cle.Get()));
  listes.push_back(LogueursCompletsParToken(GestionBase.Get()));
  listes.push_back(LogueursCompletsDelegation(GestionBase.Get(), nullptr));
  // Combinations without a logger are skipped, so these counters prove that the loops did reach
  // loggers and did not pass by testing nothing.
  int essais = 0, services = 0;
  for (const TListeLogueursComplets& liste : listes)
    for (size_t g = 0; g < QlNombreValeurs(GAQ{}); ++g)
      for (size_t m = 0; m < QlNombreValeurs(ML{}); ++m)
        for (size_t t = 0; t < QlNombreValeurs(MT{}); ++t) {
          // Turning loop indexes into enumerators relies on each enumeration being numbered from 0
          // without gaps.
          const auto genre = static_cast<GAQ>(g);
          const auto mode = static_cast<ML>(m);
          const auto methode = static_cast<MT>(t);
          TLogueurComplet* logueur = ChoisirLogueurComplet(liste, genre, mode, methode);
          if (!logueur) continue;
          const bool serveur = genre == GAQ::GAQ_ServeurDonnees || genre == GAQ::GAQ_Relais ||
                               genre == GAQ::GAQ_ServeurHttp || genre == GAQ::GAQ_ServiceWeb ||
                               genre == GAQ::GAQ_ClientEchangeData;
          // The re-login logger is recognised by its type, not by kind or method. In
          // administrative mode it is left out of this case, because there it must report the
          // deactivation like the others.
          const bool relogin =
              dynamic_cast<TLogueurCompletParTokenPourRelogin*>(logueur) && mode != ML::ML_ModeAdministratif;
          for (uint32_t s : {0u, IdentServeur()}) {
            const TReponse r = Loguer(*logueur, desactive, s, SC::DemandeAutomatique, genre, mode, methode);
            const std::string cas = U8(NomValeur(genre) + u"/" + NomValeur(mode) + u"/" + NomValeur(methode));
            ++essais;
            // Tested first since it is the one accepted case: a server kind must also use
            // ML_ServiceAuto. The same kinds with another method fall through to the refusals.
            if (serveur && methode == MT::ML_ServiceAuto) {
              ++services;
              EXPECT_TRUE(r.Accepte) << cas;
              EXPECT_EQ(r.Resultat, RRL::RRL_LoginOk) << cas;
            } else if (relogin) {
              // No step for that mode: refused, the caller's code left.
              EXPECT_FALSE(r.Accepte) << cas;
              EXPECT_EQ(r.Resultat, RRL::RRL_LoginInconnu) << cas;
            } else {
              EXPECT_FALSE(r.Accepte) << cas;
              EXPECT_EQ(r.Resultat, RRL::RRL_UtilisateurDesactive) << cas;
              EXPECT_FALSE(r.Securisation) << cas;
            }
          }
        }
  EXPECT_GT(essais, 40);
  // Each matching combination counts twice, once per value of s, so 10 means five combinations
  // over the three lists together. Registering another automatic server logger changes this
  // number.
  EXPECT_EQ(services, 10);  // data servers and four secondary kinds, with and without a server
}

TEST_F(TEssaiLogueurs, UnUtilisateurSupprimeDepuisSonIdentificationEstRefuse) {
  const uint32_t u = NouvelUtilisateur(u"parti");
  Affecter(u, GA::GA_Admin);
  // Read before the deletion, because the identifier can no longer be looked up from the article
  // afterwards.
  const uint32_t ident = Ident(u);
  // The assignment goes before the user it refers to. front() needs at least one assignment, which
  // the Affecter call above provides.
  Base->AffectationUtilisateur()->SupprimerArticle(Base->AffectationUtilisateur()->NumerosParUtilisateur(u).front());
  Base->Utilisateur()->SupprimerArticle(u);
  TLogueurElementaireServeur serveur(TypeContexteAuthSecurisationCompte::CSC_Quorlin, GestionBase.Get());
  auto client = ClientAdministratif();
  for (TLogueurElementaire* l : std::initializer_list<TLogueurElementaire*>{&serveur, &client})
    for (MT methode : {MT::ML_Standard, MT::ML_ServiceAuto}) {
      // Starts at the success code, so the RRL_LoginInconnu expected below must have been written
      // by the logger and cannot be a leftover.
      RRL resultat = RRL::RRL_LoginOk;
      TRef<IGestionSecurisationCompteServeurComplet> securisation;
      EXPECT_FALSE(l->LoguerUtilisateur(GAQ::GAQ_ServeurDonnees, TypeProduitQuorlin::PQL_ORVIK,
                                        TypeGenreClientMetier::GCM_ORVIK, ML::ML_ModeAdministratif, methode,
                                        SC::DemandeAutomatique, TypeGenreUtilisateur::GU_BaseUti, ident, ident, 0,
                                        TypeMotDePasseOffusque::Create(u""), {}, TypeMotDePasseOffusque::Create(u""),
                                        resultat, securisation));
      EXPECT_EQ(resultat, RRL::RRL_LoginInconnu);
    }
}

TEST_F(TEssaiLogueurs, LesListesEnregistreesEtLeurSelection) {
  TListeLogueursComplets quorlin =
      LogueursCompletsQuorlin(GestionBase.Get(), true, nullptr, Memorisation.Get(), Cle.Get());
  const struct {
    GAQ Genre;
    ML Mode;
    MT Methode;
    // Null means that no logger may be selected for the combination.
    const TClasse* Classe;
  } cas[] = {
      {GAQ::GAQ_Client, ML::ML_ModeAdministratif, MT::ML_ReloginAuto,
       &TLogueurCompletClientModeAdministratifQuorlin::Classe()},
      {GAQ::GAQ_Client, ML::ML_ModeEnseignant, MT::ML_Standard, nullptr},
      {GAQ::GAQ_ServeurDonnees, ML::ML_ModeAdministratif, MT::ML_Standard,
       &TLogueurCompletServeurMethodeStandardQuorlin::Classe()},
      {GAQ::GAQ_ServeurDonnees, ML::ML_ModeAdministratif, MT::ML_ServiceAuto,
       &TLogueurCompletServeurMethodeAutomatiqueQuorlin::Classe()},
      {GAQ::GAQ_ServeurDonnees, ML::ML_ModeAdministratif, MT::ML_ReloginAuto, nullptr},
      {GAQ::GAQ_ServiceWeb, ML::ML_ModeAdministratif, MT::ML_Standard,
       &TLogueurCompletServeurSecondaireMethodeStandardQuorlin::Classe()},
      {GAQ::GAQ_ClientEchangeData, ML::ML_ModeAdministratif, MT::ML_ServiceAuto,
       &TLogueurCompletServeurSecondaireMethodeAutomatiqueQuorlin::Classe()},
      {GAQ::GAQ_Roduruziva, ML::ML_ModeAdministratif, MT::ML_Standard, nullptr},
      {GAQ::GAQ_AdminClientEchangeData, ML::ML_ModeAdministratif, MT::ML_ServiceAuto,
       &TLogueurCompletAdminClientRoduruzivaQuorlin::Classe()},
      {GAQ::GAQ_AdminRoduruziva, ML::ML_DodOzezavod, MT::ML_Standard, nullptr},
  };
  for (const auto& c : cas) {
    TLogueurComplet* l = ChoisirLogueurComplet(quorlin, c.Genre, c.Mode, c.Methode);
    const std::string nom = U8(NomValeur(c.Genre) + u"/" + NomValeur(c.Mode) + u"/" + NomValeur(c.Methode));
    if (!c.Classe) {
      EXPECT_EQ(l, nullptr) << nom;
    } else {
      EXPECT_NE(l, nullptr) << nom;
      // EXPECT_NE lets the test go on after a failure, so the pointer is checked again before use.
      if (l) {
        // Compares the addresses of the class descriptions, which demands the exact class: a
        // logger of a derived class would not match.
        EXPECT_EQ(&l->ClasseDe(), c.Classe) << nom;
      }
    }
  }
  TListeLogueursComplets jetons = LogueursCompletsParToken(GestionBase.Get());
  EXPECT_EQ(&ChoisirLogueurComplet(jetons, GAQ::GAQ_Client, ML::ML_ModeAdministratif, MT::ML_Standard)->ClasseDe(),
            &TLogueurCompletParTokenClientModeAdministratif::Classe());
  // The token list does serve a mode other than the administrative one, but through the re-login
  // logger; whether the login then succeeds is checked further down.
  EXPECT_EQ(&ChoisirLogueurComplet(jetons, GAQ::GAQ_Client, ML::ML_ModeEnseignant, MT::ML_ReloginAuto)->ClasseDe(),
            &TLogueurCompletParTokenPourRelogin::Classe());
  EXPECT_EQ(ChoisirLogueurComplet(jetons, GAQ::GAQ_ServeurDonnees, ML::ML_ModeAdministratif, MT::ML_Standard),
            nullptr);

  // The client logger of the own protocol carries the super-administrator
  // restriction it was given.
  const uint32_t modif = NouvelUtilisateur(u"modif");
  Affecter(modif, GA::GA_Modif);
  // front() must be the client logger, and jetons.back() below the re-login logger, so these
  // checks depend on the order of registration. The user's group would admit a modification; the
  // refusal comes from the restriction passed as true above.
  TReponse r = Loguer(*quorlin.front(), modif, IdentServeur());
  EXPECT_EQ(r.Resultat, RRL::RRL_DroitsInsuffisants);
  // A re-login by token goes through the administrative step, and leaves
  // the caller's code in another mode.
  r = Loguer(*jetons.back(), modif, IdentServeur(), SC::DemandeModif, GAQ::GAQ_Client, ML::ML_ModeAdministratif,
             MT::ML_ReloginAuto);
  EXPECT_TRUE(r.Accepte);
  EXPECT_TRUE(r.Securisation);
  // Keeps a genuine securing alive after r is overwritten, to serve as the stale value in the last
  // check.
  TRef<IGestionSecurisationCompteServeurComplet> precedente = r.Securisation;
  r = Loguer(*jetons.back(), modif, IdentServeur(), SC::DemandeModif, GAQ::GAQ_Client, ML::ML_ModeEnseignant,
             MT::ML_ReloginAuto);
  EXPECT_FALSE(r.Accepte);
  EXPECT_EQ(r.Resultat, RRL::RRL_LoginInconnu);

  // A complete logger never hands back a securing it did not make.
  RRL resultat = RRL::RRL_LoginInconnu;
  // The output argument goes in already filled. The login is refused by the restriction, and the
  // logger must have emptied it; leaving it alone would give the caller the securing of an earlier
  // login.
  TRef<IGestionSecurisationCompteServeurComplet> securisation = precedente;
  EXPECT_FALSE(quorlin.front()->LoguerUtilisateur(
      GAQ::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK, TypeGenreClientMetier::GCM_ORVIK, ML::ML_ModeAdministratif,
      MT::ML_Standard, SC::DemandeModif, TypeGenreUtilisateur::GU_BaseUti, Ident(modif), Ident(modif), IdentServeur(),
      TypeMotDePasseOffusque::Create(u"P1"), {}, TypeMotDePasseOffusque::Create(u""), resultat, securisation));
  EXPECT_FALSE(securisation);
}

} // namespace LogueursTest

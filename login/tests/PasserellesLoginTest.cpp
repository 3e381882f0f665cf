// The gateways' callbacks: kept by gateway, replaced by a new registration,
// forgotten when the gateway's peer leaves, registered only by a server for
// its own peer.  A token login's data is sealed for a server only, known
// by the session recorded for the calling peer.
#include "login/services/ServicesLoginParToken.h"
#include "login/tests/LoginEssai.h"
#include "sessions/ImplInformationsSessionClientExecutable.h"
#include "tests/support/InterlocuteurVide.h"

using namespace EssaiLogin;

namespace PasserellesLoginTest {

// Stands for the controller's interlocutor: its subscribers are real, and
// the call being served comes from Appelant.
class TInterlocuteurEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurEssai, QuorlinTest::TInterlocuteurVide)
public:
  // Hands out the same object at each call, so what the registry subscribes when it is built is
  // exactly what the test counts with NbAbonnes and fires through Invocateur.
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override { return Abonnes; }
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> Abonnes =
      TInvocateurMultiple::Creer<IAbonneInterlocuteur>(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  // Read at call time by GetIdInterlocuteurImage, so a test changes who is calling by assigning
  // it. It must be assigned before a session is created, because the session records the value as
  // its peer at that moment.
  TGUID Appelant;
};

class TPasserelles : public TEssaiLogin {
protected:
  // GoogleTest builds a new fixture per test, so subscriptions and the caller never carry over
  // from one test to the next.
  TRef<TInterlocuteurEssai> Interlocuteur{Nouveau<TInterlocuteurEssai>()};
};

TEST_F(TPasserelles, UnCallbackEstRemplacePuisOublieAuDepartDeSaPasserelle) {
  TRef<TGestionCallbackPasserellesLogin> registre(Nouveau<TGestionCallbackPasserellesLogin>(Interlocuteur.Get()));
  // The registry subscribes from its own constructor. The count of 1 here pairs with the count of
  // 0 at the end, once the registry is released.
  EXPECT_EQ(Interlocuteur->Abonnes->NbAbonnes(), 1);
  const TGUID a = TGUID::Nouveau(), b = TGUID::Nouveau();
  TRef<TPasserelleEssai> premier(Nouveau<TPasserelleEssai>()), second(Nouveau<TPasserelleEssai>()),
      autre(Nouveau<TPasserelleEssai>());
  registre->AjouterCallback(a, premier.Get());
  // Same key as the line before: the lookup below must give second, not premier, and no error is
  // raised for the duplicate.
  registre->AjouterCallback(a, second.Get());
  registre->AjouterCallback(b, autre.Get());
  TRef<ICallbackPasserelleLogin> trouve;
  ASSERT_TRUE(registre->TryGetCallback(a, trouve));
  // The cast brings the concrete object to the interface type held by trouve, so that both sides
  // compare as the same kind of pointer.
  EXPECT_EQ(trouve.Get(), static_cast<ICallbackPasserelleLogin*>(second.Get()));

  // Gateway a's peer leaves; b stays.
  Interlocuteur->Abonnes->Invocateur()->SurSuppressionIdentifiantImage(a);
  EXPECT_FALSE(registre->TryGetCallback(a, trouve));
  // trouve still held second from the lookup that succeeded, so this checks that a miss also
  // clears the output reference instead of leaving the old callback in it.
  EXPECT_FALSE(trouve);
  EXPECT_TRUE(registre->TryGetCallback(b, trouve));

  // A login relayed by a afterwards: the absence is told, nothing reported.
  TRef<TGestionnaireLoginServeurQuorlin> manager(Nouveau<TGestionnaireLoginServeurQuorlin>(
      registre.Get(), GestionBase.Get(), Evenements.Get(), Journal.Get(), Sessions.Get(), nullptr));
  manager->AjouterLogueurs(LogueursCompletsQuorlin(GestionBase.Get(), false, nullptr, Memorisation.Get(), Cle.Get()));
  // The last argument names the relaying gateway, here a, whose callback has just been forgotten.
  // The login itself must still succeed: a missing callback is no reason to refuse the user.
  const TLogin r = Loguer(*manager, Ident(NouvelUtilisateur(u"relaye")), 0, SC::DemandeModif,
                          TypeDemandeJeton::DJ_Oui, TGUID(), GAQ::GAQ_Client, MT::ML_Standard, u"", a);
  EXPECT_EQ(r.Resultat, RRL::RRL_LoginOk);
  // Exactly one absence, for a. A second notice for the same login would make the vectors differ.
  EXPECT_EQ(Ecoute.Absences, std::vector<TGUID>{a});
  EXPECT_TRUE(second->Appels.empty());
  EXPECT_TRUE(premier->Appels.empty());

  // The manager was given the registry, so it is released first. The assignment after it then
  // drops the last reference, and the registry's destruction must remove its subscription.
  manager = nullptr;
  registre = nullptr;
  EXPECT_EQ(Interlocuteur->Abonnes->NbAbonnes(), 0);
}

TEST_F(TPasserelles, SeulUnServeurSEnregistreEtSousSonPropreIdentifiant) {
  TRef<TGestionCallbackPasserellesLogin> registre(Nouveau<TGestionCallbackPasserellesLogin>(Interlocuteur.Get()));
  // Declared before the service, which is given its address: locals are destroyed in reverse
  // order, so the list outlives the service.
  TListeProxiesServicesInvocables proxies;
  TRef<TServiceSignalementCallbackPasserelle> service(Nouveau<TServiceSignalementCallbackPasserelle>(
      &proxies, Sessions->GetAccesseurSessionCourante().Get(), Interlocuteur.Get(), registre.Get()));
  EXPECT_TRUE(proxies.ProxyRecense(IServiceSignalementCallbackPasserelle::IID));

  // The caller's session: a server's (by its kind), a user's, or none.
  auto session = [&](GAQ AGenre) {
    const TGUID id = TGUID::Nouveau();
    // The peer recorded in the session is whatever Appelant holds when the lambda runs, hence the
    // assignment of a new caller at the top of the loop before this is called.
    return Sessions->CreerSessionClientExecutable(uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(AGenre), TypeVersion{},
                                                  u"poste", true, TGUID(), false, id, TGUID::Nouveau(),
                                                  Interlocuteur->Appelant, nullptr, 0, 0, 0, 5,
                                                  uint8_t(TypeProtocoleLogin::PL_Quorlin), 0, false, 0);
  };
  // Enregistre is true just where both conditions hold: a server's kind and the caller's own
  // identifier. The third row has the right kind with a foreign identifier, the client and console
  // rows the reverse.
  const struct {
    const char* Cas;
    int Genre;  // -1: no session
    bool SonIdentifiant;
    bool Enregistre;
  } table[] = {
      {"serveur de données, son identifiant", int(GAQ::GAQ_ServeurDonnees), true, true},
      {"serveur http, son identifiant", int(GAQ::GAQ_ServeurHttp), true, true},
      {"serveur, l'identifiant d'un autre", int(GAQ::GAQ_ServeurDonnees), false, false},
      {"client", int(GAQ::GAQ_Client), true, false},
      {"console", int(GAQ::GAQ_AdminRoduruziva), true, false},
      {"sans session", -1, true, false},
  };
  for (const auto& ligne : table) {
    // A new caller per row, so a callback registered by an earlier row cannot satisfy a later
    // lookup.
    Interlocuteur->Appelant = TGUID::Nouveau();
    TRef<ISessionUtilisateur> s;
    if (ligne.Genre >= 0) s = session(GAQ(ligne.Genre));
    // With Genre at -1, s is still null and the service runs with no current session.
    Sessions->ChangerSessionCourante(s.Get(), -1);
    const TGUID declare = ligne.SonIdentifiant ? Interlocuteur->Appelant : TGUID::Nouveau();
    TRef<TPasserelleEssai> callback(Nouveau<TPasserelleEssai>());
    bool refuse = false;
    // Just the rights exception counts as a refusal. Another exception type would leave the loop
    // and fail the test rather than pass for a refusal.
    try {
      service->SignalerNouvellePasserelleLogin(declare, callback.Get());
    } catch (const EExceptionDroitsInsuffisants&) {
      refuse = true;
    }
    TRef<ICallbackPasserelleLogin> trouve;
    // The lookup uses the declared identifier, not the caller's. In the row declaring another's
    // identifier, this shows that nothing was stored under the usurped key.
    EXPECT_EQ(registre->TryGetCallback(declare, trouve), ligne.Enregistre) << ligne.Cas;
    EXPECT_EQ(refuse, !ligne.Enregistre) << ligne.Cas;
    if (ligne.Enregistre) {
      TRef<IInterface> extension;
      // A successful registration also marks the caller's session with the gateway identifier,
      // readable through the session's extension.
      ASSERT_TRUE(s->TryGetExtension(IInformationsSessionClientExecutable::IID, extension)) << ligne.Cas;
      EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(extension)->GetIdentifiantPasserelle(), declare)
          << ligne.Cas;
    }
  }
  Sessions->ChangerSessionCourante(nullptr, 0);
}

// Keeps the blocks it is sent, so that a test can check both how many times the service answered
// and what it sealed.
class TCallbackScellementEssai : public TImplemente<TObjetInterfacable, ICallbackServiceLoginParTokenRoduruzivaVN> {
  QL_CLASSE(TCallbackScellementEssai, TObjetInterfacable)
public:
  void DemandeTerminee(const TBytes& ADonnees) override { Blocs.push_back(ADonnees); }
  std::vector<TBytes> Blocs;
};

// Over the wire this call travels without the caller's session, as the
// serving thread below runs in none.
TEST_F(TPasserelles, LeScellementParTokenReconnaitLeServeurAuPairQuiAppelle) {
  TListeProxiesServicesInvocables proxies;
  // Held by the test as well as given to the service: the same object later opens the block that
  // the service sealed.
  TRef<TGestionDonneesLogin> scelleur(Nouveau<TGestionDonneesLogin>());
  TRef<TServiceLoginParTokenRoduruzivaVNAsync> service(Nouveau<TServiceLoginParTokenRoduruzivaVNAsync>(
      &proxies, Sessions->GetAccesseurSessionCourante().Get(), Interlocuteur.Get(), scelleur.Get(), nullptr,
      Sessions.Get()));
  const struct {
    const char* Cas;
    int Genre;  // -1: no session
    // Whether the session is recorded for the calling peer. When false, a server's session does
    // exist, but for some other peer, and must not help the caller.
    bool DeLAppelant;
    bool Scelle;
  } table[] = {
      {"serveur de données qui appelle", int(GAQ::GAQ_ServeurDonnees), true, true},
      {"serveur de données d'un autre pair", int(GAQ::GAQ_ServeurDonnees), false, false},
      {"client qui appelle", int(GAQ::GAQ_Client), true, false},
      {"console qui appelle", int(GAQ::GAQ_AdminRoduruziva), true, false},
      {"aucune session", -1, true, false},
  };
  for (const auto& ligne : table) {
    SCOPED_TRACE(ligne.Cas);
    // Sessions made by earlier rows are not removed here, so a new caller keeps them from matching
    // this row.
    Interlocuteur->Appelant = TGUID::Nouveau();
    if (ligne.Genre >= 0)
      Sessions->CreerSessionClientExecutable(
          uint8_t(TypeProduitQuorlin::PQL_VN), uint8_t(ligne.Genre), TypeVersion{}, u"poste", true, TGUID(), false,
          TGUID::Nouveau(), TGUID::Nouveau(), ligne.DeLAppelant ? Interlocuteur->Appelant : TGUID::Nouveau(), nullptr,
          0, 0, 0, 5, uint8_t(TypeProtocoleLogin::PL_Quorlin), 0, false, 0);
    // No current session in any row, so a server can be recognised just through the peer recorded
    // in the session list.
    Sessions->ChangerSessionCourante(nullptr, 0);
    // The data declare the console's kind in every row, even where a server calls. The verdict
    // therefore follows the recorded session and not what the data claim.
    TypeDonneesClientLogin donnees = TypeDonneesClientLogin::Create(
        u"canal", TGUID(), Interlocuteur->Appelant, GAQ::GAQ_AdminRoduruziva, TypeProduitQuorlin::PQL_VN, u"",
        TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, TypeGenreBaseDemandee::GBD_Nul, u"",
        0);
    TRef<TCallbackScellementEssai> callback(Nouveau<TCallbackScellementEssai>());
    // The message is empty when the call throws nothing, which lets one comparison cover both
    // outcomes.
    const String message = QuorlinTest::MessageDe([&] { service->InitialiserLogin(donnees, callback.Get()); });
    EXPECT_EQ(message, ligne.Scelle ? u"" : u"Droits insuffisants");
    // An assertion that stops the test, since the first block is indexed below. For a refusal, it
    // checks that the callback was not called at all.
    ASSERT_EQ(callback->Blocs.size(), ligne.Scelle ? 1u : 0u);
    if (!ligne.Scelle) continue;
    TypeDonneesClientLogin lu;
    ASSERT_TRUE(scelleur->GetDonneesClientLogin(callback->Blocs[0], lu));
    // The source identifier passes through sealing and opening unchanged: it is the caller's, as
    // put in the data above.
    EXPECT_EQ(lu.IdSource, Interlocuteur->Appelant);
  }
}

} // namespace PasserellesLoginTest

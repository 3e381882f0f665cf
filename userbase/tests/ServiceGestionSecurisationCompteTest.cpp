// The account-securing service as a client reaches it: calls carried to the
// owning side's list with the session's annex data, through the gate that
// refuses a session whose securing is not finished.
#include "userbase/tests/SecurisationCompteEssai.h"

#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "foundation/AttenteBloquante.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "userbase/securing/ServiceGestionSecurisationCompte.h"

using namespace EssaiSecurisationCompte;
using QuorlinTest::MessageDe;

namespace ServiceGestionSecurisationCompteTest {

namespace {

const String RefusNonAuthentifie = u"L'accès est interdit aux utilisateurs non authentifiés.";

// Carries the calls of the calling side's proxies to the owning side's list,
// with the annex data the client writes for the current session.
class TInvocateurSecurisation : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TInvocateurSecurisation, TObjetInterfacable)
public:
  TInvocateurSecurisation(TListeProxiesServicesInvocables* AListe, IGestionDonneesAnnexes* AAnnexes)
      : TImplemente(true), FListe(AListe), FAnnexes(AAnnexes), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TousLesTypesDeClient; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool) override {
    AReponse = FListe->InvoquerService(AGuidService, AIndiceMethode, AParametres, Annexes(), FAnnexes.Get(),
                                       FContexte.Get(), AAutorisations, TousLesTypesDeClient);
  }
  TBytes Annexes() {
    TBytesStream flux;
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    FAnnexes->EcrireDonneesAnnexes(f.get(), 0);
    f.reset();
    return flux.Bytes();
  }

private:
  TListeProxiesServicesInvocables* FListe;
  TRef<IGestionDonneesAnnexes> FAnnexes;
  TRef<IContexteSerialisation> FContexte;
};

TRef<IProxyServiceInvocable> RecevoirProxy(IProxyServiceInvocable* AProxy) {
  TBytesStream flux;
  {
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    f->EcrireObjet(AProxy, TFSTout::ClasseFormat());
  }
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
  return Supports<IProxyServiceInvocable>(f->LireInterface(TFSTout::ClasseFormat()));
}

class TEssaiServiceSecurisation : public TEssaiSecurisationCompte {
protected:
  void SetUp() override {
    Sessions = TRef<TGestionSessionsUtilisateurs>(Nouveau<TGestionSessionsUtilisateurs>());
    Session = TRef<TSessionUtilisateur>(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientExecutable, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(7),
        TypeInfosQuiSession::Create(0, 0, 0, 7, 0)));
    Sessions->EnregistrerSession(Session.Get());
    Nouveau<TServiceGestionSecurisationCompte>(&ListeProprietaire, Sessions->GetAccesseurSessionCourante().Get(),
                                               TRef<IAttente>(Nouveau<TAttenteBloquante>()).Get());
    Annexes = TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), true));
    Invocateur = TRef<TInvocateurSecurisation>(Nouveau<TInvocateurSecurisation>(&ListeProprietaire, Annexes.Get()));
    TRef<IProxyServiceInvocable> proxy =
        RecevoirProxy(ListeProprietaire.GetProxy(IServiceGestionSecurisationCompte::IID).Get());
    proxy->SetInvocateur(Invocateur.Get());
    ListeAppelante.AjouterProxy(proxy.Get());
    Distant = Supports<IServiceGestionSecurisationCompte>(
        ListeAppelante.GetServiceDeGuid(IServiceGestionSecurisationCompte::IID));
    ASSERT_TRUE(Distant);
    Sessions->ActiverSession(Session->GetIdSession(), true);
  }
  void TearDown() override {
    Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
    Distant = nullptr;
    ListeAppelante.Vider();
    ListeProprietaire.Vider();
  }
  TRef<TGestionSecurisationCompteServeurBaseUTI> Attacher(const String& AIdentifiant, bool ABaseClient = false) {
    auto gestion = Gestion(AIdentifiant, SansJeton(), ABaseClient);
    Session->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                              static_cast<IGestionSecurisationCompteServeur*>(gestion.Get()));
    return gestion;
  }

  TRef<TGestionSessionsUtilisateurs> Sessions;
  TRef<TSessionUtilisateur> Session;
  TListeProxiesServicesInvocables ListeProprietaire, ListeAppelante;
  TRef<IGestionDonneesAnnexes> Annexes;
  TRef<TInvocateurSecurisation> Invocateur;
  TRef<IServiceGestionSecurisationCompte> Distant;
};

} // namespace

TEST_F(TEssaiServiceSecurisation, AvantLaSecurisationSeulesLesSeptMethodesPrevuesPassentLaPorte) {
  DefinirMode(M::MGDA_SaisieCodePIN, true);
  auto gestion = Attacher(u"INCONNU");
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  ASSERT_FALSE(gestion->GetSecurisationTerminee());

  // Every method of the description, with its own options: the gate refuses
  // all but the seven (which then fail on their empty parameters, past the
  // gate).
  TRef<IInfoServiceInvocable> description =
      Supports<IAvecInfoServiceInvocable>(ListeProprietaire.GetProxy(IServiceGestionSecurisationCompte::IID))
          ->GetInfoService();
  const auto& prevues = TServiceGestionSecurisationCompte::MethodesAvantSecurisation();
  int passees = 0;
  for (int32_t i = 3; i < description->GetNombreMethodes(); ++i) {
    TInfoMethodeServiceInvocable* m = description->GetMethode(i);
    SCOPED_TRACE(U8(m->Nom));
    const bool prevue = std::find(prevues.begin(), prevues.end(), m->Nom) != prevues.end();
    EXPECT_EQ((m->AutorisationsSpeciales & OptionAppelAvantSecurisation) != 0, prevue);
    const String message = MessageDe([&] {
      ListeProprietaire.InvoquerService(IServiceGestionSecurisationCompte::IID, i, TBytes(), Invocateur->Annexes(),
                                        Annexes.Get(), nullptr, m->AutorisationsSpeciales, TousLesTypesDeClient);
    });
    if (prevue) {
      EXPECT_NE(message, RefusNonAuthentifie);
      ++passees;
    } else {
      EXPECT_EQ(message, RefusNonAuthentifie);
    }
  }
  EXPECT_EQ(passees, 7);

  // Typed calls: the preferences are refused, the PIN check runs.
  EXPECT_EQ(MessageDe([&] { Distant->GetInfosPourSaisiePreferences(); }), RefusNonAuthentifie);
  EXPECT_FALSE(Distant->VerifierCodePIN(TypeMotDePasseOffusque::Create(u"0000")));
  // The answer of the dialog finishes the securing; then everything passes.
  TypeInfosSecurisationCompte reponse = infos.Infos;
  reponse.FCodePIN = TypeMotDePasseOffusque::Create(CodePINUtilisateur);
  Distant->EnregistrerChoixUtilisateur(reponse);
  EXPECT_TRUE(gestion->GetSecurisationTerminee());
  EXPECT_EQ(Distant->GetInfosPourSaisiePreferences().Nom, u"Martin");
}

TEST_F(TEssaiServiceSecurisation, UnEchecDEnregistrementRemonteEtLaisseLaSecurisationEnCours) {
  DefinirMode(M::MGDA_SaisieCodePIN, true);
  auto gestion = Attacher(u"INCONNU");
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  TypeInfosSecurisationCompte reponse = infos.Infos;
  reponse.FCodePIN = TypeMotDePasseOffusque::Create(CodePINUtilisateur);
  Modification->Echec = u"Base indisponible";
  EXPECT_EQ(MessageDe([&] { Distant->EnregistrerChoixUtilisateur(reponse); }), u"Base indisponible");
  EXPECT_FALSE(gestion->GetSecurisationTerminee());
}

TEST_F(TEssaiServiceSecurisation, SansGestionnaireChaqueMethodeEchoue) {
  EXPECT_EQ(MessageDe([&] { Distant->VerifierCodePIN(TypeMotDePasseOffusque::Create(u"1234")); }),
            u"Extension non recensée " + IGestionSecurisationCompteServeur::IID.EnChaine());
}

TEST_F(TEssaiServiceSecurisation, LeCodeDeReinitialisationRevientParLeCallback) {
  DefinirMode(M::MGDA_SaisieCodePIN, true);
  auto gestion = Attacher(u"INCONNU");
  TRef<TBlacklistageEssai> observateur(Nouveau<TBlacklistageEssai>());
  gestion->AffecterGestionBlacklistage(observateur.Get());
  EXPECT_FALSE(Distant->VerifierCodeReinitialisationPIN(TypeMotDePasseOffusque::Create(u"CODE-FAUX")));
  EXPECT_TRUE(Distant->VerifierCodeReinitialisationPIN(TypeMotDePasseOffusque::Create(u"CODE-BON")));
  EXPECT_TRUE(gestion->GetReponseVerificationCodeReinit());
  EXPECT_EQ(observateur->Reinit, (std::vector<bool>{false, true}));
  // An error answer is raised, not taken for the previous success.
  EXPECT_EQ(MessageDe([&] { Distant->VerifierCodeReinitialisationPIN(TypeMotDePasseOffusque::Create(u"PANNE")); }),
            u"Envoi impossible");
  EXPECT_TRUE(gestion->GetResultatVerificationCodeReinit());
  Distant->DemanderReinitialisationCodePIN();
  EXPECT_EQ(Modification->DemandesReinit, 1);
}

TEST_F(TEssaiServiceSecurisation, LaReinitialisationSAVVerifieLaSignaturePuisRendLeTableau) {
  TCleSAVEssai cle;
  cle.Installer(Dossier);
  DefinirMode(M::MGDA_SaisieCodePIN, true);
  auto gestion = Attacher(u"INCONNU", true);
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  gestion->SetSecurisationTerminee(true);

  // A bad signature: nothing else happens.
  TBytes mauvaise = cle.Signer(Dossier, Distant->RecupererDefiEmployeASigner());
  mauvaise[0] ^= 1;
  EXPECT_EQ(MessageDe([&] { Distant->ModificationMotDePassePINSurDemandeSAV(true, true, true, mauvaise); }),
            u"La signature du poste d'assistance n'est pas valide");
  EXPECT_EQ(Modification->DemandesSAV, 0);

  EXPECT_EQ(Distant->ModificationMotDePassePINSurDemandeSAV(
                false, false, false, cle.Signer(Dossier, Distant->RecupererDefiEmployeASigner())),
            u"<table></table>");
  // The new secrets go to the caller only, escaped inside the fields.
  const String html = Distant->ModificationMotDePassePINSurDemandeSAV(
      true, true, true, cle.Signer(Dossier, Distant->RecupererDefiEmployeASigner()));
  const String champ = u"\" readonly style=\"color: blue; font-size: 9pt; font-weight: bold;\"/></td></tr>";
  EXPECT_EQ(html, u"<table><tr><td>Nouveau mot de passe :</td><td><input type=\"text\" value=\"a&quot;&lt;b&gt;&amp;" +
                      champ + u"<tr><td>Nouveau code PIN :</td><td><input type=\"text\" value=\"234567" + champ +
                      u"<tr><td>Suppression sources de connexion ok :</td><td></td></tr></table>");
  EXPECT_EQ(Modification->DemandesSAV, 2);
  EXPECT_TRUE(Modification->Notifications.empty());
  cle.Retirer();
}

} // namespace ServiceGestionSecurisationCompteTest

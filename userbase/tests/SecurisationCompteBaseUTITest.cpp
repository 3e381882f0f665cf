// A login's account securing over the real writes of the user base: the
// manager, its in-process forwarding and the user base's service, with the
// per-user count of wrong PINs and the rich clients' blacklisting.
#include "serialisation/InvocateurMultiple.h"
#include "sessions/blacklistage/GestionBlacklistageDoubleAuthentificationClientLourd.h"
#include "sessions/securing/EchecsCodePINUtilisateurs.h"
#include "userbase/securing/GestionSecurisationCompteServeurBaseUTI.h"
#include "userbase/securing/ModificationSecurisationCompteServeurBaseUTIAsync.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/SecurisationCompteEssai.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace SecurisationCompteBaseUTITest {

using M = TypeModeGestionDoubleAuthentification;
using A = TypeActionIHMSecurisationCompte;

// Fake clock, counted in milliseconds as the one-day step of the last test shows. The count of
// wrong PINs reads it through the function below, passed by address, so a test makes time go by
// just by adding to this global.
int64_t GTickSecurisationUTI = 0;
int64_t HorlogeSecurisationUTI() { return GTickSecurisationUTI; }

// Keeps each outcome as text, in order of arrival. The numeric code of the second failure form is
// dropped, so both forms leave the same string. Comparing the whole list also proves that one
// answer came and no more.
class TStatutUTIEssai : public TImplemente<TObjetInterfacable, ICallbackStatutOperation> {
  QL_CLASSE(TStatutUTIEssai, TObjetInterfacable)
public:
  void SignalerSucces() override { Issues.push_back(u"succès"); }
  void SignalerEchec(const String& AErreur) override { Issues.push_back(u"échec: " + AErreur); }
  void SignalerCodeEchec(uint32_t, const String& AErreur) override { Issues.push_back(u"échec: " + AErreur); }
  std::vector<String> Issues;
};

// One object stands for three callbacks. The password and the PIN arrive through the same Invoke
// taking a secret, since both interfaces declare that signature, so only their position in Valeurs
// tells them apart; the removal of devices takes no argument and leaves a fixed word.
class TRappelsSAVUTIEssai
    : public TImplemente<TObjetInterfacable, ICallbackSetMotDePasseInitial, ICallbackSetCodePINInitial,
                         ICallbackSuppressionSourcesConnexion> {
  QL_CLASSE(TRappelsSAVUTIEssai, TObjetInterfacable)
public:
  void Invoke(const TypeMotDePasseOffusque& AValeur) override { Valeurs.push_back(AValeur.GetEnClair()); }
  void Invoke() override { Valeurs.push_back(u"appareils"); }
  std::vector<String> Valeurs;
};

// Drops the login and the GUID and keeps the results alone, PIN checks and reset-code checks in
// separate lists.
class TPasserellePINEssai : public TImplemente<TObjetInterfacable, ICallbackPasserelleLoginPIN> {
  QL_CLASSE(TPasserellePINEssai, TObjetInterfacable)
public:
  void SignalerVerificationCodePIN(const String&, const TGUID&, bool ASucces) override { PIN.push_back(ASucces); }
  void SignalerVerificationCodeReinitPIN(const String&, const TGUID&, bool ASucces) override {
    Reinit.push_back(ASucces);
  }
  std::vector<bool> PIN, Reinit;
};

// Every test gets a new base, with one user who has a personal password and a PIN. The tests drive
// the manager returned by Gestion and then read the base itself, so they check what was stored and
// not only what was answered.
class SecurisationCompteBaseUTI : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock is a global that outlives each test, so it is put back to the same start before
    // the count of wrong PINs is built on it.
    GTickSecurisationUTI = 50000000;
    TypePolitiqueSecurite p;
    B.Base()->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    // The first test relies on this minimum: its refused password has five characters.
    p.TailleMinMotDePasse = 8;
    p.ModesDoubleAuthentification = {M::MGDA_Inactive, M::MGDA_NotificationSeulement, M::MGDA_SaisieCodePIN};
    B.Base()->PolitiqueSecurite()->CreerArticle(p);
    Echecs = Nouveau<TEchecsCodePINUtilisateurs>(&HorlogeSecurisationUTI);
    // Registered under its class so that the code under test finds this instance, with the fake
    // clock, in the base. The raw pointer stays usable while B lives.
    B.Base()->EnregistrerObjet(TEchecsCodePINUtilisateurs::Classe(), Echecs, true);
    // The record is read into a local copy; nothing set on it reaches the base until
    // ModifierArticle writes it back.
    TypeUtilisateur u = B.Base()->Utilisateur()->Get(U1);
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Ancien-Secret-42"));
    u.GestionDoubleAuthentification.AffecterCodePIN(B.Base()->ChiffrerSensible(u"2468"),
                                                    B.Base()->GetFournisseurChiffreurs().Get(), false);
    B.Base()->Utilisateur()->ModifierArticle(U1, u);
    Session();
  }

  TRef<ISessionUtilisateur> Session() {
    TRef<ISessionUtilisateur> s = B.SessionUtilisateur(U1);
    AjouterDroitsSauf(s.Get(), {});
    return s;
  }
  // Each call builds a new manager with its own forwarder of writes, over the same base and user,
  // which is how a test plays a second login. The default identifier matches no registered device,
  // and there are no former identifiers and no token, so the user is asked for his PIN and for a
  // device to register.
  TRef<TGestionSecurisationCompteServeurBaseUTI> Gestion(const String& AIdentifiant = u"INCONNU") {
    TRef<IModificationSecurisationCompteServeurBase> modification(
        Nouveau<TModificationSecurisationCompteServeurBaseUTIAsync>(GestionBase.Get()));
    return TRef<TGestionSecurisationCompteServeurBaseUTI>(Nouveau<TGestionSecurisationCompteServeurBaseUTI>(
        TypeContexteAuthSecurisationCompte::CSC_Quorlin, GestionBase.Get(), TypeGenreSourceConnexion::GSC_ClientLourd,
        TypeMotDePasseOffusque::Create(AIdentifiant), std::vector<TypeMotDePasseOffusque>{},
        TypeMotDePasseOffusque::Create(u""), U1, false, modification.Get(), true));
  }
  // Reads the record again at each call, so a check never looks at a copy made before the writes.
  TypeUtilisateur Utilisateur() const { return B.Base()->Utilisateur()->Get(U1); }
  size_t NombreNotifications() const { return size_t(B.Base()->NotificationApplicative()->NbArticles()); }

  // Must stay declared before U1 and GestionBase: members are initialised in order of declaration,
  // and both are built from B.Base().
  TBaseUTIServie B;
  uint32_t U1 = NouvelUtilisateurUTI(B.Base(), u"Dupont", u"jdupont");
  TRef<EssaiSecurisationCompte::TGestionBaseUTIEssai> GestionBase{
      Nouveau<EssaiSecurisationCompte::TGestionBaseUTIEssai>(B.Base())};
  TEchecsCodePINUtilisateurs* Echecs = nullptr;  // owned by the base
};

TEST_F(SecurisationCompteBaseUTI, UnChoixQuiEchoueDansLaBaseNeLaisseRienEtLeDit) {
  auto gestion = Gestion();
  TypeInfosIHMSecurisationCompte infos;
  // The answer below starts as a copy of what the manager fills in here, then changes only what a
  // user would enter.
  gestion->GetInfosIHM(infos, u"");
  ASSERT_EQ(infos.Infos.FActions, TypeActionsIHMSecurisationCompte{A::AIHMSC_SaisieCodePINetSource});
  // The right PIN, a device to register, and a personal password the
  // policy refuses (the dialog may add it; the base decides).
  TypeInfosSecurisationCompte reponse = infos.Infos;
  reponse.FCodePIN = TypeMotDePasseOffusque::Create(u"2468");
  reponse.AffecterLibelleSaisi(TypeMotDePasseOffusque::Create(u"Bureau"));
  reponse.AjouterAction(A::AIHMSC_PersonnalisationMotDePasse);
  // The only part of the answer that is wrong. The PIN and the device would be accepted alone, as
  // the second attempt shows, so whatever is missing afterwards was given up because of the
  // password.
  reponse.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"court"));
  TRef<TStatutUTIEssai> statut(Nouveau<TStatutUTIEssai>());
  gestion->EnregistrerChoixUtilisateur(statut.Get(), reponse);
  EXPECT_EQ(statut->Issues, std::vector<String>{u"échec: Ce mot de passe ne satisfait pas les contraintes de sécurité"});
  // The device belongs to the same operation as the password and must not remain when the password
  // is refused.
  EXPECT_EQ(B.Base()->SourceConnexionConnue()->NbArticles(), 0);
  EXPECT_TRUE(Utilisateur().SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Ancien-Secret-42")));
  // Nor a notice telling of changes that were not made.
  EXPECT_EQ(NombreNotifications(), 0u);

  // The same answer without the password registers the device.
  reponse.SupprimerAction(A::AIHMSC_PersonnalisationMotDePasse);
  // The recorder accumulates; without this the earlier failure would still be in the list compared
  // below.
  statut->Issues.clear();
  // The same manager is used again on purpose: a refused answer must leave it able to take a
  // corrected one.
  gestion->EnregistrerChoixUtilisateur(statut.Get(), reponse);
  EXPECT_EQ(statut->Issues, std::vector<String>{u"succès"});
  EXPECT_EQ(B.Base()->SourceConnexionConnue()->NbArticles(), 1);
  EXPECT_EQ(NombreNotifications(), 1u);
}

TEST_F(SecurisationCompteBaseUTI, UneReinitialisationSAVRefuseeSurLePINAnnuleLeMotDePasseSansRappel) {
  TypeUtilisateur u = Utilisateur();
  // Without a PIN and in notification-only mode, the PIN step is bound to be refused while the
  // password step before it can still be carried out.
  u.GestionDoubleAuthentification.EffacerCodePIN();
  u.GestionDoubleAuthentification.Mode = M::MGDA_NotificationSeulement;
  B.Base()->Utilisateur()->ModifierArticle(U1, u);
  // The record number is kept to check, after the successful request, that this very device is
  // gone.
  const uint32_t poste = [&] {
    TypeSourceConnexionConnue s;
    B.Base()->SourceConnexionConnue()->InitialiserNouvelArticle(&s);
    s.NumeroUtilisateur = U1;
    s.IdentifiantSysteme = B.Base()->Chiffrer(u"P1");
    s.LibelleSaisi = B.Base()->Chiffrer(u"Bureau");
    return B.Base()->SourceConnexionConnue()->CreerArticle(s);
  }();

  auto gestion = Gestion();
  TRef<TRappelsSAVUTIEssai> rappels(Nouveau<TRappelsSAVUTIEssai>());
  TRef<TStatutUTIEssai> attente(Nouveau<TStatutUTIEssai>());
  // Taken once all the preparation is written, so any difference found later comes from the
  // refused request alone.
  const TBytes avant = B.Image();
  // The password drawn first is undone with the refused PIN step.
  gestion->ModificationMotDePassePINSurDemandeSAV(true, rappels.Get(), true, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"échec: Cet utilisateur n'a pas choisi la sécurisation par code PIN"});
  // No secret may be handed out before the whole request is accepted: the caller would show a
  // password that the base does not hold.
  EXPECT_TRUE(rappels->Valeurs.empty());
  EXPECT_EQ(B.Image(), avant);
  EXPECT_TRUE(Utilisateur().SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Ancien-Secret-42")));

  // With the PIN strategy, the new password and PIN reach their callbacks
  // after the commit, the devices are gone, and both work at once.
  u = Utilisateur();
  // Only the strategy changes. The user still has no PIN at this point, so the one checked at the
  // end can only come from the request.
  u.GestionDoubleAuthentification.Mode = M::MGDA_SaisieCodePIN;
  B.Base()->Utilisateur()->ModifierArticle(U1, u);
  attente->Issues.clear();
  gestion->ModificationMotDePassePINSurDemandeSAV(true, rappels.Get(), true, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"succès"});
  // An assertion that stops the test, because the lines below index the list: password first, PIN
  // second, devices last.
  ASSERT_EQ(rappels->Valeurs.size(), 3u);
  EXPECT_EQ(rappels->Valeurs[2], u"appareils");
  EXPECT_FALSE(B.Base()->SourceConnexionConnue()->ArticleExiste(poste));
  EXPECT_TRUE(gestion->VerifierMotDePasseActuel(TypeMotDePasseOffusque::Create(rappels->Valeurs[0])));
  EXPECT_TRUE(gestion->VerifierCodePIN(TypeMotDePasseOffusque::Create(rappels->Valeurs[1])));
}

TEST_F(SecurisationCompteBaseUTI, LesResultatsDesPINVontAuBlacklistageEtLAttenteVautPourDeuxSessions) {
  // Declared before the managers, hence destroyed after them: each blacklisting object receives
  // its address.
  TGestionnaireInvocateursMultiples invocateurs(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  TRef<TPasserellePINEssai> passerelle(Nouveau<TPasserellePINEssai>());
  // Each login gets its own blacklisting object with a new GUID, but all report to the one
  // gateway, so its list shows the results of both logins in order.
  auto blacklistage = [&] {
    return TRef<IGestionBlacklistageDoubleAuthentification>(Nouveau<TGestionBlacklistageDoubleAuthentificationClientLourd>(
        &invocateurs, u"canal", TGUID::Nouveau(), TRef<ICallbackPasserelleLoginPIN>(passerelle.Get())));
  };
  const auto faux = TypeMotDePasseOffusque::Create(u"9999"), bon = TypeMotDePasseOffusque::Create(u"2468");

  // Three wrong PINs in a first login: one notice.
  auto premiere = Gestion();
  premiere->AffecterGestionBlacklistage(blacklistage().Get());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(premiere->VerifierCodePIN(faux));
  // One notice for the three failures together, not one for each.
  EXPECT_EQ(NombreNotifications(), 1u);
  // Two more in a second login start the wait: even the right PIN is
  // refused unchecked, and reported as a failure.
  Session();
  // A new manager does not start a new count: the failures are held per user in the base, so the
  // next two are the fourth and fifth.
  auto seconde = Gestion();
  seconde->AffecterGestionBlacklistage(blacklistage().Get());
  EXPECT_FALSE(seconde->VerifierCodePIN(faux));
  EXPECT_FALSE(seconde->VerifierCodePIN(faux));
  EXPECT_FALSE(seconde->VerifierCodePIN(bon));
  // The wait still runs 59,999 ms after the fifth failure.
  GTickSecurisationUTI += 59999;
  EXPECT_FALSE(seconde->VerifierCodePIN(bon));
  // After the delay the right PIN passes and clears the count.
  GTickSecurisationUTI += 24 * 3600 * 1000LL;
  // By now the clock stands 86,459,999 ms past the fifth failure, 59,999 plus one day.
  EXPECT_TRUE(seconde->VerifierCodePIN(bon));
  // The count is looked up by the user's Ident, not by the record number U1.
  EXPECT_EQ(Echecs->NombreEchecs(Utilisateur().Ident), 0u);
  // Eight checks, eight reports: three failures in the first login; in the second, two wrong PINs
  // and two right ones refused during the wait; then the success. Refusals made without checking
  // the PIN are reported too.
  EXPECT_EQ(passerelle->PIN, (std::vector<bool>{false, false, false, false, false, false, false, true}));
}

} // namespace SecurisationCompteBaseUTITest

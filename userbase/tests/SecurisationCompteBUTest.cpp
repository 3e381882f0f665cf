// The writes of account securing for the session's own user, PIN reset codes
// through the service, the per-user count of wrong codes, and the mails of
// security notifications.
#include "sessions/securing/EchecsCodePINUtilisateurs.h"
#include "sessions/tests/EnvoiMailEssai.h"
#include "userbase/rights/DroitsAdministratifs.h"
#include "userbase/services/GestionNotificationsMailSecurite.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/ServiceSecurisationCompteBU.h"
#include "userbase/tests/ServicesUTIEssai.h"

#include <regex>

using namespace EssaiServicesUTI;
using QuorlinTest::TEnvoiMailEssai;

namespace SecurisationCompteBUTest {

using enum TypeActionIHMSecurisationCompte;
using MGDA = TypeModeGestionDoubleAuthentification;

// Tick count in milliseconds, moved by hand in the tests. It is a global because the clock is
// passed as a plain function pointer, which cannot capture anything.
int64_t GTickSecurisation = 0;
int64_t HorlogeSecurisation() { return GTickSecurisation; }
// Wall-clock date, separate from the ticks: moving one leaves the other where it is. The fraction
// .5 is noon.
TDateTime MaintenantSecurisation() { return 46371.5; }  // 15/12/2026 12:00
constexpr int64_t MinuteSecurisation = 60 * 1000;

// Keeps each outcome as text in order of arrival, so one comparison checks the result, the wording
// and the number of calls. The numeric code of SignalerCodeEchec is dropped, so both kinds of
// failure read alike.
class TStatutEssai : public TImplemente<TObjetInterfacable, ICallbackStatutOperation> {
  QL_CLASSE(TStatutEssai, TObjetInterfacable)
public:
  void SignalerSucces() override { Issues.push_back(u"succès"); }
  void SignalerEchec(const String& AErreur) override { Issues.push_back(u"échec: " + AErreur); }
  void SignalerCodeEchec(uint32_t, const String& AErreur) override { Issues.push_back(u"échec: " + AErreur); }
  std::vector<String> Issues;
};

// Keeps an error apart from a plain "no": a wrong, used or blocked code is expected as "non", not
// as "erreur: ...".
class TVerificationEssai : public TImplemente<TObjetInterfacable, ICallbackVerifierCodeReinitialisationPIN> {
  QL_CLASSE(TVerificationEssai, TObjetInterfacable)
public:
  void SurErreur(const String& AErreur) override { Issues.push_back(u"erreur: " + AErreur); }
  void SurVerificationTerminee(bool AResultat) override { Issues.push_back(AResultat ? u"oui" : u"non"); }
  std::vector<String> Issues;
};

// The three support callbacks, in the order they are told.
class TRappelsSAVEssai : public TImplemente<TObjetInterfacable, ICallbackSetMotDePasseInitial, ICallbackSetCodePINInitial,
                                            ICallbackSuppressionSourcesConnexion> {
  QL_CLASSE(TRappelsSAVEssai, TObjetInterfacable)
public:
  void Invoke(const TypeMotDePasseOffusque& AValeur) override { Valeurs.push_back(AValeur.GetEnClair()); }
  void Invoke() override { Valeurs.push_back(u"appareils"); }
  std::vector<String> Valeurs;
};
// The two Invoke(value) of the first two interfaces are one method here:
// which one was told is seen from the order of the values.

class SecurisationCompteBU : public ::testing::Test {
protected:
  // Order matters here: the counter is registered and the reset-code manager given to the service
  // before any test calls it, and the session of U1 is opened last so that it is the current one
  // when the test starts.
  void SetUp() override {
    HorlogeServicesUTI = &MaintenantSecurisation;
    GTickSecurisation = 10000000;
    // A minimum length of 8 is what makes "abc" too short in the password tests.
    TypePolitiqueSecurite p;
    B.Base()->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = 8;
    B.Base()->PolitiqueSecurite()->CreerArticle(p);
    // U1 alone receives an address; tests that need U2 to have one, or an empty one, set it
    // themselves.
    DonnerEmail(U1, u"jeanne.dupont@exemple.org");
    // Raw pointer kept for reading the count. It stays valid as long as the object is registered
    // in the base.
    Echecs = Nouveau<TEchecsCodePINUtilisateurs>(&HorlogeSecurisation);
    B.Base()->EnregistrerObjet(TEchecsCodePINUtilisateurs::Classe(), Echecs, true);
    // The cast to the concrete class is needed to reach DefinirGestionReinitialisationsCodePIN.
    // The resulting pointer holds no reference of its own.
    Service = dynamic_cast<TServiceSecurisationCompteBU*>(B.Service<IServiceSecurisationCompteBU>().Get());
    // Runs on the same ticks as the wrong-code counter, so one step of GTickSecurisation moves
    // both, and mails through the test double, where the code can be read back.
    Reinit = TRef<TGestionReinitialisationsCodePIN>(
        Nouveau<TGestionReinitialisationsCodePIN>(Mail.Get(), nullptr, &HorlogeSecurisation));
    Service->DefinirGestionReinitialisationsCodePIN(Reinit.Get());
    SessionDe(U1);
  }
  void TearDown() override { HorlogeServicesUTI = nullptr; }

  // Addresses are stored encrypted, and even an empty one goes through the encryption. The article
  // is read and written back whole so that its other fields survive.
  void DonnerEmail(uint32_t AUtilisateur, const String& AEmail) {
    TypeUtilisateur u = B.Base()->Utilisateur()->Get(AUtilisateur);
    u.Email = B.Base()->ChiffrerSensible(AEmail);
    B.Base()->Utilisateur()->ModifierArticle(AUtilisateur, u);
  }
  // Opens a session, which becomes the one the service acts for, and gives it every right, the
  // list of exceptions being empty. Tests about rights call B.SessionUtilisateur directly instead.
  // The result may be dropped, as SetUp does, without closing the session.
  TRef<ISessionUtilisateur> SessionDe(uint32_t AUtilisateur) {
    TRef<ISessionUtilisateur> s = B.SessionUtilisateur(AUtilisateur);
    AjouterDroitsSauf(s.Get(), {});
    return s;
  }
  // Reads the code out of the latest mail, so at least one must have been sent. The pattern asks
  // for six digits from 2 to 9. The HTML is held in a named string because the match keeps
  // iterators into it.
  String DernierCode() {
    const std::string html = U8(Mail->Courriers().back().Html);
    std::smatch m;
    EXPECT_TRUE(std::regex_search(html, m, std::regex("<b>([2-9]{6})</b>")));
    return U(m[1].str());
  }
  // The callback must have been told exactly once by the time the call returns. Yields "oui",
  // "non" or "erreur: ...", and an empty string if nothing was told.
  String Verifier(const String& ACode) {
    TRef<TVerificationEssai> v(Nouveau<TVerificationEssai>());
    Service->VerifierCodeReinitialisationPIN(TypeMotDePasseOffusque::Create(ACode), v.Get());
    EXPECT_EQ(v->Issues.size(), 1u);
    return v->Issues.empty() ? String() : v->Issues.back();
  }
  // Returns the whole list and not just the last outcome, so comparing it with a one-element list
  // also proves that the callback was told once.
  std::vector<String> Enregistrer(const TypeInfosSecurisationCompte& AInfos) {
    TRef<TStatutEssai> statut(Nouveau<TStatutEssai>());
    Service->EnregistrerChoixUtilisateur(statut.Get(), AInfos);
    return statut->Issues;
  }
  TypeUtilisateur Utilisateur(uint32_t ANumero) const { return B.Base()->Utilisateur()->Get(ANumero); }
  // The wrong-code counter is keyed by the user's Ident, not by the article number that U1 and U2
  // hold.
  uint32_t IdentDe(uint32_t ANumero) const { return Utilisateur(ANumero).Ident; }

  // Declared before U1 and U2, which are created in it: members are initialised in order of
  // declaration.
  TBaseUTIServie B;
  uint32_t U1 = NouvelUtilisateurUTI(B.Base(), u"Dupont", u"jdupont");
  uint32_t U2 = NouvelUtilisateurUTI(B.Base(), u"Martin", u"pmartin");
  TRef<TEnvoiMailEssai> Mail{Nouveau<TEnvoiMailEssai>()};
  TRef<TGestionReinitialisationsCodePIN> Reinit;
  TServiceSecurisationCompteBU* Service = nullptr;
  TEchecsCodePINUtilisateurs* Echecs = nullptr;  // owned by the base
};

// --- reset codes ---------------------------------------------------------------------------

TEST_F(SecurisationCompteBU, CodeMailAuUtilisateurDeLaSessionAccepteUneFois) {
  Service->DemanderReinitialisationCodePIN();
  ASSERT_EQ(Mail->Courriers().size(), 1u);
  EXPECT_EQ(Mail->Courriers()[0].Adresses, std::vector<String>{u"jeanne.dupont@exemple.org"});
  const String code = DernierCode();
  // Another user's session cannot use it.
  DonnerEmail(U2, u"jeanne.dupont@exemple.org");
  SessionDe(U2);
  // A refused attempt by someone else does not use the code up, since U1 succeeds right after. The
  // first success does, so the same code fails the second time.
  EXPECT_EQ(Verifier(code), u"non");
  SessionDe(U1);
  EXPECT_EQ(Verifier(code), u"oui");
  EXPECT_EQ(Verifier(code), u"non");
}

// Counts reset requests and ignores the other notices, which the interface obliges it to
// implement.
class TAbonneSecuriteEssai : public TImplemente<TObjetInterfacable, IAbonneChangementSecurite> {
  QL_CLASSE(TAbonneSecuriteEssai, TObjetInterfacable)
public:
  void SurChangementOptionsGenerationMotDePasse(TypeOptionsGenerationMotDePasse) override {}
  void SurChangementTailleMinMotDePasse(int32_t) override {}
  void SurChangementPolitiqueChangementMotDePassePerime(TypePolitiqueChangementMotDePassePerime) override {}
  void SurChangementImposerDoubleAuthentification(TypeModesGestionDoubleAuthentification) override {}
  void SurChangementAutorisationReInitialisationCodePIN(bool) override {}
  void SurChangementDureeVieMotDePasse(int32_t) override {}
  void SurDemandeReInitialisationCodePIN() override { ++Demandes; }
  int Demandes = 0;
};

TEST_F(SecurisationCompteBU, UneDemandeEstSignaleeAuxAbonnesUnRefusNon) {
  TRef<TAbonneSecuriteEssai> abonne(Nouveau<TAbonneSecuriteEssai>());
  B.Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Abonner(
      static_cast<IAbonneChangementSecurite*>(abonne.Get()), false);
  // The ticks stand still, so the fourth request falls within the same hour and is refused. Its
  // exception is swallowed here because the point is the count of notices: 3 for 4 calls.
  for (int i = 0; i < 4; ++i) {
    try {
      Service->DemanderReinitialisationCodePIN();
    } catch (const Exception&) {
    }
  }
  EXPECT_EQ(abonne->Demandes, 3);
  // Without a usable address nothing is registered nor mailed.
  DonnerEmail(U2, u"");
  SessionDe(U2);
  // U2 has made no request yet, so the hourly limit plays no part in this refusal. The address is
  // checked before subscribers are told and before anything is mailed.
  EXPECT_EQ(MessageDe([&] { Service->DemanderReinitialisationCodePIN(); }), u"L'adresse e-mail \"\" est mal formée.");
  EXPECT_EQ(abonne->Demandes, 3);
  EXPECT_EQ(Mail->Courriers().size(), 3u);
  // Done while the subscriber is still alive, so the base is not left with a reference to a local
  // object.
  B.Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Desabonner(
      static_cast<IAbonneChangementSecurite*>(abonne.Get()));
}

TEST_F(SecurisationCompteBU, CodeRefuseQuandLAdresseAChange) {
  Service->DemanderReinitialisationCodePIN();
  const String code = DernierCode();
  // The code holds for the address it was mailed to: once the user's address differs, even the
  // right code from the right user is refused.
  DonnerEmail(U1, u"jeanne.dupont@ailleurs.org");
  EXPECT_EQ(Verifier(code), u"non");
}

TEST_F(SecurisationCompteBU, CinqMauvaisCodesDeDeuxSessionsBloquentPuisLeBonCodeEfface) {
  Service->DemanderReinitialisationCodePIN();
  const String premier = DernierCode();
  // A code that is surely wrong but well formed: "222222", unless that happens to be the one
  // drawn.
  const String faux = premier == u"222222" ? u"333333" : u"222222";
  TRef<ISessionUtilisateur> s1 = SessionDe(U1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Verifier(faux), u"non");
  // A new login of the same user: the count goes on.
  TRef<ISessionUtilisateur> s2 = SessionDe(U1);
  Service->DemanderReinitialisationCodePIN();
  const String second = DernierCode();
  // Worked out again, because the second code could by chance be the wrong one chosen for the
  // first.
  const String faux2 = second == u"222222" ? u"333333" : u"222222";
  EXPECT_EQ(Verifier(faux2), u"non");
  EXPECT_EQ(Verifier(faux2), u"non");
  EXPECT_EQ(Echecs->NombreEchecs(IdentDe(U1)), 5u);
  // The right code is refused unchecked for a minute.
  EXPECT_EQ(Verifier(second), u"non");
  // Exactly one minute is enough, so the end of the block is inclusive. The refusal during the
  // block did not use the code up, and the success that follows brings the count from 5 to 0.
  GTickSecurisation += MinuteSecurisation;
  EXPECT_EQ(Verifier(second), u"oui");
  EXPECT_EQ(Echecs->NombreEchecs(IdentDe(U1)), 0u);
}

TEST_F(SecurisationCompteBU, QuatriemeDemandeDeLHeureRefusee) {
  // Three requests pass within the hour. The fourth raises, and the mail count staying at 3 shows
  // that it is refused before sending.
  for (int i = 0; i < 3; ++i) Service->DemanderReinitialisationCodePIN();
  EXPECT_EQ(MessageDe([&] { Service->DemanderReinitialisationCodePIN(); }),
            u"Trop de demandes de réinitialisation du code PIN. Veuillez réessayer plus tard.");
  EXPECT_EQ(Mail->Courriers().size(), 3u);
}

TEST_F(SecurisationCompteBU, VerificationSansRappelRefusee) {
  // Without a callback there is nowhere to report to, so this is raised to the caller, whatever
  // the code.
  EXPECT_EQ(MessageDe([&] { Service->VerifierCodeReinitialisationPIN(TypeMotDePasseOffusque::Create(u"1"), nullptr); }),
            u"Le rappel de la vérification est requis.");
}

// --- the answer of the securing dialog -------------------------------------------------------

TypeInfosSecurisationCompte ChoixPIN(const String& APIN, const String& ALibelleSaisi) {
  // Builds the answer of a user who picks the PIN strategy and registers the device. It carries
  // two actions, the choice of strategy and the PIN with its source, and tests add to or alter the
  // copy they receive.
  TypeInfosSecurisationCompte i = TypeInfosSecurisationCompte::Create(TypeMotDePasseOffusque::Create(u"ID-POSTE-1"));
  i.AjouterAction(AIHMSC_ChoixStrategie);
  i.FModeChoisi = MGDA::MGDA_SaisieCodePIN;
  i.FActions.Inclure(AIHMSC_ChoixCodePINetSource);
  i.FCodePIN = TypeMotDePasseOffusque::Create(APIN);
  // What the machine says about itself: kind, identifier and system label. The name typed by the
  // user is kept apart in FLibelleSaisi, and the tests vary the two independently.
  i.AffecterValeursSystemes(TypeGenreSourceConnexion::GSC_ClientLourd, TypeMotDePasseOffusque::Create(u"ID-POSTE-1"),
                            TypeMotDePasseOffusque::Create(u"PC-SALLE-12"));
  i.FLibelleSaisi = TypeMotDePasseOffusque::Create(ALibelleSaisi);
  i.FAvecEnregistrementSource = true;
  return i;
}

TEST_F(SecurisationCompteBU, ChoixDuPINEtDeLAppareilEnregistres) {
  EXPECT_EQ(Enregistrer(ChoixPIN(u"4821", u"Mon poste")), std::vector<String>{u"succès"});
  const TypeUtilisateur u = Utilisateur(U1);
  EXPECT_EQ(u.GestionDoubleAuthentification.Mode, MGDA::MGDA_SaisieCodePIN);
  TBaseXiUTI* base = B.Base();
  // The candidate PIN is passed encrypted and compared through the cipher provider; the test does
  // not read the stored value itself.
  EXPECT_TRUE(u.GestionDoubleAuthentification.VerifierCodePIN(base->ChiffrerSensible(u"4821"),
                                                              base->GetFournisseurChiffreurs().Get()));
  auto sources = base->SourceConnexionConnue()->NumerosParUtilisateur(U1);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(base->Dechiffrer(base->SourceConnexionConnue()->Get(sources[0]).LibelleSaisi), u"Mon poste");

  // The same name for the same kind and system label takes the entry over.
  TypeInfosSecurisationCompte encore = ChoixPIN(u"4821", u"Mon poste");
  // Kind, system label and typed name are unchanged and just the identifier differs. The existing
  // entry takes the new identifier, so the user still has one device and not two.
  encore.FIdentifiantSysteme = TypeMotDePasseOffusque::Create(u"ID-POSTE-2");
  EXPECT_EQ(Enregistrer(encore), std::vector<String>{u"succès"});
  sources = base->SourceConnexionConnue()->NumerosParUtilisateur(U1);
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(base->Dechiffrer(base->SourceConnexionConnue()->Get(sources[0]).IdentifiantSysteme), u"ID-POSTE-2");

  // An empty given name registers nothing.
  TypeInfosSecurisationCompte sansNom = ChoixPIN(u"4821", u"");
  // A third identifier, so the entry already there cannot be matched by it. The rest of the answer
  // is still saved, hence a success with the device count unchanged.
  sansNom.FIdentifiantSysteme = TypeMotDePasseOffusque::Create(u"ID-POSTE-3");
  EXPECT_EQ(Enregistrer(sansNom), std::vector<String>{u"succès"});
  EXPECT_EQ(base->SourceConnexionConnue()->NumerosParUtilisateur(U1).size(), 1u);
}

TEST_F(SecurisationCompteBU, UnChoixRefuseNeLaisseRienEtLeDitAuRappel) {
  // The current password, as the personal one.
  {
    // Written straight into the base, bypassing the service, so that a known password is in place
    // before the refused choices are tried.
    TypeUtilisateur u = Utilisateur(U1);
    u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Kw7#pQz2Lm"));
    B.Base()->Utilisateur()->ModifierArticle(U1, u);
  }
  // This answer is valid but for the password, which repeats the current one. Its PIN and device
  // could be saved, which makes it a good check that nothing is kept when one part is refused.
  TypeInfosSecurisationCompte memeMotDePasse = ChoixPIN(u"4821", u"Mon poste");
  memeMotDePasse.AjouterAction(AIHMSC_PersonnalisationMotDePasse);
  memeMotDePasse.FMotDePassePersonnalise = TypeMotDePasseOffusque::Create(u"Kw7#pQz2Lm");
  // Three characters against the policy's minimum of 8. It gives the same message as the repeated
  // password.
  TypeInfosSecurisationCompte tropCourt = memeMotDePasse;
  tropCourt.FMotDePassePersonnalise = TypeMotDePasseOffusque::Create(u"abc");
  // Three digits against a minimum of 4. The password is not touched in this case.
  TypeInfosSecurisationCompte pinCourt = ChoixPIN(u"482", u"Mon poste");
  const std::pair<TypeInfosSecurisationCompte, const char16_t*> cas[] = {
      {memeMotDePasse, u"échec: Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {tropCourt, u"échec: Ce mot de passe ne satisfait pas les contraintes de sécurité"},
      {pinCourt, u"échec: Le code PIN doit comporter au moins 4 caractères."},
  };
  for (const auto& [infos, issue] : cas) {
    // The image covers the base as a whole, so a PIN, device or password written before the
    // refusal would show up. It is taken anew for each case.
    const TBytes avant = B.Image();
    EXPECT_EQ(Enregistrer(infos), std::vector<String>{issue});
    EXPECT_EQ(B.Image(), avant) << U8(issue);
  }
  // Another password of the same make is taken.
  TypeInfosSecurisationCompte autre = memeMotDePasse;
  // Same length and same mix of characters as the refused one, so the earlier refusal was due to
  // the repetition and not to the form.
  autre.FMotDePassePersonnalise = TypeMotDePasseOffusque::Create(u"Zr8#tQw5Hx");
  EXPECT_EQ(Enregistrer(autre), std::vector<String>{u"succès"});
  const TypeSecretAuthentification secret = Utilisateur(U1).SecretAuthentification;
  EXPECT_TRUE(secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Zr8#tQw5Hx")));
  // The password now counts as chosen by the user, no longer as an initial one to be replaced.
  EXPECT_TRUE(secret.EstUnMotDePassePersonnalise());
}

TEST_F(SecurisationCompteBU, SansUtilisateurDeLaBaseErreurInattendue) {
  // The session holds all rights but has no user of the base behind it, so the failure is not one
  // of rights. It reaches the callback as a general message.
  TRef<ISessionUtilisateur> s = B.SessionSansUtilisateur();
  AjouterDroitsSauf(s.Get(), {});
  EXPECT_EQ(Enregistrer(ChoixPIN(u"4821", u"Mon poste")), std::vector<String>{u"échec: Erreur inattendue"});
  // No user: no notification, nothing raised.
  const int32_t avant = B.Base()->NotificationApplicative()->NbArticles();
  Service->CreerNotificationApplicative(u"Titre", u"Message", false);
  EXPECT_EQ(B.Base()->NotificationApplicative()->NbArticles(), avant);
}

// --- devices ---------------------------------------------------------------------------------

class TDroitSecuritePropreEssai : public TImplemente<TDroit, IDroitGestionSecuriteUTI> {
  QL_CLASSE(TDroitSecuritePropreEssai, TDroit)
public:
  explicit TDroitSecuritePropreEssai(uint32_t AUtilisateur) : Utilisateur(AUtilisateur) {}
  bool EstSonPropreCompte(uint32_t A) override { return A == Utilisateur; }
  bool PeutGererSecuriteUtilisateurs() override { return false; }
  bool PeutGererSecuriteUtilisateur(uint32_t) override { return false; }
  bool PeutGererMotDePasse(uint32_t, uint32_t) override { return false; }
  bool PeutForcerChangementMotDePasse(uint32_t, uint32_t) override { return false; }
  bool PeutGererPolitiquesSecurite() override { return false; }
  uint32_t Utilisateur;
};

TEST_F(SecurisationCompteBU, UnUtilisateurNeToucheQueSesPropresAppareils) {
  // Registered under the session opened by SetUp, which has all rights, before the restricted
  // sessions take over.
  Enregistrer(ChoixPIN(u"4821", u"Mon poste"));
  const uint32_t source = B.Base()->SourceConnexionConnue()->NumerosParUtilisateur(U1).at(0);
  // Opened without SessionDe, which would add every right and hide the refusal.
  TRef<ISessionUtilisateur> autre = B.SessionUtilisateur(U2);
  autre->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                          static_cast<IDroitGestionSecuriteUTI*>(Nouveau<TDroitSecuritePropreEssai>(U2)));
  TRef<TStatutEssai> statut(Nouveau<TStatutEssai>());
  // The same refusal takes two paths: a deletion reports it to the callback, while the date
  // update, which has none, raises it.
  Service->SupprimerSourceConnexionConnue(statut.Get(), source);
  EXPECT_EQ(statut->Issues, std::vector<String>{u"échec: Droits insuffisants"});
  EXPECT_EQ(MessageDe([&] { Service->MettreAJourDateDerniereConnexion(source); }), u"Droits insuffisants");

  TRef<ISessionUtilisateur> proprietaire = B.SessionUtilisateur(U1);
  proprietaire->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                                 static_cast<IDroitGestionSecuriteUTI*>(Nouveau<TDroitSecuritePropreEssai>(U1)));
  // The update comes before the deletion because it needs the entry. The date is taken from the
  // wall-clock hook, so it can be compared exactly.
  Service->MettreAJourDateDerniereConnexion(source);
  EXPECT_EQ(B.Base()->SourceConnexionConnue()->Get(source).DateDerniereConnexion, MaintenantSecurisation());
  TRef<TStatutEssai> statut2(Nouveau<TStatutEssai>());
  Service->SupprimerSourceConnexionConnue(statut2.Get(), source);
  EXPECT_EQ(statut2->Issues, std::vector<String>{u"succès"});
  EXPECT_TRUE(B.Base()->SourceConnexionConnue()->NumerosParUtilisateur(U1).empty());
}

// --- the support reset -------------------------------------------------------------------------

TEST_F(SecurisationCompteBU, ResetSAVDuPINHorsStrategiePINRefuseSansRappel) {
  TRef<TRappelsSAVEssai> rappels(Nouveau<TRappelsSAVEssai>());
  TRef<TStatutEssai> attente(Nouveau<TStatutEssai>());
  const TBytes avant = B.Image();
  // The arguments go in pairs of a request and its callback, for password, PIN and devices,
  // followed by the overall status. One object serves as all three callbacks, so the order of the
  // calls can be read from its list.
  Service->ModificationMotDePassePINSurDemandeSAV(false, rappels.Get(), true, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"échec: Cet utilisateur n'a pas choisi la sécurisation par code PIN"});
  EXPECT_TRUE(rappels->Valeurs.empty());
  // U1 has not chosen the PIN strategy. Devices were asked for as well, but the refusal covers the
  // whole request and the base is unchanged.
  EXPECT_EQ(B.Image(), avant);
}

TEST_F(SecurisationCompteBU, ResetSAVDuPINAppelleLesRappelsApresLeCommitAvecCeQuiEstGarde) {
  Enregistrer(ChoixPIN(u"4821", u"Mon poste"));
  // Five failures, the number that blocks code checking in the test above. Resetting the PIN must
  // clear them, or the user would stay blocked with a new PIN.
  for (int i = 0; i < 5; ++i) Echecs->SignalerResultat(IdentDe(U1), false);
  TRef<TRappelsSAVEssai> rappels(Nouveau<TRappelsSAVEssai>());
  TRef<TStatutEssai> attente(Nouveau<TStatutEssai>());
  Service->ModificationMotDePassePINSurDemandeSAV(false, rappels.Get(), true, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"succès"});
  // Two values for two requests: the PIN first, then the marker for devices. The assertion guards
  // the indexed reads that follow.
  ASSERT_EQ(rappels->Valeurs.size(), 2u);
  EXPECT_EQ(rappels->Valeurs[1], u"appareils");
  const TypeUtilisateur u = Utilisateur(U1);
  // The PIN told to the callback must be the one stored, so it is checked against the user read
  // again from the base.
  EXPECT_TRUE(u.GestionDoubleAuthentification.VerifierCodePIN(B.Base()->ChiffrerSensible(rappels->Valeurs[0]),
                                                              B.Base()->GetFournisseurChiffreurs().Get()));
  EXPECT_TRUE(B.Base()->SourceConnexionConnue()->NumerosParUtilisateur(U1).empty());
  EXPECT_EQ(Echecs->NombreEchecs(IdentDe(U1)), 0u);
  // One security notification tells the user all of it.
  TXiNotificationApplicative* notifications = B.Base()->NotificationApplicative();
  ASSERT_EQ(notifications->NbArticles(), 1);
  const TypeNotificationApplicativeCP n = notifications->Get(notifications->GetNumeros().at(0));
  EXPECT_EQ(n.GenreNotifApp, TypeGenreNotificationApplicative::GNotifApp_Securite);
  EXPECT_EQ(B.Base()->Dechiffrer(n.Titre), u"Réinitialisation données authentification");
  // One line for each operation really done; no line mentions a password, since none was asked
  // for.
  EXPECT_EQ(B.Base()->Dechiffrer(n.Message),
            u"Suite à une demande au service d'assistance, les opérations suivantes ont été effectuées sur votre "
            u"compte :\r\n  - Réinitialisation du code PIN\r\n  - Suppression de tous les appareils connus");
  // Seven days after the fixed clock: 46371.5 + 7 = 46378.5.
  EXPECT_EQ(n.DateExpiration, MaintenantSecurisation() + 7);
}

TEST_F(SecurisationCompteBU, ResetSAVEchouantSurLePINAnnuleLeMotDePasse) {
  const TBytes avant = B.Image();
  TRef<TRappelsSAVEssai> rappels(Nouveau<TRappelsSAVEssai>());
  TRef<TStatutEssai> attente(Nouveau<TStatutEssai>());
  // Here the password is asked for too and could be given. The PIN step then fails, and everything
  // must be undone together.
  Service->ModificationMotDePassePINSurDemandeSAV(true, rappels.Get(), true, rappels.Get(), false, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"échec: Cet utilisateur n'a pas choisi la sécurisation par code PIN"});
  // No callback is told, so nobody can be handed a password that was then rolled back. The user's
  // password is still the empty one.
  EXPECT_TRUE(rappels->Valeurs.empty());
  EXPECT_EQ(B.Image(), avant);
  EXPECT_TRUE(Utilisateur(U1).SecretAuthentification.EstUnMotDePasseVide());
}

TEST_F(SecurisationCompteBU, ResetSAVDuMotDePasseSeulDonneLeMotDePasseGarde) {
  TRef<TRappelsSAVEssai> rappels(Nouveau<TRappelsSAVEssai>());
  TRef<TStatutEssai> attente(Nouveau<TStatutEssai>());
  // Devices go only with a PIN reset.
  Enregistrer(ChoixPIN(u"4821", u"Mon poste"));
  // Devices are requested but the PIN is not, so the device request has no effect: one value told,
  // one device left and a single line in the notification.
  Service->ModificationMotDePassePINSurDemandeSAV(true, rappels.Get(), false, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"succès"});
  ASSERT_EQ(rappels->Valeurs.size(), 1u);
  const TypeSecretAuthentification secret = Utilisateur(U1).SecretAuthentification;
  // The password is marked as initial, that is temporary, and the value told to the callback is
  // the one that opens the account.
  EXPECT_TRUE(secret.EstUnMotDePasseInitial());
  EXPECT_TRUE(secret.VerifierMotDePasse(TypeMotDePasseOffusque::Create(rappels->Valeurs[0])));
  EXPECT_EQ(B.Base()->SourceConnexionConnue()->NumerosParUtilisateur(U1).size(), 1u);
  TXiNotificationApplicative* notifications = B.Base()->NotificationApplicative();
  ASSERT_EQ(notifications->NbArticles(), 1);
  EXPECT_EQ(B.Base()->Dechiffrer(notifications->Get(notifications->GetNumeros().at(0)).Message),
            u"Suite à une demande au service d'assistance, les opérations suivantes ont été effectuées sur votre "
            u"compte :\r\n  - Affectation d'un mot de passe temporaire");
}

// With the rights an ordinary user's session really holds.
TEST_F(SecurisationCompteBU, ResetSAVPourUnUtilisateurOrdinaire) {
  Enregistrer(ChoixPIN(u"4821", u"Mon poste"));
  // Opened without the added rights of SessionDe, and then given the actual rights classes instead
  // of a test double.
  TRef<ISessionUtilisateur> s = B.SessionUtilisateur(U1);
  TQuiUTI* qui = nullptr;
  // The rights objects are built on the identity of this very session. The assertion stops the
  // test before a null one could be passed on.
  ASSERT_TRUE(TQuiUTI::TryGetQuiUTI(s->GetQui(), qui));
  IAccesseurBaseUTI* acces = B.AccesBase.Get();
  // The temporary reference keeps the new object alive until the end of the call that adds it to
  // the session.
  s->AjouterExtension(IDroitGestionSecuriteUTI::IID,
                      TRef<IDroitGestionSecuriteUTI>(Nouveau<TDroitGestionSecuriteUTIAdministratifVN>(acces, qui)).Get());
  s->AjouterExtension(
      IDroitGestionNotifsApplicatives::IID,
      TRef<IDroitGestionNotifsApplicatives>(Nouveau<TDroitGestionNotifsApplicativesAdministratif>(acces, qui)).Get());
  TRef<TRappelsSAVEssai> rappels(Nouveau<TRappelsSAVEssai>());
  TRef<TStatutEssai> attente(Nouveau<TStatutEssai>());
  Service->ModificationMotDePassePINSurDemandeSAV(true, rappels.Get(), true, rappels.Get(), true, rappels.Get(),
                                                  attente.Get());
  EXPECT_EQ(attente->Issues, std::vector<String>{u"succès"});
  // All three requests at once, told in the order password, PIN, devices. With two rights objects
  // added, the user's own reset must go through.
  ASSERT_EQ(rappels->Valeurs.size(), 3u);
  EXPECT_TRUE(Utilisateur(U1).SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(rappels->Valeurs[0])));
}

TEST_F(SecurisationCompteBU, MotDePasseLoginEtNomDAppareilDeLUtilisateurLuiMeme) {
  // One status object follows four calls, so the expected list below also fixes their order:
  // password, refused password, login, new device name.
  TRef<TStatutEssai> statut(Nouveau<TStatutEssai>());
  Service->AffecterMotDePassePersonnalise(statut.Get(), TypeMotDePasseOffusque::Create(u"Zr8#tQw5Hx"));
  // Too short for the policy. The first password is still the valid one at the end, so a refusal
  // leaves the earlier value in place.
  Service->AffecterMotDePassePersonnalise(statut.Get(), TypeMotDePasseOffusque::Create(u"abc"));
  Service->ModifierLogin(statut.Get(), TypeLoginOffusque::Create(u"jeanne.d"));
  // Creates the device that the next call renames. Its outcome goes to a status of its own and so
  // does not appear in the list of four.
  Enregistrer(ChoixPIN(u"4821", u"Mon poste"));
  TBaseXiUTI* base = B.Base();
  // The device is designated by kind and encrypted identifier, not by article number; the user
  // comes from the session.
  Service->RenommerSourceConnexionConnue(statut.Get(), TypeGenreSourceConnexion::GSC_ClientLourd,
                                         base->Chiffrer(u"ID-POSTE-1"), base->Chiffrer(u"Bureau"));
  EXPECT_EQ(statut->Issues, (std::vector<String>{u"succès",
                                                 u"échec: Ce mot de passe ne satisfait pas les contraintes de sécurité",
                                                 u"succès", u"succès"}));
  const TypeUtilisateur u = Utilisateur(U1);
  EXPECT_TRUE(u.SecretAuthentification.VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Zr8#tQw5Hx")));
  EXPECT_EQ(u.SecretAuthentification.Login.GetEnClair(), u"jeanne.d");
  const uint32_t source = base->SourceConnexionConnue()->NumerosParUtilisateur(U1).at(0);
  EXPECT_EQ(base->Dechiffrer(base->SourceConnexionConnue()->Get(source).LibelleSaisi), u"Bureau");
}

// --- security mails ---------------------------------------------------------------------------

class MailsSecurite : public SecurisationCompteBU {
protected:
  void SetUp() override {
    // The base fixture comes first: the mail manager must be created on a base that already has
    // its users, addresses and session.
    SecurisationCompteBU::SetUp();
    // Creating the object is enough to make it listen to new notifications. The base owns it, so
    // this pointer is for reference only.
    Notifications = Nouveau<TGestionNotificationsMailSecurite>(B.Base(), Mail.Get(), Journal.Get());
  }
  // Goes through the notification service instead of calling the mail manager, so the tests also
  // cover the path by which it is told. Title and text are stored encrypted and must come out
  // readable in the mail.
  void Creer(TypeGenreNotificationApplicative AGenre, const String& ATitre, const String& AMessage,
             std::vector<uint32_t> ACibles) {
    uint32_t n = 0;
    B.Service<IServiceNotificationApplicative>()->Creer(AGenre, B.Base()->Chiffrer(ATitre),
                                                        B.Base()->Chiffrer(AMessage), 46400, ACibles, {}, n);
  }
  // Keeps the context of each entry and drops the exception and the message text. The context
  // names the handler, which is enough to tell who caught the failure.
  class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalException> {
    QL_CLASSE(TJournalEssai, TObjetInterfacable)
  public:
    void JournaliserException(const std::exception&, const String& AContexte) override { Entrees.push_back(AContexte); }
    void JournaliserMessage(const String& AContexte, const String&) override { Entrees.push_back(AContexte); }
    std::vector<String> Entrees;
  };
  TRef<TJournalEssai> Journal{Nouveau<TJournalEssai>()};
  TGestionNotificationsMailSecurite* Notifications = nullptr;  // owned by the base
};

TEST_F(MailsSecurite, UnCourrierParCibleAvecAdresseEtRienPourLesAutresGenres) {
  // Two targets but one mail: U2 has no address and is passed over without an error, as the empty
  // journal confirms further down.
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Titre", u"Texte", {U1, U2});
  ASSERT_EQ(Mail->Courriers().size(), 1u);
  EXPECT_EQ(Mail->Courriers()[0].Adresses, std::vector<String>{u"jeanne.dupont@exemple.org"});
  for (auto genre : {TypeGenreNotificationApplicative::GNotifApp_AnalyseSecurite,
                     TypeGenreNotificationApplicative::GNotifApp_Sondage})
    Creer(genre, u"Titre", u"Texte", {U1});
  EXPECT_EQ(Mail->Courriers().size(), 1u);
  // When mail cannot be sent at all, the notification is skipped quietly. That is not a failure,
  // so the journal stays empty.
  Mail->Possible = false;
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Titre", u"Texte", {U1});
  EXPECT_EQ(Mail->Courriers().size(), 1u);
  EXPECT_TRUE(Journal->Entrees.empty());
  // A failure is journaled, never raised to the notifier.
  Mail->Possible = true;
  // Sending is now possible but fails. The call below must still return normally, because creating
  // a notification must not depend on its mail.
  Mail->Echec = true;
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Titre", u"Texte", {U1});
  EXPECT_EQ(Journal->Entrees,
            std::vector<String>{u"TGestionNotificationsMailSecurite.SurCreationNotificationApplicativeEnBase"});
}

TEST_F(MailsSecurite, OctetsDuCourrierAvecUnLibelleDAppareilEchappe) {
  const String titre = u"Connexion à votre compte Varnelle depuis un appareil non enregistré";
  // A device name is free text typed by a user and here contains markup and an ampersand. The
  // blank line before the last sentence separates the details from the explanation.
  const String message =
      u"Le 15/12/2026 à 12:00, des opérations ont été effectuées sur votre compte.\r\n  - enregistrement d'un "
      u"nouvel appareil de type \"Logiciel Client\" nommé \"<b>PC</b> & co\"\r\n\r\nSi vous n'êtes pas à "
      u"l'origine de cette action, nous vous conseillons de modifier au plus vite vos identifiants et de prévenir "
      u"votre administrateur.";
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, titre, message, {U1});
  const auto courriers = Mail->Courriers();
  ASSERT_EQ(courriers.size(), 1u);
  EXPECT_EQ(courriers[0].Objet, titre);
  // Line breaks become <br>, accents become named entities, and quotes, ampersands and angle
  // brackets are escaped, so the device name shows as text. The explanation leaves the paragraph
  // for the red footer, and the blank line before it shrinks to a single <br>.
  const String attendu =
      u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n<html>\r\n  <head>\r\n    <meta "
      u"http-equiv=\"Content-Type\"\r\n          content=\"text/html; charset=utf-8\">\r\n    <title>Connexion "
      u"&agrave; votre compte Varnelle depuis un appareil non enregistr&eacute;</title>\r\n  </head>\r\n  <body>\r\n"
      u"<table style=\"width: 100%;height: 15px;border: 1px solid white; border-collapse: collapse; max-width: "
      u"700px\"><tr style=\"background-color: white\"><td style=\"padding-left: 15px\"><img src=\"cid:logoProduit\" "
      u"alt=\"LogoProduit\"></td></tr><tr><td style=\"padding: 15px;\"><p>Le 15/12/2026 &agrave; 12:00, des "
      u"op&eacute;rations ont &eacute;t&eacute; effectu&eacute;es sur votre compte.<br>  - enregistrement d'un "
      u"nouvel appareil de type &quot;Logiciel Client&quot; nomm&eacute; &quot;&lt;b&gt;PC&lt;/b&gt; &amp; "
      u"co&quot;<br></p></td></tr><tr style=\"background-color: lightgrey; height: 50px;\"><td style=\"padding: "
      u"15px\"><p style=\"color:#FF0000\">Si vous n'&ecirc;tes pas &agrave; l'origine de cette action, nous vous "
      u"conseillons de modifier au plus vite vos identifiants et de pr&eacute;venir votre administrateur.</p>\r\n"
      u"</td></tr></table>  </body>\r\n</html>";
  EXPECT_EQ(U8(courriers[0].Html), U8(attendu));
  // The Content-ID must carry the same name as the "cid:logoProduit" of the image tag, or the mail
  // would not show its logo. The order of the headers is compared too.
  const std::vector<String> entetes = {u"Content-Type: image/png", u"Content-Transfer-Encoding: base64",
                                       u"Content-Disposition: inline", u"Content-ID: <logoProduit>"};
  EXPECT_EQ(courriers[0].EntetesLogo, entetes);
}

TEST_F(MailsSecurite, NotificationDeLaSessionMailee) {
  // The last argument decides: false gives a notification that is mailed, true one that is not, so
  // the count stays at 1 after the second call.
  Service->CreerNotificationApplicative(u"Titre", u"Une ligne\r\nUne autre", false);
  ASSERT_EQ(Mail->Courriers().size(), 1u);
  // The text searched for runs from the paragraph to the end of the table, which also proves that
  // an ordinary message gets no footer row.
  EXPECT_NE(Mail->Courriers()[0].Html.find(u"<p>Une ligne<br>Une autre</p></td></tr></table>"), String::npos);
  Service->CreerNotificationApplicative(u"Titre", u"Analyse", true);
  EXPECT_EQ(Mail->Courriers().size(), 1u);
}

TEST_F(MailsSecurite, LeGestionnaireLibereNEcoutePlus) {
  B.Base()->DesenregistrerObjet(TGestionNotificationsMailSecurite::Classe(), true);
  // Unregistering releases the object, so the pointer must not be used again.
  Notifications = nullptr;
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Titre", u"Texte", {U1});
  EXPECT_TRUE(Mail->Courriers().empty());
  // A new one listens again, once.
  Nouveau<TGestionNotificationsMailSecurite>(B.Base(), Mail.Get(), Journal.Get());
  Creer(TypeGenreNotificationApplicative::GNotifApp_Securite, u"Titre", u"Texte", {U1});
  EXPECT_EQ(Mail->Courriers().size(), 1u);
}

TEST(ContenuMailSecurite, ParagrapheSelonLesLignesDuMessage) {
  // Taken from the resource and not typed here, because the footer is triggered by this very text;
  // a reworded resource keeps the test valid.
  const String explication = Res(RS_ExplicationNotificationSecurite);
  // (message, paragraph, with the grey footer)
  const std::tuple<String, String, bool> cas[] = {
      {u"Un\r\nDeux", u"<p>Un<br>Deux</p>", false},
      {u"Un\r\n\r\nDeux", u"<p>Un<br>Deux</p>", false},
      {u"\r\nUn", u"<p><br>Un</p>", false},
      {u"Un\r\n\r\n" + explication, u"<p>Un<br></p>", true},
      {explication, u"<p></p>", true},
      {u"a < b & \"c\"", u"<p>a &lt; b &amp; &quot;c&quot;</p>", false},
  };
  for (const auto& [message, paragraphe, pied] : cas) {
    // The content is built by a static method from a title and a message, so no base, session or
    // mail double is needed.
    const String html = TGestionNotificationsMailSecurite::ContenuHtml(u"T", message);
    // The search includes the cell around the paragraph, so extra text before or after it within
    // the cell would make the check fail.
    EXPECT_NE(html.find(u"<td style=\"padding: 15px;\">" + paragraphe + u"</td></tr>"), String::npos) << U8(html);
    // The light grey background belongs to the footer row, so finding it tells whether the row is
    // there.
    EXPECT_EQ(html.find(u"background-color: lightgrey") != String::npos, pied) << U8(message);
    // The explanation never sits in the paragraph.
    const size_t p = html.find(u"<p>");
    // Cuts from the first plain <p> to the next </p>. The footer's paragraph carries a style
    // attribute and so cannot be picked up by mistake.
    EXPECT_EQ(html.substr(p, html.find(u"</p>", p) - p).find(explication), String::npos);
  }
}

} // namespace SecurisationCompteBUTest

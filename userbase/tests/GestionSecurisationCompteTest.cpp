// The account securing of a login: the decision of what the dialog must do,
// the checks of its answers, the notices, and the support workstation's
// bypass.
#include "userbase/tests/SecurisationCompteEssai.h"


using namespace EssaiSecurisationCompte;
using QuorlinTest::MessageDe;

namespace GestionSecurisationCompteTest {

namespace {

const M I = M::MGDA_Inactive, N = M::MGDA_NotificationSeulement, P = M::MGDA_SaisieCodePIN,
        Aucun = M::MGDA_PasEncoreChoisi;

TypeActionsIHMSecurisationCompte Actions(std::initializer_list<A> AActions) {
  return TypeActionsIHMSecurisationCompte(AActions);
}

} // namespace

// Every combination that matters of the policy's modes, the user's mode, the
// device, the reconnection token, the PIN and the contexts.
TEST_F(TEssaiSecurisationCompte, LaConnexionDecideDesActionsSelonModePosteJetonEtPIN) {
  struct Cas {
    const char* Nom;
    std::initializer_list<M> Possibles;
    M Mode;
    bool PosteConnu, JetonConnu, AvecPIN, BaseClient;
    std::initializer_list<A> Attendues;
    M ModeChoisi;
    bool Impose, Enregistrement, NouveauJeton;
  } cas[] = {
      {"poste connu, mode admis", {I, N, P}, P, true, false, true, false, {}, P, false, true, false},
      {"poste inconnu, PIN", {I, N, P}, P, false, false, true, false, {A::AIHMSC_SaisieCodePINetSource}, P, false,
       true, true},
      {"poste inconnu, jeton connu", {I, N, P}, P, false, true, true, false, {}, P, false, true, true},
      {"poste inconnu, notification", {I, N, P}, N, false, false, false, false,
       {A::AIHMSC_SaisieSourcePourNotifSeulement}, N, false, true, true},
      {"poste inconnu, inactif", {I, N, P}, I, false, false, false, false, {}, I, false, true, false},
      {"pas encore choisi", {I, N, P}, Aucun, false, false, false, false, {A::AIHMSC_ChoixStrategie}, Aucun, false,
       true, false},
      {"PIN imposé sans PIN", {P}, N, false, false, false, false, {A::AIHMSC_ChoixStrategie}, Aucun, false, true,
       false},
      {"PIN imposé avec PIN", {P}, N, false, false, true, false, {A::AIHMSC_SaisieCodePINetSource}, Aucun, false,
       true, true},
      {"inactif imposé", {I}, P, false, false, true, false, {}, I, true, false, false},
      {"notification imposée", {N}, I, false, false, false, false, {A::AIHMSC_SaisieSourcePourNotifSeulement}, N,
       true, true, true},
      {"poste connu, notification imposée", {N}, P, true, false, true, false, {}, N, true, true, false},
      {"poste connu, deux modes", {I, N}, P, true, false, true, false, {A::AIHMSC_ChoixStrategie}, Aucun, true, true,
       false},
      {"poste connu, PIN imposé", {P}, I, true, false, false, false, {A::AIHMSC_ChoixStrategie}, Aucun, true, true,
       false},
      {"jeton connu, PIN imposé", {P}, N, false, true, true, false, {A::AIHMSC_ChoixStrategie}, Aucun, true, true,
       true},
      {"aucun mode possible", {}, P, false, false, true, false, {}, Aucun, false, true, false},
      {"base client, action", {I, N, P}, P, false, false, true, true, {A::AIHMSC_SaisieCodePINetSource}, P, false,
       true, true},
      {"base client, sans action", {I, N, P}, P, true, false, true, true, {}, P, false, true, false},
  };
  const uint32_t poste = AjouterPoste(u"CONNU", u"Bureau");
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    DefinirPolitique(Modes(c.Possibles));
    DefinirMode(c.Mode, c.AvecPIN);
    Modification->SourcesDatees.clear();
    // A token is known in the obfuscated form it was handed out in.
    const TypeMotDePasseOffusque jeton = TypeMotDePasseOffusque::Create(c.JetonConnu ? TGUID::Nouveau().EnChaine() : u"");
    if (c.JetonConnu) MagasinJetons()->AjouterJeton(IntToStr(IdentUtilisateur()), jeton);
    auto gestion = Gestion(c.PosteConnu ? u"CONNU" : u"INCONNU", jeton, c.BaseClient);

    TypeInfosIHMSecurisationCompte infos;
    gestion->GetInfosIHM(infos, u"jmartin@example.org");
    EXPECT_EQ(infos.Infos.FActions, Actions(c.Attendues));
    EXPECT_EQ(infos.Infos.FModeChoisi, c.ModeChoisi);
    EXPECT_EQ(infos.Infos.FChangementStrategieImpose, c.Impose);
    EXPECT_EQ(infos.Infos.FAvecEnregistrementSource, c.Enregistrement);
    EXPECT_EQ(infos.ModesPossibles, Modes(c.Possibles));
    EXPECT_TRUE(infos.Infos.FReInitCodePINPossible);
    EXPECT_FALSE(infos.Infos.ActionAFaire(A::AIHMSC_PersonnalisationMotDePasse));
    // The token handed out is drawn new, never the one presented.
    const String donne = infos.Infos.FJetonReconnexionDoubleAuth.GetEnClair();
    if (c.NouveauJeton) {
      EXPECT_EQ(donne.size(), 38u);
      EXPECT_NE(donne, jeton.GetEnClair());
      EXPECT_EQ(gestion->JetonReconnexion().GetEnClair(), donne);
    } else {
      EXPECT_TRUE(donne.empty());
    }
    // The PIN entry shows where the reset code would go.
    EXPECT_EQ(infos.Infos.FEmailOcculte,
              infos.Infos.ActionAFaire(A::AIHMSC_SaisieCodePINetSource) && c.Mode == P ? u"jm***@example.org" : u"");
    // A challenge for support workstations only on a customer's base with
    // something to do.
    const bool defi = c.BaseClient && c.Attendues.size() > 0;
    EXPECT_EQ(infos.DefiPosteEmploye.size(), defi ? 16u : 0u);
    EXPECT_EQ(infos.ContextesBaseClient,
              defi ? TypesContexteBaseClient{TypeContexteBaseClient::CBC_BaseClient} : TypesContexteBaseClient{});
    // A known device has its last connection dated.
    EXPECT_EQ(Modification->SourcesDatees, c.PosteConnu ? std::vector<uint32_t>{poste} : std::vector<uint32_t>{});
  }
}

TEST_F(TEssaiSecurisationCompte, DeuxDefisEtJetonsSuccessifsSontDifferents) {
  DefinirMode(P, true);
  TypeInfosIHMSecurisationCompte a, b;
  Gestion(u"X", SansJeton(), true)->GetInfosIHM(a, u"");
  Gestion(u"X", SansJeton(), true)->GetInfosIHM(b, u"");
  EXPECT_NE(a.DefiPosteEmploye, b.DefiPosteEmploye);
  EXPECT_NE(a.Infos.FJetonReconnexionDoubleAuth.GetEnClair(), b.Infos.FJetonReconnexionDoubleAuth.GetEnClair());
  // Without an address or without mail, no reset by mail.
  EXPECT_FALSE(a.Infos.FReInitCodePINPossible);

  // Without a token store in the base, no token is known nor kept.
  {
    auto gestion = Gestion(u"X", b.Infos.FJetonReconnexionDoubleAuth);
    TypeInfosIHMSecurisationCompte c;
    gestion->GetInfosIHM(c, u"");
    EXPECT_EQ(c.Infos.FActions, Actions({A::AIHMSC_SaisieCodePINetSource}));
    gestion->SetSecurisationTerminee(true);
  }
  TMemorisationJetonReconnexionAutoDoubleAuth* magasin = nullptr;
  EXPECT_FALSE(Base->Objets()->TryGet(magasin));
}

TEST_F(TEssaiSecurisationCompte, UnPosteAuxIdentifiantsChangesEstReconnuParDeuxAnciensAuPlus) {
  const uint32_t poste = AjouterPoste(u"ANCIEN-3", u"Portable");
  DefinirMode(P, true);
  auto anciens = [](std::initializer_list<const char16_t*> AIds) {
    std::vector<TypeMotDePasseOffusque> r;
    for (const char16_t* id : AIds) r.push_back(TypeMotDePasseOffusque::Create(id));
    return r;
  };
  TypeInfosIHMSecurisationCompte infos;
  Gestion(u"NOUVEAU", SansJeton(), false, TypeContexteAuthSecurisationCompte::CSC_Quorlin, anciens({u"ANCIEN-1", u"ANCIEN-3"}))
      ->GetInfosIHM(infos, u"");
  EXPECT_TRUE(infos.Infos.FActions.EstVide());
  EXPECT_EQ(Modification->SourcesDatees, std::vector<uint32_t>{poste});
  // A third former identifier is not tried.
  Gestion(u"NOUVEAU", SansJeton(), false, TypeContexteAuthSecurisationCompte::CSC_Quorlin,
          anciens({u"ANCIEN-1", u"ANCIEN-2", u"ANCIEN-3"}))
      ->GetInfosIHM(infos, u"");
  EXPECT_EQ(infos.Infos.FActions, Actions({A::AIHMSC_SaisieCodePINetSource}));
}

TEST_F(TEssaiSecurisationCompte, TroisPINFauxDonnentUneNotificationEtLObservateurVoitChaqueResultat) {
  DefinirMode(P, true);
  auto gestion = Gestion(u"INCONNU");
  TRef<TBlacklistageEssai> observateur(Nouveau<TBlacklistageEssai>());
  gestion->AffecterGestionBlacklistage(observateur.Get());
  const auto faux = TypeMotDePasseOffusque::Create(u"9999");
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(gestion->VerifierCodePIN(faux));
  ASSERT_EQ(Modification->Notifications.size(), 1u);
  EXPECT_EQ(Modification->Notifications[0].Titre, u"Echecs de saisie du code PIN associé à votre compte ");
  const String& message = Modification->Notifications[0].Message;
  EXPECT_NE(message.find(u"le code PIN a été saisi 3 fois consécutives de manière erronée."), String::npos);
  EXPECT_NE(message.find(u"\r\n\r\nSi vous n'êtes pas à l'origine de cette action"), String::npos);
  // A right PIN leaves the count; the fourth wrong one starts a new count.
  EXPECT_TRUE(gestion->VerifierCodePIN(TypeMotDePasseOffusque::Create(CodePINUtilisateur)));
  EXPECT_FALSE(gestion->VerifierCodePIN(faux));
  EXPECT_FALSE(gestion->VerifierCodePIN(faux));
  EXPECT_EQ(Modification->Notifications.size(), 1u);
  // Once securing is finished, wrong PINs are no longer counted.
  gestion->SetSecurisationTerminee(true);
  for (int i = 0; i < 4; ++i) gestion->VerifierCodePIN(faux);
  EXPECT_EQ(Modification->Notifications.size(), 1u);
  EXPECT_EQ(observateur->PIN, (std::vector<bool>{false, false, false, true, false, false, false, false, false, false}));

  // Reset codes: the observer, and a notice after three failures even
  // after securing.
  for (int i = 0; i < 3; ++i) {
    gestion->SurVerificationCodeReinitialisationPIN(false);
    EXPECT_TRUE(gestion->GetVerificationCodeReinitTerminee());
  }
  EXPECT_EQ(observateur->Reinit, (std::vector<bool>{false, false, false}));
  ASSERT_EQ(Modification->Notifications.size(), 2u);
  EXPECT_EQ(Modification->Notifications[1].Titre, u"Échecs de réinitialisation du code PIN associé à votre compte ");
  // An error answer keeps the previous result.
  gestion->SurVerificationCodeReinitialisationPIN(true);
  gestion->SurErreurVerificationCodeReinitialisationPIN(u"panne");
  EXPECT_TRUE(gestion->GetResultatVerificationCodeReinit());
  EXPECT_EQ(gestion->GetErreurVerificationCodeReinit(), u"panne");
}

TEST_F(TEssaiSecurisationCompte, LesReponsesDuDialogueSontVerifieesAvantToutEnregistrement) {
  const String echec = u"Les vérifications de double-authentification ont échoué.";
  auto enregistrer = [&](TGestionSecurisationCompteServeur* AGestion, const TypeInfosSecurisationCompte& AInfos) {
    return MessageDe([&] { AGestion->EnregistrerChoixUtilisateur(nullptr, AInfos); });
  };
  // A choice of strategy asked: notification without naming the device.
  DefinirMode(Aucun, false);
  auto gestion = Gestion(u"INCONNU");
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  TypeInfosSecurisationCompte reponse = infos.Infos;
  reponse.AffecterStrategieChoisie(N);
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), echec);
  reponse.AffecterStrategieChoisie(P);
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), echec);
  reponse.AffecterStrategieChoisie(Aucun);
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), echec);
  // A device registered by another session meanwhile.
  const uint32_t poste = AjouterPoste(u"INCONNU", u"Bureau");
  reponse.AffecterStrategieChoisie(I);
  EXPECT_EQ(enregistrer(gestion.Get(), reponse),
            u"Erreur inattendue dans la gestion de la sécurisation de compte (100).\r\nVeuillez réessayer.");
  Base->SourceConnexionConnue()->SupprimerArticle(poste);
  // A wrong PIN where one is asked; then the right one.
  DefinirMode(P, true);
  gestion = Gestion(u"INCONNU");
  gestion->GetInfosIHM(infos, u"");
  reponse = infos.Infos;
  reponse.FCodePIN = TypeMotDePasseOffusque::Create(u"1111");
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), echec);
  // A reset code never verified does not stand for the PIN.
  reponse.SupprimerAction(A::AIHMSC_SaisieCodePINetSource);
  reponse.AffecterCodePIN(TypeMotDePasseOffusque::Create(u"13579"), A::AIHMSC_ReinitCodePINetSource);
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), echec);
  EXPECT_TRUE(Modification->Choix.empty());
  EXPECT_TRUE(Modification->Notifications.empty());

  // No device identifier: refused before anything.
  EXPECT_EQ(MessageDe([&] { Gestion(u"")->AffecterCodePIN(nullptr, TypeMotDePasseOffusque::Create(u"13579")); }),
            u"L'identifiant système doit être renseigné !");
  EXPECT_EQ(MessageDe([&] { gestion->AffecterModeDoubleAuthentification(nullptr, P); }),
            u"il convient d'appeler AffecterCodePIN");
  EXPECT_TRUE(Modification->Choix.empty());

  reponse = infos.Infos;
  reponse.FCodePIN = TypeMotDePasseOffusque::Create(CodePINUtilisateur);
  reponse.AffecterLibelleSaisi(TypeMotDePasseOffusque::Create(u"Salle <b>B12</b>"));
  EXPECT_EQ(enregistrer(gestion.Get(), reponse), u"");
  ASSERT_EQ(Modification->Choix.size(), 1u);
  ASSERT_EQ(Modification->Notifications.size(), 1u);
  EXPECT_EQ(Modification->Notifications[0].Titre,
            u"Connexion à votre compte  depuis un appareil non enregistré");
  EXPECT_NE(Modification->Notifications[0].Message.find(
                u"\r\n- enregistrement d'un nouvel appareil de type \"Logiciel Client\" nommé \"Salle <b>B12</b>\""),
            String::npos);
}

TEST_F(TEssaiSecurisationCompte, UnPremierChoixEnregistreLaStrategieEtLeNotifie) {
  DefinirMode(Aucun, false);
  auto gestion = Gestion(u"INCONNU");
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  TypeInfosSecurisationCompte reponse = infos.Infos;
  reponse.AffecterStrategieChoisie(N);
  reponse.AjouterAction(A::AIHMSC_SaisieSourcePourNotifSeulement);
  reponse.FAvecEnregistrementSource = false;
  reponse.FLibelleSysteme = TypeMotDePasseOffusque::Create(u"PC-42");
  gestion->EnregistrerChoixUtilisateur(nullptr, reponse);
  ASSERT_EQ(Modification->Choix.size(), 1u);
  EXPECT_TRUE(Modification->Choix[0].ActionAFaire(A::AIHMSC_ChoixStrategie));
  ASSERT_EQ(Modification->Notifications.size(), 1u);
  const String& m = Modification->Notifications[0].Message;
  EXPECT_NE(m.find(u"\r\n- sécurisation par envoi d'une notification"), String::npos);
  EXPECT_NE(m.find(u"\r\n- l'appareil de type \"Logiciel Client\" (PC-42) n'a pas été enregistré"), String::npos);

  // From the preferences page: a PIN replacing another.
  DefinirMode(P, true);
  gestion->SetSecurisationTerminee(true);
  gestion->AffecterCodePIN(nullptr, TypeMotDePasseOffusque::Create(u"97531"));
  ASSERT_EQ(Modification->Notifications.size(), 2u);
  EXPECT_NE(Modification->Notifications[1].Message.find(u"\r\n- modification de votre code PIN"), String::npos);
  EXPECT_EQ(Modification->Notifications[1].Titre, u"Opérations sur votre compte ");
  // Then no securing at all; the stored choice carries the mode.
  gestion->AffecterModeDoubleAuthentification(nullptr, I);
  ASSERT_EQ(Modification->Notifications.size(), 3u);
  EXPECT_NE(Modification->Notifications[2].Message.find(
                u"\r\n- choix de ne pas sécuriser toute connexion depuis un appareil \"non reconnu\""),
            String::npos);
  EXPECT_EQ(Modification->Choix.back().FModeChoisi, I);
  EXPECT_TRUE(Modification->Choix.back().ActionAFaire(A::AIHMSC_ChoixStrategie));
}

TEST_F(TEssaiSecurisationCompte, PreferencesDevicesLoginEtMotDePasse) {
  DefinirMode(P, true);
  AjouterPoste(u"P1", u"Bureau");
  AjouterPoste(u"P2", u"Maison", TypeGenreSourceConnexion::GSC_Navigateur);
  auto gestion = Gestion(u"P1");
  const TypeInfosSaisiePreferencesSecurisationCompte prefs = gestion->GetInfosPourSaisiePreferences();
  ASSERT_EQ(prefs.SourcesConnexionsConnues.size(), 2u);
  EXPECT_EQ(prefs.SourcesConnexionsConnues[0].LibelleSaisi.GetEnClair(), u"Bureau");
  EXPECT_EQ(prefs.SourcesConnexionsConnues[1].IdentifiantSysteme.GetEnClair(), u"P2");
  EXPECT_TRUE(prefs.CodePINRenseigne);
  EXPECT_EQ(prefs.ModeChoisi, P);
  EXPECT_EQ(prefs.Nom, u"Martin");
  EXPECT_TRUE(prefs.LoginModifiable);
  Base->Utilisateur()->ProtegerUtilisateur(Utilisateur);
  EXPECT_FALSE(gestion->GetInfosPourSaisiePreferences().LoginModifiable);

  // A device of another kind is not found.
  EXPECT_EQ(MessageDe([&] {
              gestion->SupprimerSourceConnexionConnue(nullptr, TypeGenreSourceConnexion::GSC_ClientLourd,
                                                      TypeMotDePasseOffusque::Create(u"P2"));
            }),
            u"Source de connexion inconnue");
  EXPECT_EQ(MessageDe([&] {
              gestion->RenommerSourceConnexionConnue(nullptr, TypeGenreSourceConnexion::GSC_ApplicationMobile,
                                                     TypeMotDePasseOffusque::Create(u"P1"),
                                                     TypeMotDePasseOffusque::Create(u"X"));
            }),
            u"Source de connexion inconnue");
  EXPECT_TRUE(Modification->SourcesSupprimees.empty());
  EXPECT_EQ(Modification->Renommages, 0);

  // The user's own login is taken too.
  EXPECT_EQ(MessageDe([&] { gestion->ModifierLogin(nullptr, TypeLoginOffusque::Create(u"martin")); }),
            u"Cet identifiant est déjà attribué !");
  EXPECT_EQ(Modification->Logins, 0);
  String erreur;
  EXPECT_FALSE(gestion->ControlerNouveauLogin(TypeLoginOffusque::Create(u"martin"), erreur));
  EXPECT_FALSE(erreur.empty());
  EXPECT_TRUE(gestion->ControlerNouveauLogin(TypeLoginOffusque::Create(u"martin.nouveau"), erreur));
  gestion->ModifierLogin(nullptr, TypeLoginOffusque::Create(u"martin.nouveau"));
  EXPECT_EQ(Modification->Logins, 1);
  ASSERT_FALSE(Modification->Notifications.empty());
  EXPECT_NE(Modification->Notifications.back().Message.find(u"\r\n- modification de votre login"), String::npos);
  EXPECT_EQ(MessageDe([&] { gestion->AffecterMotDePassePersonnalise(nullptr, TypeMotDePasseOffusque::Create(u"ab")); }),
            u"Ce mot de passe ne satisfait pas les contraintes de sécurité");
  EXPECT_EQ(Modification->MotsDePasse, 0);
  EXPECT_TRUE(gestion->VerifierMotDePasseActuel(TypeMotDePasseOffusque::Create(u"Ancien-Secret-42")));
  EXPECT_FALSE(gestion->NouveauMotDePasseIdentiqueALAncien(TypeMotDePasseOffusque::Create(u"Autre")));
}

TEST_F(TEssaiSecurisationCompte, UnUtilisateurSupprimeFaitEchouerCeQuiLitSaFiche) {
  auto gestion = Gestion(u"P1");
  ASSERT_TRUE(Base->Utilisateur()->SupprimerArticle(Utilisateur));
  EXPECT_THROW(gestion->GetInfosPourSaisiePreferences(), EExceptionArticleInexistant);
  EXPECT_THROW(gestion->VerifierCodePIN(TypeMotDePasseOffusque::Create(CodePINUtilisateur)),
               EExceptionArticleInexistant);
  EXPECT_THROW(Gestion(u"P1"), EExceptionArticleInexistant);
}

TEST_F(TEssaiSecurisationCompte, UnMotDePasseExpireEstSignaleDAbordPuisAPersonnaliserApresLaGrace) {
  TXiPolitiqueSecurite* politiques = Base->PolitiqueSecurite();
  const uint32_t n = politiques->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  TypePolitiqueSecurite p = politiques->Lire(n);
  p.PolitiqueChangementMotDePassePerime = TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement;
  p.DureeMaximumMotDePasse = 90;
  politiques->Modifier(n, p);
  DefinirMode(I, false);
  const TDateTime maintenant = MaintenantServicesUTI();
  auto secret = [&](TDateTime AModif, TDateTime ASignal) {
    TypeUtilisateur u = Base->Utilisateur()->Lire(Utilisateur);
    u.SecretAuthentification.DateModif_ = AModif;
    u.SecretAuthentification.DateSignalementMDPExpire_ = ASignal;
    Base->Utilisateur()->Modifier(Utilisateur, u);
  };
  TypeInfosIHMSecurisationCompte infos;
  secret(maintenant - 10, 0);
  Gestion(u"X")->GetInfosIHM(infos, u"");
  EXPECT_TRUE(infos.Infos.FActions.EstVide());
  EXPECT_EQ(Modification->PremiersSignalements, 0);
  secret(maintenant - 100, 0);
  Gestion(u"X")->GetInfosIHM(infos, u"");
  EXPECT_TRUE(infos.Infos.FActions.EstVide());
  EXPECT_EQ(Modification->PremiersSignalements, 1);
  secret(maintenant - 100, maintenant - 31);
  Gestion(u"X")->GetInfosIHM(infos, u"");
  EXPECT_EQ(infos.Infos.FActions, Actions({A::AIHMSC_PersonnalisationMotDePasse}));
  EXPECT_EQ(infos.Infos.FRaisonPersoMDP, TypeRaisonPersonnalisationMotDePasse::RPMDP_Expiration);
  EXPECT_EQ(infos.Infos.FNom, u"Martin");
  EXPECT_EQ(infos.TailleMinMotDePasse, 8);
  // A delegated login never personalises the password.
  Gestion(u"X", SansJeton(), false, TypeContexteAuthSecurisationCompte::CSC_DelegationAuthentification)->GetInfosIHM(infos, u"");
  EXPECT_TRUE(infos.Infos.FActions.EstVide());
}

TEST_F(TEssaiSecurisationCompte, UnJetonDeSecurisationTermineeEstMemorisePourLaConnexionSuivante) {
  DefinirMode(P, true);
  MagasinJetons();
  TypeMotDePasseOffusque jeton;
  {
    auto gestion = Gestion(u"INCONNU");
    TypeInfosIHMSecurisationCompte infos;
    gestion->GetInfosIHM(infos, u"");
    jeton = infos.Infos.FJetonReconnexionDoubleAuth;
    gestion->SetSecurisationTerminee(true);
  }
  TypeInfosIHMSecurisationCompte infos;
  Gestion(u"INCONNU", jeton)->GetInfosIHM(infos, u"");
  EXPECT_TRUE(infos.Infos.FActions.EstVide());
  // A forgotten token (explicit logout) is not remembered.
  {
    auto gestion = Gestion(u"INCONNU", infos.Infos.FJetonReconnexionDoubleAuth);
    gestion->GetInfosIHM(infos, u"");
    jeton = infos.Infos.FJetonReconnexionDoubleAuth;
    gestion->SetSecurisationTerminee(true);
    gestion->OublierJetonReconnexionDoubleAuth();
  }
  Gestion(u"INCONNU", jeton)->GetInfosIHM(infos, u"");
  EXPECT_EQ(infos.Infos.FActions, Actions({A::AIHMSC_SaisieCodePINetSource}));
  // Nor is one left by a session the stopping application closes.
  {
    auto gestion = Gestion(u"INCONNU", infos.Infos.FJetonReconnexionDoubleAuth);
    gestion->GetInfosIHM(infos, u"");
    jeton = infos.Infos.FJetonReconnexionDoubleAuth;
    gestion->SetSecurisationTerminee(true);
    TGestionSecurisationCompteServeur::SignalerArretApplication(true);
  }
  TGestionSecurisationCompteServeur::SignalerArretApplication(false);
  EXPECT_EQ(MagasinJetons()->NombreJetons(), 0u);
}

class TEssaiPosteEmploye : public TEssaiSecurisationCompte {
protected:
  void SetUp() override { Cle.Installer(Dossier); }
  void TearDown() override { Cle.Retirer(); }
  TBytes Signer(const TBytes& ADefi) { return Cle.Signer(Dossier, ADefi); }
  TCleSAVEssai Cle;
};

TEST_F(TEssaiPosteEmploye, LaSignatureDuDefiOuvreUneFoisEtSeulementAvecCertificatEtContexte) {
  const String refus = u"La signature du poste d'assistance n'est pas valide";
  DefinirMode(P, true);
  auto gestion = Gestion(u"INCONNU", SansJeton(), true);
  TypeInfosIHMSecurisationCompte infos;
  gestion->GetInfosIHM(infos, u"");
  ASSERT_EQ(infos.DefiPosteEmploye.size(), 16u);
  EXPECT_EQ(gestion->RecupererDefiEmployeASigner(), infos.DefiPosteEmploye);
  const TBytes signature = Signer(infos.DefiPosteEmploye);
  // A session that never issued a challenge accepts no signature.
  auto neuve = Gestion(u"INCONNU", SansJeton(), true);
  EXPECT_EQ(MessageDe([&] { neuve->IgnorerActionsDoubleAuthentificationPosteEmploye(signature); }), refus);
  EXPECT_EQ(MessageDe([&] { gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(signature); }), u"");
  // Replayed: the challenge served once.
  EXPECT_EQ(MessageDe([&] { gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(signature); }), refus);

  // A bad signature also spends the challenge.
  TBytes defi = gestion->RecupererDefiEmployeASigner();
  TBytes mauvaise = Signer(defi);
  mauvaise[10] ^= 1;
  EXPECT_EQ(MessageDe([&] { gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(mauvaise); }), refus);
  EXPECT_EQ(MessageDe([&] { gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(Signer(defi)); }), refus);

  // Without a configured certificate nothing unlocks.
  defi = gestion->RecupererDefiEmployeASigner();
  DefinirCertificatPosteEmploye({});
  EXPECT_EQ(MessageDe([&] { gestion->IgnorerActionsDoubleAuthentificationPosteEmploye(Signer(defi)); }),
            u"Aucun certificat de poste d'assistance n'est configuré");
  DefinirCertificatPosteEmploye({u"MY", Cle.Empreinte});

  // Without a customer-base context, even a good signature is refused.
  auto sansContexte = Gestion(u"INCONNU", SansJeton(), false);
  defi = sansContexte->RecupererDefiEmployeASigner();
  EXPECT_EQ(MessageDe([&] { sansContexte->IgnorerActionsDoubleAuthentificationPosteEmploye(Signer(defi)); }), refus);
  // A support-token login without device identifier has its context.
  auto jetonSAV = Gestion(u"", SansJeton(), false, TypeContexteAuthSecurisationCompte::CSC_ConnexionViaToken);
  defi = jetonSAV->RecupererDefiEmployeASigner();
  EXPECT_EQ(MessageDe([&] { jetonSAV->IgnorerActionsDoubleAuthentificationPosteEmploye(Signer(defi)); }), u"");
  EXPECT_FALSE(gestion->GetSecurisationTerminee());
}

} // namespace GestionSecurisationCompteTest

// The daily security analysis of the user base: the expiry texts of a
// password, the Thursdays of the two policy checks, and the notifications it
// leaves in the base, the two policy ones only once the activation service
// agreed.
#include "foundation/DictionnaireObjetParClasse.h"
#include "operations/messages/NotificationProps.h"
#include "sessions/login/Type_SecretAuthentification.h"
#include "userbase/NotifieurAnalyseSecuriteBaseUTI.h"
#include "userbase/TableUTI_NotificationApplicative.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/tests/BaseXiUTIEssai.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

// 2026-01-08 is a Thursday (TDateTime 46030).
constexpr TDateTime KJeudi8Janvier2026 = 46030;
// Six in the morning of that Thursday. It is a variable because tests move the clock; the function
// below reads it at each call, so a change takes effect at once, even for objects already built.
TDateTime GMaintenantNotifieurEssai = KJeudi8Janvier2026 + 0.25;
TDateTime MaintenantNotifieurEssai() { return GMaintenantNotifieurEssai; }

// Dates are counted back from the current value of the test clock, so a test that moves the clock
// must do so before calling this. A negative second argument leaves the date of the expiry notice
// as the type initialises it, which stands for "never told"; zero would mean told just now.
TypeSecretAuthentification SecretModifieIlYA(int32_t AJours, int32_t ASignaleIlYA = -1) {
  TypeSecretAuthentification s;
  s.StatutMDP_ = TypeStatutMotDePasse::SMDP_Personnalise;
  s.DateModif_ = GMaintenantNotifieurEssai - AJours;
  if (ASignaleIlYA >= 0) s.DateSignalementMDPExpire_ = GMaintenantNotifieurEssai - ASignaleIlYA;
  return s;
}

TEST(NotifieurAnalyseSecurite, TextesDExpirationSelonLeDelai) {
  struct Cas {
    const char* Nom;
    int32_t ModifieIlYA;
    int32_t SignaleIlYA;
    int32_t Grace;
    String Attendu;
  };
  // The three grace cases begin with this sentence and its line break; only the sentence on the
  // remaining time changes.
  const String expire = Res(RS_MdpExpire) + u"\r\n";
  // The maximum age is 90 days throughout. Changed 80 days ago leaves 10 and gives a warning, 79
  // leaves 11 and gives none, so the warning starts at ten days. Once expired, the grace period
  // runs from the day the user was told, not from the expiry: 3 - 2 leaves one day, 3 - 3 less
  // than a day, 30 - 5 leaves 25. Expired but never told gives no text.
  const Cas cas[] = {
      {"changé il y a 80 jours pour 90", 80, -1, 30,
       u"Votre mot de passe expire dans 10 jours. Veuillez le modifier dans la gestion de votre compte."},
      {"la veille de l'expiration", 89, -1, 30, Res(RS_MdpExpireDansUnJour)},
      {"trop tôt pour prévenir", 79, -1, 30, u""},
      {"expiré sans signalement", 91, -1, 30, u""},
      {"grâce de 3, signalé il y a 2 jours", 95, 2, 3, expire + Res(RS_DelaiGraceUnJour)},
      {"grâce de 3, signalé il y a 3 jours", 95, 3, 3, expire + Res(RS_DelaiGraceMoinsUnJour)},
      {"grâce de 30, signalé il y a 5 jours", 95, 5, 30,
       expire + u"Vous disposez de 25 jours pour le modifier depuis la gestion de votre compte."},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TexteExpirationMotDePasse(SecretModifieIlYA(c.ModifieIlYA, c.SignaleIlYA), 90, c.Grace,
                                        GMaintenantNotifieurEssai),
              c.Attendu)
        << c.Nom;
  // An initial password is the administrator's: nobody is told it expires.
  TypeSecretAuthentification initial = SecretModifieIlYA(80);
  // The age is that of the first case, which does give a text; only the status differs, so the
  // status alone silences the warning.
  initial.StatutMDP_ = TypeStatutMotDePasse::SMDP_Initial;
  EXPECT_EQ(TexteExpirationMotDePasse(initial, 90, 30, GMaintenantNotifieurEssai), u"");
}

TEST(NotifieurAnalyseSecurite, PremierEtDeuxiemeJeudisDuMois) {
  // 2026-05-07 and 2026-10-08 are Thursdays; 2026-01-15 is the third one.
  const TDateTime jeudi7Mai = KJeudi8Janvier2026 + 119;
  // 119 days are 17 whole weeks, so the day is still a Thursday. The 0.9 puts the time late in the
  // evening: the time of day must not change the rank.
  EXPECT_EQ(RangJeudiDuMois(jeudi7Mai + 0.9), 1);
  EXPECT_EQ(RangJeudiDuMois(jeudi7Mai - 1), 0);  // the 6th, a Wednesday
  EXPECT_EQ(RangJeudiDuMois(KJeudi8Janvier2026), 2);
  // 273 days are 39 whole weeks, and the 8th is the first day of the month that can be a second
  // Thursday.
  EXPECT_EQ(RangJeudiDuMois(KJeudi8Janvier2026 + 273), 2);  // Thursday 8 October
  // Zero covers two situations, a day that is not a Thursday and, as here on the 15th, a Thursday
  // beyond the second.
  EXPECT_EQ(RangJeudiDuMois(KJeudi8Janvier2026 + 7), 0);
  EXPECT_EQ(RangJeudiDuMois(KJeudi8Janvier2026 - 7), 1);  // Thursday 1 January
}

// The activation request the emitters send: kept, answered by the test.
class TDemandeActivationEssai : public TImplemente<TObjetInterfacable, IServiceDemandeActivationNotificationDiagnostic> {
  // Demander only records its arguments and never answers, so the request stays pending until the
  // test calls the emitter itself. This lets a test look at the base between the request and the
  // answer.
  QL_CLASSE(TDemandeActivationEssai, TObjetInterfacable)
public:
  explicit TDemandeActivationEssai(IEmetteurNotification* AEmetteur) : Emetteur(AEmetteur) {}
  // Clearing the reference is what a test sees afterwards: a null emitter means that the request
  // was dropped.
  void OublierEmetteur() override { Emetteur = nullptr; }
  void Demander(const String& ANumeroClient, const String& AIdentifiant) override {
    Client = ANumeroClient;
    Identifiant = AIdentifiant;
  }
  TRef<IEmetteurNotification> Emetteur;
  String Client;
  String Identifiant;
};

class NotifieurAnalyseSecuriteBase : public ::testing::Test {
protected:
  void SetUp() override {
    // Tests move this global, so each one starts by putting it back to the Thursday.
    GMaintenantNotifieurEssai = KJeudi8Janvier2026 + 0.25;
    // The previous clock is returned and kept for TearDown, so that the scheduled tasks of other
    // tests do not run on this one. It is set before a notifier is created because its task takes
    // its start date from the clock.
    FHorlogeAvant = TTachePlanifiee::DefinirHorloge(&MaintenantNotifieurEssai);
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
    Information = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        TypeVersion{26, 0, 1, 4}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  }
  void TearDown() override { TTachePlanifiee::DefinirHorloge(FHorlogeAvant); }

  // The pointer is not for the caller to free: the notifier registers itself among the objects of
  // the base it is given, which the first test of this fixture checks.
  TNotifieurAnalyseSecuriteBaseUTI* Creer() {
    return Nouveau<TNotifieurAnalyseSecuriteBaseUTI>(
        B.Base(), [] { return String(u"12345"); }, nullptr, Information.Get(),
        [this](ISessionsClientsHttp*, IInformationApplication*, IEmetteurNotification* AEmetteur) {
          // Each request is added at the end, so that the index in the list is the order in which
          // the requests were made. The session and application arguments are not used.
          Demandes.push_back(TRef<TDemandeActivationEssai>(Nouveau<TDemandeActivationEssai>(AEmetteur)));
          return TRef<IServiceDemandeActivationNotificationDiagnostic>(Demandes.back().Get());
        });
  }
  void Politique(int32_t ATaille, TypeOptionsGenerationMotDePasse AOptions, int32_t ADuree,
                 TypePolitiqueChangementMotDePassePerime AChangement) {
    TXiPolitiqueSecurite* table = B.Base()->PolitiqueSecurite();
    TypePolitiqueSecurite p;
    uint32_t n = table->NumeroPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
    // Zero from NumeroPolitique means that there is no policy yet. An existing one is loaded
    // first, so the fields not set here keep their values; a new one starts from the table's
    // initial values.
    if (n) p = table->Donnees(n);
    else table->InitialiserNouvelArticle(&p);
    p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
    p.TailleMinMotDePasse = ATaille;
    p.OptionsGenerationMotDePasse = AOptions;
    p.DureeMaximumMotDePasse = ADuree;
    p.PolitiqueChangementMotDePassePerime = AChangement;
    // The same test decides again between changing and creating, so calling this twice in one test
    // leaves a single policy for this kind of individual.
    if (n) table->ModifierArticle(n, p);
    else table->CreerArticle(p);
  }
  // The name also serves as the login. The user is created first and then changed, since the
  // functions and the password dates are not arguments of the helper that creates it.
  uint32_t Utilisateur(const String& ANom, std::initializer_list<TypeFonctionUtilisateur> AFonctions,
                       const TypeSecretAuthentification* ASecret = nullptr) {
    const uint32_t n = NouvelUtilisateurUTI(B.Base(), ANom, ANom);
    TypeUtilisateur u = B.Base()->Utilisateur()->Donnees(n);
    for (auto f : AFonctions) u.FonctionsUtilisateur.Inclure(f);
    if (ASecret) {
      // Only the status and the two dates are copied, not the whole secret: the secret given here
      // has no login, and assigning it whole would lose the one just created.
      u.SecretAuthentification.StatutMDP_ = ASecret->StatutMDP_;
      u.SecretAuthentification.DateModif_ = ASecret->DateModif_;
      u.SecretAuthentification.DateSignalementMDPExpire_ = ASecret->DateSignalementMDPExpire_;
    }
    B.Base()->Utilisateur()->ModifierArticle(n, u);
    return n;
  }
  struct TNotificationLue {
    String Titre;
    String Message;
    TDateTime Expiration;
    std::vector<uint32_t> Cibles;
  };
  // Rebuilds each notification in clear, with its targets, in the order of the notification
  // numbers. It also checks the kind of each one, so a test that calls this fails if the base
  // holds a notification of another kind.
  std::vector<TNotificationLue> Notifications() {
    std::vector<TNotificationLue> r;
    TBaseXiUTI* b = B.Base();
    for (uint32_t n : b->NotificationApplicative()->GetNumeros()) {
      const TypeNotificationApplicativeCP& d = b->NotificationApplicative()->Donnees(n);
      EXPECT_EQ(d.GenreNotifApp, TypeGenreNotificationApplicative::GNotifApp_ConseilSecurite);
      TNotificationLue l{b->Dechiffrer(d.Titre), b->Dechiffrer(d.Message), d.DateExpiration, {}};
      // All the targets are scanned for each notification and kept when they point to it, so the
      // users come out in the order of the target articles.
      for (uint32_t c : b->CibleNotificationApplicative()->GetNumeros())
        if (b->CibleNotificationApplicative()->Donnees(c).NumeroNotificationApplicative == n)
          l.Cibles.push_back(b->CibleNotificationApplicative()->Donnees(c).NumeroUtilisateur);
      r.push_back(l);
    }
    return r;
  }

  TBaseUTIServie B;
  TRef<IInformationApplication> Information;
  std::vector<TRef<TDemandeActivationEssai>> Demandes;
  TypeHorlogeDateTime FHorlogeAvant = nullptr;
};

TEST_F(NotifieurAnalyseSecuriteBase, ProgrammeChaqueJourEntreCinqEtSeptHeuresEtAppartientALaBase) {
  TNotifieurAnalyseSecuriteBaseUTI* notifieur = Creer();
  EXPECT_EQ(B.Base()->Objets()->Get<TNotifieurAnalyseSecuriteBaseUTI>(), notifieur);
  const TTachePlanifiee& tache = notifieur->Tache();
  EXPECT_TRUE(const_cast<TTachePlanifiee&>(tache).GetActif());
  // The fraction of a day times 1440 gives minutes since midnight: five o'clock is 300 and seven
  // is 420. The small tolerance on the lower bound absorbs the rounding of a date held as a
  // floating number.
  const double minutes = (const_cast<TTachePlanifiee&>(tache).GetDateDebut() - KJeudi8Janvier2026) * 1440;
  EXPECT_GE(minutes, 300 - 1e-6);
  EXPECT_LT(minutes, 420);
  // The period is in days.
  EXPECT_EQ(const_cast<TTachePlanifiee&>(tache).GetPeriode(), 1.0);
}

TEST_F(NotifieurAnalyseSecuriteBase, MotDePasseBientotExpireEtCodePINTemporaire) {
  using FU = TypeFonctionUtilisateur;
  // A Wednesday: neither Thursday check.
  GMaintenantNotifieurEssai -= 1;
  // The 90 days of this policy are what make Alice's password, 80 days old, due in ten days.
  Politique(12, {}, 90, TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement);
  // Built after the clock was moved back, so that the 80 days count from the Wednesday.
  const TypeSecretAuthentification bientot = SecretModifieIlYA(80);
  const uint32_t a = Utilisateur(u"Alice", {FU::FU_UtilisateurBase}, &bientot);
  // Three days old leaves 87, far from a warning, so Bruno's only notification is the one about
  // the PIN code.
  const TypeSecretAuthentification recent = SecretModifieIlYA(3);
  const uint32_t b = Utilisateur(u"Bruno", {FU::FU_UtilisateurBase}, &recent);
  TypeUtilisateur ub = B.Base()->Utilisateur()->Donnees(b);
  // Both fields are set together: the management is temporary and its mode is the entry of a PIN
  // code.
  ub.GestionDoubleAuthentification.Temporaire_ = true;
  ub.GestionDoubleAuthentification.Mode = TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN;
  B.Base()->Utilisateur()->ModifierArticle(b, ub);

  Creer()->Analyser();
  const auto n = Notifications();
  // Fatal on a wrong count, because the lines below index both entries; the title of the first one
  // is printed to help find the cause.
  ASSERT_EQ(n.size(), 2u) << (n.empty() ? std::string() : ChaineVersUtf8(n[0].Titre));
  EXPECT_EQ(n[0].Titre, u"Expiration de votre mot de passe");
  // The message must begin with the HTML marker followed by an index in brackets; the length is
  // taken from the marker itself.
  const String marqueur = String(KMarqueurTexteHtml) + u"[0]";
  EXPECT_EQ(n[0].Message.substr(0, marqueur.size()), marqueur);
  EXPECT_NE(n[0].Message.find(u"expire dans 10 jours."), String::npos);
  EXPECT_NE(n[0].Message.find(u"<br/><a href=\""), String::npos);
  EXPECT_NE(n[0].Message.find(u"Comment modifier mon mot de passe?</a>"), String::npos);
  // The clock says the 7th at six o'clock; one day later with the time dropped is the 8th at
  // midnight.
  EXPECT_EQ(n[0].Expiration, KJeudi8Janvier2026);  // tomorrow, as a whole day
  EXPECT_EQ(n[0].Cibles, std::vector<uint32_t>{a});
  EXPECT_EQ(n[1].Titre, u"Code PIN temporaire");
  EXPECT_EQ(n[1].Cibles, std::vector<uint32_t>{b});
  // These two notifications are written directly, without asking the activation service.
  EXPECT_TRUE(Demandes.empty());
}

TEST_F(NotifieurAnalyseSecuriteBase, PolitiqueInsuffisanteLeDeuxiemeJeudiApresAccordDuService) {
  using O = TypeOptionGenerationMotDePasse;
  using FU = TypeFonctionUtilisateur;
  // Eleven characters with four options: below the recommendations.
  Politique(11,
            {O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre, O::OGMDP_AvecAuMoinsUnCaractereSpecial,
             O::OGMDP_AvecMelangeMinusculeMajuscule},
            0, TypePolitiqueChangementMotDePassePerime::PCMPP_Aucune);
  // The two super administrators are the expected targets; the plain user created next must not be
  // among them.
  const uint32_t s1 = Utilisateur(u"Sa1", {FU::FU_SuperAdministrateur});
  const uint32_t s2 = Utilisateur(u"Sa2", {FU::FU_SuperAdministrateur});
  Utilisateur(u"Simple", {FU::FU_UtilisateurBase});
  TNotifieurAnalyseSecuriteBaseUTI* notifieur = Creer();
  notifieur->Analyser();  // Thursday the 8th
  // On a second Thursday only the check of the password policy asks for activation, so there is
  // one request even though the base has super administrators.
  ASSERT_EQ(Demandes.size(), 1u);
  EXPECT_EQ(Demandes[0]->Identifiant, u"ComplexiteMdp");
  EXPECT_EQ(Demandes[0]->Client, u"12345");
  EXPECT_TRUE(Notifications().empty());  // nothing before the answer

  // The answer goes through the emitter that the request was given, and it is this call that
  // writes the notification.
  Demandes[0]->Emetteur->SurReponse(true);
  auto n = Notifications();
  ASSERT_EQ(n.size(), 1u);
  EXPECT_EQ(n[0].Titre, u"Attention, votre politique de sécurisation des comptes est insuffisante.");
  // 17 is the length of the marker plus the three characters of the index, so it has to follow any
  // change of the marker.
  EXPECT_EQ(n[0].Message.substr(0, 17), String(KMarqueurTexteHtml) + u"[0]");
  EXPECT_NE(n[0].Message.find(u"préconisations de la CNIL."), String::npos);
  EXPECT_EQ(n[0].Cibles, (std::vector<uint32_t>{s1, s2}));
  // Five days after the clock, with the time of day kept, unlike the password warning, whose
  // expiry is a whole day.
  EXPECT_DOUBLE_EQ(n[0].Expiration, GMaintenantNotifieurEssai + 5);

  // A later analysis replaces the emitter: a request still pending is
  // forgotten, and a refusal or a failure sends nothing.
  notifieur->Analyser();
  notifieur->Analyser();
  // One request from the first analysis and one from each of the two that follow.
  ASSERT_EQ(Demandes.size(), 3u);
  // Starting the third analysis made the second request forget its emitter, so a late answer to it
  // has nobody to reach.
  EXPECT_FALSE(Demandes[1]->Emetteur);
  // A refusal and then an error on the same emitter; the count stays at the one notification
  // accepted earlier.
  Demandes[2]->Emetteur->SurReponse(false);
  Demandes[2]->Emetteur->SurErreur(u"refusé");
  EXPECT_EQ(Notifications().size(), 1u);
}

TEST_F(NotifieurAnalyseSecuriteBase, SuperAdministrateursComptesLePremierJeudi) {
  using FU = TypeFonctionUtilisateur;
  struct Cas {
    const char* Nom;
    int32_t NbSuperAdministrateurs;  // besides the main account
    bool Emetteur;
    const char16_t* Titre;
  };
  // The number excludes the main account, itself a super administrator. Zero and one each have
  // their own title; with three there is no request at all, so the title is null and not used.
  const Cas cas[] = {
      {"aucun en plus du SPR", 0, true, u"Attention, il n'existe aucun superadministrateur mis à part le SPR."},
      {"un seul en plus du SPR", 1, true, u"Attention, il existe un seul superadministrateur en plus du SPR."},
      {"trois en plus du SPR", 3, false, nullptr},
  };
  for (const Cas& c : cas) {
    // A new base for each case, so that the accounts and notifications of one case do not count in
    // the next.
    TBaseUTIServie base;
    AjouterDroitsSauf(base.SessionApplicative().Get(), {});
    B.Ouverte.Base();  // the fixture's base stays untouched
    // The main account heads the list of expected targets: it receives the notification too.
    std::vector<uint32_t> attendus{NouvelUtilisateurUTI(base.Base(), u"Spr", u"spr")};
    TypeUtilisateur spr = base.Base()->Utilisateur()->Donnees(attendus[0]);
    spr.FonctionsUtilisateur.Inclure(FU::FU_SuperAdministrateur);
    // This second function marks the main account; the others get only the super administrator
    // one, which is how the two sorts differ in this test.
    spr.FonctionsUtilisateur.Inclure(FU::FU_SPRHistorique);
    base.Base()->Utilisateur()->ModifierArticle(attendus[0], spr);
    for (int32_t i = 0; i < c.NbSuperAdministrateurs; ++i) {
      const uint32_t n = NouvelUtilisateurUTI(base.Base(), u"Sa" + IntToStr(i), u"sa" + IntToStr(i));
      TypeUtilisateur u = base.Base()->Utilisateur()->Donnees(n);
      u.FonctionsUtilisateur.Inclure(FU::FU_SuperAdministrateur);
      base.Base()->Utilisateur()->ModifierArticle(n, u);
      attendus.push_back(n);
    }
    // Emptied for each case, so that index 0 is the request of the current one.
    Demandes.clear();
    GMaintenantNotifieurEssai = KJeudi8Janvier2026 - 7 + 0.25;  // Thursday the 1st
    // Built by hand because Creer ties the notifier to the fixture's base; here it must belong to
    // the base of the case.
    auto* notifieur = Nouveau<TNotifieurAnalyseSecuriteBaseUTI>(
        base.Base(), [] { return String(); }, nullptr, Information.Get(),
        [this](ISessionsClientsHttp*, IInformationApplication*, IEmetteurNotification* AEmetteur) {
          Demandes.push_back(TRef<TDemandeActivationEssai>(Nouveau<TDemandeActivationEssai>(AEmetteur)));
          return TRef<IServiceDemandeActivationNotificationDiagnostic>(Demandes.back().Get());
        });
    notifieur->Analyser();
    ASSERT_EQ(Demandes.size(), c.Emetteur ? 1u : 0u) << c.Nom;
    // Without a request there is no answer to give and nothing further to check for the case.
    if (!c.Emetteur) continue;
    EXPECT_EQ(Demandes[0]->Identifiant, u"SuperUtilisateur") << c.Nom;
    Demandes[0]->Emetteur->SurReponse(true);
    const auto& notifications = base.Base()->NotificationApplicative();
    ASSERT_EQ(notifications->NbArticles(), 1) << c.Nom;
    const auto& d = notifications->Donnees(notifications->GetNumeros()[0]);
    EXPECT_EQ(base.Base()->Dechiffrer(d.Titre), c.Titre) << c.Nom;
    // Only the number of targets is compared: one when the main account is alone, two with one
    // more super administrator.
    EXPECT_EQ(base.Base()->CibleNotificationApplicative()->NbArticles(), int32_t(attendus.size())) << c.Nom;
  }
}

} // namespace

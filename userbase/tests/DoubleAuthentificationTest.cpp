// A user's double authentication and devices: only the user chooses his
// strategy, PIN and device labels; an administrator of the users' security
// resets a PIN (a temporary one of 6 easily read digits, with a security
// notification) and removes devices, all at once or not at all; a super
// administrator's are touched by a super administrator only.
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServiceUtilisateurEssai.h"

using namespace EssaiServicesUTI;

namespace {

using M = TypeModeGestionDoubleAuthentification;

// The fraction .5 is noon in a TDateTime. With a constant clock, the dates written by the services
// can be compared exactly: seven days later is 46007.5.
TDateTime HorlogeDoubleAuthEssai() { return 46000.5; }

// Members are initialised in the order written, after the base classes: the service first, then
// the three accounts. GoogleTest builds a new fixture for each test, so each test prepares the
// PINs and devices it needs.
class DoubleAuthentification : public ::testing::Test, protected TUtilisateursServis {
protected:
  // GoogleTest calls this after the constructor, so the accounts declared below already exist when
  // the clock is fixed.
  void SetUp() override { HorlogeServicesUTI = HorlogeDoubleAuthEssai; }
  // The clock hook is shared by the whole program; left set, it would go on giving 46000.5 to the
  // tests that run next.
  void TearDown() override { HorlogeServicesUTI = nullptr; }

  TRef<IServiceGestionDoubleAuthentification> Service = B.Service<IServiceGestionDoubleAuthentification>();
  uint32_t Super = NouveauSuperAdministrateur(u"Super");
  uint32_t Admin = NouvelAdministrateur(u"Admin");
  uint32_t U1 = NouvelUtilisateur(u"Un");

  TypeChaineChiffreeSensible PIN(const String& AClair) { return B.Base()->ChiffrerSensible(AClair); }
  TypeChaineChiffree C(const String& AClair) { return B.Base()->Chiffrer(AClair); }
  // Writes the PIN straight into the user's article, without the service and its checks, so a test
  // can prepare a known PIN (9876) before any session is opened. The whole article is read,
  // changed and stored again.
  void ChoisirPIN(uint32_t AUtilisateur) {
    TypeUtilisateur u = Lire(AUtilisateur);
    u.GestionDoubleAuthentification.AffecterCodePIN(PIN(u"9876"), B.Base()->GetFournisseurChiffreurs().Get(), false);
    Utilisateurs->ModifierArticle(AUtilisateur, u);
  }
  // Reads the user again at each call, so the answer is about what is stored now and not about a
  // copy taken earlier by the test.
  bool PINValide(uint32_t AUtilisateur, const String& AClair) {
    return Lire(AUtilisateur).GestionDoubleAuthentification.VerifierCodePIN(
        PIN(AClair), B.Base()->GetFournisseurChiffreurs().Get());
  }
  std::vector<uint32_t> Sources(uint32_t AUtilisateur) {
    return B.Base()->SourceConnexionConnue()->NumerosParUtilisateur(AUtilisateur);
  }
};

// The cases run in order on one base and each granted one leaves its effect. The first makes U1's
// mode inactive; "PIN de soi" later brings back PIN entry, without which the administrator's reset
// of U1 would be refused for the strategy and not for a right.
TEST_F(DoubleAuthentification, QuiPeutFaireQuoi) {
  ChoisirPIN(U1);
  ChoisirPIN(Super);
  struct Cas {
    const char* Nom;
    uint32_t DroitsDe;
    uint32_t Cible;
    int Operation;  // 0 mode, 1 PIN, 2 new device, 3 reset PIN, 4 remove a device
    bool Accorde;
  };
  // The user "Deux" is created while this table is built, before the loop, so his creation never
  // falls between the two states compared for a case.
  const Cas cas[] = {
      {"mode de soi", U1, U1, 0, true},
      {"mode d'un autre", Admin, U1, 0, false},
      {"mode d'un autre par un super", Super, U1, 0, false},
      {"PIN de soi", U1, U1, 1, true},
      {"PIN d'un autre", Admin, U1, 1, false},
      {"appareil de soi", U1, U1, 2, true},
      {"appareil d'un autre", Admin, U1, 2, false},
      {"réinitialisation par soi-même", U1, U1, 3, false},
      {"réinitialisation par un administrateur", Admin, U1, 3, true},
      {"réinitialisation d'un super par un administrateur", Admin, Super, 3, false},
      {"réinitialisation d'un super par un super", Super, Super, 3, true},
      {"retrait de son appareil", U1, U1, 4, true},
      {"retrait d'un appareil d'un autre par un administrateur", Admin, U1, 4, true},
      {"retrait d'un appareil d'un autre sans droit", NouvelUtilisateur(u"Deux"), U1, 4, false},
      {"retrait d'un appareil d'un super par un administrateur", Admin, Super, 4, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // Each case gets its own device, labelled with the case name, even when the operation does not
    // use it. It is made before the state is noted; otherwise a refused case would seem to have
    // written something.
    const uint32_t source = NouvelleSource(c.Cible, u"Portable " + String(U(c.Nom)));
    Session(c.DroitsDe);
    const std::string avant = Etat();
    // MessageDe gives the text of the exception raised, or an empty text when the call succeeds,
    // so one comparison serves both outcomes.
    const String message = MessageDe([&] {
      switch (c.Operation) {
        case 0: Service->ModifierMode(c.Cible, M::MGDA_Inactive); break;
        case 1: Service->AffecterCodePIN(c.Cible, PIN(u"24682468")); break;
        case 2: Service->CreerSourceConnexionConnue(c.Cible, TypeGenreSourceConnexion::GSC_ClientLourd, C(u"PC"),
                                                    C(u"Mon PC"), C(u"PC-1"));
                break;
        case 3: Service->ReInitialiserCodePIN(c.Cible, false); break;
        case 4: Service->SupprimerSourceConnexionConnue(source); break;
      }
    });
    if (c.Accorde) {
      EXPECT_EQ(message, u"");
      // An empty message alone would also come from an operation that silently did nothing; the
      // changed state shows that it wrote.
      EXPECT_NE(Etat(), avant);
    } else {
      // A super-administrator's account is refused naming him.
      EXPECT_EQ(message, c.Cible == Super && c.DroitsDe != Super
                             ? u"Seul un super-administrateur peut modifier le compte du super-administrateur Super P "
                               u"(Super.login)."
                             : u"Droits insuffisants");
      EXPECT_EQ(Etat(), avant);
    }
  }
}

// The PIN accepted first has exactly 4 characters, the smallest length allowed. It also gives the
// refused attempts something to damage.
TEST_F(DoubleAuthentification, UnPINTropCourtEstRefuseSansRienEcrire) {
  Session(U1);
  Service->AffecterCodePIN(U1, PIN(u"1357"));
  const std::string avant = Etat();
  // Lengths 0, 1 and 3: the empty text, and the last length below the minimum of 4.
  for (const char16_t* court : {u"", u"1", u"135"}) {
    SCOPED_TRACE(U8(String(court)));
    EXPECT_EQ(MessageDe([&] { Service->AffecterCodePIN(U1, PIN(court)); }),
              u"Le code PIN doit comporter au moins 4 caractères.");
    EXPECT_EQ(Etat(), avant);
  }
  const TypeGestionDoubleAuthentification g = Lire(U1).GestionDoubleAuthentification;
  EXPECT_TRUE(PINValide(U1, u"1357"));
  EXPECT_FALSE(g.Temporaire_);
  EXPECT_EQ(g.Mode, M::MGDA_SaisieCodePIN);
  // The clock is fixed, so this date would be the same had a refused PIN been written; it is the
  // state comparison in the loop that rules this out.
  EXPECT_EQ(g.DateModif_, HorlogeDoubleAuthEssai());
}

// U1 starts with the PIN 9876, so the test can show that the old PIN stops working as well as that
// the new one works.
TEST_F(DoubleAuthentification, ReinitialisationDonneUnPINTemporaireUneNotificationEtRetireLesAppareils) {
  ChoisirPIN(U1);
  const uint32_t autreUtilisateur = NouvelUtilisateur(u"Autre");
  NouvelleSource(U1, u"Téléphone");
  NouvelleSource(U1, u"Tablette");
  // Same label as one of U1's devices, but another owner: a removal that went by label instead of
  // by user would take this one too.
  const uint32_t sourceAutre = NouvelleSource(autreUtilisateur, u"Téléphone");
  Session(Admin);
  const String pin = Service->ReInitialiserCodePIN(U1, true).GetEnClair();

  ASSERT_EQ(pin.size(), 6u);
  // The digits 0 and 1 are never drawn. Each character is checked, since the draw differs from run
  // to run.
  for (char16_t c : pin) EXPECT_NE(String(u"23456789").find(c), String::npos) << U8(pin);
  EXPECT_TRUE(PINValide(U1, pin));
  EXPECT_FALSE(PINValide(U1, u"9876"));
  EXPECT_TRUE(Lire(U1).GestionDoubleAuthentification.Temporaire_);
  EXPECT_TRUE(Sources(U1).empty());
  EXPECT_EQ(Sources(autreUtilisateur), std::vector<uint32_t>{sourceAutre});

  TXiNotificationApplicative* notifications = B.Base()->NotificationApplicative();
  // An ASSERT and not an EXPECT, because the next line takes element 0 and an empty list must stop
  // the test here.
  ASSERT_EQ(notifications->GetNumeros().size(), 1u);
  const TypeNotificationApplicativeCP n = notifications->Get(notifications->GetNumeros()[0]);
  EXPECT_EQ(n.GenreNotifApp, TypeGenreNotificationApplicative::GNotifApp_Securite);
  EXPECT_EQ(B.Base()->Dechiffrer(n.Titre), u"Réinitialisation code PIN");
  EXPECT_EQ(B.Base()->Dechiffrer(n.Message),
            u"Un administrateur a réinitialisé votre code PIN. Veuillez le personnaliser dans la gestion de votre "
            u"compte.");
  // With the fixed clock this is 46000.5 + 7 = 46007.5.
  EXPECT_EQ(n.DateExpiration, HorlogeDoubleAuthEssai() + 7);
  const std::vector<uint32_t> cibles = B.Base()->CibleNotificationApplicative()->NumerosCibles(
      notifications->GetNumeros()[0]);
  ASSERT_EQ(cibles.size(), 1u);
  EXPECT_EQ(B.Base()->CibleNotificationApplicative()->Get(cibles[0]).NumeroUtilisateur, U1);

  // Without removal the devices stay; each reset draws anew.
  NouvelleSource(U1, u"Ordinateur");
  // The PIN is already temporary here, and a second reset is still accepted. It adds its own
  // notification and leaves the first one, hence the count of 2 below.
  EXPECT_NE(Service->ReInitialiserCodePIN(U1, false).GetEnClair(), u"");
  EXPECT_EQ(Sources(U1).size(), 1u);
  EXPECT_EQ(notifications->GetNumeros().size(), 2u);
}

TEST_F(DoubleAuthentification, ReinitialisationRefuseeOuEchoueeNeLaisseRien) {
  NouvelleSource(U1, u"Téléphone");
  TypeUtilisateur u = Lire(U1);
  u.GestionDoubleAuthentification.Mode = M::MGDA_NotificationSeulement;
  Utilisateurs->ModifierArticle(U1, u);
  Session(Admin);
  std::string avant = Etat();
  EXPECT_EQ(MessageDe([&] { Service->ReInitialiserCodePIN(U1, true); }),
            u"La réinitialisation du code PIN est impossible car cet utilisateur n'a pas choisi la stratégie de "
            u"saisie d'un code PIN.");
  EXPECT_EQ(Etat(), avant);

  // The notification is the last step: when it is refused, the new PIN and
  // the removed devices go back too.
  ChoisirPIN(U1);
  // The state is noted again because U1 now has the PIN strategy, so the reset gets past the check
  // that stopped it above.
  avant = Etat();
  TRef<ISessionUtilisateur> sansNotification = B.SessionUtilisateur(Admin);
  TQuiUTI* qui = nullptr;
  TQuiUTI::TryGetQuiUTI(sansNotification->GetQui(), qui);
  // This session receives the security right and no other, so the PIN and the devices may be
  // changed but the notification may not be created.
  sansNotification->AjouterExtension(
      IDroitGestionSecuriteUTI::IID,
      TRef<IDroitGestionSecuriteUTI>(Nouveau<TDroitGestionSecuriteUTIAdministratifVN>(
                                         static_cast<IAccesseurBaseUTI*>(B.AccesBase.Get()), qui))
          .Get());
  EXPECT_EQ(MessageDe([&] { Service->ReInitialiserCodePIN(U1, true); }), u"Droits insuffisants");
  EXPECT_EQ(Etat(), avant);
  // These two checks repeat in detail what the state comparison says as a whole, so that a failure
  // tells whether the PIN or the device was not restored.
  EXPECT_TRUE(PINValide(U1, u"9876"));
  EXPECT_EQ(Sources(U1).size(), 1u);
}

TEST_F(DoubleAuthentification, AppareilsNommesParLUtilisateur) {
  Session(U1);
  TXiSourceConnexionConnue* sources = B.Base()->SourceConnexionConnue();
  const auto G = TypeGenreSourceConnexion::GSC_ApplicationMobile;
  // An empty typed label changes nothing, whatever the operation.
  const std::string avant = Etat();
  // The rename names a device that does not exist, yet raises nothing: the empty label is looked
  // at before the device is searched. With a label, the same kind of call raises an exception
  // further down.
  Service->CreerSourceConnexionConnue(U1, G, C(u"Android"), C(u""), C(u"ID-1"));
  Service->RenommerSourceConnexionConnue(U1, G, C(u"ID-1"), C(u""));
  Service->ModifierSourceConnexionConnue(U1, G, C(u""), C(u"Android"), C(u"ID-2"));
  EXPECT_EQ(Etat(), avant);

  Service->CreerSourceConnexionConnue(U1, G, C(u"Android"), C(u"Mon téléphone"), C(u"ID-1"));
  ASSERT_EQ(Sources(U1).size(), 1u);
  const uint32_t n = Sources(U1)[0];
  EXPECT_EQ(sources->Get(n).DatePremiereConnexion, HorlogeDoubleAuthEssai());
  // The rename finds the device by its system identifier, while the modification after it finds it
  // by its typed label and replaces the identifier. The second call therefore needs the label set
  // by the first.
  Service->RenommerSourceConnexionConnue(U1, G, C(u"ID-1"), C(u"Téléphone pro"));
  EXPECT_EQ(B.Base()->Dechiffrer(sources->Get(n).LibelleSaisi), u"Téléphone pro");
  Service->ModifierSourceConnexionConnue(U1, G, C(u"Téléphone pro"), C(u"Android"), C(u"ID-2"));
  EXPECT_EQ(B.Base()->Dechiffrer(sources->Get(n).IdentifiantSysteme), u"ID-2");
  // A device that is not there.
  EXPECT_THROW(Service->RenommerSourceConnexionConnue(U1, G, C(u"ID-9"), C(u"X")), EExceptionArticleInexistant);
  // An unknown device: the question comes first, so only an administrator
  // learns it is not there.
  EXPECT_EQ(MessageDe([&] { Service->SupprimerSourceConnexionConnue(n + 1000); }), u"Droits insuffisants");
  Session(Admin);
  EXPECT_THROW(Service->SupprimerSourceConnexionConnue(n + 1000), EExceptionArticleInexistant);
}

} // namespace

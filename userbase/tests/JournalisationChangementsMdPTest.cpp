// The journalisation of account changes on the controller's user base: what
// each change of a user, a device or a double authentication writes, nothing
// for an undone transaction, held lines written once at the outermost commit
// with the first author, policy changes at once through the base's fan-out,
// and a failure while reading a change journalled without stopping it.
#include "foundation/DictionnaireObjetParClasse.h"
#include "security/Hachage.h"
#include "userbase/NetBaseUTI.h"
#include "userbase/journals/JournalisationChangementsMdPUTI.h"
#include "userbase/tests/JournalSecuriteEssai.h"
#include "userbase/tests/ProfilsEssai.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;
using namespace EssaiJournalSecurite;

namespace {

// The controller's base with every table stored, seeing the test's session.
class TInstanciateurJournalisationEssai : public TInstanciateurProfilsEssai {
  QL_CLASSE(TInstanciateurJournalisationEssai, TInstanciateurProfilsEssai)
public:
  // Creates the stored base first because the network base takes it as a constructor argument. The
  // stored base receives the Acces member itself, not a session, so a test can change the current
  // user by writing to Acces->Session without rebuilding anything.
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseXiUTI>(3, Acces.Get(), nullptr, OptionsBaseUTIControleur);
    auto* base = Nouveau<TNetBaseUTI>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    base->DefinirProduit(4, 0);
    ANetBase = base;
  }
  // One holder lives as long as the instantiator. Connecter puts a session in it and TearDown
  // empties it, and the base reads its current user through it.
  TRef<TAccesSessionEssai> Acces{Nouveau<TAccesSessionEssai>()};
};

// Reading the author fails: the change goes on, the failure is journalled.
class TJournalisationDefaillanteEssai : public TJournalisationChangementsMdPUTI {
  QL_CLASSE(TJournalisationDefaillanteEssai, TJournalisationChangementsMdPUTI)
public:
  using TJournalisationChangementsMdPUTI::TJournalisationChangementsMdPUTI;

protected:
  // Replaces one step of reading a change by an exception. The failure test expects both the class
  // name EConvertError and this exact message in the journal, so changing either here breaks that
  // test.
  String TexteGenre(uint8_t) override { throw EConvertError(u"genre illisible"); }
};

// The two ids must differ: the author part of a line carries a fingerprint of the session id, so
// the expected lines tell not only who made a change but also from which session.
const TGUID SessionAdmin = TGUID::De("{AAAAAAAA-0000-0000-0000-000000000001}");
const TGUID SessionAutre = TGUID::De("{BBBBBBBB-0000-0000-0000-000000000002}");

// Each test gets a fresh base with three users, a connected peer and its own journal folder. No
// journalisation exists until the test calls Journaliser, so whatever a test does before that call
// prepares data without writing any line. After it, Connecter chooses the author and the changes
// follow.
class JournalisationChangementsMdP : public ::testing::Test {
protected:
  void SetUp() override {
    Ouverte.Net->NouvelleBase(true, nullptr, false);
    // Done right after the base is created, before the users and the enciphered labels of the
    // tests are written with its cipher.
    Essai::DonnerSecretFixe(Base()->GetChiffreur().Get());
    Ouverte.Net->DefinirInterlocuteur(Interlocuteur.Get());
    // The services are created on the peer that has just been attached to the network base. The
    // policy test later fetches its service from this same registry.
    Services = TRegistreServicesUTI::CreerTous(Interlocuteur->Services.get(), Base(), Ouverte.Net);
    // The users are created before any journalisation exists. Created after Journaliser, each of
    // them would add a creation line and every exact comparison of the journal would fail.
    Admin = NouvelUtilisateurUTI(Base(), u"Admin", u"admin");
    Lea = NouvelUtilisateurUTI(Base(), u"Martin", u"lmartin");
    Paul = NouvelUtilisateurUTI(Base(), u"Durand", u"pdurand");
  }
  // Undoes SetUp while the members are still alive. The session is dropped first: it holds an
  // author object built on AccesBase, yet it hangs from Instanciateur, which is declared first and
  // so destroyed last. Left in place, it would outlive both AccesBase and the base.
  void TearDown() override {
    Instanciateur->Acces->Session = nullptr;
    Services.clear();
    Interlocuteur->Services->Vider();
    Ouverte.Net->DefinirInterlocuteur(nullptr);
  }

  TBaseXiUTI* Base() const { return Ouverte.Base(); }
  TXiUtilisateur* Utilisateurs() const { return Base()->Utilisateur(); }
  // Journalled from now on; the base owns it.
  template <class T = TJournalisationChangementsMdPUTI> T* Journaliser() {
    // No registration follows because construction is enough for the base to hold the object, as
    // the ownership test checks. The template parameter lets a test put a derived class in its
    // place, writing to the same journal. The returned pointer is for observation, not for
    // deletion.
    return Nouveau<T>(Ouverte.Net, Base(), static_cast<IJournalChangementsMdP*>(Journal.Journal.Get()));
  }
  // The session of that user, current.
  void Connecter(uint32_t ANumero, const TGUID& AIdSession) {
    // Takes a record number, but the author object and the session information need the
    // identifier, so it is translated first.
    const uint32_t ident = Utilisateurs()->IdentParNumero(ANumero);
    // Replaces the former session outright, with no logout step. Changes made from here on belong
    // to the new user, except inside a transaction that already has its first author.
    Instanciateur->Acces->Session = TRef<ISessionUtilisateur>(static_cast<ISessionUtilisateur*>(
        Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientExecutable, AIdSession, TGUID{},
                                     Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(AccesBase.Get()), ident),
                                     TypeInfosQuiSession::Create(0, 0, 0, ident, 0))));
  }
  // Reads a copy, lets the callback alter it, then stores the whole record once. Nothing reaches
  // the table before ModifierArticle, so several fields set in one callback count as one change,
  // while two calls of Modifier count as two.
  template <class F> void Modifier(uint32_t ANumero, F&& AChangement) {
    TypeUtilisateur u = Utilisateurs()->Get(ANumero);
    AChangement(u);
    Utilisateurs()->ModifierArticle(ANumero, u);
  }
  // Stores a known device of the user with its labels enciphered. For "Firefox" and "Maison" the
  // journal shows "Firefox|Maison": system label first, typed label second.
  uint32_t NouvelleSource(uint32_t AUtilisateur, const String& ASysteme, const String& ASaisi) {
    TypeSourceConnexionConnue s;
    Base()->SourceConnexionConnue()->InitialiserNouvelArticle(&s);
    s.NumeroUtilisateur = AUtilisateur;
    s.Genre = TypeGenreSourceConnexion::GSC_Navigateur;
    // The "poste-" prefix marks the system identifier apart from the label, so a test can search
    // the raw file for it and prove that the identifier is not written.
    s.IdentifiantSysteme = Base()->Chiffrer(u"poste-" + ASysteme);
    s.LibelleSysteme = Base()->Chiffrer(ASysteme);
    s.LibelleSaisi = Base()->Chiffrer(ASaisi);
    return Base()->SourceConnexionConnue()->CreerArticle(s);
  }
  // The caller must end the transaction with Valider or Annuler. Transactions may be nested, and
  // held lines wait for the outermost one.
  TRef<ITransactionBase> Transaction() { return Base()->DemarrerTransaction(false); }
  // "#0-<ident> (administratif) <name>" of that user, as the lines name him.
  String Designation(uint32_t ANumero) const {
    // Reads the user's record at the time of the call. For a user about to be deleted it must
    // therefore be called beforehand and its result kept.
    return u"#0-" + Utf8VersChaine(std::to_string(Utilisateurs()->IdentParNumero(ANumero))) + u" (administratif) " +
           Utilisateurs()->GetLibelleUtilisateur(ANumero, 5);
  }
  // Builds the beginning of a line, with the closing space included so that the action text can be
  // appended directly. The session appears as the fingerprint of its id, not as the id itself.
  String Auteur(uint32_t ANumero, const TGUID& AIdSession) const {
    // The name comes from a temporary author object, freed by its own deleter when the function
    // returns.
    std::unique_ptr<TQuiUTI, TLibereurObjet> qui(
        Nouveau<TQuiUTI>(static_cast<IAccesseurBaseUTI*>(AccesBase.Get()), Utilisateurs()->IdentParNumero(ANumero)));
    return u"L'utilisateur #0-" + Utf8VersChaine(std::to_string(Utilisateurs()->IdentParNumero(ANumero))) +
           u" (administratif) " + qui->GetNom(3) + u" (sur la session #" + EmpreinteIdentifiant(AIdSession) + u") ";
  }

  // The declaration order matters: Ouverte is built from Instanciateur and AccesBase from Ouverte,
  // and C++ initialises members in the order they are declared and destroys them in reverse.
  TRef<TInstanciateurJournalisationEssai> Instanciateur{Nouveau<TInstanciateurJournalisationEssai>()};
  TPairUTIEssai Interlocuteur;
  TBaseProfilsOuverte Ouverte{Instanciateur.Get()};
  TRef<TAccesBaseUTIEssai> AccesBase{Nouveau<TAccesBaseUTIEssai>(Ouverte.Base())};
  std::vector<TRef<IInterface>> Services;
  TJournalSecuriteEssai Journal;
  // Record numbers, filled in by SetUp. The identifiers shown in the lines are obtained from them
  // through IdentParNumero.
  uint32_t Admin = 0, Lea = 0, Paul = 0;
};

// The same password change is made twice, once undone and once committed, so the only difference
// between silence and a line is the way the transaction ends.
TEST_F(JournalisationChangementsMdP, UnChangementAnnuleNEcritRienUnChangementValideUneLigneAuCommit) {
  Journaliser();
  Connecter(Admin, SessionAdmin);
  const auto changerMotDePasse = [&] {
    Modifier(Lea, [](TypeUtilisateur& u) {
      u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Secret-Lea-2024!"));
    });
  };
  TRef<ITransactionBase> t = Transaction();
  changerMotDePasse();
  t->Annuler();
  // Textes is empty when the file holds only the activation line, and also when the day's file
  // does not exist, since reading it then yields no line.
  EXPECT_TRUE(Journal.Textes().empty());

  // Read after the undo, so it is the secret from which the second change starts. The expected
  // text is computed from this state and the committed one because the description of the
  // differences depends on both.
  const TypeSecretAuthentification avant = Utilisateurs()->Get(Lea).SecretAuthentification;
  t = Transaction();
  changerMotDePasse();
  EXPECT_TRUE(Journal.Textes().empty());  // held until the commit
  t->Valider();
  const TypeSecretAuthentification apres = Utilisateurs()->Get(Lea).SecretAuthentification;
  EXPECT_EQ(Journal.Textes(), std::vector<String>{Auteur(Admin, SessionAdmin) +
                                                  u"a fait une modification sur le mot de passe (.profils) de "
                                                  u"l'utilisateur " +
                                                  Designation(Lea) + u". " + avant.GetStrDifferencesMotDePasse(apres)});
  // Searches the raw bytes of the whole file, not the stripped lines. Neither the password, nor
  // its fingerprint, nor the salt in clear may appear anywhere in it.
  const std::string contenu = ContenuFichierJournal(Journal.Fichier("2024-03-15.log"));
  for (const String& secret : {String(u"Secret-Lea-2024!"), apres.EmpreinteMotDePasse_.GetEnClair(),
                               apres.Alea_.GetEnClair()})
    EXPECT_EQ(contenu.find(U8(secret)), std::string::npos) << U8(secret);
}

// Admin makes the first change and Paul's session the last one, all under one outer transaction.
// Both surviving lines must name Admin: the author is fixed by the first change and not by the
// session current at the commit.
TEST_F(JournalisationChangementsMdP, DesTransactionsImbriqueesEcriventAuCommitExterneAvecLePremierAuteur) {
  Journaliser();
  Connecter(Admin, SessionAdmin);
  TRef<ITransactionBase> externe = Transaction();
  TRef<ITransactionBase> interne = Transaction();
  Modifier(Lea, [](TypeUtilisateur& u) { u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"lea")); });
  interne->Valider();
  // Undone inside: its change never reaches the journal.
  interne = Transaction();
  // Paul's login is changed only in an inner transaction that is then undone, so the expected list
  // has no line about him even though the outer transaction commits.
  Modifier(Paul, [](TypeUtilisateur& u) { u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"pd")); });
  interne->Annuler();
  // Another session goes on in the same transaction.
  Connecter(Paul, SessionAutre);
  interne = Transaction();
  Modifier(Lea, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  interne->Valider();
  // Two inner transactions have been committed by now, yet nothing is written: an inner commit
  // only passes its lines on to the transaction around it.
  EXPECT_TRUE(Journal.Textes().empty());
  externe->Valider();
  const String auteur = Auteur(Admin, SessionAdmin);
  // The comparison is exact down to the punctuation: the login line ends without a full stop, the
  // deactivation line with one.
  EXPECT_EQ(Journal.Textes(),
            (std::vector<String>{auteur + u"a changé le login (lmartin -> lea) de l'utilisateur " + Designation(Lea),
                                 auteur + u"a désactivé l'utilisateur " + Designation(Lea) + u"."}));
}

// No transaction is opened here, so each change stands alone and its lines come in the order of
// the calls. Silent changes are mixed in among the others, and the single comparison at the end
// proves their silence, because an extra line would make the lists differ.
TEST_F(JournalisationChangementsMdP, CeQueChaqueChangementDUnUtilisateurEcrit) {
  Journaliser();
  Connecter(Admin, SessionAdmin);
  const String auteur = Auteur(Admin, SessionAdmin);
  // Login and password at once: two lines, the login first.
  TypeSecretAuthentification avant = Utilisateurs()->Get(Lea).SecretAuthentification;
  // Both fields are set in one callback, hence stored as one change. This checks that a single
  // change can give two lines, in a fixed order.
  Modifier(Lea, [](TypeUtilisateur& u) {
    u.SecretAuthentification.AffecterLogin(TypeLoginOffusque::Create(u"lea.martin"));
    u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(u"Initial-99"));
  });
  TypeSecretAuthentification apres = Utilisateurs()->Get(Lea).SecretAuthentification;
  // Only the address: nothing.
  Modifier(Lea, [&](TypeUtilisateur& u) { u.Adresse1 = Base()->Chiffrer(u"3 rue des Lilas"); });
  // Role and deactivation of another user, then his own password.
  Modifier(Paul, [](TypeUtilisateur& u) { u.FonctionsUtilisateur.Inclure(TypeFonctionUtilisateur::FU_SuperAdministrateur); });
  // The second of these two calls brings Paul back to his starting state, but each is a change of
  // its own, so both a deactivation and a reactivation are expected.
  Modifier(Paul, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  Modifier(Paul, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, false); });
  // A new user: its creation, no double-authentication line.
  const uint32_t nouveau = NouvelUtilisateurUTI(Base(), u"Petit", u"apetit");
  // From here Paul is both author and target. The wording changes with that: "a changé son mot de
  // passe" without a designation, where Admin's change of Léa's password names the user concerned.
  Connecter(Paul, SessionAutre);
  // Taken just before the change and compared with the state just after it, to compute the
  // differences expected at the end of the line.
  const TypeSecretAuthentification avantPaul = Utilisateurs()->Get(Paul).SecretAuthentification;
  Modifier(Paul, [](TypeUtilisateur& u) {
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Paul-Perso-7!"));
  });
  const TypeSecretAuthentification apresPaul = Utilisateurs()->Get(Paul).SecretAuthentification;

  EXPECT_EQ(Journal.Textes(),
            (std::vector<String>{
                auteur + u"a changé le login (lmartin -> lea.martin) de l'utilisateur " + Designation(Lea),
                auteur + u"a fait une modification sur le mot de passe (.profils) de l'utilisateur " + Designation(Lea) +
                    u". " + avant.GetStrDifferencesMotDePasse(apres),
                auteur + u"a ajouté le rôle SuperAdministrateur à l'utilisateur " + Designation(Paul) + u".",
                auteur + u"a désactivé l'utilisateur " + Designation(Paul) + u".",
                auteur + u"a réactivé l'utilisateur " + Designation(Paul) + u".",
                auteur + u"a créé un nouvel utilisateur (administratif) " + Utilisateurs()->GetLibelleUtilisateur(nouveau, 5) +
                    u" (login : apetit)",
                Auteur(Paul, SessionAutre) + u"a changé son mot de passe (.profils). " +
                    avantPaul.GetStrDifferencesMotDePasse(apresPaul)}));
  // The password line describes the change without quoting the password given to Léa.
  EXPECT_EQ(ContenuFichierJournal(Journal.Fichier("2024-03-15.log")).find("Initial-99"), std::string::npos);
}

// A deletion names the user and his login as they were; undone, nothing.
TEST_F(JournalisationChangementsMdP, UneSuppressionNommeLUtilisateurEtSonLoginUneSuppressionAnnuleeRien) {
  Journaliser();
  Connecter(Admin, SessionAdmin);
  // Kept before the deletion because Designation reads the record, which is gone by the time the
  // line is compared.
  const String lea = Designation(Lea);
  TRef<ITransactionBase> t = Transaction();
  // Deleted inside a transaction and then restored by the undo: the held line is dropped with it.
  Utilisateurs()->SupprimerArticles({Paul});
  t->Annuler();
  EXPECT_TRUE(Journal.Textes().empty());
  // With no transaction around it, the deletion writes its line by the time the call returns. The
  // login, too, must come from the record as it was before the deletion.
  Utilisateurs()->SupprimerArticles({Lea});
  EXPECT_EQ(Journal.Textes(), std::vector<String>{Auteur(Admin, SessionAdmin) + u"a supprimé l'utilisateur " + lea +
                                                  u" (login : lmartin)."});
}

// Léa acts on her own device and on those of Paul. Only the changes to her own device give a line,
// while a change of double authentication gives one for either user, with different wording.
TEST_F(JournalisationChangementsMdP, SeulsLesAppareilsEtLaDoubleAuthentificationDeSonCompteSontJournalises) {
  // Both devices are created before Journaliser, so they exist for the test without a creation
  // line.
  const uint32_t sienne = NouvelleSource(Lea, u"Firefox", u"Maison");
  const uint32_t autre = NouvelleSource(Paul, u"Chrome", u"Bureau");
  Journaliser();
  Connecter(Lea, SessionAutre);
  const String auteur = Auteur(Lea, SessionAutre);
  TypeSourceConnexionConnue s = Base()->SourceConnexionConnue()->Get(sienne);
  s.LibelleSaisi = Base()->Chiffrer(u"Salon");
  Base()->SourceConnexionConnue()->ModifierArticle(sienne, s);
  // The last connection date alone is no change.
  s.DateDerniereConnexion = 46000;
  // The same record is stored again, so the date is the only difference from what the table holds.
  Base()->SourceConnexionConnue()->ModifierArticle(sienne, s);
  // The deletion line must show "Firefox|Salon": the label as last modified, not "Maison" as
  // created.
  Base()->SourceConnexionConnue()->SupprimerArticles({sienne});
  // This device belongs to Paul while Léa is connected: neither its deletion nor the creation of
  // another one for him is expected in the journal.
  Base()->SourceConnexionConnue()->SupprimerArticles({autre});
  NouvelleSource(Paul, u"Edge", u"Tablette");
  Modifier(Lea, [](TypeUtilisateur& u) { u.GestionDoubleAuthentification.Mode = TypeModeGestionDoubleAuthentification::MGDA_NotificationSeulement; });
  // Unlike a device, another user's double authentication is journalled. The line then names the
  // user, where Léa's own change says "sa stratégie".
  Modifier(Paul, [](TypeUtilisateur& u) { u.GestionDoubleAuthentification.Mode = TypeModeGestionDoubleAuthentification::MGDA_Inactive; });
  EXPECT_EQ(Journal.Textes(),
            (std::vector<String>{
                auteur + u"a modifié le libellé de la source de connexion de type GSC_Navigateur (Firefox|Maison -> Salon).",
                auteur + u"a supprimé une source de connexion de type GSC_Navigateur (Firefox|Salon).",
                auteur + u"a modifié sa stratégie double authentification (Mode : MGDA_PasEncoreChoisi -> "
                         u"MGDA_NotificationSeulement)",
                auteur + u"a changé la stratégie de double authentification de l'utilisateur " + Designation(Paul) +
                    u" (Mode : MGDA_PasEncoreChoisi -> MGDA_Inactive)"}));
  // The lines identify a device by its kind and labels. The system identifier, recognisable by its
  // prefix, must not be in the file.
  EXPECT_EQ(ContenuFichierJournal(Journal.Fichier("2024-03-15.log")).find("poste-"), std::string::npos);
}

// The PIN's fingerprint is enciphered with a salt: other bytes may hold the
// same PIN (no line), and a new PIN under the same mode writes one.
TEST_F(JournalisationChangementsMdP, UnCodePINSEcritQuandIlChangeMemeSousLeMemeMode) {
  TRef<IFournisseurChiffreurs> f = Base()->GetFournisseurChiffreurs();
  // Goes through Modifier like any other change, so once journalisation is on, the comparison of
  // the stored PIN with the new one decides whether a line is written.
  const auto affecterPIN = [&](const String& APIN) {
    Modifier(Lea, [&](TypeUtilisateur& u) {
      u.GestionDoubleAuthentification.AffecterCodePIN(TypeChaineChiffreeSensible::CreateAvecFournisseur(APIN, f.Get()),
                                                      f.Get(), false);
    });
  };
  // The first PIN is set before journalisation starts. The later one therefore replaces an
  // existing PIN rather than switching the mode.
  affecterPIN(u"4321");
  Journaliser();
  Connecter(Lea, SessionAutre);
  Modifier(Lea, [&](TypeUtilisateur& u) {
    TypeChaineChiffreeSensible& empreinte = u.GestionDoubleAuthentification.EmpreinteCodePIN;
    // A copy is needed because empreinte refers to the field itself and is overwritten just below.
    const TypeChaineChiffreeSensible avant = empreinte;
    empreinte = TypeChaineChiffreeSensible::CreateAvecFournisseur(
        TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(empreinte, f.Get()), f.Get());
    // Checks that the test means something: if both encipherings gave the same bytes, an empty
    // journal would prove nothing about the comparison of the deciphered values.
    ASSERT_NE(empreinte.FValeurChiffree, avant.FValeurChiffree);
  });
  Modifier(Lea, [&](TypeUtilisateur& u) { u.Adresse1 = Base()->Chiffrer(u"3 rue des Lilas"); });
  EXPECT_TRUE(Journal.Textes().empty());
  // Going from 4321 to 987654 changes the deciphered value, so one line is due. It tells that the
  // PIN was changed, without giving either value.
  affecterPIN(u"987654");
  EXPECT_EQ(Journal.Textes(), std::vector<String>{Auteur(Lea, SessionAutre) + u"a modifié son code PIN"});
}

// Policy lines do not come from the held changes of users and devices. They follow the base's
// announcements and are written immediately, even when a transaction is open.
TEST_F(JournalisationChangementsMdP, LaPolitiqueSEcritAussitotParLaDiffusionDeLaBase) {
  Journaliser();
  Connecter(Admin, SessionAdmin);
  // Works on the session installed by Connecter, so it must come after it. The empty list means
  // that no right is left out.
  AjouterDroitsSauf(Instanciateur->Acces->Session.Get(), {});
  TypePolitiqueSecurite p;
  Base()->PolitiqueSecurite()->InitialiserNouvelArticle(&p);
  p.GenreIndividuAuthentifiable = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
  p.TailleMinMotDePasse = 12;
  p.OptionsGenerationMotDePasse = {TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUneLettre,
                                   TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnChiffre,
                                   TypeOptionGenerationMotDePasse::OGMDP_AvecAuMoinsUnCaractereSpecial};
  // The policy is stored directly in the table and not through the service. This writes no line:
  // the first expected list below holds nothing but the later change of the minimum length from 12
  // to 14.
  Base()->PolitiqueSecurite()->CreerArticle(p);
  // The service comes from the peer's registry filled in SetUp. The assertion stops the test here
  // if it is absent, before the pointer is used.
  TRef<IServicePolitiqueSecurite> politique = Supports<IServicePolitiqueSecurite>(
      Interlocuteur->Services->GetServiceDeGuid(IServicePolitiqueSecurite::IID));
  ASSERT_TRUE(politique);
  const String auteur = Auteur(Admin, SessionAdmin);
  // Inside a transaction, written at once all the same.
  TRef<ITransactionBase> t = Transaction();
  politique->ModifierTailleMinMotDePasse(TypeGenreIndividuAuthentifiable::GIAU_Administratif, 14);
  // Compared before Valider on purpose: an account change would still be held at this point.
  EXPECT_EQ(Journal.Textes(), std::vector<String>{auteur + u"a modifié la taille min des mots de passe (14)"});
  t->Valider();
  // The value true is written as -1 in the journal, as the expected line below shows.
  politique->AutoriserReInitialisationCodePIN(TypeGenreIndividuAuthentifiable::GIAU_Administratif, true);
  // The one announcer of PIN reset requests goes through the same fan-out.
  Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Invocateur()->SurDemandeReInitialisationCodePIN();
  // Textes rereads the whole day, so the list repeats the line already checked above and adds the
  // two new ones.
  EXPECT_EQ(Journal.Textes(), (std::vector<String>{auteur + u"a modifié la taille min des mots de passe (14)",
                                                   auteur + u"a modifié l'autorisation réinitialisation code pin (-1)",
                                                   auteur + u"a demandé la réinitialisation de son code PIN"}));
}

// A failure while describing a change must not cost the change itself: the user ends up
// deactivated and the journal holds the failure in place of the usual line.
TEST_F(JournalisationChangementsMdP, UnEchecDeLectureEstJournaliseEtLeChangementSeFait) {
  Journaliser<TJournalisationDefaillanteEssai>();
  Connecter(Admin, SessionAdmin);
  Modifier(Lea, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  // The stored state is checked first: the exception raised while preparing the journal line has
  // not prevented the modification.
  EXPECT_TRUE(Utilisateurs()->ConnexionInterditeParNumero(Lea));
  // The failure line has no author part. It gives the exception's class, its message and the event
  // being handled, and no deactivation line accompanies it.
  EXPECT_EQ(Journal.Textes(), std::vector<String>{u"Exception EConvertError (\"genre illisible\") lors du traitement "
                                                  u"de l'évènement cNotifApresModification"});
}

TEST_F(JournalisationChangementsMdP, LaBaseTientLaJournalisationQuiSeDesabonneEnPartant) {
  TJournalisationChangementsMdPUTI* j = Journaliser();
  // Nothing but the construction has happened so far, so finding the object by its class shows
  // that it registers itself with the base.
  EXPECT_EQ(Base()->Objets()->Get<TJournalisationChangementsMdPUTI>(), j);
  // After this call j must no longer be used, since the base has let go of the object it owned.
  Base()->DesenregistrerObjet(TJournalisationChangementsMdPUTI::Classe(), true);
  Connecter(Admin, SessionAdmin);
  // Tries both sources of lines, a table modification here and a security announcement next.
  // Neither may reach the journal once the journalisation has gone.
  Modifier(Lea, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Invocateur()->SurDemandeReInitialisationCodePIN();
  EXPECT_TRUE(Journal.Textes().empty());
}

// Builds the journalisation while the base has no peer, to show that the subscription to security
// changes is then not made and has to be requested through Abonner.
TEST_F(JournalisationChangementsMdP, LAbonnementAuxChangementsDeSecuriteSuitLePairDeLaBase) {
  Ouverte.Net->DefinirInterlocuteur(nullptr);
  TJournalisationChangementsMdPUTI* j = Journaliser();
  Ouverte.Net->DefinirInterlocuteur(Interlocuteur.Get());
  Connecter(Admin, SessionAdmin);
  // Announces directly through the base's fan-out, without the policy service, so only the
  // subscription decides whether a line appears.
  const auto annoncer = [&] {
    Base()->GestInvocateursCS()->GetInvocateur<IAbonneChangementSecurite>()->Invocateur()->SurChangementDureeVieMotDePasse(
        120);
  };
  annoncer();
  // The peer is back and a session is current, yet nothing is written: attaching a peer afterwards
  // does not subscribe by itself.
  EXPECT_TRUE(Journal.Textes().empty());
  j->Abonner(true);
  j->Abonner(true);  // once only
  annoncer();
  // A single line for a single announcement, although Abonner was called twice. A double
  // subscription would write it twice.
  EXPECT_EQ(Journal.Textes(),
            std::vector<String>{Auteur(Admin, SessionAdmin) + u"a modifié la durée de vie des mots de passe (120)"});
}

} // namespace

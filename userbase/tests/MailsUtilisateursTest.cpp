// The mails that give users their access codes: one per user with a usable
// address and codes to give, HTML escaped once, tabs as four non-breaking
// spaces, handed to the mail facility; nothing without the application's
// information, and failures in the journal without the mail's text.
#include "mail/smtp/EnvoiCourriersHtml.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "userbase/mail/UtilitaireCP_EMailUtilisateurs.h"
#include "userbase/tests/BaseUtiEssai.h"

#include <gtest/gtest.h>

namespace MailsUtilisateursTest {

using namespace Quorlin;
using namespace EssaiBaseUti;

namespace {

// Keeps the mails as the SMTP client would get them.
class TMethodeCapture : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
  QL_CLASSE(TMethodeCapture, TObjetInterfacable)
public:
  TRef<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, ICallbackEMail*, bool) override {
    // Replaces the previous batch and does not add to it, so after two sends only the mails of the
    // second can be read.
    Courriers = ACourriers;
    return TRef<IResultat>(static_cast<IResultat*>(Nouveau<TResultatEnvoiCourriersHtml>()));
  }
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool PeutEnvoyer() override { return true; }
  void DemanderInterruption(const String&) override {}
  void SetProgression(IProgression*) override {}
  void SetTraceur(TCustomTraceur*) override {}
  TypeCourriersSmtp Courriers;
};

class TEnvoiMailCapture : public TImplemente<TObjetInterfacable, IGestionEnvoiMail> {
  QL_CLASSE(TEnvoiMailCapture, TObjetInterfacable)
public:
  bool EnvoiMailPossible() override { return true; }
  void EnvoyerCourriers(String&, TEnvoiCourriersHtml&) override {}
  // Does the real conversion and sending, with only the transport replaced, so the tests read text
  // that has been through the converter. The mails are taken by reference and reset at the end,
  // which leaves the caller's pointer null after a success; when Echec throws, they are still the
  // caller's.
  String Envoyer(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, bool) override {
    if (Echec) throw Exception(u"Serveur de messagerie injoignable");
    TypeParametresSmtp p;
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"Hébergement", u"hebergement@exemple.fr"};
    // The sender is entered before p goes to the converter's creation below.
    p.ComptesExpediteur.AjouterInfoExpediteur(info);
    TypeParametresEmail parametres;
    parametres.MethodeEnvoiEMail = Methode;
    TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>())
        ->CreerConvertisseur(parametres.ConvertisseurEMail, p);
    ACourriers->EnvoyerTout(parametres, false, nullptr, false, nullptr);
    ACourriers.reset();
    // A fixed, non-empty identifier lets the tests tell a send from the empty string they expect
    // when nothing went out.
    return u"{ENVOI}";
  }
  // Held by its concrete type so that the tests can read Courriers, which the interface does not
  // offer.
  TRef<TMethodeCapture> Methode{Nouveau<TMethodeCapture>()};
  bool Echec = false;
};

class TJournalCapture : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TJournalCapture, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    // Flattens an event to first category, status and message, as in "HIST|2|Echec...". at(0)
    // throws if an event comes without a category.
    Lignes.push_back(ACategories.at(0) + u"|" + IntToStr(AStatut) + u"|" + AMessage);
  }
  void AjouterEvenementObjet(const std::vector<String>&, int32_t, IEvenementJournal*) override {}
  std::vector<String> Lignes;
};

class MailsUtilisateurs : public ::testing::Test {
protected:
  void SetUp() override {
    Information = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
    // These settings belong to the class and not to an object, so they outlast a test; TearDown
    // clears them to keep one test from working with the journal or address of another.
    TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(Information.Get(), Journal.Get());
    TUtilitaireCP_EMailUtilisateurs::DefinirAdresseConsoleHebergement(u"https://telechargement.exemple.fr/console");
  }
  void TearDown() override {
    TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(nullptr, nullptr);
    TUtilitaireCP_EMailUtilisateurs::DefinirAdresseConsoleHebergement(u"");
  }
  // An empty AEmail or AMotDePasse leaves the field unset, which is how the tests get users who
  // cannot be reached or have no code to receive. The return value is the article number that the
  // mail functions take.
  uint32_t Utilisateur(const String& ANom, const String& ALogin, const String& AEmail, const String& AMotDePasse) {
    TypeUtilisateur u = NouvelUtilisateur(Table, ANom, u"Anne", ALogin);
    u.Civilite = u"Mme";
    // Stored encrypted, while the tests expect the recipient in clear, so the code under test has
    // to decrypt it.
    if (!AEmail.empty()) u.Email = Table->ChiffrerSensible(AEmail);
    if (!AMotDePasse.empty()) u.SecretAuthentification.AffecterMotDePasseInitial(TypeMotDePasseOffusque::Create(AMotDePasse));
    return Table->CreerArticle(u);
  }
  String Corps(size_t AIndice) const {
    const String& d = Envoi->Methode->Courriers.at(AIndice).Donnees;
    // Cuts off the part before the body, so that a match cannot come from the head of the
    // document. A mail without "<body>" makes substr throw.
    return d.substr(d.find(u"<body>"));
  }

  std::unique_ptr<TBaseUtiEssai> Base = NouvelleBaseUti();
  // Initialised from Base, so it must stay declared after it.
  TXiUtilisateur* Table = Base->Utilisateurs;
  TRef<IInformationApplication> Information;
  TRef<TJournalCapture> Journal{Nouveau<TJournalCapture>()};
  TRef<TEnvoiMailCapture> Envoi{Nouveau<TEnvoiMailCapture>()};
};

} // namespace

TEST_F(MailsUtilisateurs, UnCourrierParUtilisateurJoignableAvecSesCodes) {
  const uint32_t sansAdresse = Utilisateur(u"Sansadresse", u"sans", u"", u"mdp1");
  const uint32_t valide = Utilisateur(u"Martin", u"amartin", u"anne.martin@exemple.fr", u"a&b<c");
  const uint32_t sansMotDePasse = Utilisateur(u"Durand", u"adurand", u"anne.durand@exemple.fr", u"");
  // Of the four numbers only valide yields a mail: 4242 belongs to no user created here,
  // sansAdresse has no address and sansMotDePasse no password. The bad entries come before and
  // after the good one, so skipping one must not end the run.
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsConnexion(Table, {4242, sansAdresse, valide, sansMotDePasse},
                                                                   Envoi.Get()),
            u"{ENVOI}");
  ASSERT_EQ(Envoi->Methode->Courriers.size(), 1u);
  const TypeCourrierSmtp& c = Envoi->Methode->Courriers[0];
  EXPECT_EQ(c.AdressesDestinataires(), std::vector<String>{u"anne.martin@exemple.fr"});
  EXPECT_EQ(c.Objet, u"Connexion à " + Information->GetNomProduit());
  const String corps = Corps(0);
  EXPECT_NE(corps.find(u"Mme Martin Anne,"), String::npos) << U8(corps);
  EXPECT_NE(corps.find(u"&nbsp;&nbsp;&nbsp;&nbsp;- Identifiant de connexion : amartin"), String::npos) << U8(corps);
  // Escaped once.
  EXPECT_NE(corps.find(u"Mot de passe : a&amp;b&lt;c<br>"), String::npos) << U8(corps);
  // The password a&b<c becomes a&amp;b&lt;c when escaped once; a second pass would turn &amp; into
  // &amp;amp;, which is searched for here.
  EXPECT_EQ(corps.find(u"&amp;amp;"), String::npos);
  EXPECT_EQ(corps.find(u'\t'), String::npos);
  EXPECT_NE(corps.find(u"vous serez imm&eacute;diatement invit&eacute; &agrave; personnaliser"), String::npos)
      << U8(corps);
  EXPECT_NE(corps.find(u"Le responsable de l'h&eacute;bergement"), String::npos);
  // Skipped users are not failures: they leave no line in the journal.
  EXPECT_TRUE(Journal->Lignes.empty());
}

TEST_F(MailsUtilisateurs, CodeDActivationEtAccesConsole) {
  const uint32_t anne = Utilisateur(u"Martin", u"amartin", u"anne.martin@exemple.fr", u"x");
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailCleAutorisation(Table, anne, u"K&Y<1>", Envoi.Get()),
            u"{ENVOI}");
  ASSERT_EQ(Envoi->Methode->Courriers.size(), 1u);
  // The subject keeps its apostrophe and accents as they are; entities are expected in the body
  // only.
  EXPECT_EQ(Envoi->Methode->Courriers[0].Objet, u"Code d'activation de la console d'hébergement");
  EXPECT_NE(Corps(0).find(u"&nbsp;&nbsp;&nbsp;&nbsp;K&amp;Y&lt;1&gt;<br>"), String::npos) << U8(Corps(0));

  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsAccesConsole(Table, {anne}, u"H-12", Envoi.Get()), u"{ENVOI}");
  // Index 0 is now the console mail, because the second send replaced the activation mail in the
  // capture.
  const String corps = Corps(0);
  EXPECT_NE(corps.find(u"<a href=\"https://telechargement.exemple.fr/console\"><span style=\"color:blue\">"
                       u"https://telechargement.exemple.fr/console</span></a>"),
            String::npos)
      << U8(corps);
  EXPECT_NE(corps.find(u"num&eacute;ro d'h&eacute;bergement H-12"), String::npos);

  // No download address set: nothing sent, a line in the journal.
  TUtilitaireCP_EMailUtilisateurs::DefinirAdresseConsoleHebergement(u"http://non-https.exemple.fr");
  // Needed before the check below: the capture still holds the previous mail, and a call that
  // sends nothing does not empty it.
  Envoi->Methode->Courriers.clear();
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsAccesConsole(Table, {anne}, u"H-12", Envoi.Get()), u"");
  // An http address counts as no address at all: the result is empty, nothing reaches the
  // transport, and one journal line asks for https.
  EXPECT_TRUE(Envoi->Methode->Courriers.empty());
  ASSERT_EQ(Journal->Lignes.size(), 1u);
  EXPECT_NE(Journal->Lignes[0].find(u"adresse https"), String::npos);
}

TEST_F(MailsUtilisateurs, EchecJournaliseSansLeTexteEtRienSansInformation) {
  const uint32_t anne = Utilisateur(u"Martin", u"amartin", u"anne.martin@exemple.fr", u"CodeSecret9");
  Envoi->Echec = true;
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsConnexion(Table, {anne}, Envoi.Get()), u"");
  ASSERT_EQ(Journal->Lignes.size(), 1u);
  // The line is made of a fixed prefix and the exception's own message, so an exception text that
  // quoted the mail would carry the password into the journal.
  EXPECT_EQ(Journal->Lignes[0],
            u"HIST|2|Echec pendant l'envoi de l'E-Mail de connexion : Serveur de messagerie injoignable");
  EXPECT_EQ(Journal->Lignes[0].find(u"CodeSecret9"), String::npos);

  // With sending possible again, the empty results below can come only from the missing
  // information.
  Envoi->Echec = false;
  TUtilitaireCP_EMailUtilisateurs::AffecterClassVar(nullptr, nullptr);
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailsConnexion(Table, {anne}, Envoi.Get()), u"");
  EXPECT_EQ(TUtilitaireCP_EMailUtilisateurs::EnvoyerMailCleAutorisation(Table, anne, u"c", Envoi.Get()), u"");
  // Covers the first part too, since the simulated failure throws before anything reaches the
  // transport.
  EXPECT_TRUE(Envoi->Methode->Courriers.empty());
}

} // namespace MailsUtilisateursTest

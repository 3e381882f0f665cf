// The checks before the console sends mail: the settings editor opened only
// when the settings cannot be used, and again while they stay incomplete;
// a user's refusal ending the sending; the confirmation asked for recipients
// outside the maker's domains.
#include "application/MessageSimple.h"
#include "console/mail/ControleParametresMail.h"
#include "console/mail/tests/StockageParametresEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "mail/settings/CourrierHtml.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ControleParametresMailTest {

using namespace Quorlin;
using namespace QuorlinTest::StockageParametresEssai;

namespace {

// Records each message and answers from a list (the last one again).
class TMessagesEssai : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TMessagesEssai, TObjetInterfacable)
public:
  int32_t AfficherMessage(bool, const String& AMessage, const String& ADetails, uint8_t AGenre, uint16_t ABoutons,
                          void*, bool, bool, uint8_t, uint8_t) override {
    Vus.push_back({AMessage, ADetails, AGenre, ABoutons});
    // Every message gets the same answer until a test changes Reponse.
    return Reponse;
  }
  // Records nothing, so a message shown with a delay would not appear in Vus.
  int32_t AfficherMessageAvecDelai(const String&, const String&, int32_t, uint8_t, uint16_t, bool, uint8_t,
                                   uint8_t) override {
    return 0;
  }
  uint8_t GetNiveauGestion() override { return 1; }
  struct TVu {
    String Message, Details;
    uint8_t Genre;
    uint16_t Boutons;
  };
  std::vector<TVu> Vus;
  int32_t Reponse = KReponseOk;
};

// The complete starting point: a confirmed sender and a confirmed server. Tests clear one flag to
// make the settings incomplete.
TypeParametresSmtp ParametresComplets() {
  TypeParametresSmtp p;
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"Scolarité", u"scolarite@exemple.fr"};
  info.Confirmes = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(info);
  // Must be false for the settings to be examined at all: the first test shows default parameters
  // accepted without the editor.
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  p.ConfigSmtp.NomServeur = u"smtp.exemple.fr";
  p.ConfigSmtp.Confirmes = true;
  return p;
}

class ControleParametresMail : public ::testing::Test {
protected:
  // The checks under test take no storage or message handler as argument; they find both in the
  // shared dictionary, so these must be registered before each test.
  void SetUp() override {
    FStockage->Editeur = static_cast<IEditeurParametresEMails*>(FEditeur.Get());
    TSingletonDictionnaireExtensions::AjouterExtension(IStockageParametresInternet::IID,
                                                       static_cast<IStockageParametresInternet*>(FStockage.Get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
  }
  // Runs even when a test has failed, so the test's objects do not stay in the dictionary for the
  // next one.
  void TearDown() override {
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
  }
  std::vector<String> Messages() const {
    std::vector<String> r;
    for (const auto& v : FMessages->Vus) r.push_back(v.Message);
    return r;
  }

  TRef<TStockageEssai> FStockage{Nouveau<TStockageEssai>()};
  TRef<TEditeurEssai> FEditeur{Nouveau<TEditeurEssai>()};
  TRef<TMessagesEssai> FMessages{Nouveau<TMessagesEssai>()};
  // Built from FMessages, which must therefore stay declared above it: members are initialised in
  // order of declaration.
  TRef<IPileGestionMessageSimple> FPile{Nouveau<TPileGestionMessageSimple>(FMessages.Get())};
};

} // namespace

TEST_F(ControleParametresMail, ParametresCompletsSansEditeur) {
  FStockage->Parametres = ParametresComplets();
  TypeParametresEmail email;
  ControlerParametresEnvoiMail(email);
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_TRUE(FEditeur->Options.empty());
  // Checked after both calls: together they prepare the sending exactly once.
  EXPECT_EQ(FStockage->Preparations, 1);
  EXPECT_TRUE(FMessages->Vus.empty());
  // Sent by the server: nothing more is looked at.
  FStockage->Parametres = {};
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_TRUE(FEditeur->Options.empty());
}

TEST_F(ControleParametresMail, IncompletsLEditeurEstRedemandeJusquACompletion) {
  FStockage->Parametres = ParametresComplets();
  FStockage->Parametres.ConfigSmtp.Confirmes = false;
  FEditeur->Valider = true;
  int editions = 0;
  // The first validation leaves them incomplete, the second completes them.
  FEditeur->Modifier = [&](TypeParametresSmtp& A) { A.ConfigSmtp.Confirmes = ++editions == 2; };
  // Traced: the first validation sets Confirmes to (1 == 2), false, so the editor opens again; the
  // second sets (2 == 2), true, and the loop ends. Each opening comes with one message, hence two.
  EXPECT_TRUE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(editions, 2);
  const String completer = u"Veuillez compléter vos paramètres de connexion au serveur de messagerie.";
  EXPECT_EQ(Messages(), (std::vector<String>{completer, completer}));
  EXPECT_EQ(FMessages->Vus[0].Genre, KGenreMessageErreur);
  // The copy choice shown; the storage's bit 1 hides the identity choice.
  EXPECT_EQ(FEditeur->Options, (std::vector<uint8_t>{0, 0}));

  // Second part, with the same fixture: the options are cleared so that only the new opening is
  // counted. The editor now refuses, and a single refusal ends the loop with false.
  FStockage->Parametres.ConfigSmtp.Confirmes = false;
  FStockage->Options = 2;
  FEditeur->Valider = false;
  FEditeur->Options.clear();
  EXPECT_FALSE(TUtilitaireMailSMTP::VerificationParamSMTP());
  EXPECT_EQ(FEditeur->Options, (std::vector<uint8_t>{oepMasquerChoixIdentite}));
}

// Two ways to be stopped: incomplete settings, or complete ones whose tokens could not be renewed.
// Both open the editor once, and its refusal must surface as an EAbort that carries the reason.
TEST_F(ControleParametresMail, RefusDeCompleterArreteLEnvoi) {
  struct Cas {
    bool Complets;
    uint8_t StatutJetons;
    String Raison;
    std::vector<String> Messages;
  } cas[] = {
      {false, sajJetonValide, u"Les paramètres d'envoi des e-mails sont incomplets.", {}},
      {true, sajActualisationImpossible, u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué.",
       {u"L'actualisation des jetons OAuth pour l'envoi des e-mails a échoué."}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Raison));
    // The cases share one fixture, so what the previous one recorded is erased. Preparations is
    // not reset, because it must stay at 0 throughout.
    FMessages->Vus.clear();
    FEditeur->Options.clear();
    FStockage->Parametres = ParametresComplets();
    FStockage->Parametres.ConfigSmtp.Confirmes = c.Complets;
    FStockage->StatutJetons = c.StatutJetons;
    TypeParametresEmail email;
    try {
      ControlerParametresEnvoiMail(email);
      // Reached only if nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << "pas d'EAbort";
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), c.Raison);
    }
    EXPECT_EQ(FEditeur->Options.size(), 1u);
    EXPECT_EQ(Messages(), c.Messages);
    EXPECT_EQ(FStockage->Preparations, 0);
  }
}

TEST_F(ControleParametresMail, AdressesHorsDomainesConfirmeesCasParCas) {
  TRef<IInstanciateurProtectionEnvoi> instanciateur(
      Nouveau<TInstanciateurProtectionEnvoiCasParCas>(std::vector<String>{u"quorlin.fr"}));
  TypeParametresSmtp parametres = ParametresComplets();
  // The account in use and the sender's address are changed together so that they still match, now
  // inside the protected domain. Index 0 exists because ParametresComplets adds one sender.
  parametres.ComptesExpediteur.CompteUtilise = u"sav@quorlin.fr";
  parametres.ComptesExpediteur.InfoExpediteurs[0].NomEtAdresse.Adresse = u"sav@quorlin.fr";
  TRef<IProtectionEnvoi> protection;
  instanciateur->CreerProtectionSiNecessaire(protection, parametres);
  ASSERT_TRUE(protection);
  TCourrierHtml courrier(u"s");
  for (const char16_t* a : {u"collegue@quorlin.fr", u"b@ailleurs.fr", u"a@exemple.fr"})
    courrier.AjouterDestinataireDeGenre({u"", a}, TypeGenreDestinataireEMail::gdeDirect);
  protection->SetCourriers({&courrier});
  // Only KReponseOk may authorise the sending. Each pass must show the question again, so an
  // earlier answer is not reused.
  for (const int32_t reponse : {KReponseOk, 2}) {
    FMessages->Vus.clear();
    FMessages->Reponse = reponse;
    EXPECT_EQ(protection->EnvoiAutorise(), reponse == KReponseOk);
    ASSERT_EQ(FMessages->Vus.size(), 1u);
    EXPECT_EQ(FMessages->Vus[0].Message, u"Veuillez confirmer ou annuler l'envoi de courriers électroniques à ces "
                                         u"adresses : a@exemple.fr, b@ailleurs.fr");
    EXPECT_EQ(FMessages->Vus[0].Details, u"Message interne : confirmation d'envoi de courriers électroniques à des "
                                         u"adresses hors Quorlin");
    EXPECT_EQ(FMessages->Vus[0].Genre, 5);
    EXPECT_EQ(FMessages->Vus[0].Boutons, 12);
  }
  // The protection was given a pointer to courrier, a local declared after it and so destroyed
  // first; emptying the list keeps it from holding a dangling pointer.
  protection->SetCourriers({});
}

} // namespace QuorlinTest::ControleParametresMailTest

#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"

#include <gtest/gtest.h>

#include <thread>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace MessageSimpleTest {
using QuorlinTest::ClasseEtMessageDe;

namespace {

// Records each message and answers a fixed code.
class TGestionEnregistreuse : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
  QL_CLASSE(TGestionEnregistreuse, TObjetInterfacable)
public:
  explicit TGestionEnregistreuse(int32_t AReponse) : FReponse(AReponse) {}
  int32_t AfficherMessage(bool AAfficher, const String& AMessage, const String& ADetails, uint8_t AGenre,
                          uint16_t ABoutons, void*, bool AAjusterLargeur, bool ALibererBoite, uint8_t AEtatCase,
                          uint8_t AOptionsAffichage) override {
    Vus.push_back({AMessage, ADetails, AGenre, ABoutons, AOptionsAffichage});
    EXPECT_TRUE(AAfficher);
    EXPECT_FALSE(AAjusterLargeur);
    EXPECT_TRUE(ALibererBoite);
    EXPECT_EQ(AEtatCase, 0);
    return FReponse;
  }
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t, uint8_t AGenre,
                                   uint16_t ABoutons, bool, uint8_t, uint8_t AOptionsAffichage) override {
    Vus.push_back({AMessage, ADetails, AGenre, ABoutons, AOptionsAffichage});
    return FReponse + 100;
  }
  uint8_t GetNiveauGestion() override { return 1; }

  struct TVu {
    String Message, Details;
    uint8_t Genre;
    uint16_t Boutons;
    uint8_t Options;
  };
  std::vector<TVu> Vus;

private:
  int32_t FReponse;
};

class MessageSimple : public ::testing::Test {
protected:
  void SetUp() override { Remettre(); }
  void TearDown() override { Remettre(); }
  static void Remettre() {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
};

} // namespace

TEST_F(MessageSimple, LesAidesPassentGenreEtBoutonsAuGestionnaireDuSommet) {
  TRef<TGestionEnregistreuse> journal(Nouveau<TGestionEnregistreuse>(1));
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(journal.Get()));
  EXPECT_EQ(pile->GetNiveauGestion(), 0);
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());

  struct Cas {
    std::function<int32_t()> Aide;
    uint8_t Genre;
    uint16_t Boutons;
    String Details;
  };
  const Cas cas[] = {
      {[] { return PoserQuestionOuiNon(u"Q", u"d", 2); }, KGenreMessageQuestion, KBoutonsOuiNon, u"d"},
      {[] { return AfficherMessageErreur(u"Q", u"d", 2); }, KGenreMessageErreur, KBoutonsAnnuler, u"d"},
      {[] { return AfficherMessageInformation(u"Q", 2); }, KGenreMessageInformation, KBoutonsAnnuler, u""},
      {[] { return AfficherMessageInformationDetaille(u"Q", u"d", 2); }, KGenreMessageInformation,
       KBoutonsAnnuler, u"d"},
  };
  for (const Cas& c : cas) {
    journal->Vus.clear();
    EXPECT_EQ(c.Aide(), 1);
    ASSERT_EQ(journal->Vus.size(), 1u);
    EXPECT_EQ(journal->Vus[0].Message, u"Q");
    EXPECT_EQ(journal->Vus[0].Details, c.Details);
    EXPECT_EQ(journal->Vus[0].Genre, c.Genre);
    EXPECT_EQ(journal->Vus[0].Boutons, c.Boutons);
    EXPECT_EQ(journal->Vus[0].Options, 2);
  }

  // A handler pushed over the journal takes every message until it is popped.
  journal->Vus.clear();
  TRef<TGestionEnregistreuse> boite(Nouveau<TGestionEnregistreuse>(KReponseOui));
  pile->Empiler(boite.Get());
  EXPECT_EQ(PoserQuestionOuiNon(u"Continuer ?"), KReponseOui);
  EXPECT_EQ(AfficherMessageSimpleAvecDelai(u"D", u"", 5, 9, 0, true, 0, 0), KReponseOui + 100);
  EXPECT_EQ(boite->Vus.size(), 2u);
  EXPECT_TRUE(journal->Vus.empty());
  pile->Depiler();
  EXPECT_EQ(AfficherMessageErreur(u"E"), 1);
  EXPECT_EQ(journal->Vus.size(), 1u);
  pile->Depiler();
  EXPECT_EQ(ClasseEtMessageDe([] { AfficherMessageInformation(u"I"); }).substr(0, 11), u"EListError:");
  EXPECT_EQ(ClasseEtMessageDe([&] { pile->Depiler(); }).substr(0, 11), u"EListError:");

  // A nil entry answers "yes", and 0 for a timed box.
  pile->Empiler(nullptr);
  EXPECT_EQ(AfficherMessageSimple(true, u"M", u"", 9, 0, nullptr, false, true, 0, 0), KReponseOui);
  EXPECT_EQ(pile->AfficherMessageAvecDelai(u"M", u"", 5, 9, 0, true, 0, 0), 0);
}

TEST_F(MessageSimple, SansPersonnePourRepondreUneQuestionRecoitNon) {
  TRef<TGestionEnregistreuse> journal(Nouveau<TGestionEnregistreuse>(KReponseOui));
  // No stack on the main thread: nothing is shown.
  EXPECT_EQ(PoserQuestionOuiNon(u"Écraser ?"), KReponseNon);
  EXPECT_EQ(AfficherMessageErreur(u"E"), KReponseOui);

  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(journal.Get()));
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
  int32_t question = 0, erreur = 0, libre = 0;
  std::thread([&] {
    question = PoserQuestionOuiNon(u"Écraser ?");
    erreur = AfficherMessageErreur(u"E");
    libre = AfficherMessageSimple(true, u"Q", u"", KGenreMessageQuestion, KBoutonsOuiNon, nullptr, false, true, 0, 0);
  }).join();
  EXPECT_EQ(question, KReponseNon);
  EXPECT_EQ(libre, KReponseNon);
  EXPECT_EQ(erreur, KReponseOui);
  EXPECT_TRUE(journal->Vus.empty());
}

} // namespace MessageSimpleTest

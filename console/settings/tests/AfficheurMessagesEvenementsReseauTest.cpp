// The display of network events over a message service that records what
// it is asked to show: queues by kind shown oldest first, nothing while one
// of its messages is on screen, the box that closes by itself when asked
// (or for an automated client), and during a recovery only the first
// message kept, queued when the attempt gives up and dropped when the link
// comes back.
#include "console/settings/AfficheurMessagesEvenementsReseau.h"

#include "application/MessageSimple.h"
#include "common/foundation/I_AutomateClient.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::AfficheurMessagesEvenementsReseauTest {

using namespace Quorlin;
using G = TypeGenreMessageReseau;

// Both display methods add to the same list and answer KReponseOk at once, so no real box opens
// and the order of the calls is kept. Delai tells which of the two was used: 0 is noted for the
// plain box, the requested delay for the other.
class TMessagesNotes : public TImplemente<TObjetInterfacable, IGestionMessageSimple> {
public:
  struct TNote {
    String Texte, Titre;
    int32_t Delai;
  };
  std::vector<TNote> Notes;
  // Run inside AfficherMessage, after the note is added and before the answer goes back, so its
  // code acts while the displayer is still waiting for its box. The version with a delay doesn't
  // run it.
  std::function<void()> PendantAffichage;
  int32_t AfficherMessage(bool, const String& AMessage, const String& ADetails, uint8_t, uint16_t, void*, bool, bool,
                          uint8_t, uint8_t) override {
    Notes.push_back({AMessage, ADetails, 0});
    // Calling an empty std::function throws, and most displays here have no hook set.
    if (PendantAffichage) PendantAffichage();
    return KReponseOk;
  }
  int32_t AfficherMessageAvecDelai(const String& AMessage, const String& ADetails, int32_t ADelai, uint8_t, uint16_t,
                                   bool, uint8_t, uint8_t) override {
    Notes.push_back({AMessage, ADetails, ADelai});
    return KReponseOk;
  }
  uint8_t GetNiveauGestion() override { return 1; }
};

// Adds nothing to the interface: handing the displayer a non-null client is all that the test of
// the box closing by itself needs.
class TAutomateEssai : public TImplemente<TObjetInterfacable, IAutomateClient> {};

class TRetablissementEssai : public TImplemente<TObjetInterfacable, IInfosRetablissementConnexion> {
public:
  // The dictionary is a member held by value, so the pointer is good only as long as this object
  // lives.
  TDictionnaireObjetParClasse* GetObjets() override { return &FObjets; }
  TDictionnaireObjetParClasse FObjets;
};

class MessagesReseau : public TEssaiIhm {
protected:
  // FNotes has to exist before FPile, which is built on it. Registering FPile under its IID is
  // what links the displayer to the notes, since Afficheur() is never handed either of them.
  void SetUp() override {
    TEssaiIhm::SetUp();
    FNotes = Nouveau<TMessagesNotes>();
    FPile = Nouveau<TPileGestionMessageSimple>(FNotes.Get());
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, FPile.Get());
  }
  // Undoes SetUp in reverse, the dictionary before the base fixture. FNotes and FPile are members,
  // so their own references go only when the fixture is destroyed, after this method.
  void TearDown() override {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }
  // By default nothing asks for a box that closes by itself, so such a display is noted with a
  // delay of 0. Each argument turns on one of the reasons for a delay.
  static TRef<TAfficheurMessagesEvenementsReseau> Afficheur(bool ASansAttente = false,
                                                           IAutomateClient* AAutomate = nullptr) {
    return TRef<TAfficheurMessagesEvenementsReseau>(
        Nouveau<TAfficheurMessagesEvenementsReseau>(ASansAttente, AAutomate, nullptr, nullptr, nullptr, nullptr));
  }
  // Gives the whole sequence, so that one comparison catches a missing, repeated or misplaced
  // message alike.
  std::vector<String> Textes() const {
    std::vector<String> r;
    for (const auto& n : FNotes->Notes) r.push_back(n.Texte);
    return r;
  }
  TRef<TMessagesNotes> FNotes;
  TRef<IPileGestionMessageSimple> FPile;
};

TEST_F(MessagesReseau, OneKindIsShownOldestFirstAndNothingWhileOneIsOnScreen) {
  TRef<TAfficheurMessagesEvenementsReseau> a = Afficheur();
  a->AjouterMessage(G::GM_Deconnexion, u"10.0.0.1", 8295, u"Premier", u"Titre 1", {});
  a->AjouterMessage(G::GM_Deconnexion, u"10.0.0.2", 8296, u"Second", u"Titre 2", {});
  a->AjouterMessage(G::GM_Delogin, u"10.0.0.3", 8297, u"Autre", u"Titre 3", {});
  // Another kind shows nothing of these.
  a->AfficherMessageEnAttente(G::GM_ReussiteTestConnexion, false);
  EXPECT_TRUE(FNotes->Notes.empty());

  // While the first is on screen, a call shows nothing and the queues stay.
  bool enAffichage = false;
  // The two nested calls aim at queues that still hold something, "Second" for GM_Deconnexion and
  // "Autre" for GM_Delogin. If they show nothing, it is because a box is open and not for want of
  // a message.
  FNotes->PendantAffichage = [&] {
    enAffichage = a->EnAffichage();
    a->AfficherMessageEnAttente(G::GM_Deconnexion, false);
    a->AfficherMessageEnAttente(G::GM_Delogin, false);
  };
  a->AfficherMessageEnAttente(G::GM_Deconnexion, false);
  // The hook refers to locals of this test and would try its nested calls again at each later
  // plain display, so it is removed before the queue is read further.
  FNotes->PendantAffichage = nullptr;
  EXPECT_TRUE(enAffichage);
  EXPECT_FALSE(a->EnAffichage());
  // An ASSERT, because the next lines index Notes[0], which would be out of bounds on an empty
  // list.
  ASSERT_EQ(Textes(), std::vector<String>{u"Premier"});
  EXPECT_EQ(FNotes->Notes[0].Titre, u"Titre 1");
  EXPECT_EQ(FNotes->Notes[0].Delai, 0);
  // The address and port are still those of the shown message after its box has closed.
  EXPECT_EQ(a->AdresseDernierAffiche(), u"10.0.0.1");
  EXPECT_EQ(a->PortDernierAffiche(), 8295);
  // Two were queued and one shown, so 2 - 1 = 1 is left; the nested calls took nothing.
  EXPECT_EQ(a->NombreEnAttente(G::GM_Deconnexion), 1u);
  EXPECT_EQ(a->NombreEnAttente(G::GM_Delogin), 1u);

  // The first call shows "Second"; the next finds the queue empty, adds no note and leaves the
  // last shown address at 10.0.0.2.
  a->AfficherMessageEnAttente(G::GM_Deconnexion, false);
  a->AfficherMessageEnAttente(G::GM_Deconnexion, false);
  EXPECT_EQ(Textes(), (std::vector<String>{u"Premier", u"Second"}));
  EXPECT_EQ(a->AdresseDernierAffiche(), u"10.0.0.2");
}

TEST_F(MessagesReseau, ForcedDelayWithoutWaitingOrAnAutomatedClientGiveABoxThatClosesByItself) {
  TRef<IAutomateClient> automate(Nouveau<TAutomateEssai>());
  struct TCas {
    TRef<TAfficheurMessagesEvenementsReseau> Afficheur;
    bool Forcer;
  };
  // Each case turns on just one of the three reasons: the argument of the call, the first flag of
  // the constructor, then the client. All must give the same delay of 10000, so each reason is
  // enough alone.
  for (const TCas& c : {TCas{Afficheur(), true}, TCas{Afficheur(true), false}, TCas{Afficheur(false, automate.Get()), false}}) {
    // The three displayers share the notes of the fixture; without this the size would be 2 on the
    // second turn.
    FNotes->Notes.clear();
    c.Afficheur->AjouterMessage(G::GM_ReussiteTestConnexion, u"h", 1, u"Connexion rétablie", u"T", {});
    c.Afficheur->AfficherMessageEnAttente(G::GM_ReussiteTestConnexion, c.Forcer);
    ASSERT_EQ(FNotes->Notes.size(), 1u);
    EXPECT_EQ(FNotes->Notes[0].Delai, 10000);
  }
}

TEST_F(MessagesReseau, DuringARecoveryOnlyTheFirstIsKeptAndItsEndDecides) {
  TRef<TAfficheurMessagesEvenementsReseau> a = Afficheur();
  // One displayer goes through all three endings, so each turn also checks that the one before
  // left nothing behind. Every turn must therefore end with both queues empty.
  for (const auto raison : {TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible,
                            TypeRaisonSortieModeRetablissementConnexion::RSMRC_Connecte,
                            TypeRaisonSortieModeRetablissementConnexion::RSMRC_AbandonUtilisateur}) {
    SCOPED_TRACE(U8(NomValeur(raison)));
    // Declared in the loop body, so it outlives the call to SurFinRetablissement of its turn,
    // while the displayer is only handed a raw pointer.
    TRef<TRetablissementEssai> retablissement(Nouveau<TRetablissementEssai>());
    a->SurDebutRetablissement(retablissement.Get());
    // Only this first message carries an option, which lets the check after the recovery tell that
    // the whole message was kept and not just its text.
    a->AjouterMessage(G::GM_Delogin, u"h1", 1, u"Un", u"T", {TypeOptionMessageReseau::omrFormatHTML});
    a->AjouterMessage(G::GM_Delogin, u"h2", 2, u"Deux", u"T", {});
    a->AjouterMessage(G::GM_Deconnexion, u"h3", 3, u"Trois", u"T", {});
    // Even the first message is not counted while the recovery lasts: it is held apart from the
    // queues until the ending is known.
    EXPECT_EQ(a->NombreEnAttente(G::GM_Delogin), 0u);
    EXPECT_EQ(a->NombreEnAttente(G::GM_Deconnexion), 0u);
    a->SurFinRetablissement(raison);
    const bool garde = raison == TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible;
    // "Un" is queued only for RSMRC_ReconnexionImpossible; being connected again or given up by
    // the user both leave 0. "Trois" is lost in all three cases, although it is of another kind
    // than the one kept.
    ASSERT_EQ(a->NombreEnAttente(G::GM_Delogin), garde ? 1u : 0u);
    EXPECT_EQ(a->NombreEnAttente(G::GM_Deconnexion), 0u);
    if (garde) {
      TypeInfosMessageReseau m;
      // Extracting also removes the message, so the next turn starts with an empty GM_Delogin
      // queue.
      ASSERT_TRUE(a->ExtraireMessage(G::GM_Delogin, m));
      EXPECT_EQ(m.StrMessage, u"Un");
      EXPECT_EQ(m.AdresseIpServeur, u"h1");
      EXPECT_TRUE(m.Options.Contient(TypeOptionMessageReseau::omrFormatHTML));
    }
    // Outside a recovery, messages go to their queue again.
    a->AjouterMessage(G::GM_Deconnexion, u"h4", 4, u"Quatre", u"T", {});
    EXPECT_EQ(a->NombreEnAttente(G::GM_Deconnexion), 1u);
    TypeInfosMessageReseau m;
    // Takes "Quatre" out again; otherwise the next turn would count 1 in GM_Deconnexion during its
    // recovery, where 0 is expected.
    a->ExtraireMessage(G::GM_Deconnexion, m);
  }
  // An end without a recovery does nothing.
  a->SurFinRetablissement(TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible);
  // The same reason queued "Un" on the first turn, so a count of 0 here also shows that no message
  // of an earlier recovery is still held.
  EXPECT_EQ(a->NombreEnAttente(G::GM_Delogin), 0u);
}

} // namespace QuorlinTest::AfficheurMessagesEvenementsReseauTest

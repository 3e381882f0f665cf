// The message boxes of each kind as the console shows them (information,
// confirmation, help card): a coloured title with its pictogram, the text,
// the buttons, the border in the title's colour; their pictures against
// their references (QUORLIN_REGENERER_REFERENCES=1 writes them).
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/base/QLSkinData.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace QuorlinTest::EcranMessagesTest {

using namespace Quorlin;
using R = TRepondeurBoites;

struct TCas {
  const char* Nom;
  // The kind's box around the content, its title's application name fixed.
  std::function<TQLCustomMessage*(TControl*)> Creer;
  const char16_t* Texte;
  TQLBDBouton Reponse;
  TModalResult Attendu;
  TColor Couleur;
};

class EcranMessages : public TEssaiIhm, public ::testing::WithParamInterface<TCas> {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    ASSERT_NE(FPolice.Handle(), 0u);
  }
  void TearDown() override {
    TEssaiIhm::TearDown();
    delete FContenu;
  }
  // The console's icon font, for this test alone.
  TPoliceIconesEssai FPolice;

  // The text of a message, wrapped in a panel of the message's width.
  TControl* Contenu(const char16_t* ATexte) {
    FContenu = Nouveau<TCustomPanel>(nullptr);
    FContenu->SetBounds(0, 0, 380, 48);
    FContenu->SetBevelOuter(bvNone);
    auto* texte = Nouveau<TQLLabel>(FContenu);
    texte->SetParent(FContenu);
    texte->SetWordWrap(true);
    texte->SetBounds(4, 4, 372, 40);
    texte->SetCaption(ATexte);
    return FContenu;
  }

  TCustomPanel* FContenu = nullptr;
};

TEST_P(EcranMessages, ImageConforme) {
  const TCas& cas = GetParam();
  TQLSkinData skin{nullptr};
  skin.JeuCouleurs.Nom = u"NEUTRE";
  TQLCustomMessage* m = cas.Creer(Contenu(cas.Texte));
  m->SetQLSkinData(&skin);
  m->SetEnAttente(false);
  std::unique_ptr<TBitmap> image;
  R repondeur({R::Avec(R::Clic(cas.Reponse), [&](auto* AB) {
    // Numbers first: the title above the content, the bar at the bottom.
    auto* titre = static_cast<TQLCustomMessage*>(AB)->PanelTitre();
    EXPECT_EQ(titre->Top(), AB->EpaisseurBordure());
    EXPECT_GE(AB->Controle()->Top(), titre->Top() + titre->Height() + 10);
    EXPECT_EQ(AB->PanelBoutons()->Top() + AB->PanelBoutons()->Height() + AB->EpaisseurBordure(), AB->ClientHeight());
    image = Capturer(AB);
  })});
  EXPECT_EQ(m->Executer(false), cas.Attendu);
  ASSERT_TRUE(image);
  // The border takes the title's colour on every side.
  const int32_t milieuX = image->Width() / 2, milieuY = image->Height() / 2;
  for (auto [x, y] : {std::pair{1, milieuY}, std::pair{image->Width() - 2, milieuY},
                      std::pair{milieuX, image->Height() - 2}, std::pair{milieuX, 1}})
    EXPECT_EQ(image->Pixel(x, y), cas.Couleur) << x << "," << y;
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (std::string("Message_") + cas.Nom + ".png")));
  m->Free();
}

namespace {

// The title as the kind builds it, the application's name fixed for the
// picture.
template <class T> TQLCustomMessage* Titre(T* AMessage, const char16_t* ATexte) {
  AMessage->PanelTitre()->SetCaption(ATexte);
  return AMessage;
}

} // namespace

INSTANTIATE_TEST_SUITE_P(
    , EcranMessages,
    ::testing::Values(
        TCas{"information",
             [](TControl* C) { return Titre(Nouveau<TQLInformation>(nullptr, C), u"Information - Console"); },
             u"Les modifications ont été enregistrées sur le serveur.", QLBFermer, mrOk, TColor(0x65941B)},
        TCas{"confirmation",
             [](TControl* C) {
               return Titre(Nouveau<TQLConfirmation>(nullptr, TQLBDBoutons{QLBYes, QLBNo, QLBCancel}, C),
                            u"Confirmation - Console");
             },
             u"Voulez-vous supprimer les 3 utilisateurs sélectionnés ?", QLBNo, mrNo, TColor(0xC17D2F)},
        TCas{"fiche", [](TControl* C) { return Titre(Nouveau<TQLMrFiche>(nullptr, u"Droits des profils", C), u"Droits des profils"); },
             u"Un profil réunit les droits donnés à ses utilisateurs ; un utilisateur en a un seul.", QLBFermer, mrOk,
             TColor(0x198FF3)}),
    [](const ::testing::TestParamInfo<TCas>& AInfo) { return std::string(AInfo.param.Nom); });

} // namespace QuorlinTest::EcranMessagesTest

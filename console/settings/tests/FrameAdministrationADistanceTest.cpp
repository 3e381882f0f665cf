// The remote administration page over a recorded controller service: the
// warning of an allowed administration without blocks, the controls of a
// forbidden one, a reserved port typed in place (warned, sent), a deletion
// sending the remaining list at once, the defaults read again, and a
// refused activation shown with the controller's state back.
#include "console/settings/FrameAdministrationADistance.h"

#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FrameAdministrationADistanceTest {

using namespace Quorlin;

// Plays the controller. It keeps a state that the page reads back and notes each change as a line
// of text, so a test can check both what was sent and in what order.
class TServiceDistanceEnregistre : public TImplemente<TObjetInterfacable, IServiceASAdministrationDistance> {
public:
  // By default administration is allowed on all IPv4 addresses, port 8295, with no block: the very
  // state in which the page must warn that nobody can connect.
  TypeParametresAdministrationDistance Parametres{true, u"0.0.0.0", 8295};
  TypeBlocsIp Blocs;
  String Message;
  bool RefuserActivation = false;
  // The controller keeps the refusal's reason as its own message; the
  // real one keeps none.
  bool MessageAuRefus = true;
  std::vector<std::string> Appels;

  void InitialiserParametres() override {
    Appels.push_back("InitialiserParametres");
    Parametres = {false, u"0.0.0.0", 8295};
    Blocs = {ChaineVersBlocIp(u"127.0.0.0/8")};
  }
  // Reading is not noted in Appels, so an empty Appels means that the page changed nothing, even
  // if it read the state several times.
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres, TypeBlocsIp& ABlocs,
                                   String& AMessage) override {
    AParametres = Parametres;
    ABlocs = Blocs;
    AMessage = Message;
  }
  void SetParametresAdministration(bool AActiver, const String& AAdresse, uint16_t APort) override {
    Appels.push_back("SetParametresAdministration " + std::to_string(AActiver) + " " + ChaineVersUtf8(AAdresse) +
                     " " + std::to_string(APort));
    // Only an activation can be refused; a call that switches administration off or stores another
    // port passes. The exception leaves before Parametres is assigned, so the next reading gives
    // the state from before the attempt.
    if (AActiver && RefuserActivation) {
      if (MessageAuRefus) Message = u"Le port est occupé";
      throw Exception(u"Le port 8295 est déjà utilisé");
    }
    Parametres = {AActiver, AAdresse, APort};
  }
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocs) override {
    // Notes how many blocks were sent, not which: after one of two blocks is deleted the line ends
    // in 1, and the blocks themselves are read from Blocs.
    Appels.push_back("AffecterBlocsIpAutorisees " + std::to_string(ABlocs.size()));
    Blocs = ABlocs;
  }
};

// Connects the page's real management object to the recorded service by overriding the one method
// that obtains it.
class TGestionEssai : public TGestionASAdministrationADistance {
public:
  explicit TGestionEssai(TServiceDistanceEnregistre* AService)
      : TGestionASAdministrationADistance(nullptr), FService(AService) {}

protected:
  // Hands out the same service each time and returns true, so the page is tested here with a
  // controller that can be reached.
  bool TryService(TRef<IServiceASAdministrationDistance>& AService) override {
    AService = TRef<IServiceASAdministrationDistance>(FService.Get());
    return true;
  }

private:
  TRef<TServiceDistanceEnregistre> FService;
};

class PageDistance : public TEssaiSaisieEnPlace {
protected:
  // The form and the recorded messages come from the base class, so its SetUp has to run before
  // the form is resized here.
  void SetUp() override {
    TEssaiSaisieEnPlace::SetUp();
    FService = Nouveau<TServiceDistanceEnregistre>();
    FGestion = Nouveau<TGestionEssai>(FService.Get());
    FForme->SetBounds(0, 0, 700, 500);
  }
  void TearDown() override {
    // The page is a child of the form and uses the management object, so it is freed while both
    // still exist; the base class then cleans up after itself.
    if (FPage) FPage->Free();
    TEssaiSaisieEnPlace::TearDown();
  }
  // Refreshes the management object first and builds the page on it afterwards. A test therefore
  // changes the fields of FService before it calls this, or the page would start from the earlier
  // state.
  TFrameAdministrationADistance* Page() {
    FGestion->Actualiser();
    FPage = Nouveau<TFrameAdministrationADistance>(FForme, nullptr, FGestion.Get());
    FPage->SetParent(FForme);
    FPage->SetAlign(alClient);
    return FPage;
  }
  TRef<TServiceDistanceEnregistre> FService;
  TRef<TGestionEssai> FGestion;
  TFrameAdministrationADistance* FPage = nullptr;
};

TEST_F(PageDistance, AutoriseeSansBlocPuisInterdite) {
  TFrameAdministrationADistance* page = Page();
  // The warning needs both conditions, administration allowed and an empty list of blocks. It goes
  // further down when the box is unticked, although the list is still empty.
  EXPECT_TRUE(page->LabelAucuneAdresseDefinie()->Visible());
  EXPECT_EQ(page->LabelAucuneAdresseDefinie()->Caption(),
            u"Vous n'avez défini aucun bloc d'adresses IP : personne n'est autorisé à se connecter au serveur à "
            u"distance");
  EXPECT_EQ(page->PanelEditPort()->Caption(), u"8295");
  EXPECT_TRUE(page->PanelEditPort()->Enabled());
  // Checking the box is its click.
  page->ChkAutoriser()->SetChecked(false);
  // Unticking sends the change at once, with the address and the port that were already there, so
  // that they are not lost while administration is off.
  EXPECT_EQ(FService->Appels, std::vector<std::string>{"SetParametresAdministration 0 0.0.0.0 8295"});
  EXPECT_FALSE(page->LabelAucuneAdresseDefinie()->Visible());
  EXPECT_FALSE(page->PanelEditPort()->Enabled());
  EXPECT_TRUE(page->PanelEditPort()->ShowHint());
  EXPECT_FALSE(page->Liste()->GetEnabled());
  EXPECT_FALSE(page->BtnDefaut()->Enabled());
}

TEST_F(PageDistance, PortReserveAvertiEtEnvoye) {
  TFrameAdministrationADistance* page = Page();
  // The script is prepared before the click because the click opens the edit in place: the typing
  // is done from inside that edit, and Enter validates it.
  TScriptSaisieEnPlace script({[&] {
    ChampEnSaisie()->SelectAll();
    TaperTexte(ChampEnSaisie(), u"80");
    TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
  }});
  page->QLPanelEditPortClick();
  // The warning is a plain message and not a question: port 80 is sent afterwards without any
  // answer having been prepared.
  EXPECT_EQ(FMessages->Textes(),
            std::vector<String>{u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes "
                                u"de compatibilité avec d'autres applications."});
  EXPECT_EQ(FService->Appels, std::vector<std::string>{"SetParametresAdministration 1 0.0.0.0 80"});
  EXPECT_EQ(page->PanelEditPort()->Caption(), u"80");
}

TEST_F(PageDistance, SuppressionEtValeursParDefaut) {
  FService->Blocs = {ChaineVersBlocIp(u"10.0.0.0/8"), ChaineVersBlocIp(u"192.168.0.0/16")};
  TFrameAdministrationADistance* page = Page();
  // The grid counts two rows more than there are blocks: 4 for two blocks, and 3 once one is
  // deleted. Row 1 is the first block.
  EXPECT_EQ(page->Liste()->RowCount(), 4);
  page->Liste()->Liste()->AjouterLigneSelection(1);
  // Asked first, the block named: "Non" keeps it.
  FMessages->Reponses = {KReponseNon};
  page->SupprimerSelection();
  EXPECT_EQ(FMessages->Textes(),
            std::vector<String>{u"Voulez-vous vraiment supprimer le bloc d'adresses IP 10.0.0.0/8 ? Les postes de ce "
                                u"bloc ne pourront plus administrer ce contrôleur à distance."});
  EXPECT_TRUE(FService->Appels.empty());
  EXPECT_EQ(page->Liste()->RowCount(), 4);
  // The message of the refused deletion is dropped so that the checks that follow see what comes
  // after it.
  FMessages->Vus.clear();
  FMessages->Reponses = {KReponseOui};
  page->SupprimerSelection();
  // The page sends the whole remaining list and not the block removed. Being the only call
  // recorded, it also shows that the "Non" above sent nothing.
  EXPECT_EQ(FService->Appels, std::vector<std::string>{"AffecterBlocsIpAutorisees 1"});
  ASSERT_EQ(FService->Blocs.size(), 1u);
  EXPECT_EQ(BlocIpVersChaine(FService->Blocs[0]), u"192.168.0.0/16");
  EXPECT_EQ(page->Liste()->RowCount(), 3);
  // The defaults switch remote administration off: asked first, "Non"
  // changes nothing.
  FMessages->Vus.clear();
  FMessages->Reponses = {KReponseNon};
  page->btnDefautClick();
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_NE(FMessages->Vus[0].Texte.find(u"désactivent l'administration à distance"), String::npos);
  // The last call is still the one from the deletion, which shows that declining the defaults sent
  // nothing.
  EXPECT_EQ(FService->Appels.back(), "AffecterBlocsIpAutorisees 1");
  EXPECT_TRUE(page->ChkAutoriser()->GetChecked());
  FMessages->Reponses = {KReponseOui};
  page->btnDefautClick();
  EXPECT_EQ(FService->Appels.back(), "InitialiserParametres");
  // The page's own edition must hold the block that the service put there, so the page read the
  // state again after the reset and did not just clear its list.
  EXPECT_EQ(page->Edition().NomsBlocsIp, std::vector<String>{u"127.0.0.0/8"});
  EXPECT_FALSE(page->ChkAutoriser()->GetChecked());
}

// The note of a merge ("… est compris dans … : il est remplacé par
// celui-ci.") tells of the list as that edit left it: it goes once the list
// changes otherwise, the administration is unticked or the defaults come
// back.
TEST_F(PageDistance, LaNoteDUneFusionPartQuandLaListeChange) {
  const String note = u"Le bloc 10.0.0.1/32 est compris dans 10.0.0.0/8 : il est remplacé par celui-ci.";
  // Three ways to make the note out of date, each given as a function on the page so that the same
  // preparation and the same checks serve all of them.
  const std::pair<const char*, std::function<void(TFrameAdministrationADistance*)>> cas[] = {
      {"bloc supprimé",
       [this](TFrameAdministrationADistance* APage) {
         APage->Liste()->Liste()->AjouterLigneSelection(1);
         FMessages->Reponses = {KReponseOui};
         APage->SupprimerSelection();
       }},
      {"administration décochée", [](TFrameAdministrationADistance* APage) { APage->ChkAutoriser()->SetChecked(false); }},
      {"valeurs par défaut",
       [this](TFrameAdministrationADistance* APage) {
         FMessages->Reponses = {KReponseOui};
         APage->btnDefautClick();
       }},
  };
  for (const auto& [nom, action] : cas) {
    SCOPED_TRACE(nom);
    // Set again for each case, since the one before has changed the service: after the unticking,
    // for example, Activer would still be false.
    FService->Parametres = {true, u"0.0.0.0", 8295};
    FService->Blocs = {ChaineVersBlocIp(u"10.0.0.0/8"), ChaineVersBlocIp(u"192.168.0.0/16")};
    // Page() overwrites FPage, so the page of the previous case has to be freed here; the last one
    // is left to TearDown.
    if (FPage) FPage->Free();
    TFrameAdministrationADistance* page = Page();
    // As the edit that merged the blocks leaves it.
    page->LabelBlocsRemplaces()->SetCaption(note);
    page->LabelBlocsRemplaces()->SetVisible(true);
    action(page);
    // Hidden and emptied: if the label is shown again later, the old sentence must not come back
    // with it.
    EXPECT_FALSE(page->LabelBlocsRemplaces()->Visible());
    EXPECT_EQ(page->LabelBlocsRemplaces()->Caption(), u"");
  }
}

TEST_F(PageDistance, ActivationRefusee) {
  // Administration starts off, so ticking the box is a real activation and meets the refusal.
  FService->Parametres.Activer = false;
  FService->RefuserActivation = true;
  TFrameAdministrationADistance* page = Page();
  page->ChkAutoriser()->SetChecked(true);
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"Le port 8295 est déjà utilisé");
  EXPECT_EQ(FMessages->Vus[0].Titre, u"Impossible d'activer l'administration à distance");
  EXPECT_FALSE(page->ChkAutoriser()->GetChecked()) << "the controller's state shown again";
  // The service left a message of its own here, and the page prefers it to the text of the
  // exception, then adds what to do next.
  EXPECT_EQ(page->LabelErreurActivation()->Caption(),
            u"Le port est occupé. Choisissez un autre port ou une autre adresse d'écoute ci-dessous, puis cochez de "
            u"nouveau la case.");
}

// A port the controller cannot listen on does not shut the page: the box
// unticked, the port and the address stay open for another one, which the
// box then sends.
TEST_F(PageDistance, ApresUnRefusDEcouteUnAutrePortEstChoisiPuisActive) {
  FService->Parametres.Activer = false;
  FService->RefuserActivation = true;
  // Without a message from the service, the label has to take its reason from the exception, here
  // "Le port 8295 est déjà utilisé".
  FService->MessageAuRefus = false;
  TFrameAdministrationADistance* page = Page();
  EXPECT_FALSE(page->PanelEditPort()->Enabled());
  page->ChkAutoriser()->SetChecked(true);
  EXPECT_FALSE(page->ChkAutoriser()->GetChecked());
  // The box is unticked exactly as before the attempt, when the panel was disabled, so the page
  // must remember that a refusal took place to keep the port and the address open.
  EXPECT_TRUE(page->PanelEditPort()->Enabled());
  EXPECT_FALSE(page->PanelEditPort()->ShowHint());
  EXPECT_TRUE(page->ComboAdresseEcoute()->Enabled());
  EXPECT_FALSE(page->Liste()->GetEnabled());
  EXPECT_EQ(page->LabelErreurActivation()->Caption(),
            u"Le port 8295 est déjà utilisé. Choisissez un autre port ou une autre adresse d'écoute ci-dessous, puis "
            u"cochez de nouveau la case.");
  // The service accepts again from here on, so the activation at the end can succeed.
  FService->RefuserActivation = false;
  TScriptSaisieEnPlace script({[&] {
    ChampEnSaisie()->SelectAll();
    TaperTexte(ChampEnSaisie(), u"8300");
    TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
  }});
  page->QLPanelEditPortClick();
  EXPECT_EQ(page->PanelEditPort()->Caption(), u"8300");
  // Still unticked: the other field may change as well before the box.
  EXPECT_TRUE(page->ComboAdresseEcoute()->Enabled());
  // The reason named port 8295, which is no longer the chosen one, so that sentence goes; the
  // advice stays because administration is still off.
  EXPECT_EQ(page->LabelErreurActivation()->Caption(),
            u"Choisissez un autre port ou une autre adresse d'écoute ci-dessous, puis cochez de nouveau la case.");
  page->ChkAutoriser()->SetChecked(true);
  // The middle call carries 0: choosing port 8300 stores it without trying to activate. The box
  // then sends 1 with the same port.
  EXPECT_EQ(FService->Appels, (std::vector<std::string>{"SetParametresAdministration 1 0.0.0.0 8295",
                                                        "SetParametresAdministration 0 0.0.0.0 8300",
                                                        "SetParametresAdministration 1 0.0.0.0 8300"}));
  EXPECT_TRUE(page->ChkAutoriser()->GetChecked());
  EXPECT_FALSE(page->LabelErreurActivation()->Visible());
  // Unticked by the administrator, the rule is again the box's.
  page->ChkAutoriser()->SetChecked(false);
  EXPECT_FALSE(page->PanelEditPort()->Enabled());
  EXPECT_FALSE(page->ComboAdresseEcoute()->Enabled());
}

} // namespace QuorlinTest::FrameAdministrationADistanceTest

// The security page over a recorded controller service: the level's texts
// and the four calls of a change, the bits and the list the page does not
// show written back as the controller holds them, the keyboard's toggles
// sent, a write failing half-way read again, the default mode swapping the
// second list, the consistency warning, the deletion of a list's only block.
#include "console/settings/FicheAjoutePlageIP.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLStdCtrls.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FrameParametreSecuriteTest {

using namespace Quorlin;

// What a controller holds, with the calls it received; the call of rank
// Echec (from 1, the reads included) raises.
class TServiceSecuriteEnregistre : public TImplemente<TObjetInterfacable, IServiceSecuriteServeurTCP> {
public:
  int32_t Niveau = 3;
  bool Filtrage = false, ParInterdiction = false, Consistant = true;
  TypeParametreInterdictionApplication Interdiction;
  TypeBlocsIpBlacklistage Blocs;
  std::vector<std::string> Appels;
  size_t Echec = 0;

  bool GetModePasDeBlackListage() override { return false; }
  bool GetModeBlackListageMachine() override { return false; }
  TArrayIPsPosteConnecte GetListePostesConnectes() override { return {}; }
  TArrayDatesSaturation GetDatesSaturation() override { return {}; }
  int32_t GetNiveauSecurite() override { return Niveau; }
  void GetParametres(int32_t& ANiveau, bool& AFiltrage, bool& AParInterdiction,
                     TypeParametreInterdictionApplication& AInterdiction, TypeBlocsIpBlacklistage& ABlocs,
                     bool& AConsistant) override {
    Appel("GetParametres");
    ANiveau = Niveau;
    AFiltrage = Filtrage;
    AParInterdiction = ParInterdiction;
    AInterdiction = Interdiction;
    ABlocs = Blocs;
    AConsistant = Consistant;
  }
  void SetModePasDeBlackListage(bool) override {}
  void SetModeBlackListageMachine(bool) override {}
  void SetNiveauSecurite(int32_t A) override {
    Appel("SetNiveauSecurite " + std::to_string(A));
    Niveau = A;
  }
  void SetOptionsSecurite(bool AFiltrage, bool AParInterdiction) override {
    Appel("SetOptionsSecurite " + std::to_string(AFiltrage) + std::to_string(AParInterdiction));
    Filtrage = AFiltrage;
    ParInterdiction = AParInterdiction;
  }
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& A) override {
    Appel("SetInterdictionApplication " + std::to_string(A.FValeur));
    Interdiction = A;
  }
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& A) override {
    Appel("SetBlocsIpBlacklistage");
    Blocs = A;
  }
  void EffacerBlackList() override {}

private:
  void Appel(std::string ANom) {
    Appels.push_back(std::move(ANom));
    if (Echec && Appels.size() == Echec) throw Exception(u"Écriture refusée");
  }
};

class TPageEssai : public TFicheParametreSecuriteClientServeur {
public:
  TPageEssai(TComponent* AOwner, TServiceSecuriteEnregistre* AService)
      : TFicheParametreSecuriteClientServeur(AOwner), FService(AService) {}

protected:
  bool ObtenirService(TRef<IServiceSecuriteServeurTCP>& AService) override {
    AService = TRef<IServiceSecuriteServeurTCP>(FService.Get());
    return bool(AService);
  }

private:
  TRef<TServiceSecuriteEnregistre> FService;
};

class PageSecurite : public TEssaiSaisieEnPlace {
protected:
  void SetUp() override {
    TEssaiSaisieEnPlace::SetUp();
    FService = Nouveau<TServiceSecuriteEnregistre>();
    FService->Blocs[0] = {ChaineVersBlocIp(u"10.0.0.0/8")};
    FService->Blocs[1] = {ChaineVersBlocIp(u"192.168.1.0/24")};
    FService->Blocs[2] = {ChaineVersBlocIp(u"172.16.0.0/12")};
    FService->Blocs[7] = {ChaineVersBlocIp(u"10.9.9.9/32")};
    // The (relay, server list) pair has no box here.
    FService->Interdiction.FValeur = 2 | 256;
    FForme->SetBounds(0, 0, 1000, 700);
  }
  void TearDown() override {
    if (FPage) FPage->Free();
    TEssaiSaisieEnPlace::TearDown();
  }
  TPageEssai* Page() {
    FPage = Nouveau<TPageEssai>(FForme, FService.Get());
    FPage->SetParent(FForme);
    FPage->SetAlign(alClient);
    FPage->Initialiser(nullptr, nullptr, {TypeGenreApplicationQuorlin::GAQ_ServeurDonnees}, u"MFicheParametresSecurite");
    FService->Appels.clear();
    return FPage;
  }
  // The calls of one change, after its read.
  static std::vector<std::string> Ecriture(int32_t ANiveau, const std::string& AOptions, uint32_t AInterdiction) {
    return {"GetParametres", "SetBlocsIpBlacklistage", "SetNiveauSecurite " + std::to_string(ANiveau),
            "SetOptionsSecurite " + AOptions, "SetInterdictionApplication " + std::to_string(AInterdiction)};
  }
  TRef<TServiceSecuriteEnregistre> FService;
  TPageEssai* FPage = nullptr;
};

TEST_F(PageSecurite, NiveauEtLesQuatreAppels) {
  TPageEssai* page = Page();
  EXPECT_EQ(page->LabelTitreTexteNiveauSecurite()->Caption(), u"Niveau moyen");
  EXPECT_TRUE(page->CaseInterdiction(7)->GetChecked()) << "bit 256 loaded";
  EXPECT_TRUE(page->PanelServeur()->Visible());
  page->TrackBarNiveauSecurite()->SetPosition(4);
  EXPECT_EQ(FService->Appels, Ecriture(4, "00", 2 | 256));
  EXPECT_EQ(FService->Niveau, 4);
  EXPECT_EQ(page->LabelTitreTexteNiveauSecurite()->Caption(), u"Niveau élevé");
  EXPECT_EQ(page->LabelProtectionDesIdentifiants()->Caption(),
            u"- Protection des identifiants et mots de passe des utilisateurs des programmes Varnelle connectés en TCP "
            u"(5 minutes de blocage de l'adresse IP après 3 essais)");
  // The login's own suspension, at every level, in the controller's values.
  EXPECT_EQ(page->LabelSuspensionIdentifiants()->Caption(),
            u"- À tous les niveaux, sur le site du contrôleur comme depuis les programmes, un identifiant est suspendu "
            u"15 minutes sur une adresse IP après 3 échecs depuis celle-ci ; au-delà de 30 échecs toutes adresses "
            u"confondues, il n'accepte plus qu'un essai toutes les 30 secondes, sauf depuis le contrôleur lui-même et "
            u"les adresses de ses connexions des 30 derniers jours");
  EXPECT_EQ(page->LabeljournalisationSaturation()->Caption(),
            u"- Journalisation de la saturation UDP du serveur et de la liste des dernières connexions TCP toutes "
            u"les 10 minutes");
  EXPECT_EQ(page->LabelLimitationDuNombreDeTentative()->Caption(),
            u"- Limitation du nombre de tentatives de connexion UDP par seconde (50)");
  EXPECT_TRUE(page->LabelEchelle(4)->Font()->Style().Contient(fsBold));
  EXPECT_FALSE(page->LabelEchelle(3)->Font()->Style().Contient(fsBold));
  // The lists went back whole, the client's unchanged.
  EXPECT_EQ(FService->Blocs[7].size(), 1u);
  EXPECT_EQ(BlocIpVersChaine(FService->Blocs[1][0]), u"192.168.1.0/24");
  page->TrackBarNiveauSecurite()->SetPosition(1);
  EXPECT_EQ(page->LabelTitreTexteNiveauSecurite()->Caption(), u"Désactivé");
  EXPECT_EQ(page->LabelProtectionDesIdentifiants()->Caption(), u"- Aucun blocage des adresses IP qui échouent à s'identifier");
  EXPECT_EQ(page->LabelSuspensionIdentifiants()->Caption().rfind(u"- À tous les niveaux,", 0), 0u);
  EXPECT_EQ(page->LabelEchelle(1)->Font()->Color(), clRed);
  page->TrackBarNiveauSecurite()->SetPosition(2);
  EXPECT_EQ(page->LabelProtectionDesIdentifiants()->Caption(),
            u"- Protection des identifiants et mots de passe des utilisateurs des programmes Varnelle connectés en TCP "
            u"(1 minute de blocage de l'adresse IP après 5 essais)");
  // A click on a level's name chooses it, and sends it.
  TQLLabel* eleve = page->LabelEchelle(4);
  const TPoint surEleve{eleve->Left() + 5, eleve->Top() + eleve->Height() / 2};
  Cliquer(eleve->Parent(), surEleve, mbLeft, TGenreClic::Appui);
  Cliquer(eleve->Parent(), surEleve, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(page->TrackBarNiveauSecurite()->Position(), 4);
  EXPECT_EQ(FService->Niveau, 4);
  EXPECT_EQ(page->LabelTitreTexteNiveauSecurite()->Caption(), u"Niveau élevé");
}

TEST_F(PageSecurite, LesBitsSansCaseRevienentTelsQuels) {
  FService->Filtrage = true;
  TPageEssai* page = Page();
  ASSERT_TRUE(page->CaseInterdiction(0)->Enabled());
  struct TCas {
    size_t Case;
    uint32_t Attendu;
  };
  // Each box toggled on then off; bit 2 (and 256 until its box goes off)
  // stays as the controller has it.
  const TCas cas[] = {{0, 2 | 256 | 1}, {0, 2 | 256}, {3, 2 | 256 | 128}, {7, 2 | 128}, {3, 2}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Case);
    FService->Appels.clear();
    TQLCheckBox* boite = page->CaseInterdiction(c.Case);
    Cliquer(boite, {5, 5}, mbLeft);
    Cliquer(boite, {5, 5}, mbLeft, TGenreClic::Relache);
    EXPECT_EQ(FService->Interdiction.FValeur, c.Attendu);
    EXPECT_EQ(FService->Appels.size(), 5u);
  }
  // Another console set a bit meanwhile: the next change keeps it.
  FService->Interdiction.FValeur |= 1u << 12;
  page->TrackBarNiveauSecurite()->SetPosition(2);
  EXPECT_EQ(FService->Interdiction.FValeur, 2u | (1u << 12));
}

TEST_F(PageSecurite, ToucheEspaceEnvoyee) {
  TPageEssai* page = Page();
  page->CheckBoxAdresseApplication()->SetFocus();
  TaperTouche(page->CheckBoxAdresseApplication(), VK_SPACE, {}, u" ");
  EXPECT_EQ(FService->Appels, Ecriture(3, "10", 2 | 256));
  EXPECT_TRUE(FService->Filtrage);
  EXPECT_TRUE(page->CaseInterdiction(0)->Enabled()) << "the filtering enables the boxes";
}

TEST_F(PageSecurite, EcritureEchoueeRelue) {
  TPageEssai* page = Page();
  // The read passes, the first write passes, the level's write fails.
  FService->Echec = 3;
  page->RadioButtonControlerParDefaut()->Click();
  EXPECT_EQ(FMessages->Textes(), (std::vector<String>{u"Écriture refusée"}));
  ASSERT_GE(FService->Appels.size(), 4u);
  EXPECT_EQ(FService->Appels[3], "GetParametres") << "read again after the failure";
  EXPECT_EQ(FService->Appels.size(), 4u);
  EXPECT_TRUE(page->RadioButtonInterdireParDefaut()->GetChecked()) << "the controller's mode shown again";
  EXPECT_EQ(page->LabelAdressesControlees()->Caption(), u"Adresses contrôlées");
}

TEST_F(PageSecurite, ModeParDefautEtAvertissement) {
  FService->Consistant = false;
  TPageEssai* page = Page();
  EXPECT_TRUE(page->LabelAvertissementParametresIncoherents()->Visible());
  TQLSkinListe* controlees = page->ListeAdressesControleesOuInterditesClient();
  EXPECT_EQ(page->OrdinalDeListe(controlees), 0u);
  EXPECT_EQ(controlees->RowCount(), 3);
  FService->Consistant = true;
  page->RadioButtonControlerParDefaut()->Click();
  EXPECT_EQ(FService->Appels, Ecriture(3, "01", 2 | 256));
  EXPECT_EQ(page->OrdinalDeListe(controlees), 2u);
  EXPECT_EQ(page->LabelAdressesControlees()->Caption(), u"Adresses interdites");
  EXPECT_EQ(page->LabelInfoControlees()->Caption(), u"Elles ne peuvent jamais se connecter");
  EXPECT_EQ(page->LabelInfoFonctionnementMode()->Caption(),
            u"Toutes les adresses sont soumises au niveau de sécurité défini sauf les adresses suivantes qui sont "
            u"privilégiées ou interdites :");
  // List 0 kept and sent as it was.
  ASSERT_EQ(FService->Blocs[0].size(), 1u);
  EXPECT_EQ(BlocIpVersChaine(FService->Blocs[0][0]), u"10.0.0.0/8");
  page->Actualiser();
  EXPECT_FALSE(page->LabelAvertissementParametresIncoherents()->Visible());
}

TEST_F(PageSecurite, SuppressionDuSeulBloc) {
  TPageEssai* page = Page();
  TQLSkinListe* privilegiees = page->ListeAdressesPrivilegieesClient();
  EXPECT_EQ(privilegiees->RowCount(), 3);
  privilegiees->Liste()->AjouterLigneSelection(1);
  page->SupprimerSelectionListe(privilegiees);
  EXPECT_EQ(privilegiees->RowCount(), 2);
  EXPECT_TRUE(FService->Blocs[1].empty());
  EXPECT_EQ(FService->Appels, Ecriture(3, "00", 2 | 256));
}

TEST_F(PageSecurite, PasDeRechargementPendantUneSaisie) {
  TPageEssai* page = Page();
  FService->Niveau = 4;
  TScriptSaisieEnPlace script({[&] {
    page->Actualiser();
    TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b");
  }});
  String texte;
  TypeToucheDeValidation touche = tvAucune;
  SaisirTexteEnPlace(FHote, {2, 2, 100, 22}, 39, false, false, nullptr, touche, texte);
  EXPECT_EQ(page->TrackBarNiveauSecurite()->Position(), 3);
  EXPECT_TRUE(FService->Appels.empty());
  page->Actualiser();
  EXPECT_EQ(page->TrackBarNiveauSecurite()->Position(), 4);
}

// A block added on a list's creation row, through the dialog, is sent with
// the list at once; a cancelled dialog sends nothing.
TEST_F(PageSecurite, AjoutParLaLigneDeCreation) {
  TPageEssai* page = Page();
  TQLSkinListe* privilegiees = page->ListeAdressesPrivilegieesClient();
  for (const bool valider : {false, true}) {
    SCOPED_TRACE(valider);
    FService->Appels.clear();
    TBoucle::DuThread().Poster([valider] {
      for (TCustomForm* f : Screen->OrdreEmpilement())
        if (auto* d = dynamic_cast<TFicheAjoutePlageIP*>(f); d && d->Visible()) {
          d->AdresseBlocSaisie(u"192.168.2.0");
          d->ComboMasque()->SetItemIndex(8);
          d->AppliquerMasque();
          (valider ? d->BtnOk() : d->BtnAnnuler())->Click();
        }
    });
    // The creation row stands above the blocks.
    page->EditerCelluleListe(privilegiees, privilegiees->Liste()->FixedRows() - 1);
    if (!valider) {
      EXPECT_TRUE(FService->Appels.empty());
      continue;
    }
    EXPECT_EQ(FService->Appels, Ecriture(3, "00", 2 | 256));
    // 192.168.1.0/24 and 192.168.2.0/24 touch but make no /23.
    ASSERT_EQ(FService->Blocs[1].size(), 2u);
    EXPECT_EQ(BlocIpVersChaine(FService->Blocs[1][1]), u"192.168.2.0/24");
    EXPECT_EQ(privilegiees->RowCount(), 4);
  }
}

// A controller refusing the first read still gives a page, empty; the next
// refresh shows its settings.
TEST_F(PageSecurite, PremiereLectureRefusee) {
  FService->Echec = 1;
  TPageEssai* page = Page();
  EXPECT_EQ(page->ListeAdressesPrivilegieesClient()->RowCount(), 2);
  FService->Echec = 0;
  page->Actualiser();
  EXPECT_EQ(page->ListeAdressesPrivilegieesClient()->RowCount(), 3);
  EXPECT_TRUE(page->CaseInterdiction(7)->GetChecked());
}

// Each level's name keeps its ink within its label, the accent of
// "Élevé"'s capital included (a label is drawn within its bounds, and that
// accent rises above the font's ascent), in bold as in plain, and each
// label within the scale's column.
TEST_F(PageSecurite, LesNomsDesNiveauxEntiers) {
  TPageEssai* page = Page();
  EXPECT_EQ(page->LabelEchelle(4)->Caption(), u"Élevé");
  for (const bool gras : {false, true})
    for (int32_t i = 1; i <= 4; ++i) {
      TQLLabel* l = page->LabelEchelle(i);
      SCOPED_TRACE(U8(l->Caption()) + (gras ? " gras" : ""));
      l->Font()->SetStyle(gras ? TFontStyles{fsBold} : TFontStyles{});
      // The rows of ink above the line's top, drawn unclipped on white.
      const int32_t marge = 10;
      TBitmap essai(200, 60);
      TCanvas& c = *essai.Canvas();
      c.Brush()->SetColor(clWhite);
      c.FillRect(Rect(0, 0, 200, 60));
      c.SetFont(*l->Font());
      c.Font()->SetColor(clBlack);
      c.Brush()->SetStyle(bsClear);
      c.TextOut(0, marge, l->Caption());
      const int32_t ligne = c.TextHeight(l->Caption());
      const TSize texte = c.TextExtent(l->Caption());
      int32_t encre = marge;
      for (int32_t y = 0; y < marge && encre == marge; ++y)
        for (int32_t x = 0; x < 200; ++x)
          if (essai.Pixel(x, y) != clWhite) {
            encre = y;
            break;
          }
      // Drawn at the label's bottom, its line's top that far down.
      EXPECT_GE(l->Height() - ligne, marge - encre) << "label " << l->Height() << " high, line " << ligne;
      EXPECT_LE(texte.cx, l->Width());
      EXPECT_GE(l->Top(), 0);
      EXPECT_LE(l->Top() + l->Height(), l->Parent()->ClientHeight());
    }
}

// The page as the controller's entity shows it: privileged and controlled
// blocks, the filtering on with the server's list, the level's texts.
TEST_F(PageSecurite, EcranDeLaPage) {
  FService->Filtrage = true;
  FService->Niveau = 4;
  FService->Blocs[3] = {ChaineVersBlocIp(u"192.168.20.0/24"), ChaineVersBlocIp(u"2001:db8::/32")};
  FForme->SetBounds(0, 0, 960, 620);
  TPageEssai* page = Page();
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(page);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "PageSecurite.png"));
}

} // namespace QuorlinTest::FrameParametreSecuriteTest

// The printer and PDF file targets.  The printer's jobs go to a cupsd of
// the test, whose queue's device notes each job; the PDF files are named per
// resource after the job, limits do not apply then, and a cancelled save
// dialog writes nothing and frees the pages.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/tests/support/CupsdEssai.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "tests/support/Support.h"
#include "ui/printing/BlocImpression.h"
#include "ui/printing/tests/ImprimablePagesEssai.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/printing/FicheApercuImp.h"
#include "ui/printing/FicheImpressionListe.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/printing/FicheDialogueImprimante.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/printing/CibleRapportImprimante.h"
#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/ExceptionImpression.h"
#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"
#include "ui/printing/Rapport.h"


#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <algorithm>

#include <filesystem>

using namespace Quorlin;
using namespace QuorlinTest;

namespace CiblesSortieTest {

using TImprimablePages = TImprimablePagesEssai;

// The save dialog answers with a name in the test's folder, or cancels.
class TSortieEssai : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortieEssai, TObjetInterfacable)
public:
  String Dossier;
  bool Annuler = false;
  int Dialogues = 0;
  bool ConfirmationEcrasement = false;
  std::vector<String> Ouverts;
  String NomPropose;
  bool EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) override {
    ++Dialogues;
    NomPropose = ANom;
    ConfirmationEcrasement = AConfirmationEcrasement;
    if (Annuler) return false;
    ARepertoire = Dossier;
    ANom = Dossier + u"/choisi";
    return true;
  }
  void OuvrirFichier(const String& AChemin) override { Ouverts.push_back(AChemin); }
  void OuvrirDossier(const String& ARepertoire) override { Ouverts.push_back(ARepertoire); }
};

class CiblePDF : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    Rapport->Options()->AvecDate = false;
    Rapport->Options()->NomDuJob = u"Bulletin";
    Cible.reset(Nouveau<TCibleRapportPDF>(Rapport.get()));
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCiblePDF);
    CibleP().OptionsPDF()->PDFModifiable = true;
    Sortie = Nouveau<TSortieEssai>();
    Sortie->Dossier = Dossier.CheminChaine();
    CibleP().Sortie = TRef<ISortieFichiersPDF>(Sortie);
  }
  void TearDown() override {
    Rapport.reset();
    TEssaiIhm::TearDown();
  }
  TCibleRapportPDF& CibleP() { return static_cast<TCibleRapportPDF&>(*Cible); }
  std::string Pages(const std::string& ANom) {
    const auto chemin = Dossier.Chemin() / ANom;
    EXPECT_TRUE(std::filesystem::exists(chemin)) << chemin;
    return ValeurPdfInfo(ExecuterOutil("pdfinfo", {chemin.string()}), "Pages");
  }
  std::vector<std::string> Fichiers() {
    std::vector<std::string> noms;
    for (const auto& e : std::filesystem::directory_iterator(Dossier.Chemin())) noms.push_back(e.path().filename());
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  TDossierTemporaire Dossier;
  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereurObjet> Cible;
  TSortieEssai* Sortie = nullptr;
};

TEST(NomFichierPDF, LeNomDuJobRetireDuNomDuDocumentOuUnSeparateur) {
  struct {
    const char16_t* Document;
    const char16_t* Job;
    const char16_t* Attendu;
  } cas[] = {
      {u"Bulletin Dupont", u"Bulletin", u"/d/nomDupont"},
      {u"bulletin  Martin ", u"BULLETIN", u"/d/nomMartin"},
      {u"Autre", u"Bulletin", u"/d/nom_Autre"},
      {u"Autre", u"", u"/d/nom_Autre"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(String(c.Attendu), TCibleRapportPDF::NomFichierDocument(u"/d/nom", c.Document, c.Job)) << U8(c.Document);
}

TEST_F(CiblePDF, UnFichierParRessourceSansLesLimitesDePages) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Bulletin Dupont", 2);
  Nouveau<TImprimablePages>(Rapport.get(), u"Autre", 1);
  TOptionsCiblePDF& o = *CibleP().OptionsPDF();
  o.UnDocumentParRessource = true;
  o.SetLimiteNumeroPremierePage(2);
  o.SetLimiteNumeroDernierePage(2);
  o.OuvertureDossier = true;
  ASSERT_TRUE(Rapport->Lancer());
  EXPECT_EQ((std::vector<std::string>{"choisiDupont.pdf", "choisi_Autre.pdf"}), Fichiers());
  EXPECT_EQ("2", Pages("choisiDupont.pdf"));
  EXPECT_EQ("1", Pages("choisi_Autre.pdf"));
  // Several files: the dialog does not ask about overwriting.
  EXPECT_FALSE(Sortie->ConfirmationEcrasement);
  EXPECT_EQ(std::vector<String>{Dossier.CheminChaine()}, Sortie->Ouverts);
  EXPECT_EQ(Dossier.CheminChaine(), o.Repertoire);
}

TEST_F(CiblePDF, UnSeulFichierRemplaceLAncienEtSOuvre) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Bulletin Dupont", 3);
  CibleP().OptionsPDF()->OuvertureFichier = true;
  EcrireFichier(Dossier.Chemin(), "choisi.pdf", TBytes{'x'});
  ASSERT_TRUE(Rapport->Lancer());
  EXPECT_TRUE(Sortie->ConfirmationEcrasement);
  EXPECT_EQ(std::vector<std::string>{"choisi.pdf"}, Fichiers());
  EXPECT_EQ("3", Pages("choisi.pdf"));
  EXPECT_EQ(std::vector<String>{Dossier.CheminChaine() + u"/choisi.pdf"}, Sortie->Ouverts);
}

TEST_F(CiblePDF, AnnulerLeDialogueNEcritRienEtLibereLesPages) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Bulletin Dupont", 2);
  Sortie->Annuler = true;
  EXPECT_FALSE(Rapport->Lancer());
  EXPECT_EQ(1, Sortie->Dialogues);
  EXPECT_EQ(0, Rapport->NumeroDernierePage());
  EXPECT_TRUE(Fichiers().empty());
}

// One cupsd for the suite; each test's jobs are told apart by their number.
class CibleImprimante : public TEssaiIhm {
protected:
  static void SetUpTestSuite() {
    try {
      Cups = new TCupsdEssai();
    } catch (const std::exception& e) {
      ErreurCups = e.what();
    }
  }
  static void TearDownTestSuite() {
    delete Cups;
    Cups = nullptr;
    // The other tests lay pages out without a printer.
    TImprimante::Printer().Actualiser();
  }
  void SetUp() override {
    TEssaiIhm::SetUp();
    // Without the print server the printer tests fail, saying what is missing.
    ASSERT_TRUE(Cups) << ErreurCups;
    Installes.emplace();
    Messages = Installes->Messages;
    Cups->Accepter(true);
    TImprimante::Printer().Actualiser();
    ASSERT_EQ(U(Cups->File()), TImprimante::Printer().Nom());
    Rapport = std::make_unique<TRapport>();
    Rapport->Options()->Orientation = poPortrait;
    Rapport->Options()->AvecDate = false;
    Rapport->Options()->NomDuJob = u"Relevé";
    Cible.reset(Nouveau<TCibleRapportImprimante>(Rapport.get()));
    Rapport->SetCibleRapport(Cible.get(), TypeCibleRapport::impCibleImprimante);
  }
  void TearDown() override {
    Rapport.reset();
    Installes.reset();
    TEssaiIhm::TearDown();
  }
  TCibleRapportImprimante& C() { return static_cast<TCibleRapportImprimante&>(*Cible); }
  // The pages of the last job, as the device got them.
  std::string PagesDernierJob() {
    const auto copie = Dossier.Chemin() / "job.pdf";
    std::filesystem::copy_file(Cups->Sortie(), copie, std::filesystem::copy_options::overwrite_existing);
    std::filesystem::resize_file(Cups->Sortie(), 0);
    TexteDernierJob = ExecuterOutil("pdftotext", {copie.string(), "-"}).Texte;
    return ValeurPdfInfo(ExecuterOutil("pdfinfo", {copie.string()}), "Pages");
  }
  // The text of the last job PagesDernierJob read.
  std::string TexteDernierJob;

  static TCupsdEssai* Cups;
  static std::string ErreurCups;
  TDossierTemporaire Dossier;
  std::optional<TMessagesInstalles> Installes;
  TRef<TMessagesVus> Messages;
  std::unique_ptr<TRapport> Rapport;
  std::unique_ptr<TCibleRapport, TLibereurObjet> Cible;
};

TCupsdEssai* CibleImprimante::Cups = nullptr;
std::string CibleImprimante::ErreurCups;

TEST_F(CibleImprimante, UnePlageDeDixPagesDonneUnJobDeTroisPages) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 10);
  C().Options->SetLimiteNumeroPremierePage(3);
  C().Options->SetLimiteNumeroDernierePage(5);
  ASSERT_TRUE(Rapport->Lancer());
  const int job = TImprimante::Printer().JobId();
  ASSERT_GT(job, 0);
  ASSERT_NE("", Cups->AttendreJob(job));
  EXPECT_EQ("3", PagesDernierJob());
  // The job's name, as an anonymous client may read it back.
  EXPECT_EQ("Relevé", Cups->AttributJob(job, "document-name-supplied"));
}

TEST_F(CibleImprimante, CopiesEtAssemblagePassesAuServeur) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 2);
  struct {
    int32_t Copies;
    bool Triees;
  } cas[] = {{1, false}, {1, true}, {2, false}, {2, true}};
  for (const auto& c : cas) {
    C().OptionsImprimante()->NbCopies = c.Copies;
    C().OptionsImprimante()->CopiesTriees = c.Triees;
    ASSERT_TRUE(Rapport->Lancer());
    const int job = TImprimante::Printer().JobId();
    const std::string ligne = Cups->AttendreJob(job);
    ASSERT_NE("", ligne);
    EXPECT_EQ(std::to_string(c.Copies), Cups->AttributJob(job, "copies")) << c.Copies << c.Triees;
    EXPECT_EQ(c.Triees ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
              Cups->AttributJob(job, "multiple-document-handling"));
    // The device gets one copy of the pages, in their order, and the count.
    EXPECT_EQ(std::to_string(job) + " " + std::to_string(c.Copies), ligne.substr(0, ligne.find(' ', ligne.find(' ') + 1)));
    EXPECT_EQ("2", PagesDernierJob());
    EXPECT_LT(TexteDernierJob.find("Relevé 1"), TexteDernierJob.find("Relevé 2")) << TexteDernierJob;
    Rapport->LibererPages();
  }
  // The printer's own settings come back once the pages are freed.
  EXPECT_EQ(1, TImprimante::Printer().Parametres().Copies);
}

TEST_F(CibleImprimante, UnePagePaysageTourneeSurUneFeuillePortrait) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Portrait", 1);
  Nouveau<TImprimablePages>(Rapport.get(), u"Paysage", 1)->Sens = poLandscape;
  ASSERT_TRUE(Rapport->Lancer());
  ASSERT_NE("", Cups->AttendreJob(TImprimante::Printer().JobId()));
  const auto copie = Dossier.Chemin() / "job.pdf";
  std::filesystem::copy_file(Cups->Sortie(), copie, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::resize_file(Cups->Sortie(), 0);
  const TSortieOutil info = ExecuterOutil("pdfinfo", {"-f", "1", "-l", "2", copie.string()});
  // Both sheets portrait A4: the landscape page was turned onto its sheet.
  EXPECT_NE(std::string::npos, info.Texte.find("Page    1 size:  595 x 842 pts (A4)")) << info.Texte;
  EXPECT_NE(std::string::npos, info.Texte.find("Page    2 size:  595 x 842 pts (A4)")) << info.Texte;
}

TEST_F(CibleImprimante, AvertissementAuDelaDeLaLimiteDePages) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 51);
  C().Options->DeclencherAlerteCible = true;
  C().Options->LimiteAlerteCible = 50;
  Messages->Reponses = {KReponseNon};
  EXPECT_THROW(Rapport->Lancer(), EExceptionImpressionInterruption);
  ASSERT_EQ(1u, Messages->Vus.size());
  EXPECT_EQ(u"Vous avez lancé une impression de 51 pages. Confirmez-vous cette impression ?", Messages->Vus[0].Texte);
  EXPECT_EQ(u"Attention !", Messages->Vus[0].Titre);
  Messages->Vus.clear();
  C().Options->SetLimiteNumeroDernierePage(50);
  ASSERT_TRUE(Rapport->Lancer());
  EXPECT_TRUE(Messages->Vus.empty());
  ASSERT_NE("", Cups->AttendreJob(TImprimante::Printer().JobId()));
  EXPECT_EQ("50", PagesDernierJob());
}

TEST_F(CibleImprimante, UneImprimanteQuiRefuseLeJobInterromptEtLibereLesPages) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 2);
  Cups->Accepter(false);
  try {
    Rapport->Lancer();
    ADD_FAILURE() << "no interruption";
  } catch (const EExceptionImpressionInterruption& e) {
    EXPECT_EQ(u"L'imprimante n'imprime pas actuellement", e.Message());
  }
  EXPECT_EQ(0, Rapport->NumeroDernierePage());
  EXPECT_FALSE(TImprimante::Printer().Printing());
}

// A paper the printer does not offer becomes A4 when it offers A4, else the
// first of its papers by name (not the first it lists); a paper it offers
// stays, the first by name included.
TEST_F(CibleImprimante, UnPapierAbsentDevientA4OuLePremierOffertParSonNom) {
  Cups->AjouterFile("AvecA4", {"Letter", "A4", "A5"});
  Cups->AjouterFile("SansA4", {"Letter", "Legal", "A5"});
  struct TCas {
    const char16_t* File;
    int16_t Avant, Apres;
  };
  // Paper codes: 1 Letter, 5 Legal, 9 A4, 11 A5, 13 B5.
  const TCas cas[] = {{u"AvecA4", 13, 9}, {u"AvecA4", 1, 1},  {u"AvecA4", 11, 11}, {u"SansA4", 13, 11},
                      {u"SansA4", 9, 11},  {u"SansA4", 5, 5}, {u"SansA4", 11, 11}};
  for (const TCas& c : cas) {
    TImprimante::Printer().SetNom(c.File);
    C().OptionsImprimante()->FormatPapier = c.Avant;
    C().FormatPapierDisponible();
    EXPECT_EQ(c.Apres, C().OptionsImprimante()->FormatPapier) << U8(c.File) << " " << c.Avant;
    EXPECT_EQ(3u, C().OptionsImprimante()->FormatPapierDisponible().size()) << U8(c.File);
  }
  TImprimante::Printer().SetNom(U(Cups->File()));
}

// From the preview of ten pages, the page selection dialog asks for pages
// 2 to 4 in two copies and prints: one job of three pages, two copies; the
// preview then closes.
TEST_F(CibleImprimante, LApercuImprimeLesPagesEtLesCopiesDuDialogue) {
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 10);
  Rapport->LancerApercu();
  TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
  f->SetBounds(0, 0, 839, 889);
  f->SetRapport(Rapport.get());
  f->SetTypeCible(TypeCibleRapport::impCibleImprimante);
  RepondreFiche<TFicheApercuImp>(
      [&](TFicheApercuImp* F) {
        EXPECT_TRUE(F->BoutonOutilImpression->Visible());
        EXPECT_EQ(u"Imprimer", F->BoutonImprimer->Caption());
        F->BoutonPageSuiv->Click();
        RepondreFiche<TFicheApercuImpConfiguration>(
            [](TFicheApercuImpConfiguration* D) {
              EXPECT_EQ(10, D->Document.FNombrePage);
              EXPECT_EQ(2, D->Document.FPageCourante);
              D->EditPremierePageImp->SetText(u"2");
              D->EditPremierePageImp->OnExit(D->EditPremierePageImp);
              D->EditDernierePageImp->SetText(u"4");
              D->EditDernierePageImp->OnExit(D->EditDernierePageImp);
              D->EditNombreCopies->SetText(u"2");
              D->EditNombreCopies->OnExit(D->EditNombreCopies);
              D->BoutonImprimer->Click();
            },
            mrOk);
        F->BoutonOutilImpression->Click();
        EXPECT_EQ(2, F->PremierePageAImprimer());
        EXPECT_EQ(4, F->DernierePageAImprimer());
      },
      mrCancel);
  EXPECT_FALSE(f->Afficher());
  f->Free();
  EXPECT_EQ(2, C().OptionsImprimante()->NbCopies);
  const int job = TImprimante::Printer().JobId();
  ASSERT_GT(job, 0);
  ASSERT_NE("", Cups->AttendreJob(job));
  EXPECT_EQ("3", PagesDernierJob());
  EXPECT_EQ("2", Cups->AttributJob(job, "copies"));
  Rapport->LibererPages();
}

// The preview in the printer dialog mode: the dialog lists the server's
// queues; the one chosen, its paper, copies and collation become the
// printer's and the target's; Annuler leaves the printer as it was; the
// output then releases the preview and prints every page on that printer.
TEST_F(CibleImprimante, LeDialogueDImprimanteChoisitLaFileEtSesReglages) {
  Cups->AjouterFile("Bureau", {"A4", "A5"});
  Nouveau<TImprimablePages>(Rapport.get(), u"Relevé", 3);
  Rapport->LancerApercu();
  TFicheApercuImp* f = Nouveau<TFicheApercuImp>(nullptr);
  f->SetBounds(0, 0, 839, 889);
  f->SetRapport(Rapport.get());
  f->SetTypeCible(TypeCibleRapport::impCibleImprimante);
  f->ModeDialogueImprimante = true;
  const int avant = TImprimante::Printer().JobId();
  RepondreFiche<TFicheApercuImp>(
      [&](TFicheApercuImp* F) {
        RepondreFiche<TFicheDialogueImprimante>(
            [&](TFicheDialogueImprimante* D) {
              const std::vector<String>& files = D->CBImprimante->Items();
              ASSERT_NE(files.end(), std::find(files.begin(), files.end(), u"Bureau"));
              EXPECT_EQ(U(Cups->File()), files[size_t(D->CBImprimante->ItemIndex())]);
              D->CBImprimante->SetItemIndex(int32_t(std::find(files.begin(), files.end(), u"Bureau") - files.begin()));
              D->ImprimanteChoisie();
              // The queue's two papers, A5 among them (code 11).
              ASSERT_EQ(2u, D->CBFormat->Items().size());
              const std::vector<int16_t>& codes = D->CodesPapier();
              const auto a5 = std::find(codes.begin(), codes.end(), int16_t(11));
              ASSERT_NE(codes.end(), a5);
              D->CBFormat->SetItemIndex(int32_t(a5 - codes.begin()));
              D->EditCopies->SetValue(3);
              D->CBCopiesTriees->SetChecked(true);
            },
            mrOk);
        F->BoutonOutilImpression->Click();
        EXPECT_EQ(u"Bureau", TImprimante::Printer().Nom());
        EXPECT_EQ(3, C().OptionsImprimante()->NbCopies);
        EXPECT_TRUE(C().OptionsImprimante()->CopiesTriees);
        EXPECT_EQ(11, C().OptionsImprimante()->FormatPapier);
        EXPECT_EQ(avant, TImprimante::Printer().JobId());
        // Cancelled: the printer stays the one chosen before.
        RepondreFiche<TFicheDialogueImprimante>(
            [&](TFicheDialogueImprimante* D) {
              D->CBImprimante->SetItemIndex(0);
              D->ImprimanteChoisie();
            },
            mrCancel);
        F->BoutonOutilImpression->Click();
        EXPECT_EQ(u"Bureau", TImprimante::Printer().Nom());
        EXPECT_EQ(3, TImprimante::Printer().Parametres().Copies);
        F->BoutonImprimer->Click();
      },
      mrOk);
  EXPECT_TRUE(f->Afficher());
  EXPECT_TRUE(f->ApercuLibere());
  f->Free();
  const int job = TImprimante::Printer().JobId();
  ASSERT_GT(job, avant);
  ASSERT_NE("", Cups->AttendreJob(job));
  EXPECT_EQ("3", PagesDernierJob());
  Rapport->LibererPages();
  TImprimante::Printer().SetNom(U(Cups->File()));
}

// --- The list print dialog -------------------------------------------------------------------

// A list of ANombre users under one title row.
std::vector<std::vector<String>> LignesUtilisateurs(int ANombre) {
  std::vector<std::vector<String>> lignes{{u"Identifiant", u"Nom", u"Prénom"}};
  for (int i = 1; i <= ANombre; ++i)
    lignes.push_back({u"login" + IntToStr(int64_t(i)), u"Nom" + IntToStr(int64_t(i)), u"Élève"});
  return lignes;
}
// The words of a PDF's text, in order.
std::vector<std::string> Mots(const std::string& ATexte) {
  std::vector<std::string> mots;
  std::istringstream flux(ATexte);
  for (std::string m; flux >> m;) mots.push_back(m);
  return mots;
}

// The copy's fields come back as they were: tabs and quotes inside quoted
// fields, empty fields kept.
TEST(ChampsLigneDelimitee, LesChampsDeLaCopieDeLaListe) {
  const struct {
    const char16_t* Ligne;
    std::vector<String> Champs;
  } cas[] = {
      {u"a\tb\tc", {u"a", u"b", u"c"}},
      {u"a\t\tc", {u"a", u"", u"c"}},
      {u"\"un\tdeux\"\tx", {u"un\tdeux", u"x"}},
      {u"\"dit \"\"oui\"\"\"", {u"dit \"oui\""}},
      {u"\"\"", {u""}},
      {u"sans \"guillemet\" au début", {u"sans \"guillemet\" au début"}},
  };
  for (const auto& c : cas) EXPECT_EQ(c.Champs, ChampsLigneDelimitee(c.Ligne, u'\t')) << U8(c.Ligne);
}

// Printed to PDF from the dialog, 150 users take several pages: each row
// once, in order, and the title row at the top of every page.
TEST_F(CiblePDF, LeDialogueDeListeEcritChaqueLigneEtSesTitresSurChaquePage) {
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, LignesUtilisateurs(150), 1, u"Utilisateurs");
  fiche->SortiePDF = TRef<ISortieFichiersPDF>(Sortie);
  fiche->Panneau()->RBSortiePDF->SetChecked(true);
  // The PDF's options are not offered: no empty area for them.
  EXPECT_FALSE(fiche->Panneau()->PanelPDF->Visible());
  EXPECT_FALSE(fiche->Panneau()->PanelImprimante->Visible());
  const bool imprime = fiche->Imprimer(false);
  fiche->Free();
  ASSERT_TRUE(imprime);
  ASSERT_EQ((std::vector<std::string>{"choisi.pdf"}), Fichiers());
  const int pages = std::stoi(Pages("choisi.pdf"));
  EXPECT_GE(pages, 2);
  const std::vector<std::string> mots =
      Mots(ExecuterOutil("pdftotext", {(Dossier.Chemin() / "choisi.pdf").string(), "-"}).Texte);
  EXPECT_EQ(pages, std::count(mots.begin(), mots.end(), "Identifiant"));
  int attendu = 1;
  for (const std::string& m : mots)
    if (m == "login" + std::to_string(attendu)) ++attendu;
  EXPECT_EQ(151, attendu) << "every row once, in order";
}

// The save dialog proposes the list's title as the file's name; a list
// without one, "Liste".
TEST_F(CiblePDF, LeDialogueDeListeProposeLeTitreDeLaListe) {
  for (const char16_t* titre : {u"Utilisateurs", u""}) {
    auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, LignesUtilisateurs(3), 1, titre);
    fiche->SortiePDF = TRef<ISortieFichiersPDF>(Sortie);
    fiche->Panneau()->RBSortiePDF->SetChecked(true);
    const bool imprime = fiche->Imprimer(false);
    fiche->Free();
    ASSERT_TRUE(imprime);
    EXPECT_EQ(String(*titre ? titre : u"Liste"), Sortie->NomPropose);
  }
}

// The columns' widths: their natural widths when the page holds them; else
// each keeps its longest word and the room left is shared by need; all
// shrunk together only when even the words do not fit.
TEST(ColonnesImprimees, LesLargeursTiennentDansLaPageSansCouperLesMots) {
  struct TCas {
    const char* Nom;
    std::vector<int32_t> Naturelles, Minimales;
    int32_t Page;
    std::vector<int32_t> Attendues;
  };
  const TCas cas[] = {
      {"tout tient", {100, 50, 30}, {40, 50, 30}, 400, {100, 50, 30}},
      {"le reste partagé", {300, 100, 20}, {100, 60, 20}, 280, {183, 76, 20}},
      {"même les mots trop larges", {300, 300}, {200, 200}, 200, {100, 100}},
  };
  for (const TCas& c : cas) {
    const std::vector<int32_t> l = LargeursColonnesImprimees(c.Naturelles, c.Minimales, c.Page);
    EXPECT_EQ(l, c.Attendues) << c.Nom;
    int32_t total = 0;
    for (int32_t v : l) total += v;
    EXPECT_LE(total, c.Page) << c.Nom;
  }
}

// A table wider than the page: every title and every e-mail address reads
// whole in the PDF (titles wrapped on their words, none cut), and a column
// empty in every row is left out.
TEST_F(CiblePDF, UneListeLargeTientDansLaPageSansCouperSesTextes) {
  std::vector<std::vector<String>> lignes{{u"Actif", u"Identifiant de connexion", u"Nom", u"Prénom", u"Adresse e-mail",
                                           u"Identifiant LDAP", u"Commentaire"}};
  for (int i = 1; i <= 3; ++i)
    lignes.push_back({u"Oui", u"utilisateur.numero" + IntToStr(int64_t(i)), u"Administrateur-Principal",
                      u"Jean-Christophe", u"jean-christophe.administrateur" + IntToStr(int64_t(i)) + u"@etablissement.exemple.fr",
                      u"", u"Une remarque assez longue sur cet utilisateur pour occuper de la place sur la page"});
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, lignes, 1, u"Utilisateurs");
  fiche->SortiePDF = TRef<ISortieFichiersPDF>(Sortie);
  fiche->Panneau()->RBSortiePDF->SetChecked(true);
  const bool imprime = fiche->Imprimer(false);
  fiche->Free();
  ASSERT_TRUE(imprime);
  const std::string texte = ExecuterOutil("pdftotext", {(Dossier.Chemin() / "choisi.pdf").string(), "-"}).Texte;
  const std::vector<std::string> mots = Mots(texte);
  const auto present = [&](const std::string& AMot) { return std::find(mots.begin(), mots.end(), AMot) != mots.end(); };
  for (const char* mot : {"Actif", "Identifiant", "connexion", "Prénom", "Adresse", "e-mail", "Commentaire",
                          "Administrateur-Principal", "Jean-Christophe", "utilisateur.numero3",
                          "jean-christophe.administrateur2@etablissement.exemple.fr"})
    EXPECT_TRUE(present(mot)) << mot << " in\n" << texte;
  EXPECT_FALSE(present("LDAP")) << "the empty column left out\n" << texte;
}

// A column whose cells show only pictures (the users' "Actif" dot, their
// status glyph, an image) holds no text, yet prints: its title, its glyphs
// in the icon font, its images; a column with neither text nor picture is
// still left out.
TEST_F(CiblePDF, LesColonnesDIconesSontImprimeesAvecLeursImages) {
  ASSERT_NE(ChargerPoliceQuorFont(), 0u);
  std::vector<std::vector<String>> lignes{{u"Actif", u"Identifiant", u"Statut", u"Photo", u"Commentaire"}};
  TImagesLignesImprimees images{{}};
  auto photo = std::make_shared<TBitmap>(12, 8);
  photo->Canvas()->Brush()->SetColor(clRed);
  photo->Canvas()->FillRect(Rect(0, 0, 12, 8));
  for (int i = 1; i <= 3; ++i) {
    lignes.push_back({u"", u"login" + IntToStr(int64_t(i)), u"", u"", u""});
    std::vector<TImageCelluleExportee> ligne(4);
    ligne[0].Glyphe = TypeInfoChar::CreateBasic(C_icon_rond, clGreen, TypeQuorFontState::efsNormal,
                                                TypeQuorFontRatio::rGrand);
    ligne[2].Glyphe = TypeInfoChar::CreateBasic(C_icon_super_administrateur, clNone, TypeQuorFontState::efsNormal,
                                                TypeQuorFontRatio::rGrand);
    if (i == 2) ligne[3].Image = photo;
    images.push_back(std::move(ligne));
  }
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, lignes, 1, u"Utilisateurs", images);
  fiche->SortiePDF = TRef<ISortieFichiersPDF>(Sortie);
  fiche->Panneau()->RBSortiePDF->SetChecked(true);
  const bool imprime = fiche->Imprimer(false);
  fiche->Free();
  ASSERT_TRUE(imprime);
  const std::string chemin = (Dossier.Chemin() / "choisi.pdf").string();
  const std::vector<std::string> mots = Mots(ExecuterOutil("pdftotext", {chemin, "-"}).Texte);
  const auto present = [&](const std::string& AMot) { return std::find(mots.begin(), mots.end(), AMot) != mots.end(); };
  for (const char* mot : {"Actif", "Identifiant", "Statut", "Photo", "login3"}) EXPECT_TRUE(present(mot)) << mot;
  EXPECT_FALSE(present("Commentaire")) << "a column of neither text nor picture is left out";
  const std::string polices = ExecuterOutil("pdffonts", {chemin}).Texte;
  EXPECT_NE(polices.find("Quor"), std::string::npos) << "the glyphs drawn in the icon font\n" << polices;
  const std::string liste = ExecuterOutil("pdfimages", {"-list", chemin}).Texte;
  EXPECT_NE(liste.find("image"), std::string::npos) << "the image printed\n" << liste;
}

// Without a printer the dialog opens on the PDF; the printer chosen all the
// same, "Imprimer" is greyed and its hint says why, the printer's area shown;
// back on the PDF the box holds the choice of output alone.
TEST_F(CiblePDF, SansImprimanteLeDialogueDeListeOuvreSurLePdf) {
  // A print server that is not there.
  ::setenv("CUPS_SERVER", (Dossier.Chemin() / "aucun-cupsd.sock").c_str(), 1);
  TImprimante::Printer().Actualiser();
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, LignesUtilisateurs(3), 1, u"Utilisateurs");
  TQLSkinImprimanteListeDesign* p = fiche->Panneau();
  EXPECT_TRUE(p->RBSortiePDF->GetChecked());
  EXPECT_TRUE(p->BoutonPrint->Enabled());
  const int32_t hauteurPdf = p->GBSortieImpression->Height();
  EXPECT_LT(hauteurPdf, p->PanelTypeSortie->Top() + p->PanelTypeSortie->Height() + 12);
  p->RBSortieImprimante->SetChecked(true);
  p->RBSortieImprimante->OnClick(p->RBSortieImprimante);
  EXPECT_FALSE(p->BoutonPrint->Enabled());
  EXPECT_TRUE(p->BoutonPrint->ShowHint());
  EXPECT_EQ(p->BoutonPrint->Hint(),
            u"Aucune imprimante n'est installée sur ce poste : choisissez «\u00A0PDF\u00A0» pour enregistrer la liste.");
  EXPECT_TRUE(p->PanelImprimante->Visible());
  EXPECT_GT(p->GBSortieImpression->Height(), hauteurPdf);
  // The printer's area ends under its one row (its name and the button of
  // its configuration), no room left for the choices not offered.
  const int32_t basLigne = std::max(p->LabelImp2->Top() + p->LabelImp2->Height(),
                                    p->BoutonImprimante->Top() + p->BoutonImprimante->Height());
  EXPECT_LE(p->GBSortieImpression->Height(), p->PanelTypeSortie->Top() + p->PanelTypeSortie->Height() + basLigne + 12);
  p->RBSortiePDF->SetChecked(true);
  p->RBSortiePDF->OnClick(p->RBSortiePDF);
  EXPECT_TRUE(p->BoutonPrint->Enabled());
  EXPECT_EQ(p->GBSortieImpression->Height(), hauteurPdf);
  fiche->Free();
  ::unsetenv("CUPS_SERVER");
  TImprimante::Printer().Actualiser();
}

// "Aperçu" shows the pages the print would make, and writes nothing.
TEST_F(CiblePDF, LApercuDuDialogueDeListeMontreSesPages) {
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, LignesUtilisateurs(150), 1, u"Utilisateurs");
  fiche->SortiePDF = TRef<ISortieFichiersPDF>(Sortie);
  fiche->Panneau()->RBSortiePDF->SetChecked(true);
  int32_t pages = 0;
  RepondreFiche<TFicheApercuImp>([&](TFicheApercuImp* A) { pages = A->Rapport()->NombrePagesApercu(); }, mrCancel);
  EXPECT_FALSE(fiche->Imprimer(true));
  fiche->Free();
  EXPECT_GE(pages, 2);
  EXPECT_TRUE(Fichiers().empty());
}

// Printed on the printer from the dialog: one job, holding the rows.
TEST_F(CibleImprimante, LeDialogueDeListeImprimeSurLImprimante) {
  auto* fiche = Nouveau<TFicheImpressionListe>(nullptr, LignesUtilisateurs(3), 1, u"Utilisateurs");
  EXPECT_TRUE(fiche->Panneau()->RBSortieImprimante->GetChecked()) << "the printer first";
  EXPECT_EQ(U(Cups->File()), fiche->Panneau()->LabelImp2->Caption());
  // "Configuration" opens the printer dialog over the system's printers.
  String choisi;
  RepondreFiche<TFicheDialogueImprimante>(
      [&](TFicheDialogueImprimante* D) {
        if (D->CBImprimante->ItemIndex() >= 0) choisi = D->CBImprimante->Items()[size_t(D->CBImprimante->ItemIndex())];
      },
      mrOk);
  fiche->Panneau()->BoutonImprimante->Click();
  EXPECT_EQ(U(Cups->File()), choisi);
  const bool imprime = fiche->Imprimer(false);
  fiche->Free();
  ASSERT_TRUE(imprime);
  ASSERT_NE("", Cups->AttendreJob(TImprimante::Printer().JobId()));
  EXPECT_EQ("1", PagesDernierJob());
  for (const char* attendu : {"Identifiant", "login1", "login3", "Nom2"})
    EXPECT_NE(TexteDernierJob.find(attendu), std::string::npos) << attendu << " in\n" << TexteDernierJob;
}

} // namespace CiblesSortieTest

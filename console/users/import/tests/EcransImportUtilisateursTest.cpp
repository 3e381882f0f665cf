// The user import screens: the confirmation of a previous version's
// profiles import, the user-state colours, the text import window's
// controls, its options and saved formats, the import manager's checks and
// the user list's hooks; then a text imported through the window into the
// running controller (the console's copy of its base), the report shown,
// and the window's picture with its coloured preview.
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportUtilisateurs.h"
#include "console/import/tests/ChoixFichierEssai.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/users/affichage/UtilitaireVN_EtatUtilisateur.h"
#include "console/users/import/ConfirmationImportProfils.h"
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"
#include "console/users/import/FicheImportUtilisateurVN.h"
#include "console/users/import/GestionImportUtilisateurs.h"
#include "foundation/FinDePortee.h"
#include "console/users/tests/EssaiCopieControleurReel.h"

#include "application/tests/DossierFixeEssai.h"
#include "common/foundation/RucheParametres.h"
#include "console/core/PlacementFenetre.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/ListeFixture.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <gtest/gtest.h>

#include <fstream>

namespace QuorlinTest::EcransImportUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

using TChoixEssai = TChoixFichierEssai;

class TAppelantEssai : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TAppelantEssai, TObjetInterfacable)
public:
  void Actualiser() override { ++Actualisations; }
  int32_t Actualisations = 0;
};

void Ecrire(const std::filesystem::path& AChemin, const std::string& ATexte) {
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

// --- Confirmation and colours --------------------------------------------------------------

class ConfirmationImportProfils : public TEssaiIhm {};

TEST_F(ConfirmationImportProfils, RemplacerParDefautLaPolitiqueSeulementEnFusion) {
  auto* frame = Nouveau<TFrameConfirmationImportProfils>(nullptr, u"Ancien.Profils");
  std::unique_ptr<TFrameConfirmationImportProfils> liberer(frame);
  EXPECT_EQ(frame->LabelTitre->Caption(), u"Récupération des données du fichier Ancien.Profils");
  EXPECT_TRUE(frame->LabelTitre->Font()->Style().Contient(fsBold));
  EXPECT_EQ(frame->RBRemplacer->Caption(), u"Remplacer les données existantes : ");
  EXPECT_EQ(frame->RBFusionner->Caption(), u"Fusionner avec les données existantes : ");
  EXPECT_EQ(frame->CBPolitiqueSecurite->Caption(), u"Récupérer les politiques de sécurité");
  EXPECT_EQ(frame->LabelConfirmerRecuperation->Caption(), u"Confirmez-vous cette récupération ?");
  // Top to bottom, the descriptions and the box indented by 30.
  const std::vector<TControl*> ordre{frame->LabelTitre,          frame->LabelConfirmerRecuperation,
                                     frame->RBRemplacer,         frame->LabelDescriptionRemplacement,
                                     frame->RBFusionner,         frame->CBPolitiqueSecurite,
                                     frame->LabelDescriptionFusion, frame->LabelExplicationsAutorisations};
  for (size_t i = 1; i < ordre.size(); ++i) EXPECT_GT(ordre[i]->Top(), ordre[i - 1]->Top()) << i;
  for (TControl* c : {static_cast<TControl*>(frame->LabelDescriptionRemplacement),
                      static_cast<TControl*>(frame->CBPolitiqueSecurite),
                      static_cast<TControl*>(frame->LabelDescriptionFusion)})
    EXPECT_EQ(c->Left(), frame->RBRemplacer->Left() + 30);
  EXPECT_TRUE(frame->LabelDescriptionFusion->WordWrap());

  // Opens on "Remplacer", the policies' box disabled.
  EXPECT_TRUE(frame->RBRemplacer->Checked());
  EXPECT_FALSE(frame->CBPolitiqueSecurite->Enabled());
  EXPECT_TRUE(frame->Remplacer());
  frame->RBFusionner->SetChecked(true);
  EXPECT_TRUE(frame->CBPolitiqueSecurite->Enabled());
  frame->CBPolitiqueSecurite->SetChecked(true);
  EXPECT_FALSE(frame->Remplacer());
  EXPECT_TRUE(frame->RecupererPolitiquesSecurite());
  // Back to "Remplacer": disabled, its tick kept, no policy taken.
  frame->RBRemplacer->SetChecked(true);
  EXPECT_FALSE(frame->CBPolitiqueSecurite->Enabled());
  EXPECT_TRUE(frame->CBPolitiqueSecurite->Checked());
  EXPECT_FALSE(frame->RecupererPolitiquesSecurite());
}

TEST(EtatUTIBase, CouleursEtStylesParEtat) {
  using M = TEtatUTIBase::TMode;
  const std::vector<std::pair<M, uint32_t>> couleurs{
      {M::desactive, 255u}, {M::supprime, 12632256u}, {M::ras, 0x1FFFFFFFu}};
  for (const auto& [mode, couleur] : couleurs) {
    EXPECT_EQ(uint32_t(TEtatUTIBase::NewFontColor(mode)), couleur);
    EXPECT_EQ(TEtatUTIBase::NewFontStyles(mode, {fsBold, fsItalic}), (TFontStyles{fsBold, fsItalic}));
  }
  EXPECT_EQ(uint32_t(TEtatUTIBase::NewFontColor(M::ras)), uint32_t(clNone));
  EXPECT_EQ(uint32_t(TEtatUTIBase::EstDesactiveCouleurPastille()), 255u);
}

// --- The text import window without a controller ----------------------------------------------

class FicheImportTexte : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Formats = TRef<TChoixEssai>(Nouveau<TChoixEssai>());
    Sources = TRef<TChoixEssai>(Nouveau<TChoixEssai>());
    // A settings hive of the test's own, for the last format's name.
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    InitialiserRegistre(u"AdminEssai", TypeVersion{2026, 0, 3, 1});
  }
  void TearDown() override {
    for (TFicheImportAsciiUtilisateurVN* f : Fiches) f->Free();
    LibererRegistre();
    DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
    TEssaiIhm::TearDown();
  }
  TFicheImportAsciiUtilisateurVN* Creer(bool APressePapiers, TLecteurPressePapiers ALecteur = nullptr) {
    auto* fiche = Nouveau<TFicheImportAsciiUtilisateurVN>(nullptr, Appelant.Get(), nullptr, nullptr, nullptr,
                                                          Formats.Get(), APressePapiers ? nullptr : Sources.Get(),
                                                          std::move(ALecteur));
    fiche->DossierSpecial = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(Dossier.CheminChaine()));
    fiche->Selection->FabriquePatience = [] { return TRef<IProgression>(); };
    Fiches.emplace_back(fiche);
    return fiche;
  }
  String Fichier(const char* ANom, const std::string& ATexte) {
    Ecrire(Dossier.Chemin() / ANom, ATexte);
    return Dossier.CheminChaine() + u"/" + Utf8VersChaine(ANom);
  }

  TDossierTemporaire Dossier;
  TRef<TChoixEssai> Formats, Sources;
  TRef<TAppelantEssai> Appelant{Nouveau<TAppelantEssai>()};
  ListeFixture::TCacheImagesFixture Images;
  std::vector<TFicheImportAsciiUtilisateurVN*> Fiches;
};

TEST_F(FicheImportTexte, ControlesLibellesEtSeparateurs) {
  TFicheImportAsciiUtilisateurVN* f = Creer(false);
  struct Libelle {
    TControl* Controle;
    const char* Attendu;
  };
  const std::vector<Libelle> libelles{
      {f, "Import de données"},
      {f->LabelTitreFichierAImporter, "Choix du fichier à importer :"},
      {f->BtnChangerSource, "Parcourir..."},
      {f->LabelTitreTypeDonneesImport, "Type de données à importer :"},
      {f->LabelLibelleNomFormat, "Format d'import :"},
      {f->BtnLoadFormat, "Ouvrir"},
      {f->BtnSaveFormat, "Enregistrer"},
      {f->LabelSeparateurChamp, "Séparateur de champs :"},
      {f->SelTab, "Tabulation"},
      {f->SelEspace, "Espace"},
      {f->SelVirgule, "Virgule"},
      {f->SelPointVirgule, "Point-virgule"},
      {f->SelAutre, "Autre :"},
      {f->LabelTitreVisualisation, "Définitions des rubriques à importer :"},
      {f->GroupBoxOptionsImport, " Options "},
      {f->CBChampsPremiereLigne, "Ne pas importer les "},
      {f->LabelFinLignesIgnorees, " premières lignes"},
      {f->CheckBoxFermerImport, "Fermer automatiquement cette fenêtre une fois l'import terminé"},
      {f->BtnFermer, "Fermer"},
      {f->BtnImporter, "Importer"},
      {f->CBToutVisualiser, "Visualiser toutes les données"},
  };
  for (const Libelle& l : libelles) EXPECT_EQ(ChaineVersUtf8(l.Controle->Caption()), l.Attendu);
  const std::vector<std::pair<TQLRadioButton*, int32_t>> tags{
      {f->SelTab, 9}, {f->SelPointVirgule, 59}, {f->SelEspace, 32}, {f->SelVirgule, 44}, {f->SelAutre, 0}};
  for (const auto& [bouton, tag] : tags) EXPECT_EQ(bouton->Tag(), tag) << ChaineVersUtf8(bouton->Name());
  EXPECT_EQ(f->ComboLignesIgnorees->Items(), (std::vector<String>{u"1", u"2", u"3", u"4", u"5"}));
  EXPECT_EQ(f->ComboLignesIgnorees->Left(), f->CBChampsPremiereLigne->Left() + f->CBChampsPremiereLigne->Width() + 5);
  EXPECT_EQ(f->LabelFinLignesIgnorees->Left(), f->ComboLignesIgnorees->Left() + f->ComboLignesIgnorees->Width() + 5);
  // One wording whatever the count chosen.
  for (const int32_t indice : {0, 2}) {
    f->ComboLignesIgnorees->SetItemIndex(indice);
    f->ComboLignesIgnorees->OnChange(f->ComboLignesIgnorees);
    EXPECT_EQ(ChaineVersUtf8(f->CBChampsPremiereLigne->Caption()), "Ne pas importer les ");
    EXPECT_EQ(ChaineVersUtf8(f->LabelFinLignesIgnorees->Caption()), " premières lignes");
  }
  // The format's commands in the directory import's order: "Ouvrir |
  // Enregistrer".
  EXPECT_LT(f->BtnLoadFormat->Left() + f->BtnLoadFormat->Width(), f->BtnSaveFormat->Left());
  // One data type, the users; the frame inside the preview's panel.
  EXPECT_EQ(f->CBChoixDonnees->Items(), std::vector<String>{u"Utilisateurs"});
  EXPECT_EQ(f->CBChoixDonnees->ItemIndex(), 0);
  EXPECT_EQ(f->Selection->Parent(), f->PanelVisualisation);
  EXPECT_EQ(f->LabelNomFichier->Font()->Color(), clBlue);
  EXPECT_EQ(f->LabelNomFormat->Font()->Color(), clBlue);
  EXPECT_FALSE(f->DepuisPressePapiers);
}

// The options read from a format, the controls following them, each
// handler changing its view, and the format saved and read again.
TEST_F(FicheImportTexte, OptionsFormatEnregistreEtRelu) {
  // No format yet: "DefautImport".
  TFicheImportAsciiUtilisateurVN* f = Creer(false);
  Sources->Reponse = Fichier("eleves.csv", "a|b|c\r\nx|y|z\r\n");
  ASSERT_TRUE(f->BtnChangerSourceClick());
  EXPECT_EQ(f->LabelNomFichier->Caption(), Sources->Reponse);
  EXPECT_EQ(Sources->Titres.back(), u"Choisissez le fichier à importer");
  EXPECT_EQ(Sources->Extension, u"txt");
  EXPECT_EQ(Sources->Filtres, 3u);
  // Shown first: the text and CSV files together.
  EXPECT_TRUE(StartsStr(u"Fichier texte ou CSV (*.txt;*.csv)|*.txt;*.csv|", Sources->ChaineFiltre))
      << U8(Sources->ChaineFiltre);
  f->Show();
  EXPECT_EQ(f->NomFormat, u"DefautImport");
  // The default format's file name kept, shown in words.
  EXPECT_EQ(f->LabelNomFormat->Caption(), u"Format par défaut");
  EXPECT_FALSE(f->FormatModifie);
  EXPECT_TRUE(f->PanelChoixSource->Visible());
  // The view's defaults: ";" and one header line.
  EXPECT_TRUE(f->SelPointVirgule->Checked());
  EXPECT_TRUE(f->CBChampsPremiereLigne->Checked());
  EXPECT_EQ(f->ComboLignesIgnorees->ItemIndex(), 0);

  TViewSourceImportTxt* source = f->VueSimulation->ViewSourceTxt();
  f->SelVirgule->SetChecked(true);
  EXPECT_EQ(source->FSeparateurChamps, u',');
  EXPECT_TRUE(f->FormatModifie);
  // "Autre" with nothing typed: no separator, no preview.
  f->SelAutre->SetChecked(true);
  EXPECT_EQ(source->FSeparateurChamps, 0);
  EXPECT_FALSE(f->Selection->AffListe()->Visible());
  f->EditAutre->SetCaption(u"|");
  f->EditAutreChange();
  EXPECT_EQ(source->FSeparateurChamps, u'|');
  EXPECT_TRUE(f->Selection->AffListe()->Visible());
  EXPECT_EQ(f->Selection->ColonnesAffichees(), (std::vector<String>{u"1", u"2", u"3"}));
  f->ComboLignesIgnorees->SetItemIndex(2);
  f->ComboLignesIgnoreesChange();
  EXPECT_EQ(source->FNePasImporterXPremieresLignes, 3);
  f->CBChampsPremiereLigne->SetChecked(false);
  EXPECT_FALSE(source->FAvecEntete);
  EXPECT_FALSE(f->ComboLignesIgnorees->Enabled());
  f->CBToutVisualiser->SetChecked(true);
  EXPECT_EQ(source->FNombreLignesASimuler, -1);
  f->CBToutVisualiser->SetChecked(false);
  EXPECT_EQ(source->FNombreLignesASimuler, 10);
  f->CheckBoxFermerImport->SetChecked(true);
  EXPECT_TRUE(f->VueSimulation->OptionsFormatVN()->FFermerApresAction);

  // Saved under a chosen name: the name, the file, the setting cleared.
  TImport* table = dynamic_cast<TImport*>(f->VueBase->GetTable());
  f->Selection->GetCorrespondance()->Associer(u"2", table->ChercherChamp(u"Login"));
  Formats->Reponse = Dossier.CheminChaine() + u"/Eleves.XML";
  f->BtnSaveFormatClick();
  // The default format's file name is never proposed: a name in words is.
  EXPECT_EQ(Formats->Propose, u"Format d'import");
  EXPECT_EQ(f->NomFormat, u"Eleves");
  EXPECT_FALSE(f->FormatModifie);
  EXPECT_TRUE(std::filesystem::exists(Dossier.Chemin() / "Eleves.XML"));
  EXPECT_EQ(f->Correspondance->GetChamp(u"2"), table->ChercherChamp(u"Login"));

  const String eleves = Dossier.CheminChaine() + u"/Eleves.XML";
  EXPECT_EQ(LireParametreSession(u"Format Import user"), eleves);

  // The next window opens on that format: every option and the mapping back.
  const auto verifierEleves = [](TFicheImportAsciiUtilisateurVN* g) {
    EXPECT_TRUE(g->SelAutre->Checked());
    EXPECT_EQ(g->EditAutre->Caption(), u"|");
    EXPECT_FALSE(g->CBChampsPremiereLigne->Checked());
    EXPECT_FALSE(g->ComboLignesIgnorees->Enabled());
    EXPECT_EQ(g->ComboLignesIgnorees->ItemIndex(), 2);
    EXPECT_FALSE(g->CBToutVisualiser->Checked());
    EXPECT_TRUE(g->CheckBoxFermerImport->Checked());
    TImport* t = dynamic_cast<TImport*>(g->VueBase->GetTable());
    EXPECT_EQ(g->Correspondance->GetChamp(u"2"), t->ChercherChamp(u"Login"));
    EXPECT_FALSE(g->FormatModifie);
  };
  TFicheImportAsciiUtilisateurVN* g = Creer(false);
  g->Show();
  EXPECT_EQ(g->NomFormat, u"Eleves");
  EXPECT_EQ(g->LabelNomFormat->Caption(), u"Eleves");
  verifierEleves(g);
  // Saved again: the last name chosen proposed (the dialog cancelled).
  Formats->Reponse.clear();
  g->BtnSaveFormatClick();
  EXPECT_EQ(Formats->Propose, u"Eleves");
  g->FormatModifie = false;

  // Its file deleted: the next window opens on "DefautImport" and the
  // views' own settings; a format chosen with "Ouvrir" is applied.
  std::filesystem::copy_file(Dossier.Chemin() / "Eleves.XML", Dossier.Chemin() / "Autre.XML");
  std::filesystem::remove(Dossier.Chemin() / "Eleves.XML");
  TFicheImportAsciiUtilisateurVN* h = Creer(false);
  h->Show();
  EXPECT_EQ(h->NomFormat, u"DefautImport");
  EXPECT_TRUE(h->SelPointVirgule->Checked());
  EXPECT_EQ(h->Correspondance->GetNombre(), 0);
  Formats->Reponse = Dossier.CheminChaine() + u"/Autre.XML";
  h->BtnLoadFormatClick();
  EXPECT_EQ(h->NomFormat, u"Autre");
  EXPECT_EQ(h->LabelNomFormat->Caption(), u"Autre");
  verifierEleves(h);
  EXPECT_EQ(LireParametreSession(u"Format Import user"), Formats->Reponse);
}

TEST_F(FicheImportTexte, ErreurDeLectureEtPressePapiers) {
  TMessagesInstalles messages;
  TFicheImportAsciiUtilisateurVN* f = Creer(false);
  Sources->Reponse = Dossier.CheminChaine() + u"/absent.csv";
  EXPECT_FALSE(f->BtnChangerSourceClick());
  ASSERT_EQ(messages.Messages->Vus.size(), 1u);
  EXPECT_EQ(messages.Messages->Vus[0].Genre, KGenreMessageErreur);
  EXPECT_NE(messages.Messages->Vus[0].Texte.find(u"absent.csv"), String::npos);
  EXPECT_EQ(f->FluxSource, nullptr);

  // The clipboard: no source panel, the clipboard's text previewed.
  TFicheImportAsciiUtilisateurVN* p = Creer(true, [] { return String(u"login;nom\r\ndupont;Dupont\r\n"); });
  EXPECT_TRUE(p->DepuisPressePapiers);
  p->Show();
  EXPECT_EQ(p->VueSimulation->FTypeSource, TypeSourceImport::tsiClipboard);
  EXPECT_FALSE(p->PanelChoixSource->Visible());
  EXPECT_EQ(p->PanelHaut->Height(), p->PanelTypeEtFormat->Height() + p->PanelSeparateurChamp->Height() + 10);
  EXPECT_EQ(p->Selection->ColonnesAffichees(), (std::vector<String>{u"1", u"2"}));
  // "Autre" with nothing typed: no preview, and the import refused.
  p->SelAutre->SetChecked(true);
  EXPECT_FALSE(p->Selection->AffListe()->Visible());
  const size_t vus = messages.Messages->Vus.size();
  p->BtnImporterClick();
  ASSERT_EQ(messages.Messages->Vus.size(), vus + 1);
  EXPECT_EQ(messages.Messages->Vus.back().Texte, u"Aucune donnée à importer.");
  EXPECT_EQ(Appelant->Actualisations, 1);
}

// Closing a changed format's window asks whether to save it, unless the
// window was cancelled; yes saves it under the name chosen.
TEST_F(FicheImportTexte, EnregistrementProposeEnFermantEtTailleMinimale) {
  TMessagesInstalles messages;
  TFicheImportAsciiUtilisateurVN* f = Creer(true, [] { return String(u"a;b\r\n"); });
  f->Show();
  const TSize minimum = f->TailleMinimale();
  EXPECT_EQ(f->Constraints().MinWidth(), minimum.cx);
  EXPECT_EQ(f->Constraints().MinHeight(), minimum.cy);
  EXPECT_LE(minimum.cx, f->Width());
  EXPECT_EQ(minimum.cy, f->PanelBas->Height() + f->PanelHaut->Height() + f->PanelEnteteVisualisation->Height() + 160 +
                            f->Height() - f->ClientHeight());
  f->SelTab->SetChecked(true);
  ASSERT_TRUE(f->FormatModifie);
  f->SetModalResult(mrCancel);
  f->Hide();
  EXPECT_TRUE(messages.Messages->Vus.empty());

  f->Show();
  f->SelVirgule->SetChecked(true);
  messages.Messages->Reponses = {KReponseOui};
  Formats->Reponse = Dossier.CheminChaine() + u"/Virgule.XML";
  f->SetModalResult(mrClose);
  f->Hide();
  ASSERT_EQ(messages.Messages->Textes(),
            std::vector<String>{u"Avant de quitter, voulez-vous enregistrer ce format d'import ?"});
  EXPECT_TRUE(std::filesystem::exists(Dossier.Chemin() / "Virgule.XML"));
  EXPECT_FALSE(f->FormatModifie);
}

// The directory window over the user base: its data type, its names, the
// question before leaving and the caller's refresh.
TEST_F(FicheImportTexte, FenetreAnnuaireDesUtilisateurs) {
  TMessagesInstalles messages;
  auto* f = Nouveau<TFicheImportUtilisateurVN>(nullptr, Appelant.Get(), nullptr, nullptr, nullptr, Formats.Get());
  TFinDePortee liberer([f] { f->Free(); });
  ASSERT_NE(dynamic_cast<TViewImportBaseUtilisateurs*>(f->ViewBase()), nullptr);
  EXPECT_EQ(f->CBChoixDonnees()->Items(), std::vector<String>{u"Utilisateurs"});
  EXPECT_EQ(f->GetNomFormatParDefaut(), u"Defaut_ImportUser");
  EXPECT_EQ(f->GetCleFormat(), u"Format Import Utilisateur");
  auto gestion = f->CreerGestionFormats(Dossier.CheminChaine() + u"/Defaut_ImportUser.XML");
  auto* formats = dynamic_cast<TGestionFormatImportExportDesUtilisateurs*>(gestion.Get());
  ASSERT_NE(formats, nullptr);
  EXPECT_EQ(formats->FChoixFichier.Get(), static_cast<IGUIChoixFichier*>(Formats.Get()));
  EXPECT_EQ(formats->FDossierFormats, Dossier.CheminChaine() + u"/");
  messages.Messages->Reponses = {KReponseNon, KReponseOui};
  EXPECT_FALSE(f->ConfirmerEnregistrementFormat());
  EXPECT_TRUE(f->ConfirmerEnregistrementFormat());
  EXPECT_EQ(messages.Messages->Textes().back(), u"Avant de quitter, voulez-vous enregistrer ce format d'import ?");
  f->ApresImport();
  EXPECT_EQ(Appelant->Actualisations, 1);
}

// --- The manager --------------------------------------------------------------------------------

class TGestionEssai : public TGestionImportUtilisateurs {
  QL_CLASSE(TGestionEssai, TGestionImportUtilisateurs)
public:
  using TGestionImportUtilisateurs::TGestionImportUtilisateurs;
  TRef<IGUIChoixFichier> CreerChoixFichier() override { return TRef<IGUIChoixFichier>(Formats.Get()); }
  TRef<IGUIChoixFichier> CreerChoixFichierSource() override { return TRef<IGUIChoixFichier>(Sources.Get()); }
  void ExecuterFiche(TCustomForm* AFiche) override {
    auto* texte = dynamic_cast<TFicheImportAsciiUtilisateurVN*>(AFiche);
    Montrees.push_back(texte ? (texte->DepuisPressePapiers ? "presse-papiers" : "fichier") : "annuaire");
    if (texte) {
      texte->Selection->FabriquePatience = [] { return TRef<IProgression>(); };
      texte->Show();
      Colonnes = texte->Selection->ColonnesAffichees();
    }
  }
  TRef<TChoixEssai> Formats{Nouveau<TChoixEssai>()};
  TRef<TChoixEssai> Sources{Nouveau<TChoixEssai>()};
  std::vector<std::string> Montrees;
  std::vector<String> Colonnes;
};

TEST_F(FicheImportTexte, GestionnaireEtCrochetsDeLaListe) {
  EXPECT_EQ(TGestionImportUtilisateurs::OptionsChoixFichierLocal(),
            (TOpenOptions{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing}));
  TRef<TGestionEssai> gestion(Nouveau<TGestionEssai>(nullptr, nullptr, nullptr));
  gestion->FLecteurPressePapiers = [] { return String(u"a;b;c\r\n1;2;3\r\n"); };
  // A file import whose source dialog is cancelled shows no window.
  gestion->ImporterTexte(Appelant.Get(), false);
  EXPECT_EQ(gestion->Sources->Titres.size(), 1u);
  EXPECT_TRUE(gestion->Montrees.empty());
  // A file chosen: the window on it.
  gestion->Sources->Reponse = Fichier("un.csv", "x;y\r\n1;2\r\n");
  gestion->ImporterTexte(Appelant.Get(), false);
  EXPECT_EQ(gestion->Montrees, std::vector<std::string>{"fichier"});
  EXPECT_EQ(gestion->Colonnes, (std::vector<String>{u"1", u"2"}));
  // The clipboard: no source dialog, the window shown at once.
  gestion->ImporterTexte(Appelant.Get(), true);
  EXPECT_EQ(gestion->Sources->Titres.size(), 2u);
  EXPECT_EQ(gestion->Montrees, (std::vector<std::string>{"fichier", "presse-papiers"}));
  EXPECT_EQ(gestion->Colonnes, (std::vector<String>{u"1", u"2", u"3"}));

  // The list's hooks: none without a manager, both forwarding with one.
  TypeImportsListeUtilisateurs sans = ImportsListeUtilisateurs(nullptr);
  EXPECT_FALSE(sans.ImporterTexte);
  EXPECT_FALSE(sans.ImporterLDAP);
  TypeImportsListeUtilisateurs avec = ImportsListeUtilisateurs(gestion.Get());
  ASSERT_TRUE(avec.ImporterTexte && avec.ImporterLDAP);
  avec.ImporterTexte(Appelant.Get(), true, u"ignoré");
  avec.ImporterLDAP(Appelant.Get());
  EXPECT_EQ(gestion->Montrees, (std::vector<std::string>{"fichier", "presse-papiers", "presse-papiers", "annuaire"}));
}

// --- Against the running controller ----------------------------------------------------------------

class ImportTexteControleur : public TEssaiCopieControleurReel {
protected:
  void SetUp() override {
    TEssaiCopieControleurReel::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  }
  void TearDown() override {
    if (FFiche) FFiche->Free();
    if (FMessages) FConsole->Pile->Depiler();
    TEssaiCopieControleurReel::TearDown();
  }
  // The window on a CSV file of the test, its columns mapped to AChamps;
  // its formats through AFormats (the test's local chooser by default).
  void Ouvrir(const std::string& ATexte, const std::vector<String>& AChamps, IGUIChoixFichier* AFormats = nullptr) {
    FMessages = TRef<TMessagesVus>(Nouveau<TMessagesVus>());
    FConsole->Pile->Empiler(FMessages.Get());
    Ecrire(FDossier.Chemin() / "utilisateurs.csv", ATexte);
    // Shown under a name of its own, whatever the test's folder.
    FSources->Reponse = FSources->Alias = u"/donnees/utilisateurs.csv";
    FSources->Cible = FDossier.CheminChaine() + u"/utilisateurs.csv";
    FFiche = Nouveau<TFicheImportAsciiUtilisateurVN>(nullptr, FAppelant.Get(), FGestion.Get(), nullptr, nullptr,
                                                     AFormats ? AFormats : FFormats.Get(), FSources.Get());
    FFiche->DossierSpecial =
        TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(FDossier.CheminChaine()));
    FFiche->Selection->FabriquePatience = [] { return TRef<IProgression>(); };
    ASSERT_TRUE(FFiche->BtnChangerSourceClick());
    FFiche->Show();
    TImport* table = dynamic_cast<TImport*>(FFiche->VueBase->GetTable());
    for (size_t i = 0; i < AChamps.size(); ++i)
      FFiche->Correspondance->Associer(IntToStr(int64_t(i) + 1), table->ChercherChamp(AChamps[i]));
    FFiche->ReconstruireApercu(true);
    Application->ProcessMessages();
  }
  // The import run by its button; the report shown.
  String Importer() {
    const size_t avant = FMessages->Vus.size();
    FFiche->BtnImporterClick();
    if (FMessages->Vus.size() != avant + 1) return u"<pas de rapport>";
    EXPECT_EQ(FMessages->Vus.back().Titre, u"Rapport d'import");
    EXPECT_EQ(FMessages->Vus.back().Genre, KGenreMessageInformation);
    return FMessages->Vus.back().Texte;
  }
  size_t Nombre() { return FCopie->CopieXi->Utilisateur()->GetNumeros().size(); }
  bool Existe(const String& ALogin) {
    return FCopie->CopieXi->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin)) != 0;
  }

  TDossierTemporaire FDossier;
  TRef<TChoixEssai> FFormats{Nouveau<TChoixEssai>()};
  TRef<TChoixEssai> FSources{Nouveau<TChoixEssai>()};
  TRef<TAppelantEssai> FAppelant{Nouveau<TAppelantEssai>()};
  TRef<TMessagesVus> FMessages;
  ListeFixture::TCacheImagesFixture FImages;
  TFicheImportAsciiUtilisateurVN* FFiche = nullptr;
};

TEST_F(ImportTexteControleur, ImportDuFichierRapportPuisLeMemeFichier) {
  Demarrer();
  const size_t avant = Nombre();
  Ouvrir("login;nom;prénom\r\nalice;Martin;Alice\r\nbruno;Petit;Bruno\r\n;Sans;Login\r\n",
         {u"Login", u"Nom", u"Prenom"});
  // The line without a login named by its line in the file, its title
  // line counted, with why.
  const String refus = u"\r\n\r\nUne ligne n'a pas été traitée correctement\r\n"
                       u"- ligne 4 : Il faut un nom et un identifiant de connexion, ou un identifiant CAS, WS-Federation ou SAML";
  EXPECT_EQ(Importer(), u"\r\n- 2 utilisateurs ont été ajoutés" + refus);
  EXPECT_EQ(Nombre(), avant + 2);
  EXPECT_TRUE(Existe(u"alice"));
  EXPECT_TRUE(Existe(u"bruno"));
  EXPECT_EQ(FAppelant->Actualisations, 1);
  // Left open: the preview's source is the view's again and usable.
  EXPECT_EQ(FFiche->ModalResult(), mrNone);
  EXPECT_EQ(FFiche->VueSimulation->FViewSource->FSource, FFiche->SourceApercu.get());
  FFiche->CBToutVisualiser->SetChecked(true);
  EXPECT_EQ(FFiche->Selection->ColonnesAffichees(), (std::vector<String>{u"1", u"2", u"3"}));
  // The same file again changes nothing.
  EXPECT_EQ(Importer(), u"Aucune nouvelle donnée n'a été importée" + refus);
  EXPECT_EQ(Nombre(), avant + 2);
  // Closing after the import when asked.
  FFiche->CheckBoxFermerImport->SetChecked(true);
  Importer();
  EXPECT_EQ(FFiche->ModalResult(), mrOk);
}

// A controller of another machine: its formats are files of its machine,
// reached through its file system, the source a file of this one.  The
// window opens on "DefautImport" though no format is there (the
// controller's machine answers that the file is missing), imports, and
// saves and reads its format there; a chosen format gone is named.
TEST_F(ImportTexteControleur, FormatsSurLaMachineDuControleur) {
  Demarrer();
  TRef<IServiceSystemeFichiersADistance> service = Service<IServiceSystemeFichiersADistance>();
  ASSERT_TRUE(service);
  TRef<IGUIChoixFichier> formats(Nouveau<TGUIChoixFichierADistance>(service.Get(), FConsole->Attente.Get(), String()));
  const String enregistre = FDossier.CheminChaine() + u"/formats/Eleves.XML";
  String choisi;
  AfficherChoixADistance = [&](TFicheChoixRepertoireOuFichierADistance* AFiche) {
    AFiche->AvantAffichage();
    AFiche->CheminChange(choisi, true);
    return AFiche->ModalResult();
  };
  TFinDePortee remettre([] {
    AfficherChoixADistance = [](TFicheChoixRepertoireOuFichierADistance* AFiche) { return AFiche->ShowModal(); };
  });
  const size_t avant = Nombre();
  ASSERT_NO_FATAL_FAILURE(Ouvrir("login;nom\r\nclaire;Roche\r\n", {u"Login", u"Nom"}, formats.Get()));
  ASSERT_TRUE(FFiche->Visible());
  EXPECT_EQ(FFiche->NomFormat, u"DefautImport");
  EXPECT_TRUE(FMessages->Vus.empty()) << U8(FMessages->Vus.front().Texte);
  // The directory window likewise, on its own default format.
  auto* annuaire = Nouveau<TFicheImportUtilisateurVN>(nullptr, FAppelant.Get(), FGestion.Get(), nullptr, nullptr,
                                                      formats.Get());
  TFinDePortee libererAnnuaire([annuaire] { annuaire->Free(); });
  annuaire->Show();
  EXPECT_TRUE(annuaire->Visible());
  EXPECT_EQ(annuaire->NomFormat(), u"Defaut_ImportUser");
  EXPECT_TRUE(FMessages->Vus.empty()) << U8(FMessages->Vus.front().Texte);
  annuaire->Hide();
  EXPECT_EQ(Importer(), u"\r\n- Un utilisateur a été ajouté");
  EXPECT_EQ(Nombre(), avant + 1);
  EXPECT_TRUE(Existe(u"claire"));

  std::filesystem::create_directories(FDossier.Chemin() / "formats");
  choisi = enregistre;
  FFiche->SelVirgule->SetChecked(true);
  FFiche->BtnSaveFormatClick();
  EXPECT_EQ(FFiche->NomFormat, u"Eleves");
  EXPECT_TRUE(std::filesystem::exists(FDossier.Chemin() / "formats" / "Eleves.XML"));
  FFiche->SelTab->SetChecked(true);
  FFiche->BtnLoadFormatClick();
  EXPECT_TRUE(FFiche->SelVirgule->Checked());
  EXPECT_FALSE(FFiche->FormatModifie);

  // Chosen, then gone before it is read: its name and the machine's answer.
  std::filesystem::rename(FDossier.Chemin() / "formats" / "Eleves.XML", FDossier.Chemin() / "formats" / "Autre.XML");
  AfficherChoixADistance = [&](TFicheChoixRepertoireOuFichierADistance* AFiche) {
    AFiche->AvantAffichage();
    AFiche->CheminChange(FDossier.CheminChaine() + u"/formats/Autre.XML", true);
    std::filesystem::remove(FDossier.Chemin() / "formats" / "Autre.XML");
    return AFiche->ModalResult();
  };
  const size_t vus = FMessages->Vus.size();
  FFiche->BtnLoadFormatClick();
  ASSERT_EQ(FMessages->Vus.size(), vus + 1);
  EXPECT_EQ(FMessages->Vus.back().Genre, KGenreMessageErreur);
  EXPECT_TRUE(StartsStr(u"Le format \"" + FDossier.CheminChaine() + u"/formats/Autre.XML\" ne peut pas être lu : ",
                        FMessages->Vus.back().Texte))
      << U8(FMessages->Vus.back().Texte);
  EXPECT_EQ(FFiche->NomFormat, u"Eleves");
}

// The window with its preview: a good row, a name to be trimmed, a row
// without its identification.
TEST_F(ImportTexteControleur, Ecran) {
  Demarrer();
  Ouvrir("login;nom;prénom\r\nalice;Martin;Alice\r\nbruno; Petit ;Bruno\r\n;Sans;Login\r\n",
         {u"Login", u"Nom", u"Prenom"});
  ASSERT_TRUE(FFiche->Selection->AffListe()->Visible());
  std::unique_ptr<TBitmap> image = Capturer(FFiche);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheImportAsciiUtilisateurVN.png"));
}

} // namespace QuorlinTest::EcransImportUtilisateursTest

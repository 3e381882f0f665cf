// The directory import dialog on screen against a slapd of its own: the
// address as typed made normal, the anonymous connection that leaves login
// and password aside, the preview of ten entries then of all of them, the
// settings saved as a format and read back without a readable password, and
// the window with its preview as it shows.
#include "console/import/ldap/FicheImportLDAP.h"

#include "console/import/ChampsImportStandards.h"
#include "console/import/ChiffrementFormatsImport.h"
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportAvecRapport.h"
#include "console/import/ImportLDAP.h"
#include "console/import/ImportSimulationLDAP.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "tests/support/ProgressionTemoin.h"
#include "tests/support/SlapdEssai.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/tests/ListeFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>

namespace QuorlinTest::FicheImportLDAPTest {

using namespace Quorlin;
using Pairs::TSlapdEssai;

namespace {

// The people of a directory: a login, a name, a mail.
class TImportPersonnes : public TImportAvecRapport {
  QL_CLASSE(TImportPersonnes, TImportAvecRapport)
public:
  TImportPersonnes() : TImportAvecRapport(nullptr, TypeContexteImportExport{}) {}
  void DeclarerChamps() override {
    AjouterChamp(new TChampImportString(u"Login", true));
    AjouterChamp(new TChampImportString(u"Nom", false));
    AjouterChamp(new TChampImportString(u"Mail", false));
  }
  void FinImport(const TypeHandlerImportExport&, TCorrespondanceImport*) override {}
  bool TraiterTuple(int32_t, TCorrespondanceImport*, const TypeHandlerImportExport&) override {
    if (!FSimulation) ++Importees;
    return true;
  }
  int32_t Importees = 0;
};

class TVuePersonnes : public TViewImportBase {
  QL_CLASSE(TVuePersonnes, TViewImportBase)
public:
  using TViewImportBase::TViewImportBase;
  void DeclarerTables() override {
    DeclarerTable(
        u"Personnes", u"Personnes",
        [](TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) -> TImportExport* {
          return Nouveau<TImportPersonnes>();
        },
        {{u"Login", u"Identifiant", 30}, {u"Nom", u"Nom", 30}, {u"Mail", u"Adresse mail", 60}}, u"personnes.txt");
  }
};

// The format files of a folder; the name chosen to save is the test's.
class TGestionEssai : public TGestionFormatImportExportDesUtilisateurs {
public:
  TGestionEssai(IGUIChoixFichier* AChoix, const String& ADossier)
      : TGestionFormatImportExportDesUtilisateurs(AChoix, ADossier + u"/x.xml", nullptr) {}
  bool ChoisirNomFormat(int32_t, const TRect&, String& ANom) override {
    ANom = CheminFormat(u"Defaut_ImportLDAP");
    return true;
  }
};

class TFicheEssai : public TFicheImportLDAP {
  QL_CLASSE(TFicheEssai, TFicheImportLDAP)
public:
  TFicheEssai(const String& ADossier) : TFicheImportLDAP(nullptr), FDossier(ADossier) {
    FabriquePatience = [](bool, const String&) { return TRef<IProgression>(Nouveau<TProgressionTemoin>()); };
    Frame()->FabriquePatience = [] { return TRef<IProgression>(Nouveau<TProgressionTemoin>()); };
  }
  void CreerVueBase() override {
    FViewBase.reset(Nouveau<TVuePersonnes>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
    RemplirTypesDonnees();
  }
  void LibererVueBase() override {}
  TRef<IGestionFormatImportExport> CreerGestionFormats(const String&) override {
    return TRef<IGestionFormatImportExport>(Nouveau<TGestionEssai>(FChoix.Get(), FDossier));
  }
  TImportPersonnes* Table() const { return dynamic_cast<TImportPersonnes*>(ViewBase()->GetTable()); }

  // Counted: the format manager's reference outlives this class's members.
  TRef<TGUIChoixFichierLocal> FChoix{Nouveau<TGUIChoixFichierLocal>(TOpenOptions())};
  String FDossier;
};

std::string Personnes(int ANombre) {
  std::string ldif;
  for (int i = 1; i <= ANombre; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    ldif += TSlapdEssai::Personne("eleve" + n, "mail: eleve" + n + "@ecole.test\n");
  }
  return ldif;
}

class FicheImportLDAP : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    DefinirDossierConfigurationFormatsImport(Dossier() + u"/config");
  }
  void TearDown() override {
    Fermer();
    DefinirDossierConfigurationFormatsImport(String());
    TEssaiIhm::TearDown();
  }
  String Dossier() const { return U(FDossier.Chemin().string()); }
  void Fermer() {
    for (TFicheEssai* f : FFiches) f->Free();
    FFiches.clear();
  }

  TFicheEssai* Ouvrir() {
    auto* f = Nouveau<TFicheEssai>(Dossier());
    FFiches.push_back(f);
    f->CreerObjets();
    f->Show();
    Application->ProcessMessages();
    return f;
  }
  // A default format mapping uid, cn and mail to the table's fields, the
  // class and the connection given.
  void FormatParDefaut(const std::function<void(TViewSourceImportLDAP&)>& AConnexion) {
    TViewImportSimulationLDAP vue;
    vue.ViewSourceLDAP()->FObjet = {u"inetOrgPerson"};
    AConnexion(*vue.ViewSourceLDAP());
    TProprietes contenu;
    vue.EcrireOptions(CreerSousArbreProprietes(&contenu, KNoeudGeneralFormatImport));
    vue.EcrireOptionsTable(&contenu, u"Personnes");
    for (auto [colonne, champ] : {std::pair{u"uid", u"Login"}, {u"cn", u"Nom"}, {u"mail", u"Mail"}})
      contenu.Ajouter(String(u"Personnes.") + colonne, TypeValeurProp(String(champ)));
    const TBytes octets = OctetsFormatImport(&contenu);
    std::ofstream(FDossier.Chemin() / "Defaut_ImportLDAP.XML", std::ios::binary)
        .write(reinterpret_cast<const char*>(octets.data()), std::streamsize(octets.size()));
  }

  TMessagesInstalles FMessages;
  ListeFixture::TCacheImagesFixture FImages;
  Pairs::TDossier FDossier{"fiche-import-ldap"};
  std::vector<TFicheEssai*> FFiches;
};

TEST_F(FicheImportLDAP, AdresseRendueNormale) {
  TFicheEssai* f = Ouvrir();
  const struct {
    const char16_t* Tape;
    const char16_t* Attendu;
  } cas[] = {
      {u"", u""},
      // The scheme as typed, in any case; "ldap://" when none is.
      {u"ldap://annuaire.ecole", u"ldap://annuaire.ecole/"},
      {u"annuaire.ecole:389", u"ldap://annuaire.ecole:389/"},
      {u"LDAP://annuaire.ecole/", u"LDAP://annuaire.ecole/"},
      {u"ldaps://127.0.0.1:636", u"ldaps://127.0.0.1:636/"},
      {u"Ldapi://%2Frun%2Fslapd%2Fldapi/", u"Ldapi://%2Frun%2Fslapd%2Fldapi/"},
      {u"ldapsx.ecole", u"ldap://ldapsx.ecole/"},
  };
  for (const auto& c : cas) {
    f->EditURL()->SetText(c.Tape);
    EXPECT_EQ(f->NormaliserURL(), c.Attendu) << ChaineVersUtf8(c.Tape);
    // The field shows what was typed, nothing added.
    EXPECT_EQ(f->EditURL()->Text(), c.Tape);
  }
}

// A waiting window that counts the messages shown before it closed.
class TPatienceCompteMessages : public TProgressionTemoin {
  QL_CLASSE(TPatienceCompteMessages, TProgressionTemoin)
public:
  explicit TPatienceCompteMessages(TMessagesVus* AMessages) : FMessages(AMessages) {}
  void Arreter() override {
    VusAvantArret = FMessages->Vus.size();
    TProgressionTemoin::Arreter();
  }
  TMessagesVus* FMessages;
  size_t VusAvantArret = 0;
};

// A directory that does not answer: its error shows once the waiting
// window has closed, not behind it.
TEST_F(FicheImportLDAP, ErreurDeConnexionApresLaFenetreDAttente) {
  const int port = Pairs::PortLibre();
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U("ldap://127.0.0.1:" + std::to_string(port));
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = true;
  });
  TFicheEssai* f = Ouvrir();
  std::vector<TRef<TPatienceCompteMessages>> patiences;
  f->FabriquePatience = [&](bool, const String&) {
    patiences.push_back(Nouveau<TPatienceCompteMessages>(FMessages.Messages.Get()));
    return TRef<IProgression>(patiences.back().Get());
  };
  f->BtnConnexionClick();
  EXPECT_FALSE(f->Source());
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  ASSERT_FALSE(patiences.empty());
  EXPECT_EQ(patiences.front()->Arrets, 1);
  EXPECT_EQ(patiences.front()->VusAvantArret, 0u);
}

TEST_F(FicheImportLDAP, ConnexionAnonymeSansLoginNiMotDePasse) {
  TSlapdEssai slapd(Personnes(3));
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd.Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = true;
  });
  TFicheEssai* f = Ouvrir();
  // Read from the format: anonymous, login and password set aside.
  EXPECT_TRUE(f->CBAnonyme()->Checked());
  for (TControl* c : std::initializer_list<TControl*>{f->EditLogin(), f->EditPwd(), f->CBMemoriserMdp()})
    EXPECT_FALSE(c->Enabled()) << ChaineVersUtf8(c->Name());
  f->CBAnonyme()->SetChecked(false);
  for (TControl* c : std::initializer_list<TControl*>{f->EditLogin(), f->EditPwd(), f->CBMemoriserMdp()})
    EXPECT_TRUE(c->Enabled()) << ChaineVersUtf8(c->Name());
  EXPECT_FALSE(f->ViewSource()->FAnonyme);
  f->CBAnonyme()->SetChecked(true);
  EXPECT_FALSE(f->EditLogin()->Enabled());
  EXPECT_TRUE(f->ViewSource()->FAnonyme);

  // A login left in the edit is not sent: the bind is anonymous, on plain
  // LDAP, and the directory answers.
  f->EditLogin()->SetText(U(TSlapdEssai::KLecteur));
  f->BtnConnexionClick();
  EXPECT_TRUE(FMessages.Messages->Vus.empty()) << ChaineVersUtf8(FMessages.Messages->Textes().front());
  ASSERT_TRUE(f->Source());
  EXPECT_TRUE(f->Source()->FConnexionAnonyme);
  EXPECT_EQ(f->View()->GetNbLignes(), 3);
  EXPECT_FALSE(slapd.LignesDuJournal("BIND dn=\"\" method=128").empty());
  EXPECT_EQ(slapd.LireJournal().find("BIND dn=\"uid=lecteur"), std::string::npos);
}

TEST_F(FicheImportLDAP, DixEntreesPuisToutes) {
  TSlapdEssai slapd(Personnes(25));
  // A reader's simple bind, over StartTLS from the test authority.
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd.Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = false;
    AVue.FFichierCA = U(slapd.CertificatAutorite().string());
  });
  TFicheEssai* f = Ouvrir();
  f->EditLogin()->SetText(U(TSlapdEssai::KLecteur));
  f->EditPwd()->SetText(U(TSlapdEssai::KMotDePasseLecteur));
  f->BtnConnexionClick();
  ASSERT_TRUE(f->Source()) << ChaineVersUtf8(FMessages.Messages->Textes().empty() ? String() : FMessages.Messages->Textes().front());
  EXPECT_EQ(f->Classes().size() >= 1 && std::find(f->Classes().begin(), f->Classes().end(), u"inetOrgPerson") != f->Classes().end(), true);
  EXPECT_EQ(f->CBObjectClass()->Items()[size_t(f->CBObjectClass()->ItemIndex())], u"inetOrgPerson");
  EXPECT_EQ(f->Frame()->ColonnesAffichees(), (std::vector<String>{u"cn", u"mail", u"uid"}));
  EXPECT_EQ(f->View()->GetNbLignes(), 10);
  EXPECT_EQ(f->Frame()->CelluleApercu(u"mail", 10).Texte, u"eleve10@ecole.test");
  EXPECT_TRUE(f->BtnImporter()->Enabled());

  f->CBToutVisualiser()->SetChecked(true);
  EXPECT_EQ(f->ViewSource()->FNombreLignesASimuler, -1);
  EXPECT_EQ(f->View()->GetNbLignes(), 25);
  EXPECT_EQ(f->Frame()->CelluleApercu(u"uid", 25).Texte, u"eleve25");
  f->CBToutVisualiser()->SetChecked(false);
  EXPECT_EQ(f->View()->GetNbLignes(), 10);

  // The import reads every entry.
  f->BtnImporterClick();
  EXPECT_EQ(f->Table()->Importees, 25);
  ASSERT_FALSE(FMessages.Messages->Vus.empty());
  EXPECT_EQ(FMessages.Messages->Vus.back().Titre, u"Rapport d'import");
}

TEST_F(FicheImportLDAP, ClassesFiltreEtEchecs) {
  TSlapdEssai slapd(Personnes(4));
  // No class in the format: the first class shown, nothing read until one
  // is chosen.
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd.Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = true;
    AVue.FObjet.clear();
  });
  TFicheEssai* sansClasse = Ouvrir();
  sansClasse->BtnConnexionClick();
  ASSERT_TRUE(sansClasse->Source());
  EXPECT_EQ(sansClasse->CBObjectClass()->ItemIndex(), 1);
  EXPECT_TRUE(sansClasse->ClassesChoisies().empty());
  EXPECT_FALSE(sansClasse->Frame()->GetCorrespondance());
  EXPECT_FALSE(sansClasse->BtnImporter()->Enabled());
  EXPECT_TRUE(FMessages.Messages->Vus.empty());
  Fermer();

  // A class of the format that the directory lacks.
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd.Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = true;
    AVue.FObjet = {u"classeAbsente"};
  });
  TFicheEssai* f = Ouvrir();
  f->BtnConnexionClick();
  ASSERT_TRUE(f->Source());
  EXPECT_EQ(f->CBObjectClass()->Items().front(), u"-- Sélection multiple --");
  EXPECT_EQ(f->CBObjectClass()->ItemIndex(), 0);
  EXPECT_FALSE(f->BtnImporter()->Enabled());
  // The schema has no such class: said, nothing previewed.
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_NE(FMessages.Messages->Vus[0].Texte.find(u"classeAbsente"), String::npos);
  EXPECT_FALSE(f->Frame()->GetCorrespondance());

  // A class picked in the combo: its entries previewed.
  const int32_t personne = f->CBObjectClass()->IndexOf(u"inetOrgPerson");
  ASSERT_GT(personne, 0);
  f->CBObjectClass()->SetItemIndex(personne);
  f->CBObjectClassChange();
  EXPECT_EQ(f->ClassesChoisies(), std::vector<String>{u"inetOrgPerson"});
  EXPECT_EQ(f->View()->GetNbLignes(), 4);
  EXPECT_TRUE(f->Modifie());

  // Two classes from the picker: the combo says so; the entries of either.
  f->ChoixClasses = [](const std::vector<String>& AClasses, std::vector<String>& AChoisies) {
    for (const String& c : AClasses)
      if (c == u"inetOrgPerson" || c == u"organizationalUnit") AChoisies.push_back(c);
    return true;
  };
  f->CBObjectClass()->SetItemIndex(0);
  f->CBObjectClassChange();
  EXPECT_EQ(f->ClassesChoisies().size(), 2u);
  EXPECT_EQ(f->CBObjectClass()->ItemIndex(), 0);
  EXPECT_EQ(f->View()->GetNbLignes(), 6) << "the 4 people and the 2 units";
  // The picker cancelled: nothing changes.
  f->ChoixClasses = [](const std::vector<String>&, std::vector<String>&) { return false; };
  f->CBObjectClass()->SetItemIndex(0);
  f->CBObjectClassChange();
  EXPECT_EQ(f->ClassesChoisies().size(), 2u);

  // A filter that is not one balanced filter is refused and shown; the
  // preview stays.
  FMessages.Messages->Vus.clear();
  f->EditFiltre()->SetText(u"(cn=eleve01");
  f->BtnApplyClick();
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_NE(FMessages.Messages->Vus[0].Texte.find(u"(cn=eleve01"), String::npos);
  EXPECT_EQ(f->View()->GetNbLignes(), 6);
  f->EditFiltre()->SetText(u"|(uid=eleve01)(uid=eleve02)");
  f->BtnApplyClick();
  EXPECT_EQ(f->View()->GetNbLignes(), 2);

  // A wrong password over StartTLS: the directory's refusal shown, nothing
  // connected, the import off.
  FMessages.Messages->Vus.clear();
  f->CBAnonyme()->SetChecked(false);
  f->ViewSource()->FFichierCA = U(slapd.CertificatAutorite().string());
  f->EditLogin()->SetText(U(TSlapdEssai::KLecteur));
  f->EditPwd()->SetText(u"pas le bon");
  f->BtnConnexionClick();
  EXPECT_FALSE(f->Source());
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_EQ(FMessages.Messages->Vus[0].Texte.rfind(u"Connexion impossible, vérifiez les informations saisies.", 0), 0u)
      << ChaineVersUtf8(FMessages.Messages->Vus[0].Texte);
  EXPECT_FALSE(f->BtnImporter()->Enabled());
  EXPECT_FALSE(f->CBObjectClass()->Enabled());
  EXPECT_FALSE(f->Frame()->GetCorrespondance());
}

// The directory goes away while connected over TLS: the next search says
// so, and the dialog closes its connections without the console dying of
// the write to the dropped socket.
TEST_F(FicheImportLDAP, AnnuaireArreteEnCours) {
  auto slapd = std::make_unique<TSlapdEssai>(Personnes(12));
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd->Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = false;
    AVue.FFichierCA = U(slapd->CertificatAutorite().string());
  });
  TFicheEssai* f = Ouvrir();
  f->EditLogin()->SetText(U(TSlapdEssai::KLecteur));
  f->EditPwd()->SetText(U(TSlapdEssai::KMotDePasseLecteur));
  f->BtnConnexionClick();
  ASSERT_EQ(f->View()->GetNbLignes(), 10);
  slapd.reset();
  FMessages.Messages->Vus.clear();
  f->CBToutVisualiser()->SetChecked(true);
  EXPECT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_FALSE(f->BtnImporter()->Enabled());
  Fermer();
  sigset_t enAttente;
  sigpending(&enAttente);
  EXPECT_EQ(sigismember(&enAttente, SIGPIPE), 0);
}

TEST_F(FicheImportLDAP, FormatEnregistreSansMotDePasseLisible) {
  const String login = u"uid=lecteur,ou=services,dc=ecole";
  const String motDePasse = u"Mot-de-passe-7";
  for (const bool memoriser : {true, false}) {
    SCOPED_TRACE(memoriser);
    TFicheEssai* f = Ouvrir();
    f->EditURL()->SetText(u"ldaps://annuaire.ecole");
    f->EditRacine()->SetText(u"dc=ecole");
    f->CBAnonyme()->SetChecked(false);
    f->EditLogin()->SetText(login);
    f->EditPwd()->SetText(motDePasse);
    f->CBMemoriserMdp()->SetChecked(memoriser);
    f->EditFiltre()->SetText(u"(uid=a*)");
    f->BtnSaveFormatClick();
    EXPECT_FALSE(f->Modifie());
    std::ifstream lu(FDossier.Chemin() / "Defaut_ImportLDAP.XML", std::ios::binary);
    const std::string fichier((std::istreambuf_iterator<char>(lu)), {});
    ASSERT_FALSE(fichier.empty());
    for (const std::string& clair :
         {ChaineVersUtf8(motDePasse), ChaineVersUtf8(login), std::string("annuaire"),
          ChaineVersUtf8(TypeMotDePasseOffusque::Create(motDePasse).GetHexa())})
      EXPECT_EQ(fichier.find(clair), std::string::npos) << clair;
    EXPECT_EQ(fichier.find("PWD") != std::string::npos, memoriser);

    TFicheEssai* relue = Ouvrir();
    EXPECT_EQ(relue->NomFormat(), u"Defaut_ImportLDAP");
    // Shown as typed; the directory is given the whole address.
    EXPECT_EQ(relue->EditURL()->Text(), u"ldaps://annuaire.ecole");
    EXPECT_EQ(relue->ViewSource()->FURLServeur, u"ldaps://annuaire.ecole/");
    EXPECT_EQ(relue->EditRacine()->Text(), u"dc=ecole");
    EXPECT_EQ(relue->EditLogin()->Text(), login);
    EXPECT_EQ(relue->EditPwd()->Text(), memoriser ? motDePasse : String());
    EXPECT_FALSE(relue->CBAnonyme()->Checked());
    EXPECT_EQ(relue->CBMemoriserMdp()->Checked(), memoriser);
    EXPECT_EQ(relue->ViewSource()->FFiltre, u"(uid=a*)");
    EXPECT_FALSE(relue->Modifie());
  }
}

TEST_F(FicheImportLDAP, FermetureEnregistreLeFormatModifie) {
  const auto fichier = FDossier.Chemin() / "Defaut_ImportLDAP.XML";
  // The close box (cancel) saves nothing.
  TFicheEssai* f = Ouvrir();
  std::filesystem::remove(fichier);
  f->CBToutVisualiser()->SetChecked(true);
  ASSERT_TRUE(f->Modifie());
  f->SetModalResult(mrCancel);
  f->Hide();
  EXPECT_FALSE(std::filesystem::exists(fichier));
  // "Fermer" saves a modified format.
  f->SetModalResult(mrNone);
  f->Show();
  Application->ProcessMessages();
  EXPECT_FALSE(f->Modifie()) << "shown again, the format read again";
  const bool tout = !f->CBToutVisualiser()->Checked();
  f->CBToutVisualiser()->SetChecked(tout);
  f->BtnFermer()->Click();
  EXPECT_EQ(f->ModalResult(), mrOk);
  f->Hide();
  ASSERT_TRUE(std::filesystem::exists(fichier));
  TFicheEssai* relue = Ouvrir();
  EXPECT_EQ(relue->CBToutVisualiser()->Checked(), tout);
  EXPECT_FALSE(relue->Modifie());
  // Unmodified, nothing is written again.
  std::filesystem::remove(fichier);
  relue->BtnFermer()->Click();
  relue->Hide();
  EXPECT_FALSE(std::filesystem::exists(fichier));
}

TEST_F(FicheImportLDAP, Ecran) {
  TSlapdEssai slapd(Personnes(12));
  FormatParDefaut([&](TViewSourceImportLDAP& AVue) {
    AVue.FURLServeur = U(slapd.Url());
    AVue.FRacine = U(TSlapdEssai::KSuffixe);
    AVue.FAnonyme = true;
  });
  TFicheEssai* f = Ouvrir();
  f->BtnConnexionClick();
  ASSERT_EQ(f->View()->GetNbLignes(), 10);
  // The port changes from run to run: the address shown is fixed.
  f->EditURL()->SetText(u"LDAP://127.0.0.1/");
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(f);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheImportLDAP.png"));
}

} // namespace

} // namespace QuorlinTest::FicheImportLDAPTest

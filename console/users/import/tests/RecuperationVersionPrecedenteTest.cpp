// The recovery of a previous release's users: the releases offered and the
// file each one kept, then, against the running controller, the dialog
// starting in the controller's data folder, the replacement that locks the
// console behind a new login, the merge that does not, and the refusal of
// a user who is not a super administrator before anything is queued.
#include "console/settings/EcrListeServeursRuvuvere.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/EssaiEntiteControleur.h"
#include "console/users/affichage/EcrListeUtilisateurs.h"
#include "console/users/affichage/TraitementImportProfils.h"
#include "console/users/import/ConfirmationImportProfils.h"
#include "console/users/import/TraitementImportProfilsAS.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "tests/support/Support.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "sessions/delegation/ServicesASAuthentification.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "userbase/tests/BaseXiUTIEssai.h"
#include "userbase/tests/ProfilsEssai.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace QuorlinTest::RecuperationVersionPrecedenteTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using FU = TypeFonctionUtilisateur;

// The releases and paths alone: a treatment that recovers nothing.
class TTraitementEssai : public TTraitementImportProfilsGUI {
  QL_CLASSE(TTraitementEssai, TTraitementImportProfilsGUI)
public:
  using TTraitementImportProfilsGUI::TTraitementImportProfilsGUI;
  bool Executer() override { return false; }
  bool ImportAutorise() override { return true; }
};

TRef<IInformationApplication> Information(TypeGenreApplicationQuorlin AGenre, uint32_t AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"RoduruzivaVN", TypeProduitQuorlin::PQL_VN, AGenre, TypeVersion{AVersion, 1, 5}, TypePlateforme::win64,
      TypePaysDistribution::FRANCE, uint8_t(0)));
}

bool Contient(const String& A, const String& B) { return A.find(B) != String::npos; }
bool FinitPar(const String& A, const String& B) { return A.size() >= B.size() && A.substr(A.size() - B.size()) == B; }

TEST(TraitementImportProfils, AnneesOffertesReleaseChoisieEtFichierDeSonDossier) {
  TTraitementEssai traitement(Information(TypeGenreApplicationQuorlin::GAQ_Roduruziva, 2025).Get());
  std::vector<String> versions;
  int32_t choix = -1;
  traitement.VersionsImportProfil(versions, choix);
  EXPECT_EQ(versions, (std::vector<String>{u"2025", u"2024", u"2023", u"2022"}));
  EXPECT_EQ(choix, 1);

  // In order: a year of no release keeps the release chosen before.
  struct Cas {
    String Annee;
    uint32_t Version;
    String Dossier;
    String Fichier;
  };
  for (const Cas& c : {Cas{u"2024", 2024, u"/VERSION 2024-0/", u"/SrvLicVN.Profils"},
                       Cas{u"2012", 10, u"/VERSION 10-0 (2012)/", u"/SrvLicVN2012.Profils"},
                       Cas{u"2013", 11, u"/VERSION 11-0 (2013)/", u"/SrvLicVN2013.Profils"},
                       Cas{u"2017", 2017, u"/VERSION 2017-0/", u"/SrvLicVN.Profils"},
                       Cas{u"2016", 14, u"/VERSION 14-0 (2016)/", u"/SrvLicVN.Profils"},
                       Cas{u"1999", 14, u"/VERSION 14-0 (2016)/", u"/SrvLicVN.Profils"}}) {
    traitement.SetMillesime(c.Annee);
    EXPECT_EQ(traitement.Version(), c.Version) << U8(c.Annee);
    // The versioned folder of the controller's data, then its country's.
    const String chemin = traitement.GetCheminFichierProfils();
    EXPECT_TRUE(Contient(chemin, c.Dossier)) << U8(chemin);
    EXPECT_TRUE(FinitPar(chemin, c.Fichier)) << U8(chemin);
    EXPECT_EQ(chemin.find(u'/', chemin.find(c.Dossier) + c.Dossier.size()), chemin.size() - c.Fichier.size())
        << U8(chemin);
  }

  // A single seat's file has the other base name.
  TTraitementEssai monoposte(Information(TypeGenreApplicationQuorlin::GAQ_Monoposte, 2025).Get());
  monoposte.SetMillesime(u"2024");
  EXPECT_TRUE(FinitPar(monoposte.GetCheminFichierProfils(), u"/Ruvuvere.Profils"));
}

// --- Against the running controller ------------------------------------------------------------

class RecuperationVersionControleur : public EntiteControleurEssai::TEssaiEntiteControleur {
protected:
  void SetUp() override {
    TEssaiEntiteControleur::SetUp();
    FAncienneReponse = DefinirReponseDialogueFichier([this](const TypeDemandeDialogueFichier& D, std::vector<String>& C) {
      Demandes.push_back(D);
      if (Reponse.empty()) return false;
      C = {Reponse};
      if (ReponseUneFois) Reponse.clear();
      return true;
    });
    FMessages = TRef<TMessagesVus>(Nouveau<TMessagesVus>());
    FConsole->Pile->Empiler(FMessages.Get());
  }
  void TearDown() override {
    FFiche.reset();
    FTraitement.reset();
    FConsole->Pile->Depiler();
    DefinirReponseDialogueFichier(FAncienneReponse);
    FExecution.reset();
    LibererEntites();
    FFabrique = nullptr;
    TEssaiEntiteControleur::TearDown();
  }

  // The entity logged in as the first super administrator, its copy open,
  // the controller stopped; the treatment over it.
  TGestionServeurAdministreRoduruzivaVN* Connecter() {
    if (!FControleur.Demarrer()) return nullptr;
    FExecution.emplace(FControleur.Banc.Execution());
    FFabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    TGestionServeurAdministreRoduruzivaVN* entite = Entite(FFabrique.Get());
    if (!FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000)) return nullptr;
    {
      TRepondeurBoites repondeur;
      for (int i = 0; i < 8; ++i) repondeur.Ajouter(TRepondeurBoites::Fermeture());
      if (!EntiteControleurEssai::ConnecterPremierAdministrateur(*FConsole, entite)) return nullptr;
    }
    if (!FConsole->Attendre([&] { return entite->GestionASBaseUTI()->EstOuverte(); }, 15000)) return nullptr;
    FTraitement = std::make_unique<TTraitementImportProfilsAS>(entite);
    return entite;
  }
  // The users page's list with the treatment's hooks.
  TFicheListeUtilisateurs* Liste(TGestionServeurAdministreRoduruzivaVN* AEntite) {
    FFiche.reset(Nouveau<TFicheListeUtilisateurs>(
        nullptr, AEntite->GestionASBaseUTI()->GestionBaseUtilisateurs(), nullptr, 0,
        AEntite->InformationApplicationServeur(), FConsole->Traitements.Get(), nullptr, TypeImportsListeUtilisateurs{},
        RecuperationVersionListeUtilisateurs(FTraitement.get())));
    return FFiche.get();
  }
  // A previous release's file: the controller's own base copied while it
  // holds two more users (enciphered under its keys, as a file of an
  // earlier release on the same machine), the two users then deleted.
  String FichierProfils(TGestionServeurAdministreRoduruzivaVN* AEntite) {
    TBaseXiUTI* base = AEntite->GestionASBaseUTI()->GetBaseUTI();
    TRef<IServiceUtilisateur> service = base->GetServiceUtilisateur();
    std::vector<uint32_t> crees;
    for (const char16_t* login : {u"edupont", u"pmartin"}) {
      uint32_t n = 0;
      service->Creer(u"", login, u"", TypeLoginOffusque::Create(login), {FU::FU_UtilisateurBase}, n);
      // Calling codes without numbers: cleared once the file is merged or
      // has replaced the base.
      service->ModifierIndicatifTelephonePortable(n, u"+33");
      service->ModifierIndicatifTelephoneFixe(n, u"+33");
      crees.push_back(n);
    }
    const String fichier = FDossier.CheminChaine() + u"/Ancien.Profils";
    std::filesystem::copy_file(FControleur.Travail() / "Ruvuvere.profils", U8(fichier),
                               std::filesystem::copy_options::overwrite_existing);
    for (uint32_t n : crees) service->Supprimer(n);
    EXPECT_FALSE(Utilisateur(AEntite, u"edupont"));
    return fichier;
  }
  // The confirmation answered: merge or replace, then OK.
  void Confirmer(TRepondeurBoites& ARepondeur, bool AFusionner) {
    ARepondeur.Ajouter(TRepondeurBoites::Avec(
        TRepondeurBoites::Clic(QLBOK), [this, AFusionner](TQLCustomBoiteDeDialogue* ABoite) {
          if (TFrameConfirmationImportProfils* frame = Confirmation(ABoite)) {
            ++Confirmations;
            if (AFusionner) frame->RBFusionner->SetChecked(true);
          }
        }));
  }
  static TFrameConfirmationImportProfils* Confirmation(TControl* AControle) {
    if (auto* frame = dynamic_cast<TFrameConfirmationImportProfils*>(AControle)) return frame;
    if (auto* w = dynamic_cast<TWinControl*>(AControle))
      for (int32_t i = 0; i < w->ControlCount(); ++i)
        if (TFrameConfirmationImportProfils* frame = Confirmation(w->Controls(i))) return frame;
    return nullptr;
  }
  bool Utilisateur(TGestionServeurAdministreRoduruzivaVN* AEntite, const String& ALogin) {
    TBaseXiUTI* base = AEntite->GestionASBaseUTI()->GetBaseUTI();
    return base && base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin)) != 0;
  }
  // Both phones of that user without a calling code.
  bool IndicatifsEffaces(TGestionServeurAdministreRoduruzivaVN* AEntite, const String& ALogin) {
    TBaseXiUTI* base = AEntite->GestionASBaseUTI()->GetBaseUTI();
    const uint32_t n = base ? base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin)) : 0;
    if (!n) return false;
    TRef<IFournisseurChiffreurs> chiffreurs = base->GetFournisseurChiffreurs();
    const TypeUtilisateur u = base->Utilisateur()->Get(n);
    return u.TelephonePortable.GetIndicatif(chiffreurs.Get()).empty() &&
           u.TelephoneFixe.GetIndicatif(chiffreurs.Get()).empty();
  }
  // The queued work run until none is left.
  bool Traiter() {
    return FConsole->Attendre([&] { return !FConsole->Traitements->TraitementEnAttente(); }, 30000);
  }

  TControleurEssai FControleur;
  TDossierTemporaire FDossier;
  std::unique_ptr<TTraitementImportProfilsAS> FTraitement;
  std::vector<TypeDemandeDialogueFichier> Demandes;
  String Reponse;
  bool ReponseUneFois = false;  // the answer given to the first dialog only
  int Confirmations = 0;
  TRef<TMessagesVus> FMessages;

private:
  struct TLibereurFiche {
    void operator()(TFicheListeUtilisateurs* A) const { A->Free(); }
  };
  std::unique_ptr<TFicheListeUtilisateurs, TLibereurFiche> FFiche;
  TReponseDialogueFichier FAncienneReponse;
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;
};

// The list's combo for the running release, the dialog in the controller's
// data folder of the release chosen, the replacement locking the console.
TEST_F(RecuperationVersionControleur, ComboDossierDuControleurEtRemplacementVerrouille) {
  TGestionServeurAdministreRoduruzivaVN* entite = Connecter();
  ASSERT_TRUE(entite) << FControleur.Sortie();
  const uint32_t courante = entite->InformationApplicationServeur()->GetVersion().VersionMajeure();
  TFicheListeUtilisateurs* liste = Liste(entite);
  std::vector<String> attendues;
  for (uint32_t d = 0; d < 4; ++d) attendues.push_back(UIntToStr(courante - d));
  EXPECT_EQ(liste->CBVersions->Items(), attendues);
  EXPECT_EQ(liste->CBVersions->ItemIndex(), 1);
  EXPECT_TRUE(liste->BtnValider->Enabled());
  EXPECT_EQ(FTraitement->RaisonImportRefuse(), u"");
  EXPECT_TRUE(liste->PanelRecupererUtilisateurs->Visible());

  // The running release's file is looked for where this controller keeps
  // its data; the previous release's beside it, in that release's folder.
  const String travail = U(FControleur.Travail().string()) + u"/";
  const String versionCourante = u"/VERSION " + UIntToStr(courante) + u"-0/";
  ASSERT_TRUE(Contient(travail, versionCourante)) << U8(travail);
  {
    // The console keeps its own data elsewhere (as on another machine, or
    // beside a controller run as a service): the folders are the ones the
    // controller reports, never the console's.
    TVariableEnvironnementEssai donnees("STATE_DIRECTORY", U8(FDossier.CheminChaine()));
    liste->CBVersions->SetItemIndex(0);
    liste->BtnValiderClick();
    ASSERT_TRUE(Traiter());
    liste->CBVersions->SetItemIndex(1);
    liste->BtnValiderClick();
    ASSERT_TRUE(Traiter());
  }
  // No file of that name in either folder: none proposed; the previous
  // release's folder missing, the dialog opens in the one that holds the
  // releases' folders, not in this controller's (whose file is the base
  // in use).
  ASSERT_EQ(Demandes.size(), 2u);
  EXPECT_EQ(Demandes[0].Dossier, travail);
  EXPECT_EQ(Demandes[0].NomPropose, u"");
  String precedent = travail;
  precedent.replace(precedent.find(versionCourante), versionCourante.size(),
                    u"/VERSION " + UIntToStr(courante - 1) + u"-0/");
  EXPECT_EQ(Demandes[1].Dossier, travail.substr(0, travail.find(versionCourante) + 1));
  EXPECT_EQ(Demandes[1].NomPropose, u"");
  // The chooser's title says that the chosen year's file was not found.
  for (size_t i : {size_t(0), size_t(1)})
    EXPECT_EQ(Demandes[i].Titre, u"Récupération des utilisateurs : aucun fichier de l'année " +
                                     UIntToStr(courante - uint32_t(i)) + u" trouvé, choisissez le fichier à récupérer");
  // The previous release's file there: its folder, its name proposed.
  std::filesystem::create_directories(U8(precedent));
  std::ofstream(std::filesystem::path(U8(precedent)) / "SrvLicVN.Profils").flush();
  {
    TVariableEnvironnementEssai donnees("STATE_DIRECTORY", U8(FDossier.CheminChaine()));
    liste->BtnValiderClick();
    ASSERT_TRUE(Traiter());
  }
  ASSERT_EQ(Demandes.size(), 3u);
  EXPECT_EQ(Demandes[2].Dossier, precedent);
  EXPECT_EQ(Demandes[2].NomPropose, u"SrvLicVN.Profils");
  EXPECT_EQ(Demandes[2].Titre, u"Récupération des utilisateurs...");
  std::filesystem::remove_all(U8(precedent));
  // Both cancelled: nothing asked further, nothing locked.
  EXPECT_EQ(Confirmations, 0);
  EXPECT_FALSE(entite->Verrouille());

  // The file the controller runs on chosen, under another spelling of its
  // path: refused with the reason, the chooser shown again (cancelled),
  // nothing confirmed nor replaced.
  Reponse = travail + u"./Ruvuvere.profils";
  ReponseUneFois = true;
  {
    TVariableEnvironnementEssai donnees("STATE_DIRECTORY", U8(FDossier.CheminChaine()));
    // Were it taken, the confirmation would be refused.
    TRepondeurBoites repondeur({TRepondeurBoites::Clic(QLBCancel)});
    liste->BtnValiderClick();
    ASSERT_TRUE(Traiter());
  }
  ReponseUneFois = false;
  EXPECT_EQ(Demandes.size(), 5u);
  EXPECT_EQ(FMessages->Textes(),
            std::vector<String>{u"Ce fichier est celui que le contrôleur utilise en ce moment : le récupérer ne "
                                u"changerait rien, choisissez le fichier d'une version précédente."});
  EXPECT_EQ(Confirmations, 0);
  EXPECT_FALSE(entite->Verrouille());
  FMessages->Vus.clear();

  // Replaced: the controller's base is the file's, the console locked
  // behind a new login, its copy closed.
  Reponse = FichierProfils(entite);
  TRepondeurBoites repondeur;
  Confirmer(repondeur, false);
  FConsole->Verrou->Demandes.clear();
  liste->BtnValiderClick();
  ASSERT_TRUE(Traiter());
  EXPECT_EQ(Confirmations, 1);
  // The controller answered the call on the link it came by: no error
  // shown; the console is locked behind a new login, its copy closed.
  EXPECT_TRUE(FMessages->Vus.empty()) << U8(FMessages->Vus.empty() ? String() : FMessages->Vus[0].Texte);
  EXPECT_TRUE(FConsole->Attendre(
      [&] { return entite->Verrouille() && entite->GetEtat() >= ESA_Arrete && !entite->GestionASBaseUTI()->EstOuverte(); },
      30000))
      << FControleur.Sortie();
  // The base the controller keeps is the file's: read by a new login on
  // the same running controller, which still offers its login service.
  ASSERT_TRUE(entite->ServiceRecense(IServiceASAuthentification::IID)) << FControleur.Sortie();
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  {
    TRepondeurBoites fermer;
    for (int i = 0; i < 8; ++i) fermer.Ajouter(TRepondeurBoites::Fermeture());
    ASSERT_TRUE(entite->Authentifier()) << U8(entite->DerniereErreur()) << FControleur.Sortie();
  }
  EXPECT_FALSE(entite->Verrouille());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GestionASBaseUTI()->EstOuverte(); }, 15000));
  EXPECT_TRUE(FConsole->Attendre([&] { return Utilisateur(entite, u"edupont") && Utilisateur(entite, u"pmartin"); },
                                 15000));
}

// Merged: the file's users join the copy's, the console stays unlocked.
TEST_F(RecuperationVersionControleur, FusionSansVerrouillage) {
  TGestionServeurAdministreRoduruzivaVN* entite = Connecter();
  ASSERT_TRUE(entite) << FControleur.Sortie();
  Reponse = FichierProfils(entite);
  TRepondeurBoites repondeur;
  Confirmer(repondeur, true);
  FConsole->Verrou->Demandes.clear();
  FTraitement->SetMillesime(UIntToStr(entite->InformationApplicationServeur()->GetVersion().VersionMajeure() - 1));
  ASSERT_TRUE(FTraitement->Executer());
  ASSERT_TRUE(Traiter());
  EXPECT_EQ(Confirmations, 1);
  EXPECT_TRUE(FMessages->Vus.empty()) << U8(FMessages->Vus.empty() ? String() : FMessages->Vus[0].Texte);
  EXPECT_FALSE(entite->Verrouille());
  EXPECT_TRUE(FConsole->Verrou->Demandes.empty());
  EXPECT_TRUE(entite->GestionASBaseUTI()->EstOuverte());
  EXPECT_TRUE(FConsole->Attendre([&] { return Utilisateur(entite, u"edupont") && Utilisateur(entite, u"pmartin"); },
                                 15000));
  EXPECT_TRUE(Utilisateur(entite, KLoginAdmin));
  // The merged users took new idents on the controller (the file's were
  // freed): the console's clearing reached them, as does a later change.
  EXPECT_TRUE(FConsole->Attendre(
      [&] { return IndicatifsEffaces(entite, u"edupont") && IndicatifsEffaces(entite, u"pmartin"); }, 15000));
  TBaseXiUTI* base = entite->GestionASBaseUTI()->GetBaseUTI();
  const uint32_t edupont = base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"edupont"));
  EXPECT_NO_THROW(base->GetServiceUtilisateur()->ModifierIndicatifTelephonePortable(edupont, u"+32"));
}

// A record of the file the base refuses (a name over its bound, written by
// another program): the others merged, and the administrator told which one
// and why, in the base's own sentence.
TEST_F(RecuperationVersionControleur, FusionDitCeQueLaBaseARefuse) {
  TGestionServeurAdministreRoduruzivaVN* entite = Connecter();
  ASSERT_TRUE(entite) << FControleur.Sortie();
  const std::filesystem::path dossier = std::filesystem::path(U8(FDossier.CheminChaine())) / "Refus";
  std::filesystem::create_directories(dossier);
  {
    BaseControleurEssai::TBaseControleurEssai base(dossier);
    base.AjouterEnseignant(u"bmartin", u"Martin");
    base.AjouterEnseignant(u"clong", u"Long");
    base.ForcerNom(u"clong", String(300, u'n'));
  }
  Reponse = U((dossier / "Ruvuvere.profils").string());
  TRepondeurBoites repondeur;
  Confirmer(repondeur, true);
  FTraitement->SetMillesime(UIntToStr(entite->InformationApplicationServeur()->GetVersion().VersionMajeure() - 1));
  ASSERT_TRUE(FTraitement->Executer());
  ASSERT_TRUE(Traiter());
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte,
            u"Le fichier a été fusionné, sauf ce que la base des utilisateurs a refusé :\r\nUtilisateur « " +
                String(64, u'n') +
                u"… » non importé : Le champ « Nom » ne peut pas dépasser 256 caractères (le texte donné en compte 300).");
  EXPECT_TRUE(FConsole->Attendre([&] { return Utilisateur(entite, u"bmartin"); }, 15000));
  EXPECT_FALSE(Utilisateur(entite, u"clong"));
  EXPECT_FALSE(entite->Verrouille());
}

// An administrator who is not a super administrator: the box, nothing
// queued, no dialog; the list's recovery disabled.
TEST_F(RecuperationVersionControleur, RefusSansSuperAdministrateurAvantToutTraitement) {
  TGestionServeurAdministreRoduruzivaVN* entite = Connecter();
  ASSERT_TRUE(entite) << FControleur.Sortie();
  TBaseXiUTI* base = entite->GestionASBaseUTI()->GetBaseUTI();
  TRef<IServiceUtilisateur> service = base->GetServiceUtilisateur();
  uint32_t autre = 0;
  service->Creer(u"", u"Autre", u"", TypeLoginOffusque::Create(u"autre"),
                 {FU::FU_UtilisateurBase, FU::FU_AdminBasePotentiel, FU::FU_SuperAdministrateur}, autre);
  const uint32_t moi = base->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
  service->RetirerFonctions(moi, {FU::FU_SuperAdministrateur});
  ASSERT_FALSE(base->Utilisateur()->Get(moi).FonctionsUtilisateur.Contient(FU::FU_SuperAdministrateur));
  EXPECT_EQ(entite->GetEtat(), ESA_Arrete);
  EXPECT_FALSE(FTraitement->ImportAutorise());
  TFicheListeUtilisateurs* liste = Liste(entite);
  EXPECT_FALSE(liste->BtnValider->Enabled());
  EXPECT_FALSE(liste->CBVersions->Enabled());
  // The greyed button says why, and what would allow it: deactivating the
  // controller would not.
  const String raison = u"Seul un super-administrateur peut récupérer la configuration d'une version précédente : "
                        u"connectez-vous avec un compte de super-administrateur.";
  EXPECT_EQ(FTraitement->RaisonImportRefuse(), raison);
  EXPECT_EQ(liste->BtnValider->Hint(), raison);

  EXPECT_FALSE(FTraitement->Executer());
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"Vos droits sont insuffisants.");
  EXPECT_EQ(FMessages->Vus[0].Titre, u"Import impossible !");
  ASSERT_TRUE(Traiter());
  EXPECT_TRUE(Demandes.empty());
  EXPECT_FALSE(entite->Verrouille());
}

// The ruvuvere-servers page offers the same recovery in its bottom bar once
// the program has given the treatment's maker: the running year and the
// three before, the previous one chosen, the file's users merged.
TEST_F(RecuperationVersionControleur, LaPageDesRuvuveresOffreLaMemeRecuperation) {
  TGestionServeurAdministreRoduruzivaVN* entite = Connecter();
  ASSERT_TRUE(entite) << FControleur.Sortie();
  // The pictures of the list's rows.
  TSingletonDictionnaireExtensions::AjouterExtension(
      IGestionCacheImages::IID, TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false)).Get());
  {
    std::unique_ptr<TFrameServeursRuvuveresAS> sans(Nouveau<TFrameServeursRuvuveresAS>(nullptr, entite));
    EXPECT_FALSE(sans->PanelImportProfil->Visible());
  }
  DefinirFabriqueTraitementImportProfils([](TGestionServeurAdministreSignale* E) {
    return std::unique_ptr<TTraitementImportProfilsGUI>(Nouveau<TTraitementImportProfilsAS>(E));
  });
  std::unique_ptr<TFrameServeursRuvuveresAS> page(Nouveau<TFrameServeursRuvuveresAS>(nullptr, entite));
  DefinirFabriqueTraitementImportProfils(nullptr);
  ASSERT_TRUE(page->PanelImportProfil->Visible());
  const uint32_t version = entite->InformationApplicationServeur()->GetVersion().VersionMajeure();
  ASSERT_EQ(page->CBVersions->Count(), 4);
  EXPECT_EQ(page->CBVersions->ItemIndex(), 1);
  EXPECT_EQ(page->CBVersions->Items()[1], UIntToStr(version - 1));
  EXPECT_TRUE(page->BtnValider->Enabled());
  EXPECT_TRUE(page->CBVersions->Enabled());

  Reponse = FichierProfils(entite);
  TRepondeurBoites repondeur;
  Confirmer(repondeur, true);
  page->BtnValiderClick();
  ASSERT_TRUE(Traiter());
  EXPECT_EQ(Confirmations, 1);
  ASSERT_FALSE(Demandes.empty());
  EXPECT_TRUE(FConsole->Attendre([&] { return Utilisateur(entite, u"edupont") && Utilisateur(entite, u"pmartin"); },
                                 15000));
  EXPECT_FALSE(entite->Verrouille());
}

} // namespace QuorlinTest::RecuperationVersionPrecedenteTest

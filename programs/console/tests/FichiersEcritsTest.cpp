// The modes of the files the console writes for its administrator: the
// users' list printed to PDF, the letter that hands a password over, an
// import format, a branch of the structure spy.  Under an open umask, over
// a file of that name everyone could read and write, each comes out its
// writer's alone (rw-------), its new content in place.
#include "console/support/FicheEspionStructureF11.h"
#include "console/users/messages/EchangeMessage.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "tests/support/Support.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/printing/CibleRapportPDF.h"
#include "ui/printing/FicheImpressionListe.h"
#include "ui/printing/QLSkinImprimanteListeDesign.h"
#include "ui/controls/QLRadioCheck.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace QuorlinTest::FichiersEcritsTest {

using namespace Quorlin;

// The PDF's save dialog answers with the test's file.
class TSortieVers : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortieVers, TObjetInterfacable)
public:
  explicit TSortieVers(std::filesystem::path AFichier) : FFichier(std::move(AFichier)) {}
  bool EnregistrerSous(String& ARepertoire, String& ANom, bool) override {
    ARepertoire = U(FFichier.parent_path().string());
    ANom = U((FFichier.parent_path() / FFichier.stem()).string());
    return true;
  }
  void OuvrirFichier(const String&) override {}
  void OuvrirDossier(const String&) override {}

private:
  std::filesystem::path FFichier;
};

class FichiersEcrits : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FUmask = ::umask(0);
  }
  void TearDown() override {
    ::umask(FUmask);
    TEssaiIhm::TearDown();
  }
  mode_t FUmask = 0;
  TDossierTemporaire Dossier;
};

TEST_F(FichiersEcrits, ChaqueFichierEstASonAuteurSeul) {
  struct TCas {
    const char* Nom;
    const char* Fichier;
    std::function<void(const std::filesystem::path&)> Ecrire;
  };
  const TCas cas[] = {
      {"liste imprimée en PDF", "Utilisateurs.pdf",
       [](const std::filesystem::path& AFichier) {
         auto* fiche = Nouveau<TFicheImpressionListe>(
             nullptr, std::vector<std::vector<String>>{{u"Identifiant", u"Nom"}, {u"jdurand", u"Durand"}}, 1,
             u"Utilisateurs");
         fiche->SortiePDF = TRef<ISortieFichiersPDF>(Nouveau<TSortieVers>(AFichier));
         fiche->Panneau()->RBSortiePDF->SetChecked(true);
         EXPECT_TRUE(fiche->Imprimer(false));
         fiche->Free();
       }},
      {"lettre du mot de passe", "Lettre.pdf",
       [](const std::filesystem::path& AFichier) {
         typeInfoDestinataireEchange d;
         d.Prenom = u"Jeanne";
         d.Nom = u"Durand";
         TUtilitaireEchangeMessage u(Nouveau<TGestionEchangeMessagePIN>(d, nullptr, nullptr));
         u.EnregistrerSous = [&](const String&, String& AChemin) {
           AChemin = U((AFichier.parent_path() / AFichier.stem()).string());
           return true;
         };
         u.OuvrirPourImprimer = [](const String&) {};
         EXPECT_FALSE(u.ImprimerMessage(u"<p>Mot de passe : 482913</p>"));
       }},
      {"format d'import", "Format.xml",
       [](const std::filesystem::path& AFichier) {
         TGUIChoixFichierLocal choix({});
         EXPECT_TRUE(choix.EcrireFichier(U(AFichier.string()), TBytes{'<', '/', '>'}));
       }},
      {"branche de l'espion de structure", "Branche.txt",
       [](const std::filesystem::path& AFichier) {
         auto* fiche = Nouveau<TFicheEspionStructureF11>(nullptr, nullptr);
         TReponseDialogueFichier ancienne = DefinirReponseDialogueFichier(
             [&](const TypeDemandeDialogueFichier&, std::vector<String>& AChoix) {
               AChoix = {U(AFichier.string())};
               return true;
             });
         fiche->ExporterBranche();
         DefinirReponseDialogueFichier(ancienne);
         fiche->Free();
       }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::filesystem::path fichier = Dossier.Chemin() / c.Fichier;
    { std::ofstream(fichier) << "ancien"; }
    ASSERT_EQ(::chmod(fichier.c_str(), 0666), 0);
    c.Ecrire(fichier);
    struct stat etat {};
    ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_mode & 0777, 0600u);
    std::ifstream lu(fichier, std::ios::binary);
    std::stringstream contenu;
    contenu << lu.rdbuf();
    EXPECT_NE(contenu.str(), "ancien");
  }
}

} // namespace QuorlinTest::FichiersEcritsTest

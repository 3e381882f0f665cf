// The tour of a console on another machine than its controller's, with
// what takes files and what the controller administers on its machine:
// ten pupils imported from a CSV file of the console's machine (the file
// read here, the users then on the controller, as its site tells on its
// machine), the import's format saved on the controller's machine through
// the chooser that browses that machine, a ruvuvere server created on the
// page of the servers the controller administers, and the choosers of the
// mail archives' folder and of a previous release's users browsing the
// controller's machine too.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <regex>

namespace QuorlinTest::TourneeReseauTachesTest {

using namespace ControleurEssai;

// The choosers browse the controller's machine from its root down to the
// tour's folders below /tmp: the tour runs with a /tmp of its own that
// holds its own folders alone, whatever the machine's /tmp holds.
class TourneeReseauTaches : public TTourneeReseauEssai {
protected:
  void SetUp() override {
    ASSERT_EQ(TmpPropre(Banc.Racine()), "");
    TTourneeReseauEssai::SetUp();
  }
  // The calling thread (and what it starts) in a mount namespace of its
  // own, with an empty /tmp where AGarde, a folder of the machine's /tmp,
  // stands at the same place; "" when done.
  static std::string TmpPropre(const fs::path& AGarde) {
    if (::unshare(CLONE_NEWNS) != 0) return "unshare(CLONE_NEWNS): " + std::string(std::strerror(errno));
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      return "mount --make-rprivate /: " + std::string(std::strerror(errno));
    // Opened in the new namespace, before the empty /tmp hides it.
    const int garde = ::open(AGarde.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (garde < 0) return "open " + AGarde.string() + ": " + std::strerror(errno);
    std::string erreur;
    if (::mount("tmpfs", "/tmp", "tmpfs", 0, "mode=1777") != 0) erreur = "mount -t tmpfs /tmp";
    else {
      std::error_code e;
      fs::create_directories(AGarde, e);
      if (::mount(("/proc/self/fd/" + std::to_string(garde)).c_str(), AGarde.c_str(), nullptr, MS_BIND, nullptr) != 0)
        erreur = "mount --bind " + AGarde.string();
    }
    if (!erreur.empty()) erreur += ": " + std::string(std::strerror(errno));
    ::close(garde);
    return erreur;
  }
};

TEST_F(TourneeReseauTaches, ImportDepuisLePosteEtMachineDuControleur) {
  ASSERT_NO_FATAL_FAILURE(ConnecterADistance());

  // The pupils' file is one of this machine's, in a folder the
  // controller's data folder has nothing to do with.
  const fs::path fichier = Banc.Racine() / "poste" / "eleves.csv";
  fs::create_directories(fichier.parent_path());
  EcrireDixEleves(fichier);
  // As if no console had ever run on the controller's machine: the folder
  // the first console made beside the controller's data is gone.
  const fs::path dossierFormats = [&] {
    std::error_code e;
    for (fs::recursive_directory_iterator i(Banc.Etat(), e), fin; !e && i != fin; i.increment(e))
      if (i->is_directory() && i->path().filename() == "ADMINRODURUZIVA") return i->path();
    return fs::path();
  }();
  ASSERT_FALSE(dossierFormats.empty()) << Banc.Etat();
  fs::remove_all(dossierFormats);
  ASSERT_NO_FATAL_FAILURE(OuvrirImportTexte(fichier));
  const std::string fiche = "TFicheImportAsciiUtilisateurVN";
  ASSERT_NO_FATAL_FAILURE(AssocierEtImporterDixEleves());
  std::vector<std::string> manquants;
  size_t utilisateurs = 0;
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] { return (manquants = ElevesManquantsSoap(utilisateurs)).empty(); },
                                       120000))
        << manquants.size() << " missing, first " << (manquants.empty() ? "" : manquants[0]);
  }));
  ASSERT_TRUE(manquants.empty()) << Console().Ecran();
  EXPECT_EQ(utilisateurs, 11u) << "the super-administrator and the ten pupils, not the header line";
  Etape("eleves-sur-le-controleur");
  ASSERT_NO_FATAL_FAILURE(FermerBoite("TQLInformationNCheckBox"));

  // The format kept where the controller runs: its chooser lists the disks
  // of the controller's machine, named after it; the path typed, Tab (the
  // tree goes to its folder, the name alone stays), "Enregistrer".
  const std::optional<TElementEcran> enregistrer = AttendreControle(fiche, "BtnSaveFormat");
  ASSERT_TRUE(enregistrer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*enregistrer));
  const std::string choix = "TFicheChoixRepertoireOuFichierADistance";
  const std::string racine = "Disques locaux du poste hébergeant le serveur (" + FReseau.Adresse(TCote::Controleur) + ")";
  const std::optional<TElementEcran> arbre = AttendreControle(choix, "FTVExplorateur");
  ASSERT_TRUE(arbre) << Console().Ecran();
  // The tree opens on the folder proposed: its top shown by the wheel,
  // turned until it shows.
  const auto racineVue = [&](const TElementEcran& AArbre) {
    return TEcranXEssai::Attendre([&] {
      Ecran().Cliquer(AArbre.CentreX(), AArbre.CentreY(), 4, 10);
      return Chercher([&](const TElementEcran& E) { return E.Fiche == choix && E.Texte == racine; }).has_value();
    });
  };
  // Before that, it opens scrolled to the folder it proposes: the path's
  // last folders among the tree's visible rows, the root out of view.
  const auto dossierVu = [&](const TElementEcran& AArbre, const std::string& ANom) {
    return Attendre([&](const TElementEcran& E) {
      return E.Fiche == choix && E.Classe == "cellule" && E.Texte == ANom && E.Y >= AArbre.Y &&
             E.Y + E.H <= AArbre.Y + AArbre.H + E.H / 2;
    }).has_value() && !Chercher([&](const TElementEcran& E) { return E.Fiche == choix && E.Texte == racine; });
  };
  EXPECT_TRUE(dossierVu(*arbre, "ADMINRODURUZIVA")) << Console().Ecran();
  // That folder is the one under the controller's data, made there by the
  // controller (the one the console of this machine made at first was
  // removed before), not the console's own.
  EXPECT_TRUE(fs::is_directory(dossierFormats)) << dossierFormats;
  // The keyboard on the name, as the local chooser has it: Enter saves.
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == choix && E.Nom == "EditNomFichier" && E.Focus; }))
      << Console().Ecran();
  Etape("format-propose-dans-son-dossier");
  EXPECT_TRUE(racineVue(*arbre)) << racine << "\n" << Console().Ecran();
  const std::optional<TElementEcran> nom = AttendreControle(choix, "EditNomFichier");
  ASSERT_TRUE(nom) << Console().Ecran();
  Etape("format-arbre-remonte-par-la-molette-a-la-racine");
  ASSERT_TRUE(Cliquer(*nom));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return E.Fiche == choix && E.Nom == "EditNomFichier" && E.Focus; }))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
  const std::string format = FDonnees + "Eleves.XML";
  ASSERT_TRUE(Ecran().Taper(format));
  ASSERT_TRUE(Ecran().Touches("Tab"));
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == choix && E.Nom == "EditNomFichier" && E.Texte == "Eleves.XML";
  })) << Console().Ecran();
  EcranStable();
  // The chooser that saves says so on its button.
  const std::optional<TElementEcran> selectionner = Attendre([&](const TElementEcran& E) {
    return E.Fiche == choix && E.Nom == "BtnValider" && E.Actif && E.Texte == "&Enregistrer";
  });
  ASSERT_TRUE(selectionner) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*selectionner));
  ASSERT_TRUE(AttendreFiche(choix, false)) << Console().Ecran();
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) { return E.Nom == "LabelNomFormat" && E.Texte == "Eleves"; }))
      << Console().Ecran();
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return Pairs::Lire(format).find("<IMPORT") != std::string::npos; }))
      << format;
  Etape("format-sur-la-machine-du-controleur");
  // Saved: closing asks nothing.
  const std::optional<TElementEcran> fermer = AttendreControle(fiche, "BtnFermer");
  ASSERT_TRUE(fermer) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*fermer));
  ASSERT_TRUE(AttendreFiche(fiche, false)) << Console().Ecran();
  EXPECT_FALSE(FicheMontree("TQLConfirmationNCheckBox")) << Console().Ecran();
  EXPECT_TRUE(AttendreCellule("Élève10")) << Console().Ecran();

  // The servers the controller administers: a ruvuvere server created by
  // the list's "+", then on the controller under the name the list shows.
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Ruvuveres du réseau"));
  const std::optional<TElementEcran> plus =
      Attendre([](const TElementEcran& E) { return E.Nom == "_bPlus" && E.Actif; });
  ASSERT_TRUE(plus) << Console().Ecran();
  Etape("ruvuveres-du-controleur-distant");
  ASSERT_TRUE(Cliquer(*plus));
  ASSERT_NO_FATAL_FAILURE(CliquerLignes({"Ajouter un ruvuvere"}));
  std::string guid, nomSysteme;
  ASSERT_NO_FATAL_FAILURE(SurLeControleur([&] {
    EXPECT_TRUE(TEcranXEssai::Attendre([&] {
      guid = ElementSoap(Soap("InfosServeurs", "GetListeServeurDonnees"), "item");
      return !guid.empty();
    })) << Soap("InfosServeurs", "GetListeServeurDonnees");
    nomSysteme = ElementSoap(Soap("InfosServeurs", "GetInfosServeurDonnees", "<t:AGUID>" + guid + "</t:AGUID>"),
                             "NomSysteme");
  }));
  ASSERT_FALSE(nomSysteme.empty()) << guid;
  EXPECT_TRUE(AttendreCellule(nomSysteme)) << nomSysteme << "\n" << Console().Ecran();
  Etape("ruvuvere-cree");

  // The mail archives' folder is one of the controller's machine as well:
  // its chooser browses that machine.
  ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Configuration", {"Configuration des comptes e-mails"}));
  const std::optional<TElementEcran> parcourir =
      Attendre([](const TElementEcran& E) { return E.Nom == "btnParcourir" && E.Actif; });
  ASSERT_TRUE(parcourir) << Console().Ecran();
  const std::string boite = parcourir->Fiche;
  ASSERT_TRUE(Cliquer(*parcourir));
  const std::optional<TElementEcran> dossiers = AttendreControle(choix, "FTVExplorateur");
  ASSERT_TRUE(dossiers) << Console().Ecran();
  EXPECT_TRUE(dossierVu(*dossiers, "ADMINRODURUZIVA")) << Console().Ecran();
  Etape("dossier-des-archives-propose");
  EXPECT_TRUE(racineVue(*dossiers)) << racine << "\n" << Console().Ecran();
  Etape("archives-arbre-remonte-par-la-molette-a-la-racine");
  const std::optional<TElementEcran> annuler = AttendreControle(choix, "BtnAnnuler");
  ASSERT_TRUE(annuler) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*annuler));
  ASSERT_TRUE(AttendreFiche(choix, false)) << Console().Ecran();
  const std::optional<TElementEcran> annulerBoite =
      Attendre([&](const TElementEcran& E) { return E.Fiche == boite && E.Texte == "&Annuler"; });
  ASSERT_TRUE(annulerBoite) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*annulerBoite));
  EXPECT_TRUE(AttendreFiche(boite, false)) << Console().Ecran();

  // A previous release's users, recovered once the controller is stopped:
  // their file is looked for on the controller's machine, in the previous
  // release's folder beside the controller's data, and proposed.
  const std::smatch version = [&] {
    std::smatch m;
    static const std::regex motif("VERSION ([0-9]+)-0");
    std::regex_search(FDonnees, m, motif);
    return m;
  }();
  ASSERT_FALSE(version.empty()) << FDonnees;
  const fs::path precedente =
      fs::path(version.prefix().str() + "VERSION " + std::to_string(std::stoul(version[1].str()) - 1) + "-0" +
               version.suffix().str());
  fs::create_directories(precedente);
  Pairs::Ecrire(precedente / "SrvLicVN.Profils", "");
  const std::optional<TElementEcran> desactiver =
      Attendre([](const TElementEcran& E) { return E.Texte == "Désactiver le contrôleur" && E.Actif; });
  ASSERT_TRUE(desactiver) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*desactiver));
  const std::optional<TElementEcran> recuperer = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "BtnValider" && E.Actif;
  });
  ASSERT_TRUE(recuperer) << Console().Ecran();
  Etape("controleur-arrete");
  ASSERT_TRUE(Cliquer(*recuperer));
  const std::optional<TElementEcran> profils = AttendreControle(choix, "FTVExplorateur");
  ASSERT_TRUE(profils) << Console().Ecran();
  EXPECT_TRUE(FicheMontree(choix) && Chercher([&](const TElementEcran& E) {
                return E.Profondeur == 0 && E.Classe == choix && E.Texte == "Récupération des utilisateurs...";
              }))
      << Console().Ecran();
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche == choix && E.Nom == "EditNomFichier" && E.Texte == "SrvLicVN.Profils" && E.Focus;
  })) << Console().Ecran();
  EXPECT_TRUE(dossierVu(*profils, "VERSION " + std::to_string(std::stoul(version[1].str()) - 1) + "-0"))
      << Console().Ecran();
  Etape("fichier-des-utilisateurs-dans-son-dossier");
  EXPECT_TRUE(racineVue(*profils)) << racine << "\n" << Console().Ecran();
  Etape("utilisateurs-arbre-remonte-par-la-molette-a-la-racine");
  const std::optional<TElementEcran> abandonner = AttendreControle(choix, "BtnAnnuler");
  ASSERT_TRUE(abandonner) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*abandonner));
  EXPECT_TRUE(AttendreFiche(choix, false)) << Console().Ecran();
}

} // namespace QuorlinTest::TourneeReseauTachesTest

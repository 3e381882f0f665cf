// The controller installed as a distribution would: cmake --install into a
// temporary root (DESTDIR), the installed program run from there, and the
// systemd unit its installer mode writes for it, checked by systemd itself
// in that root.
#include "application/ApplicationInstallationHebergee.h"
#include "common/foundation/InformationApplication.h"
#include "platform/systemd/UniteSystemd.h"
#include "programs/controller/ParametresServiceNTRoduruziva.h"
#include "programs/controller/tests/BancControleur.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

using namespace ControleurEssai;
using namespace Quorlin;

namespace InstallationControleurTest {

constexpr char KProgrammeInstalle[] = "/usr/lib/quorlin/RoduruzivaVN";

// A command's status and both its outputs.
std::pair<int, std::string> Commande(const std::string& ACommande) {
  FILE* f = ::popen((ACommande + " 2>&1").c_str(), "r");
  if (!f) return {-1, ""};
  std::string texte;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) texte.append(tampon, n);
  const int statut = ::pclose(f);
  return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, texte};
}

// The installer's machine, for the program installed under ARacine: the
// unit it would install is written there, nothing else is done.
class THoteRacine : public TImplemente<TObjetInterfacable, IHoteInstallationService> {
  QL_CLASSE(THoteRacine, TObjetInterfacable)
public:
  explicit THoteRacine(fs::path ARacine) : FRacine(std::move(ARacine)) {}
  bool EstAdministrateur() override { return true; }
  bool GestionnaireServicesJoignable(String&) override { return true; }
  bool ServiceEstInstalle(const String&) override { return false; }
  bool AssurerGroupeSysteme(const String&, bool& ACree) override { return !(ACree = false); }
  bool AssurerUtilisateurSysteme(const String&, const String&, const String&, bool& ACree) override {
    return !(ACree = false);
  }
  void SupprimerUtilisateurSysteme(const String&) override {}
  void SupprimerGroupeSysteme(const String&) override {}
  bool InstallerService(const TypeDefinitionUnite& ADefinition) override {
    TypeDefinitionUnite definition = ADefinition;
    // The program where it is installed, not the test running the mode.
    definition.Executable = U(KProgrammeInstalle);
    fs::create_directories(FRacine / "etc/systemd/system");
    DefinirDossierUnitesSystemd(U((FRacine / "etc/systemd/system").string()));
    return InstallerFichierUnite(definition);
  }
  bool DemarrerService(const String&, IAttente*) override { return true; }
  bool DesinstallerService(const String&) override { return false; }

private:
  fs::path FRacine;
};

TEST(InstallationControleur, ArbreInstalleEtUniteVerifieeParSystemd) {
  ASSERT_TRUE(fs::exists("/usr/bin/systemd-analyze")) << "systemd-analyze is missing: install systemd";
  TDossierBanc dossier;
  const fs::path racine = dossier.Chemin() / "racine";
  auto [statut, sortie] = Commande("DESTDIR='" + racine.string() + "' '" + std::string(QUORLIN_CMAKE) +
                                   "' --install '" + std::string(QUORLIN_BUILD) + "' --prefix /usr");
  ASSERT_EQ(statut, 0) << sortie;
  for (const char* fichier : {"usr/lib/quorlin/RoduruzivaVN", "usr/lib/quorlin/RoduruzivaVN.distrib",
                              "usr/lib/quorlin/RoduruzivaVN.lng", "usr/lib/quorlin/RoduruzivaVN.ressources",
                              "usr/share/quorlin/activer-site-https.py",
                              "usr/share/quorlin/premier-super-administrateur.sh"})
    EXPECT_TRUE(fs::is_regular_file(racine / fichier)) << fichier << "\n" << sortie;
  // Nothing lands outside the prefix.
  for (const auto& entree : fs::directory_iterator(racine)) EXPECT_EQ(entree.path().filename(), "usr");
  // The installed program runs from where it is, with the files beside it.
  std::tie(statut, sortie) = Commande("'" + (racine / "usr/lib/quorlin/RoduruzivaVN").string() + "' --version");
  EXPECT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.rfind("RoduruzivaVN 2026.", 0), 0u) << sortie;

  // The installer mode of the controller ("INSTALLATION_SERVICEWINDOWS"),
  // in a child: its unit for the installed program.
  const pid_t pid = ::fork();
  if (pid == 0) {
    TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
        TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE,
        2));
    TRef<IParametresServicesNT> service = CreerParametresServiceNTRoduruziva(
        information.Get(), nullptr, U(KProgrammeInstalle), TypeLoginOffusque(), TypeMotDePasseOffusque());
    TRef<IHoteInstallationService> hote(Nouveau<THoteRacine>(racine));
    TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>());
    int code = 0;
    {
      TApplicationInstallationHebergee application(
          String(), information.Get(), service.Get(), nullptr, u"ADMINRODURUZIVA",
          {TypeActionInstallationHebergee::AIH_DemarrerServiceWindowsSiCreation}, hote.Get(), persistance.Get());
      application.Execute();
      code = application.CodeSortie();
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int fin = 0;
  ASSERT_EQ(::waitpid(pid, &fin, 0), pid);
  ASSERT_TRUE(WIFEXITED(fin) && WEXITSTATUS(fin) == 0) << fin;
  fs::path unite;
  for (const auto& entree : fs::directory_iterator(racine / "etc/systemd/system"))
    if (entree.path().extension() == ".service") unite = entree.path();
  // The name the README gives.
  ASSERT_EQ(unite.filename(), "CTRLVN20260Service615A0B68.service");
  const std::string texte = LireFichierBanc(unite);
  // Its own system account, in the administration group: the data, the
  // socket's folder (where the clients look) and the HTTPS port are its.
  for (const char* cle : {"ExecStart=\"/usr/lib/quorlin/RoduruzivaVN\" -svc\n", "Type=notify\n", "User=quorlin\n",
                          "Group=quorlin-admin\n", "StateDirectory=quorlin\n", "RuntimeDirectory=quorlin\n",
                          "Environment=XDG_RUNTIME_DIR=/run/quorlin\n", "AmbientCapabilities=CAP_NET_BIND_SERVICE\n",
                          "LimitNOFILE=65536\n", "NoNewPrivileges=yes\n", "PrivateTmp=yes\n", "UMask=0027\n",
                          "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n"})
    EXPECT_NE(texte.find(cle), std::string::npos) << cle << texte;
  EXPECT_TRUE(fs::is_symlink(racine / "etc/systemd/system/multi-user.target.wants" / unite.filename()));

  // systemd's own reading, offline, in the root with the machine's units.
  fs::create_directories(racine / "usr/lib/systemd");
  fs::copy("/usr/lib/systemd/system", racine / "usr/lib/systemd/system",
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  std::tie(statut, sortie) = Commande("/usr/bin/systemd-analyze verify --man=no --generators=no --root='" +
                                      racine.string() + "' '/etc/systemd/system/" + unite.filename().string() + "'");
  EXPECT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie, "") << texte;
}

} // namespace InstallationControleurTest

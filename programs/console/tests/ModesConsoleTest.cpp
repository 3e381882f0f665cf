// The command line chooses the console's mode: each word and switch of the
// table against a factory that records what it was asked to make.
#include "console/core/ModesConsole.h"

#include "application/ApplicationQuorlin.h"
#include "foundation/LigneDeCommande.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace QuorlinTest::ModesConsoleTest {

using namespace Quorlin;

// Records the mode asked for and the identity given; makes nothing.
class TFabriqueEnregistreuse : public TFabriqueModesConsole {
public:
  TApplicationQuorlin* CreerConfigAdminWindows(IInformationApplication* A, const String& AParametres) override {
    return Noter("ConfigAdminWindows " + U8(AParametres), A);
  }
  TApplicationQuorlin* CreerMiseAJour(IInformationApplication* A, TypeGenreApplicationQuorlin ACompatible) override {
    return Noter(ACompatible == TypeGenreApplicationQuorlin::GAQ_Roduruziva ? "MiseAJour" : "MiseAJour?", A);
  }
  TApplicationQuorlin* CreerImportCertificat(IInformationApplication* A) override { return Noter("ImportCertificat", A); }
  TApplicationQuorlin* CreerInstallationAdminADistance(IInformationApplication* A) override {
    return Noter("InstallationAdminADistance", A);
  }
  TApplicationQuorlin* CreerFermetureApplicationsSoeurs() override { return Noter("FermetureApplicationsSoeurs", nullptr); }
  TApplicationQuorlin* CreerConsole(IInformationApplication* A, const std::vector<uint16_t>& APorts) override {
    Ports = APorts;
    return Noter("Console", A);
  }
  std::string Mode;
  bool AvecIdentite = false;
  TypeGenreApplicationQuorlin Genre{};
  std::vector<uint16_t> Ports;

private:
  TApplicationQuorlin* Noter(const std::string& AMode, IInformationApplication* AInformation) {
    Mode = AMode;
    AvecIdentite = AInformation != nullptr;
    if (AInformation) Genre = AInformation->GetGenre();
    return nullptr;
  }
};

struct TCas {
  std::vector<String> Parametres;
  std::string Mode;
  bool AvecIdentite;
};

TEST(ModesConsole, LaLigneDeCommandeChoisitLeMode) {
  const TCas cas[] = {
      {{}, "Console", true},
      {{u"IMPORT_CERTIFICAT"}, "ImportCertificat", true},
      // The switch comes before every first word but the host configuration.
      {{u"IMPORT_CERTIFICAT", u"-maj"}, "MiseAJour", true},
      {{u"FERMETUREAPPSOEURS", u"/maj"}, "MiseAJour", true},
      {{u"CONFIG_ADMIN_WINDOWS", u"/maj"}, "ConfigAdminWindows /maj", true},
      {{u"CONFIG_ADMIN_WINDOWS", u"Pages=3"}, "ConfigAdminWindows Pages=3", true},
      // A word without its "-" or "/", or after "--", is no switch.
      {{u"maj"}, "Console", true},
      {{u"--", u"-maj"}, "Console", true},
      {{u"-Maj"}, "Console", true},
      // Words are compared whole and case-sensitively.
      {{u"import_certificat"}, "Console", true},
      {{u"IMPORT_CERTIFICATS"}, "Console", true},
      {{u"INSTALLATION_ADMINADISTANCE"}, "InstallationAdminADistance", true},
      {{u"FERMETUREAPPSOEURS"}, "FermetureApplicationsSoeurs", false},
      {{u"-AdminDistance", u"-AdresseServeur", u"h", u"-PortServeur", u"2"}, "Console", true},
  };
  for (const TCas& c : cas) {
    std::vector<String> ligne{u"AdminRoduruzivaVN"};
    ligne.insert(ligne.end(), c.Parametres.begin(), c.Parametres.end());
    TLigneDeCommande::DefinirParametres(ligne);
    TFabriqueEnregistreuse fabrique;
    EXPECT_EQ(CreerApplication(fabrique), nullptr);
    std::string texte;
    for (const String& p : c.Parametres) texte += U8(p) + " ";
    EXPECT_EQ(fabrique.Mode, c.Mode) << texte;
    EXPECT_EQ(fabrique.AvecIdentite, c.AvecIdentite) << texte;
    if (fabrique.AvecIdentite) {
      EXPECT_EQ(fabrique.Genre, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva) << texte;
    }
    if (c.Mode == "Console") {
      EXPECT_EQ(fabrique.Ports, (std::vector<uint16_t>{21200, 21201})) << texte;
    }
  }
  TLigneDeCommande::DefinirParametres({});
}

} // namespace QuorlinTest::ModesConsoleTest

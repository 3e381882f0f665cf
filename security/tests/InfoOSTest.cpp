#include "security/InfoOS.h"

#include "foundation/Version.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quorlin;
using namespace QuorlinTest;

namespace InfoOSTest {

TEST(InfoOS, LeSystemeVuParSesPairsEtLUserAgent) {
  TDossierTemporaire d;
  const auto fichier = d.Chemin() / "os-release";
  std::ofstream(fichier) << "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nNAME=\"Debian GNU/Linux\"\n"
                            "VERSION_ID=\"12\"\nID=debian\n";
  struct TCas {
    const char16_t* Machine;
    const char16_t* Architecture;
  } const cas[] = {{u"x86_64", u"PROCESSOR_ARCHITECTURE_AMD64"},
                   {u"i686", u"PROCESSOR_ARCHITECTURE_INTEL"},
                   {u"aarch64", u"0000000C"},
                   {u"riscv64", u"0000FFFF"}};
  for (const TCas& c : cas) {
    TypeInfoOS i;
    i.Remplir(Utf8VersChaine(fichier.string()), c.Machine, u"Linux 6.1.0-18-amd64");
    EXPECT_EQ(i.ProcesseurArchitecture, c.Architecture);
    EXPECT_EQ(i.EnChaine(), u"Version=Debian GNU/Linux 12;ServicePack=;Type=Linux 6.1.0-18-amd64;"
                            u"ArchitectureProcesseur=" + String(c.Architecture));
  }

  TypeInfoOS i;
  i.Remplir(Utf8VersChaine(fichier.string()), u"x86_64", u"Linux 6.1.0-18-amd64");
  TRef<IInformationApplication> info(Nouveau<TInformationApplication>(
      u"RoduruzivaVN", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{2024, 0, 3}, TypePlateforme::win64, TypePaysDistribution::BELGIQUE, 0));
  EXPECT_EQ(ConstruireUserAgentClientsHttp(info.Get(), i, false),
            u"RoduruzivaVN/2024.0.3 (64bit; BE; Windows Debian GNU/Linux 12; Linux 6.1.0-18-amd64; "
            u"PROCESSOR_ARCHITECTURE_AMD64)");
  i.InformationsComplementaires = u"WINE";
  EXPECT_EQ(i.EnChaine().substr(i.EnChaine().size() - 28), u";RestrictionsApiWindows=WINE");

  // A missing file leaves the version empty, never fails.
  TypeInfoOS vide;
  vide.Remplir(Utf8VersChaine((d.Chemin() / "absent").string()), u"x86_64", u"Linux");
  EXPECT_EQ(vide.Version, u"");
  EXPECT_FALSE(InfoOS().ProcesseurArchitecture.empty());
}

} // namespace InfoOSTest

#include "common/foundation/I_GestionDernieresBasesOuvertes.h"
#include "foundation/ObjetInterfacable.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

class TListeEssai : public TImplemente<TObjetInterfacable, IGestionDernieresBasesOuvertes> {
public:
  explicit TListeEssai(std::vector<String> ABases) : FBases(std::move(ABases)) {}
  int32_t NbBases() override { return static_cast<int32_t>(FBases.size()); }
  String CheminBase(int32_t AIndice) override { return FBases.at(static_cast<size_t>(AIndice)); }

private:
  std::vector<String> FBases;
};

} // namespace

TEST(CheminParDefautBase, TheTableOfProposals) {
  TDossierTemporaire dossier;
  const String d = U(dossier.Chemin().string());
  fs::create_directories(dossier.Chemin() / "docs" / "Bases");
  std::ofstream(dossier.Chemin() / "recente.ancien") << "x";
  ::setenv("XDG_DOCUMENTS_DIR", U8(d + u"/docs").c_str(), 1);
  struct TCas {
    std::vector<String> Recentes;
    const char16_t* SousDossier;
    bool Vide;
    String Attendu;
  } cas[] = {
      {{}, u"Bases", false, d + u"/docs/Bases/*.qbase"},
      {{}, u"Bases", true, u""},
      {{}, u"Absent", false, u"*.qbase"},
      {{d + u"/recente.ancien"}, u"Bases", true, d + u"/recente.ancien"},  // exists: kept whatever its extension
      {{d + u"/disparue.autre"}, u"Bases", false, d + u"/*.qbase"},
      {{d + u"/disparue.QBASE"}, u"Bases", false, d + u"/disparue.QBASE"},
      {{d + u"/absent/disparue.autre"}, u"Bases", false, u"*.qbase"},
  };
  for (const TCas& c : cas) {
    TRef<TListeEssai> liste(Nouveau<TListeEssai>(c.Recentes));
    EXPECT_EQ(CheminParDefautBase(u".qbase", c.SousDossier, c.Vide, c.Recentes.empty() ? nullptr : liste.Get()),
              c.Attendu)
        << U8(c.SousDossier);
  }
  ::unsetenv("XDG_DOCUMENTS_DIR");
}

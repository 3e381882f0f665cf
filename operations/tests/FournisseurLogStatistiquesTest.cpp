#include "operations/archive/FournisseurLogStatistiques.h"
#include "operations/archive/TraceurAsyncLogStatistiques.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace FournisseurLogStatistiquesTest {

class TJournalEssaiTransfert : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    Evenements.push_back(ACategories.at(0) + u"/" + IntToStr(AStatut) + u"/" + AMessage);
  }
  std::vector<String> Evenements;
};

// Encrypts nothing: the archive's format is tested elsewhere.
class TCertificatEssaiTransfert
    : public TImplemente<TObjetInterfacable, IGestionChiffrementAsymCertificatBasNiveau> {
public:
  TBytes ChiffrerAsym(const TBytes& ADonnees, TypeStrategieCertificatChiffrement, TBytes& AEmpreinte) override {
    if (Absent) throw Exception(u"Certificat manquant");
    AEmpreinte = TBytes(20, 1);
    return ADonnees;
  }
  TBytes DechiffrerAsym(const TBytes&, const TBytes&) override { return {}; }
  bool Absent = false;
};

class TFournisseurEssai : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques> {
public:
  TFournisseurEssai(String ANom, std::vector<String> AFichiers, bool AEchec = false)
      : FNom(std::move(ANom)), FFichiers(std::move(AFichiers)), FEchec(AEchec) {}
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override {
    EXPECT_EQ(ADeltaJour, 1);
    if (FEchec) throw Exception(u"liste illisible");
    return FFichiers;
  }
  String GetNomFournisseur() override { return FNom; }

private:
  String FNom;
  std::vector<String> FFichiers;
  bool FEchec;
};

TEST(ListeFournisseurLogStatistiques, EachProviderIsTransferredAndOnlyItsOwnLastErrorIsJournalled) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin();
  std::ofstream(d / "2024-03-06.log") << "a";
  std::ofstream(d / "2024-03-06.txt") << "b";
  TRef<TJournalEssaiTransfert> journal = Nouveau<TJournalEssaiTransfert>();
  TRef<TCertificatEssaiTransfert> certificat = Nouveau<TCertificatEssaiTransfert>();
  TRef<TListeFournisseurLogStatistiques> liste = Nouveau<TListeFournisseurLogStatistiques>(
      journal.Get(), certificat.Get(), u"Controller", TypeProduitQuorlin::PQL_VN, U(d.string()));
  liste->Ajouter(Nouveau<TFournisseurEssai>(u"Absent", std::vector<String>{U((d / "absent.log").string())}));
  liste->Ajouter(Nouveau<TFournisseurEssai>(u"Casse", std::vector<String>{}, true));
  liste->Ajouter(Nouveau<TFournisseurEssai>(
      u"Tcp", std::vector<String>{U((d / "2024-03-06.log").string()), U((d / "2024-03-06.txt").string())}));
  liste->TransfererLogJourPrecedentVers(U((d / "export").string()), 1);

  EXPECT_FALSE(fs::exists(d / "export" / "Controller" / "Absent"));
  EXPECT_FALSE(fs::exists(d / "export" / "Controller" / "Casse"));
  EXPECT_TRUE(fs::is_regular_file(d / "export" / "Controller" / "Tcp" / "2024-03-06.logs"));
  EXPECT_TRUE(fs::is_regular_file(d / "export" / "Controller" / "Tcp" / "2024-03-06.txts"));
  EXPECT_EQ(journal->Evenements, std::vector<String>{u"BASE/2/TransfererLogHier : liste illisible"});
  // Nothing of the transfer is left in the temporary folder.
  for (const auto& e : fs::directory_iterator(d))
    EXPECT_FALSE(e.path().filename().string().starts_with("archive-")) << e.path();

  certificat->Absent = true;
  journal->Evenements.clear();
  liste->Supprimer(liste->GetFournisseur(1).Get());
  liste->TransfererLogJourPrecedentVers(U((d / "export2").string()), 1);
  EXPECT_EQ(journal->Evenements, std::vector<String>{u"BASE/2/TransfererLogHier : Certificat manquant"});
  EXPECT_FALSE(fs::exists(d / "export2" / "Controller" / "Tcp" / "2024-03-06.logs"));
}

} // namespace FournisseurLogStatistiquesTest


namespace FournisseurLogStatistiquesTest {

TEST(TraceurAsyncLogStatistiques, ItsProviderAnswersThePreviousFileForAnyDayAndLeavesTheListWithIt) {
  TDossierTemporaire dossier;
  const fs::path d = dossier.Chemin() / "traces";
  fs::create_directories(d);
  std::ofstream(d / "2020-01-01.log") << "ancien\r\n";
  std::ofstream(d / "2020-01-02.log") << "veille\r\n";
  TRef<TListeFournisseurLogStatistiques> liste = Nouveau<TListeFournisseurLogStatistiques>(
      nullptr, nullptr, u"Controller", TypeProduitQuorlin::PQL_VN);
  {
    TypeOptionsTraceurAsync options;
    options.DelaiLotsMs = 1;
    TTraceurAsyncLogStatistiques traceur(U(d.string()) + u"/", 5, liste.Get(), u"InvocationsServicesBaseUTI",
                                         options);
    ASSERT_EQ(liste->GetNombre(), 1);
    TRef<IFournisseurLogStatistiques> f = liste->GetFournisseur(0);
    EXPECT_EQ(f->GetNomFournisseur(), u"InvocationsServicesBaseUTI");
    traceur.Tracer(u"ligne");
    for (int i = 0; i < 500 && f->GetFichiersJour(1).empty(); ++i) usleep(10000);
    for (int32_t delta : {0, 1, 7})
      EXPECT_EQ(f->GetFichiersJour(delta), std::vector<String>{U((d / "2020-01-02.log").string())}) << delta;
  }
  EXPECT_EQ(liste->GetNombre(), 0);
}

} // namespace FournisseurLogStatistiquesTest

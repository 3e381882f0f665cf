// The declaration and broadcast sockets of the local controllers, between
// two consoles of one user and the real controller: exactly one console
// hosts and the other joins as a client; when the host ends the other
// hosts, and a controller started then is seen, linked within seconds; a
// console that can neither host nor join tries to host again 5 s later
// (on a manual clock).
#include "console/core/GestionSignalementServeursAdministrables.h"

#include "application/GestionTraitementDiffere.h"
#include "common/foundation/DossierSpecial.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/tests/OutilsCommunication.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "tests/support/BancControleur.h"
#include "tests/support/PersistanceMemoire.h"
#include "console/core/tests/SessionsEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>

namespace QuorlinTest::GestionSignalementServeursTest {

using namespace Quorlin;
using namespace QuorlinTest::SessionsEssai;
using namespace ControleurEssai;
namespace fs = std::filesystem;
using TEtat = TGestionSignalementServeursAdministrables::TypeEtat;

namespace {

int64_t GHorloge = 0;
int64_t HorlogeEssai() { return GHorloge; }

// The console's identity, of the version of this build (the controller's).
TRef<IInformationApplication> InformationConsole() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, true, TypePaysDistribution::FRANCE,
      2));
}

} // namespace

class SignalementServeurs : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    fs::create_directories(Banc.Execution());
    FEnvironnement.Definir("XDG_RUNTIME_DIR", Banc.Execution().string());
    // The controller's own data folder: the console reads the declared
    // controllers there.
    FEnvironnement.DefinirDonnees(Banc.Etat().string());
    fs::permissions(Banc.Execution(), fs::perms::owner_all);
    File = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       static_cast<IGestionTraitementDiffere*>(File.Get()));
    Instanciateur =
        TRef<TInstanciateurEssai>(Nouveau<TInstanciateurEssai>(Console.Get(), File.Get(), Attente.Get()));
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Verrou = TRef<TVerrouillageAdminAS>(Nouveau<TVerrouillageAdminAS>(nullptr, Persistance.Get(), nullptr));
    Instanciateur->Verrouillage = Verrou.Get();
  }
  void TearDown() override {
    for (auto& g : Gestions) g->Terminer();
    Gestions.clear();
    Verrou = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    File->Arreter();
    File = nullptr;
    TEssaiIhm::TearDown();
  }
  String Prefixe() const {
    return TGestionAdministrationADistance::NomDossierDeclarationConsoles(Console.Get(), u"ADMINRODURUZIVA",
                                                                         Console->GetVersion());
  }
  // A console of this user: its manager of local controllers.
  TGestionServeursAdministres* Console_(TypeHorlogeTicks AHorloge = nullptr) {
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(Console.Get(), nullptr, nullptr));
    Gestions.push_back(TRef<TGestionServeursAdministres>(Nouveau<TGestionServeursAdministres>(
        Instanciateur.Get(), Prefixe(), 1, u"", u"", u"", u"", TypeInfosAdministrationADistance(), nullptr, File.Get(),
        Console.Get(), Attente.Get(), dossier.Get(), TUtilitaireInfoProtection::ConstruireInfoStd(Console.Get()).Get(),
        AHorloge)));
    Gestions.back()->DefinirEntiteInstanciateurServeurs(nullptr);
    return Gestions.back().Get();
  }
  // The queue and the links served until ACondition holds.
  bool Attendre(const std::function<bool()>& ACondition, int64_t ADelai = 20000) {
    return AttendreQue(
        Attente.Get(),
        [&] {
          File->Traiter(false);
          File->Traiter(true);
          return ACondition();
        },
        ADelai);
  }
  static TEtat Etat(TGestionServeursAdministres* AGestion) { return AGestion->GestionSignalement()->Etat(); }

  TBancControleur Banc;
  TEnvironnementEssai FEnvironnement;
  TRef<IInformationApplication> Console = InformationConsole();
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  TRef<TGestionTraitementDiffere> File;
  TRef<TInstanciateurEssai> Instanciateur;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TVerrouillageAdminAS> Verrou;
  std::vector<TRef<TGestionServeursAdministres>> Gestions;
};

TEST_F(SignalementServeurs, UnSeulHoteLAutreClientPuisReleve) {
  ASSERT_FALSE(ProgrammeControleur().empty()) << "the controller program is not known to this test";
  TGestionServeursAdministres* a = Console_();
  TGestionServeursAdministres* b = Console_();
  ASSERT_TRUE(Attendre([&] { return Etat(a) != TEtat::Attente && Etat(b) != TEtat::Attente; }));
  // Whichever came first hosts; the other joins it.
  if (Etat(b) == TEtat::Hote) std::swap(a, b);
  EXPECT_EQ(Etat(a), TEtat::Hote);
  EXPECT_EQ(Etat(b), TEtat::Client);
  EXPECT_EQ(a->GestionSignalement()->NomTubeDeclaration(),
            Prefixe() + u"\\" + IntToStr(int64_t(::geteuid())) + u"\\Declaration");
  // The sockets are where a controller of this user looks for them.
  const std::string socket = CheminSocketTubeNomme(a->GestionSignalement()->NomTubeDeclaration(), Banc.Execution());
  EXPECT_TRUE(fs::is_socket(socket)) << socket;

  // The host goes: the other one takes over.
  a->Terminer();
  ASSERT_TRUE(Attendre([&] { return Etat(b) == TEtat::Hote; }));

  // A controller started now declares itself to it, and its session links
  // within seconds.
  TExecution e;
  e = Banc.Lancer({"-svc"});
  ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, e.Pid)) << e.Texte();
  ASSERT_TRUE(Attendre([&] { return !b->GetServeurs().empty(); }, 30000))
      << "the controller's declaration did not come\n"
      << e.Texte();
  TGestionServeurAdministreSignale* s = b->GetServeurs().front();
  EXPECT_TRUE(s->EstLocal());
  EXPECT_TRUE(Attendre([&] { return s->GetEtat() >= ESA_Arrete; }, 5000)) << U8(s->DerniereErreur());
  ::kill(e.Pid, SIGTERM);
  EXPECT_EQ(TBancControleur::AttendreFin(e), 0) << e.Texte();
}

TEST_F(SignalementServeurs, NiHoteNiClientNouvelEssaiCinqSecondesPlusTard) {
  GHorloge = 1000;
  // The broadcast socket's name taken by a file nobody listens on.
  const String diffusion = Prefixe() + u"\\" + IntToStr(int64_t(::geteuid())) + u"\\Diffusion";
  const std::string chemin = CheminSocketTubeNomme(diffusion, Banc.Execution());
  fs::create_directories(fs::path(chemin).parent_path());
  fs::permissions(fs::path(chemin).parent_path(), fs::perms::owner_all);
  std::ofstream(chemin) << "occupé";
  TGestionServeursAdministres* g = Console_(&HorlogeEssai);
  // Hosting failed, joining too: a new attempt waits 5 s.
  ASSERT_TRUE(Attendre([&] { return g->GestionSignalement()->NombreTentatives() == 2; }, 10000))
      << g->GestionSignalement()->NombreTentatives() << " " << int(Etat(g));
  Attendre([] { return false; }, 200);
  EXPECT_EQ(g->GestionSignalement()->NombreTentatives(), 2);
  EXPECT_EQ(Etat(g), TEtat::Attente);
  EXPECT_TRUE(File->TraitementEnAttente());
  fs::remove(chemin);
  GHorloge += 4999;
  Attendre([] { return false; }, 200);
  EXPECT_EQ(g->GestionSignalement()->NombreTentatives(), 2) << "not before 5 s";
  GHorloge += 1;
  EXPECT_TRUE(Attendre([&] { return Etat(g) == TEtat::Hote; }, 5000))
      << g->GestionSignalement()->NombreTentatives() << " " << int(Etat(g));
}

} // namespace QuorlinTest::GestionSignalementServeursTest

#include "application/ApplicationInstallationHebergee.h"
#include "application/ParametresServiceWebAdmin.h"
#include "application/tests/ProcessusEnfantEssai.h"

#include <gtest/gtest.h>

#include <string>
#include "tests/support/PersistanceMemoire.h"

using namespace Quorlin;

namespace ApplicationInstallationHebergeeTest {
using ProcessusEnfantEssai::LancerEnfant;
using QuorlinTest::TPersistanceMemoire;

namespace {

// Says on the output what the run asked of the machine.
class THoteEssai : public TImplemente<TObjetInterfacable, IHoteInstallationService> {
  QL_CLASSE(THoteEssai, TObjetInterfacable)
public:
  THoteEssai(bool AAdministrateur, bool AInstalle) : FAdministrateur(AAdministrateur), FInstalle(AInstalle) {}
  bool EstAdministrateur() override { return FAdministrateur; }
  bool ServiceEstInstalle(const String&) override { return FInstalle; }
  bool InstallerService(IParametresServicesNT* AParametres, const String& ANomCompte) override {
    Dire("installer " + U8(AParametres->GetIdentifiant()) + " " + U8(ANomCompte));
    return true;
  }
  bool DemarrerService(const String& ANom, IAttente*) override {
    Dire("demarrer " + U8(ANom));
    return false;
  }
  bool DesinstallerService(const String& ANom) override {
    Dire("desinstaller " + U8(ANom));
    return true;
  }

private:
  static void Dire(const std::string& ALigne) {
    std::fputs((ALigne + "\n").c_str(), stdout);
    std::fflush(stdout);
  }
  bool FAdministrateur;
  bool FInstalle;
};

struct TResultat {
  std::string Sortie;
  int Statut;
};

using A = TypeActionInstallationHebergee;

// Runs the mode in a child; the web administration settings it leaves are
// printed after the run.
TResultat Executer(const String& ATexte, bool AAdministrateur, bool AInstalle,
                   TypeActionsInstallationHebergee AActions = {A::AIH_DemarrerServiceWindowsSiCreation}) {
  const auto r = LancerEnfant([&] {
    TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
    TRef<IParametresServicesNT> parametres(Nouveau<TParametresServiceNTStd>(
        nullptr, u"quorlin-essai", u"Essai", u"Service d'essai", u"/opt/quorlin/RoduruzivaVN", u"-svc",
        std::vector<String>{}, TypeLoginOffusque(), TypeMotDePasseOffusque()));
    TRef<IHoteInstallationService> hote(Nouveau<THoteEssai>(AAdministrateur, AInstalle));
    int code = 0;
    {
      TApplicationInstallationHebergee app(ATexte, nullptr, parametres.Get(), nullptr, u"ADMINRODURUZIVA", AActions,
                                           hote.Get(), persistance.Get());
      app.Execute();
      code = app.CodeSortie();
    }
    TRef<IGestionParametresServiceWebAdmin> admin(Nouveau<TParametresServiceWebAdmin>(persistance.Get()));
    std::printf("admin %d %d %s %d\n", admin->GetSecurise() ? 1 : 0, admin->GetPortTCP(),
                U8(admin->GetRacineURL()).c_str(), admin->GetAdministrable());
    return code;
  });
  return {r.Sortie, r.Statut};
}

TEST(ApplicationInstallationHebergee, SansDroitsRienNEstFait) {
  const TResultat r = Executer(u"", false, false);
  EXPECT_EQ(r.Statut, 2);
  EXPECT_NE(r.Sortie.find("Vous devez être un administrateur pour lancer l'application en mode installation hébergée"),
            std::string::npos)
      << r.Sortie;
  EXPECT_EQ(r.Sortie.find("installer"), std::string::npos) << r.Sortie;
  EXPECT_EQ(r.Sortie.find("admin 0 8081"), std::string::npos) << r.Sortie;
}

TEST(ApplicationInstallationHebergee, ActionsSelonLeTexteEtLaMachine) {
  struct Cas {
    const char* Nom;
    const char16_t* Texte;
    bool Installe;
    TypeActionsInstallationHebergee Actions;
    const char* Sortie;
  };
  const Cas cas[] = {
      {"texte vide: installe, démarre, port 8081", u"", false, {A::AIH_DemarrerServiceWindowsSiCreation},
       "installer quorlin-essai \ndemarrer quorlin-essai\nadmin 0 8081  1\n"},
      {"déjà installé: seulement démarré", u"CIHB3;GAIH_Installation;;;quorlin;;-1;;443;/adm;;", true,
       {A::AIH_DemarrerServiceWindowsSiCreation}, "demarrer quorlin-essai\nadmin 1 443 /adm 1\n"},
      {"installé sans démarrage, compte transmis", u"CIHB3;GAIH_Installation;;;quorlin;;0;;0;;;", false, {},
       "installer quorlin-essai quorlin\n"},
      {"désinstallation, port 0 laisse les réglages", u"CIHB3;GAIH_Desinstallation;;;;;-1;;0;/x;;", true,
       {A::AIH_DemarrerServiceWindowsSiCreation}, "desinstaller quorlin-essai\n"},
      {"aucune action de service", u"CIHB3;GAIH_Aucune;;;;;0;;0;;;", false,
       {A::AIH_DemarrerServiceWindowsSiCreation, A::AIH_SignalerPresenceAppAdmin}, ""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TResultat r = Executer(c.Texte, true, c.Installe, c.Actions);
    EXPECT_EQ(r.Statut, 0) << r.Sortie;
    // Untouched settings read back as the defaults.
    const std::string attendu = c.Sortie;
    const bool reglagesEcrits = attendu.find("admin ") != std::string::npos;
    if (reglagesEcrits) {
      EXPECT_EQ(r.Sortie, attendu);
    } else {
      ASSERT_EQ(r.Sortie.rfind(attendu, 0), 0u) << r.Sortie;
      EXPECT_EQ(r.Sortie.find(" 1\n", attendu.size()), std::string::npos) << "administrable set: " << r.Sortie;
    }
  }
}

} // namespace
} // namespace ApplicationInstallationHebergeeTest

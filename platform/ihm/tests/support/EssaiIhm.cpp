/*
 * Gives each interface test the same starting point: one offscreen application per process with
 * known fonts, a fixed screen and resolution, and a clock driven by hand. SetUp notes the forms
 * that already exist, and TearDown frees the ownerless ones that appeared since. The file also
 * runs a scenario of nested waits, in which each recorded pass posts the next step and the list of
 * passes shows how deep the waits were.
 */
#include "platform/ihm/tests/support/EssaiIhm.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Capture.h"
#include "platform/ihm/MetriquesSysteme.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// The Debian packages fonts-liberation2, fonts-crosextra-carlito and
// fonts-dejavu-core.
constexpr const char* KFichiersPolices[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Italic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationMono-Bold.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Regular.ttf",
    "/usr/share/fonts/truetype/crosextra/Carlito-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
};

// Refilled by each SetUp. The pointers are only compared, never followed, so a form freed during
// the test does no harm here.
std::vector<TCustomForm*> GFormesAvantEssai;

} // namespace

void AssurerApplicationIhm() {
  static bool fait = false;
  if (fait) return;
  // Qt reads these variables while its application starts, so they must be set before Initialize.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
  setenv("QT_NO_GLIB", "1", 1);
  if (!std::getenv("XDG_RUNTIME_DIR")) {
    // Qt wants a private runtime folder.
    static std::string dossier = std::filesystem::temp_directory_path() / ("quorlin-ihm-" + std::to_string(getuid()));
    std::filesystem::create_directories(dossier);
    // Replaces the permissions instead of adding to them: a folder left from an earlier run ends
    // up open to its owner alone.
    std::filesystem::permissions(dossier, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace);
    setenv("XDG_RUNTIME_DIR", dossier.c_str(), 1);
  }
  TApplication* application = Application ? Application : Nouveau<TApplication>(nullptr);
  application->Initialize();
  // A missing font throws before fait is set, so the next test tries again and fails too, rather
  // than drawing with substitute fonts.
  for (const char* f : KFichiersPolices)
    if (QFontDatabase::addApplicationFont(QString::fromUtf8(f)) < 0)
      throw std::runtime_error(std::string("font file missing or unreadable: ") + f +
                               " (packages fonts-liberation2, fonts-crosextra-carlito, fonts-dejavu-core)");
  fait = true;
}

void TEssaiIhm::SetUp() {
  AssurerApplicationIhm();
  FixerDPI(96);
  FixerEcran(1920, 1080);
  THorlogeIhm::PasserEnManuel();
  GFormesAvantEssai.clear();
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) GFormesAvantEssai.push_back(Screen->CustomForms(i));
}

void TEssaiIhm::TearDown() {
  // The forms are gathered first and freed afterwards, so Screen's list is not walked while forms
  // leave it. A form with an owner is left to that owner.
  std::vector<TCustomForm*> laissees;
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (std::find(GFormesAvantEssai.begin(), GFormesAvantEssai.end(), f) == GFormesAvantEssai.end() && !f->Owner())
      laissees.push_back(f);
  }
  for (TCustomForm* f : laissees) f->Free();
  Application->ProcessMessages();
  Application->SetMainForm(nullptr);
  Screen->SetCursor(crDefault);
  FixerDPI(96);
}

int ExecuterBouclePrincipale() { return QCoreApplication::exec(); }

void QuitterBouclePrincipale(int ACode) { QCoreApplication::exit(ACode); }

void TScenarioProfondeurs::Passage() {
  // Recorded before the next step is posted, so each pair shows the depth and the last step run at
  // that moment. Once the script is used up, passes are recorded but post nothing.
  FVus.emplace_back(Application->ProfondeurAttente(), FEtape);
  if (FSuivante < FScript.size()) TBoucle::DuThread().Poster(FScript[FSuivante++]);
}

std::vector<std::pair<int, int>> TScenarioProfondeurs::Executer() {
  FScript = {
      [this] { FEtape = 1; },
      [this] {
        // The step is set before waiting, because the passes made inside the wait record it. Step
        // 3 then runs within this wait and opens a second one, so the depth reaches 2.
        FEtape = 2;
        Application->AttendreQue([this] { return FFinA; });
      },
      [this] {
        FEtape = 3;
        Application->AttendreQue([this] { return FFinB; });
      },
      [this] { FEtape = 4; },
      [this] {
        // The inner wait is released first: the outer one cannot return while the inner one is
        // still on the stack above it.
        FEtape = 5;
        FFinB = true;
      },
      [this] {
        FEtape = 6;
        FFinA = true;
      },
      [this] {
        FEtape = 7;
        QuitterBouclePrincipale(0);
      },
  };
  // Should a step never come, the loop ends anyway and the passes say why.
  TBoucle& boucle = TBoucle::DuThread();
  const TBoucle::TIdentifiant garde = boucle.AjouterMinuterie(20000, [] { QuitterBouclePrincipale(1); });
  ExecuterBouclePrincipale();
  // A timer left behind would later quit a loop started by another test.
  boucle.SupprimerMinuterie(garde);
  return FVus;
}

std::vector<std::pair<int, int>> TScenarioProfondeurs::PassagesAttendus() {
  // Pairs of depth and step. {2, 5} is still at depth 2 because that pass comes after the inner
  // wait's condition is set but before the wait returns; {1, 6} shows the same for the outer wait.
  // Step 7 quits the loop, so no pass follows it.
  return {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 6}};
}

void TEssaiIhm::FixerDPI(int32_t ADpi) { Screen->SetPixelsPerInch(ADpi); }

void TEssaiIhm::FixerEcran(int32_t ALargeur, int32_t AHauteur) {
  Screen->FixerEcran(Rect(0, 0, ALargeur, AHauteur), Rect(0, 0, ALargeur, AHauteur));
  // Puts the pointer back in the corner, so a position left by one test does not carry into the
  // next.
  FixerPositionCurseur({0, 0});
}

// The qualifier selects the function in Quorlin rather than this one of the same name.
String ArbreControles(const TControl* ARacine) { return Quorlin::ArbreControles(ARacine); }

} // namespace QuorlinTest

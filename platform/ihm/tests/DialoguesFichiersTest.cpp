#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <filesystem>
#include <fstream>

namespace QuorlinTest::DialoguesFichiersTest {

using namespace Quorlin;
namespace fs = std::filesystem;

class DialoguesFichiers : public TEssaiIhm {};

// Qt's own dialog opens on the folder and name asked for, with the types
// given, and hands back what the user accepted.
TEST_F(DialoguesFichiers, TheDialogShowsWhatWasAskedAndGivesBackTheChoice) {
  const fs::path dossier = fs::temp_directory_path() / ("ql-dialogue-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  std::ofstream(dossier / "x.csv") << "1";
  TypeDemandeDialogueFichier d;
  d.Dossier = U(dossier.string()) + u"/";
  d.NomPropose = u"x.csv";
  d.Titre = u"Choisir";
  d.Types = {{u"Texte", u"*.txt"}, {u"Tableaux", u"*.csv;*.tsv"}};
  QString vu, titre;
  QStringList filtres;
  bool natif = true;
  QFileDialog::FileMode mode = QFileDialog::AnyFile;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) {
        vu = f->directory().absolutePath();
        titre = f->windowTitle();
        filtres = f->nameFilters();
        natif = !f->testOption(QFileDialog::DontUseNativeDialog);
        mode = f->fileMode();
        static_cast<QDialog*>(f)->accept();
      }
  });
  std::vector<String> choix;
  ASSERT_TRUE(ExecuterDialogueFichier(d, choix));
  EXPECT_EQ(vu.toStdString(), dossier.string());
  EXPECT_EQ(titre.toStdString(), "Choisir");
  EXPECT_EQ(filtres, QStringList({"Texte (*.txt)", "Tableaux (*.csv *.tsv)"}));
  EXPECT_FALSE(natif);
  EXPECT_EQ(mode, QFileDialog::ExistingFile);
  ASSERT_EQ(choix.size(), 1u);
  EXPECT_EQ(U8(choix[0]), (dossier / "x.csv").string());

  // Rejected: nothing chosen.
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) f->reject();
  });
  EXPECT_FALSE(ExecuterDialogueFichier(d, choix));
  EXPECT_TRUE(choix.empty());
  fs::remove_all(dossier);
}

} // namespace QuorlinTest::DialoguesFichiersTest

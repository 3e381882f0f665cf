#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/Langue.h"
#include "platform/ihm/TypesFichiers.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QAbstractProxyModel>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <map>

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

// What the dialog shown shows, read once it is up, then it is cancelled.
struct TDialogueVu {
  QString Dossier;
  QStringList Filtres;
  QStringList Textes;  // its labels and buttons
};
TDialogueVu LireDialogue(const TypeDemandeDialogueFichier& ADemande, bool AAccepter = false) {
  TDialogueVu vu;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) {
        vu.Dossier = f->directory().absolutePath();
        vu.Filtres = f->nameFilters();
        for (QLabel* l : f->findChildren<QLabel*>()) vu.Textes << l->text();
        for (QPushButton* b : f->findChildren<QPushButton*>()) vu.Textes << b->text();
        if (AAccepter) static_cast<QDialog*>(f)->accept();
        else f->reject();
      }
  });
  std::vector<String> choix;
  ExecuterDialogueFichier(ADemande, choix);
  return vu;
}

// Filters written by callers for the original dialogs, which showed the
// name alone, carry their masks in the name: the masks show once.  A name
// whose parentheses say something else keeps them.
TEST_F(DialoguesFichiers, EachFilterShowsItsMasksOnce) {
  TypeDemandeDialogueFichier d;
  d.Types = {{u"Fichier CSV (*.csv)", u"*.csv"},
             {u"Fichier texte ou CSV (*.txt;*.csv)", u"*.txt;*.csv"},
             {u"Tableur (Excel)", u"*.xls"},
             {u"Tous", u""}};
  EXPECT_EQ(LireDialogue(d).Filtres, QStringList({"Fichier CSV (*.csv)", "Fichier texte ou CSV (*.txt *.csv)",
                                                  "Tableur (Excel) (*.xls)", "Tous (*)"}));
}

// Kinds of files are named in French whatever the machine's locale, from
// their extension alone; a kind without a French name is named by its
// extension, as is an unknown one.
TEST_F(DialoguesFichiers, KindsOfFilesAreNamedInFrenchByTheirExtension) {
  struct TCas {
    const char16_t* Fichier;
    const char16_t* Type;
  } cas[] = {
      {u"notes.txt", u"Document texte brut"},
      {u"photo.PNG", u"Image PNG"},
      {u"Ruvuvere.profils", u"Fichier PROFILS"},
      {u"/dossier.v2/LISEZMOI", u"Fichier"},
      {u".cache", u"Fichier"},
  };
  for (const TCas& c : cas) EXPECT_EQ(U8(NomTypeDuFichier(c.Fichier)), U8(c.Type)) << U8(c.Fichier);
}

// In the dialog, a file of one of the caller's filters is of that filter's
// kind, whatever its content looks like to Qt (a users file was "image
// TGA"); another file is of its extension's kind.
TEST_F(DialoguesFichiers, TheTypeColumnNamesTheCallersKinds) {
  const fs::path dossier = fs::temp_directory_path() / ("ql-dialogue-types-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  // The first bytes of a TGA picture's header.
  std::ofstream(dossier / "Ruvuvere.profils", std::ios::binary) << std::string("\0\0\x02\0\0\0\0\0", 8);
  std::ofstream(dossier / "notes.txt") << "1";
  TypeDemandeDialogueFichier d;
  d.Dossier = U(dossier.string()) + u"/";
  d.Types = {{u"Fichier utilisateurs", u"*.Profils"}, {u"Tous les fichiers (*.*)", u"*.*"}};
  std::map<std::string, std::string> types;
  QTimer::singleShot(0, [&] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) {
        auto* proxy = qobject_cast<QAbstractProxyModel*>(f->proxyModel());
        auto* fichiers = proxy ? qobject_cast<QFileSystemModel*>(proxy->sourceModel()) : nullptr;
        if (fichiers)
          for (const char* nom : {"Ruvuvere.profils", "notes.txt"}) {
            const QModelIndex source = fichiers->index(QString::fromStdString((dossier / nom).string()), 2);
            types[nom] = proxy->mapFromSource(source).data().toString().toStdString();
          }
        f->reject();
      }
  });
  std::vector<String> choix;
  ExecuterDialogueFichier(d, choix);
  EXPECT_EQ(types["Ruvuvere.profils"], "Fichier utilisateurs");
  EXPECT_EQ(types["notes.txt"], "Document texte brut");
  fs::remove_all(dossier);
}

// A dialog asked for no folder (or for one that is gone) opens in the
// user's home, then in the last folder a dialog was confirmed in; never in
// the process's current folder.
TEST_F(DialoguesFichiers, WithoutAFolderTheDialogOpensAtHomeThenWhereTheUserLastChose) {
  const fs::path dossier = fs::temp_directory_path() / ("ql-dernier-" + std::to_string(::getpid()));
  fs::create_directories(dossier);
  std::ofstream(dossier / "a.csv") << "1";
  const fs::path courant = fs::current_path();
  fs::current_path("/");
  TypeDemandeDialogueFichier d;
  d.Dossier = u"/nulle/part/";
  EXPECT_EQ(LireDialogue(d).Dossier, QDir::homePath());
  TypeDemandeDialogueFichier ici;
  ici.Dossier = U(dossier.string());
  ici.NomPropose = u"a.csv";
  EXPECT_EQ(LireDialogue(ici, true).Dossier.toStdString(), dossier.string());
  EXPECT_EQ(LireDialogue(TypeDemandeDialogueFichier{}).Dossier.toStdString(), dossier.string());
  fs::current_path(courant);
  fs::remove_all(dossier);
}

// The interface's language, whatever the environment's locale (here C, as
// on a server with no French locale installed): Qt's own dialog speaks it,
// and dates and numbers follow its conventions.
TEST_F(DialoguesFichiers, TheInterfaceLanguageRulesOverTheMachinesLocale) {
  const char* lang = std::getenv("LANG");
  const std::string ancienne = lang ? lang : "";
  ::setenv("LANG", "C.UTF-8", 1);
  ::unsetenv("LC_ALL");
  ForcerLocaleFormats(u"");
  EXPECT_EQ(FormatsLocaux().SeparateurDecimal, u'.') << "the C locale's conventions";
  String manquant;
  ASSERT_TRUE(DefinirLangueInterface(u"fr_FR", &manquant))
      << U8(manquant) << ": install the Debian package qt6-translations-l10n (scripts/setup.sh)";
  EXPECT_EQ(LangueInterface(), u"fr_FR");
  EXPECT_EQ(FormatsLocaux().FormatDateCourte, u"dd/MM/y");
  EXPECT_EQ(FormatsLocaux().SeparateurDecimal, u',');
  EXPECT_EQ(FormatsLocaux().NomsMoisLongs[11], u"décembre");
  const QStringList textes = LireDialogue(TypeDemandeDialogueFichier{}).Textes;
  EXPECT_TRUE(textes.contains("Annuler")) << textes.join('|').toStdString();
  EXPECT_TRUE(textes.contains("Voir dans :") || textes.contains("Chercher dans :")) << textes.join('|').toStdString();
  EXPECT_FALSE(textes.contains("Cancel")) << textes.join('|').toStdString();
  // English needs no translation: Qt's own texts.
  ASSERT_TRUE(DefinirLangueInterface(u"en_US"));
  EXPECT_TRUE(LireDialogue(TypeDemandeDialogueFichier{}).Textes.contains("Cancel"));
  DefinirLangueInterface(u"");
  ForcerLocaleFormats(u"");
  if (lang) ::setenv("LANG", ancienne.c_str(), 1);
  else ::unsetenv("LANG");
}

// The side pane's places, the home folder's long name among them, show
// whole beside the file list at either resolution: each entry's text and
// icon inside the pane.
TEST_F(DialoguesFichiers, TheSidePaneShowsItsPlacesWhole) {
  const char* maison = std::getenv("HOME");
  const std::string ancienne = maison ? maison : "";
  const fs::path longue =
      fs::temp_directory_path() / ("administrateur.lycée-" + std::to_string(::getpid()));
  fs::create_directories(longue);
  ::setenv("HOME", longue.c_str(), 1);
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    QStringList coupees, vues;
    QTimer::singleShot(0, [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<QFileDialog*>(w); f && f->isVisible()) {
          auto* raccourcis = f->findChild<QListView*>(QStringLiteral("sidebar"));
          if (raccourcis && raccourcis->model()) {
            const QFontMetrics metriques(raccourcis->font());
            const int place = raccourcis->viewport()->width();
            for (int ligne = 0; ligne < raccourcis->model()->rowCount(); ++ligne) {
              const QString texte = raccourcis->model()->index(ligne, 0).data(Qt::DisplayRole).toString();
              vues << texte;
              if (metriques.horizontalAdvance(texte) + raccourcis->iconSize().width() > place) coupees << texte;
            }
          }
          f->reject();
        }
    });
    std::vector<String> choix;
    ExecuterDialogueFichier(TypeDemandeDialogueFichier{}, choix);
    EXPECT_TRUE(vues.contains(QString::fromStdString(longue.filename().string()))) << vues.join('|').toStdString();
    EXPECT_TRUE(coupees.isEmpty()) << coupees.join('|').toStdString();
  }
  FixerDPI(96);
  if (maison) ::setenv("HOME", ancienne.c_str(), 1);
  else ::unsetenv("HOME");
  fs::remove_all(longue);
}

} // namespace QuorlinTest::DialoguesFichiersTest

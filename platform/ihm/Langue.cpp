#include "platform/ihm/Langue.h"

#include "platform/regional/FormatsLocaux.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <memory>

namespace Quorlin {

namespace {

// The few texts of Qt's dialogs that its French translation lacks (the file
// list's type of a folder).  Asked before Qt's translation, it answers only
// those and leaves every other text to it.
class TComplementsQtFrancais : public QTranslator {
public:
  bool isEmpty() const override { return false; }
  QString translate(const char* AContexte, const char* ATexte, const char*, int) const override {
    static const struct {
      const char* Contexte;
      const char* Texte;
      const char* Traduction;
    } complements[] = {{"QAbstractFileIconProvider", "Folder", "Dossier"}};
    for (const auto& c : complements)
      if (AContexte && ATexte && std::strcmp(AContexte, c.Contexte) == 0 && std::strcmp(ATexte, c.Texte) == 0)
        return QString::fromUtf8(c.Traduction);
    return QString();
  }
};

std::unique_ptr<QTranslator> GTraducteurQt;
std::unique_ptr<QTranslator> GComplementsQt;
String GLangueInterface;

} // namespace

bool DefinirLangueInterface(const String& ANomLocale, String* AManquant) {
  GLangueInterface = ANomLocale;
  ForcerLocaleFormats(ANomLocale);
  const QLocale locale(QString::fromUtf16(ANomLocale.data(), qsizetype(ANomLocale.size())));
  // What Qt formats by its default locale follows too (its file list's
  // dates and sizes follow the system's, read from the environment).
  QLocale::setDefault(locale);
  for (std::unique_ptr<QTranslator>* t : {&GComplementsQt, &GTraducteurQt})
    if (*t) {
      QCoreApplication::removeTranslator(t->get());
      t->reset();
    }
  if (locale.language() == QLocale::English || locale.language() == QLocale::C) return true;
  const QString dossier = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
  auto traducteur = std::make_unique<QTranslator>();
  // "qtbase" holds the widgets' texts: the file dialog's among them.
  if (!traducteur->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), dossier)) {
    if (AManquant)
      *AManquant = QDir(dossier).filePath(QStringLiteral("qtbase_") + locale.name() + QStringLiteral(".qm")).toStdU16String();
    return false;
  }
  if (QCoreApplication::instance()) QCoreApplication::installTranslator(traducteur.get());
  GTraducteurQt = std::move(traducteur);
  if (locale.language() == QLocale::French) {
    // Installed last: Qt asks it first.
    GComplementsQt = std::make_unique<TComplementsQtFrancais>();
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(GComplementsQt.get());
  }
  return true;
}

String LangueInterface() { return GLangueInterface; }

} // namespace Quorlin

#include "platform/ihm/Langue.h"

#include "platform/regional/FormatsLocaux.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <memory>

namespace Quorlin {

namespace {

std::unique_ptr<QTranslator> GTraducteurQt;
String GLangueInterface;

} // namespace

bool DefinirLangueInterface(const String& ANomLocale, String* AManquant) {
  GLangueInterface = ANomLocale;
  ForcerLocaleFormats(ANomLocale);
  const QLocale locale(QString::fromUtf16(ANomLocale.data(), qsizetype(ANomLocale.size())));
  // What Qt formats by its default locale follows too (its file list's
  // dates and sizes follow the system's, read from the environment).
  QLocale::setDefault(locale);
  if (GTraducteurQt) {
    QCoreApplication::removeTranslator(GTraducteurQt.get());
    GTraducteurQt.reset();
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
  return true;
}

String LangueInterface() { return GLangueInterface; }

} // namespace Quorlin

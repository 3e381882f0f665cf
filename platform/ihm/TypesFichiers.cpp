/*
 * Turns a file name into the text that names its kind. NomTypeDuFichier cuts out the extension,
 * InfosTypeFichier looks it up in Qt's MIME database, and TypeFichierSansDescription builds a name
 * when that fails. The lookup briefly changes Qt's default locale, which the whole process shares.
 */
#include "platform/ihm/TypesFichiers.h"

#include "platform/ihm/Langue.h"

#include <QLocale>
#include <QMimeDatabase>

namespace Quorlin {

namespace {

QString EnQt(const String& A) { return QString::fromUtf16(A.data(), qsizetype(A.size())); }
String DeQt(const QString& A) { return String(reinterpret_cast<const char16_t*>(A.utf16()), size_t(A.size())); }

// The type's comment in a language: Qt reads it in its default locale's.
QString CommentaireDans(const QMimeType& AType, const QLocale& ALangue) {
  // A default-built QLocale is a copy of the current default, kept so that it can be put back
  // after the reading.
  const QLocale avant;
  if (avant == ALangue) return AType.comment();
  QLocale::setDefault(ALangue);
  const QString commentaire = AType.comment();
  QLocale::setDefault(avant);
  return commentaire;
}

} // namespace

bool InfosTypeFichier(const String& AExtension, TypeInfosTypeFichier& AInfos) {
  if (AExtension.empty()) return false;
  static const QMimeDatabase base;
  // The extension needs its dot: ".txt" is looked up as "x.txt". MatchExtension goes by the name
  // alone, so no such file has to exist.
  const QMimeType type = base.mimeTypeForFile(QStringLiteral("x") + EnQt(AExtension), QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return false;
  const String langue = LangueInterface();
  const QLocale interface(langue.empty() ? QStringLiteral("fr_FR") : EnQt(langue));
  QString description = CommentaireDans(type, interface);
  // Without a text of its own the language gets the English one: none.
  if (interface.language() != QLocale::English &&
      description == CommentaireDans(type, QLocale(QLocale::English, QLocale::UnitedStates)))
    return false;
  if (description.isEmpty()) return false;
  description[0] = description[0].toUpper();
  AInfos.Description = DeQt(description);
  AInfos.NomIcone = DeQt(type.iconName());
  return true;
}

String TypeFichierSansDescription(const String& AExtension) {
  // Drops the first character when there is a dot, so ".profils" and "profils" both give "Fichier
  // PROFILS".
  const QString extension = EnQt(AExtension).mid(AExtension.rfind(u'.') == String::npos ? 0 : 1);
  if (extension.isEmpty()) return u"Fichier";
  return u"Fichier " + DeQt(extension.toUpper());
}

String NomTypeDuFichier(const String& ANomFichier) {
  const size_t point = ANomFichier.rfind(u'.');
  const size_t barre = ANomFichier.find_last_of(u"/\\");
  // A leading dot names a hidden file, not its kind.
  const bool avecExtension =
      point != String::npos && point > 0 && (barre == String::npos || point > barre + 1);
  // The last dot counts: "a.tar.gz" gives ".gz", while "dossier.d/notes" and "dossier/.cache" give
  // an empty extension and so "Fichier".
  const String extension = avecExtension ? ANomFichier.substr(point) : String();
  TypeInfosTypeFichier infos;
  if (InfosTypeFichier(extension, infos)) return infos.Description;
  return TypeFichierSansDescription(extension);
}

} // namespace Quorlin

#include "platform/ihm/TypesFichiers.h"

#include <QMimeDatabase>

namespace Quorlin {

namespace {
QString EnQt(const String& A) { return QString::fromUtf16(A.data(), qsizetype(A.size())); }
String DeQt(const QString& A) { return String(reinterpret_cast<const char16_t*>(A.utf16()), size_t(A.size())); }
} // namespace

bool InfosTypeFichier(const String& AExtension, TypeInfosTypeFichier& AInfos) {
  if (AExtension.empty()) return false;
  static const QMimeDatabase base;
  const QMimeType type = base.mimeTypeForFile(QStringLiteral("x") + EnQt(AExtension), QMimeDatabase::MatchExtension);
  if (!type.isValid() || type.isDefault()) return false;
  AInfos.Description = DeQt(type.comment());
  AInfos.NomIcone = DeQt(type.iconName());
  return true;
}

} // namespace Quorlin

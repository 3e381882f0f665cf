/*
 * Hands font bytes to Qt's application font database and gives out handles for them, calling
 * PolicesChangees() when a font is added or withdrawn.
 */
#include "platform/ihm/Polices.h"

#include "platform/ihm/Interne.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>

namespace Quorlin {

uintptr_t AjouterPoliceMemoire(const uint8_t* AOctets, size_t ATaille) {
  if (!AOctets || ATaille == 0 || !QGuiApplication::instance()) return 0;
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray(reinterpret_cast<const char*>(AOctets), qsizetype(ATaille)));
  if (id < 0) return 0;
  PolicesChangees();
  // Qt numbers fonts from 0, which here means failure, so the handle is the id plus one: id 0
  // becomes 1, and the functions below subtract it again.
  return uintptr_t(id) + 1;
}

void RetirerPoliceMemoire(uintptr_t AHandle) {
  if (AHandle == 0 || !QGuiApplication::instance()) return;
  if (QFontDatabase::removeApplicationFont(int(AHandle - 1))) PolicesChangees();
}

std::vector<String> FamillesPoliceMemoire(uintptr_t AHandle) {
  std::vector<String> familles;
  if (AHandle == 0 || !QGuiApplication::instance()) return familles;
  for (const QString& f : QFontDatabase::applicationFontFamilies(int(AHandle - 1))) familles.push_back(f.toStdU16String());
  return familles;
}

} // namespace Quorlin

#include "platform/ihm/PressePapiers.h"

#include <QApplication>
#include <QClipboard>

namespace Quorlin {

String TextePressePapiers() { return QApplication::clipboard()->text().toStdU16String(); }

void FixerTextePressePapiers(const String& ATexte) {
  QApplication::clipboard()->setText(QString::fromStdU16String(ATexte));
}

} // namespace Quorlin

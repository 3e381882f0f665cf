/*
 * Reads and writes text and pictures on Qt's clipboard, and puts secrets there for a limited time.
 * A secret goes out with a marker beside its text, while a copy of it stays in one shared record
 * with a timer. When the timer fires, the clipboard is emptied if it still holds that marked text,
 * and the copy is overwritten in either case.
 */
#include "platform/ihm/PressePapiers.h"

#include "platform/ihm/MinuterieFenetre.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include <memory>

namespace Quorlin {

namespace {

constexpr char MimeMarqueSecret[] = "x-kde-passwordManagerHint";

// The pending clearing: the secret is kept only to tell whether the
// clipboard still holds it.
struct TEffacementSecret {
  String Secret;
  std::unique_ptr<TMinuterieFenetre> Minuterie;
};

TEffacementSecret& EffacementSecret() {
  // Never freed: a timer must not outlive the application at exit.
  static auto* e = new TEffacementSecret;
  return *e;
}

void EffacerSecretEnAttente() {
  TEffacementSecret& e = EffacementSecret();
  // Stopped on its first tick, so one delay gives one clearing.
  if (e.Minuterie) e.Minuterie->Arreter();
  // Both tests are needed: the same text copied again by the user carries no marker, and a
  // different marked secret has another text.
  if (TextePressePapiers() == e.Secret && PressePapiersMarqueSecret()) QApplication::clipboard()->clear();
  std::fill(e.Secret.begin(), e.Secret.end(), u'\0');
  e.Secret.clear();
}

} // namespace

String TextePressePapiers() { return QApplication::clipboard()->text().toStdU16String(); }

void FixerTextePressePapiers(const String& ATexte) {
  QApplication::clipboard()->setText(QString::fromStdU16String(ATexte));
}

void FixerSecretPressePapiers(const String& ASecret, uint32_t AEffacementMs) {
  // The clipboard takes ownership of this object in setMimeData(), so it is not deleted here.
  auto* donnees = new QMimeData;
  donnees->setText(QString::fromStdU16String(ASecret));
  donnees->setData(MimeMarqueSecret, QByteArrayLiteral("secret"));
  QApplication::clipboard()->setMimeData(donnees);
  TEffacementSecret& e = EffacementSecret();
  e.Secret = ASecret;
  // Made with the first secret and used again for later ones.
  if (!e.Minuterie) e.Minuterie = std::make_unique<TMinuterieFenetre>(&EffacerSecretEnAttente);
  e.Minuterie->Demarrer(AEffacementMs);
}

bool PressePapiersMarqueSecret() {
  const QMimeData* donnees = QApplication::clipboard()->mimeData();
  return donnees && donnees->data(MimeMarqueSecret) == QByteArrayLiteral("secret");
}

TBytes ImagePngPressePapiers() {
  const QImage image = QApplication::clipboard()->image();
  if (image.isNull()) return {};
  QByteArray png;
  QBuffer tampon(&png);
  tampon.open(QIODevice::WriteOnly);
  if (!image.save(&tampon, "PNG")) return {};
  return TBytes(png.begin(), png.end());
}

bool FixerImagePressePapiers(const TBytes& AImage) {
  QImage image;
  if (!image.loadFromData(AImage.data(), static_cast<int>(AImage.size()))) return false;
  QApplication::clipboard()->setImage(image);
  return true;
}

} // namespace Quorlin

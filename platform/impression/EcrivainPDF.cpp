/*
 * Turns recorded pages into a PDF held in memory, then hands the bytes to Qpdf::Reecrire with the
 * producer, the author and the rights. Commencer comes first, then AjouterPage for each page, then
 * Terminer. One painter stays active over the whole document and draws through the writer into a
 * buffer over Octets.
 */
#include "platform/impression/EcrivainPDF.h"

#include "platform/crypto/Crypto.h"
#include "platform/impression/Interne.h"
#include "platform/rtl/Exception.h"

#include <QBuffer>
#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <optional>
#include <utility>
#include <string>

namespace Quorlin {

// Each member uses the one above it, so they are declared in that order and destroyed in reverse.
struct TEcrivainPDF::TEtat {
  QByteArray Octets;
  std::optional<QBuffer> Tampon;
  std::optional<QPdfWriter> Ecrivain;
  std::optional<QPainter> Peintre;

  // The painter ends first, because that is when the writer puts the end of the file into the
  // buffer. Octets is complete only after this call, and calling it twice does no harm.
  void Fermer() {
    if (Peintre && Peintre->isActive()) Peintre->end();
    Peintre.reset();
    Ecrivain.reset();
    Tampon.reset();
  }
};

namespace {

std::string Utf8(const String& A) { return ChaineVersUtf8(A); }

QPageLayout MiseEnPage(TSize ATaille) {
  // Explicit width and height: a landscape page is a sheet wider than high.
  const QPageSize format(QSizeF(ATaille.cx / 10.0, ATaille.cy / 10.0), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
  return QPageLayout(format, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// Two hexadecimal digits a byte, high half first: 0xA7 gives "a7", and 32 bytes give 64
// characters.
std::string MotDePasseProprietaire() {
  uint8_t octets[KOctetsMotDePasseProprietaire];
  RemplirAleatoireCrypto(octets, sizeof octets);
  static const char KHex[] = "0123456789abcdef";
  std::string s;
  for (uint8_t o : octets) {
    s += KHex[o >> 4];
    s += KHex[o & 15];
  }
  return s;
}

} // namespace

TEcrivainPDF::TEcrivainPDF() : F(std::make_unique<TEtat>()) {}

TEcrivainPDF::~TEcrivainPDF() { F->Fermer(); }

void TEcrivainPDF::Commencer() {
  F->Fermer();
  F->Octets.clear();
  F->Tampon.emplace(&F->Octets);
  F->Tampon->open(QIODevice::WriteOnly);
  F->Ecrivain.emplace(&*F->Tampon);
  F->Ecrivain->setCreator(QString::fromStdString(Utf8(FProducteur)));
  FNombrePages = 0;
}

void TEcrivainPDF::AjouterPage(const TMetafile& AMetafile, TSize ATaille, int32_t ADegres) {
  if (!F->Ecrivain) throw Exception(u"Aucun document PDF commencé");
  QPdfWriter& e = *F->Ecrivain;
  const int resolution = AMetafile.Resolution().cy > 0 ? AMetafile.Resolution().cy : 600;
  // The resolution is fixed by the first page; later pages are scaled to it through
  // e.resolution().
  if (FNombrePages == 0) {
    e.setResolution(resolution);
    e.setPageLayout(MiseEnPage(ATaille));
    F->Peintre.emplace();
    if (!F->Peintre->begin(&e)) throw Exception(u"Écriture du document PDF impossible");
  } else {
    // The layout must be set before newPage, as it applies to the page that newPage begins.
    e.setPageLayout(MiseEnPage(ATaille));
    e.newPage();
  }
  // Counted before the test below: an empty metafile still leaves a blank sheet.
  ++FNombrePages;
  if (AMetafile.Empty() || AMetafile.Width() <= 0 || AMetafile.Height() <= 0) return;
  QPainter& p = *F->Peintre;
  p.save();
  // The sheet in the writer's pixels, the page stretched over it.
  double largeur = ATaille.cx / 254.0 * e.resolution();
  double hauteur = ATaille.cy / 254.0 * e.resolution();
  // A turned page: its top left corner brought back onto the sheet, its
  // width along the sheet's height.
  if (ADegres == 90) {
    // The page's top left corner goes to the sheet's top right and its width runs downwards: a
    // point (x, y) lands at (largeur - y, x).
    p.translate(largeur, 0);
    p.rotate(90);
    std::swap(largeur, hauteur);
  } else if (ADegres == -90) {
    // Here the corner goes to the sheet's bottom left and the width runs upwards: (x, y) lands at
    // (y, hauteur - x).
    p.translate(0, hauteur);
    p.rotate(-90);
    std::swap(largeur, hauteur);
  }
  RejouerMetafile(p, AMetafile, largeur / AMetafile.Width(), hauteur / AMetafile.Height());
  p.restore();
}

TBytes TEcrivainPDF::Terminer(const TProtectionPDF& AProtection) {
  if (!F->Ecrivain) throw Exception(u"Aucun document PDF commencé");
  if (FNombrePages == 0) {
    // A document needs a page: an empty sheet rather than no file at all.
    F->Peintre.emplace();
    F->Peintre->begin(&*F->Ecrivain);
  }
  F->Fermer();
  const QByteArray brut = std::move(F->Octets);
  // The state is cleared before the rewriting, so the writer is back to having no document even if
  // that raises.
  F->Octets = QByteArray();
  FNombrePages = 0;

  Qpdf::TDroits droits;
  droits.Chiffrer = AProtection.Chiffrer;
  if (droits.Chiffrer) {
    droits.MotDePasseUtilisateur = Utf8(AProtection.MotDePasseUtilisateur);
    droits.MotDePasseProprietaire = MotDePasseProprietaire();
    // Copies only the permissions shared by both types, leaving the passwords set above.
    static_cast<TPermissionsPDF&>(droits) = AProtection;
  }
  try {
    return Qpdf::Reecrire(brut.constData(), size_t(brut.size()), Utf8(FProducteur), Utf8(FAuteur), droits);
  } catch (const std::exception& e) {
    throw Exception(u"Protection du document PDF impossible : " + U(e.what()));
  }
}

} // namespace Quorlin

/*
 * Brings two pictures to one pixel format, counts the pixels that are off, and turns the counts
 * into a test verdict. ConformeAReference uses the other steps in order: it converts the drawn
 * picture, then either writes it as the reference or loads the stored one, compares, and on
 * failure saves pictures to look at. The same Ecart test feeds the counts and the red pixels of
 * the difference picture, so the two agree. Nothing is kept between calls; the environment is read
 * again each time.
 */
#include "platform/ihm/tests/support/ComparaisonImages.h"

#include "platform/ihm/Capture.h"
#include "platform/ihm/Interne.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// Comparer reads the rows as 32-bit QRgb values, which holds only once the picture is in this
// format.
QImage EnARGB(const TBitmap& A) { return TAccesCanvas::Image(A).convertToFormat(QImage::Format_ARGB32); }

QString CheminQt(const std::filesystem::path& A) { return QString::fromStdString(A.string()); }

// Channels are judged one by one and a gap of exactly 24 passes: red 100 against 124 is the same,
// 100 against 125 is off.
bool Ecart(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) > 24 || std::abs(qGreen(a) - qGreen(b)) > 24 ||
         std::abs(qBlue(a) - qBlue(b)) > 24 || std::abs(qAlpha(a) - qAlpha(b)) > 24;
}

// Both pictures must already be ARGB32. With different sizes the counts stay at zero, so a caller
// has to look at MemeTaille before reading them.
TEcartImages Comparer(const QImage& A, const QImage& B) {
  TEcartImages e;
  e.MemeTaille = A.size() == B.size();
  if (!e.MemeTaille) return e;
  e.Total = int64_t(A.width()) * A.height();
  const int32_t cote = TEcartImages::CoteBloc;
  // Rounded up so that the narrower squares at the right edge have a counter too: a width of 40
  // gives (40 + 15) / 16 = 3 columns, the last one 8 pixels wide. The rows are rounded the same
  // way.
  const int32_t colonnes = (A.width() + cote - 1) / cote;
  std::vector<int64_t> blocs(size_t(colonnes) * size_t((A.height() + cote - 1) / cote), 0);
  for (int y = 0; y < A.height(); ++y) {
    const QRgb* la = reinterpret_cast<const QRgb*>(A.constScanLine(y));
    const QRgb* lb = reinterpret_cast<const QRgb*>(B.constScanLine(y));
    for (int x = 0; x < A.width(); ++x)
      if (Ecart(la[x], lb[x])) {
        ++e.PixelsDifferents;
        // Squares are stored row after row: with 3 columns, pixel (20, 35) falls in row 2, column
        // 1, so in counter 2 * 3 + 1 = 7.
        const size_t b = size_t(y / cote) * size_t(colonnes) + size_t(x / cote);
        // Strictly greater, so on a tie the square that reached the count first stays the worst
        // one. The integer division then gives its corner: x = 20 becomes 16.
        if (++blocs[b] > e.PireBloc) {
          e.PireBloc = blocs[b];
          e.XPireBloc = x / cote * cote;
          e.YPireBloc = y / cote * cote;
        }
      }
  }
  return e;
}

} // namespace

std::unique_ptr<TBitmap> Capturer(TWinControl* AControle) { return CapturerControle(AControle); }

TEcartImages ComparerImages(const TBitmap& A, const TBitmap& B) { return Comparer(EnARGB(A), EnARGB(B)); }

TRect BoiteEncre(const TBitmap& AImage, TColor AFond) {
  // Starts inside out, so the first ink pixel sets all four sides. Right and bottom lie one past
  // the ink: a lone pixel at (3, 5) gives {3, 5, 4, 6}.
  TRect r{AImage.Width(), AImage.Height(), 0, 0};
  for (int32_t y = 0; y < AImage.Height(); ++y)
    for (int32_t x = 0; x < AImage.Width(); ++x)
      if (AImage.Pixel(x, y) != AFond)
        r = {std::min(r.Left, x), std::min(r.Top, y), std::max(r.Right, x + 1), std::max(r.Bottom, y + 1)};
  // Without ink the box is still inside out; callers get a zero rectangle instead of those
  // starting values.
  return r.IsEmpty() ? TRect{} : r;
}

std::filesystem::path DossierReferences() {
  namespace fs = std::filesystem;
  if (const char* donnees = std::getenv("QUORLIN_TEST_DATA")) return fs::path(donnees) / "references";
  // Run by hand rather than by CTest: the test data of the source folder
  // that the executable's folder stands for in the build tree.
  std::error_code e;
  const fs::path executable = fs::weakly_canonical("/proc/self/exe", e);
  if (!e) {
    const fs::path construction = fs::weakly_canonical(QUORLIN_DOSSIER_CONSTRUCTION, e);
    // A program in the build folder's platform/ihm gives "platform/ihm", which is then looked up
    // under the sources. One outside the build folder gives a path beginning with "..", and the
    // folder relative to the working directory is used instead.
    const fs::path relatif = executable.parent_path().lexically_relative(construction);
    if (!e && !relatif.empty() && *relatif.begin() != "..")
      return fs::path(QUORLIN_DOSSIER_SOURCES) / relatif / "tests" / "data" / "references";
  }
  return fs::path("tests") / "data" / "references";
}

::testing::AssertionResult ConformeAReference(const TBitmap& AImage, const std::filesystem::path& AReference) {
  const QImage actuelle = EnARGB(AImage);
  const char* regenerer = std::getenv("QUORLIN_REGENERER_REFERENCES");
  // Only the exact value "1" rewrites the references; any other value compares as usual.
  if (regenerer && std::strcmp(regenerer, "1") == 0) {
    // Saving a picture does not create folders, so a new test's reference folder is made first.
    std::filesystem::create_directories(AReference.parent_path());
    if (!actuelle.save(CheminQt(AReference), "PNG"))
      return ::testing::AssertionFailure() << "cannot write " << AReference;
    return ::testing::AssertionSuccess() << "written again: " << AReference;
  }
  QImage reference;
  if (!reference.load(CheminQt(AReference)))
    return ::testing::AssertionFailure() << "no reference picture " << AReference
                                         << " (QUORLIN_REGENERER_REFERENCES=1 writes it)";
  // A PNG may load in another pixel format, and Comparer would misread its rows without this
  // conversion.
  reference = reference.convertToFormat(QImage::Format_ARGB32);
  const TEcartImages e = Comparer(actuelle, reference);
  if (e.Tolere()) return ::testing::AssertionSuccess();
  // What was drawn, and where it differs (red) over a pale copy.
  const std::filesystem::path dossier = std::filesystem::current_path() / "echecs-references";
  std::filesystem::create_directories(dossier);
  const std::string nom = AReference.stem().string();
  const std::filesystem::path cheminActuel = dossier / (nom + ".actuel.png");
  const std::filesystem::path cheminEcart = dossier / (nom + ".difference.png");
  actuelle.save(CheminQt(cheminActuel), "PNG");
  // Both pictures are read at the same coordinates, so pictures of different sizes get no
  // difference picture.
  if (e.MemeTaille) {
    QImage ecart(actuelle.size(), QImage::Format_ARGB32);
    for (int y = 0; y < actuelle.height(); ++y)
      for (int x = 0; x < actuelle.width(); ++x) {
        const QRgb a = actuelle.pixel(x, y);
        const QRgb r = reference.pixel(x, y);
        // Squeezes the reference's greys into 200 to 251 (black gives 200, white 200 + 255 / 5),
        // so its outlines remain visible but the red stands out.
        const int gris = 200 + qGray(r) / 5;
        ecart.setPixel(x, y, Ecart(a, r) ? qRgb(255, 0, 0) : qRgb(gris, gris, gris));
      }
    ecart.save(CheminQt(cheminEcart), "PNG");
  }
  auto echec = ::testing::AssertionFailure();
  if (!e.MemeTaille)
    echec << "size " << actuelle.width() << "x" << actuelle.height() << " instead of " << reference.width() << "x"
          << reference.height();
  else
    echec << e.PixelsDifferents << " of " << e.Total << " pixels differ from " << AReference << " (at most "
          << TEcartImages::MaxTotal << "), " << e.PireBloc << " of them in the " << TEcartImages::CoteBloc << " px square at ("
          << e.XPireBloc << ", " << e.YPireBloc << ") (at most " << TEcartImages::MaxParBloc << ")";
  echec << "; actual picture: " << cheminActuel;
  if (e.MemeTaille) echec << ", differences: " << cheminEcart;
  return echec;
}

} // namespace QuorlinTest

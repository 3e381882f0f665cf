/*
 * Keeps the pages of an output sorted and unique by number, and files them under named documents.
 * Every accepted page goes through TListeDocuments::AjouterPage, which puts it both in its named
 * document and in the single document. The page set itself finds places by binary search and keeps
 * its storage when cleared, so its count, not the vector's size, tells how many entries are valid.
 */
#include "ui/printing/Document.h"

#include "foundation/EntitesSgml.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(Document, RS_DocumentSansNom, u"DocumentSansNom")
QL_RESSOURCE(Document, RS_PositionPageHorsLimites_D, u"Position de page hors limites (%d)")

const TPage& TypeEnsemblePages::operator[](int32_t APosition) const {
  // With 3 pages, -1 gives index 2 and -3 gives index 0; -4 gives -1 and raises with the position
  // as asked. An empty set raises for any position.
  const int32_t i = APosition < 0 ? FCount + APosition : APosition;
  if (i < 0 || i >= FCount) throw ERangeError(Res(RS_PositionPageHorsLimites_D), {APosition});
  return FPages[size_t(i)];
}

bool TypeEnsemblePages::Dichotomy(const TPage& APage, int32_t& APosition, int32_t ADebut) const {
  int32_t lo = std::max(0, ADebut);
  int32_t hi = FCount - 1;
  while (lo <= hi) {
    const int32_t milieu = (lo + hi) / 2;
    const int32_t n = FPages[size_t(milieu)].NumeroPage;
    if (n < APage.NumeroPage) lo = milieu + 1;
    else if (n == APage.NumeroPage) {
      APosition = milieu;
      return true;
    } else hi = milieu - 1;
  }
  // The insertion place: searching 6 in 2, 5, 9 moves lo to 2, the place of 9.
  APosition = lo;
  return false;
}

bool TypeEnsemblePages::Contains(const TPage& APage) const {
  int32_t position = 0;
  return Dichotomy(APage, position, 0);
}

bool TypeEnsemblePages::Add(const TPage& APage) {
  int32_t position = FCount;
  // A number above the last one goes straight to the end without a search.
  if (FCount > 0 && APage.NumeroPage <= FPages[size_t(FCount - 1)].NumeroPage &&
      Dichotomy(APage, position, 0))
    return false;
  if (size_t(FCount) == FPages.size()) {
    // Grows to 8, then by half of the count.
    const size_t capacite = FPages.empty() ? 8 : FPages.size() + std::max<size_t>(1, FPages.size() / 2);
    FPages.resize(capacite);
  }
  // Opens the gap from the end backwards; the resize above guarantees the one slot past FCount.
  std::move_backward(FPages.begin() + position, FPages.begin() + FCount, FPages.begin() + FCount + 1);
  FPages[size_t(position)] = APage;
  ++FCount;
  return true;
}

bool TDocument::AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation) {
  return FPages.Add(TPage::Create(ANumeroPage, AOrientation));
}

String TDocument::NomEnAscii() const { return NomFichierAsciiAvecEspaces(Nom); }

TListeDocuments::TListeDocuments() : FDocumentUnique(std::make_unique<TDocument>()) {}

TListeDocuments::~TListeDocuments() { Clear(); }

void TListeDocuments::Clear() {
  FListeDocuments.clear();
  FDocumentUnique->Pages().Clear();
  FNumeroPremierePage = 0;
  FNumeroDernierePage = 0;
}

bool TListeDocuments::AjouterPage(const String& ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                                  bool AAvecCadreAdresse,
                                  const TypeListeDestinatairesImpressionCourrier& ADestinataire) {
  // Zero means no page yet; the first page sets 1, whatever its own number.
  if (FNumeroPremierePage == 0) FNumeroPremierePage = 1;
  String nom = Trim(ANom);
  // Pages without a name thus gather in one document.
  if (nom.empty()) nom = Res(RS_DocumentSansNom);
  const TPage page = TPage::Create(ANumeroPage, AOrientation);
  for (const auto& d : FListeDocuments)
    if (d->Pages().Contains(page)) return false;
  TDocument* document = nullptr;
  for (const auto& d : FListeDocuments)
    if (d->Nom == nom) {
      document = d.get();
      break;
    }
  if (!document) {
    FListeDocuments.push_back(std::make_unique<TDocument>());
    document = FListeDocuments.back().get();
    document->Nom = nom;
  }
  const bool resultat = document->AjouterPage(ANumeroPage, AOrientation);
  // Replaced at each page added: the last page's recipients and frame setting hold for the whole
  // document.
  document->Destinataires = ADestinataire;
  document->AvecCadreAdresse = AAvecCadreAdresse;
  FDocumentUnique->AjouterPage(ANumeroPage, AOrientation);
  FNumeroDernierePage = std::max(FNumeroDernierePage, ANumeroPage);
  return resultat;
}

int32_t TListeDocuments::NombrePagesTotal() const {
  int32_t total = 0;
  for (const auto& d : FListeDocuments) total += d->Pages().Count();
  return total;
}

int32_t TListeDocuments::NombrePagesDocumentCourant() const {
  // The document created last, even if a later page went to an earlier one.
  return FListeDocuments.empty() ? 0 : FListeDocuments.back()->Pages().Count();
}

TDocument* TListeDocuments::GetValeur(int32_t APosition) const {
  if (APosition < 0 || APosition >= Count()) return nullptr;
  return FListeDocuments[size_t(APosition)].get();
}

} // namespace Quorlin

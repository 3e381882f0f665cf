// The documents of an output: each a name, its sorted pages and, for
// letters, its recipients; and the list of them with the single document
// that holds every page.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/SourceImprimableCourrier.h"

#include "platform/rtl/Chaine.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct TPage {
  int32_t NumeroPage = 0;
  TPrinterOrientation Orientation = poPortrait;

  static TPage Create(int32_t ANumeroPage, TPrinterOrientation AOrientation) { return {ANumeroPage, AOrientation}; }
  // By page number only.
  friend bool operator==(const TPage& A, const TPage& B) { return A.NumeroPage == B.NumeroPage; }
  friend bool operator<(const TPage& A, const TPage& B) { return A.NumeroPage < B.NumeroPage; }
};

// Pages sorted by number, without duplicates.
class TypeEnsemblePages {
public:
  int32_t Count() const { return FCount; }
  bool IsEmpty() const { return FCount == 0; }
  std::vector<TPage> Items() const { return {FPages.begin(), FPages.begin() + FCount}; }
  // A negative position counts from the end; ERangeError outside.
  const TPage& operator[](int32_t APosition) const;
  void Clear() { FCount = 0; }
  // False, and nothing changed, when the number is there already.
  bool Add(const TPage& APage);
  bool Contains(const TPage& APage) const;
  // Searched from ADebut; when absent, APosition is where it would go.
  bool Dichotomy(const TPage& APage, int32_t& APosition, int32_t ADebut = 0) const;

  const TPage* begin() const { return FPages.data(); }
  const TPage* end() const { return FPages.data() + FCount; }

private:
  int32_t FCount = 0;
  std::vector<TPage> FPages;  // capacity beyond FCount is kept
};

class TDocument {
public:
  String Nom;
  bool AvecCadreAdresse = false;
  TypeListeDestinatairesImpressionCourrier Destinataires;

  const TypeEnsemblePages& Pages() const { return FPages; }
  TypeEnsemblePages& Pages() { return FPages; }
  // True when the page was not there yet.
  bool AjouterPage(int32_t ANumeroPage, TPrinterOrientation AOrientation);
  // The name as a file name: ASCII, without the characters files refuse.
  String NomEnAscii() const;

private:
  TypeEnsemblePages FPages;
};

class TListeDocuments {
public:
  TListeDocuments();
  ~TListeDocuments();
  TListeDocuments(const TListeDocuments&) = delete;
  TListeDocuments& operator=(const TListeDocuments&) = delete;

  // The single document keeps its name and recipients.
  void Clear();
  // False, and nothing changed, when any document holds that page already.
  bool AjouterPage(const String& ANom, int32_t ANumeroPage, TPrinterOrientation AOrientation,
                   bool AAvecCadreAdresse, const TypeListeDestinatairesImpressionCourrier& ADestinataire);
  int32_t NombrePagesTotal() const;
  int32_t NombrePagesDocumentCourant() const;
  // Nil out of range.
  TDocument* GetValeur(int32_t APosition) const;

  int32_t Count() const { return static_cast<int32_t>(FListeDocuments.size()); }
  TDocument* Items(int32_t APosition) const { return GetValeur(APosition); }
  TDocument& DocumentUnique() const { return *FDocumentUnique; }
  int32_t NumeroPremierePage() const { return FNumeroPremierePage; }
  int32_t NumeroDernierePage() const { return FNumeroDernierePage; }

private:
  std::vector<std::unique_ptr<TDocument>> FListeDocuments;
  std::unique_ptr<TDocument> FDocumentUnique;
  int32_t FNumeroPremierePage = 0;
  int32_t FNumeroDernierePage = 0;
};

} // namespace Quorlin

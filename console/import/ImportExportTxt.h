// Sources of delimited text: a file or the clipboard's text, cut into lines
// then cells; the header lines are skipped and the columns named by their
// position ("1", "2", ...).
//
// Decoding: a byte-order mark picks UTF-8, UTF-16 LE or UTF-16 BE; a file
// without one is read as UTF-8 when it is well-formed UTF-8 throughout, and
// as Windows-1252 otherwise.  Empty lines give no row, the last one
// included.
#pragma once

#include "console/import/ImportExportGenerique.h"
#include "console/import/ImportExportView.h"

#include <functional>
#include <memory>

namespace Quorlin {

class TStream;
class TMemoryStream;
class TEncoding;
class TTextStreamReader;

QL_RESSOURCE(ImportExportTxt, RS_ImportApresFinDonnees, u"Import demandé après fin des données")
QL_RESSOURCE(ImportExportTxt, RS_SeparateurChampsVide, u"Le séparateur de champs n'est pas défini.")

// UTF-8 when the bytes are well-formed UTF-8, Windows-1252 otherwise (a
// shared object, never to be freed).
TEncoding* EncodageUtf8SinonAnsi();

class TSourceImportTxt : public TSourceImport {
  QL_CLASSE(TSourceImportTxt, TSourceImport)
public:
  // The stream stays the caller's.  AEncodingSiPasBOM nil: UTF-8 else
  // Windows-1252.  A null separator is refused (EArgumentException).
  TSourceImportTxt(TStream* AStream, char16_t ASeparateur, int32_t ANbLignesAIgnorer,
                   TOptionsFormatImportExport* AOptions, TEncoding* AEncodingSiPasBOM);
  ~TSourceImportTxt() override;

  void Debut() override;
  bool Suivant() override;
  void ImporterTuple(TCorrespondanceImport* ACorrespondance) override;
  void InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) override;
  void GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) override;
  int32_t GetPositionCourante() override { return static_cast<int32_t>(FCurseur); }
  // The cells of the last non-empty line among those skipped.
  std::vector<String> GetEnTetesColonnes() override;

  // The cells of the next non-empty line (empty once the lines run out);
  // false when reading failed.
  bool LireLigneSuivante(std::vector<String>& ACellules);
  int32_t GetNbLignes() const { return static_cast<int32_t>(FLignes.size()); }

  std::unique_ptr<TTextStreamReader> FLecteur;
  char16_t FSeparateur;
  int32_t FNbMaxTuples = -1;
  int32_t FNbTuplesLus = 0;
  int32_t FNbLignesAIgnorer = 0;

protected:
  // Reads the whole text again and goes back to its first line.
  void Rembobiner();
  void SauterLignesVides();

private:
  std::vector<String> FLignes;
  size_t FCurseur = 0;
  std::vector<String> FCellules;  // reused from row to row
  TStream* FFlux;
  int64_t FTailleLue = -1;
  bool FLu = false;
};

// Gives the clipboard's text (the console reads it through its platform).
using TLecteurPressePapiers = std::function<String()>;

class TSourceImportClipboard : public TSourceImportTxt {
  QL_CLASSE(TSourceImportClipboard, TSourceImportTxt)
public:
  // The text is taken once, now.
  TSourceImportClipboard(char16_t ASeparateur, int32_t ANbLignesAIgnorer, TOptionsFormatImportExport* AOptions,
                         const TLecteurPressePapiers& ALecteur);
  ~TSourceImportClipboard() override;

private:
  static TMemoryStream* FluxDuTexte(const TLecteurPressePapiers& ALecteur);
  std::unique_ptr<TMemoryStream> FFluxPressePapiers;
  TSourceImportClipboard(TMemoryStream* AFlux, char16_t ASeparateur, int32_t ANbLignesAIgnorer,
                         TOptionsFormatImportExport* AOptions);
};

class TViewSourceImportTxt : public TViewImportSource {
  QL_CLASSE(TViewSourceImportTxt, TViewImportSource)
public:
  TViewSourceImportTxt() {
    FAvecEntete = true;
    FNePasImporterXPremieresLignes = 1;
  }
  // EInvalidCast for another kind of source.
  TSourceImportTxt* SourceTxt() const;

  char16_t FSeparateurChamps = u';';
};

} // namespace Quorlin

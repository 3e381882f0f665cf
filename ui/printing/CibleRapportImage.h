// The targets that record pages as images of the document size: the image
// target, base of the printer's, and the PDF generation, which turns the
// recorded pages of one document into a PDF in memory.
#pragma once

#include "platform/impression/EcrivainPDF.h"
#include "ui/printing/Rapport.h"

#include <memory>

namespace Quorlin {

class TOptionsCibleImage;
class TOptionsCiblePDF;
class TOptionsCibleAvecProtectionPDF;

// A target whose documents go out as PDF (mail) gives its PDF settings.
struct ICibleAvecOptionsPDF : IInterface {
  QL_INTERFACE(ICibleAvecOptionsPDF, IInterface, "{6A349EF7-888B-49B8-B25B-6A3A0102F92F}")
  virtual const TOptionsCibleAvecProtectionPDF* OptionsProtectionPDF() = 0;
};

class TCibleRapportImage : public TCibleRapport {
  QL_CLASSE(TCibleRapportImage, TCibleRapport)
public:
  explicit TCibleRapportImage(TRapport* ARapport);
  ~TCibleRapportImage() override;

  // Pages are recorded against the report's printer when it has one.
  bool AvecImprimanteDeReference = false;
  TOptionsCibleImage* OptionsImage() const;

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  void GetTaillePage(TSize& ATaille) override;
  void LibererPages() override {}
  TSize GetTaillePageComplete() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  void CreerPage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) override;
  void ActualiserParametres(bool& AFormatChange) override;
  void DebutGeneration() override;
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  bool Lancer() override { return false; }
  // Pixels per inch of the reference device: the printer's, else 600.
  virtual TSize Resolution();

protected:
  // The device pages are recorded against.
  HDC Reference();

private:
  // Stands for the printer when there is none.
  TPeripheriqueReference FReferenceFixe{{600, 600}};
};

// The system's PDF export: document information and protection policy over
// the platform's PDF writer.
class TPDFQuorlin {
public:
  TPDFQuorlin();
  bool AvecFichier = false;
  // Printing of the PDF allowed.
  bool Imprimable = false;
  // The PDF is not protected.
  bool Modifiable = false;
  // Asked to open a protected PDF; lives for the run only, never stored.
  String UserPassword;
  String Filename;

  void ChoisirSortieFichier(bool AAvecFichier);
  // Starts a document: the file name made safe, the protection set.
  void BeginDoc();
  void AjouterPage(const TMetafile& AMetafile, TSize ATaille) { FEcrivain.AjouterPage(AMetafile, ATaille); }
  // Ends the document: its bytes.
  TBytes EndDoc();
  const TProtectionPDF& Protection() const { return FProtection; }

private:
  TEcrivainPDF FEcrivain;
  TProtectionPDF FProtection;
};

// Options of GenererDocument: member 0 asks hexadecimal encoding of the
// streams (kept for callers; the writer compresses them in any case).
QL_ENUMERATION(TypeOptionGenerationPDF, ogpEncodageHexadecimal)
using TypeOptionsGenerationPDF = TEnsemble<TypeOptionGenerationPDF>;

class TCibleRapportGenerationPDF : public TCibleRapportImage {
  QL_CLASSE(TCibleRapportGenerationPDF, TCibleRapportImage)
public:
  explicit TCibleRapportGenerationPDF(TRapport* ARapport);
  ~TCibleRapportGenerationPDF() override;

  // The PDF is made for a mail.
  bool PourEmail = false;
  std::unique_ptr<TPDFQuorlin> ExportPDF;

  // Pages are recorded as by the image target, sized in hundredths of a
  // millimetre against the reference device.
  std::unique_ptr<TOptionsCible> CreerOptions() override;
  // Only the descendants output: raises EExceptionImpression.
  bool Lancer() override;

  virtual void AvantGeneration() {}
  virtual bool GererErreur(const Exception&) { return false; }
  virtual void PreparerExport();
  // The postal target renders with settings of its own.
  virtual TOptionsCiblePDF* OptionsPDF() const;

  void LibererExport() { ExportPDF.reset(); }
  // Writes one document into AFlux; false without a document or a page.
  bool GenererDocument(TDocument* ADocument, TBytes& AFlux, TypeOptionsGenerationPDF AOptions);
};

} // namespace Quorlin

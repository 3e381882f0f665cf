// Options of an output target: the printer, pictures, PDF with its
// protection, the postal mail service.  Each target creates the options
// class that matches it; they read and write themselves in a property tree.
#pragma once

#include "ui/printing/Marges.h"
#include "ui/printing/RenduImage.h"

#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

class TProprietes;

enum class TypeCibleRapport : uint8_t {
  impCibleAucune,
  impCibleImprimante,
  impCibleMail,
  impCiblePDF,
  impCibleICAL,
  impCiblePublication,
  impCibleMaileva,
  impCibleSignatureElectronique
};

class TOptionsCible {
public:
  virtual ~TOptionsCible() = default;

  virtual void LireProps(TProprietes& AProprietes);
  virtual void EcrireProps(TProprietes& AProprietes) const;
  // The source must be of this class or a descendant (EInvalidCast).
  virtual void Assign(const TOptionsCible& ASource);

  TMarges MargesNonImprimable;
  bool UnDocumentParRessource = false;
  bool DeclencherAlerteCible = false;
  int32_t LimiteAlerteCible = 0;

  // The page range to output; unchanged while one document per resource is
  // asked.
  int32_t LimiteNumeroPremierePage() const { return FLimiteNumeroPremierePage; }
  int32_t LimiteNumeroDernierePage() const { return FLimiteNumeroDernierePage; }
  void SetLimiteNumeroPremierePage(int32_t A);
  void SetLimiteNumeroDernierePage(int32_t A);

private:
  int32_t FLimiteNumeroPremierePage = 0;
  int32_t FLimiteNumeroDernierePage = 0;
};

class TOptionsCibleImprimante : public TOptionsCible {
public:
  TOptionsCibleImprimante();

  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;
  // From the default printer's physical offsets; 0 without one.
  void CalculerMargesNonImprimable();

  int32_t NbCopies = 1;
  int16_t FormatPapier = 0;
  bool CopiesTriees = false;
  int16_t Qualite = 0;
  bool NoirEtBlanc = false;
  bool LisibiliteNoirEtBlanc = false;
  const std::vector<String>& FormatPapierDisponible() const { return FFormatPapierDisponible; }
  std::vector<String>& FormatPapierDisponible() { return FFormatPapierDisponible; }

private:
  std::vector<String> FFormatPapierDisponible;
};

class TOptionsCibleImage : public TOptionsCible {
public:
  TOptionsCibleImage();

  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;

  TRenduImage& RenduImage() { return FRenduImage; }
  const TRenduImage& RenduImage() const { return FRenduImage; }

private:
  TRenduImage FRenduImage;
};

class TOptionsCibleAvecProtectionPDF : public TOptionsCibleImage {
public:
  // The password lives for the run only: it is neither written nor read
  // back, and an old stored one is dropped from the node read.
  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

  bool PDFModifiable = false;
  bool AutorisePDFImprimable = true;
  bool PDFImprimable = true;
  bool PDFProtegeParMdp = false;
  String PDFMotDePasse;
  bool InclurePolices = false;
};

class TOptionsCiblePDF : public TOptionsCibleAvecProtectionPDF {
public:
  TOptionsCiblePDF();

  void LireProps(TProprietes& AProprietes) override;
  void EcrireProps(TProprietes& AProprietes) const override;
  void Assign(const TOptionsCible& ASource) override;

  String Repertoire;
  bool OuvertureDossier = false;
  bool OuvertureFichier = false;
  bool ConfirmationRepertoire = true;
};

class TOptionsCibleMaileva : public TOptionsCibleImage {
public:
  TOptionsCibleMaileva();
};

} // namespace Quorlin

// The printer target: the pages of a report sent to the current printer,
// one job per document or one for the whole report, with the copies,
// collation, paper, quality and colour of its options; the printer's own
// settings are saved before and restored after.
#pragma once

#include "platform/impression/Imprimante.h"
#include "ui/printing/CibleRapportImage.h"

namespace Quorlin {

class TOptionsCibleImprimante;
class TDocument;

QL_RESSOURCE(CibleRapportImprimante, RS_ConfirmationNombrePages,
             u"Vous avez lancé une impression de %d pages. Confirmez-vous cette impression ?")
QL_RESSOURCE(CibleRapportImprimante, RS_Attention, u"Attention !")
QL_RESSOURCE(CibleRapportImprimante, RS_InterruptionUtilisateur, u"Interruption impression utilisateur")
QL_RESSOURCE(CibleRapportImprimante, RS_GenerationEnCours, u"Génération en cours...")
QL_RESSOURCE(CibleRapportImprimante, RS_Impression, u"Impression")
QL_RESSOURCE(CibleRapportImprimante, RS_EnCours, u"en cours...")

class TCibleRapportImprimante : public TCibleRapport {
  QL_CLASSE(TCibleRapportImprimante, TCibleRapport)
public:
  explicit TCibleRapportImprimante(TRapport* ARapport);
  ~TCibleRapportImprimante() override;
  void AfterConstruction() override;

  // EInvalidCast when the options are of another class.
  TOptionsCibleImprimante* OptionsImprimante() const;

  std::unique_ptr<TOptionsCible> CreerOptions() override;
  void GetTaillePage(TSize& ATaille) override;
  // Restores the printer's settings saved by DebutGeneration.
  void LibererPages() override;
  TSize GetTaillePageComplete() override;
  std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur() override;
  void CreerPage(std::unique_ptr<TMetafile>& AMetafile, std::unique_ptr<TCanvas>& ACanvas) override;
  // Reads the printer's settings back into the options.
  void ActualiserParametres(bool& AFormatChange) override;
  // Saves the printer's settings and applies the options.
  void DebutGeneration() override;
  void ChangerOrientation(TPrinterOrientation AOrientation) override;
  // True when at least one document was printed.
  bool Lancer() override;
  bool GetNoirEtBlanc() override;
  bool GetLisibiliteNoirEtBlanc() override;
  // Every document by default; a descendant may skip some.
  virtual bool DocumentAImprimer(TDocument* ADocument);

  // Writes the collation of the printer's current settings only.
  void AppliquerCopiesTriees(bool ACopiesTriees);
  // The options' paper list rebuilt from the printer, then the fallback
  // onto A4 or the first paper offered.
  void FormatPapierDisponible();

  // The printer the target drives; the process's unless a test gives one.
  TImprimante* Imprimante = nullptr;

private:
  bool ImprimerDocument(TDocument* ADocument, int32_t APremierePage, int32_t ADernierePage);
  TImprimante& Printer();

  // The codes of the options' paper list, in its order.
  std::vector<int16_t> FCodesPapier;
  TParametresImprimante FSauvegarde;
  TPrinterOrientation FSauvegardeOrientation = poPortrait;
};

} // namespace Quorlin

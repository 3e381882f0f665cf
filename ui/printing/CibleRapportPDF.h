// The PDF file target: the pages written into PDF files, one per document
// (named after its resource) or one for the whole report, in a folder the
// user confirms; the file or its folder opened afterwards when asked.
#pragma once

#include "ui/printing/CibleRapportImage.h"

namespace Quorlin {

QL_RESSOURCE(CibleRapportPDF, RS_GenerationEnCoursPDF, u"Génération en cours...")
QL_RESSOURCE(CibleRapportPDF, RS_CreationFichiersPDF, u"Création des fichiers PDF")
QL_RESSOURCE(CibleRapportPDF, RS_FichierDejaOuvert, u"Vérifiez qu'il n'est pas déjà ouvert par un autre programme.")
QL_RESSOURCE(CibleRapportPDF, RS_ErreurGeneration, u"Une erreur est survenue pendant la génération")
QL_RESSOURCE(CibleRapportPDF, RS_CreationDe, u"Création de")
QL_RESSOURCE(CibleRapportPDF, RS_Impossible, u"impossible")
QL_RESSOURCE(CibleRapportPDF, RS_ErreurGenerationPDF, u"Erreur lors de la génération PDF : ")

// Where the save dialog and the opening of files are reached; tests give
// their own.
struct ISortieFichiersPDF : IInterface {
  QL_INTERFACE(ISortieFichiersPDF, IInterface, "{0F8B6B0C-4E9C-4F0B-9D6A-2E1D5B7C3A41}")
  // The folder shown and chosen; the name proposed and chosen, without
  // extension.  False when the user cancelled.
  virtual bool EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) = 0;
  virtual void OuvrirFichier(const String& AChemin) = 0;
  virtual void OuvrirDossier(const String& ARepertoire) = 0;
};

QL_RESSOURCE(CibleRapportPDF, RS_FichiersPdf, u"Fichiers PDF")
QL_RESSOURCE(CibleRapportPDF, RS_AucunLecteurPdf,
             u"Aucun lecteur de PDF n'est installé sur ce poste : ouvrez ce fichier avec un lecteur de PDF pour "
             u"l'imprimer.")

// The one PDF of a print saved where its user says (the save dialog,
// starting in the folder given, his documents by default), then opened when
// the desktop has a PDF viewer; he is told where it went, and that no viewer
// opened it when none could.
class TSortiePDFAnnoncee : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortiePDFAnnoncee, TObjetInterfacable)
public:
  // AMessage: the sentence that names the file written, its one "%s";
  // ATitre: the save dialog's title, what is saved ("Enregistrer la liste
  // en PDF").
  TSortiePDFAnnoncee(String AMessage, String ATitre)
      : FMessage(std::move(AMessage)), FTitre(std::move(ATitre)) {}
  bool EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) override;
  void OuvrirFichier(const String& AChemin) override;
  void OuvrirDossier(const String&) override {}

private:
  String FMessage;
  String FTitre;
};

class TCibleRapportPDF : public TCibleRapportGenerationPDF {
  QL_CLASSE(TCibleRapportPDF, TCibleRapportGenerationPDF)
public:
  explicit TCibleRapportPDF(TRapport* ARapport);
  ~TCibleRapportPDF() override;

  // True when the files were written.
  bool Lancer() override;
  // Deletes an existing file of the export's name before it is written.
  void AvantGeneration() override;
  bool GererErreur(const Exception& E) override;
  // The export, writing to the file named by its file name or to memory.
  void PreparerExport(bool AAvecFichier);
  void PreparerExport() override { PreparerExport(true); }

  // The file of one document of a run by resource: the chosen name followed
  // by the document's name less the job's name, or by "_" and the document's
  // name when it does not hold the job's name.
  static String NomFichierDocument(const String& ANomChoisi, const String& ANomDocument, const String& ANomDuJob);

  // Nil: the system's dialogs.
  TRef<ISortieFichiersPDF> Sortie;
};

} // namespace Quorlin

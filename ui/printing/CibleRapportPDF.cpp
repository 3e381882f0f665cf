/*
 * Runs a PDF export from the choice of the destination to the opening of the result. Lancer
 * settles the folder and name first, through Sortie or the system's dialogs, then lays out the
 * report if it has no pages yet, prepares the export and writes one file per document or a single
 * one. The folder and name given to EnregistrerSous serve both ways: proposal on entry, choice on
 * return. A failed write goes to GererErreur, which either tells the user and lets the run go on
 * or hands the exception back.
 */
#include "ui/printing/CibleRapportPDF.h"

#include "ui/printing/Document.h"
#include "ui/printing/OptionsCible.h"
#include "ui/printing/OptionsRapport.h"

#include "application/MessageSimple.h"
#include "common/foundation/I_GestionDernieresBasesOuvertes.h"
#include "common/foundation/NomFichier.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/EntitesSgml.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Flux.h"
#include "ui/base/DocumentConsole.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"

#include <filesystem>

namespace Quorlin {

namespace {

// The system's save dialog and file explorer.
class TSortieFichiersSysteme : public TImplemente<TObjetInterfacable, ISortieFichiersPDF> {
  QL_CLASSE(TSortieFichiersSysteme, TObjetInterfacable)
public:
  bool EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) override {
    return TQLDialogueFichiers::EnregistrerLeFichierSous(ARepertoire, ANom, AConfirmationEcrasement, u"pdf", u".pdf");
  }
  void OuvrirFichier(const String& AChemin) override { TQLDialogueFichiers::OuvertureExplorateur(AChemin); }
  void OuvrirDossier(const String& ARepertoire) override { TQLDialogueFichiers::OuvertureExplorateur(ARepertoire); }
};

// The position of ACherche in ATexte ignoring case, npos when absent.
size_t PositionSansCasse(const String& ATexte, const String& ACherche) {
  // An empty search text counts as absent; find would report it at position 0.
  if (ACherche.empty()) return String::npos;
  return AnsiUpperCase(ATexte).find(AnsiUpperCase(ACherche));
}

} // namespace

// A cancelled dialog leaves ARepertoire and ANom as they were. After a choice of
// "/docs/Liste.pdf", ARepertoire is "/docs" and ANom is "/docs/Liste": the name comes back with
// its folder.
bool TSortiePDFAnnoncee::EnregistrerSous(String& ARepertoire, String& ANom, bool AConfirmationEcrasement) {
  TOpenOptions options{TOpenOption::ofHideReadOnly, TOpenOption::ofEnableSizing};
  if (AConfirmationEcrasement) options.Inclure(TOpenOption::ofOverwritePrompt);
  String dossier = ARepertoire;
  if (!dossier.empty() && dossier.back() != u'/') dossier += u'/';
  // Holds the proposed name on entry to the dialog and the full chosen path after it.
  String chemin = NettoyerNomFichier(ANom);
  if (!TQLDialogueFichiers::ChoisirFichierPourSauvegarde(chemin, Res(RS_FichiersPdf) + u"|*.pdf", u"pdf", dossier,
                                                         FTitre, String(), options, nullptr))
    return false;
  // The folder chosen, and the file's path less its extension.
  std::filesystem::path choisi(ChaineVersUtf8(chemin));
  ARepertoire = Utf8VersChaine(choisi.parent_path().string());
  // Only ".pdf" is removed, so a name such as "Liste.v2" keeps its last part.
  if (choisi.extension() == ".pdf") choisi.replace_extension();
  ANom = Utf8VersChaine(choisi.string());
  return true;
}

void TSortiePDFAnnoncee::OuvrirFichier(const String& AChemin) {
  // Tested before the message, because its answer decides both the added sentence and whether the
  // file is opened.
  const bool visionneuse = OuvreurInstallePour(u"application/pdf");
  AfficherMessageInformation(Format(FMessage, {AChemin}) + (visionneuse ? String() : u"\r\n" + Res(RS_AucunLecteurPdf)));
  if (visionneuse) TQLDialogueFichiers::OuvertureExplorateur(AChemin);
}

TCibleRapportPDF::TCibleRapportPDF(TRapport* ARapport) : TCibleRapportGenerationPDF(ARapport) {}

TCibleRapportPDF::~TCibleRapportPDF() = default;

void TCibleRapportPDF::PreparerExport(bool AAvecFichier) {
  TCibleRapportGenerationPDF::PreparerExport();
  // The base prepares first: ExportPDF is used here without a nil test, so the two calls cannot be
  // swapped.
  ExportPDF->ChoisirSortieFichier(AAvecFichier);
}

void TCibleRapportPDF::AvantGeneration() {
  if (ExportPDF && ExportPDF->AvecFichier && !ExportPDF->Filename.empty())
    TQLDialogueFichiers::SupprimerFichierExistant(ExportPDF->Filename);
}

bool TCibleRapportPDF::GererErreur(const Exception& E) {
  // Only the PDF writer's own failures (files it cannot write) are told
  // here; the others go back to the generation.
  if (!dynamic_cast<const EFCreateError*>(&E)) return false;
  const bool avecFichier = ExportPDF && ExportPDF->AvecFichier;
  String nom = ExportPDF ? ExportPDF->Filename : String();
  // The message shows the file's name without its folder.
  const size_t barre = nom.rfind(u'/');
  if (barre != String::npos) nom.erase(0, barre + 1);
  AfficherMessageInformationDetaille(avecFichier ? Res(RS_FichierDejaOuvert) : Res(RS_ErreurGeneration),
                                     Res(RS_CreationDe) + u" \"" + nom + u"\" " + Res(RS_Impossible) + u"!");
  return true;
}

// With the job "Planning" and the chosen name "/d/Plan", the document "Planning Salle 3" gives
// "/d/PlanSalle 3", and "Salle 3" gives "/d/Plan_Salle 3". An empty job name is never found, so it
// takes the "_" form.
String TCibleRapportPDF::NomFichierDocument(const String& ANomChoisi, const String& ANomDocument,
                                           const String& ANomDuJob) {
  // The job's name is put into ASCII form so that it can match document names, which Lancer passes
  // in ASCII too.
  const String job = NomFichierAsciiAvecEspaces(ANomDuJob);
  const size_t p = PositionSansCasse(ANomDocument, job);
  if (p == String::npos) return ANomChoisi + u"_" + ANomDocument;
  String reste = ANomDocument;
  reste.erase(p, job.size());
  return ANomChoisi + Trim(reste);
}

bool TCibleRapportPDF::Lancer() {
  TOptionsCiblePDF& o = *OptionsPDF();
  TRef<ISortieFichiersPDF> sortie = Sortie ? Sortie : TRef<ISortieFichiersPDF>(Nouveau<TSortieFichiersSysteme>());
  Rapport->MasquerProgression();
  // No folder asked for: the user's documents, never the folder the
  // program runs in.
  String repertoire = o.Repertoire.empty() ? DossierDocumentsUtilisateur() : o.Repertoire;
  String nom = Rapport->Options()->NomDuJob;
  if (o.ConfirmationRepertoire) {
    // With one file per document, the name chosen is only the beginning of the real file names, so
    // the dialog is not asked to confirm overwriting it.
    if (!sortie->EnregistrerSous(repertoire, nom, !o.UnDocumentParRessource)) {
      // Cancelling gives up the whole generation: the current converter and the pages already laid
      // out are freed.
      DefinirConvertisseurCourant(nullptr);
      Rapport->LibererPages();
      return false;
    }
  } else {
    nom = repertoire + (repertoire.empty() || repertoire.back() == u'/' ? u"" : u"/") + NomFichierAscii(nom);
  }
  Rapport->AfficherProgression();
  // The folder really used goes back into the options, whether it was chosen, given or defaulted.
  o.Repertoire = repertoire;
  // Releases the export on every way out from here on, including an exception thrown while pages
  // are generated or files written.
  struct TLiberation {
    TCibleRapportPDF* Cible;
    ~TLiberation() { Cible->LibererExport(); }
  } liberation{this};
  // Pages already laid out are used again; only a report without pages is generated here.
  if (Rapport->NumeroDernierePage() == 0) {
    Rapport->TitreInfoProgression(Res(RS_GenerationEnCoursPDF));
    Rapport->GenererPages();
  }
  Rapport->ValiderGenerationPage();
  PreparerExport(true);
  Rapport->InitProgression(Documents->NombrePagesTotal());
  Rapport->TitreInfoProgression(Res(RS_CreationFichiersPDF) + u"...");
  // Each file is written beside its final name and renamed into place: a
  // reader never sees part of one, and an existing file is replaced whole.
  auto ecrire = [&](TDocument* ADocument, const String& AChemin) {
    ExportPDF->Filename = AChemin;
    TBytes flux;
    // A document that could not be generated leaves no file, and the run goes on.
    if (!GenererDocument(ADocument, flux, {})) return;
    try {
      EnregistrerDocumentConsole(ExportPDF->Filename, flux.data(), flux.size());
    } catch (const Exception& e) {
      // An error already told to the user ends this document only; another one leaves Lancer.
      if (!GererErreur(e)) throw;
    }
  };
  if (o.UnDocumentParRessource) {
    for (int32_t i = 0; i < Documents->Count(); ++i) {
      TDocument* d = Documents->Items(i);
      ecrire(d, NomFichierDocument(nom, d->NomEnAscii(), Rapport->Options()->NomDuJob));
    }
  } else {
    ecrire(&Documents->DocumentUnique(), nom);
    if (o.OuvertureFichier) sortie->OuvrirFichier(nom + u".pdf");
  }
  if (o.OuvertureDossier) sortie->OuvrirDossier(repertoire);
  return true;
}

} // namespace Quorlin

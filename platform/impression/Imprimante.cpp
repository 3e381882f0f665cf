/*
 * Finds the CUPS queues, keeps the settings of the chosen one and prints by building a PDF in
 * memory that is sent as one job. The queue is looked for lazily: Existe picks the default one on
 * first need, and most queries go through it. A print runs BeginDoc, DessinerPage for each page,
 * then EndDoc, which is the first moment the server receives anything. Sizes and margins are kept
 * in tenths of a millimetre for an upright sheet, and are turned and converted to pixels when
 * asked for.
 */
#include "platform/impression/Imprimante.h"

#include "platform/ihm/Graphiques.h"
#include "platform/ihm/Interne.h"
#include "platform/impression/EcrivainPDF.h"
#include "platform/impression/Metafile.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <cups/cups.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <strings.h>

namespace Quorlin {

namespace {

// Paper codes of the settings beside the media names of IPP (PWG) and of
// PPD files.
struct TPapier {
  int16_t Code;
  const char* Pwg;
  const char* Ppd;
  int32_t Largeur, Longueur;  // tenths of a millimetre
};
// The narrow side comes first in each entry, because TaillePhysique swaps the two for a landscape
// page. Letter is 8.5 inches wide: 8.5 x 254 = 2159.
constexpr TPapier KPapiers[] = {
    {1, "na_letter_8.5x11in", "Letter", 2159, 2794},     {3, "na_ledger_11x17in", "Tabloid", 2794, 4318},
    {5, "na_legal_8.5x14in", "Legal", 2159, 3556},       {7, "na_executive_7.25x10.5in", "Executive", 1842, 2667},
    {8, "iso_a3_297x420mm", "A3", 2970, 4200},           {9, "iso_a4_210x297mm", "A4", 2100, 2970},
    {11, "iso_a5_148x210mm", "A5", 1480, 2100},          {12, "jis_b4_257x364mm", "B4", 2570, 3640},
    {13, "jis_b5_182x257mm", "B5", 1820, 2570},
};

// Null for a code outside the table: TaillePhysique then falls back on A4, and EndDoc names no
// paper.
const TPapier* PapierDuCode(int16_t ACode) {
  for (const TPapier& p : KPapiers)
    if (p.Code == ACode) return &p;
  return nullptr;
}

constexpr int32_t KResolutionParDefaut = 300;

// The device the pages are recorded against: the printer's resolution.
class TPeripheriqueImprimante : public TContexteImpression {
public:
  TSize Resolution() const override { return {Dpi, Dpi}; }
  int32_t Dpi = KResolutionParDefaut;
};

// Holds the list of queues for as long as the object lives. What Chercher returns points into that
// list and must not be used after it; a copy would free the list twice.
struct TDestinations {
  cups_dest_t* Liste = nullptr;
  int Nombre = 0;
  TDestinations() { Nombre = cupsGetDests2(CUPS_HTTP_DEFAULT, &Liste); }
  ~TDestinations() { cupsFreeDests(Nombre, Liste); }
  TDestinations(const TDestinations&) = delete;
  TDestinations& operator=(const TDestinations&) = delete;
  cups_dest_t* Chercher(const std::string& ANom) const {
    return cupsGetDest(ANom.c_str(), nullptr, Nombre, Liste);
  }
};

// Lets PrinterSiCree answer without creating the printer; null before the first call of Printer
// and after the destructor.
TImprimante* GPrinter = nullptr;

} // namespace

struct TImprimante::TEtat {
  // True once a default queue was looked for, found or not, so that a machine without a printer is
  // not searched again at each call.
  bool NomLu = false;
  TParametresImprimante Parametres;
  TPrinterOrientation Orientation = poPortrait;
  TPeripheriqueImprimante Peripherique;
  // Margins of the printable area, tenths of a millimetre.
  int32_t MargeGauche = 0, MargeHaut = 0, MargeDroite = 0, MargeBas = 0;
  std::vector<TFormatPapierImprimante> Formats;
  // Present from BeginDoc until EndDoc or Abort; its presence is the whole "printing" state.
  std::optional<TEcrivainPDF> Document;
  // 0 until EndDoc has sent the document.
  int32_t JobId = 0;
};

TImprimante::TImprimante() : FEtat(std::make_unique<TEtat>()) {}

TImprimante::~TImprimante() {
  if (GPrinter == this) GPrinter = nullptr;
}

TImprimante& TImprimante::Printer() {
  static TImprimante imprimante;
  GPrinter = &imprimante;
  return imprimante;
}

TImprimante* TImprimante::PrinterSiCree() { return GPrinter; }

std::vector<String> TImprimante::NomsImprimantes() {
  TDestinations d;
  std::vector<String> noms;
  // CUPS can list a queue again for each saved instance of its options; those entries are skipped
  // so that a queue appears once.
  for (int i = 0; i < d.Nombre; ++i)
    if (!d.Liste[i].instance) noms.push_back(Utf8VersChaine(d.Liste[i].name));
  return noms;
}

std::vector<String> TImprimante::Polices() {
  std::vector<String> polices;
  // The Qt font database needs an application object.
  if (!QGuiApplication::instance()) return polices;
  for (const QString& f : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(f)) continue;
    // A family several foundries make comes as "Nom [Fondeur]": the job
    // asks for the family.
    const qsizetype crochet = f.lastIndexOf(u" [");
    // "Nom [X]" and "Nom [Y]" both become "Nom", and the search below keeps one. A name without a
    // bracket is taken whole.
    const String nom = (crochet > 0 && f.endsWith(u']') ? f.left(crochet) : f).toStdU16String();
    if (std::find(polices.begin(), polices.end(), nom) == polices.end()) polices.push_back(nom);
  }
  return polices;
}

String TImprimante::FamilleInstallee(const String& ANom) {
  if (!QGuiApplication::instance()) return ANom;
  TFont police;
  police.SetName(ANom);
  // QFontInfo tells the font really used, so a family that is not installed gives the name of its
  // substitute.
  QString famille = QFontInfo(PoliceQt(police)).family();
  const qsizetype crochet = famille.lastIndexOf(u" [");
  if (crochet > 0 && famille.endsWith(u']')) famille.truncate(crochet);
  return famille.isEmpty() ? ANom : famille.toStdU16String();
}

String TImprimante::NomImprimanteParDefaut() {
  TDestinations d;
  for (int i = 0; i < d.Nombre; ++i)
    if (d.Liste[i].is_default && !d.Liste[i].instance) return Utf8VersChaine(d.Liste[i].name);
  // Without a default queue, the only one there is stands for it.
  return d.Nombre == 1 ? Utf8VersChaine(d.Liste[0].name) : String();
}

// The PWG name must match exactly, the PPD name in any case: "iso_a4_210x297mm" and "a4" both give
// 9. An unknown name gives 0, which no entry uses.
int16_t TImprimante::CodePapierDuNom(StringView ANom) {
  const std::string nom = ChaineVersUtf8(ANom);
  for (const TPapier& p : KPapiers)
    if (nom == p.Pwg || strcasecmp(nom.c_str(), p.Ppd) == 0) return p.Code;
  return 0;
}

bool TImprimante::Existe() {
  if (!FEtat->NomLu) {
    // Set before the search, so if SetNom raises because the queue has gone, the next call answers
    // false instead of trying again.
    FEtat->NomLu = true;
    if (FEtat->Parametres.NomPeripherique.empty()) {
      const String nom = NomImprimanteParDefaut();
      if (!nom.empty()) SetNom(nom);
    }
  }
  return !FEtat->Parametres.NomPeripherique.empty();
}

String TImprimante::Nom() {
  // Called for its effect: it loads the default queue if none was looked for yet.
  Existe();
  return FEtat->Parametres.NomPeripherique;
}

// Clears only the name and the flag. The next call of Existe chooses the default queue again, and
// SetNom then replaces the other settings.
void TImprimante::Actualiser() {
  // The server is read again from the environment (CUPS_SERVER).
  cupsSetServer(nullptr);
  FEtat->NomLu = false;
  FEtat->Parametres.NomPeripherique.clear();
}

void TImprimante::SetNom(const String& ANom) {
  TDestinations d;
  cups_dest_t* dest = d.Chercher(ChaineVersUtf8(ANom));
  // Raised before a field changes, so an unknown name leaves the current printer as it was.
  if (!dest) throw EPrinter(Res(RS_ImprimanteAucune) + u" : " + ANom);
  FEtat->NomLu = true;
  TParametresImprimante p;
  p.NomPeripherique = ANom;
  // atoi gives 0 for a text that is not a number; the lower bound makes that one copy.
  if (const char* copies = cupsGetOption("copies", dest->num_options, dest->options)) p.Copies = std::max(1, atoi(copies));
  // The papers the queue offers, and its default one with its margins.
  FEtat->Formats.clear();
  FEtat->MargeGauche = FEtat->MargeHaut = FEtat->MargeDroite = FEtat->MargeBas = 0;
  // Without an answer about the queue, the list of papers stays empty and the margins stay 0: the
  // whole sheet counts as printable.
  if (cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest)) {
    const int nombre = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, 0);
    for (int i = 0; i < nombre; ++i) {
      cups_size_t taille{};
      if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, 0, &taille)) continue;
      const char* nomLocal = cupsLocalizeDestMedia(CUPS_HTTP_DEFAULT, dest, info, 0, &taille);
      // A paper outside the table is still listed under its name, with code 0.
      FEtat->Formats.push_back({CodePapierDuNom(Utf8VersChaine(taille.media)),
                                Utf8VersChaine(nomLocal ? nomLocal : taille.media)});
    }
    cups_size_t defaut{};
    // The integer division drops the rest: a margin of 635 hundredths gives 63 tenths. These
    // margins belong to the default paper, and TaillePage uses them for whatever paper is set.
    if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, dest, info, 0, &defaut)) {
      if (const int16_t code = CodePapierDuNom(Utf8VersChaine(defaut.media))) p.FormatPapier = code;
      // Hundredths of a millimetre to tenths.
      FEtat->MargeGauche = defaut.left / 10;
      FEtat->MargeHaut = defaut.top / 10;
      FEtat->MargeDroite = defaut.right / 10;
      FEtat->MargeBas = defaut.bottom / 10;
    }
    cupsFreeDestInfo(info);
  }
  // Replaces all the settings at once; what the queue does not give goes back to its initial
  // value.
  FEtat->Parametres = p;
}

TParametresImprimante TImprimante::Parametres() {
  Existe();
  return FEtat->Parametres;
}

// SetNom runs first because it overwrites the settings, which are then replaced by those given. An
// empty name means the current printer, so the name in place is saved and put back after the copy.
void TImprimante::SetParametres(const TParametresImprimante& AParametres) {
  if (AParametres.NomPeripherique != FEtat->Parametres.NomPeripherique && !AParametres.NomPeripherique.empty())
    SetNom(AParametres.NomPeripherique);
  const String nom = FEtat->Parametres.NomPeripherique;
  FEtat->Parametres = AParametres;
  FEtat->Parametres.NomPeripherique = nom;
  // A positive quality is taken as dots per inch; other values give 300.
  FEtat->Peripherique.Dpi = AParametres.Qualite > 0 ? AParametres.Qualite : KResolutionParDefaut;
}

TPrinterOrientation TImprimante::Orientation() {
  if (!Existe()) throw EPrinter(Res(RS_ImprimanteAucune));
  return FEtat->Orientation;
}

void TImprimante::SetOrientation(TPrinterOrientation AOrientation) {
  if (!Existe()) throw EPrinter(Res(RS_ImprimanteAucune));
  FEtat->Orientation = AOrientation;
}

std::vector<TFormatPapierImprimante> TImprimante::Formats() {
  Existe();
  return FEtat->Formats;
}

// The pointer aims into FEtat, so it is good only while the printer object lives.
HDC TImprimante::Handle() { return Existe() ? &FEtat->Peripherique : nullptr; }

namespace {

// 254 tenths of a millimetre make an inch: A4's 2100 at 300 dpi is 2480.3, so 2480 pixels, and
// 2970 gives 3508.
int32_t EnPixels(int32_t ADixiemesMm, int32_t ADpi) { return int32_t(std::lround(ADixiemesMm * ADpi / 254.0)); }

} // namespace

TSize TImprimante::TaillePhysique() {
  if (!Existe()) throw EPrinter(Res(RS_ImprimanteAucune));
  const TParametresImprimante& p = FEtat->Parametres;
  const TPapier* papier = PapierDuCode(p.FormatPapier);
  int32_t l = papier ? papier->Largeur : 2100, h = papier ? papier->Longueur : 2970;
  // A custom size needs both measures; with one missing, the fallback above stays.
  if (p.FormatPapier == CodePapierPersonnalise && p.LargeurPapier > 0 && p.LongueurPapier > 0) {
    l = p.LargeurPapier;
    h = p.LongueurPapier;
  }
  // Landscape A4 at 300 dpi thus measures 3508 x 2480.
  if (FEtat->Orientation == poLandscape) std::swap(l, h);
  const int32_t dpi = FEtat->Peripherique.Dpi;
  return {EnPixels(l, dpi), EnPixels(h, dpi)};
}

TSize TImprimante::TaillePage() {
  const TSize physique = TaillePhysique();
  const int32_t dpi = FEtat->Peripherique.Dpi;
  int32_t mx = FEtat->MargeGauche + FEtat->MargeDroite, my = FEtat->MargeHaut + FEtat->MargeBas;
  // The margins are those of the upright sheet and turn with it. Upright, 63 tenths on each side
  // make 126, or 149 pixels at 300 dpi: 2480 - 149 = 2331 wide.
  if (FEtat->Orientation == poLandscape) std::swap(mx, my);
  return {physique.cx - EnPixels(mx, dpi), physique.cy - EnPixels(my, dpi)};
}

TPoint TImprimante::OrigineImprimable() {
  Existe();
  const int32_t dpi = FEtat->Peripherique.Dpi;
  // On a landscape page the sheet's top edge lies on the left and its right edge on top, so those
  // two margins give the origin.
  return FEtat->Orientation == poLandscape ? TPoint{EnPixels(FEtat->MargeHaut, dpi), EnPixels(FEtat->MargeDroite, dpi)}
                                           : TPoint{EnPixels(FEtat->MargeGauche, dpi), EnPixels(FEtat->MargeHaut, dpi)};
}

void TImprimante::BeginDoc() {
  if (!Existe()) throw EPrinter(Res(RS_ImprimanteAucune));
  // A document in progress is dropped without an error.
  FEtat->Document.emplace();
  FEtat->Document->Commencer();
  FEtat->JobId = 0;
}

void TImprimante::DessinerPage(const TMetafile& AMetafile, int32_t ADegres) {
  if (!FEtat->Document) throw EPrinter(Res(RS_ImprimanteNImprimePas));
  // The sheet in tenths of a millimetre, as the printer holds it.
  const TSize physique = TaillePhysique();
  const int32_t dpi = FEtat->Peripherique.Dpi;
  // Pixels go back to tenths of a millimetre: 2480 at 300 dpi is 2099.7, rounded to 2100. The
  // orientation is read for each page, so changing it between two pages affects only the later
  // ones.
  FEtat->Document->AjouterPage(AMetafile, {int32_t(std::lround(physique.cx * 254.0 / dpi)),
                                           int32_t(std::lround(physique.cy * 254.0 / dpi))},
                               ADegres);
}

// Each page drawn is a sheet of the document already.
void TImprimante::NewPage() {
  // Only checks that a document is open; the sheet itself is added by DessinerPage.
  if (!FEtat->Document) throw EPrinter(Res(RS_ImprimanteNImprimePas));
}

// Nothing has reached the server before EndDoc, so dropping the document is enough.
void TImprimante::Abort() { FEtat->Document.reset(); }

bool TImprimante::Printing() const { return FEtat->Document.has_value(); }

int32_t TImprimante::JobId() const { return FEtat->JobId; }

void TImprimante::EndDoc() {
  if (!FEtat->Document) throw EPrinter(Res(RS_ImprimanteNImprimePas));
  // Default protection means no encryption.
  const TBytes pdf = FEtat->Document->Terminer({});
  // Closed before the sending, so Printing is false afterwards even when the job fails.
  FEtat->Document.reset();
  const TParametresImprimante& p = FEtat->Parametres;
  const std::string nom = ChaineVersUtf8(p.NomPeripherique);
  cups_option_t* options = nullptr;
  int nombre = 0;
  // Each call may move the option array and returns the new count; both must be carried on to the
  // next call and to cupsFreeOptions.
  nombre = cupsAddIntegerOption("copies", std::max(1, p.Copies), nombre, &options);
  nombre = cupsAddOption("multiple-document-handling",
                         p.CopiesTriees ? "separate-documents-collated-copies" : "separate-documents-uncollated-copies",
                         nombre, &options);
  nombre = cupsAddOption("print-color-mode", p.NoirEtBlanc ? "monochrome" : "color", nombre, &options);
  // With a paper outside the table the option is left out and the queue uses its own default.
  if (const TPapier* papier = PapierDuCode(p.FormatPapier)) nombre = cupsAddOption("media", papier->Pwg, nombre, &options);
  const std::string titre = ChaineVersUtf8(Titre);
  const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, nom.c_str(), titre.c_str(), nombre, options);
  bool envoye = false;
  // The final 1 marks this as the last document of the job, which lets the server start on it.
  if (job > 0 && cupsStartDocument(CUPS_HTTP_DEFAULT, nom.c_str(), job, titre.c_str(), CUPS_FORMAT_PDF, 1) ==
                     HTTP_STATUS_CONTINUE) {
    const bool ecrit = cupsWriteRequestData(CUPS_HTTP_DEFAULT, reinterpret_cast<const char*>(pdf.data()),
                                            pdf.size()) == HTTP_STATUS_CONTINUE;
    // The finish call stands first in the condition, so a started document is closed even when
    // writing failed.
    envoye = cupsFinishDocument(CUPS_HTTP_DEFAULT, nom.c_str()) == IPP_STATUS_OK && ecrit;
  }
  cupsFreeOptions(nombre, options);
  if (!envoye) {
    // A job that was created but not filled would stay in the queue; it is cancelled before the
    // error is raised, and JobId keeps its 0.
    if (job > 0) cupsCancelJob2(CUPS_HTTP_DEFAULT, nom.c_str(), job, 0);
    // The printer refused the job or went away: it is not printing.
    throw EPrinter(Res(RS_ImprimanteNImprimePas));
  }
  FEtat->JobId = job;
}

} // namespace Quorlin

// The system's printers, reached through CUPS: the list of queues, the
// current printer with the settings a job is sent with (copies, collation,
// paper, quality, colour, orientation), and the job itself: its recorded
// pages replayed into one PDF document that CUPS prints.
#pragma once

#include "platform/impression/Peripherique.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TMetafile;

// An error of the printer object; its message is the platform's text.
QL_EXCEPTION(EPrinter, Exception)

QL_RESSOURCE(Imprimante, RS_ImprimanteNImprimePas, u"L'imprimante n'imprime pas actuellement")
QL_RESSOURCE(Imprimante, RS_ImprimanteAucune, u"Aucune imprimante sélectionnée")

// Paper codes of the settings (A4 = 9); 256 is a size of the user's.
constexpr int16_t CodePapierA4 = 9;
constexpr int16_t CodePapierPersonnalise = 256;

// The settings a job is sent with, read and written whole.
struct TParametresImprimante {
  // Empty while no printer is chosen.
  String NomPeripherique;
  int32_t Copies = 1;
  bool CopiesTriees = false;
  int16_t FormatPapier = CodePapierA4;
  // Size of a user paper (code 256), tenths of a millimetre.
  int32_t LargeurPapier = 0;
  int32_t LongueurPapier = 0;
  // Dots per inch; 0 leaves the printer's.
  int16_t Qualite = 0;
  bool NoirEtBlanc = false;

  bool EstVide() const { return NomPeripherique.empty(); }
  friend bool operator==(const TParametresImprimante&, const TParametresImprimante&) = default;
};

struct TFormatPapierImprimante {
  int16_t Code = 0;
  String Nom;
};

class TImprimante {
public:
  TImprimante();
  ~TImprimante();
  TImprimante(const TImprimante&) = delete;
  TImprimante& operator=(const TImprimante&) = delete;

  // The printer object of the process.
  static TImprimante& Printer();
  // The same once something asked for it, else nil: the layout asks no
  // print server while no printer was ever wanted.
  static TImprimante* PrinterSiCree();
  // The queues of the print server; the default one, empty when none.
  static std::vector<String> NomsImprimantes();
  static String NomImprimanteParDefaut();
  // The paper code of a media name of the printer's ("iso_a4_210x297mm",
  // "A4", "na_letter_8.5x11in"…); 0 when unknown.
  static int16_t CodePapierDuNom(StringView ANom);
  // The font families a job can use: its pages go to the server as PDF with
  // their fonts embedded, so every family of this machine prints.
  static std::vector<String> Polices();
  // The family of Polices() that a text asking for ANom is drawn in on the
  // screens ("Arial" comes out in its metric twin): a job that wants to look
  // like the screens asks for it.  ANom itself without a display.
  static String FamilleInstallee(const String& ANom);

  // False while no printer is chosen (the default one is taken first).
  bool Existe();
  String Nom();
  // Raises EPrinter for an unknown queue.
  void SetNom(const String& ANom);
  // Forgets the queues read, so that the next question asks the server.
  void Actualiser();

  TParametresImprimante Parametres();
  void SetParametres(const TParametresImprimante& AParametres);
  // Raises EPrinter without a printer.
  TPrinterOrientation Orientation();
  void SetOrientation(TPrinterOrientation AOrientation);
  // The papers the printer offers, in its order.
  std::vector<TFormatPapierImprimante> Formats();

  // The printer as a reference device (its resolution); nil without one.
  HDC Handle();
  // Printable area and whole sheet of the current paper and orientation,
  // in pixels of the printer; raise EPrinter without a printer.
  TSize TaillePage();
  TSize TaillePhysique();
  // Offset of the printable area on the sheet, in pixels.
  TPoint OrigineImprimable();

  // One job.  EndDoc hands the document to the print server and raises
  // EPrinter when the printer does not take it; the job's number is then
  // JobId.  DessinerPage replays a page recorded against the printer on the
  // current sheet, turned by ADegres (0, 90 or -90) and moved back onto it.
  String Titre;
  void BeginDoc();
  void DessinerPage(const TMetafile& AMetafile, int32_t ADegres);
  void NewPage();
  void EndDoc();
  void Abort();
  bool Printing() const;
  int32_t JobId() const;

  struct TEtat;

private:
  std::unique_ptr<TEtat> FEtat;
};

} // namespace Quorlin

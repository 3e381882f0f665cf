/*
 * Turns a stream of delimited text into rows for an import. The whole text is decoded and kept as
 * lines; FCurseur is the shared position that moves through them. A run calls Debut, then
 * alternates Suivant, which steps over empty lines, and ImporterTuple, which splits one line and
 * hands its cells to the mapping by position. InitialiserCorrespondance must come first for the
 * cells to carry column names, as it fills FChampsSources. The clipboard source feeds its text
 * through the same path from a memory stream it owns.
 */
#include "console/import/ImportExportTxt.h"

#include "console/import/TexteDelimite.h"

#include "common/foundation/TextStreamReader.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <climits>
#include <cstdint>

#include <unicode/ustring.h>

namespace Quorlin {

namespace {

class TEncodingUtf8SinonAnsi : public TEncoding {
  QL_CLASSE(TEncodingUtf8SinonAnsi, TEncoding)
public:
  TEncodingUtf8SinonAnsi() = default;
  int32_t CodePage() const override { return 65001; }
  String EncodingName() const override { return u"UTF-8 (Windows-1252)"; }

protected:
  void Encoder(StringView ATexte, TBytes& AOctets) const override { AOctets = TEncoding::UTF8()->GetBytes(ATexte); }
  // One pass: ICU stops at the first ill-formed sequence (no substitution).
  void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const override {
    // ICU takes int32_t lengths, so the size is checked before the casts below.
    if (ALongueur <= size_t(INT32_MAX)) {
      // UTF-16 never needs more units than UTF-8 has bytes (1 to 3 bytes give one unit, 4 bytes
      // give two), so this size is enough. The two bytes of "é" leave one unit, and the resize
      // after the call drops the spare one.
      ATexte.resize(ALongueur);
      UErrorCode erreur = U_ZERO_ERROR;
      int32_t longueur = 0;
      u_strFromUTF8(reinterpret_cast<UChar*>(ATexte.data()), static_cast<int32_t>(ATexte.size()), &longueur,
                    reinterpret_cast<const char*>(AOctets), static_cast<int32_t>(ALongueur), &erreur);
      // A text that fills the buffer exactly leaves no room for a terminating zero; ICU reports
      // that as a warning, which still counts as success.
      if (U_SUCCESS(erreur)) {
        ATexte.resize(size_t(longueur));
        return;
      }
    }
    ATexte = TEncoding::ANSI()->GetString(AOctets, ALongueur);
  }
};

// A line that starts with a null character counts as empty, whatever follows it.
bool LigneVide(const String& ALigne) { return ALigne.empty() || ALigne[0] == u'\0'; }

}  // namespace

TEncoding* EncodageUtf8SinonAnsi() {
  static TEncodingUtf8SinonAnsi encodage;
  return &encodage;
}

// --- Text source -------------------------------------------------------------

TSourceImportTxt::TSourceImportTxt(TStream* AStream, char16_t ASeparateur, int32_t ANbLignesAIgnorer,
                                   TOptionsFormatImportExport* AOptions, TEncoding* AEncodingSiPasBOM)
    : FSeparateur(ASeparateur), FFlux(AStream) {
  if (ASeparateur == u'\0') throw EArgumentException(Res(RS_SeparateurChampsVide));
  FLecteur = std::make_unique<TTextStreamReader>(AStream, AEncodingSiPasBOM ? AEncodingSiPasBOM
                                                                            : EncodageUtf8SinonAnsi());
  Rembobiner();
  // The limit depends on the line count, so the text has to be read first. On a text of 3 lines, 5
  // becomes 3 and -2 becomes 0.
  FNbLignesAIgnorer = std::max(0, std::min(ANbLignesAIgnorer, GetNbLignes()));
  FOptions = AOptions;
}

TSourceImportTxt::~TSourceImportTxt() = default;

void TSourceImportTxt::Rembobiner() {
  FCurseur = 0;
  // The text is decoded again only when the stream has changed size: a run
  // over the same text starts from the lines already read.
  const int64_t taille = FFlux ? FFlux->GetSize() : 0;
  if (FLu && taille == FTailleLue) return;
  FLecteur->Rembobiner();
  FLignes = FLecteur->PrendreLignes();
  FTailleLue = taille;
  FLu = true;
}

void TSourceImportTxt::SauterLignesVides() {
  while (FCurseur < FLignes.size() && LigneVide(FLignes[FCurseur])) ++FCurseur;
}

void TSourceImportTxt::Debut() {
  SetLocaleModeImportExport(1024);
  // Reading comes before the progress maximum and the cursor, which both depend on the number of
  // lines. Rembobiner puts the cursor at 0, hence the header lines are skipped again afterwards.
  Rembobiner();
  if (FProgression) {
    FProgression->SetMaximum(GetNbLignes());
    FProgression->SetPosition(0);
  }
  FCurseur = std::min(FLignes.size(), size_t(FNbLignesAIgnorer));
  FNbTuplesLus = 0;
}

bool TSourceImportTxt::Suivant() {
  // Empty lines are no rows: looking past them here keeps a last empty line
  // from making a row of empty cells.
  SauterLignesVides();
  return FCurseur < FLignes.size() && (FNbMaxTuples == -1 || FNbTuplesLus <= FNbMaxTuples);
}

bool TSourceImportTxt::LireLigneSuivante(std::vector<String>& ACellules) {
  try {
    while (FCurseur < FLignes.size()) {
      // The cursor moves on before the split starts, so a line whose split throws is not read a
      // second time.
      DecouperLigneDelimitee(FLignes[FCurseur++], FSeparateur, ACellules);
      if (!ACellules.empty()) return true;
    }
    ACellules.clear();
    return true;
  } catch (const std::exception&) {
    ACellules.clear();
    return false;
  }
}

void TSourceImportTxt::ImporterTuple(TCorrespondanceImport* ACorrespondance) {
  if (!Suivant()) throw EExceptionImportExport(Res(RS_ImportApresFinDonnees));
  // Runs on every exit from here on, including an exception from a field, so the progress and the
  // row count stay in step with the cursor. The refusal above comes earlier and counts nothing.
  struct TApres {
    TSourceImportTxt* Source;
    ~TApres() {
      if (Source->FProgression) Source->FProgression->SetPosition(static_cast<int32_t>(Source->FCurseur));
      ++Source->FNbTuplesLus;
    }
  } apres{this};
  LireLigneSuivante(FCellules);
  if (!ACorrespondance) return;
  const int32_t n = ACorrespondance->GetNombre();
  String vide;
  // The mapping sets the number of values, not the line. With 5 entries and 3 cells, entries 3 and
  // 4 receive an empty text; cells beyond the mapping are ignored. The shared empty text is
  // cleared each time because a field may have written into it.
  for (int32_t i = 0; i < n; ++i) {
    // The cells are this row's own: a field may change its text.
    String& valeur = size_t(i) < FCellules.size() ? FCellules[size_t(i)] : (vide.clear(), vide);
    ACorrespondance->ImporterValeur(size_t(i) < FChampsSources.size() ? StringView(FChampsSources[size_t(i)])
                                                                       : StringView(),
                                    FOptions, valeur);
  }
}

void TSourceImportTxt::InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) {
  Rembobiner();
  FCurseur = std::min(FLignes.size(), size_t(FNbLignesAIgnorer));
  // Without a usable line the method returns early, and the caller's mapping and the column names
  // stay as they were.
  if (!Suivant()) return;
  std::vector<String> cellules;
  if (!LireLigneSuivante(cellules) || cellules.empty()) return;
  for (size_t i = 0; i < cellules.size(); ++i) {
    // Clearing waits until a line has been split successfully. A nil mapping is created here and
    // handed back through the reference.
    if (i == 0) {
      if (ACorrespondance) ACorrespondance->Vider();
      else ACorrespondance = Nouveau<TCorrespondanceImport>(true);
      FChampsSources.clear();
    }
    const String nom = IntToStr(int64_t(i) + 1);
    FChampsSources.push_back(nom);
    // Columns start with no target field. A line of three cells gives "1", "2" and "3", each
    // associated with nil.
    ACorrespondance->Associer(nom, nullptr);
  }
}

std::vector<String> TSourceImportTxt::GetEnTetesColonnes() {
  std::vector<String> cellules;
  if (!FLu) Rembobiner();
  // Goes backwards from the last skipped line: with 3 lines to skip it tries indexes 2, 1, then 0
  // and stops at the first that gives cells. A line that cannot be split is treated as an empty
  // one.
  for (size_t i = std::min(FLignes.size(), size_t(std::max(0, FNbLignesAIgnorer))); i-- > 0;) {
    try {
      DecouperLigneDelimitee(FLignes[i], FSeparateur, cellules);
    } catch (const std::exception&) {
      cellules.clear();
    }
    if (!cellules.empty()) break;
  }
  return cellules;
}

void TSourceImportTxt::GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) {
  ASeparateur = FSeparateur;
  AValeurs.clear();
  try {
    // Uses its own index, so looking at the next row leaves FCurseur in place and ImporterTuple
    // will still read that row.
    for (size_t i = FCurseur; i < FLignes.size(); ++i) {
      DecouperLigneDelimitee(FLignes[i], FSeparateur, AValeurs);
      if (!AValeurs.empty()) return;
    }
  } catch (const std::exception&) {
    AValeurs.clear();
  }
}

// --- Clipboard ---------------------------------------------------------------

TMemoryStream* TSourceImportClipboard::FluxDuTexte(const TLecteurPressePapiers& ALecteur) {
  auto* flux = Nouveau<TMemoryStream>();
  const String texte = ALecteur ? ALecteur() : String();
  if (!texte.empty()) {
    // Encoded as UTF-16 to match the encoding the private constructor passes to the reader. An
    // empty text, or no reader function, gives an empty stream.
    const TBytes octets = TEncoding::Unicode()->GetBytes(texte);
    flux->Write(octets.data(), static_cast<int64_t>(octets.size()));
    flux->SetPosition(0);
  }
  return flux;
}

TSourceImportClipboard::TSourceImportClipboard(char16_t ASeparateur, int32_t ANbLignesAIgnorer,
                                               TOptionsFormatImportExport* AOptions,
                                               const TLecteurPressePapiers& ALecteur)
    : TSourceImportClipboard(FluxDuTexte(ALecteur), ASeparateur, ANbLignesAIgnorer, AOptions) {}

// The base constructor refuses a null separator by throwing, at a time when FFluxPressePapiers
// does not exist yet. The stream is therefore deleted while the argument is evaluated; otherwise
// nothing would free it.
TSourceImportClipboard::TSourceImportClipboard(TMemoryStream* AFlux, char16_t ASeparateur, int32_t ANbLignesAIgnorer,
                                               TOptionsFormatImportExport* AOptions)
    : TSourceImportTxt(AFlux, ASeparateur == u'\0' ? (delete AFlux, ASeparateur) : ASeparateur, ANbLignesAIgnorer,
                       AOptions, TEncoding::Unicode()),
      FFluxPressePapiers(AFlux) {}

TSourceImportClipboard::~TSourceImportClipboard() {
  // Members of this class are destroyed before those of the base, so the stream would go before
  // the reader built on it. Releasing the reader here reverses that order.
  FLecteur.reset();
}

// --- View --------------------------------------------------------------------

TSourceImportTxt* TViewSourceImportTxt::SourceTxt() const {
  if (!FSource) return nullptr;
  auto* s = dynamic_cast<TSourceImportTxt*>(FSource);
  if (!s) throw EInvalidCast(u"Invalid class typecast");
  return s;
}

} // namespace Quorlin

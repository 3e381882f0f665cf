// A line-oriented tokenizer of JavaScript (or of a style sheet): one token per
// call of Avancer, each carrying the white space and the line break that came
// before it, so that the tokens joined back give the text again (every line
// break as CR LF, none at the very end).  No syntax tree: just enough of the
// lexical grammar to know where strings, template strings and their
// interpolations, comments, regular expressions, numbers, identifiers and
// operators begin and end.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

class TStream;

QL_ENUMERATION(TypeGenreTokenJs, FIN, IDENT, NOMBRE, CHAINE, TEMPLATESTRING, COMMENTAIRE, SYMBOLE, OPERATEURMUL,
               EXPREG, VIDE)
QL_ENUMERATION(TypeLangageOffuscation, TLO_Javascript, TLO_Css)

QL_RESSOURCE(ParseurCodeJs, RS_RetourChariotRegex_SS, u"Retour chariot dans Regex : %s : %s")
QL_RESSOURCE(ParseurCodeJs, RS_RetourChariotChaine_SS, u"Retour chariot dans une chaine : %s : %s")
QL_RESSOURCE(ParseurCodeJs, RS_InterpolationsNonFermees_DS, u"%d interpolation(s) template string non fermée(s) %s")

QL_EXCEPTION(EExceptionParsing, Exception)

// Name of a text read without a file.
inline constexpr const char16_t* NomFichierEnChaine = u"ENCHAINE";

// The position and the current token; moves with every call.
class TContexteParseurJs {
public:
  virtual ~TContexteParseurJs() = default;
  virtual void Copier(TContexteParseurJs& ADestination) const { ADestination = *this; }

  String FNomFichier;
  String FToken;
  String FChaineCherchee;
  TypeGenreTokenJs FGenreToken = TypeGenreTokenJs::FIN;
  int32_t FLigne = 0;
  int32_t FColonne = 1;  // the next character to read, 1-based
  // One entry per open interpolation of a template string, innermost last:
  // the depth of the braces opened inside it.
  std::vector<int32_t> FInterpolationsTS;
};

class TParseurCodeJs {
public:
  explicit TParseurCodeJs(bool AAllouerContexte);
  ~TParseurCodeJs();
  TParseurCodeJs(const TParseurCodeJs&) = delete;
  TParseurCodeJs& operator=(const TParseurCodeJs&) = delete;

  // Lines end at CR LF, CR or LF; a line break at the very end makes no line.
  void SetChaine(StringView AChaine, StringView ANomFichier);
  // From AStream when given, else from the file; a byte-order mark chooses
  // the encoding, UTF-8 without one.
  void SetFichier(const String& ANomFichier, TStream* AStream);
  // False without a text; otherwise back at the start with the first token read.
  bool AllerAuDebut();
  // False at the end of the text (the kind is then FIN).  Raises
  // EExceptionParsing on a line break inside a regular expression or a quoted
  // string, and at the end with interpolations still open.  A block comment
  // or a template string still open at the end is dropped.
  bool Avancer();

  // The position just after the current token.
  int32_t LigneCourante() const { return FContexte->FLigne; }
  int32_t ColonneCourante() const { return FContexte->FColonne; }
  const String& Token() const { return FContexte->FToken; }
  TypeGenreTokenJs GenreToken() const { return FContexte->FGenreToken; }
  const String& PreToken() const { return FPreToken; }
  int32_t NbPreLignes() const { return FNbPreLignes; }
  const String& NomFichier() const { return FContexte->FNomFichier; }
  void SetNomFichier(const String& ANomFichier) { SetFichier(ANomFichier, nullptr); }
  int32_t NombreLignes() const { return static_cast<int32_t>(FLignes.size()); }
  TContexteParseurJs& Contexte() { return *FContexte; }

  TypeLangageOffuscation Langage = TypeLangageOffuscation::TLO_Javascript;

private:
  bool ChargerLigne(int32_t ALigne);
  void LireNombre(char16_t c);
  // Whether a "/" seen now opens a regular expression.
  bool RegexPossible() const;

  String FTexte;
  // Start and length of each line in FTexte.
  std::vector<std::pair<size_t, size_t>> FLignes;
  bool FAvecTexte = false;
  StringView FBufferLigne;
  int32_t FLastLigne = -1;
  int32_t FLengthBufferLigne = 0;
  std::unique_ptr<TContexteParseurJs> FContexte;
  String FPreToken;
  int32_t FNbPreLignes = 0;
  // The last token that was neither white space nor a comment.
  String FDernierSignificatif;
  TypeGenreTokenJs FGenreDernierSignificatif = TypeGenreTokenJs::FIN;
};

} // namespace Quorlin

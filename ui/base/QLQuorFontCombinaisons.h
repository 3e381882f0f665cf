// Pictograms as values: a glyph of the icon font (or a string of them) with
// its colours, ratio, state, a mark superposed on it, glyphs over the whole
// frame, an outline and a white disc; and the comparer that glyph-bitmap
// caches key them with.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/QLQuorFontCodes.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// The value names are read as attribute values by the HTML engine.
QL_ENUMERATION(TypeQuorFontSuperposition, fsNone, fsCheckNone, fsCheckPartial, fsCheckAll, fsDelete, fsLock, fsUnlock,
               fsAsterisk, fsQuestion, fsExclamation, fsExclamationRond, fsInformation, fsMail, fsPJ, fsIndividu,
               fsNet, fsPastille, fsNePasDeranger, fsCircle, fsAjouter, fsLien, fsEtoile, fsRepeat, fsRefresh,
               fsResizeV, fsResizeH, fsArrowLeft, fsArrowRight, fsArrowUp, fsArrowDown, fsConfig, fsVS, fsHeure,
               fsParam, fsAbsent, fsEntreprise, fsReply, fsEditer, fsLoupe, fsEleve, fsSablier, fsAlternance,
               fsPourCent, fsListe, fsCloche, fsLaurier, fsPremierSecours, fsSensInterdit, fsFicheTVide,
               fsFicheTPleine, fsMegaphone, fsJeuExterieur, fsBulleVide, fsDeploye, fsReploye, fsPartage, fsOeil,
               fsEnvoyer, fsFood)
QL_ENUMERATION(TypeQuorFontColor, fcNone, fcRed, fcGreen, fcBlue, fcLightBlue, fcOrange, fcGrayed, fcWhite, fcBlack,
               fcBaseColor)
QL_ENUMERATION(TypeQuorFillMode, fmRect, fmWideRect, fmEllipse, fmCircle, fmDetoure)
QL_ENUMERATION(TypeQuorFontState, efsNormal, efsDisabled, efsDown)
QL_ENUMERATION(TypeQuorFontRatio, rGrand, rNormal, rMoyen, rPetit)
QL_ENUMERATION(TypeQuorFontHorsCadre, hcNone, hcMoins1_3, hcMoins1_4, hcACote)

// The mark superposed on a glyph.
struct TypeInfoSuperposition {
  TypeQuorFontSuperposition Superposition = TypeQuorFontSuperposition::fsNone;
  TVerticalAlignment SuperposVAlign = taAlignTop;
  String SuperposText;
  TypeQuorFontColor SuperposClr = TypeQuorFontColor::fcNone;
  TypeQuorFontHorsCadre SuperposHorsCadre = TypeQuorFontHorsCadre::hcNone;
};

// One more glyph drawn over the whole frame.
struct TypeFullFrameSuperpositionInfoChar {
  TypeCodeChar FFFCodeChar = 0;
  String FFFQuorString;
  TypeQuorFontColor QuorFontColor = TypeQuorFontColor::fcNone;
  TypeQuorFontRatio Ratio = TypeQuorFontRatio::rGrand;
  bool Detoure = false;

  // Outlined unless the caller clears it.
  static TypeFullFrameSuperpositionInfoChar Empty();
  static TypeFullFrameSuperpositionInfoChar CreateFFBasic(TypeCodeChar ACode, TypeQuorFontRatio ARatio,
                                                          TypeQuorFontColor ACouleur);
  String FullFrameCharsString() const;
  bool FFInitialized() const { return FFFCodeChar != 0 || !FFFQuorString.empty(); }
};

// A pictogram.
struct TypeInfoChar {
  TypeCodeChar FCodeChar = 0;
  String FQuorString;
  TypeQuorFontRatio FRatio = TypeQuorFontRatio::rGrand;
  TypeInfoSuperposition InfoSuperposition;
  TColor FontColor = 0;
  TColor BkgColor = 0;
  TColor DetourageColor = 0;
  TypeQuorFontState PictoState = TypeQuorFontState::efsNormal;
  bool DetourageForce = false;
  bool AvecRondBlancDessous = false;
  std::vector<TypeFullFrameSuperpositionInfoChar> FullFrameSuperpositionInfo;
  String HintQuorFont;

  static TypeInfoChar CreateBasic(TypeCodeChar ACode, TColor ACouleur, TypeQuorFontState AEtat,
                                  TypeQuorFontRatio ARatio);
  // The one-character string of NUL stands for no string.
  static TypeInfoChar CreateBaseString(const String& AChaine, TColor ACouleur, TypeQuorFontState AEtat);
  static TypeInfoChar CreateFull(TypeCodeChar ACode, TypeQuorFontSuperposition ASuperposition,
                                 TVerticalAlignment AVAlign, TypeQuorFontColor ACouleur, TypeQuorFontState AEtat);
  static TypeInfoChar CreateFullSupText(TypeCodeChar ACode, const String& ATexte, TVerticalAlignment AVAlign,
                                        TypeQuorFontColor ACouleur, TypeQuorFontState AEtat);
  // Code 0, no colour, normal state and ratio.
  static TypeInfoChar Empty();
  // Every field zero: ratio rGrand, colours 0.
  static TypeInfoChar Reset() { return TypeInfoChar(); }

  // FQuorString, else the one character of FCodeChar (NUL for none).
  String CharsString() const;
  bool Initialized() const { return FCodeChar != 0 || !FQuorString.empty(); }
  bool AvecSuperposition() const {
    return InfoSuperposition.Superposition != TypeQuorFontSuperposition::fsNone ||
           !InfoSuperposition.SuperposText.empty();
  }

  // Same glyph, mark, colour and state: the ratio, the background, the
  // outline, the disc, the full-frame glyphs and the hint do not count.
  friend bool operator==(const TypeInfoChar& A, const TypeInfoChar& B);
};

// Equal only when the two draw the same; one shared instance keys every
// cache of glyph bitmaps.
class TComparateurInfoCharPourRendu : public TObjetInterfacable {
  QL_CLASSE(TComparateurInfoCharPourRendu, TObjetInterfacable)
public:
  TComparateurInfoCharPourRendu() : TObjetInterfacable(false) {}
  static bool Equals(const TypeInfoChar& A, const TypeInfoChar& B);
  // Equal records hash alike.
  static int32_t GetHashCode(const TypeInfoChar& A);
  static TComparateurInfoCharPourRendu& Partage();

  // For std::unordered_map.
  struct Hachage {
    size_t operator()(const TypeInfoChar& A) const { return size_t(uint32_t(GetHashCode(A))); }
  };
  struct Egalite {
    bool operator()(const TypeInfoChar& A, const TypeInfoChar& B) const { return Equals(A, B); }
  };
};

// Bob Jenkins' lookup3 hash (hashlittle) of ATaille bytes, seeded.
uint32_t HachageBobJenkins(const void* ADonnees, size_t ATaille, uint32_t AGraine);

} // namespace Quorlin

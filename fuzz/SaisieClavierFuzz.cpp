// Keys typed into the two fields that read what the user types: the number
// field's engine (over a line edit of our own: caret, selection, the keys
// the edit takes itself) and the date field's reader (over the masked text
// such a field holds).  The first byte chooses the field; for a number
// field the next four its settings; every further byte is one key.
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Chaine.h"
#include "ui/controls/MoteurSaisieNumerique.h"
#include "ui/controls/QLCalendarTexte.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using namespace Quorlin;

// The line edit: typing replaces the selection; setting the text puts the
// caret at its end and tells the engine, as a change notification does.
class TChampEssai : public TMoteurSaisieNumerique {
public:
  String FTexte;
  int32_t FDebut = 0;
  int32_t FLongueur = 0;
  int32_t FProfondeur = 0;
  bool FTipAffiche = false;

  void Changer() {
    if (++FProfondeur > 8) __builtin_trap();  // a change feeding itself
    Changement();
    --FProfondeur;
  }
  void Inserer(char16_t ACaractere) {
    FTexte.replace(size_t(FDebut), size_t(FLongueur), 1, ACaractere);
    ++FDebut;
    FLongueur = 0;
    Changer();
  }
  void Effacer(bool AAvant) {
    if (FLongueur > 0) {
      FTexte.erase(size_t(FDebut), size_t(FLongueur));
    } else if (AAvant && FDebut > 0) {
      FTexte.erase(size_t(--FDebut), 1);
    } else if (!AAvant && FDebut < int32_t(FTexte.size())) {
      FTexte.erase(size_t(FDebut), 1);
    } else {
      return;
    }
    FLongueur = 0;
    Changer();
  }

  // The keys the engine left to the line edit: the caret moves.
  void Deplacer(uint16_t ATouche) {
    const int32_t n = int32_t(FTexte.size());
    switch (ATouche) {
      case 0x25: FDebut = FLongueur > 0 ? FDebut : std::max(0, FDebut - 1); break;
      case 0x27: FDebut = FLongueur > 0 ? FDebut + FLongueur : std::min(n, FDebut + 1); break;
      case 0x24: FDebut = 0; break;
      case 0x23: FDebut = n; break;
      default: return;
    }
    FLongueur = 0;
  }

protected:
  String TexteSaisie() const override { return FTexte; }
  void FixerTexteSaisie(const String& ATexte) override {
    if (ATexte == FTexte) return;
    FTexte = ATexte;
    FDebut = int32_t(FTexte.size());
    FLongueur = 0;
    Changer();
  }
  bool FenetreSaisie() const override { return true; }
  int32_t DebutSelection() const override { return FDebut; }
  int32_t LongueurSelection() const override { return FLongueur; }
  void FixerSelection(int32_t ADebut, int32_t ALongueur) override {
    const int32_t n = int32_t(FTexte.size());
    if (ADebut < 0 || ADebut > n || ALongueur < 0 || ADebut + ALongueur > n) __builtin_trap();
    FDebut = ADebut;
    FLongueur = ALongueur;
  }
  void MontrerMessageSaisie(const String& ATexte) override { FTipAffiche = !ATexte.empty(); }
};

const char16_t cCaracteres[] = u"0123456789-,.;:hH a\u00E9";
constexpr uint16_t cTouches[] = {0x25, 0x27, 0x24, 0x23, 0x26, 0x28, 0x21, 0x22};
const double cLimites[][2] = {{0, 0}, {0, 100}, {-10, 10}, {0, 99}, {5, 0}, {-999999999, 999999999}, {0.5, 2.25},
                              {-3, 0}};

// What a normalised text may hold: digits, a leading sign, one separator
// of the field's, and no more digits than the field allows on either side.
void VerifierTexte(const TChampEssai& AChamp) {
  const String& s = AChamp.FTexte;
  const char16_t separateur = AChamp.GetSeparateur();
  size_t separateurs = 0, position = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char16_t c = s[i];
    if (c == u'-') {
      if (i != 0) __builtin_trap();
    } else if (c == separateur && separateur != 0) {
      ++separateurs;
      position = i;
    } else if (c < u'0' || c > u'9') {
      __builtin_trap();
    }
  }
  if (separateurs > 1) __builtin_trap();
  const size_t signe = !s.empty() && s[0] == u'-' ? 1 : 0;
  const size_t entiers = (separateurs ? position : s.size()) - signe;
  if (AChamp.ChiffresEntiers() > 0 && entiers > size_t(AChamp.ChiffresEntiers())) __builtin_trap();
  if (separateurs) {
    const size_t decimales = s.size() - position - 1;
    const bool heures = AChamp.ValueType() == TypeValueType::vtHours || AChamp.ValueType() == TypeValueType::vtTime;
    const size_t permises = heures ? 2 : std::max<size_t>(AChamp.Decimal(), 1);
    if (decimales > permises) __builtin_trap();
  }
  const double v = AChamp.ValeurStockee();
  if (!std::isnan(v) && !std::isfinite(v)) __builtin_trap();
  if (AChamp.AvecLimites() && AChamp.ValueType() != TypeValueType::vtHours &&
      AChamp.ValueType() != TypeValueType::vtTime && AChamp.MaxValue() >= AChamp.MinValue() &&
      (AChamp.Value() < AChamp.MinValue() || AChamp.Value() > AChamp.MaxValue()))
    __builtin_trap();
}

void FuzzerChampNumerique(const uint8_t* AData, size_t ATaille) {
  if (ATaille < 4) return;
  TChampEssai champ;
  champ.SeparateurDecimalSysteme = AData[0] & 1 ? u',' : u'.';
  champ.SeparateurHeureSysteme = AData[0] & 2 ? u':' : u'h';
  const auto type = static_cast<TypeValueType>((AData[0] >> 2) % 4);
  champ.SetValueType(type);
  if (type != TypeValueType::vtTime) {
    const auto& limites = cLimites[AData[1] % std::size(cLimites)];
    champ.SetMinValue(limites[0]);
    champ.SetMaxValue(limites[1]);
  }
  if (type == TypeValueType::vtFloat) champ.SetDecimal(AData[2] % 5);
  if (AData[2] & 0x80) champ.SetShowDigits(!champ.ShowDigits());
  if ((AData[3] & 3) == 1 && type != TypeValueType::vtInteger) champ.SetCustomSeparator(u'h');
  champ.Increment = AData[3] & 4 ? 0.5 : 1.0;
  champ.SetValue(double(int8_t(AData[3])) / 4);

  for (size_t i = 4; i < ATaille; ++i) {
    const uint8_t octet = AData[i];
    if (octet < 0x80) {
      // A character: the engine first, then the line edit with what is left.
      char16_t c = octet < 0x40 ? cCaracteres[octet % (std::size(cCaracteres) - 1)] : char16_t(octet);
      if (octet == 0x7F) c = 8;
      champ.TraiterCaractere(c);
      if (c == 8)
        champ.Effacer(true);
      else if (c >= 32)
        champ.Inserer(c);
    } else if (octet < 0xA0) {
      uint16_t touche = cTouches[octet % std::size(cTouches)];
      champ.TraiterTouche(touche, octet & 0x10, false, false, false);
      if (touche != 0) champ.Deplacer(touche);
    } else if (octet < 0xB0) {
      champ.TraiterMolette(octet & 1 ? 120 : -120);
    } else if (octet < 0xC0) {
      champ.Sortie();
    } else if (octet < 0xD0) {
      champ.Effacer(false);
    } else {
      // A selection, as the mouse makes one.
      const int32_t n = int32_t(champ.FTexte.size());
      champ.FDebut = (octet & 7) % (n + 1);
      champ.FLongueur = ((octet >> 3) & 3) % (n - champ.FDebut + 1);
    }
    if (champ.FProfondeur != 0) __builtin_trap();
    if (champ.EnChangement()) __builtin_trap();
    VerifierTexte(champ);
    // A normalised text is normalised already; but for a decimal field
    // without decimals, where typing past the integer digits still puts
    // the separator and a digit in, which the next change cuts.
    if (champ.ValueType() != TypeValueType::vtFloat || champ.Decimal() > 0) {
      const String avant = champ.FTexte;
      champ.Changer();
      if (champ.FTexte != avant) __builtin_trap();
    }
  }
}

// The date field's text as the mask keeps it: typed digits fill the blank
// positions, Backspace blanks the one before the caret, other bytes go in
// as they are (pasted text).
void FuzzerChampDate(const uint8_t* AData, size_t ATaille) {
  if (ATaille < 2) return;
  static const TypeFormatsLocaux locaux[] = {FormatsLocauxDe(u"fr_FR"), FormatsLocauxDe(u"en_US"),
                                             FormatsLocauxDe(u"ja_JP")};
  const TypeFormatsLocaux& local = locaux[AData[0] % std::size(locaux)];
  const TypeFormatsSaisieDate formats = TypeFormatsSaisieDate::De(local);
  TypeReglesDate regles;
  if (AData[0] & 0x10) regles.DateMin = 36526;  // 1 January 2000
  if (AData[0] & 0x20) regles.DateMax = 47483;  // 31 December 2029
  if (AData[0] & 0x40) regles.JoursInterdits.Inclure(TbsDaysOfWeek::Sat);
  if (AData[0] & 0x80) regles.AjouterPeriodeInterdite(45292, 45300);
  const TDateTime tenue = AData[1] & 1 ? 45000 : 0;
  const TDateTime derniere = AData[1] & 2 ? 45001 : 0;

  String texte = formats.TexteVide;
  size_t curseur = 0;
  for (size_t i = 2; i < ATaille; ++i) {
    const uint8_t octet = AData[i];
    if (octet >= u'0' && octet <= u'9') {
      while (curseur < texte.size() && texte[curseur] == local.SeparateurDate) ++curseur;
      if (curseur < texte.size())
        texte[curseur++] = octet;
      else
        texte += char16_t(octet);
    } else if (octet == 0x7F) {
      if (curseur > 0 && curseur <= texte.size()) texte[--curseur] = u' ';
    } else if (octet >= 0xF0) {
      curseur = std::min<size_t>(octet & 0x0F, texte.size());
    } else {
      texte.insert(std::min(curseur, texte.size()), 1, char16_t(octet));
    }
    const TypeLectureDate lecture =
        LireSaisieDateChamp(texte, formats.TexteVide, formats, regles, tenue, derniere, local);
    switch (lecture.Lecture) {
      case TypeLectureSaisieDate::lsdDate: {
        if (lecture.Code != cDateAcceptee || regles.EstInterdite(lecture.Date)) __builtin_trap();
        // What is taken reads back as itself.
        TDateTime relue = 0;
        if (!LireDateSaisie(EcrireDateSaisie(lecture.Date, formats.FormatAffichage, local), formats.FormatAffichage,
                            local, relue) ||
            relue != lecture.Date)
          __builtin_trap();
        break;
      }
      case TypeLectureSaisieDate::lsdRefusee:
        if (lecture.Message.empty()) __builtin_trap();
        break;
      default:
        break;
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille == 0) return 0;
  if (AData[0] & 1)
    FuzzerChampDate(AData + 1, ATaille - 1);
  else
    FuzzerChampNumerique(AData + 1, ATaille - 1);
  return 0;
}

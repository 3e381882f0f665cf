// The cell description's texts for display, CSV export, statistics and the
// type-ahead search, cell kind by cell kind in a French locale; the typed
// cell read back from a text; the record's own rules; the grid's small
// values.
#include "ui/listvalues/TypesListeQuorlin.h"

#include "common/foundation/Times.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawChoix.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::TypesListeQuorlinTest {

using namespace Quorlin;
using E = TypeInfoCellExport;
using D = TypeDrawCell;
using Z = TypeAffichageZero;
using F = TypeOptionDateTimeFormat;

// Fixed marking parameters: a scale of 20, congratulations allowed and two decimals. They account
// for the expected "20,00+" and "20,00" of the note and scale cells.
class ParametresNotesEssai : public TImplemente<TObjetInterfacable, IParametresNotes> {
  QL_CLASSE(ParametresNotesEssai, TObjetInterfacable)
public:
  TypeNote GetBaremeGeneral() override { return 20; }
  bool GetAvecFelicitations() override { return true; }
  int32_t GetNbDecimalesASaisir() override { return 2; }
};

// Each method answers with its own prefix, so the expected text shows which of the two the cell
// called. Durations are in days: 0.5 times 24 gives "outil 12".
class OutilDureeEssai : public TImplemente<TObjetInterfacable, IOutilDureeCP> {
  QL_CLASSE(OutilDureeEssai, TObjetInterfacable)
public:
  String DureeEnChaine(TypeDuree ADuree) override { return u"outil " + IntToStr(int64_t(ADuree * 24)); }
  String DureeEnChaineAvecFormat(TypeDuree, TypeFormatDureeEnChaine AFormat) override {
    return u"format " + IntToStr(int32_t(AFormat));
  }
};

class CelluleFrancaise : public ::testing::Test {
protected:
  void SetUp() override { ForcerLocaleFormats(u"fr_FR"); }
  void TearDown() override { ForcerLocaleFormats(u""); }
};

// Each mode on its own copy: the display, the export and the statistics
// share one cache.
struct TTextes {
  // The order of these fields is the order of the four expected texts in every row of the table
  // below.
  String Affiche, Csv, Stat, Parseur;
};
TTextes Textes(const TypeInfosCell& ACellule) {
  auto texte = [&](E AMode) {
    TypeInfosCell copie = ACellule;
    return copie.ToString(AMode);
  };
  return {texte(E::iceDefault), texte(E::iceCsv), texte(E::iceStat), texte(E::iceParseur)};
}

// 12 March 2024 at 14:05:09 (a Tuesday).
const TDateTime KInstant = ComposerDate(2024, 3, 12) + (14 * 3600 + 5 * 60 + 9) / 86400.0;

TEST_F(CelluleFrancaise, TextesParGenre) {
  struct TCas {
    const char* Nom;
    std::function<void(TypeInfosCell&)> Creer;
    TTextes Attendu;
  };
  // Declared before the table because the note and scale rows capture it by reference and run only
  // in the loop after it.
  TRef<IParametresNotes> parametres(Nouveau<ParametresNotesEssai>());
  // The search text is the display text in lower case without accents, hence "a" for "à" and "e10"
  // for "E10". A zero is empty, a dash or formatted according to its rule. Amounts keep ten
  // significant digits: 123456789.123 becomes 123456789,1, then is padded to two decimals. Eleven
  // digits switch to an exponent, unless there are neither decimals nor grouping. The negative
  // amount rounds its half away from zero, from -1234.125 to -1234,13.
  const TCas cas[] = {
      {"texte", [](TypeInfosCell& c) { c.CreateStd(u"  Élève Dupont "); },
       {u"Élève Dupont", u"Élève Dupont", u"Élève Dupont", u"eleve dupont"}},
      {"zéro vide", [](TypeInfosCell& c) { c.CreateNombre(0, 2, Z::azVide, false); }, {u"", u"", u"", u""}},
      {"zéro tiret", [](TypeInfosCell& c) { c.CreateNombre(0, 2, Z::azTiret, false); }, {u"-", u"-", u"-", u"-"}},
      {"zéro formaté", [](TypeInfosCell& c) { c.CreateNombre(0, 0, Z::azDefaut, false); }, {u"0", u"0", u"0", u"0"}},
      {"zéro décimales", [](TypeInfosCell& c) { c.CreateNombre(0, 2, Z::azDefaut, true); },
       {u"0,00", u"0,00", u"0,00", u"0,00"}},
      // Grouped by a blank whatever the locale's separator.
      {"milliers", [](TypeInfosCell& c) { c.CreateNombre(1234567.5, 1, Z::azVide, true); },
       {u"1 234 567,5", u"1 234 567,5", u"1 234 567,5", u"1 234 567,5"}},
      {"négatif", [](TypeInfosCell& c) { c.CreateNombre(-1234.567, 2, Z::azVide, false); },
       {u"-1234,57", u"-1234,57", u"-1234,57", u"-1234,57"}},
      // Ten significant digits, the rest zeros.
      {"précision", [](TypeInfosCell& c) { c.CreateNombre(123456789.123, 2, Z::azVide, false); },
       {u"123456789,10", u"123456789,10", u"123456789,10", u"123456789,10"}},
      {"onze chiffres", [](TypeInfosCell& c) { c.CreateNombre(12345678912.0, 2, Z::azVide, false); },
       {u"1,234567891E10", u"1,234567891E10", u"1,234567891E10", u"1,234567891e10"}},
      {"onze chiffres groupés", [](TypeInfosCell& c) { c.CreateNombre(12345678912.0, 0, Z::azVide, true); },
       {u"1,234567891E10", u"1,234567891E10", u"1,234567891E10", u"1,234567891e10"}},
      {"onze chiffres entiers", [](TypeInfosCell& c) { c.CreateNombre(12345678912.0, 0, Z::azVide, false); },
       {u"12345678912", u"12345678912", u"12345678912", u"12345678912"}},
      {"montant", [](TypeInfosCell& c) { c.CreateMonetaire(Currency::DeReel(1234.5), 2, u"€", true); },
       {u"1 234,50 €", u"1 234,50 €", u"1 234,50 €", u"1 234,50 €"}},
      {"montant négatif", [](TypeInfosCell& c) { c.CreateMonetaire(Currency::DeReel(-1234.125), 2, u"€", false); },
       {u"-1234,13 €", u"-1234,13 €", u"-1234,13 €", u"-1234,13 €"}},
      {"date nulle", [](TypeInfosCell& c) { c.CreateDate(0, {F::dfAnnee4Digits}); }, {u"", u"", u"", u""}},
      {"date", [](TypeInfosCell& c) { c.CreateDate(KInstant, {}); }, {u"12/03", u"12/03", u"12/03", u"12/03"}},
      {"date 4 chiffres", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfAnnee4Digits}); },
       {u"12/03/2024", u"12/03/2024", u"12/03/2024", u"12/03/2024"}},
      {"date 2 chiffres", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfAnnee2Digits}); },
       {u"12/03/24", u"12/03/24", u"12/03/24", u"12/03/24"}},
      {"date jour", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfPrefixeNomJour, F::dfAnnee4Digits}); },
       {u"mar. 12/03/2024", u"mar. 12/03/2024", u"mar. 12/03/2024", u"mar. 12/03/2024"}},
      {"date jour long", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfPrefixeNomJourLong}); },
       {u"mardi 12/03", u"mardi 12/03", u"mardi 12/03", u"mardi 12/03"}},
      {"date heures", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfAnnee4Digits, F::dfAvecHeures}); },
       {u"12/03/2024 à 14:05", u"12/03/2024 à 14:05", u"12/03/2024 à 14:05", u"12/03/2024 a 14:05"}},
      {"date secondes", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfAvecSecondes}); },
       {u"12/03 à 14:05:09", u"12/03 à 14:05:09", u"12/03 à 14:05:09", u"12/03 a 14:05:09"}},
      {"période", [](TypeInfosCell& c) { c.CreateDate(KInstant, {F::dfAnnee4Digits}, KInstant + 3); },
       {u"du 12/03/2024 au 15/03/2024", u"du 12/03/2024 au 15/03/2024", u"du 12/03/2024 au 15/03/2024",
        u"du 12/03/2024 au 15/03/2024"}},
      {"heure", [](TypeInfosCell& c) { c.CreateTime(KInstant - ComposerDate(2024, 3, 12)); }, {u"14:05", u"14:05", u"14:05", u"14:05"}},
      {"durée d'une demi-milliseconde",
       [](TypeInfosCell& c) { c.CreateDuree(0.5 / MsParJour, nullptr, Z::azVide); }, {u"", u"", u"", u""}},
      {"durée de deux millisecondes", [](TypeInfosCell& c) { c.CreateDuree(2.0 / MsParJour, nullptr, Z::azVide); },
       {u"00h00", u"00h00", u"00h00", u"00h00"}},
      {"durée", [](TypeInfosCell& c) { c.CreateDuree(26.5 / 24, nullptr, Z::azVide); },
       {u"26h30", u"26h30", u"26h30", u"26h30"}},
      {"durée par son outil",
       [](TypeInfosCell& c) { c.CreateDuree(0.5, TRef<IOutilDureeCP>(Nouveau<OutilDureeEssai>()), Z::azVide); },
       {u"outil 12", u"outil 12", u"outil 12", u"outil 12"}},
      {"durée au format de l'outil",
       [](TypeInfosCell& c) {
         // The variant with a format goes to the tool's other method, which answers with the
         // numeric value of the format received, 2 here.
         c.CreateDureeAvecFormat(0.5, TRef<IOutilDureeCP>(Nouveau<OutilDureeEssai>()),
                                 TypeFormatDureeEnChaine::fdcSequences, Z::azVide);
       },
       {u"format 2", u"format 2", u"format 2", u"format 2"}},
      {"coche vide",
       [](TypeInfosCell& c) {
         // Tick cells have their kind and state set directly on the fields. An empty box reads as
         // no text, not as an empty pair of brackets.
         c.FDrawCell = D::dwCoche;
         c.FTypeCoche = TypeCocheSelec::csCocheVideAvecCadre;
       },
       {u"", u"", u"", u""}},
      {"coche grise",
       [](TypeInfosCell& c) {
         c.FDrawCell = D::dwCoche;
         c.FTypeCoche = TypeCocheSelec::csCocheGriseInactiveAvecCadre;
       },
       {u"[/]", u"[/]", u"[/]", u"[/]"}},
      {"coche verte",
       [](TypeInfosCell& c) {
         c.FDrawCell = D::dwCoche;
         c.FTypeCoche = TypeCocheSelec::csCocheVerteAvecCadre;
       },
       {u"[X]", u"[X]", u"[X]", u"[x]"}},
      // The note's decimals, scale and congratulations come from the
      // parameters.
      {"note", [&](TypeInfosCell& c) {
         // The congratulations note is stored as a special value. It is written as the top of the
         // scale, 20, with the two decimals of the parameters and a plus sign. The absence in the
         // next row needs no parameters, so it gets none.
         c.CreateNote(parametres, NoteDeMotif(ValeursNote::Felicitations), false, false, true, false);
       },
       {u"20,00+", u"20,00+", u"20,00+", u"20,00+"}},
      {"note spéciale",
       [](TypeInfosCell& c) { c.CreateNote(nullptr, NoteDeMotif(ValeursNote::Absent), false, false, true, false); },
       {u"Abs", u"Abs", u"Abs", u"abs"}},
      {"barème", [&](TypeInfosCell& c) { c.CreateBareme(parametres, 20, true); },
       {u"20,00", u"20,00", u"20,00", u"20,00"}},
      {"valeur et unité", [](TypeInfosCell& c) { c.CreateValTexte(2.5, u"kg", u"", 1, Z::azDefaut); },
       {u"2,5 kg", u"2,5 kg", u"2,5 kg", u"2,5 kg"}},
      {"valeur tapée", [](TypeInfosCell& c) { c.CreateValTexte(2.5, u"kg", u"2.5 Kg", 1, Z::azDefaut); },
       {u"2.5 Kg", u"2.5 Kg", u"2.5 Kg", u"2.5 kg"}},
      {"téléphone",
       [](TypeInfosCell& c) {
         c.FDrawCell = D::dwTel;
         c.FPrefix = u"33";
         c.FTexte = u"612345678";
       },
       {u"(+ 33) 612345678", u"(+ 33) 612345678", u"(+ 33) 612345678", u"(+ 33) 612345678"}},
      {"HTML", [](TypeInfosCell& c) { c.CreateHtmlStd(u"<b>gras</b>"); }, {u"", u"<b>gras</b>", u"", u""}},
      {"masquée",
       [](TypeInfosCell& c) {
         // The value is set before the mask to show that the mask wins in all four texts: the 12
         // must not appear in an export or a search either.
         c.CreateNombre(12, 0, Z::azVide, false);
         c.FXXX = true;
       },
       {u"xxx", u"xxx", u"xxx", u"xxx"}},
      // The hints go to the export, the picture's name and the glyph's
      // character to the statistics, nothing but the text to the display.
      {"texte entre ses pictogrammes",
       [](TypeInfosCell& c) {
         // The texts are assembled from left to right: left elements, the cell's own text, then
         // right elements, with a blank between them. The sides come from the alignment given to
         // AddElementsToCell, not from the order of the calls.
         c.CreateStd(u"cellule");
         c.AddElementsToCell({TElementInfo::CreatePng(u"ImageEssai", u"indice image", taVerticalCenter)},
                             taLeftJustify);
         TypeInfoChar glyphe = TypeInfoChar::CreateBasic(u'A', clNone, TypeQuorFontState::efsNormal,
                                                         TypeQuorFontRatio::rNormal);
         glyphe.HintQuorFont = u"indice glyphe";
         c.AddElementsToCell({TElementInfo::CreateQuorFont(glyphe, taVerticalCenter)}, taRightJustify);
       },
       {u"cellule", u"indice image cellule indice glyphe", u"ImageEssai cellule A", u"cellule"}},
      {"forme avec son texte",
       [](TypeInfosCell& c) {
         // The shape's letter goes to the export in brackets and its long label to the statistics.
         // Display and search keep only the text beside it.
         c.CreateShapeText(TShapeInfos::CreateFull(TypeCharShape::csRect, u"T", {}, u"Titulaire", TypePerimetre::pFin),
                           taLeftJustify, taVerticalCenter, u"Durand", taRightJustify);
       },
       {u"Durand", u"[T] Durand", u"Titulaire Durand", u"durand"}},
      {"cellule partagée",
       [](TypeInfosCell& c) {
         c.FDrawCell = D::dwSplittedCell;
         // The parts are full descriptions of their own. Each one is turned into text by its own
         // rules, and the results are joined by a blank.
         c.FSplittedCells.resize(2);
         c.FSplittedCells[0].CreateStd(u"gauche");
         c.FSplittedCells[1].CreateNombre(3, 0, Z::azVide, false);
       },
       {u"gauche 3", u"gauche 3", u"gauche 3", u"gauche 3"}},
  };
  for (const TCas& c : cas) {
    // A new description for each row, so that no cached text or field of the previous case can
    // reach the next one.
    TypeInfosCell cellule;
    c.Creer(cellule);
    const TTextes t = Textes(cellule);
    EXPECT_EQ(t.Affiche, c.Attendu.Affiche) << c.Nom;
    EXPECT_EQ(t.Csv, c.Attendu.Csv) << c.Nom;
    EXPECT_EQ(t.Stat, c.Attendu.Stat) << c.Nom;
    EXPECT_EQ(t.Parseur, c.Attendu.Parseur) << c.Nom;
  }
}

TEST_F(CelluleFrancaise, UnCacheEntreAffichageEtExportSaufLeTexteDExportPropre) {
  TypeInfosCell cellule;
  cellule.CreateStd(u"cellule");
  // The picture carries a hint so that the two modes would differ: a CSV text computed first would
  // be "indice cellule".
  cellule.AddElementsToCell({TElementInfo::CreatePng(u"ImageEssai", u"indice", taVerticalCenter)}, taLeftJustify);
  // Whichever mode comes first fills the one cache.
  EXPECT_EQ(cellule.ToString(E::iceDefault), u"cellule");
  // The display text was computed first, so the export gets it back from the cache without the
  // hint. Code that needs the true export text must ask for it on a description not yet turned
  // into text.
  EXPECT_EQ(cellule.ToString(E::iceCsv), u"cellule");
  // The export's own text wins in CSV alone, and leaves the cache as it was.
  cellule.CustomExportCSV = u"à exporter";
  EXPECT_EQ(cellule.ToString(E::iceCsv), u"à exporter");
  EXPECT_EQ(cellule.FToString, u"cellule");
  EXPECT_EQ(cellule.ToString(E::iceStat), u"cellule");
  // The search's text is kept apart.
  EXPECT_EQ(cellule.ToString(E::iceParseur), u"cellule");
  // Writing the field directly does not clear the cached search text, so the old word is still
  // returned. CreateStd, just after, does drop it.
  cellule.FTexte = u"autre";
  EXPECT_EQ(cellule.ToString(E::iceParseur), u"cellule");
  cellule.CreateStd(u"Été");
  EXPECT_EQ(cellule.ToString(E::iceParseur), u"ete");
}

TEST_F(CelluleFrancaise, LesWidgetsDisentLeurEtat) {
  struct TCas {
    const char* Nom;
    std::function<TDrawControl*()> Creer;
    String Texte;
    bool Coche;
  };
  // Hands the pointer back unchanged with its own type, so each case can set the fields of its
  // widget before std::function converts the result to TDrawControl*.
  auto creer = [](auto* AWidget) { return AWidget; };
  const TCas cas[] = {
      {"case cochée",
       [&] {
         auto* w = creer(Nouveau<TDrawCheckbox>(nullptr, nullptr, nullptr, false, crDefault));
         w->Checked = true;
         return w;
       },
       u"\u25A1", true},
      {"case vide", [&] { return creer(Nouveau<TDrawCheckbox>(nullptr, nullptr, nullptr, false, crDefault)); },
       u"\u25A0", false},
      {"radio cochée",
       [&] {
         auto* w = creer(Nouveau<TDrawRadioButton>(nullptr, nullptr, nullptr, false, crDefault));
         w->Checked = true;
         return w;
       },
       u"\u25CF", true},
      {"interrupteur",
       [&] {
         // A switch reads as the caption of the side it is on: checked, it gives the right one,
         // "Oui".
         auto* w = creer(Nouveau<TDrawToggleSwitch>(nullptr, nullptr, nullptr, false, crDefault));
         w->TexteGauche = u"Non";
         w->TexteDroite = u"Oui";
         w->Checked = true;
         return w;
       },
       u"Oui", true},
      {"liste",
       [&] {
         auto* w = creer(Nouveau<TDrawCombobox>(nullptr, nullptr, nullptr, false, crDefault));
         // The list reads as its selected item. Index 1 counts from 0, hence "deux".
         w->Items = {u"un", u"deux"};
         w->ItemIndex = 1;
         return w;
       },
       u"deux", false},
      {"boutons groupés",
       [&] {
         auto* w = creer(Nouveau<TDrawGroupButtons>(nullptr, nullptr, nullptr, false, crDefault));
         // Only the checked buttons are written, each in brackets and in order, so B is missing
         // from "[A][C]". The cell as a whole does not count as checked, even with two buttons
         // down.
         w->Boutons.resize(3);
         w->Boutons[0].FCaption = u"A";
         w->Boutons[0].FChecked = true;
         w->Boutons[1].FCaption = u"B";
         w->Boutons[2].FCaption = u"C";
         w->Boutons[2].FChecked = true;
         return w;
       },
       u"[A][C]", false},
  };
  for (const TCas& c : cas) {
    TDrawControl* widget = c.Creer();
    TypeInfosCell cellule;
    cellule.FDrawCell = D::dwDrawCtrl;
    cellule.FSingleElementInfo.FKind = TElementInfoKind::pkDrawCtrl;
    cellule.FSingleElementInfo.FDrawCtrl = widget;
    const TTextes t = Textes(cellule);
    // The display text is empty for every widget; only the export and the statistics need its
    // state in words.
    EXPECT_EQ(t.Affiche, u"") << c.Nom;
    EXPECT_EQ(t.Csv, c.Texte) << c.Nom;
    EXPECT_EQ(t.Stat, c.Texte) << c.Nom;
    EXPECT_EQ(cellule.EstCoche(), c.Coche) << c.Nom;
    // A checked widget is worth 1 in the statistics and any other 0, so a sum over the column
    // counts the checked cells.
    EXPECT_EQ(cellule.GetStatDouble(), c.Coche ? 1 : 0) << c.Nom;
    // Released by hand after the last use through the cell, which keeps a plain pointer to it
    // until the end of the iteration.
    widget->Liberer();
  }
  // No widget, no text.
  TypeInfosCell vide;
  // The kind says widget but no pointer was set: the text and the checked state must cope with
  // that instead of dereferencing it.
  vide.FDrawCell = D::dwDrawCtrl;
  EXPECT_EQ(vide.ToString(E::iceCsv), u"");
  EXPECT_FALSE(vide.EstCoche());
}

TEST_F(CelluleFrancaise, CelluleTypeeDepuisUnTexte) {
  struct TCas {
    const char16_t* Texte;
    D Genre;
    double Valeur;
    int32_t Decimales;
    const char16_t* Unite;
  };
  // The decimals are counted as typed, so "12,50" gives 2 where "12,5 kg" gives 1, and fractions
  // always get 2. "12/03" is read as 12 divided by 3, hence 4. A time is a part of a day: 10:30 is
  // 10.5 divided by 24, or 0.4375. A date that does not exist, such as 31 February, falls back to
  // a plain text.
  const TCas cas[] = {
      {u"12", D::dwNombre, 12, 0, u""},
      {u"12,50", D::dwNombre, 12.5, 2, u""},
      {u"-3,5", D::dwNombre, -3.5, 1, u""},
      {u"3/4", D::dwValTexte, 0.75, 2, u""},
      // A fraction before a date.
      {u"12/03", D::dwValTexte, 4, 2, u""},
      {u"3/4 kg", D::dwValTexte, 0.75, 2, u"kg"},
      {u"12k", D::dwValTexte, 12, 0, u"k"},
      {u"12,5 kg", D::dwValTexte, 12.5, 1, u"kg"},
      // The first non-digit stands for the decimal point.
      {u"12.5 kg", D::dwValTexte, 12.5, 1, u"kg"},
      {u"12.5", D::dwNombre, 12.5, 1, u""},
      // Nothing between the number and its unit, or no decimals: a text.
      {u"12 kg", D::dwTexte, 0, 0, u""},
      {u"12.5kg", D::dwTexte, 0, 0, u""},
      {u"abc", D::dwTexte, 0, 0, u""},
      {u"-", D::dwTexte, 0, 0, u""},
      {u"10:30", D::dwTime, 10.5 / 24, 0, u""},
      // A whole date is not the fraction 4 with "2024" for its unit.
      {u"12/03/2024", D::dwDate, ComposerDate(2024, 3, 12), 0, u""},
      {u"31/02/2024", D::dwTexte, 0, 0, u""},
  };
  for (const TCas& c : cas) {
    TypeInfosCell cellule;
    cellule.CreateDepuisTexte(c.Texte);
    EXPECT_EQ(cellule.FDrawCell, c.Genre) << U8(c.Texte);
    // Compared with the tolerance of a few units in the last place that this macro allows, because
    // divisions such as 10.5 / 24 are not exact.
    EXPECT_DOUBLE_EQ(cellule.FValue, c.Valeur) << U8(c.Texte);
    EXPECT_EQ(cellule.FDigit, c.Decimales) << U8(c.Texte);
    EXPECT_EQ(cellule.FSuffix, c.Unite) << U8(c.Texte);
    // What was typed stays what a value with a unit shows.
    if (c.Genre == D::dwTexte || c.Genre == D::dwValTexte) {
      // Numbers, dates and times are left out of this check: it covers only the kinds that must
      // keep the text as typed.
      EXPECT_EQ(cellule.FTexte, c.Texte) << U8(c.Texte);
    }
  }

  TypeInfosCell duree;
  // With "h" the text is a duration, where "10:30" in the table is a time of day. The hours and
  // minutes as typed go to the prefix and the suffix, and the value is 0.4375 day.
  duree.CreateDepuisTexte(u"10h30");
  EXPECT_EQ(duree.FDrawCell, D::dwDuree);
  EXPECT_DOUBLE_EQ(duree.FValue * 24, 10.5);
  EXPECT_EQ(duree.FPrefix, u"10");
  EXPECT_EQ(duree.FSuffix, u"30");
  EXPECT_EQ(duree.ToString(E::iceDefault), u"10h30");

  TypeInfosCell date;
  date.CreateDepuisTexte(u"12/03/2024");
  EXPECT_TRUE(date.FDateFormat.Contient(F::dfAnnee4Digits));

  // The empty text resets everything, the borders too.
  TypeInfosCell vide;
  vide.CreateStd(u"x");
  // The borders are set to something other than the default so that their reset can be seen. The
  // Create methods of the next test keep them, unlike this empty text.
  vide.Borders = {TypeCellBorder::cbTop};
  vide.CreateDepuisTexte(u"");
  EXPECT_FALSE(vide.Initialized());
  EXPECT_EQ(vide.FTexte, u"");
  EXPECT_EQ(vide.Borders, cToutesBordures);
}

TEST_F(CelluleFrancaise, LesConstructeursRepartentDeZeroSaufLesBordures) {
  TypeInfosCell cellule;
  cellule.CreateStd(u"texte", taCenter, u"conseil");
  cellule.Borders = {TypeCellBorder::cbLeft};
  cellule.FFontColor = clRed;
  // Fills the cache on purpose: if CreateNombre left it in place, the check on "5,0" below would
  // still get "texte".
  cellule.ToString(E::iceDefault);
  cellule.CreateNombre(5, 1, Z::azDefaut, false);
  // Borders belong to the cell's place in the grid and survive a new description, while text, hint
  // and colour go back to their defaults. To reset the borders as well, call Initialize.
  EXPECT_EQ(cellule.Borders, TypeCellBorders{TypeCellBorder::cbLeft});
  EXPECT_EQ(cellule.FTexte, u"");
  EXPECT_EQ(cellule.FHint, u"");
  EXPECT_EQ(cellule.FFontColor, 0);
  EXPECT_EQ(cellule.FTxtHAlign, taRightJustify);
  // The cache went with the rest.
  EXPECT_EQ(cellule.ToString(E::iceDefault), u"5,0");

  // Day names push the date to the left, else it is centred.
  cellule.CreateDate(KInstant, {F::dfPrefixeNomJour});
  EXPECT_EQ(cellule.FTxtHAlign, taLeftJustify);
  cellule.CreateDate(KInstant, {F::dfAnnee4Digits});
  EXPECT_EQ(cellule.FTxtHAlign, taCenter);

  // A value with a unit keeps its own zero rule and centres vertically.
  cellule.CreateValTexte(0, u"kg", u"", 0, Z::azTiret);
  EXPECT_EQ(cellule.FDrawCell, D::dwValTexte);
  EXPECT_EQ(cellule.ToString(E::iceDefault), u"-");

  // The grid's reuse leaves texts, clears the look.
  cellule.CreateStd(u"gardé");
  cellule.AppliquerLookTotal(TypeTotalStyle::tsLightTotal);
  cellule.NonEditable = true;
  // Invalider is the light reset: the cell counts as not initialised, yet its text stays in the
  // field. FTexte must therefore not be read to tell whether a cell is described.
  cellule.Invalider();
  EXPECT_FALSE(cellule.Initialized());
  EXPECT_EQ(cellule.FTexte, u"gardé");
  EXPECT_EQ(cellule.FLookCell, TypeLookCell::lcStd);
  EXPECT_FALSE(cellule.NonEditable);

  // Elements make an empty description a custom one.
  TypeInfosCell elements;
  // The kind was empty, so adding elements has to choose one, otherwise the cell would still count
  // as not initialised. The alignment decides which of the three lists receives them.
  elements.AddElementsToCell({TElementInfo::CreatePng(u"p", u"", taAlignTop)}, taCenter);
  EXPECT_EQ(elements.FDrawCell, D::dwCustom);
  EXPECT_EQ(elements.FCenterElementInfos.size(), 1u);
}

// A description reused for cell after cell: whatever one cell set, the
// reset leaves nothing of it for the next, which then reads as a fresh one.
TEST_F(CelluleFrancaise, UneDescriptionRemiseAZeroNeGardeRienDeLaPrecedente) {
  // The glyph carries a hint and a superposed text, nested two levels down, where an incomplete
  // reset would most easily leave something behind.
  TypeInfoChar glyphe = TypeInfoChar::CreateBasic(61454, clRed, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  glyphe.HintQuorFont = u"aide du glyphe";
  glyphe.InfoSuperposition.SuperposText = u"sup";
  const struct {
    const char* Nom;
    std::function<void(TypeInfosCell&)> Remplir;
  } cas[] = {
      {"texte et conseil", [](TypeInfosCell& C) { C.CreateStd(u"ancien", taRightJustify, u"conseil"); }},
      {"nombre", [](TypeInfosCell& C) { C.CreateNombre(1234.5, 2, Z::azTiret, true); }},
      {"glyphe", [&](TypeInfosCell& C) { C.CreateQuorFontInfos(glyphe, taCenter, taAlignBottom); }},
      {"image", [](TypeInfosCell& C) { C.CreateImage(u"image", taRightJustify, u"conseil", taAlignTop); }},
      {"elements", [](TypeInfosCell& C) {
         C.CreateStd(u"avec");
         C.AddElementsToCell({TElementInfo::CreatePng(u"p", u"h", taAlignTop)}, taRightJustify);
       }},
      {"parties", [](TypeInfosCell& C) {
         C.CreateStd(u"a");
         C.FSplittedCells.resize(2);
         C.FInfosSplit.push_back({u"ref", 50});
       }},
      {"champs directs", [](TypeInfosCell& C) {
         // These fields are set directly, without any Create method, so only the reset itself can
         // clear them. Each value differs from its default, otherwise the comparisons below would
         // prove nothing.
         C.CreateStd(u"x");
         C.FXXX = true;
         C.ColSpan = 3;
         C.Level = 2;
         C.CustomExportCSV = u"export";
         C.FFontColor = clBlue;
         C.FFontStyle = {fsBold};
         C.BrushHatch = TypeBrushHatch::cbhDiagCross;
         C.NonEditable = true;
         C.Borders = {TypeCellBorder::cbLeft};
         // An empty lambda is still a callable target, so the function tests true until the reset
         // clears it.
         C.FLinkProc = [] {};
         C.ToString(E::iceCsv);
       }},
  };
  for (const auto& c : cas) {
    // Adds the case's name to every failure in this block, which spares the checks their own
    // messages.
    SCOPED_TRACE(c.Nom);
    TypeInfosCell reprise;
    c.Remplir(reprise);
    // Initialize is the full reset: unlike the Create methods it also restores the borders, and
    // unlike Invalider it empties the texts.
    reprise.Initialize();
    EXPECT_FALSE(reprise.Initialized());
    EXPECT_EQ(reprise.Borders, cToutesBordures);
    EXPECT_TRUE(reprise.FLeftElementInfos.empty() && reprise.FRightElementInfos.empty() &&
                reprise.FCenterElementInfos.empty() && reprise.FSplittedCells.empty() && reprise.FInfosSplit.empty());
    EXPECT_FALSE(reprise.FSingleElementInfo.FInfoChar.Initialized());
    EXPECT_TRUE(reprise.FSingleElementInfo.FInfoChar.HintQuorFont.empty());
    EXPECT_TRUE(reprise.FSingleElementInfo.FInfoChar.InfoSuperposition.SuperposText.empty());
    EXPECT_EQ(reprise.FSingleElementInfo.FKind, TElementInfoKind::pkEmpty);
    EXPECT_TRUE(reprise.FSingleElementInfo.FText.empty() && reprise.FSingleElementInfo.FHintPng.empty());
    EXPECT_FALSE(reprise.FLinkProc);
    // Described again, it reads in every form as a fresh description.
    TypeInfosCell neuve;
    // The reused and the new description now get the same call, so any difference found below can
    // only come from what the reset left.
    for (TypeInfosCell* d : {&reprise, &neuve}) d->CreateStd(u"neuf");
    // The display comes first and fills the cache that the statistics and the export then read.
    // The export still catches a leftover CustomExportCSV, since that text wins over the cache.
    for (E forme : {E::iceDefault, E::iceStat, E::iceParseur, E::iceCsv})
      EXPECT_EQ(reprise.ToString(forme), neuve.ToString(forme));
    EXPECT_EQ(reprise.FHint, neuve.FHint);
    EXPECT_EQ(reprise.FTxtHAlign, neuve.FTxtHAlign);
    EXPECT_EQ(reprise.FFontColor, neuve.FFontColor);
    EXPECT_EQ(reprise.FFontStyle, neuve.FFontStyle);
    EXPECT_EQ(reprise.ColSpan, neuve.ColSpan);
    EXPECT_EQ(reprise.Level, neuve.Level);
    EXPECT_EQ(reprise.FXXX, neuve.FXXX);
    EXPECT_EQ(reprise.NonEditable, neuve.NonEditable);
    EXPECT_EQ(reprise.BrushHatch, neuve.BrushHatch);
    EXPECT_EQ(reprise.CustomExportCSV, neuve.CustomExportCSV);
  }
}

TEST_F(CelluleFrancaise, StyleEtElementsSelonLeGenre) {
  TypeInfosCell lien;
  lien.FDrawCell = D::dwLink;
  lien.FFontStyle = {fsUnderline};
  // A link keeps its underline: SetFontStyle is ignored for this kind, while the text cell below
  // takes the bold.
  lien.SetFontStyle({fsBold});
  EXPECT_EQ(lien.FFontStyle, TFontStyles{fsUnderline});
  // Turned into a statistics cell, a link goes left with its own colour, whereas a text goes right
  // and takes the total look.
  lien.ConvertToStat();
  EXPECT_EQ(lien.FTxtHAlign, taLeftJustify);
  EXPECT_EQ(lien.FFontColor, TColor(0x00D25214));
  TypeInfosCell texte;
  texte.CreateStd(u"x");
  texte.SetFontStyle({fsBold});
  EXPECT_EQ(texte.FFontStyle, TFontStyles{fsBold});
  texte.ConvertToStat();
  EXPECT_EQ(texte.FTxtHAlign, taRightJustify);
  EXPECT_EQ(texte.FLookCell, TypeLookCell::lcTotal);

  // The single element changes only on picture, glyph and widget cells.
  const TElementInfo png = TElementInfo::CreatePng(u"image", u"", taAlignTop);
  // Ignored without an error on a text cell: the element stays empty. A caller has to give the
  // cell a picture, glyph or widget kind first.
  texte.SetSingleElementInfo(png);
  EXPECT_EQ(texte.FSingleElementInfo.FKind, TElementInfoKind::pkEmpty);
  TypeInfosCell image;
  // Even an empty glyph gives the cell a kind that accepts a single element, so the picture can
  // replace it just after.
  image.CreateQuorFontInfos(TypeInfoChar::Empty(), taCenter, taAlignBottom);
  image.SetSingleElementInfo(png);
  EXPECT_EQ(image.FSingleElementInfo.FText, u"image");
  // And a glyph only on a glyph element.
  TElementInfo e = png;
  e.SetInfoChar(TypeInfoChar::CreateBasic(u'Z', clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
  EXPECT_FALSE(e.FInfoChar.Initialized());

  // The numbers statistics use.
  TypeInfosCell note;
  // Notes are held as a fraction of the scale: 0.75 on a scale of 20 is worth 15 in the
  // statistics.
  note.CreateNoteBareme(nullptr, 0.75, 20);
  EXPECT_DOUBLE_EQ(note.GetStatDouble(), 15);
  note.CreateNoteBareme(nullptr, NoteDeMotif(ValeursNote::Absent), 20);
  // A reason such as an absence is not multiplied by the scale. It comes back still recognisable,
  // so the statistics can tell it from a mark.
  EXPECT_TRUE(EstNoteSpeciale(note.GetStatDouble(), ValeursNote::Absent));
  TypeInfosCell montant;
  // The amount is given in ten-thousandths: 12345 is 1.2345. The statistics use all four decimals,
  // not the two chosen for the display.
  montant.CreateMonetaire(Currency::DeDixMilliemes(12345), 2, u"", false);
  EXPECT_DOUBLE_EQ(montant.GetStatDouble(), 1.2345);

  // The hint: its own, else an HTML cell's source marked, else the text.
  TypeInfosCell html;
  html.CreateHtmlStd(u"<b>x</b>");
  // The source of an HTML cell is given behind a marker, which tells it from plain text. As soon
  // as the cell has a hint of its own, that hint is returned alone, without the marker.
  EXPECT_EQ(html.ToHint(), u"<quorlinhtml!>[0]<b>x</b>");
  html.FHint = u"conseil";
  EXPECT_EQ(html.ToHint(), u"conseil");
  EXPECT_EQ(texte.ToHint(), u"x");
}

TEST(ValeursDeLaGrille, LignesDeTotal) {
  struct TCas {
    int32_t Niveau, Maximum, NiveauAttendu, MaximumAttendu;
  };
  // A level of 0 becomes 1 when there are levels below it, and a maximum of 1 is then raised to 2,
  // so 0 of 1 gives 1 of 2. With a maximum of 0 nothing moves, and a level already above 0 is
  // kept.
  for (const TCas& c : {TCas{0, 1, 1, 2}, TCas{0, 0, 0, 0}, TCas{0, 3, 1, 3}, TCas{2, 3, 2, 3}}) {
    const TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, c.Niveau, c.Maximum, TypeDessinCumul::dcLigne);
    EXPECT_EQ(cumul.FLevel, c.NiveauAttendu);
    EXPECT_EQ(cumul.FLevelMax, c.MaximumAttendu);
    EXPECT_EQ(cumul.CustomColIndex, -1);
    EXPECT_TRUE(cumul.AvecCouleurs);
  }
  // Level 1 of 2 still has a level under it to unfold. The two refusals below each change one
  // thing, the level and then the drawing.
  EXPECT_TRUE(TypeInfoCumul::CreateLevel(false, 1, 2, TypeDessinCumul::dcLigne).EstDeployable());
  // Not on the last level, nor on a title, nor without the option.
  EXPECT_FALSE(TypeInfoCumul::CreateLevel(false, 2, 2, TypeDessinCumul::dcLigne).EstDeployable());
  EXPECT_FALSE(TypeInfoCumul::CreateLevel(false, 1, 2, TypeDessinCumul::dcTitre).EstDeployable());
  TypeInfoCumul fige = TypeInfoCumul::CreateLigneSeule(false, TypeDessinCumul::dcCellule);
  // A line on its own can be unfolded as created. Emptying its options takes that away, so the
  // right to unfold comes from the options and not from the drawing alone.
  EXPECT_TRUE(fige.EstDeployable());
  fige.OptionsCumul = {};
  EXPECT_FALSE(fige.EstDeployable());

  TListOrvikDrawInfo info;
  // Only the columns are reset, to -1 for no index. The row index read two lines below still has
  // its initial 0.
  info.ReinitialiserColonnes();
  EXPECT_EQ(info.GetIndexCol(TypePartieColonne::pcRight, TypeVisible::vPartielle), -1);
  EXPECT_EQ(info.GetIndexRow(TypePartieLigne::plBottomFixed, TypeVisible::vComplete), 0);
  TypeDelimiteurCadranMatrix limites;
  // After the reset every limit is -1. Setting one quadrant must not touch the others, which the
  // left fixed one shows.
  limites.Reinitialiser();
  limites.SetLimites(TypeCadranMatrix::cmVertNormal, 3, 9);
  EXPECT_EQ(limites.GetLimite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin), 9);
  EXPECT_EQ(limites.GetLimite(TypeCadranMatrix::cmLeftFixed, TypeLimite::lDebut), -1);
  EXPECT_TRUE(TListCoord::Create(2, 3) == TListCoord::Create(2, 3));
  // Both coordinates count, each in its place: swapping 2 and 3 gives another cell.
  EXPECT_TRUE(TListCoord::Create(2, 3) != TListCoord::Create(3, 2));
}

TEST_F(CelluleFrancaise, EntiersGroupesParMilliers) {
  // French groups digits by a narrow no-break space.
  struct TCas {
    int64_t Valeur;
    const char16_t* Texte;
  };
  // The sign is not counted as a digit, so -1000 gets one separator and 999 none. INT64_MIN has no
  // positive counterpart in 64 bits, so code that simply negated the value before writing its
  // digits would overflow on it.
  for (const TCas& c : {TCas{1234567, u"1\u202F234\u202F567"}, TCas{999, u"999"}, TCas{-1000, u"-1\u202F000"},
                        TCas{0, u"0"}, TCas{INT64_MIN, u"-9\u202F223\u202F372\u202F036\u202F854\u202F775\u202F808"}})
    EXPECT_EQ(FormaterEntierMilliers(c.Valeur), c.Texte);
  // The separator follows the locale in force at the time of the call, so the same number takes
  // commas at once. TearDown then drops this locale as it does the French one.
  ForcerLocaleFormats(u"en_US");
  EXPECT_EQ(FormaterEntierMilliers(1234567), u"1,234,567");
}

} // namespace QuorlinTest::TypesListeQuorlinTest

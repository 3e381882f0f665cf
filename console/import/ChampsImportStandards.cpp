/*
 * Turns the text of an import cell into an integer, a string, a list or a phone number, and builds
 * the exceptions that refuse or correct it. A field has to go through InitialiserValeur before
 * each new value, because ImporterValeur does not clear everything an earlier value left.
 * ImporterValeur stores and checks the text, after which MettreAJourValeur, for integers and
 * strings, copies the result to its target and tells whether that target changed. The integer and
 * string checks stop at the first problem, while the list checks gather the lengths at fault in a
 * cell into one message. A phone holds no text itself: it puts its number together from string
 * sub-fields.
 */
#include "console/import/ChampsImportStandards.h"

#include "console/import/ImportAvecRapport.h"
#include "console/import/TexteDelimite.h"

#include "platform/rtl/Format.h"
#include "userbase/BornesTextesUTI.h"

#include <algorithm>

namespace Quorlin {

String MotsSolution(TypeSolutionErreurImportation ASolution) {
  using S = TypeSolutionErreurImportation;
  switch (ASolution) {
    case S::SEI_Modification: return Res(RS_SolutionModification);
    // Under both solutions the text received is dropped for the default value, so they share one
    // sentence.
    case S::SEI_AIgnorer:
    case S::SEI_ValeurDefaut: return Res(RS_SolutionNonImporte);
    case S::SEI_PasDeSolution: return Res(RS_SolutionPasDeSolution);
    case S::SEI_ImportImpossible: return Res(RS_SolutionImportImpossible);
    case S::SEI_NonTraite: return Res(RS_SolutionNonTraite);
    case S::SEI_Conseil: return Res(RS_SolutionConseil);
    // SEI_OK ends here. An enumerator added without a case of its own would also give an empty
    // text, with no other sign.
    default: return String();
  }
}

// Format runs only when there are arguments. The list import passes a message that is already
// formatted and quotes the user's text, and a second pass could take characters of that text for
// format marks.
EExceptionImportStatut::EExceptionImportStatut(TypeSolutionErreurImportation ASolution, const String& AValeur,
                                               const String& AMsg, std::initializer_list<TArgFormat> AArgs)
    : EExceptionImportExport(AArgs.size() ? Format(AMsg, AArgs) : AMsg), FSolution(ASolution), FValeur(AValeur) {}

// The two sentences count length differently: UTF-16 units without a bound name,
// NombreCaracteresUTI with one. TChampImportString::Verifier makes the same choice, so the length
// announced is the one that was tested.
EExceptionImportExportChaineTropLongue::EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation ASolution,
                                                                               int32_t ALongueurMax,
                                                                               const String& AValeur,
                                                                               const String& ANomBorne)
    : EExceptionImportStatut(
          ASolution, AValeur,
          ANomBorne.empty() ? Format(Res(ImportExportRes_RS_ValeurTropLongue),
                                     {AValeur, int32_t(AValeur.size()), ALongueurMax})
                            : TexteRefusBorneUTI(ANomBorne, size_t(ALongueurMax), NombreCaracteresUTI(AValeur))),
      FLongueurMax(ALongueurMax) {}

EExceptionImportExportChaineTropCourte::EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation ASolution,
                                                                               int32_t ALongueurMin,
                                                                               const String& AValeur)
    : EExceptionImportStatut(ASolution, AValeur, Res(ImportExportRes_RS_ValeurTropCourte),
                             {AValeur, int32_t(AValeur.size()), ALongueurMin}),
      FLongueurMin(ALongueurMin) {}

namespace {
// Builds a first line with the value and a second with the bounds that exist. With a minimum of
// "1" and an empty maximum, the second line uses the minimum-only sentence; with neither bound the
// text stops after the line break.
String MessageHorsBornes(const String& AValMin, const String& AValMax, const String& AValReelle) {
  String r = Format(Res(ImportExportRes_RS_HorsBorne), {AValReelle}) + u"\r\n";
  if (!AValMin.empty() && !AValMax.empty()) r += Format(Res(ImportExportRes_RS_HorsBorneMinMax), {AValMin, AValMax});
  else if (!AValMin.empty()) r += Format(Res(ImportExportRes_RS_HorsBorneMin), {AValMin});
  else if (!AValMax.empty()) r += Format(Res(ImportExportRes_RS_HorsBorneMax), {AValMax});
  return r;
}
}  // namespace

// The message is computed from the parameters by a free function because the base class is
// constructed before FValMax and FValMin exist.
EExceptionImportExportHorsBornes::EExceptionImportExportHorsBornes(TypeSolutionErreurImportation ASolution,
                                                                   const String& AValMin, const String& AValMax,
                                                                   const String& AValReelle)
    : EExceptionImportStatut(ASolution, AValReelle, MessageHorsBornes(AValMin, AValMax, AValReelle)),
      FValMax(AValMax),
      FValMin(AValMin) {}

// The message quotes only the time step; the duration refused is reached through Valeur().
EExceptionImportExportDureeMultiplePasHoraire::EExceptionImportExportDureeMultiplePasHoraire(
    TypeSolutionErreurImportation ASolution, const String& AValeur, const String& AValPas)
    : EExceptionImportStatut(ASolution, AValeur, Res(ImportExportRes_RS_DureeMultiplesPasHoraire), {AValPas}),
      FPasHoraire(AValPas) {}

namespace {
// Null options count as a text import. For any other target format the integer field does nothing,
// while the string and list fields still check the value they already hold.
bool PrendreTexte(TOptionsFormatImportExport* AOptions) { return !AOptions || AOptions->FFormatCible == 0; }

// Blanks are the characters up to the space.
String SansBlancs(StringView ATexte) { return Trim(ATexte); }

// There is no text to quote, so the exception carries the field's name as its value. Its solution
// gives up the row, and callers raise it in tolerant mode too.
[[noreturn]] void ObligatoireVide(const String& ANom) {
  throw EExceptionImportExportChaineObligatoireVide(TypeSolutionErreurImportation::SEI_PasDeSolution, ANom,
                                                    Res(ImportExportRes_RS_ChampObligatoireVide), {ANom});
}

// Milder than ObligatoireVide: the solution announced is the default value, not the loss of the
// row.
[[noreturn]] void Vide() {
  throw EExceptionImportExportChaineVide(TypeSolutionErreurImportation::SEI_ValeurDefaut, String(),
                                         Res(ImportExportRes_RS_StringVide));
}
}  // namespace

// --- Integer -----------------------------------------------------------------

TChampImportInteger::TChampImportInteger(const String& ANom, bool AObligatoire, int32_t AMin, int32_t AMax,
                                         int32_t ADefaut)
    : TChampImport(ANom, AObligatoire), Valeur(ADefaut), ValeurParDefaut(ADefaut), ValeurMin(AMin), ValeurMax(AMax) {}

void TChampImportInteger::InitialiserValeur() {
  TChampImport::InitialiserValeur();
  // ImporterValeur only ever sets this flag to true. Without the reset, an empty cell would still
  // count as filled after a cell that held a number.
  Renseigne = false;
  Valeur = ValeurParDefaut;
}

// Valeur goes back to the default before each throw, so a caller that catches the exception and
// carries on finds the announced correction already in place.
void TChampImportInteger::ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  if (!PrendreTexte(AOptions)) return;
  const String texte = SansBlancs(AValeur);
  if (texte.empty()) {
    Valeur = ValeurParDefaut;
    // Two degrees of obligation: the effective one throws in both modes, whereas the plain flag on
    // the next line only reports an empty cell while checking.
    if (EstObligatoireEffectif()) ObligatoireVide(FNom);
    if (FEstObligatoire && !ATolerant) Vide();
    return;
  }
  // Set before the text is parsed, so a cell whose text is refused still counts as filled and
  // MettreAJourValeur can write the default to the target.
  Renseigne = true;
  int32_t v;
  // A text that starts with '$', such as "$10", is refused even if TryStrToInt accepts it as
  // hexadecimal. v is read only once the conversion has succeeded.
  if (!TryStrToInt(texte, v) || (!texte.empty() && texte[0] == u'$')) {
    Valeur = ValeurParDefaut;
    if (!ATolerant)
      throw EExceptionImportExportFormatEntier(TypeSolutionErreurImportation::SEI_ValeurDefaut, texte,
                                               Res(ImportExportRes_RS_FormatEntierIncorrect), {AValeur});
    return;
  }
  // The extreme int32_t values stand for a missing bound, and the bounds themselves are allowed
  // values. With a minimum of 1 and no maximum, 1 passes and 0 is refused, the exception receiving
  // "1" and an empty text.
  const bool avecMin = ValeurMin != SansMinimum, avecMax = ValeurMax != SansMaximum;
  if ((avecMin && v < ValeurMin) || (avecMax && v > ValeurMax)) {
    Valeur = ValeurParDefaut;
    if (!ATolerant)
      throw EExceptionImportExportHorsBornes(TypeSolutionErreurImportation::SEI_ValeurDefaut,
                                             avecMin ? IntToStr(ValeurMin) : String(),
                                             avecMax ? IntToStr(ValeurMax) : String(), AValeur);
    return;
  }
  Valeur = v;
}

// Returns true only when the target really changes. With a default of 0, a target of 5 and an
// imported 7, ASeulementSiDefaut keeps the 5 and returns false; without it the target becomes 7.
bool TChampImportInteger::MettreAJourValeur(int32_t& ACible, bool ASeulementSiDefaut) {
  if (!EstRenseigne() || (ASeulementSiDefaut && ACible != ValeurParDefaut) || ACible == Valeur) return false;
  ACible = Valeur;
  return true;
}

// --- String ------------------------------------------------------------------

void TChampImportString::InitialiserValeur() {
  TChampImport::InitialiserValeur();
  // There is no separate flag here: being equal to the default is what makes EstRenseigne false
  // again.
  Valeur = ValeurParDefaut;
}

void TChampImportString::ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  // The raw text is stored before the checks, so after an exception Valeur can still hold the text
  // that was refused.
  if (PrendreTexte(AOptions)) Valeur = AValeur;
  Verifier(AValeur, ATolerant);
}

namespace {
// An empty text counts as blank. Tabs and line breaks lie below the space and count too, but a
// no-break space does not.
bool ToutBlanc(StringView ATexte) {
  for (char16_t c : ATexte)
    if (c > u' ') return false;
  return true;
}
// Looks at the two ends only, so that Verifier builds a trimmed copy just when there is something
// to remove.
bool BlancsAuxBords(StringView ATexte) { return !ATexte.empty() && (ATexte.front() <= u' ' || ATexte.back() <= u' '); }
}  // namespace

// Works on Valeur and corrects it in place; ARecu only serves to quote the text in the blanks
// message. The order matters: blanks go before the lengths are measured, so padding does not
// count. In tolerant mode with LongueurMax 5, " abcd efg" becomes "abcd efg", is cut to "abcd "
// and ends as "abcd".
void TChampImportString::Verifier(const String& ARecu, bool ATolerant) {
  const bool vide = SupprimerEspaces ? ToutBlanc(Valeur) : Valeur.empty();
  if (vide && EstObligatoireEffectif()) ObligatoireVide(FNom);
  if (vide && !VideAutorise) {
    // Tolerant mode needs a non-empty default to put in place of the missing text; without one the
    // exception is thrown in this mode as well.
    if (ATolerant && !ValeurParDefaut.empty()) {
      Valeur = ValeurParDefaut;
      return;
    }
    Vide();
  }
  // A cell made only of blanks, in a field that may be empty, also comes through here: it is
  // reported while checking and becomes an empty text in tolerant mode.
  if (SupprimerEspaces && BlancsAuxBords(Valeur)) {
    const String net = SansBlancs(Valeur);
    if (net != Valeur) {
      if (!ATolerant)
        throw EExceptionImportExportTrim(TypeSolutionErreurImportation::SEI_Modification, u"\"" + ARecu + u"\"",
                                         Res(ImportExportRes_RS_StringTrim2));
      Valeur = net;
    }
  }
  // With a bound name the length is counted as the user base counts it, otherwise in UTF-16 units.
  const size_t longueur = NomBorne.empty() ? Valeur.size() : NombreCaracteresUTI(Valeur);
  if (LongueurMax > 0 && longueur > size_t(LongueurMax)) {
    if (!ATolerant)
      throw EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation::SEI_Modification, LongueurMax,
                                                   Valeur, NomBorne);
    // Trimmed again because the cut can fall just after a blank.
    Valeur = SansBlancs(StringView(Valeur).substr(0, size_t(LongueurMax)));
  }
  // The minimum does not apply to an empty text where empty is allowed. With LongueurMin 3, "ab"
  // is refused or replaced by the default, while "" is kept.
  if (LongueurMin > 0 && static_cast<int32_t>(Valeur.size()) < LongueurMin && (!Valeur.empty() || !VideAutorise)) {
    if (!ATolerant)
      throw EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation::SEI_AIgnorer, LongueurMin, Valeur);
    Valeur = ValeurParDefaut;
  }
}

bool TChampImportString::MettreAJourValeur(String& ACible, bool ASeulementSiDefaut) {
  // A cell whose text equals the default counts as not filled, so it never overwrites the target.
  if (!EstRenseigne() || (ASeulementSiDefaut && ACible != ValeurParDefaut) || ACible == Valeur) return false;
  ACible = Valeur;
  return true;
}

// --- Lists -------------------------------------------------------------------

void TChampImportListe::InitialiserValeur() {
  TChampImport::InitialiserValeur();
  Elements.clear();
}

void TChampImportListe::ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  // Keeps the whole cell, which the exception quotes although each line of its message is about a
  // single element.
  const String texte = AValeur;
  if (PrendreTexte(AOptions)) {
    // The separator is remembered so that GetValeurTexte joins the elements with the one that
    // split them.
    FSeparateurCourant = AOptions ? AOptions->FSeparateurListe : u',';
    DecouperLigneDelimitee(texte, FSeparateurCourant, Elements);
  }
  // This empty element lasts only while GarderElementsVides is true, since the removal comes
  // further down.
  if (AuMoinsUnElement && Elements.empty()) Elements.emplace_back();
  std::vector<String> lignes;
  if (LongueurMaxElement > 0)
    for (String& e : Elements) {
      // Trimming before the removal turns an element of blanks into an empty one, which can then
      // be dropped. Without a length limit the loop is skipped and elements keep their blanks.
      e = SansBlancs(e);
      if (static_cast<int32_t>(e.size()) <= LongueurMaxElement) continue;
      if (ATolerant) e = SansBlancs(StringView(e).substr(0, size_t(LongueurMaxElement)));
      else
        lignes.push_back(Format(Res(ImportExportRes_RS_ValeurTropLongue),
                                {e, int32_t(e.size()), LongueurMaxElement}));
    }
  if (!GarderElementsVides) std::erase_if(Elements, [](const String& e) { return e.empty(); });
  // Thrown last, with one line per element that is too long, so a single message covers the cell.
  // Elements is complete by then but still holds the long texts uncut.
  if (!lignes.empty()) {
    String message;
    for (size_t i = 0; i < lignes.size(); ++i) message += (i ? u"\r\n" : u"") + lignes[i];
    throw EExceptionImportStatut(TypeSolutionErreurImportation::SEI_Modification, texte, message);
  }
}

String TChampImportListe::GetValeurTexte() { return JoindreCellulesDelimitees(Elements, FSeparateurCourant); }

// The element limit adds 2 for '<' and '>': 20 and 30 give 52. A sum below 1 is passed unchanged,
// because 0 + 2 would turn "no limit" into a limit of two characters.
TChampImportFamille::TChampImportFamille(const String& ANom, bool AObligatoire, int32_t ALongueurMaxFamille,
                                         int32_t ALongueurMaxRubrique)
    : TChampImportListe(ANom, AObligatoire,
                        ALongueurMaxFamille + ALongueurMaxRubrique < 1 ? ALongueurMaxFamille + ALongueurMaxRubrique
                                                                       : ALongueurMaxFamille + ALongueurMaxRubrique + 2),
      LongueurMaxFamille(ALongueurMaxFamille),
      LongueurMaxRubrique(ALongueurMaxRubrique) {}

void TChampImportFamille::DecomposerElement(const String& AElement, String& AFamille, String& ARubrique) {
  const String e = SansBlancs(AElement);
  AFamille.clear();
  ARubrique.clear();
  // The first '>' closes the family: "<Fruits> Pommes" gives "Fruits" and "Pommes", and "<A>B>C"
  // gives "A" and "B>C". Without a leading '<' or without any '>', the whole text is the
  // sub-family.
  const size_t ferme = e.find(u'>');
  if (!e.empty() && e[0] == u'<' && ferme != String::npos) {
    AFamille = SansBlancs(StringView(e).substr(1, ferme - 1));
    // When '>' is the last character the position equals the length, which substr accepts and
    // answers with an empty text. At most 255 characters are taken.
    ARubrique = SansBlancs(StringView(e).substr(ferme + 1, 255));
  } else {
    ARubrique = e;
  }
}

void TChampImportFamille::ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) {
  // The base splits the cell and checks total lengths first; if it throws, the two parts are not
  // examined. Its check is not enough alone: with limits of 5 and 5 the total is 12, so
  // "<Legumes>Ail" passes it although the family has 7 characters.
  TChampImportListe::ImporterValeur(AValeur, AOptions, ATolerant);
  if (LongueurMaxFamille <= 0 || LongueurMaxRubrique <= 0) return;
  std::vector<String> lignes;
  for (String& e : Elements) {
    String famille, rubrique;
    DecomposerElement(e, famille, rubrique);
    const bool familleLongue = static_cast<int32_t>(famille.size()) > LongueurMaxFamille;
    const bool rubriqueLongue = static_cast<int32_t>(rubrique.size()) > LongueurMaxRubrique;
    if (!familleLongue && !rubriqueLongue) continue;
    if (ATolerant) {
      // The family marks are written even when there is no family: with a limit of 5, "Carottes"
      // becomes "<>Carot", which DecomposerElement still reads as an empty family and "Carot".
      e = u"<" + famille.substr(0, size_t(LongueurMaxFamille)) + u">" + rubrique.substr(0, size_t(LongueurMaxRubrique));
      continue;
    }
    if (familleLongue)
      lignes.push_back(Format(Res(ImportExportRes_RS_ValeurTropLongue),
                              {famille, int32_t(famille.size()), LongueurMaxFamille}));
    if (rubriqueLongue)
      lignes.push_back(Format(Res(ImportExportRes_RS_ValeurTropLongue),
                              {rubrique, int32_t(rubrique.size()), LongueurMaxRubrique}));
  }
  if (!lignes.empty()) {
    String message;
    for (size_t i = 0; i < lignes.size(); ++i) message += (i ? u"\r\n" : u"") + lignes[i];
    throw EExceptionImportStatut(TypeSolutionErreurImportation::SEI_Modification, AValeur, message);
  }
}

// Without sub-fields, the field's own elements are handed on trimmed and FamilleCourante stays
// empty. With sub-fields, each one that is a list supplies its elements under its own name as the
// family, and the others are skipped.
void TChampImportFamille::ParcourirElements(int32_t ANumero) {
  FamilleCourante.clear();
  if (!EstComposite()) {
    if (!EstRenseigne()) return;
    for (const String& e : Elements) TraiterElement(SansBlancs(e), ANumero);
    return;
  }
  for (TChampImportExport* s : FSousChamps)
    if (auto* liste = dynamic_cast<TChampImportListe*>(s)) {
      // Must be set before the loop, so that TraiterElement can read the family its element
      // belongs to.
      FamilleCourante = s->FNom;
      for (const String& e : liste->Elements) TraiterElement(e, ANumero);
    }
}

// --- Phones ------------------------------------------------------------------

void TChampImportTelephone::TChampImportNumeroTelephone::ImporterValeur(String& AValeur,
                                                                        TOptionsFormatImportExport* AOptions,
                                                                        bool ATolerant) {
  if (!PrendreTexte(AOptions)) {
    TChampImportString::ImporterValeur(AValeur, AOptions, ATolerant);
    return;
  }
  // A '+' is dropped without being reported, unlike other non-digits. "01 23 45" is refused while
  // checking and becomes "012345" in tolerant mode.
  const bool autres = std::any_of(AValeur.begin(), AValeur.end(),
                                  [](char16_t c) { return !(c >= u'0' && c <= u'9') && c != u'+'; });
  String net;
  for (char16_t c : AValeur)
    if (c >= u'0' && c <= u'9') net += c;
  if (autres && !ATolerant) {
    Valeur = AValeur;
    throw EExceptionImportExportCaractereIncorrect(TypeSolutionErreurImportation::SEI_Modification, AValeur,
                                                   Res(ImportExportRes_RS_CaractereNonNumerique), {AValeur});
  }
  Valeur = net;
  // Runs on the digits alone, so separators do not use up the maximum length.
  Verifier(net, ATolerant);
}

TChampImportTelephone::TChampImportTelephone(const String& ANom, bool ASansIndicatif)
    : TChampImportInteger(ANom, false), NomBase(ANom) {
  ChampNumero = new TChampImportNumeroTelephone(u"Numero" + ANom, false, 12);
  TListeChampsImportExport sousChamps{ChampNumero};
  if (!ASansIndicatif) {
    ChampIndicatif = new TChampImportNumeroTelephone(u"Indic" + ANom, false, 4);
    sousChamps.push_back(ChampIndicatif);
  }
  DefinirSousChamps(sousChamps);
}

// Replaces the flag of the integer base: either part is enough to make the phone count as filled.
bool TChampImportTelephone::EstRenseigne() {
  return ChampNumero->EstRenseigne() || (ChampIndicatif && ChampIndicatif->EstRenseigne());
}

// A part that was not filled is not set, so it keeps what a new TypeTelephone starts with.
TypeTelephone TChampImportTelephone::GetTelephone() {
  TypeTelephone t;
  if (ChampNumero->EstRenseigne()) t.SetNumero(ChampNumero->Valeur);
  if (ChampIndicatif && ChampIndicatif->EstRenseigne()) t.SetIndicatif(ChampIndicatif->Valeur);
  return t;
}

String TChampImportTelephone::GetValeurTexte() {
  // The call is virtual, so a mobile phone is shown with its corrected calling code.
  const TypeTelephone t = GetTelephone();
  return NumeroTelephoneFormatePourSMS(t.GetIndicatif(), t.GetNumero());
}

// A calling code that was not imported is no difference, so a cell with the number alone does not
// affect the target's code.
bool TChampImportTelephone::IndicatifDifferent(const TypeTelephone& ATelephone) {
  return ChampIndicatif && ChampIndicatif->EstRenseigne() && ChampIndicatif->Valeur != ATelephone.GetIndicatif();
}

bool TChampImportTelephone::NumeroDifferent(const TypeTelephone& ATelephone) {
  return ChampNumero->EstRenseigne() && ChampNumero->Valeur != ATelephone.GetNumero();
}

TListeViewImportExportChamps TChampImportTelephone::AjouterDescriptionsVue(const String& ANom,
                                                                          const TListeViewImportExportChamps& AListe) {
  // The widths follow the sub-fields built by the constructor: 12 for the number, 4 for the
  // calling code, and 16 for both together.
  static const std::vector<TypeViewImportExportPRS> SousChamps{
      {u"Numero", &RS_LibelleNumero, 12}, {u"Indic", &RS_LibelleIndicatif, 4}, {u"Complet", &RS_LibelleNumeroComplet, 16}};
  std::vector<TypeViewImportExportPRS> elements = SousChamps;
  // The suffix is the phone's name: "Numero" + name.
  TListeViewImportExportChamps r;
  InsererChampsApres(r, ANom, ANom, AListe, elements, 2);
  return r;
}

// Corrects a fresh copy on each call and drops the note. The sub-fields keep the imported code,
// which SignalerIndicatifCorrige needs for its comparison.
TypeTelephone TChampImportTelephonePortable::GetTelephone() {
  String note;
  return CorrigerIndicatifPortable(TChampImportTelephone::GetTelephone(), IndicatifParDefaut, note);
}

bool TChampImportTelephonePortable::IndicatifDifferent(const TypeTelephone& ATelephone) {
  // Compares the corrected code. With the raw one, a target already holding the corrected code
  // would look different at each import.
  return ChampIndicatif && ChampIndicatif->EstRenseigne() && GetTelephone().GetIndicatif() != ATelephone.GetIndicatif();
}

void TChampImportTelephonePortable::SignalerIndicatifCorrige(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                                                             const TypeHandlerImportExport& AHandler) {
  if (!AHandler || !ChampIndicatif) return;
  const TypeTelephone corrige = GetTelephone();
  // Stays silent when nothing was corrected, or when the correspondence does not cover the calling
  // code field.
  if (corrige.GetIndicatif() == ChampIndicatif->Valeur || !ACorrespondance ||
      !ACorrespondance->EstCouvert(ChampIndicatif))
    return;
  // Built but not thrown: the handler receives the address of a local object, so the pointer is
  // valid only during the call.
  EExceptionImportStatut e(TypeSolutionErreurImportation::SEI_Modification, String(),
                           Res(ImportExportRes_RS_IncoherenceIndicatif), {ChampIndicatif->Valeur, corrige.GetIndicatif()});
  AHandler(CVIE_StatutChamp, ChampIndicatif, &e, ANumero - 1, {});
}

} // namespace Quorlin

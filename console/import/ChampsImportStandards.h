// The ready-made import fields: a 32-bit integer, a string with length and
// blank rules, a delimited list, a list of family and sub-family elements,
// and a phone number (number and country calling code, fixed or mobile).
//
// Each works in two modes: checking (the first problem raises a status
// exception that says what will be done about it) and tolerant (the same
// correction is applied silently, except where a row cannot be imported).
#pragma once

#include "console/import/ImportExportGenerique.h"
#include "console/import/ImportExportView.h"

#include "common/foundation/Type_Telephone.h"

#include <limits>

namespace Quorlin {

// Except for SEI_OK, each value has its sentence in MotsSolution, so a new one needs a case there.
// The fields use SEI_Modification for a text trimmed, cut or stripped, SEI_ValeurDefaut and
// SEI_AIgnorer for a fall back to the default, and SEI_PasDeSolution for a mandatory text that is
// missing.
QL_ENUMERATION(TypeSolutionErreurImportation, SEI_OK, SEI_Modification, SEI_AIgnorer, SEI_ValeurDefaut,
               SEI_PasDeSolution, SEI_ImportImpossible, SEI_NonTraite, SEI_Conseil)

QL_RESSOURCE(ChampsImportStandards, RS_SolutionModification, u"Ce champ sera modifié !")
QL_RESSOURCE(ChampsImportStandards, RS_SolutionNonImporte, u"Ce champ ne sera pas importé !")
QL_RESSOURCE(ChampsImportStandards, RS_SolutionPasDeSolution, u"Cette ligne ne sera pas importée !")
QL_RESSOURCE(ChampsImportStandards, RS_SolutionImportImpossible, u"Import impossible")
QL_RESSOURCE(ChampsImportStandards, RS_SolutionNonTraite, u"Cette ligne ne sera pas traitée.")
QL_RESSOURCE(ChampsImportStandards, RS_SolutionConseil, u"Attention :")
QL_RESSOURCE(ChampsImportStandards, RS_LibelleNumero, u"Numéro")
QL_RESSOURCE(ChampsImportStandards, RS_LibelleIndicatif, u"Indicatif")
QL_RESSOURCE(ChampsImportStandards, RS_LibelleNumeroComplet, u"Numéro complet")

// The words announcing a solution (empty for SEI_OK).
String MotsSolution(TypeSolutionErreurImportation ASolution);

// A field's verdict on a value: the solution, the value concerned, a message.
class EExceptionImportStatut : public EExceptionImportExport {
  QL_CLASSE(EExceptionImportStatut, EExceptionImportExport)
public:
  EExceptionImportStatut() = default;
  EExceptionImportStatut(TypeSolutionErreurImportation ASolution, const String& AValeur, const String& AMsg,
                         std::initializer_list<TArgFormat> AArgs = {});
  // Allocates the copy with new, leaving its release to whoever receives it. Each derived class
  // overrides this, otherwise the copy would lose its type and its extra fields.
  Exception* Cloner() const override { return new EExceptionImportStatut(*this); }
  // A throw expression uses the static type of its operand, so this line repeated in each derived
  // class is what keeps handlers for that class working.
  [[noreturn]] void Relancer() const override { throw *this; }

  TypeSolutionErreurImportation Solution() const { return FSolution; }
  const String& Valeur() const { return FValeur; }

  // SEI_OK belongs to a default-constructed exception, which announces nothing.
  TypeSolutionErreurImportation FSolution = TypeSolutionErreurImportation::SEI_OK;
  // Usually the text at fault, but the field's name when a mandatory text is missing, and empty
  // when there is nothing to quote.
  String FValeur;
};

// Makes a status class that differs only by its type, so that it can be caught separately.
// Constructors are inherited, but Cloner and Relancer are written out again because both depend on
// the exact class. A status with data of its own is written by hand, as further down.
#define QL_EXCEPTION_STATUT(NomClasse)                                                  \
  class NomClasse : public EExceptionImportStatut {                                     \
    QL_CLASSE(NomClasse, EExceptionImportStatut)                                        \
  public:                                                                               \
    using EExceptionImportStatut::EExceptionImportStatut;                               \
    Exception* Cloner() const override { return new NomClasse(*this); }                 \
    [[noreturn]] void Relancer() const override { throw *this; }                        \
  };

// Of these, the string check raises the blanks and empty-text statuses, the phone digits raise the
// incorrect character and the integer field raises the integer format.
QL_EXCEPTION_STATUT(EExceptionImportExportTrim)
QL_EXCEPTION_STATUT(EExceptionImportExportChaineObligatoireVide)
QL_EXCEPTION_STATUT(EExceptionImportExportChaineVide)
QL_EXCEPTION_STATUT(EExceptionImportExportCaractereIncorrect)
QL_EXCEPTION_STATUT(EExceptionImportExportFormatDate)
QL_EXCEPTION_STATUT(EExceptionImportExportFormatTime)
QL_EXCEPTION_STATUT(EExceptionImportExportFormatEntier)
QL_EXCEPTION_STATUT(EExceptionImportExportFormatDouble)

class EExceptionImportExportChaineTropLongue : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportChaineTropLongue, EExceptionImportStatut)
public:
  // ANomBorne: the field's name in the user base's own refusal, whose
  // sentence it then says; empty: the import's own sentence.
  EExceptionImportExportChaineTropLongue(TypeSolutionErreurImportation ASolution, int32_t ALongueurMax,
                                         const String& AValeur, const String& ANomBorne = String());
  Exception* Cloner() const override { return new EExceptionImportExportChaineTropLongue(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  int32_t LongueurMax() const { return FLongueurMax; }
  // Counted in the user base's characters when a bound name was given, in UTF-16 units otherwise.
  int32_t FLongueurMax;
};

// The message receives the text, its size in UTF-16 units and the minimum: "ab" with a minimum of
// 3 gives "ab", 2 and 3.
class EExceptionImportExportChaineTropCourte : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportChaineTropCourte, EExceptionImportStatut)
public:
  EExceptionImportExportChaineTropCourte(TypeSolutionErreurImportation ASolution, int32_t ALongueurMin,
                                         const String& AValeur);
  Exception* Cloner() const override { return new EExceptionImportExportChaineTropCourte(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  int32_t LongueurMin() const { return FLongueurMin; }
  int32_t FLongueurMin;
};

// The list of values is both the value and the message, so Valeur() returns that list and not a
// cell's text. It goes without arguments and is therefore not formatted.
class EExceptionImportExportEnumere : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportEnumere, EExceptionImportStatut)
public:
  EExceptionImportExportEnumere(TypeSolutionErreurImportation ASolution, const String& AListeValeurs)
      : EExceptionImportStatut(ASolution, AListeValeurs, AListeValeurs) {}
  Exception* Cloner() const override { return new EExceptionImportExportEnumere(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// The message is the text followed by the hour separator in brackets: "8h" with ":" gives "8h
// (:)".
class EExceptionImportExportDureeIncorrecte : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportDureeIncorrecte, EExceptionImportStatut)
public:
  EExceptionImportExportDureeIncorrecte(TypeSolutionErreurImportation ASolution, const String& AVal,
                                        const String& ASepHeure)
      : EExceptionImportStatut(ASolution, AVal, AVal + u" (" + ASepHeure + u")") {}
  Exception* Cloner() const override { return new EExceptionImportExportDureeIncorrecte(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

class EExceptionImportExportHorsBornes : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportHorsBornes, EExceptionImportStatut)
public:
  // An empty bound is absent.
  EExceptionImportExportHorsBornes(TypeSolutionErreurImportation ASolution, const String& AValMin,
                                   const String& AValMax, const String& AValReelle);
  Exception* Cloner() const override { return new EExceptionImportExportHorsBornes(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  const String& ValMax() const { return FValMax; }
  const String& ValMin() const { return FValMin; }
  // The bounds are kept as text, so the class does not depend on the type of value that was
  // checked; the integer field converts its own with IntToStr.
  String FValMax;
  String FValMin;
};

class EExceptionImportExportDureeMultiplePasHoraire : public EExceptionImportStatut {
  QL_CLASSE(EExceptionImportExportDureeMultiplePasHoraire, EExceptionImportStatut)
public:
  EExceptionImportExportDureeMultiplePasHoraire(TypeSolutionErreurImportation ASolution, const String& AValeur,
                                                const String& AValPas);
  Exception* Cloner() const override { return new EExceptionImportExportDureeMultiplePasHoraire(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
  const String& PasHoraire() const { return FPasHoraire; }
  String FPasHoraire;
};

// --- Fields ------------------------------------------------------------------

class TChampImportInteger : public TChampImport {
  QL_CLASSE(TChampImportInteger, TChampImport)
public:
  // Using the extremes as "no bound" costs nothing, since no int32_t can lie beyond them.
  static constexpr int32_t SansMinimum = std::numeric_limits<int32_t>::min();
  static constexpr int32_t SansMaximum = std::numeric_limits<int32_t>::max();

  TChampImportInteger(const String& ANom, bool AObligatoire)
      : TChampImportInteger(ANom, AObligatoire, SansMinimum, SansMaximum, 0) {}
  TChampImportInteger(const String& ANom, bool AObligatoire, int32_t AMin, int32_t AMax, int32_t ADefaut);

  // Relies on a flag and not on the value, so a cell holding "0" counts as filled even when the
  // default is 0.
  bool EstRenseigne() override { return Renseigne; }
  void InitialiserValeur() override;
  void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;
  // Gives the default's digits when the cell was empty or refused, so this text does not show
  // whether a value was imported.
  String GetValeurTexte() override { return IntToStr(Valeur); }
  bool MettreAJourValeur(int32_t& ACible, bool ASeulementSiDefaut);

  int32_t Valeur = 0;
  int32_t ValeurParDefaut;
  // Both bounds are allowed values. They are tested on imported text only: the default is never
  // compared with them.
  int32_t ValeurMin;
  int32_t ValeurMax;
  bool Renseigne = false;
};

class TChampImportString : public TChampImport {
  QL_CLASSE(TChampImportString, TChampImport)
public:
  // A length of -1, like any value below 1, switches that check off.
  TChampImportString(const String& ANom, bool AObligatoire, int32_t ALongueurMax = -1, int32_t ALongueurMin = -1)
      : TChampImport(ANom, AObligatoire), LongueurMax(ALongueurMax), LongueurMin(ALongueurMin) {}

  // Has no memory of the cell: an imported text equal to the default cannot be told from an absent
  // one.
  bool EstRenseigne() override { return Valeur != ValeurParDefaut; }
  void InitialiserValeur() override;
  void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;
  String GetValeurTexte() override { return Valeur; }
  bool MettreAJourValeur(String& ACible, bool ASeulementSiDefaut);

  String Valeur;
  // Looked at only after the effective obligation, so allowing an empty text does not lift a
  // mandatory field's refusal.
  bool VideAutorise = true;
  int32_t LongueurMax;
  // Compared in UTF-16 units.
  int32_t LongueurMin;
  // Set for a text the user base bounds: its name in the base's refusal,
  // which the import then says word for word, counting characters as the
  // base does.
  String NomBorne;
  // Also the mark of an unfilled field. Changing it once Valeur is set calls for InitialiserValeur
  // again, otherwise an untouched field counts as filled.
  String ValeurParDefaut;
  // When false, a text made of spaces counts as content and surrounding blanks are not reported.
  bool SupprimerEspaces = true;

protected:
  // The checks on the value taken.
  void Verifier(const String& ARecu, bool ATolerant);
};

class TChampImportListe : public TChampImport {
  QL_CLASSE(TChampImportListe, TChampImport)
public:
  TChampImportListe(const String& ANom, bool AObligatoire, int32_t ALongueurMaxElement)
      : TChampImport(ANom, AObligatoire), LongueurMaxElement(ALongueurMaxElement) {}

  // Counts elements, even empty ones: with AuMoinsUnElement and GarderElementsVides both true, an
  // empty cell still makes the field filled.
  bool EstRenseigne() override { return !Elements.empty(); }
  void InitialiserValeur() override;
  void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;
  // The elements joined by the list separator.
  String GetValeurTexte() override;

  // Zero or less means that elements are neither limited nor trimmed.
  int32_t LongueurMaxElement;
  // Keeping empty elements preserves the position of the others; when false, the ones after a gap
  // move up.
  bool GarderElementsVides = true;
  std::vector<String> Elements;
  bool AuMoinsUnElement = false;
  // The separator of the last text import, and a comma until there has been one.
  char16_t FSeparateurCourant = u',';
};

// Abstract: this class splits, checks and walks the elements, and a derived class decides in
// TraiterElement what becomes of each.
class TChampImportFamille : public TChampImportListe {
  QL_CLASSE(TChampImportFamille, TChampImportListe)
public:
  TChampImportFamille(const String& ANom, bool AObligatoire, int32_t ALongueurMaxFamille,
                      int32_t ALongueurMaxRubrique);

  // With sub-fields the elements sit in those and this list may be empty, so a composite field
  // counts as filled whatever they hold.
  bool EstRenseigne() override { return !Elements.empty() || EstComposite(); }
  bool AutoriseAssociationMultiple() override { return true; }
  void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;
  // Called by ParcourirElements once per element. Without sub-fields the element may still carry
  // its "<family>" mark, which DecomposerElement separates; with them, the family is in
  // FamilleCourante.
  virtual void TraiterElement(const String& AElement, int32_t ANumero) = 0;
  // To be called after the import, since it reads the elements that ImporterValeur left.
  void ParcourirElements(int32_t ANumero);
  // "<family>sub-family" or a bare sub-family.
  static void DecomposerElement(const String& AElement, String& AFamille, String& ARubrique);

  // The two parts are checked separately only if both limits are above zero; otherwise at most the
  // total length is checked.
  int32_t LongueurMaxFamille;
  int32_t LongueurMaxRubrique;
  // InitialiserValeur does not reset the three counters, so they can add up over several values.
  int32_t NbFamillesCreees = 0;
  int32_t NbRubriquesCreees = 0;
  int32_t NbAffectations = 0;
  // Empty while the field's own elements are walked. After a walk through sub-fields it keeps the
  // last list's name until the next walk.
  String FamilleCourante;
};

// Inherits from the integer field but answers EstRenseigne and GetValeurTexte from its sub-fields,
// so the inherited Valeur does not contain the phone number.
class TChampImportTelephone : public TChampImportInteger {
  QL_CLASSE(TChampImportTelephone, TChampImportInteger)
public:
  // A string field that reduces its text to digits before the usual length checks.
  class TChampImportNumeroTelephone : public TChampImportString {
    QL_CLASSE(TChampImportNumeroTelephone, TChampImportString)
  public:
    using TChampImportString::TChampImportString;
    void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) override;
  };

  TChampImportTelephone(const String& ANom, bool ASansIndicatif);

  bool EstRenseigne() override;
  String GetValeurTexte() override;
  // Virtual so that the mobile version can correct the calling code for everything that goes
  // through this method, GetValeurTexte included.
  virtual TypeTelephone GetTelephone();
  virtual bool IndicatifDifferent(const TypeTelephone& ATelephone);
  bool NumeroDifferent(const TypeTelephone& ATelephone);
  // Parts that were not imported do not count, so an empty phone is never different from the
  // target.
  bool TelephoneDifferent(const TypeTelephone& ATelephone) {
    return IndicatifDifferent(ATelephone) || NumeroDifferent(ATelephone);
  }
  // AListe with "Numero"+name, "Indic"+name and "Complet"+name inserted
  // after the phone field's entry.
  static TListeViewImportExportChamps AjouterDescriptionsVue(const String& ANom,
                                                             const TListeViewImportExportChamps& AListe);

  String NomBase;
  TChampImportNumeroTelephone* ChampNumero;
  // Stays null when the phone is built with ASansIndicatif, hence the test before each use.
  TChampImportNumeroTelephone* ChampIndicatif = nullptr;
};

class TChampImportTelephonePortable : public TChampImportTelephone {
  QL_CLASSE(TChampImportTelephonePortable, TChampImportTelephone)
public:
  // Passes false so that the calling code sub-field exists: the correction has an imported code to
  // start from and to be compared with.
  TChampImportTelephonePortable(const String& ANom, const String& AIndicatifParDefaut)
      : TChampImportTelephone(ANom, false), IndicatifParDefaut(AIndicatifParDefaut) {}

  TypeTelephone GetTelephone() override;
  // Overridden together with GetTelephone: both must speak of the corrected code, or the
  // comparison would not match the value delivered.
  bool IndicatifDifferent(const TypeTelephone& ATelephone) override;
  // While simulating: tells the handler (code 4) when the calling code
  // imported is not the one the number needs.
  void SignalerIndicatifCorrige(int32_t ANumero, TCorrespondanceImport* ACorrespondance,
                                const TypeHandlerImportExport& AHandler);

  // Read at each GetTelephone call, so a change takes effect from the next one, even for a number
  // already imported.
  String IndicatifParDefaut;
};

// Tells the handler that the exception it receives is a status about one field;
// SignalerIndicatifCorrige sends it with the calling code sub-field.
inline constexpr TypeCodeValidationImportExport CVIE_StatutChamp = 4;

} // namespace Quorlin

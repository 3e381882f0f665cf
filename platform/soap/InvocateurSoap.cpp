/*
 * Turns a SOAP call into an operation's parameters, and the operation's outcome into an envelope.
 * Registering a service first maps its actions to its operations. Lire then looks the operation
 * up, has a streaming reader keep the elements its parameter types name, and checks them into
 * values; Executer runs the operation and writes the answer or fault. A failure met by Lire is
 * stored in the call, lack of memory excepted, and Executer answers it. The same type tables drive
 * writing a call and reading its result on a client's side. Scalars travel as text, which separate
 * functions convert.
 */
#include "platform/soap/InvocateurSoap.h"

#include "platform/rtl/Chaine.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>

namespace Quorlin {

namespace {

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back, through the C library's UTC conversions.
int64_t InvocateurSoapJoursCivils(int64_t A, int32_t M, int32_t J) {
  // The time fields stay at zero, so timegm gives midnight UTC, a multiple of 86400: the division
  // is exact for dates before 1970 too.
  std::tm t{};
  t.tm_year = static_cast<int>(A - 1900);
  t.tm_mon = M - 1;
  t.tm_mday = J;
  return static_cast<int64_t>(::timegm(&t)) / 86400;
}

void InvocateurSoapDateDeJours(int64_t AJours, int64_t& A, int32_t& M, int32_t& J) {
  const std::time_t secondes = static_cast<std::time_t>(AJours * 86400);
  std::tm t{};
  ::gmtime_r(&secondes, &t);
  A = t.tm_year + 1900;
  M = t.tm_mon + 1;
  J = t.tm_mday;
}

// Day 0 of the date type, counted from 1970: -25569. Reading a date subtracts it and writing one
// adds it back.
const int64_t InvocateurSoapJour0 = InvocateurSoapJoursCivils(1899, 12, 30);

// Must pass before InvocateurSoapJoursCivils is called: timegm would quietly turn 31 February into
// a day of March. The month is tested first because it indexes the table of lengths.
bool InvocateurSoapJourValide(int64_t A, int32_t M, int32_t J) {
  static const int32_t longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (M < 1 || M > 12 || J < 1) return false;
  // 2000 is a leap year through the rule of 400; 1900 is not, so 1900-02-29 is refused against a
  // length of 28.
  const bool bissextile = (A % 4 == 0 && A % 100 != 0) || A % 400 == 0;
  return J <= longueurs[M - 1] + (M == 2 && bissextile);
}

// "YYYY-MM-DD", then at APosition what follows.
bool InvocateurSoapLireDate(StringView T, int64_t& AJours, size_t& APosition) {
  int32_t a, m, j;
  // The results are set only once the whole date has passed, so a caller must not use them after
  // false. The length is tested before T[4] and T[7] are indexed.
  if (!LireChiffres(T, 0, 4, a) || T.size() < 10 || T[4] != u'-' || !LireChiffres(T, 5, 2, m) ||
      T[7] != u'-' || !LireChiffres(T, 8, 2, j) || !InvocateurSoapJourValide(a, m, j))
    return false;
  // "1899-12-30" gives 0, "1900-01-01" gives 2 and "1899-12-29" gives -1.
  AJours = InvocateurSoapJoursCivils(a, m, j) - InvocateurSoapJour0;
  APosition = 10;
  return true;
}

// Accepts nothing, "Z", or a signed offset such as "+02:00" filling exactly the six characters
// that remain from P. P must not exceed the length of T.
bool InvocateurSoapFuseauValide(StringView T, size_t P) {
  if (P == T.size()) return true;
  if (T[P] == u'Z') return P + 1 == T.size();
  int32_t h, mn;
  return (T[P] == u'+' || T[P] == u'-') && P + 6 == T.size() && LireChiffres(T, P + 1, 2, h) &&
         T[P + 3] == u':' && LireChiffres(T, P + 4, 2, mn) && h <= 14 && mn < 60;
}

// The zone is checked for form but not applied: "2024-01-01T10:00:00+02:00" reads as ten o'clock,
// as "2024-01-01T10:00:00Z" does.
bool InvocateurSoapLireDateHeure(StringView T, double& AJours) {
  int64_t jours;
  size_t p;
  int32_t h, mn, s;
  // Positions are fixed, as in "YYYY-MM-DDThh:mm:ss", and the length of 19 is checked before T[13]
  // and T[16] are indexed. Hour 24 and second 60 are refused.
  if (!InvocateurSoapLireDate(T, jours, p) || p >= T.size() || T[p] != u'T' || !LireChiffres(T, 11, 2, h) ||
      T.size() < 19 || T[13] != u':' || !LireChiffres(T, 14, 2, mn) || T[16] != u':' ||
      !LireChiffres(T, 17, 2, s) || h > 23 || mn > 59 || s > 59)
    return false;
  p = 19;
  double fraction = 0, echelle = 1;
  // The number of decimals is free: ".25" adds 2 x 0.1, then 5 x 0.01.
  if (p < T.size() && T[p] == u'.') {
    ++p;
    const size_t debut = p;
    while (p < T.size() && T[p] >= u'0' && T[p] <= u'9') {
      echelle /= 10;
      fraction += (T[p] - u'0') * echelle;
      ++p;
    }
    // A point needs at least one digit after it.
    if (p == debut) return false;
  }
  if (!InvocateurSoapFuseauValide(T, p)) return false;
  // The day carries the sign and the time is added to its magnitude: 1899-12-29 at 06:00 is day -1
  // with a quarter day, hence -1.25 and not -0.75. ValeurDateHeureSoap undoes this with trunc and
  // fabs.
  const double secondes = h * 3600.0 + mn * 60.0 + s + fraction;
  // Before 1899-12-30 the fraction counts away from zero, as the date type does.
  AJours = jours >= 0 ? jours + secondes / 86400.0 : jours - secondes / 86400.0;
  return true;
}

// Checks the form without decoding: blanks are skipped and the other characters must come in
// groups of four. "QQ==" passes with two padding signs; an empty text passes with none.
bool InvocateurSoapBase64Valide(StringView T) {
  size_t n = 0, bourrage = 0;
  for (char16_t c : T) {
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
    if (c == u'=') {
      ++bourrage;
    } else {
      const bool chiffre = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                           c == u'+' || c == u'/';
      // Once a padding sign is met, another digit is an error, so padding can stand only at the
      // end.
      if (!chiffre || bourrage) return false;
    }
    ++n;
  }
  return n % 4 == 0 && bourrage <= 2;
}

// The text must be a plain decimal number within the bounds, blanks around it allowed. Twenty
// characters leave room for a sign and the nineteen digits of the largest int64_t.
bool InvocateurSoapEntier(StringView T, int64_t AMin, int64_t AMax) {
  int64_t v;
  const String t = Trim(T);
  if (t.empty() || t.size() > 20) return false;
  size_t i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
  if (i == t.size()) return false;
  // Checking the digits here keeps any other notation the conversion might take out of the
  // accepted forms.
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < u'0' || t[k] > u'9') return false;
  // The conversion is done in 64 bits before the bounds are compared, so 4294967296 is refused as
  // an unsigned 32-bit value instead of wrapping to 0.
  if (!TryStrToInt64(t[0] == u'+' ? StringView(t).substr(1) : StringView(t), v)) return false;
  return v >= AMin && v <= AMax;
}

} // namespace

const TTypeSoap TTypesSoap::Chaine{TypeGenreSoap::gsChaine, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Booleen{TypeGenreSoap::gsBooleen, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Entier{TypeGenreSoap::gsEntier, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Cardinal{TypeGenreSoap::gsCardinal, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Mot{TypeGenreSoap::gsMot, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Double{TypeGenreSoap::gsDouble, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Date{TypeGenreSoap::gsDate, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::DateHeure{TypeGenreSoap::gsDateHeure, {}, {}, {}, nullptr};
const TTypeSoap TTypesSoap::Octets{TypeGenreSoap::gsOctets, {}, {}, {}, nullptr};

// Built-in kinds take the "xsd" prefix; enumerations, classes and arrays fall to the default and
// take "tns" with their own name. Whoever writes the name must have both prefixes declared around
// it.
std::string TTypeSoap::NomQualifie() const {
  switch (Genre) {
    case TypeGenreSoap::gsChaine: return "xsd:string";
    case TypeGenreSoap::gsBooleen: return "xsd:boolean";
    case TypeGenreSoap::gsEntier: return "xsd:int";
    case TypeGenreSoap::gsCardinal: return "xsd:unsignedInt";
    case TypeGenreSoap::gsMot: return "xsd:unsignedShort";
    case TypeGenreSoap::gsDouble: return "xsd:double";
    case TypeGenreSoap::gsDate: return "xsd:date";
    case TypeGenreSoap::gsDateHeure: return "xsd:dateTime";
    case TypeGenreSoap::gsOctets: return "xsd:base64Binary";
    default: return "tns:" + U8(Nom);
  }
}

TTypeSoap TTypeSoap::Enumeration(String ANom, std::vector<String> AValeurs) {
  return TTypeSoap{TypeGenreSoap::gsEnumeration, std::move(ANom), std::move(AValeurs), {}, nullptr};
}

TTypeSoap TTypeSoap::Classe(String ANom, std::vector<TMembreSoap> AMembres) {
  return TTypeSoap{TypeGenreSoap::gsClasse, std::move(ANom), {}, std::move(AMembres), nullptr};
}

// Only the pointer to the item type is kept, so that type must outlive the array type.
TTypeSoap TTypeSoap::Tableau(String ANom, const TTypeSoap* AElement) {
  return TTypeSoap{TypeGenreSoap::gsTableau, std::move(ANom), {}, {}, AElement};
}

TValeurSoap ValeurSoap(bool AValeur) { return TValeurSoap(AValeur ? u"true" : u"false"); }
TValeurSoap ValeurSoap(int32_t AValeur) { return TValeurSoap(IntToStr(AValeur)); }
TValeurSoap ValeurSoap(uint32_t AValeur) { return TValeurSoap(UIntToStr(AValeur)); }
TValeurSoap ValeurSoap(uint16_t AValeur) { return TValeurSoap(UIntToStr(AValeur)); }
TValeurSoap ValeurSoap(const String& AValeur) { return TValeurSoap(AValeur); }

// An empty text reads as false here, although LexicalSoapValide refuses it for a boolean in a
// message.
bool BooleenSoap(const TValeurSoap& AValeur) {
  const String t = Trim(AValeur.Texte);
  if (t == u"true" || t == u"1") return true;
  if (t == u"false" || t == u"0" || t.empty()) return false;
  throw EConvertError(Format(u"Booléen incorrect : \"%s\"", {AValeur.Texte}));
}

namespace {
// An empty text reads as 0, as a member missing from an answer does.
int64_t EntierBorneSoap(const TValeurSoap& AValeur, int64_t AMin, int64_t AMax) {
  const String t = Trim(AValeur.Texte);
  if (t.empty()) return 0;
  // The caller's bounds make the narrowing casts of the three functions below lossless.
  if (!InvocateurSoapEntier(t, AMin, AMax)) throw EConvertError(Format(u"Entier incorrect : \"%s\"", {AValeur.Texte}));
  return StrToInt64(t[0] == u'+' ? StringView(t).substr(1) : StringView(t));
}
} // namespace

int32_t EntierSoap(const TValeurSoap& AValeur) {
  return static_cast<int32_t>(EntierBorneSoap(AValeur, INT32_MIN, INT32_MAX));
}

uint32_t CardinalSoap(const TValeurSoap& AValeur) {
  return static_cast<uint32_t>(EntierBorneSoap(AValeur, 0, UINT32_MAX));
}

uint16_t MotSoap(const TValeurSoap& AValeur) { return static_cast<uint16_t>(EntierBorneSoap(AValeur, 0, UINT16_MAX)); }

// A blank text gives 0, which is 1899-12-30 at midnight; any other text that is not a date and
// time raises EConvertError.
double DateHeureSoap(const TValeurSoap& AValeur) {
  double jours = 0;
  if (Trim(AValeur.Texte).empty()) return 0;
  if (!InvocateurSoapLireDateHeure(Trim(AValeur.Texte), jours))
    throw EConvertError(Format(u"Date incorrecte : \"%s\"", {AValeur.Texte}));
  return jours;
}

// Splits the number into whole days and a time counted away from zero: 25569.5 gives
// "1970-01-01T12:00:00.000", and -1.25 gives 06:00 on 1899-12-29. No zone is written.
TValeurSoap ValeurDateHeureSoap(double AJours) {
  const double entier = std::trunc(AJours);
  int64_t ms = std::llround(std::fabs(AJours - entier) * 86400000.0);
  int64_t jours = static_cast<int64_t>(entier);
  // Rounding to the millisecond can reach a full day, which would print as hour 24. The day then
  // moves away from zero: 1.9999999999 becomes day 2, and -1.9999999999 day -2.
  if (ms >= 86400000) {
    ms -= 86400000;
    jours += AJours < 0 ? -1 : 1;
  }
  int64_t a;
  int32_t m, j;
  InvocateurSoapDateDeJours(jours + InvocateurSoapJour0, a, m, j);
  char texte[48];
  std::snprintf(texte, sizeof texte, "%04lld-%02d-%02dT%02d:%02d:%02d.%03d", static_cast<long long>(a), m, j,
                static_cast<int>(ms / 3600000), static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60),
                static_cast<int>(ms % 1000));
  return TValeurSoap(U(texte));
}

// Says whether a scalar's text has the form of its kind, without keeping the value. Enumerations,
// classes and arrays get false, since LireValeur handles them before it asks.
bool LexicalSoapValide(TypeGenreSoap AGenre, StringView ATexte) {
  switch (AGenre) {
    case TypeGenreSoap::gsChaine: return true;
    case TypeGenreSoap::gsBooleen: {
      const String t = Trim(ATexte);
      return t == u"true" || t == u"false" || t == u"1" || t == u"0";
    }
    case TypeGenreSoap::gsEntier: return InvocateurSoapEntier(ATexte, INT32_MIN, INT32_MAX);
    case TypeGenreSoap::gsCardinal: return InvocateurSoapEntier(ATexte, 0, UINT32_MAX);
    case TypeGenreSoap::gsMot: return InvocateurSoapEntier(ATexte, 0, UINT16_MAX);
    case TypeGenreSoap::gsDouble: {
      const std::string t = U8(Trim(ATexte));
      if (t == "INF" || t == "-INF" || t == "NaN") return true;
      // strtod also accepts hexadecimal and spelled-out infinities, which this set of characters
      // keeps out.
      if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
      char* fin = nullptr;
      std::strtod(t.c_str(), &fin);
      // The whole text must have been consumed: "1-2" has allowed characters, but the conversion
      // stops at the second sign.
      return fin && *fin == 0;
    }
    case TypeGenreSoap::gsDate: {
      int64_t jours;
      size_t p;
      const String t = Trim(ATexte);
      return InvocateurSoapLireDate(t, jours, p) && InvocateurSoapFuseauValide(t, p);
    }
    case TypeGenreSoap::gsDateHeure: {
      double jours;
      return InvocateurSoapLireDateHeure(Trim(ATexte), jours);
    }
    case TypeGenreSoap::gsOctets: return InvocateurSoapBase64Valide(ATexte);
    default: return false;
  }
}

// Builds the key under which Enregistrer files an operation: prefix "urn:P", service "S" and
// operation "Op" give "urn:P-PortS#Op". A client's action must match it exactly.
String TServiceSoap::Action(StringView APrefixe, StringView AOperation) const {
  String a(APrefixe);
  a += u"-Port";
  a += Nom;
  a += u'#';
  a += AOperation;
  return a;
}

const TOperationSoap* TServiceSoap::Operation(StringView ANom) const {
  for (const TOperationSoap& o : Operations)
    if (o.Nom == ANom) return &o;
  return nullptr;
}

// FNamespace8 is computed from the member, because the parameter has been moved from by then;
// FNamespace must therefore stay declared before it.
TInvocateurSoap::TInvocateurSoap(String ANamespace, String APrefixeAction)
    : FNamespace(std::move(ANamespace)), FNamespace8(U8(FNamespace)), FPrefixeAction(std::move(APrefixeAction)) {}

// Both tables keep pointers to the service and into its list of operations. The service must stay
// alive, with that list unchanged, until Retirer or Vider.
void TInvocateurSoap::Enregistrer(const TServiceSoap* AService) {
  // The test comes before any change, so a refused service leaves the tables as they were. Names
  // must be unique because they are part of the action keys.
  for (const TServiceSoap* s : FServices)
    if (s == AService || s->Nom == AService->Nom) throw EInvalidOperation(Format(Res(RS_ServiceDouble_S), {AService->Nom}));
  FServices.push_back(AService);
  for (const TOperationSoap& o : AService->Operations)
    FActions[AService->Action(FPrefixeAction, o.Nom)] = TCible{AService, &o};
}

// Matches by address and clears both tables, so that no action still leads to the service. A
// service that was not registered changes nothing.
void TInvocateurSoap::Retirer(const TServiceSoap* AService) {
  std::erase(FServices, AService);
  std::erase_if(FActions, [AService](const auto& e) { return e.second.Service == AService; });
}

void TInvocateurSoap::Vider() {
  FServices.clear();
  FActions.clear();
}

// Surrounding blanks and quotes of the action are ignored. When nothing matches, the result is nil
// and AService is left untouched.
const TOperationSoap* TInvocateurSoap::TrouverOperation(StringView AAction, const TServiceSoap** AService) const {
  const auto i = FActions.find(VueActionDeSoapAction(AAction));
  if (i == FActions.end()) return nullptr;
  if (AService) *AService = i->second.Service;
  return i->second.Operation;
}

namespace {

// What stands for a member or parameter missing from a value: the empty
// value, shared rather than made for each.
const TValeurSoap& InvocateurSoapValeurAbsente() {
  static const TValeurSoap vide;
  return vide;
}

// The first child element of that local name; none when absent.
TNoeudXml InvocateurSoapFils(const TNoeudXml& AElement, StringView ANom) {
  for (TNoeudXml n = AElement.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement && n.NomLocal() == ANom) return n;
  return TNoeudXml();
}

template <class F> void InvocateurSoapPourChaqueFils(const TNoeudXml& AElement, F AFaire) {
  for (TNoeudXml n = AElement.PremierFils(); n; n = n.Suivant())
    if (n.Genre() == TypeNoeudXml::nxElement) AFaire(n);
}

// A UTF-8 name and a name of the tables, compared without converting
// either when the tables' is ASCII (as every one is).
bool InvocateurSoapMemeNom(std::string_view ANom8, StringView ANom) {
  // UTF-8 writes an ASCII name with as many bytes as it has characters, so equal lengths allow a
  // direct comparison and unequal ones rule out an ASCII name. "é" is one character but two bytes,
  // and goes on to the conversion.
  if (ANom8.size() == ANom.size()) {
    size_t i = 0;
    while (i < ANom.size() && ANom[i] < 0x80 && static_cast<char16_t>(static_cast<unsigned char>(ANom8[i])) == ANom[i])
      ++i;
    if (i == ANom.size()) return true;
    // The loop stopped on an ASCII character that differs, which settles the matter; a character
    // beyond ASCII needs the conversion below.
    if (ANom[i] < 0x80) return false;
  } else if (std::all_of(ANom.begin(), ANom.end(), [](char16_t c) { return c < 0x80; })) {
    return false;
  }
  return U(ANom8) == ANom;
}

// The elements of a call that its operation reads, kept as the envelope is
// read: the operation element, then, by the types of the parameters, the
// first child of each name a wrapper or an object has a member for, and
// every item of an array.  A value of a scalar or enumeration keeps the
// text of all it holds, as a document's element gives it; nothing else is
// kept.
class TLecteurAppelSoap : public TLecteurOperationSoap {
public:
  // Elements lie in one vector and are linked by index, because pointers would break when the
  // vector grows. Their texts are ranges of one shared string.
  struct TElement {
    std::string Nom;
    // Nil for the operation element (its members are the parameters).
    const TTypeSoap* Type = nullptr;
    uint32_t PremierFils = 0;
    uint32_t DernierFils = 0;
    uint32_t Suivant = 0;  // 0: none (element 0 is nobody's child)
    size_t DebutTexte = 0;
    size_t FinTexte = 0;
    bool Nil = false;
  };

  // AOperation nil: nothing is kept.
  explicit TLecteurAppelSoap(const TOperationSoap* AOperation) : FOperation(AOperation) {}

  // Pushes exactly one entry on each path, kept or not, so that FinElement can pop one without
  // looking.
  void DebutElement(int AProfondeur, std::string_view ANom, const TAttributsXml& AAttributs) override {
    if (AProfondeur == 0) {
      if (FOperation && InvocateurSoapMemeNom(ANom, FOperation->Nom)) {
        FElements.push_back(TElement{std::string(ANom), nullptr, 0, 0, 0, FTextes.size(), 0, EstNilSoap(AAttributs)});
        FPile.push_back({0, false});
      } else {
        FPile.push_back({-1, false});
      }
      return;
    }
    // A copy, since the pushes below may move the stack's storage.
    const TOuvert parent = FPile.back();
    if (parent.Texte || parent.Element < 0) {
      // A child of a scalar is not an element of its own, but it inherits the flag so that its
      // text still counts: a scalar holding 1, then a child holding 2, then 3, reads as "123".
      // Under an element that is not kept, the flag is false and the whole subtree is dropped.
      FPile.push_back({-1, parent.Texte});
      return;
    }
    const TTypeSoap* type = TypeDuFils(static_cast<uint32_t>(parent.Element), ANom);
    if (!type) {
      FPile.push_back({-1, false});
      return;
    }
    const auto i = static_cast<uint32_t>(FElements.size());
    FElements.push_back(TElement{std::string(ANom), type, 0, 0, 0, FTextes.size(), 0, EstNilSoap(AAttributs)});
    // This reference is taken after the push, which may have moved the vector.
    TElement& p = FElements[static_cast<size_t>(parent.Element)];
    // Appending through DernierFils keeps document order, which array items rely on, without
    // walking the chain.
    if (p.DernierFils) FElements[p.DernierFils].Suivant = i;
    else p.PremierFils = i;
    p.DernierFils = i;
    const bool scalaire = type->Genre != TypeGenreSoap::gsClasse && type->Genre != TypeGenreSoap::gsTableau;
    FPile.push_back({static_cast<int32_t>(i), scalaire});
  }

  void FinElement(int) override {
    const TOuvert o = FPile.back();
    FPile.pop_back();
    // What was appended since DebutTexte is this element's text. Nothing foreign can slip in,
    // because no element is kept inside a scalar.
    if (o.Element >= 0) FElements[static_cast<size_t>(o.Element)].FinTexte = FTextes.size();
  }

  void Texte(std::string_view ATexte) override {
    if (!FPile.empty() && FPile.back().Texte) FTextes.append(ATexte);
  }

  // False when no operation was given or when the body's element has another name; Lire tells the
  // two cases apart.
  bool OperationLue() const { return !FElements.empty(); }
  const TElement& Element(uint32_t AIndex) const { return FElements[AIndex]; }
  // The view points into FTextes and holds only while the reader lives and reads no further.
  std::string_view TexteDe(const TElement& AElement) const {
    return std::string_view(FTextes).substr(AElement.DebutTexte, AElement.FinTexte - AElement.DebutTexte);
  }

private:
  struct TOuvert {
    int32_t Element;  // -1: not kept
    bool Texte;       // inside a scalar: its texts are kept
  };

  // The type of the child ANom of a kept element, nil when it is not kept:
  // a member's first element of that name, or an array's item.
  const TTypeSoap* TypeDuFils(uint32_t AParent, std::string_view ANom) const {
    const TElement& p = FElements[AParent];
    // An array takes every child element as an item, whatever its name.
    if (p.Type && p.Type->Genre == TypeGenreSoap::gsTableau) return p.Type->Element;
    const std::vector<TMembreSoap>& membres = p.Type ? p.Type->Membres : FOperation->Parametres;
    for (const TMembreSoap& m : membres) {
      if (!InvocateurSoapMemeNom(ANom, m.Nom)) continue;
      // A repeated name is dropped in favour of the first, so a call cannot make a member's value
      // pile up. The cost is a walk over the children already kept.
      for (uint32_t f = p.PremierFils; f; f = FElements[f].Suivant)
        if (FElements[f].Nom == ANom) return nullptr;
      return m.Type;
    }
    return nullptr;
  }

  const TOperationSoap* FOperation;
  std::vector<TElement> FElements;
  std::string FTextes;
  std::vector<TOuvert> FPile;
};

// An element of a call read without a document, seen as a node.
struct TNoeudAppelSoap {
  const TLecteurAppelSoap* Lecteur = nullptr;
  uint32_t Index = 0;
  // Needed because index 0 is a real element, the operation's, and so cannot stand for absence.
  bool Existe = false;

  explicit operator bool() const { return Existe; }
  const TLecteurAppelSoap::TElement& E() const { return Lecteur->Element(Index); }
  String NomLocal() const { return U(E().Nom); }
  String Texte() const { return U(Lecteur->TexteDe(E())); }
};

bool EstNilSoap(const TNoeudAppelSoap& AElement) { return AElement.E().Nil; }

TNoeudAppelSoap InvocateurSoapFils(const TNoeudAppelSoap& AElement, StringView ANom) {
  for (uint32_t f = AElement.E().PremierFils; f; f = AElement.Lecteur->Element(f).Suivant)
    if (InvocateurSoapMemeNom(AElement.Lecteur->Element(f).Nom, ANom)) return TNoeudAppelSoap{AElement.Lecteur, f, true};
  return TNoeudAppelSoap{};
}

template <class F> void InvocateurSoapPourChaqueFils(const TNoeudAppelSoap& AElement, F AFaire) {
  for (uint32_t f = AElement.E().PremierFils; f; f = AElement.Lecteur->Element(f).Suivant)
    AFaire(TNoeudAppelSoap{AElement.Lecteur, f, true});
}

} // namespace

// AAppel chooses the strictness: a call must supply each member and may be nil only where the type
// allows it, while an answer may lack members or be nil anywhere. Invalid enumeration values and
// scalar texts raise a fault in both cases.
template <class TNoeud>
TValeurSoap TInvocateurSoap::LireValeur(const TTypeSoap& AType, const TNoeud& AElement, bool AAppel) const {
  if (EstNilSoap(AElement)) {
    if (AAppel && !AType.EstNillable())
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_NilInterdit_S), {AElement.NomLocal()}));
    return TValeurSoap::Vide();
  }
  TValeurSoap v;
  switch (AType.Genre) {
    case TypeGenreSoap::gsClasse:
      // Walks the type's members and not the document's, so Fils follows the order of Membres
      // whatever order was sent; elements that are not members are ignored.
      for (const TMembreSoap& m : AType.Membres) {
        const TNoeud fils = InvocateurSoapFils(AElement, m.Nom);
        if (fils) v.Fils.push_back(LireValeur(*m.Type, fils, AAppel));
        else if (AAppel)
          throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ElementAbsent_SS), {m.Nom, AElement.NomLocal()}));
        else v.Fils.emplace_back();
      }
      return v;
    case TypeGenreSoap::gsTableau:
      InvocateurSoapPourChaqueFils(AElement, [&](const TNoeud& n) { v.Fils.push_back(LireValeur(*AType.Element, n, AAppel)); });
      return v;
    case TypeGenreSoap::gsEnumeration:
      v.Texte = Trim(AElement.Texte());
      if (std::find(AType.Valeurs.begin(), AType.Valeurs.end(), v.Texte) == AType.Valeurs.end())
        throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ValeurEnumeration_SS), {v.Texte, AType.Nom}));
      return v;
    default:
      // The text is kept as received, blanks included; the conversion functions trim it
      // themselves.
      v.Texte = AElement.Texte();
      if (!LexicalSoapValide(AType.Genre, v.Texte))
        throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ValeurInvalide_SS), {v.Texte, AElement.NomLocal()}));
      return v;
  }
}

// Relies on the tns prefix being declared by the wrapper that EcrireResultat or EcrireAppel opens.
// Text is escaped, but names are written as they are and must be valid XML names.
void TInvocateurSoap::EcrireValeur(const TTypeSoap& AType, StringView ANom, const TValeurSoap& AValeur,
                                   std::string& ASortie) const {
  TEcrivainXmlSoap e(ASortie);
  if (AValeur.Nul) {
    // The xsi prefix is declared on the element itself, so nothing around it has to provide it.
    e.Brut("<tns:").Nom(ANom).Brut(" xsi:nil=\"true\" xmlns:xsi=\"").Brut(NamespaceXsi).Brut("\"/>");
    return;
  }
  e.Brut("<tns:").Nom(ANom).Brut(">");
  switch (AType.Genre) {
    case TypeGenreSoap::gsClasse:
      // Values are matched to members by position. A value with too few children still yields an
      // element for each member, and surplus children are ignored.
      for (size_t i = 0; i < AType.Membres.size(); ++i)
        EcrireValeur(*AType.Membres[i].Type, AType.Membres[i].Nom, i < AValeur.Fils.size() ? AValeur.Fils[i] : InvocateurSoapValeurAbsente(),
                     ASortie);
      break;
    case TypeGenreSoap::gsTableau:
      for (const TValeurSoap& f : AValeur.Fils) EcrireValeur(*AType.Element, u"item", f, ASortie);
      break;
    default:
      e.Texte(AValeur.Texte);
  }
  e.Brut("</tns:").Nom(ANom).Brut(">");
}

void TInvocateurSoap::EcrireResultat(const TOperationSoap& AOperation, const TValeurSoap& AResultat,
                                     std::string& ASortie) const {
  TEcrivainXmlSoap e(ASortie);
  e.Brut("<tns:").Nom(AOperation.Nom).Brut("Response xmlns:tns=\"").Texte8(FNamespace8).Brut("\">");
  // An operation without a result type gets an empty wrapper, and AResultat is ignored.
  if (AOperation.Resultat) EcrireValeur(*AOperation.Resultat, u"return", AResultat, ASortie);
  e.Brut("</tns:").Nom(AOperation.Nom).Brut("Response>");
}

void TInvocateurSoap::EcrireAppel(const TOperationSoap& AOperation, const std::vector<TValeurSoap>& AParametres,
                                  std::string& ASortie) const {
  TEcrivainXmlSoap e(ASortie);
  e.Brut("<tns:").Nom(AOperation.Nom).Brut(" xmlns:tns=\"").Texte8(FNamespace8).Brut("\">");
  // Parameters go by position, as in EcrireValeur: missing ones are written empty so that the
  // receiver finds every expected element.
  for (size_t i = 0; i < AOperation.Parametres.size(); ++i)
    EcrireValeur(*AOperation.Parametres[i].Type, AOperation.Parametres[i].Nom,
                 i < AParametres.size() ? AParametres[i] : InvocateurSoapValeurAbsente(), ASortie);
  e.Brut("</tns:").Nom(AOperation.Nom).Brut(">");
}

// AElement is the answer's wrapper, as LireReponseSoap gives it in Operation. An operation without
// a result gives a default value; a missing "return" element gives the nil value.
TValeurSoap TInvocateurSoap::LireResultat(const TOperationSoap& AOperation, const TNoeudXml& AElement) const {
  if (!AOperation.Resultat) return TValeurSoap();
  const TNoeudXml retour = InvocateurSoapFils(AElement, u"return");
  return retour ? LireValeur(*AOperation.Resultat, retour, false) : TValeurSoap::Vide();
}

// Gathers the message and the name of the first element in the detail, which names the declared
// fault. Either stays empty when its element is missing, and the detail's own members are not
// read.
EExceptionRemotableSoap FauteSoapRecue(TypeVersionSoap AVersion, const TNoeudXml& AFaute) {
  const bool v12 = AVersion == TypeVersionSoap::vs12;
  const String ns = U(v12 ? NamespaceSoap12 : NamespaceSoap11);
  // 1.1 names its children without a namespace, 1.2 in the envelope's.
  auto fils = [&](const TNoeudXml& AParent, StringView ANom) {
    for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
      if (n.Genre() == TypeNoeudXml::nxElement && n.NomLocal() == ANom && (v12 ? n.NamespaceURI() == ns : true)) return n;
    return TNoeudXml();
  };
  String message;
  if (v12) {
    if (const TNoeudXml raison = fils(AFaute, u"Reason"))
      if (const TNoeudXml texte = fils(raison, u"Text")) message = texte.Texte();
  } else if (const TNoeudXml texte = fils(AFaute, u"faultstring")) {
    message = texte.Texte();
  }
  String nomFaute;
  if (const TNoeudXml detail = fils(AFaute, v12 ? u"Detail" : u"detail"))
    for (TNoeudXml n = detail.PremierFils(); n; n = n.Suivant())
      if (n.Genre() == TypeNoeudXml::nxElement) {
        nomFaute = n.NomLocal();
        break;
      }
  return EExceptionRemotableSoap(nomFaute, message);
}

namespace DetailInvocateurSoap {

// One per thread, so calls running at the same time on different threads do not see each other's
// caller.
thread_local const TAppelantSoap* GAppelantSoapCourant = nullptr;

// The caller, for the time of one operation (an operation may call another).
class TGardeAppelantSoap {
public:
  explicit TGardeAppelantSoap(const TAppelantSoap* AAppelant) : FPrecedent(GAppelantSoapCourant) {
    GAppelantSoapCourant = AAppelant;
  }
  // Restores the previous caller and not nil, so an outer operation gets its own back after a
  // nested call, including when that call throws.
  ~TGardeAppelantSoap() { GAppelantSoapCourant = FPrecedent; }
  TGardeAppelantSoap(const TGardeAppelantSoap&) = delete;
  TGardeAppelantSoap& operator=(const TGardeAppelantSoap&) = delete;

private:
  const TAppelantSoap* FPrecedent;
};

} // namespace DetailInvocateurSoap

// Nil outside an operation, and also on another thread that an operation starts. The pointer is
// meant for the time of the operation.
const TAppelantSoap* AppelantSoapCourant() { return DetailInvocateurSoap::GAppelantSoapCourant; }

TAppelSoapLu TInvocateurSoap::Lire(StringView AAction, const uint8_t* AOctets, size_t ATaille) const {
  TAppelSoapLu a;
  // Set before anything can fail, so that a fault is answered in the version the caller seems to
  // speak; the version actually read replaces it below.
  a.Version = VersionSoapProbable(AOctets, ATaille);
  try {
    // The lookup comes first because the reader must know the parameter types while the envelope
    // streams past. An unknown action is reported only after the reading, so an envelope fault
    // takes precedence.
    const TOperationSoap* operation = TrouverOperation(AAction);
    TLecteurAppelSoap lecteur(operation);
    const TRequeteSoap requete = LireRequeteSoap(AOctets, ATaille, &lecteur);
    a.Version = requete.Version;
    if (!operation)
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ActionInconnue_S), {ActionDeSoapAction(AAction)}));
    if (!lecteur.OperationLue())
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient,
                       Format(Res(RS_OperationDifferente_SS), {requete.Operation, operation->Nom}));
    // Element 0 is the operation element, which OperationLue has just shown to exist.
    const TNoeudAppelSoap element{&lecteur, 0, true};
    a.Parametres.reserve(operation->Parametres.size());
    // Fills the parameters in the order of the declaration, which the operation receives by
    // position. The values hold their own texts, since the reader ends with this block.
    for (const TMembreSoap& p : operation->Parametres) {
      const TNoeudAppelSoap fils = InvocateurSoapFils(element, p.Nom);
      if (!fils)
        throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ElementAbsent_SS), {p.Nom, element.NomLocal()}));
      a.Parametres.push_back(LireValeur(*p.Type, fils, true));
    }
    a.Operation = operation;
  } catch (const EFauteSoap& e) {
    // Drops the parameters read before the failure, so a call with a fault carries no partial
    // list.
    a.Parametres.clear();
    a.Faute = std::make_unique<EFauteSoap>(e);
  } catch (const std::bad_alloc&) {
    // Lack of memory is left to the caller. This handler must precede the one for std::exception,
    // which would otherwise catch it and allocate a fault.
    throw;
  } catch (const std::exception& e) {
    a.Parametres.clear();
    a.Faute = std::make_unique<EFauteSoap>(TypeCodeFauteSoap::cfsServeur, U(e.what()));
  }
  return a;
}

// Expects a call from Lire: one without a fault has its operation set. Faults stored by Lire and
// faults of the operation meet in the same outer handler.
TReponseSoap TInvocateurSoap::Executer(const TAppelSoapLu& AAppel, const TAppelantSoap* AAppelant) const {
  TReponseSoap r;
  r.Version = AAppel.Version;
  try {
    if (AAppel.Faute) throw *AAppel.Faute;
    const TOperationSoap* operation = AAppel.Operation;
    TValeurSoap resultat;
    try {
      // The guard ends with this inner block, so the caller is already restored when a handler
      // runs or the answer is written.
      DetailInvocateurSoap::TGardeAppelantSoap appelant(AAppelant);
      resultat = operation->Executer(AAppel.Parametres);
    } catch (const EFauteSoap&) {
      // EFauteSoap is itself an Exception; without this handler the general one below would
      // replace its code and lose its detail.
      throw;
    } catch (const EExceptionRemotableSoap& e) {
      // The fault's name and members reach the client only if the operation declares that fault;
      // otherwise the message goes out alone.
      const bool declaree =
          std::find(operation->Fautes.begin(), operation->Fautes.end(), e.NomFaute()) != operation->Fautes.end();
      throw EFauteSoap(TypeCodeFauteSoap::cfsServeur, e.Message(), declaree ? e.NomFaute() : String(),
                       declaree ? e.Membres() : std::vector<TMembreFauteSoap>{});
    } catch (const Exception& e) {
      throw EFauteSoap(TypeCodeFauteSoap::cfsServeur, e.Message());
    }
    // Room for a usual answer at once, instead of growing it piece by piece.
    r.Corps.reserve(1024);
    // If writing fails midway, the outer handlers assign r.Corps afresh, so a half-written answer
    // is not sent.
    DebutEnveloppeSoap(r.Version, r.Corps);
    EcrireResultat(*operation, resultat, r.Corps);
    FinEnveloppeSoap(r.Version, r.Corps);
  } catch (const EFauteSoap& e) {
    r.Faute = true;
    r.TexteAnalyseur = e.TexteAnalyseur();
    // Without a caller or a session, the answer keeps the fault's code but carries the general
    // message. The parser's words remain in r.TexteAnalyseur for the code that called Executer.
    if (!r.TexteAnalyseur.empty() && (!AAppelant || !AAppelant->Session))
      r.Corps = FauteSoap(r.Version, EFauteSoap(e.Code(), Res(RS_EnveloppeIllisible)), FNamespace);
    else
      r.Corps = FauteSoap(r.Version, e, FNamespace);
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    r.Faute = true;
    r.Corps = FauteSoap(r.Version, EFauteSoap(TypeCodeFauteSoap::cfsServeur, U(e.what())), FNamespace);
  }
  return r;
}

} // namespace Quorlin

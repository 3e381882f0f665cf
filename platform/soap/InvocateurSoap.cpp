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

bool InvocateurSoapChiffres(StringView ATexte, size_t APosition, size_t ANombre, int32_t& AValeur) {
  if (APosition + ANombre > ATexte.size()) return false;
  AValeur = 0;
  for (size_t i = APosition; i < APosition + ANombre; ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    AValeur = AValeur * 10 + (ATexte[i] - u'0');
  }
  return true;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar, and
// back, through the C library's UTC conversions.
int64_t InvocateurSoapJoursCivils(int64_t A, int32_t M, int32_t J) {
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

const int64_t InvocateurSoapJour0 = InvocateurSoapJoursCivils(1899, 12, 30);

bool InvocateurSoapJourValide(int64_t A, int32_t M, int32_t J) {
  static const int32_t longueurs[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (M < 1 || M > 12 || J < 1) return false;
  const bool bissextile = (A % 4 == 0 && A % 100 != 0) || A % 400 == 0;
  return J <= longueurs[M - 1] + (M == 2 && bissextile);
}

// "YYYY-MM-DD", then at APosition what follows.
bool InvocateurSoapLireDate(StringView T, int64_t& AJours, size_t& APosition) {
  int32_t a, m, j;
  if (!InvocateurSoapChiffres(T, 0, 4, a) || T.size() < 10 || T[4] != u'-' || !InvocateurSoapChiffres(T, 5, 2, m) ||
      T[7] != u'-' || !InvocateurSoapChiffres(T, 8, 2, j) || !InvocateurSoapJourValide(a, m, j))
    return false;
  AJours = InvocateurSoapJoursCivils(a, m, j) - InvocateurSoapJour0;
  APosition = 10;
  return true;
}

bool InvocateurSoapFuseauValide(StringView T, size_t P) {
  if (P == T.size()) return true;
  if (T[P] == u'Z') return P + 1 == T.size();
  int32_t h, mn;
  return (T[P] == u'+' || T[P] == u'-') && P + 6 == T.size() && InvocateurSoapChiffres(T, P + 1, 2, h) &&
         T[P + 3] == u':' && InvocateurSoapChiffres(T, P + 4, 2, mn) && h <= 14 && mn < 60;
}

bool InvocateurSoapLireDateHeure(StringView T, double& AJours) {
  int64_t jours;
  size_t p;
  int32_t h, mn, s;
  if (!InvocateurSoapLireDate(T, jours, p) || p >= T.size() || T[p] != u'T' || !InvocateurSoapChiffres(T, 11, 2, h) ||
      T.size() < 19 || T[13] != u':' || !InvocateurSoapChiffres(T, 14, 2, mn) || T[16] != u':' ||
      !InvocateurSoapChiffres(T, 17, 2, s) || h > 23 || mn > 59 || s > 59)
    return false;
  p = 19;
  double fraction = 0, echelle = 1;
  if (p < T.size() && T[p] == u'.') {
    ++p;
    const size_t debut = p;
    while (p < T.size() && T[p] >= u'0' && T[p] <= u'9') {
      echelle /= 10;
      fraction += (T[p] - u'0') * echelle;
      ++p;
    }
    if (p == debut) return false;
  }
  if (!InvocateurSoapFuseauValide(T, p)) return false;
  const double secondes = h * 3600.0 + mn * 60.0 + s + fraction;
  // Before 1899-12-30 the fraction counts away from zero, as the date type does.
  AJours = jours >= 0 ? jours + secondes / 86400.0 : jours - secondes / 86400.0;
  return true;
}

bool InvocateurSoapBase64Valide(StringView T) {
  size_t n = 0, bourrage = 0;
  for (char16_t c : T) {
    if (c == u' ' || c == u'\t' || c == u'\r' || c == u'\n') continue;
    if (c == u'=') {
      ++bourrage;
    } else {
      const bool chiffre = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
                           c == u'+' || c == u'/';
      if (!chiffre || bourrage) return false;
    }
    ++n;
  }
  return n % 4 == 0 && bourrage <= 2;
}

bool InvocateurSoapEntier(StringView T, int64_t AMin, int64_t AMax) {
  int64_t v;
  const String t = Trim(T);
  if (t.empty() || t.size() > 20) return false;
  size_t i = (t[0] == u'+' || t[0] == u'-') ? 1 : 0;
  if (i == t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (t[k] < u'0' || t[k] > u'9') return false;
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

TTypeSoap TTypeSoap::Tableau(String ANom, const TTypeSoap* AElement) {
  return TTypeSoap{TypeGenreSoap::gsTableau, std::move(ANom), {}, {}, AElement};
}

TValeurSoap ValeurSoap(bool AValeur) { return TValeurSoap(AValeur ? u"true" : u"false"); }
TValeurSoap ValeurSoap(int32_t AValeur) { return TValeurSoap(IntToStr(AValeur)); }
TValeurSoap ValeurSoap(uint32_t AValeur) { return TValeurSoap(UIntToStr(AValeur)); }
TValeurSoap ValeurSoap(uint16_t AValeur) { return TValeurSoap(UIntToStr(AValeur)); }
TValeurSoap ValeurSoap(const String& AValeur) { return TValeurSoap(AValeur); }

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

double DateHeureSoap(const TValeurSoap& AValeur) {
  double jours = 0;
  if (Trim(AValeur.Texte).empty()) return 0;
  if (!InvocateurSoapLireDateHeure(Trim(AValeur.Texte), jours))
    throw EConvertError(Format(u"Date incorrecte : \"%s\"", {AValeur.Texte}));
  return jours;
}

TValeurSoap ValeurDateHeureSoap(double AJours) {
  const double entier = std::trunc(AJours);
  int64_t ms = std::llround(std::fabs(AJours - entier) * 86400000.0);
  int64_t jours = static_cast<int64_t>(entier);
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
      if (t.empty() || t.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
      char* fin = nullptr;
      std::strtod(t.c_str(), &fin);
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

TInvocateurSoap::TInvocateurSoap(String ANamespace, String APrefixeAction)
    : FNamespace(std::move(ANamespace)), FNamespace8(U8(FNamespace)), FPrefixeAction(std::move(APrefixeAction)) {}

void TInvocateurSoap::Enregistrer(const TServiceSoap* AService) {
  for (const TServiceSoap* s : FServices)
    if (s == AService || s->Nom == AService->Nom) throw EInvalidOperation(Format(Res(RS_ServiceDouble_S), {AService->Nom}));
  FServices.push_back(AService);
  for (const TOperationSoap& o : AService->Operations)
    FActions[AService->Action(FPrefixeAction, o.Nom)] = TCible{AService, &o};
}

void TInvocateurSoap::Retirer(const TServiceSoap* AService) {
  std::erase(FServices, AService);
  std::erase_if(FActions, [AService](const auto& e) { return e.second.Service == AService; });
}

void TInvocateurSoap::Vider() {
  FServices.clear();
  FActions.clear();
}

const TOperationSoap* TInvocateurSoap::TrouverOperation(StringView AAction, const TServiceSoap** AService) const {
  const auto i = FActions.find(ActionDeSoapAction(AAction));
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

} // namespace

TValeurSoap TInvocateurSoap::LireValeur(const TTypeSoap& AType, const TNoeudXml& AElement, bool AAppel) const {
  if (EstNilSoap(AElement)) {
    if (AAppel && !AType.EstNillable())
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_NilInterdit_S), {AElement.NomLocal()}));
    return TValeurSoap::Vide();
  }
  TValeurSoap v;
  switch (AType.Genre) {
    case TypeGenreSoap::gsClasse:
      for (const TMembreSoap& m : AType.Membres) {
        const TNoeudXml fils = InvocateurSoapFils(AElement, m.Nom);
        if (fils) v.Fils.push_back(LireValeur(*m.Type, fils, AAppel));
        else if (AAppel)
          throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ElementAbsent_SS), {m.Nom, AElement.NomLocal()}));
        else v.Fils.emplace_back();
      }
      return v;
    case TypeGenreSoap::gsTableau:
      for (TNoeudXml n = AElement.PremierFils(); n; n = n.Suivant())
        if (n.Genre() == TypeNoeudXml::nxElement) v.Fils.push_back(LireValeur(*AType.Element, n, AAppel));
      return v;
    case TypeGenreSoap::gsEnumeration:
      v.Texte = Trim(AElement.Texte());
      if (std::find(AType.Valeurs.begin(), AType.Valeurs.end(), v.Texte) == AType.Valeurs.end())
        throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ValeurEnumeration_SS), {v.Texte, AType.Nom}));
      return v;
    default:
      v.Texte = AElement.Texte();
      if (!LexicalSoapValide(AType.Genre, v.Texte))
        throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ValeurInvalide_SS), {v.Texte, AElement.NomLocal()}));
      return v;
  }
}

std::vector<TValeurSoap> TInvocateurSoap::LireParametres(const TOperationSoap& AOperation,
                                                        const TNoeudXml& AElement) const {
  std::vector<TValeurSoap> valeurs;
  valeurs.reserve(AOperation.Parametres.size());
  for (const TMembreSoap& p : AOperation.Parametres) {
    const TNoeudXml fils = InvocateurSoapFils(AElement, p.Nom);
    if (!fils)
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient,
                       Format(Res(RS_ElementAbsent_SS), {p.Nom, AElement.NomLocal()}));
    valeurs.push_back(LireValeur(*p.Type, fils, true));
  }
  return valeurs;
}

void TInvocateurSoap::EcrireValeur(const TTypeSoap& AType, StringView ANom, const TValeurSoap& AValeur,
                                   std::string& ASortie) const {
  TEcrivainXmlSoap e(ASortie);
  if (AValeur.Nul) {
    e.Brut("<tns:").Nom(ANom).Brut(" xsi:nil=\"true\" xmlns:xsi=\"").Brut(NamespaceXsi).Brut("\"/>");
    return;
  }
  e.Brut("<tns:").Nom(ANom).Brut(">");
  switch (AType.Genre) {
    case TypeGenreSoap::gsClasse:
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
  if (AOperation.Resultat) EcrireValeur(*AOperation.Resultat, u"return", AResultat, ASortie);
  e.Brut("</tns:").Nom(AOperation.Nom).Brut("Response>");
}

void TInvocateurSoap::EcrireAppel(const TOperationSoap& AOperation, const std::vector<TValeurSoap>& AParametres,
                                  std::string& ASortie) const {
  TEcrivainXmlSoap e(ASortie);
  e.Brut("<tns:").Nom(AOperation.Nom).Brut(" xmlns:tns=\"").Texte8(FNamespace8).Brut("\">");
  for (size_t i = 0; i < AOperation.Parametres.size(); ++i)
    EcrireValeur(*AOperation.Parametres[i].Type, AOperation.Parametres[i].Nom,
                 i < AParametres.size() ? AParametres[i] : InvocateurSoapValeurAbsente(), ASortie);
  e.Brut("</tns:").Nom(AOperation.Nom).Brut(">");
}

TValeurSoap TInvocateurSoap::LireResultat(const TOperationSoap& AOperation, const TNoeudXml& AElement) const {
  if (!AOperation.Resultat) return TValeurSoap();
  const TNoeudXml retour = InvocateurSoapFils(AElement, u"return");
  return retour ? LireValeur(*AOperation.Resultat, retour, false) : TValeurSoap::Vide();
}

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

thread_local const TAppelantSoap* GAppelantSoapCourant = nullptr;

// The caller, for the time of one operation (an operation may call another).
class TGardeAppelantSoap {
public:
  explicit TGardeAppelantSoap(const TAppelantSoap* AAppelant) : FPrecedent(GAppelantSoapCourant) {
    GAppelantSoapCourant = AAppelant;
  }
  ~TGardeAppelantSoap() { GAppelantSoapCourant = FPrecedent; }
  TGardeAppelantSoap(const TGardeAppelantSoap&) = delete;
  TGardeAppelantSoap& operator=(const TGardeAppelantSoap&) = delete;

private:
  const TAppelantSoap* FPrecedent;
};

} // namespace DetailInvocateurSoap

const TAppelantSoap* AppelantSoapCourant() { return DetailInvocateurSoap::GAppelantSoapCourant; }

TReponseSoap TInvocateurSoap::Invoquer(StringView AAction, const uint8_t* AOctets, size_t ATaille,
                                       const TAppelantSoap* AAppelant) const {
  TReponseSoap r;
  r.Version = VersionSoapProbable(AOctets, ATaille);
  try {
    TRequeteSoap requete = LireRequeteSoap(AOctets, ATaille);
    r.Version = requete.Version;
    const TOperationSoap* operation = TrouverOperation(AAction);
    if (!operation)
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient, Format(Res(RS_ActionInconnue_S), {ActionDeSoapAction(AAction)}));
    if (requete.Operation.NomLocal() != operation->Nom)
      throw EFauteSoap(TypeCodeFauteSoap::cfsClient,
                       Format(Res(RS_OperationDifferente_SS), {requete.Operation.NomLocal(), operation->Nom}));
    const std::vector<TValeurSoap> parametres = LireParametres(*operation, requete.Operation);
    TValeurSoap resultat;
    try {
      DetailInvocateurSoap::TGardeAppelantSoap appelant(AAppelant);
      resultat = operation->Executer(parametres);
    } catch (const EFauteSoap&) {
      throw;
    } catch (const EExceptionRemotableSoap& e) {
      const bool declaree =
          std::find(operation->Fautes.begin(), operation->Fautes.end(), e.NomFaute()) != operation->Fautes.end();
      throw EFauteSoap(TypeCodeFauteSoap::cfsServeur, e.Message(), declaree ? e.NomFaute() : String(),
                       declaree ? e.Membres() : std::vector<TMembreFauteSoap>{});
    } catch (const Exception& e) {
      throw EFauteSoap(TypeCodeFauteSoap::cfsServeur, e.Message());
    }
    // Room for a usual answer at once, instead of growing it piece by piece.
    r.Corps.reserve(1024);
    DebutEnveloppeSoap(r.Version, r.Corps);
    EcrireResultat(*operation, resultat, r.Corps);
    FinEnveloppeSoap(r.Version, r.Corps);
  } catch (const EFauteSoap& e) {
    r.Faute = true;
    r.TexteAnalyseur = e.TexteAnalyseur();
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

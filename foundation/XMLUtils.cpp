#include "foundation/XMLUtils.h"

#include "platform/rtl/Flux.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>

namespace Quorlin {

namespace {

// Digits only, no sign, no base prefix.
bool LireDecimal(StringView ATexte, uint64_t AMax, uint64_t& AValeur) {
  if (ATexte.empty()) return false;
  uint64_t v = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    uint64_t chiffre = c - u'0';
    if (v > (AMax - chiffre) / 10) return false;
    v = v * 10 + chiffre;
  }
  AValeur = v;
  return true;
}

int64_t JoursDepuis1970(int64_t AAnnee, int64_t AMois, int64_t AJour) {
  AAnnee -= AMois <= 2;
  int64_t ere = (AAnnee >= 0 ? AAnnee : AAnnee - 399) / 400;
  int64_t annee = AAnnee - ere * 400;
  int64_t jourAnnee = (153 * (AMois + (AMois > 2 ? -3 : 9)) + 2) / 5 + AJour - 1;
  int64_t jourEre = annee * 365 + annee / 4 - annee / 100 + jourAnnee;
  return ere * 146097 + jourEre - 719468;
}

bool AnneeBissextileXml(int64_t A) { return (A % 4 == 0 && A % 100 != 0) || A % 400 == 0; }

// The run time's encoding of a date and a time of day: the time is taken
// away from a negative date.
TDateTime EnDateTime(int64_t AJours1970, int64_t AMsDuJour) {
  double jours = static_cast<double>(AJours1970 + 25569);
  double fraction = static_cast<double>(AMsDuJour) / 86400000.0;
  return jours < 0 ? jours - fraction : jours + fraction;
}

// [-]YYYY-MM-DDThh:mm:ss[.s+][Z|(+|-)hh:mm]
bool LireDateTimeXsd(StringView ATexte, TDateTime& AResultat) {
  std::string s = U8(Trim(ATexte));
  size_t i = 0;
  auto nombre = [&](size_t AMin, size_t AMax, int64_t& AValeur) {
    size_t debut = i;
    AValeur = 0;
    while (i < s.size() && i - debut < AMax && s[i] >= '0' && s[i] <= '9') AValeur = AValeur * 10 + (s[i++] - '0');
    return i - debut >= AMin;
  };
  auto car = [&](char c) {
    if (i < s.size() && s[i] == c) { ++i; return true; }
    return false;
  };
  bool negatif = car('-');
  int64_t annee, mois, jour, heure, minute, seconde;
  if (!nombre(4, 9, annee) || !car('-') || !nombre(2, 2, mois) || !car('-') || !nombre(2, 2, jour) || !car('T') ||
      !nombre(2, 2, heure) || !car(':') || !nombre(2, 2, minute) || !car(':') || !nombre(2, 2, seconde))
    return false;
  if (negatif) annee = -annee;
  int64_t ms = 0;
  if (car('.')) {
    size_t debut = i;
    int64_t echelle = 100;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
      ms += (s[i++] - '0') * echelle;
      echelle /= 10;
    }
    if (i == debut) return false;
  }
  bool avecZone = false;
  int64_t decalage = 0;
  if (car('Z')) {
    avecZone = true;
  } else if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    int64_t signe = s[i++] == '-' ? -1 : 1, h, m;
    if (!nombre(2, 2, h) || !car(':') || !nombre(2, 2, m) || h > 14 || m > 59) return false;
    avecZone = true;
    decalage = signe * (h * 60 + m);
  }
  if (i != s.size()) return false;
  static const int joursMois[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (mois < 1 || mois > 12 || jour < 1) return false;
  if (jour > joursMois[mois - 1] + (mois == 2 && AnneeBissextileXml(annee) ? 1 : 0)) return false;
  if (minute > 59 || seconde > 59 || heure > 24 || (heure == 24 && (minute || seconde || ms))) return false;
  int64_t jours = JoursDepuis1970(annee, mois, jour);
  int64_t msJour = ((heure * 60 + minute) * 60 + seconde) * 1000 + ms;
  if (!avecZone) {
    AResultat = EnDateTime(jours + msJour / 86400000, msJour % 86400000);
    return true;
  }
  int64_t utcMs = jours * 86400000 + msJour - decalage * 60000;
  int64_t secondes = utcMs >= 0 ? utcMs / 1000 : -((-utcMs + 999) / 1000);
  int64_t reste = utcMs - secondes * 1000;
  time_t t = static_cast<time_t>(secondes);
  std::tm local{};
  if (!localtime_r(&t, &local)) return false;
  int64_t joursLocaux = JoursDepuis1970(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  int64_t msLocaux = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + reste;
  AResultat = EnDateTime(joursLocaux, msLocaux);
  return true;
}

String NomSansDossier(const String& AFichier) {
  size_t p = AFichier.find_last_of(u'/');
  return p == String::npos ? AFichier : AFichier.substr(p + 1);
}

TNoeudXml PremierTexte(const TNoeudXml& ANoeud) {
  for (TNoeudXml f = ANoeud.PremierFils(); f; f = f.Suivant())
    if (f.Genre() == TypeNoeudXml::nxTexte) return f;
  return TNoeudXml();
}

} // namespace

TDocumentXml TXMLUtils::NouveauDocument() { return TDocumentXml::Nouveau(); }

TDocumentXml TXMLUtils::NouveauDocumentAvecRacine(StringView ARacine) {
  TDocumentXml doc = TDocumentXml::Nouveau();
  // The declaration stands for the "xml" processing instruction of the DOM.
  doc.DefinirDeclaration(u"1.0", u"UTF-8");
  doc.AjouterFils(doc.CreerElement(ARacine));
  return doc;
}

TDocumentXml TXMLUtils::ChargerDocument(const String& AFichier) {
  try {
    return TDocumentXml::DepuisFichier(AFichier, TypeDtdXml::dtdInterne);
  } catch (const Exception&) {
    throw Exception(Res(RS_ErreurChargement_S), {NomSansDossier(AFichier)});
  }
}

String TXMLUtils::DocumentEnChaine(const TDocumentXml& ADocument, bool AFormater) {
  String texte = ADocument.EnTexte();
  if (AFormater) texte = FormaterXML(texte);
  return AssurerDeclarationUTF8(texte);
}

void TXMLUtils::SauverDocument(const TDocumentXml& ADocument, const String& AFichier) {
  std::string texte = U8(DocumentEnChaine(ADocument, true));
  TFileStream f(AFichier, fmCreate);
  static const uint8_t bom[] = {0xEF, 0xBB, 0xBF};
  f.WriteBuffer(bom, 3);
  f.WriteBuffer(texte.data(), static_cast<int64_t>(texte.size()));
}

String TXMLUtils::FormaterXML(StringView AContenu) {
  const size_t n = AContenu.size();
  String r, retrait;
  bool enLigne = false;
  size_t p = 0;
  while (p < n) {
    size_t debut = AContenu.find(u'<', p);
    // CDATA sections stay part of the text around them.
    while (debut != StringView::npos && debut + 2 < n && AContenu[debut + 1] == u'!' && AContenu[debut + 2] == u'[') {
      size_t fin = AContenu.find(u"]]>", debut);
      if (fin == StringView::npos) throw Exception(Res(RS_BaliseNonFermee));
      debut = AContenu.find(u'<', fin + 3);
    }
    r += Trim(AContenu.substr(p, (debut == StringView::npos ? n : debut) - p));
    if (debut == StringView::npos) break;
    size_t finBalise;
    if (debut + 2 < n && AContenu[debut + 1] == u'!' && AContenu[debut + 2] == u'-') {
      size_t fin = AContenu.find(u"->", debut + 1);
      if (fin == StringView::npos) throw Exception(Res(RS_CommentaireNonFerme));
      finBalise = fin + 2;
    } else {
      size_t fin = AContenu.find(u'>', debut);
      if (fin == StringView::npos) throw Exception(Res(RS_BaliseNonFermee));
      finBalise = fin + 1;
    }
    StringView balise = AContenu.substr(debut, finBalise - debut);
    p = finBalise;
    char16_t avantFin = balise.size() >= 2 ? balise[balise.size() - 2] : 0;
    if (balise.size() > 1 && balise[1] == u'/') {
      if (retrait.empty()) throw Exception(Res(RS_TropDeBalisesFermantes));
      retrait.pop_back();
      if (enLigne) enLigne = false;
      else r += u"\r\n" + retrait;
    } else if (avantFin == u'?' || avantFin == u'-' || avantFin == u'/') {
      if (!r.empty()) r += u"\r\n" + retrait;
      enLigne = false;
    } else {
      if (!r.empty()) r += u"\r\n" + retrait;
      retrait += u'\t';
      enLigne = true;
    }
    r += balise;
  }
  return r;
}

String TXMLUtils::AssurerDeclarationUTF8(StringView AContenu) {
  static const String declaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
  // Only the XML declaration counts: another processing instruction first
  // (a style sheet…) must not receive an encoding.
  bool aDeclaration = AContenu.size() > 5 && AContenu.substr(0, 5) == u"<?xml" &&
                      (AContenu[5] <= u' ' || AContenu[5] == u'?');
  if (!aDeclaration) return declaration + String(AContenu);
  size_t finDecl = AContenu.find(u"?>", 2);
  if (finDecl == StringView::npos) return String(AContenu);
  String r(AContenu);
  StringView decl = AContenu.substr(0, finDecl);
  size_t encodage = decl.find(u"encoding");
  if (encodage != StringView::npos) {
    size_t ouvre = decl.find_first_of(u"\"'", encodage);
    if (ouvre == StringView::npos) return r;
    size_t ferme = decl.find(decl[ouvre], ouvre + 1);
    if (ferme == StringView::npos) return r;
    if (!SameText(decl.substr(ouvre + 1, ferme - ouvre - 1), u"UTF-8"))
      r.replace(ouvre + 1, ferme - ouvre - 1, u"UTF-8");
    return r;
  }
  size_t version = decl.find(u"version");
  size_t position = finDecl;
  if (version != StringView::npos) {
    size_t ouvre = decl.find_first_of(u"\"'", version);
    size_t ferme = ouvre == StringView::npos ? StringView::npos : decl.find(decl[ouvre], ouvre + 1);
    if (ferme != StringView::npos) position = ferme + 1;
  }
  r.insert(position, u" encoding=\"UTF-8\"");
  return r;
}

void TXMLUtils::AjouterXML(const TNoeudXml& ANodePere, StringView AContenu, bool AAjouterNoeudRoot) {
  String texte = AAjouterNoeudRoot ? u"<root>" + String(AContenu) + u"</root>" : String(AContenu);
  TDocumentXml doc;
  try {
    doc = TDocumentXml::DepuisTexte(texte, TypeDtdXml::dtdRefusee);
  } catch (const EDomXmlLecture&) {
    throw Exception(Res(RS_XmlNonValide_S), {texte});
  }
  TNoeudXml racine = doc.Racine();
  if (!racine) return;
  TNoeudXml pere = ANodePere;
  for (const TNoeudXml& fils : racine.Fils()) pere.AjouterFils(fils);
}

String TXMLUtils::ValeurAttribut(const TNoeudXml& ANoeud, StringView AAttributName) {
  return ANoeud ? ANoeud.Attribut(AAttributName) : String();
}

String TXMLUtils::ValeurXPath(const TNoeudXml& ANoeud, StringView AXPath) {
  TNoeudXml n = NoeudXPath(ANoeud, AXPath);
  return n ? n.Valeur() : String();
}

String TXMLUtils::ValeurTexte(const TNoeudXml& ANoeud, StringView AXPath, StringView ADefaut) {
  TNoeudXml cible = AXPath.empty() ? ANoeud : NoeudXPath(ANoeud, AXPath);
  if (!cible) return String(ADefaut);
  if (cible.Genre() != TypeNoeudXml::nxElement) return cible.Valeur();
  TNoeudXml texte = PremierTexte(cible);
  return texte ? texte.Valeur() : String(ADefaut);
}

bool TXMLUtils::ValeurBool(const TNoeudXml& ANoeud, StringView AXPath, bool ADefaut) {
  String t = ValeurTexte(ANoeud, AXPath, u"");
  if (t.empty()) return ADefaut;
  return SameText(t, u"true") || t == u"1";
}

bool TXMLUtils::ValeurAttributBool(const TNoeudXml& ANoeud, StringView AAttributName, bool ADefaut) {
  String t = ValeurAttribut(ANoeud, AAttributName);
  if (t.empty()) return ADefaut;
  return SameText(t, u"true") || t == u"1";
}

int32_t TXMLUtils::ValeurInt(const TNoeudXml& ANoeud, StringView AXPath, int32_t ADefaut) {
  int32_t v;
  return TryStrToInt(ValeurTexte(ANoeud, AXPath, u""), v) ? v : ADefaut;
}

int32_t TXMLUtils::ValeurAttributInt(const TNoeudXml& ANoeud, StringView AAttributName, int32_t ADefaut) {
  int32_t v;
  return TryStrToInt(ValeurAttribut(ANoeud, AAttributName), v) ? v : ADefaut;
}

uint32_t TXMLUtils::ValeurCardinal(const TNoeudXml& ANoeud, StringView AXPath, uint32_t ADefaut) {
  uint64_t v;
  return LireDecimal(ValeurTexte(ANoeud, AXPath, u""), 0xFFFFFFFFu, v) ? static_cast<uint32_t>(v) : ADefaut;
}

int64_t TXMLUtils::ValeurInt64(const TNoeudXml& ANoeud, StringView AXPath, int64_t ADefaut) {
  int64_t v;
  return TryStrToInt64(ValeurTexte(ANoeud, AXPath, u""), v) ? v : ADefaut;
}

uint64_t TXMLUtils::ValeurUInt64(const TNoeudXml& ANoeud, StringView AXPath, uint64_t ADefaut) {
  uint64_t v;
  return LireDecimal(ValeurTexte(ANoeud, AXPath, u""), std::numeric_limits<uint64_t>::max(), v) ? v : ADefaut;
}

uint64_t TXMLUtils::ValeurTexteUInt64(const TNoeudXml& ANoeud, uint64_t ADefaut) {
  return ValeurUInt64(ANoeud, u"", ADefaut);
}

TDateTime TXMLUtils::ValeurDateTime(const TNoeudXml& ANoeud, StringView AXPath, TDateTime ADefaut) {
  TDateTime r;
  return LireDateTimeXsd(ValeurTexte(ANoeud, AXPath, u""), r) ? r : ADefaut;
}

TNoeudXml TXMLUtils::NoeudXPath(const TNoeudXml& ANoeud, StringView AXPath) {
  return ANoeud ? ANoeud.SelectionnerNoeud(AXPath) : TNoeudXml();
}

TListeNoeudsXml TXMLUtils::NoeudsXPath(const TNoeudXml& ANoeud, StringView AXPath) {
  return ANoeud ? ANoeud.SelectionnerNoeuds(AXPath) : TListeNoeudsXml();
}

bool TXMLUtils::ExisteXPath(const TNoeudXml& ANoeud, StringView AXPath) { return bool(NoeudXPath(ANoeud, AXPath)); }

bool TXMLUtils::BooleenXsd(StringView AValeur) {
  if (AValeur == u"true" || AValeur == u"1") return true;
  if (AValeur == u"false" || AValeur == u"0") return false;
  throw EConvertError(Res(RS_BooleenXsdIncorrect_S), {AValeur});
}

void TXMLUtils::AffecterAttribut(const TNoeudXml& ANoeud, StringView AAttributName, StringView AValeur) {
  TNoeudXml n = ANoeud;
  if (AValeur.empty()) n.SupprimerAttribut(AAttributName);
  else n.AffecterAttribut(AAttributName, AValeur);
}

void TXMLUtils::AffecterAttributNS(const TNoeudXml& ANoeud, StringView /*ANamespace*/, StringView AAttributName,
                                   StringView AValeur) {
  // Only elements have attributes here, and on an element the namespace has
  // never been used.
  AffecterAttribut(ANoeud, AAttributName, AValeur);
}

void TXMLUtils::AffecterTexte(const TNoeudXml& ANoeud, StringView AValeur) {
  TNoeudXml n = ANoeud;
  TNoeudXml texte = PremierTexte(n);
  if (texte) {
    if (AValeur.empty()) n.RetirerFils(texte);
    else texte.SetValeur(AValeur);
  } else if (!AValeur.empty()) {
    n.AjouterFils(n.Document().CreerTexte(AValeur));
  }
}

void TXMLUtils::AffecterBool(const TNoeudXml& ANoeud, bool AValeur) {
  AffecterTexte(ANoeud, AValeur ? u"true" : u"false");
}

TNoeudXml TXMLUtils::AjouterNoeudFils(const TNoeudXml& ANoeudPere, const TNoeudXml& ANoeudFils) {
  TNoeudXml pere = ANoeudPere;
  return pere.AjouterFils(ANoeudFils);
}

TNoeudXml TXMLUtils::AjouterNoeudFils(const TNoeudXml& ANoeudPere, StringView ANomFils) {
  TNoeudXml pere = ANoeudPere;
  return pere.AjouterFils(pere.Document().CreerElement(ANomFils));
}

TNoeudXml TXMLUtils::AjouterNoeudFilsNS(const TNoeudXml& ANoeudPere, StringView ANamespace, StringView ANomFils) {
  TNoeudXml pere = ANoeudPere;
  return pere.AjouterFils(pere.Document().CreerElementNS(ANamespace, ANomFils));
}

TNoeudXml TXMLUtils::AjouterNoeudTexte(const TNoeudXml& ANoeudPere, StringView ANomFils, StringView AValeur) {
  TNoeudXml n = AjouterNoeudFils(ANoeudPere, ANomFils);
  if (!AValeur.empty()) n.AjouterFils(n.Document().CreerTexte(AValeur));
  return n;
}

TNoeudXml TXMLUtils::AjouterNoeudCard(const TNoeudXml& ANoeudPere, StringView ANomFils, uint32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, UIntToStr(AValeur));
}

TNoeudXml TXMLUtils::AjouterNoeudInt(const TNoeudXml& ANoeudPere, StringView ANomFils, int32_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, IntToStr(AValeur));
}

TNoeudXml TXMLUtils::AjouterNoeudInt64(const TNoeudXml& ANoeudPere, StringView ANomFils, int64_t AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, IntToStr(AValeur));
}

TNoeudXml TXMLUtils::AjouterNoeudBool(const TNoeudXml& ANoeudPere, StringView ANomFils, bool AValeur) {
  return AjouterNoeudTexte(ANoeudPere, ANomFils, AValeur ? u"true" : u"false");
}

void TXMLUtils::SupprimerNoeud(const TNoeudXml& ANoeud) {
  TNoeudXml n = ANoeud;
  n.Detacher();
}

} // namespace Quorlin

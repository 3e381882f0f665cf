#include "serialisation/FormateurTexte.h"

#include "foundation/EntitesSgml.h"
#include "foundation/FichierTexte.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "platform/xml/EchappementXml.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace Quorlin {

namespace {

[[noreturn]] void ErreurConversion(const TChaineRessource& AMessage, StringView ATexte) {
  throw EConvertError(Format(Res(AMessage), {ATexte}));
}

template <class T> T VerifierPlage(int64_t AValeur) {
  if (AValeur < std::numeric_limits<T>::min() || AValeur > std::numeric_limits<T>::max())
    throw EConvertError(Res(RS_DebordementEntier));
  return static_cast<T>(AValeur);
}

template <class T> T VerifierPlageNonSigne(uint64_t AValeur) {
  if (AValeur > std::numeric_limits<T>::max()) throw EConvertError(Res(RS_DebordementEntier));
  return static_cast<T>(AValeur);
}

// Decimal only, blanks around allowed as the run time's conversions allow them.
uint64_t TexteVersUInt64(StringView ATexte) {
  const String t = Trim(ATexte);
  size_t i = 0;
  if (i < t.size() && t[i] == u'+') ++i;
  if (i >= t.size()) ErreurConversion(RS_PasUnEntier_S, ATexte);
  uint64_t v = 0;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c < u'0' || c > u'9') ErreurConversion(RS_PasUnEntier_S, ATexte);
    const uint64_t chiffre = static_cast<uint64_t>(c - u'0');
    if (v > (std::numeric_limits<uint64_t>::max() - chiffre) / 10) ErreurConversion(RS_PasUnEntier_S, ATexte);
    v = v * 10 + chiffre;
  }
  return v;
}

double TexteVersDouble(StringView ATexte) {
  const String t = Trim(ATexte);
  std::string a;
  a.reserve(t.size());
  for (char16_t c : t) {
    if (c > 0x7F) ErreurConversion(RS_PasUnReel_S, ATexte);
    a.push_back(static_cast<char>(c));
  }
  // What FloatToStr writes for the values that are not numbers.
  if (a == "NAN") return std::numeric_limits<double>::quiet_NaN();
  if (a == "INF") return std::numeric_limits<double>::infinity();
  if (a == "-INF") return -std::numeric_limits<double>::infinity();
  const char* debut = a.data();
  const char* fin = a.data() + a.size();
  if (debut != fin && *debut == '+') ++debut;
  if (debut == fin || !((*debut >= '0' && *debut <= '9') || *debut == '-' || *debut == '.'))
    ErreurConversion(RS_PasUnReel_S, ATexte);
  double v = 0;
  auto [p, ec] = std::from_chars(debut, fin, v, std::chars_format::general);
  if (ec != std::errc() || p != fin || !std::isfinite(v)) ErreurConversion(RS_PasUnReel_S, ATexte);
  return v;
}

// Base64 in lines of at most 76 characters separated by CR LF.
constexpr char16_t AlphabetBase64[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

String EncoderBase64(const uint8_t* AOctets, size_t ATaille) {
  String r;
  r.reserve((ATaille + 2) / 3 * 4 + ATaille / 57 * 2);
  size_t ligne = 0;
  auto ajouter = [&](char16_t c) {
    if (ligne == 76) {
      r += u"\r\n";
      ligne = 0;
    }
    r.push_back(c);
    ++ligne;
  };
  size_t i = 0;
  for (; i + 3 <= ATaille; i += 3) {
    const uint32_t n = (uint32_t(AOctets[i]) << 16) | (uint32_t(AOctets[i + 1]) << 8) | AOctets[i + 2];
    ajouter(AlphabetBase64[(n >> 18) & 63]);
    ajouter(AlphabetBase64[(n >> 12) & 63]);
    ajouter(AlphabetBase64[(n >> 6) & 63]);
    ajouter(AlphabetBase64[n & 63]);
  }
  const size_t reste = ATaille - i;
  if (reste > 0) {
    uint32_t n = uint32_t(AOctets[i]) << 16;
    if (reste == 2) n |= uint32_t(AOctets[i + 1]) << 8;
    ajouter(AlphabetBase64[(n >> 18) & 63]);
    ajouter(AlphabetBase64[(n >> 12) & 63]);
    ajouter(reste == 2 ? AlphabetBase64[(n >> 6) & 63] : u'=');
    ajouter(u'=');
  }
  return r;
}

int ValeurBase64(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c - u'A';
  if (c >= u'a' && c <= u'z') return c - u'a' + 26;
  if (c >= u'0' && c <= u'9') return c - u'0' + 52;
  if (c == u'+') return 62;
  if (c == u'/') return 63;
  return -1;
}

// Line breaks and blanks are skipped; any other stray character, or padding
// anywhere but at the end, is refused rather than silently dropped.
TBytes DecoderBase64(StringView ATexte) {
  TBytes r;
  r.reserve(ATexte.size() / 4 * 3);
  uint32_t acc = 0;
  int nombre = 0;     // sextets in acc
  int bourrage = 0;   // '=' seen
  for (char16_t c : ATexte) {
    if (c == u'\r' || c == u'\n' || c == u' ' || c == u'\t') continue;
    if (c == u'=') {
      ++bourrage;
      continue;
    }
    const int v = ValeurBase64(c);
    if (v < 0 || bourrage > 0) throw EConvertError(Res(RS_Base64Incorrect));
    acc = (acc << 6) | static_cast<uint32_t>(v);
    if (++nombre == 4) {
      r.push_back(static_cast<uint8_t>(acc >> 16));
      r.push_back(static_cast<uint8_t>(acc >> 8));
      r.push_back(static_cast<uint8_t>(acc));
      acc = 0;
      nombre = 0;
    }
  }
  if (nombre == 1 || bourrage > 2 || (bourrage > 0 && nombre + bourrage != 4))
    throw EConvertError(Res(RS_Base64Incorrect));
  if (nombre == 2) {
    r.push_back(static_cast<uint8_t>(acc >> 4));
  } else if (nombre == 3) {
    r.push_back(static_cast<uint8_t>(acc >> 10));
    r.push_back(static_cast<uint8_t>(acc >> 2));
  }
  return r;
}

// ISO 8601: YYYY-MM-DD, optionally followed by "T" and hh:mm[:ss[.fraction]]
// and a zone (Z, +hh:mm, +hhmm or +hh).  Without a zone the text is UTC.
// Gives UTC milliseconds since 1601.
int64_t Iso8601VersUtcMsEtendu(StringView ATexte) {
  const String t = Trim(ATexte);
  size_t i = 0;
  auto erreur = [&]() { ErreurConversion(RS_PasUneDateIso8601_S, ATexte); };
  auto chiffres = [&](size_t n) -> int32_t {
    int32_t v = 0;
    for (size_t k = 0; k < n; ++k, ++i) {
      if (i >= t.size() || t[i] < u'0' || t[i] > u'9') erreur();
      v = v * 10 + (t[i] - u'0');
    }
    return v;
  };
  auto attendre = [&](char16_t c) {
    if (i >= t.size() || t[i] != c) erreur();
    ++i;
  };
  TSystemTime s;
  const int32_t annee = chiffres(4);
  attendre(u'-');
  const int32_t mois = chiffres(2);
  attendre(u'-');
  const int32_t jour = chiffres(2);
  int32_t heure = 0, minute = 0, seconde = 0, ms = 0;
  int32_t decalageMinutes = 0;
  if (i < t.size() && (t[i] == u'T' || t[i] == u't' || t[i] == u' ')) {
    ++i;
    heure = chiffres(2);
    attendre(u':');
    minute = chiffres(2);
    if (i < t.size() && t[i] == u':') {
      ++i;
      seconde = chiffres(2);
      if (i < t.size() && (t[i] == u'.' || t[i] == u',')) {
        ++i;
        // Milliseconds from the first three digits of the fraction; the rest
        // is below the resolution of the values read.
        size_t n = 0;
        int32_t fraction = 0;
        while (i < t.size() && t[i] >= u'0' && t[i] <= u'9') {
          if (n < 3) fraction = fraction * 10 + (t[i] - u'0');
          ++n;
          ++i;
        }
        if (n == 0) erreur();
        for (size_t k = n; k < 3; ++k) fraction *= 10;
        ms = fraction;
      }
    }
    if (i < t.size()) {
      if (t[i] == u'Z' || t[i] == u'z') {
        ++i;
      } else if (t[i] == u'+' || t[i] == u'-') {
        const int32_t signe = t[i] == u'-' ? -1 : 1;
        ++i;
        const int32_t h = chiffres(2);
        int32_t m = 0;
        if (i < t.size()) {
          if (t[i] == u':') ++i;
          m = chiffres(2);
        }
        if (h > 23 || m > 59) erreur();
        decalageMinutes = signe * (h * 60 + m);
      }
    }
  }
  if (i != t.size()) erreur();
  static constexpr int32_t JoursParMois[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  if (annee < 1601 || mois < 1 || mois > 12 || jour < 1 || jour > JoursParMois[mois - 1] ||
      (mois == 2 && jour == 29 && !bissextile) || heure > 23 || minute > 59 || seconde > 59)
    erreur();
  s.wYear = static_cast<uint16_t>(annee);
  s.wMonth = static_cast<uint16_t>(mois);
  s.wDay = static_cast<uint16_t>(jour);
  s.wHour = static_cast<uint16_t>(heure);
  s.wMinute = static_cast<uint16_t>(minute);
  s.wSecond = static_cast<uint16_t>(seconde);
  s.wMilliseconds = static_cast<uint16_t>(ms);
  return SystemTimeVersUtcMs(s) - int64_t(decalageMinutes) * 60000;
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomFormateurTexte

// Floats are always written and read with "." as the decimal separator and no
// other setting, whatever the locale: DoubleVersTexte and TexteVersDouble above
// never consult it, so no settings record is kept.
TCustomFormateurTexte::TCustomFormateurTexte(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux,
                                             String APreambule)
    : TCustomFormateur(AEncodage, AFlux, ALibererFlux), FPreambule(std::move(APreambule)) {}

void TCustomFormateurTexte::EcrireTexte(const String& ATexte) {
  if (ATexte.empty()) return;
  const TBytes octets = FEncodage->GetBytes(FFlux->Position() == 0 ? FPreambule + ATexte : ATexte);
  if (FFlux->Write(octets.data(), static_cast<int64_t>(octets.size())) != static_cast<int64_t>(octets.size()))
    throw Exception(Res(RS_ErreurEcritureDansFlux));
}

String TCustomFormateurTexte::LireTexte() { return String(); }

void TCustomFormateurTexte::EcrireBoolean(bool AValeur) { EcrireTexte(AValeur ? u"true" : u"false"); }

bool TCustomFormateurTexte::LireBoolean() {
  const String t = LireTexte();
  if (t == u"true") return true;
  if (t == u"false") return false;
  ErreurConversion(RS_PasUnBooleen_S, t);
}

int8_t TCustomFormateurTexte::LireShortInt() { return VerifierPlage<int8_t>(LireInt64()); }
int16_t TCustomFormateurTexte::LireSmallInt() { return VerifierPlage<int16_t>(LireInt64()); }
int32_t TCustomFormateurTexte::LireInt32() { return VerifierPlage<int32_t>(LireInt64()); }

void TCustomFormateurTexte::EcrireInt64(int64_t AValeur) { EcrireTexte(IntToStr(AValeur)); }
int64_t TCustomFormateurTexte::LireInt64() { return StrToInt64(LireTexte()); }

uint8_t TCustomFormateurTexte::LireByte() { return VerifierPlageNonSigne<uint8_t>(LireUInt64()); }
uint16_t TCustomFormateurTexte::LireWord() { return VerifierPlageNonSigne<uint16_t>(LireUInt64()); }
uint32_t TCustomFormateurTexte::LireUInt32() { return VerifierPlageNonSigne<uint32_t>(LireUInt64()); }

void TCustomFormateurTexte::EcrireUInt64(uint64_t AValeur) { EcrireTexte(UIntToStr(AValeur)); }
uint64_t TCustomFormateurTexte::LireUInt64() { return TexteVersUInt64(LireTexte()); }

// General format, 15 significant digits, "E" notation for extreme magnitudes.
void TCustomFormateurTexte::EcrireDouble(double AValeur) { EcrireTexte(FloatToStr(AValeur)); }
double TCustomFormateurTexte::LireDouble() { return TexteVersDouble(LireTexte()); }

void TCustomFormateurTexte::EcrireDateTime(TDateTime AValeur, bool AUTC) {
  if (std::fabs(AValeur) < 1E-12) {
    EcrireTexte(u"0");
    return;
  }
  // The fields are those of the value as it stands (UTC or local).
  const int64_t champsMs = DateTimeVersUtcMs(AValeur, true);
  TSystemTime s;
  UtcMsVersSystemTime(s, champsMs);
  String texte = Format(u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d",
                        {s.wYear, s.wMonth, s.wDay, s.wHour, s.wMinute, s.wSecond, s.wMilliseconds});
  int64_t decalageMinutes = 0;
  if (!AUTC) decalageMinutes = (champsMs - DateTimeVersUtcMs(AValeur, false)) / 60000;
  if (decalageMinutes == 0) {
    texte += u"Z";
  } else {
    const int64_t absolu = decalageMinutes < 0 ? -decalageMinutes : decalageMinutes;
    texte += decalageMinutes < 0 ? u"-" : u"+";
    texte += Format(u"%.02d:%.02d", {absolu / 60, absolu % 60});
  }
  EcrireTexte(texte);
}

TDateTime TCustomFormateurTexte::LireDateTime(bool AUTC) {
  const String t = LireTexte();
  if (t == u"0") return 0;
  return UtcMsVersDateTime(Iso8601VersUtcMsEtendu(t), AUTC);
}

void TCustomFormateurTexte::EcrireChar(char16_t AValeur) { EcrireTexte(String(1, AValeur)); }

char16_t TCustomFormateurTexte::LireChar() {
  const String t = LireTexte();
  if (t.size() != 1) ErreurConversion(RS_NombreCaracteresInattendu_S, t);
  return t[0];
}

void TCustomFormateurTexte::EcrireGUID(const TGUID& AValeur) { EcrireTexte(AValeur.EnChaine()); }
TGUID TCustomFormateurTexte::LireGUID() { return TGUID::DepuisChaine(LireTexte()); }

void TCustomFormateurTexte::EcrireBytes(const TBytes& AValeur) {
  EcrireTexte(EncoderBase64(AValeur.data(), AValeur.size()));
}

TBytes TCustomFormateurTexte::LireBytes() { return DecoderBase64(LireTexte()); }

void TCustomFormateurTexte::EcrireBloc(const void* ABuffer, uint32_t ATaille) {
  EcrireTexte(EncoderBase64(static_cast<const uint8_t*>(ABuffer), ATaille));
}

void TCustomFormateurTexte::LireBloc(void* ABuffer, uint32_t ATaille) {
  const TBytes octets = DecoderBase64(LireTexte());
  if (octets.size() != ATaille) throw Exception(Res(RS_ErreurLectureDuFlux));
  if (ATaille > 0) std::copy(octets.begin(), octets.end(), static_cast<uint8_t*>(ABuffer));
}

// ---------------------------------------------------------------------------
// TFormateurTexte

TFormateurTexte::TFormateurTexte(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux, String APreambule,
                                 String AIndentationUnitaire)
    : TCustomFormateurTexte(AEncodage, AFlux, ALibererFlux, std::move(APreambule)),
      FIndentationUnitaire(std::move(AIndentationUnitaire)) {}

void TFormateurTexte::EcrireTexte(const String& ATexte) {
  TCustomFormateurTexte::EcrireTexte(FIndentation + ATexte + u"\r\n");
}

void TFormateurTexte::EcrireDebutElement(const String& ANom) {
  EcrireTexte(ANom);
  FIndentation += FIndentationUnitaire;
}

void TFormateurTexte::LireDebutElement(const String&) { FIndentation += FIndentationUnitaire; }

void TFormateurTexte::Desindenter() {
  FIndentation.resize(FIndentation.size() >= FIndentationUnitaire.size()
                          ? FIndentation.size() - FIndentationUnitaire.size()
                          : 0);
}

void TFormateurTexte::EcrireFinElement() { Desindenter(); }
void TFormateurTexte::LireFinElement() { Desindenter(); }

// ---------------------------------------------------------------------------
// TFormateurXml

TFormateurXml::TFormateurXml(TStream* AFlux, bool ALibererFlux)
    : TCustomFormateurTexte(TEncoding::UTF8(), AFlux, ALibererFlux,
                            u"\uFEFF<?xml version=\"1.0\" encoding=\"UTF-8\"?>") {}

void TFormateurXml::EcrireString(const String& AValeur) {
  // Readers drop text made only of white space (it is taken for layout), so
  // such a value goes into a CDATA section, which they keep.
  bool blanc = !AValeur.empty();
  for (char16_t c : AValeur)
    if (c != u' ' && c != u'\t' && c != u'\n' && c != u'\r') blanc = false;
  if (blanc) {
    EcrireTexte(u"<![CDATA[" + AValeur + u"]]>");
    return;
  }
  // A parser turns a raw CR (alone or before LF) into LF; as a reference it
  // reads back as itself.
  EcrireTexte(EchapperXml(AValeur, oexRetourChariot));
}

void TFormateurXml::EcrireChar(char16_t AValeur) { EcrireString(String(1, AValeur)); }

void TFormateurXml::EcrireDebutElement(const String& ANom) {
  EcrireTexte(u"<" + ANom + u">");
  FBalises.push_back(ANom);
}

void TFormateurXml::EcrireFinElement() {
  if (FBalises.empty()) throw Exception(Res(RS_BalisesXmlDiscordantes));
  const String nom = std::move(FBalises.back());
  FBalises.pop_back();
  EcrireTexte(u"</" + nom + u">");
}

void TFormateurXml::ChargerSiDebut() {
  if (FCharge || FFlux->Position() != 0) return;
  if (FFlux->Size() == 0) throw Exception(Res(RS_XmlMalForme));
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisFlux(*FFlux, TypeDtdXml::dtdRefusee);
  } catch (const EDomXml&) {
    throw Exception(Res(RS_XmlMalForme));
  }
  FNoeuds = document.SelectionnerNoeuds(u"//*|//text()");
  FIndiceNoeud = 0;
  FCharge = true;
}

void TFormateurXml::LireDebutElement(const String& ANom) {
  ChargerSiDebut();
  if (FIndiceNoeud < 0 || static_cast<size_t>(FIndiceNoeud) >= FNoeuds.size())
    throw Exception(Res(RS_TypeNoeudInattendu));
  const TNoeudXml& noeud = FNoeuds[static_cast<size_t>(FIndiceNoeud)];
  if (noeud.Genre() != TypeNoeudXml::nxElement || noeud.Nom() != ANom)
    throw Exception(Res(RS_TypeNoeudInattendu));
  ++FIndiceNoeud;
}

String TFormateurXml::LireTexte() {
  ChargerSiDebut();
  String r;
  auto estTexte = [](const TNoeudXml& ANoeud) {
    const TypeNoeudXml g = ANoeud.Genre();
    return g == TypeNoeudXml::nxTexte || g == TypeNoeudXml::nxCData;
  };
  // Adjacent text and CDATA siblings are one value.
  const TNoeudXml* precedent = nullptr;
  while (FIndiceNoeud >= 0 && static_cast<size_t>(FIndiceNoeud) < FNoeuds.size()) {
    const TNoeudXml& noeud = FNoeuds[static_cast<size_t>(FIndiceNoeud)];
    if (!estTexte(noeud) || (precedent && !(precedent->Suivant() == noeud))) break;
    r += noeud.Valeur();
    precedent = &noeud;
    ++FIndiceNoeud;
  }
  return r;
}

// ---------------------------------------------------------------------------
// Rendering for inspection

namespace {

template <class TFormateur, class F> String Rendre(TFormateur* AFormateur, TFluxMemoireTexte& AFlux, F AEcrire) {
  String r;
  try {
    try {
      AEcrire(*AFormateur);
    } catch (...) {
      AFormateur->Liberer();
      throw;
    }
    AFormateur->Liberer();
    AFlux.LireContenu(r, TEncoding::UTF8());
  } catch (const Exception& e) {
    r = e.Message();
  } catch (const std::exception& e) {
    r = MessageException(e);
  }
  return r;
}

TFormateurTexte* NouveauFormateurTexte(TFluxMemoireTexte& AFlux) {
  return Nouveau<TFormateurTexte>(TEncoding::UTF8(), &AFlux, false, String(), String(u"  "));
}

} // namespace

String ObjetEnTexte(IInterface* AObjet) {
  TFluxMemoireTexte flux;
  return Rendre(NouveauFormateurTexte(flux), flux,
                [&](TCustomFormateur& f) { f.EcrireObjet(AObjet, TFSPourTrace::ClasseFormat()); });
}

String ExceptionEnTexte(TObjet* AException) {
  TFluxMemoireTexte flux;
  return Rendre(NouveauFormateurTexte(flux), flux,
                [&](TCustomFormateur& f) { f.EcrireException(AException, TFSPourTrace::ClasseFormat()); });
}

String ObjetEnXml(IInterface* AObjet) {
  TFluxMemoireTexte flux;
  return Rendre(Nouveau<TFormateurXml>(&flux, false), flux,
                [&](TCustomFormateur& f) { f.EcrireObjet(AObjet, TFSPourTrace::ClasseFormat()); });
}

String ExceptionEnXml(TObjet* AException) {
  TFluxMemoireTexte flux;
  return Rendre(Nouveau<TFormateurXml>(&flux, false), flux,
                [&](TCustomFormateur& f) { f.EcrireException(AException, TFSPourTrace::ClasseFormat()); });
}

} // namespace Quorlin

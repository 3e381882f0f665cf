#include "foundation/EncodageUrl.h"

#include "platform/rtl/Format.h"

#include <cstring>

namespace Quorlin {

namespace {

bool EstNonReserve(unsigned char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' ||
         C == '.' || C == '_' || C == '~';
}

bool AEchapper(unsigned char C, uint32_t AOptions) {
  if (AOptions & URL_ESCAPE_SPACES_ONLY) return C == ' ';
  if (AOptions & URL_ESCAPE_ASCII_URI_COMPONENT) return !EstNonReserve(C);
  if (C <= 0x20 || C >= 0x7F) return true;
  if (std::strchr("^&`{}|[]\"<>\\", C)) return true;
  if (C == '%') return (AOptions & URL_ESCAPE_PERCENT) != 0;
  if (C == '#' || C == '?' || C == '/') return (AOptions & URL_ESCAPE_SEGMENT_ONLY) != 0;
  return false;
}

int ValeurHexa(char C) {
  if (C >= '0' && C <= '9') return C - '0';
  if (C >= 'A' && C <= 'F') return C - 'A' + 10;
  if (C >= 'a' && C <= 'f') return C - 'a' + 10;
  return -1;
}

String RemplacerEspacesEncodes(String ATexte) { return StringReplaceTout(ATexte, u"%20", u"+"); }

} // namespace

String EncoderUrlAvecOptions(StringView ATexte, uint32_t AOptions) {
  static const char16_t chiffres[] = u"0123456789ABCDEF";
  const std::string octets = ChaineVersUtf8(ATexte);
  String resultat;
  resultat.reserve(octets.size());
  for (char c : octets) {
    const auto o = static_cast<unsigned char>(c);
    if (AEchapper(o, AOptions)) {
      resultat.push_back(u'%');
      resultat.push_back(chiffres[o >> 4]);
      resultat.push_back(chiffres[o & 15]);
    } else {
      resultat.push_back(static_cast<char16_t>(o));
    }
  }
  return resultat;
}

String DecoderUrlAvecOptions(StringView ATexte, uint32_t AOptions) {
  // Without "%" nothing is decoded, and a text without surrogates comes
  // back from UTF-8 unchanged: most paths of most requests.
  bool rien = true;
  for (char16_t c : ATexte)
    if (c == u'%' || (c >= 0xD800 && c <= 0xDFFF)) {
      rien = false;
      break;
    }
  if (rien) return String(ATexte);
  // "%" and the digits are ASCII, so the sequences can be decoded in place
  // in the UTF-8 form of the text.
  const std::string source = ChaineVersUtf8(ATexte);
  std::string octets;
  octets.reserve(source.size());
  size_t i = 0;
  for (; i < source.size(); ++i) {
    const char c = source[i];
    if ((AOptions & URL_DONT_UNESCAPE_EXTRA_INFO) && (c == '#' || c == '?')) break;
    int fort, faible;
    if (c == '%' && i + 2 < source.size() && (fort = ValeurHexa(source[i + 1])) >= 0 &&
        (faible = ValeurHexa(source[i + 2])) >= 0) {
      octets.push_back(static_cast<char>(fort * 16 + faible));
      i += 2;
    } else {
      octets.push_back(c);
    }
  }
  octets.append(source, i, std::string::npos);
  return Utf8VersChaine(octets);
}

String DecoderUrl(StringView ATexte) { return DecoderUrlAvecOptions(ATexte, 0); }

String EncoderUrlFormulaire(StringView ATexte) {
  // The escaping leaves "+" alone, but a form reader takes it for a blank:
  // it is escaped too, or "a+b" would come back as "a b".
  String encode = EncoderUrlAvecOptions(ATexte, URL_ESCAPE_PERCENT | URL_ESCAPE_SEGMENT_ONLY);
  encode = StringReplaceTout(encode, u"+", u"%2B");
  return RemplacerEspacesEncodes(std::move(encode));
}

String DecoderUrlFormulaire(StringView ATexte) {
  return DecoderUrl(StringReplaceTout(ATexte, u"+", u"%20"));
}

String EncoderComposantUrl(StringView ATexte) {
  return RemplacerEspacesEncodes(
      EncoderUrlAvecOptions(ATexte, URL_ESCAPE_SEGMENT_ONLY | URL_ESCAPE_ASCII_URI_COMPONENT));
}

// ---------------------------------------------------------------------------

String UrlSansParametres(StringView AUrl) {
  const size_t p = AUrl.find(u'?');
  return String(p == StringView::npos ? AUrl : AUrl.substr(0, p));
}

String SansSlashFinal(StringView ATexte) {
  if (!ATexte.empty() && ATexte.back() == u'/') ATexte.remove_suffix(1);
  return String(ATexte);
}

String SansSlashInitial(StringView ATexte) {
  if (!ATexte.empty() && ATexte.front() == u'/') ATexte.remove_prefix(1);
  return String(ATexte);
}

String AvecSlashFinal(StringView ATexte) {
  String r(ATexte);
  if (!r.empty() && r.back() != u'/') r.push_back(u'/');
  return r;
}

String ExtraireParametreUrl(StringView ANom, String& AUrl, bool ADecoder) {
  size_t p = AUrl.find(u"?" + String(ANom) + u"=");
  if (p == String::npos) p = AUrl.find(u"&" + String(ANom) + u"=");
  if (p == String::npos) return String();
  const size_t debut = p + ANom.size() + 2;
  String valeur;
  const size_t et = AUrl.find(u'&', debut);
  if (et != String::npos) {
    valeur = AUrl.substr(debut, et - debut);
    AUrl = AUrl.substr(0, p + 1) + AUrl.substr(et + 1);
  } else if (const size_t diese = AUrl.find(u'#', debut); diese != String::npos) {
    valeur = AUrl.substr(debut, diese - debut);
    AUrl = AUrl.substr(0, p + 1) + AUrl.substr(diese);
  } else {
    valeur = AUrl.substr(debut);
    AUrl.resize(p);
  }
  return ADecoder ? DecoderUrlFormulaire(valeur) : valeur;
}

TypeParametresUrl ParametresDeUrl(StringView AUrl) {
  TypeParametresUrl resultat;
  FusionnerParametresUrl(TypeParametresUrl(), resultat, AUrl);
  return resultat;
}

void FusionnerParametresUrl(const TypeParametresUrl& AListe, TypeParametresUrl& AResultat,
                            StringView AUrl) {
  TypeParametresUrl liste = AListe;
  // Matches of (\?|&)([^=]+)=([^&]+), left to right: the name runs from the
  // "?" or "&" to the first "=", the value from there to the next "&"; a
  // start that gives an empty name or value is skipped.
  size_t pos = 0;
  while (pos < AUrl.size()) {
    if (AUrl[pos] != u'?' && AUrl[pos] != u'&') { ++pos; continue; }
    const size_t egal = AUrl.find(u'=', pos + 1);
    if (egal == StringView::npos) break;
    size_t fin = AUrl.find(u'&', egal + 1);
    if (fin == StringView::npos) fin = AUrl.size();
    if (egal == pos + 1 || fin == egal + 1) { ++pos; continue; }
    TypeParametreUrl param{String(AUrl.substr(pos + 1, egal - pos - 1)),
                           String(AUrl.substr(egal + 1, fin - egal - 1))};
    auto it = liste.Liste.rbegin();
    while (it != liste.Liste.rend() && !SameText(it->nom, param.nom)) ++it;
    if (it != liste.Liste.rend()) it->valeur = std::move(param.valeur);
    else liste.Liste.push_back(std::move(param));
    pos = fin;
  }
  AResultat = std::move(liste);
}

String ParametresUrlEnChaine(const TypeParametresUrl& AListe) {
  String r;
  for (const TypeParametreUrl& p : AListe.Liste) r += Format(u"&%s=%s", {p.nom, p.valeur});
  if (!r.empty()) r[0] = u'?';
  return r;
}

String CombinerUrls(StringView ABase, StringView AComplement, bool ASansCheminComplement,
                    bool ASansSlashAvantParametres) {
  String resultat = UrlSansParametres(ABase);
  if (!ASansCheminComplement) {
    const String chemin = UrlSansParametres(AComplement);
    if (!chemin.empty()) resultat = AvecSlashFinal(resultat) + SansSlashInitial(chemin);
  }
  TypeParametresUrl fusion;
  FusionnerParametresUrl(ParametresDeUrl(ABase), fusion, AComplement);
  const String parametres = ParametresUrlEnChaine(fusion);
  if (!parametres.empty())
    resultat = (ASansSlashAvantParametres ? SansSlashFinal(resultat) : resultat) + parametres;
  return resultat;
}

} // namespace Quorlin

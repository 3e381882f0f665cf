#include "foundation/EntitesSgml.h"

#include "foundation/Chaine.h"
#include "foundation/FichierTexte.h"

#include <mutex>

namespace Quorlin {

namespace {

struct TEntiteNommee {
  uint32_t Caractere;
  const char16_t* Nom;
};

// The HTML 4.01 entities beyond the core set: Latin-1, symbols, special.
constexpr TEntiteNommee EntitesHtml401[] = {
    {160, u"nbsp"}, {161, u"iexcl"}, {162, u"cent"}, {163, u"pound"}, {164, u"curren"},
    {165, u"yen"}, {166, u"brvbar"}, {167, u"sect"}, {168, u"uml"}, {169, u"copy"},
    {170, u"ordf"}, {171, u"laquo"}, {172, u"not"}, {173, u"shy"}, {174, u"reg"},
    {175, u"macr"}, {176, u"deg"}, {177, u"plusmn"}, {178, u"sup2"}, {179, u"sup3"},
    {180, u"acute"}, {181, u"micro"}, {182, u"para"}, {183, u"middot"}, {184, u"cedil"},
    {185, u"sup1"}, {186, u"ordm"}, {187, u"raquo"}, {188, u"frac14"}, {189, u"frac12"},
    {190, u"frac34"}, {191, u"iquest"}, {192, u"Agrave"}, {193, u"Aacute"}, {194, u"Acirc"},
    {195, u"Atilde"}, {196, u"Auml"}, {197, u"Aring"}, {198, u"AElig"}, {199, u"Ccedil"},
    {200, u"Egrave"}, {201, u"Eacute"}, {202, u"Ecirc"}, {203, u"Euml"}, {204, u"Igrave"},
    {205, u"Iacute"}, {206, u"Icirc"}, {207, u"Iuml"}, {208, u"ETH"}, {209, u"Ntilde"},
    {210, u"Ograve"}, {211, u"Oacute"}, {212, u"Ocirc"}, {213, u"Otilde"}, {214, u"Ouml"},
    {215, u"times"}, {216, u"Oslash"}, {217, u"Ugrave"}, {218, u"Uacute"}, {219, u"Ucirc"},
    {220, u"Uuml"}, {221, u"Yacute"}, {222, u"THORN"}, {223, u"szlig"}, {224, u"agrave"},
    {225, u"aacute"}, {226, u"acirc"}, {227, u"atilde"}, {228, u"auml"}, {229, u"aring"},
    {230, u"aelig"}, {231, u"ccedil"}, {232, u"egrave"}, {233, u"eacute"}, {234, u"ecirc"},
    {235, u"euml"}, {236, u"igrave"}, {237, u"iacute"}, {238, u"icirc"}, {239, u"iuml"},
    {240, u"eth"}, {241, u"ntilde"}, {242, u"ograve"}, {243, u"oacute"}, {244, u"ocirc"},
    {245, u"otilde"}, {246, u"ouml"}, {247, u"divide"}, {248, u"oslash"}, {249, u"ugrave"},
    {250, u"uacute"}, {251, u"ucirc"}, {252, u"uuml"}, {253, u"yacute"}, {254, u"thorn"},
    {255, u"yuml"},
    {402, u"fnof"},
    {913, u"Alpha"}, {914, u"Beta"}, {915, u"Gamma"}, {916, u"Delta"}, {917, u"Epsilon"},
    {918, u"Zeta"}, {919, u"Eta"}, {920, u"Theta"}, {921, u"Iota"}, {922, u"Kappa"},
    {923, u"Lambda"}, {924, u"Mu"}, {925, u"Nu"}, {926, u"Xi"}, {927, u"Omicron"},
    {928, u"Pi"}, {929, u"Rho"}, {931, u"Sigma"}, {932, u"Tau"}, {933, u"Upsilon"},
    {934, u"Phi"}, {935, u"Chi"}, {936, u"Psi"}, {937, u"Omega"},
    {945, u"alpha"}, {946, u"beta"}, {947, u"gamma"}, {948, u"delta"}, {949, u"epsilon"},
    {950, u"zeta"}, {951, u"eta"}, {952, u"theta"}, {953, u"iota"}, {954, u"kappa"},
    {955, u"lambda"}, {956, u"mu"}, {957, u"nu"}, {958, u"xi"}, {959, u"omicron"},
    {960, u"pi"}, {961, u"rho"}, {962, u"sigmaf"}, {963, u"sigma"}, {964, u"tau"},
    {965, u"upsilon"}, {966, u"phi"}, {967, u"chi"}, {968, u"psi"}, {969, u"omega"},
    {977, u"thetasym"}, {978, u"upsih"}, {982, u"piv"},
    {8226, u"bull"}, {8230, u"hellip"}, {8242, u"prime"}, {8243, u"Prime"}, {8254, u"oline"},
    {8260, u"frasl"},
    {8472, u"weierp"}, {8465, u"image"}, {8476, u"real"}, {8482, u"trade"}, {8501, u"alefsym"},
    {8592, u"larr"}, {8593, u"uarr"}, {8594, u"rarr"}, {8595, u"darr"}, {8596, u"harr"},
    {8629, u"crarr"}, {8656, u"lArr"}, {8657, u"uArr"}, {8658, u"rArr"}, {8659, u"dArr"},
    {8660, u"hArr"},
    {8704, u"forall"}, {8706, u"part"}, {8707, u"exist"}, {8709, u"empty"}, {8711, u"nabla"},
    {8712, u"isin"}, {8713, u"notin"}, {8715, u"ni"}, {8719, u"prod"}, {8721, u"sum"},
    {8722, u"minus"}, {8727, u"lowast"}, {8730, u"radic"}, {8733, u"prop"}, {8734, u"infin"},
    {8736, u"ang"}, {8743, u"and"}, {8744, u"or"}, {8745, u"cap"}, {8746, u"cup"},
    {8747, u"int"}, {8756, u"there4"}, {8764, u"sim"}, {8773, u"cong"}, {8776, u"asymp"},
    {8800, u"ne"}, {8801, u"equiv"}, {8804, u"le"}, {8805, u"ge"}, {8834, u"sub"},
    {8835, u"sup"}, {8836, u"nsub"}, {8838, u"sube"}, {8839, u"supe"}, {8853, u"oplus"},
    {8855, u"otimes"}, {8869, u"perp"}, {8901, u"sdot"},
    {8968, u"lceil"}, {8969, u"rceil"}, {8970, u"lfloor"}, {8971, u"rfloor"}, {9001, u"lang"},
    {9002, u"rang"},
    {9674, u"loz"},
    {9824, u"spades"}, {9827, u"clubs"}, {9829, u"hearts"}, {9830, u"diams"},
    {338, u"OElig"}, {339, u"oelig"}, {352, u"Scaron"}, {353, u"scaron"}, {376, u"Yuml"},
    {710, u"circ"}, {732, u"tilde"},
    {8194, u"ensp"}, {8195, u"emsp"}, {8201, u"thinsp"}, {8204, u"zwnj"}, {8205, u"zwj"},
    {8206, u"lrm"}, {8207, u"rlm"}, {8211, u"ndash"}, {8212, u"mdash"}, {8216, u"lsquo"},
    {8217, u"rsquo"}, {8218, u"sbquo"}, {8220, u"ldquo"}, {8221, u"rdquo"}, {8222, u"bdquo"},
    {8224, u"dagger"}, {8225, u"Dagger"}, {8240, u"permil"}, {8249, u"lsaquo"}, {8250, u"rsaquo"},
    {8364, u"euro"},
};
static_assert(sizeof(EntitesHtml401) / sizeof(EntitesHtml401[0]) == 248);

bool EstCaractere(uint64_t ACodePoint) {
  return ACodePoint <= 0x10FFFF && !(ACodePoint >= 0xD800 && ACodePoint <= 0xDFFF);
}

void AjouterCodePoint(String& ATexte, uint32_t ACodePoint) {
  if (ACodePoint < 0x10000) {
    ATexte += static_cast<char16_t>(ACodePoint);
  } else if (ACodePoint <= 0x10FFFF) {
    ACodePoint -= 0x10000;
    ATexte += static_cast<char16_t>(0xD800 + (ACodePoint >> 10));
    ATexte += static_cast<char16_t>(0xDC00 + (ACodePoint & 0x3FF));
  } else {
    ATexte += u'\uFFFD';
  }
}

// Next code point; a lone surrogate stands for itself.
uint32_t LireCodePoint(StringView ATexte, size_t& AIndex) {
  char16_t c = ATexte[AIndex++];
  if (c >= 0xD800 && c <= 0xDBFF && AIndex < ATexte.size() && ATexte[AIndex] >= 0xDC00 &&
      ATexte[AIndex] <= 0xDFFF)
    return 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(ATexte[AIndex++]) - 0xDC00);
  return c;
}

// The unsigned number of a numeric reference: decimal, or hexadecimal after
// "$" or "0x" (never the XML "x" form).
bool LireNombre(StringView ATexte, uint64_t& AValeur) {
  unsigned base = 10;
  if (!ATexte.empty() && ATexte[0] == u'$') {
    base = 16;
    ATexte.remove_prefix(1);
  } else if (ATexte.size() >= 2 && ATexte[0] == u'0' && (ATexte[1] == u'x' || ATexte[1] == u'X')) {
    base = 16;
    ATexte.remove_prefix(2);
  }
  if (ATexte.empty()) return false;
  uint64_t v = 0;
  for (char16_t c : ATexte) {
    uint8_t chiffre;
    if (base == 10) {
      if (c < u'0' || c > u'9') return false;
      chiffre = static_cast<uint8_t>(c - u'0');
    } else if (!ValeurChiffreHexa(c, chiffre)) {
      return false;
    }
    if (v > (UINT64_MAX - chiffre) / base) return false;
    v = v * base + chiffre;
  }
  AValeur = v;
  return true;
}

String Remplacer(StringView ATexte, StringView AAncien, StringView ANouveau) {
  return StringReplaceTout(ATexte, AAncien, ANouveau);
}

} // namespace

// ---------------------------------------------------------------------------

TEntiteSgml::TEntiteSgml(uint32_t ACaractere, StringView ANom) : FCaractere(ACaractere) {
  AjouterCodePoint(FTexte, ACaractere);
  FReferenceNumerique = u"&#" + UIntToStr(ACaractere) + u";";
  FReference = ANom.empty() ? FReferenceNumerique : u"&" + String(ANom) + u";";
}

TEntitesSgml::TEntitesSgml() {
  Ajouter(34, u"quot");
  Ajouter(38, u"amp");
  Ajouter(60, u"lt");
  Ajouter(62, u"gt");
}

void TEntitesSgml::Ajouter(uint32_t ACaractere, const char16_t* ANom) {
  TRef<IEntiteSgml> e(Nouveau<TEntiteSgml>(ACaractere, ANom));
  FDictParCaractere[ACaractere] = e;
  FDictParNom[ANom] = e;
}

TRef<IEntiteSgml> TEntitesSgml::ChercherEntiteParCaractere(uint32_t ACaractere) const {
  auto it = FDictParCaractere.find(ACaractere);
  if (it != FDictParCaractere.end()) return it->second;
  return TRef<IEntiteSgml>(Nouveau<TEntiteSgml>(ACaractere));
}

bool TEntitesSgml::TryChercherEntiteParNom(StringView ANom, TRef<IEntiteSgml>& AEntite) const {
  if (!ANom.empty() && ANom[0] == u'#') {
    uint64_t code = 0;
    if (!LireNombre(ANom.substr(1), code) || !EstCaractere(code)) return false;
    AEntite = ChercherEntiteParCaractere(static_cast<uint32_t>(code));
    return true;
  }
  auto it = FDictParNom.find(String(ANom));
  if (it == FDictParNom.end()) return false;
  AEntite = it->second;
  return true;
}

TRef<IEntiteSgml> TEntitesSgml::ChercherEntiteParNom(StringView ANom) const {
  TRef<IEntiteSgml> e;
  if (!TryChercherEntiteParNom(ANom, e)) throw Exception(Res(RS_EntiteInconnue_S), {ANom});
  return e;
}

TEntitesXml::TEntitesXml() { Ajouter(39, u"apos"); }

TEntitesHtml::TEntitesHtml() {
  for (const auto& e : EntitesHtml401) Ajouter(e.Caractere, e.Nom);
}

namespace {
std::mutex GVerrouHtml;
TEntitesHtml* GEntitesHtml = nullptr;
} // namespace

TEntitesHtml& TEntitesHtmlParDefaut::Instance() {
  std::lock_guard<std::mutex> verrou(GVerrouHtml);
  if (!GEntitesHtml) {
    GEntitesHtml = new TEntitesHtml();
    InscrireClasseFinalisable(&TEntitesHtmlParDefaut::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  return *GEntitesHtml;
}

void TEntitesHtmlParDefaut::Finaliser() {
  std::lock_guard<std::mutex> verrou(GVerrouHtml);
  delete GEntitesHtml;
  GEntitesHtml = nullptr;
}

// ---------------------------------------------------------------------------

String DesechapperXml(StringView ATexte, bool AAvecGuillemets) {
  String r(ATexte);
  if (AAvecGuillemets) r = Remplacer(r, u"&quot;", u"\"");
  r = Remplacer(r, u"&gt;", u">");
  r = Remplacer(r, u"&lt;", u"<");
  return Remplacer(r, u"&amp;", u"&");
}

String SautsDeLigneEnHtml(StringView ATexte) { return Remplacer(ATexte, u"\r\n", u"<br>\r\n"); }

String TexteVersHtml(StringView ATexte) { return SautsDeLigneEnHtml(EchapperXml(ATexte)); }

// One pass that decodes each reference once.  Every "&" of the text opens a
// reference (a name holding "&" is never known), so this gives what replacing
// the remembered references one after the other, "&amp;" last, would give.
String RemplacerEntites(StringView ATexte, const TEntitesSgml& ATable, bool ANonAsciiSeulement) {
  size_t debut = ATexte.find(u'&');
  if (debut == StringView::npos) return String(ATexte);
  std::unordered_map<String, String> connues(10);  // name -> replacement
  String r(ATexte.substr(0, debut));
  r.reserve(ATexte.size());
  size_t i = debut;
  while (i < ATexte.size()) {
    size_t fin = ATexte.find(u';', i + 1);
    if (fin == StringView::npos) throw Exception(Res(RS_EntiteNonTerminee_S), {ATexte});
    String nom(ATexte.substr(i + 1, fin - i - 1));
    auto it = connues.find(nom);
    if (it == connues.end()) {
      TRef<IEntiteSgml> e = ATable.ChercherEntiteParNom(nom);
      String remplacement = (!ANonAsciiSeulement || e->Caractere() > 127)
                                ? e->Texte()
                                : String(ATexte.substr(i, fin - i + 1));
      it = connues.emplace(std::move(nom), std::move(remplacement)).first;
    }
    r += it->second;
    i = fin + 1;
    size_t suivant = ATexte.find(u'&', i);
    if (suivant == StringView::npos) suivant = ATexte.size();
    r.append(ATexte.substr(i, suivant - i));
    i = suivant;
  }
  return r;
}

String EncoderEntitesHorsEncodage(StringView ATexte, TEncoding* AEncodage, const TEntitesSgml& ATable) {
  String courant(ATexte);
  for (;;) {
    String converti = ConvertirParEncodage(courant, AEncodage);
    if (converti == courant) return courant;
    size_t i = 0, j = 0;
    uint32_t c = 0;
    bool trouve = false;
    while (i < courant.size() && j < converti.size()) {
      uint32_t a = LireCodePoint(courant, i);
      uint32_t b = LireCodePoint(converti, j);
      if (a != b) {
        c = a;
        trouve = true;
        break;
      }
    }
    // References are ASCII: an encoding that cannot hold ASCII would make them
    // unrepresentable in turn and never end.
    if (!trouve || c < 128) throw Exception(Res(RS_ErreurConversionUcs4));
    String caractere;
    AjouterCodePoint(caractere, c);
    courant = Remplacer(courant, caractere, ATable.ChercherEntiteParCaractere(c)->Reference());
  }
}

String EchapperTexteJson(StringView ATexte) {
  static const char16_t chiffres[] = u"0123456789abcdef";
  String r;
  r.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    switch (c) {
      case u'\\': r += u"\\\\"; break;
      case u'\r': r += u"\\r"; break;
      case u'\n': r += u"\\n"; break;
      case u'"': r += u"\\\""; break;
      default:
        if (c < 0x20) {
          r += u"\\u00";
          r += chiffres[c >> 4];
          r += chiffres[c & 0xF];
        } else {
          r += c;
        }
    }
  }
  return r;
}

String NomFichierAsciiAvecEspaces(StringView ATexte) {
  String r = ConvertirParEncodage(DevelopperLigatures(ATexte), TEncoding::ASCII());
  SupprimerCaracteres(r, u"?*,\"~/\\<>:|");
  return r;
}

String NomFichierAscii(StringView ATexte) {
  String r = NomFichierAsciiAvecEspaces(ATexte);
  for (char16_t& c : r)
    if (c == u' ') c = u'_';
  return r;
}

// ---------------------------------------------------------------------------

String OctetsVersChaineBrute(const TBytes& AOctets) { return String(AOctets.begin(), AOctets.end()); }

TBytes ChaineBruteVersOctets(StringView ATexte) {
  TBytes r(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) r[i] = static_cast<uint8_t>(ATexte[i]);
  return r;
}

String TamponVersHexa(const void* ABuffer, int32_t ALongueur, bool AMajuscules) {
  const char16_t* chiffres = AMajuscules ? u"0123456789ABCDEF" : u"0123456789abcdef";
  if (ALongueur <= 0) return {};
  const auto* p = static_cast<const uint8_t*>(ABuffer);
  String r(static_cast<size_t>(ALongueur) * 2, u'0');
  for (int32_t i = 0; i < ALongueur; ++i) {
    r[2 * i] = chiffres[p[i] >> 4];
    r[2 * i + 1] = chiffres[p[i] & 0xF];
  }
  return r;
}

String OctetsVersHexa(const TBytes& AOctets, bool AMajuscules) {
  return TamponVersHexa(AOctets.data(), static_cast<int32_t>(AOctets.size()), AMajuscules);
}

bool ValeurChiffreHexa(char16_t AChiffre, uint8_t& AValeur) {
  if (AChiffre >= u'0' && AChiffre <= u'9') AValeur = static_cast<uint8_t>(AChiffre - u'0');
  else if (AChiffre >= u'A' && AChiffre <= u'F') AValeur = static_cast<uint8_t>(AChiffre - u'A' + 10);
  else if (AChiffre >= u'a' && AChiffre <= u'f') AValeur = static_cast<uint8_t>(AChiffre - u'a' + 10);
  else return false;
  return true;
}

bool TryHexaVersTampon(StringView ATexte, void* ABuffer, int32_t ALongueur) {
  if (ALongueur < 0 || ATexte.size() != 2 * static_cast<size_t>(ALongueur)) return false;
  auto* p = static_cast<uint8_t*>(ABuffer);
  for (int32_t i = 0; i < ALongueur; ++i) {
    uint8_t fort, faible;
    if (!ValeurChiffreHexa(ATexte[2 * i], fort) || !ValeurChiffreHexa(ATexte[2 * i + 1], faible)) return false;
    p[i] = static_cast<uint8_t>((fort << 4) | faible);
  }
  return true;
}

void HexaVersTampon(StringView ATexte, void* ABuffer, int32_t ALongueur) {
  if (!TryHexaVersTampon(ATexte, ABuffer, ALongueur)) throw EConvertError(Res(RS_ValeurHexaIncorrecte));
}

bool TryHexaVersOctets(StringView ATexte, TBytes& AOctets) {
  AOctets.assign(ATexte.size() / 2, 0);
  if (ATexte.size() % 2) return false;
  return TryHexaVersTampon(ATexte, AOctets.data(), static_cast<int32_t>(AOctets.size()));
}

TBytes HexaVersOctets(StringView ATexte) {
  TBytes r;
  if (!TryHexaVersOctets(ATexte, r)) throw EConvertError(Res(RS_ValeurHexaIncorrecte));
  return r;
}

TBytes OctetsVersHexaUtf8(const TBytes& AOctets) {
  String hexa = OctetsVersHexa(AOctets, true);
  return TBytes(hexa.begin(), hexa.end());  // the digits are ASCII, one byte each in UTF-8
}

TBytes HexaUtf8VersOctets(const TBytes& AOctets) {
  return HexaVersOctets(TEncoding::UTF8()->GetString(AOctets));
}

} // namespace Quorlin

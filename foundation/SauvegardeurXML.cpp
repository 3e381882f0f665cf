#include "foundation/SauvegardeurXML.h"

#include "foundation/XMLUtils.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace Quorlin {

namespace {

struct TGenreXml {
  const char16_t* Nom;
  TypeTypeProp Type;
  bool AvecVal;  // value in the attribute "val", otherwise in the text
};

const TGenreXml KGenres[] = {
    {u"Integer", TypeTypeProp::tvInteger, true},     {u"Cardinal", TypeTypeProp::tvCardinal, true},
    {u"Int64", TypeTypeProp::tvInt64, true},         {u"Double", TypeTypeProp::tvDouble, true},
    {u"String", TypeTypeProp::tvString, false},      {u"Boolean", TypeTypeProp::tvBoolean, true},
    {u"Proprietes", TypeTypeProp::tvProprietes, false}, {u"Set", TypeTypeProp::tvSet, false},
    {u"Blob", TypeTypeProp::tvBlob, false},          {u"TDateTime", TypeTypeProp::tvTDateTime, true},
    {u"Extended", TypeTypeProp::tvDouble, true},
};

const TGenreXml& GenreDe(TypeTypeProp AType) {
  for (const auto& g : KGenres)
    if (g.Type == AType) return g;
  throw EExceptionSauvegardeurXML(Res(RS_TagTypeInconnu_S), {IntToStr(static_cast<int>(AType))});
}

double LireReel(StringView ATexte) {
  String t = Trim(ATexte);
  if (SameText(t, u"NAN")) return std::numeric_limits<double>::quiet_NaN();
  if (SameText(t, u"INF")) return std::numeric_limits<double>::infinity();
  if (SameText(t, u"-INF")) return -std::numeric_limits<double>::infinity();
  std::string s = U8(t);
  const char* debut = s.data();
  if (!s.empty() && s[0] == '+') ++debut;
  double v = 0;
  auto [fin, ec] = std::from_chars(debut, s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || fin != s.data() + s.size() || std::isinf(v) || std::isnan(v))
    throw EConvertError(Format(u"'%s' is not a valid floating point value", {ATexte}));
  return v;
}

bool LireBooleen(StringView ATexte) {
  String t = Trim(ATexte);
  if (SameText(t, u"true")) return true;
  if (SameText(t, u"false")) return false;
  int64_t v;
  if (TryStrToInt64(t, v)) return v != 0;
  double d;
  try {
    d = LireReel(t);
  } catch (const EConvertError&) {
    throw EConvertError(Format(u"'%s' is not a valid boolean value", {ATexte}));
  }
  return d != 0;
}

uint32_t LireCardinal(StringView ATexte) {
  int64_t v = StrToInt64(ATexte);
  if (v < 0 || v > 0xFFFFFFFFLL) throw EConvertError(Format(u"'%s' is not a valid integer value", {ATexte}));
  return static_cast<uint32_t>(v);
}

String EnHexa(const uint8_t* AOctets, size_t ATaille) {
  static const char16_t chiffres[] = u"0123456789ABCDEF";
  String r;
  r.reserve(ATaille * 2);
  for (size_t i = 0; i < ATaille; ++i) {
    r += chiffres[AOctets[i] >> 4];
    r += chiffres[AOctets[i] & 15];
  }
  return r;
}

TBytes DepuisHexa(StringView ATexte) {
  auto chiffre = [&](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    throw EConvertError(Format(u"'%s' is not a valid hexadecimal value", {ATexte}));
  };
  if (ATexte.size() % 2) throw EConvertError(Format(u"'%s' is not a valid hexadecimal value", {ATexte}));
  TBytes r(ATexte.size() / 2);
  for (size_t i = 0; i < r.size(); ++i)
    r[i] = static_cast<uint8_t>(chiffre(ATexte[2 * i]) << 4 | chiffre(ATexte[2 * i + 1]));
  return r;
}

} // namespace

void TSauvegardeurXML::Ecrire(TProprietes* AProps) {
  if (!AProps) return;
  TDocumentXml doc = FNode.Document();
  for (int32_t i = 0; i < AProps->NbProprietes(); ++i) {
    String nom;
    TypeValeurProp v;
    AProps->GetPropNumero(i, nom, v);
    const TGenreXml& genre = GenreDe(v.TypeProp);
    TNoeudXml element = FNode.AjouterFils(doc.CreerElement(genre.Nom));
    String val;
    switch (v.TypeProp) {
      case TypeTypeProp::tvInteger: val = IntToStr(v.VInteger); break;
      case TypeTypeProp::tvCardinal: val = UIntToStr(v.VCardinal); break;
      case TypeTypeProp::tvInt64: val = IntToStr(v.VInt64); break;
      case TypeTypeProp::tvDouble: val = FloatToStrExact(v.VDouble); break;
      case TypeTypeProp::tvTDateTime: val = FloatToStrExact(v.VTDateTime); break;
      case TypeTypeProp::tvBoolean: val = v.VBoolean ? u"-1" : u"0"; break;
      case TypeTypeProp::tvString: TXMLUtils::AffecterTexte(element, U(v.VString)); break;
      case TypeTypeProp::tvSet: TXMLUtils::AffecterTexte(element, EnHexa(v.VSet.data(), v.VSet.size())); break;
      case TypeTypeProp::tvBlob:
        TXMLUtils::AffecterTexte(element, EnHexa(v.VBuffer, v.VTaille > 0 ? static_cast<size_t>(v.VTaille) : 0));
        break;
      case TypeTypeProp::tvProprietes: EcrireXML(v.VProprietes, element); break;
    }
    element.AffecterAttribut(u"nom", nom);
    if (genre.AvecVal) element.AffecterAttribut(u"val", val);
  }
}

int32_t TSauvegardeurXML::Lire(TProprietes* AProps) {
  AProps->Vider();
  for (TNoeudXml fils = FNode.PremierFils(); fils; fils = fils.Suivant()) {
    String type = fils.NomLocal();
    const TGenreXml* genre = nullptr;
    for (const auto& g : KGenres)
      if (type == g.Nom) genre = &g;
    if (!genre) throw EExceptionSauvegardeurXML(Res(RS_TagTypeInconnu_S), {type});
    String texte = genre->AvecVal ? fils.Attribut(u"val") : TXMLUtils::ValeurTexte(fils, u"", u"");
    std::unique_ptr<TValeurProp> valeur;
    switch (genre->Type) {
      case TypeTypeProp::tvInteger: valeur = TValeurProp::Create(StrToInt(texte)); break;
      case TypeTypeProp::tvCardinal: valeur = TValeurProp::Create(LireCardinal(texte)); break;
      case TypeTypeProp::tvInt64: valeur = TValeurProp::Create(StrToInt64(texte)); break;
      case TypeTypeProp::tvDouble: valeur = TValeurProp::Create(LireReel(texte)); break;
      case TypeTypeProp::tvTDateTime:
        valeur = TValeurProp::Create(TypeValeurProp::DepuisDateTime(LireReel(texte)));
        break;
      case TypeTypeProp::tvBoolean: valeur = TValeurProp::Create(LireBooleen(texte)); break;
      case TypeTypeProp::tvString: valeur = TValeurProp::Create(TypeValeurProp(texte)); break;
      case TypeTypeProp::tvSet: {
        TBytes octets = DepuisHexa(texte);
        if (octets.size() > 32) throw EConvertError(Format(u"'%s' is not a valid set value", {texte}));
        valeur = TValeurProp::CreateSet(static_cast<int32_t>(octets.size()), octets.data());
        break;
      }
      case TypeTypeProp::tvBlob: {
        TBytes octets = DepuisHexa(texte);
        valeur = octets.empty() ? TValeurProp::CreateBlobVide()
                                : TValeurProp::CreateBlob(octets.data(), static_cast<int32_t>(octets.size()));
        break;
      }
      case TypeTypeProp::tvProprietes: {
        auto sousArbre = std::make_unique<TProprietes>();
        LireXML(sousArbre.get(), fils);
        valeur = TValeurProp::Create(TypeValeurProp(sousArbre.release()));
        break;
      }
    }
    AProps->SetValeur(fils.Attribut(u"nom"), std::move(valeur), false);
  }
  return 0;
}

void TSauvegardeurXML::EcrireXML(TProprietes* AProps, const TNoeudXml& ANode) {
  TSauvegardeurXML sauvegardeur(ANode);
  sauvegardeur.Ecrire(AProps);
}

int32_t TSauvegardeurXML::LireXML(TProprietes* AProps, const TNoeudXml& ANode) {
  TSauvegardeurXML sauvegardeur(ANode);
  return sauvegardeur.Lire(AProps);
}

} // namespace Quorlin

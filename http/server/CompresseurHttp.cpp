#include "http/server/CompresseurHttp.h"

#include "foundation/UtilitairesSysteme.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Flux.h"
#include "platform/xml/EchappementXml.h"

namespace Quorlin {

namespace DetailCompresseurHttp {

bool EstAsciiAlpha(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool EstAsciiChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }

// One replacement per character, a surrogate pair being one character.
template <class Permis> String FiltrerCaracteres(StringView ATexte, StringView ARemplacement, Permis APermis) {
  String r;
  r.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (APermis(c)) {
      r.push_back(c);
      continue;
    }
    r += ARemplacement;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < ATexte.size() && ATexte[i + 1] >= 0xDC00 && ATexte[i + 1] <= 0xDFFF)
      ++i;
  }
  return r;
}

TBytes LireTout(TStream& AFlux) {
  TBytes b(static_cast<size_t>(AFlux.GetSize() - AFlux.Position()));
  int64_t lus = 0;
  while (lus < static_cast<int64_t>(b.size())) {
    const int64_t n = AFlux.Read(b.data() + lus, static_cast<int64_t>(b.size()) - lus);
    if (n <= 0) break;
    lus += n;
  }
  b.resize(static_cast<size_t>(lus));
  return b;
}

} // namespace DetailCompresseurHttp

using namespace DetailCompresseurHttp;

bool TCompresseurHttp::AccepteGenerique(const TListeFormatsCompressionHttp* AFormats) {
  for (size_t i = 0; i < AFormats->Count(); ++i) {
    const String& nom = (*AFormats)[i].Nom();
    if (nom != u"*" && Accepte(nom)) return false;
  }
  return true;
}

bool TCompresseurGZip::Accepte(const String& ANomFormat) { return SameText(ANomFormat, u"gzip") || ANomFormat == u"*"; }
void TCompresseurGZip::Compresser(TBytes& ADonnees) { CompresserOctets(ADonnees, TypeFormatZLib::fzGZip, 1); }

bool TCompresseurDeflate::Accepte(const String& ANomFormat) {
  return SameText(ANomFormat, u"deflate") || ANomFormat == u"*";
}
void TCompresseurDeflate::Compresser(TBytes& ADonnees) { CompresserOctets(ADonnees, TypeFormatZLib::fzDeflateBrut, 1); }

void TGestionnaireCompresseursHttp::LireCorps(TStream& AFlux, TCorpsHttp& ASortie) {
  auto* memorisee = dynamic_cast<IFluxCompressionMemorisee*>(&AFlux);
  if (memorisee && AFlux.Position() == 0) {
    ASortie.Partager(memorisee->Proprietaire(), memorisee->ContenuEntier());
    AFlux.SetPosition(AFlux.GetSize());
    return;
  }
  ASortie.Garder(LireTout(AFlux));
}

bool TGestionnaireCompresseursHttp::CompresserStream(TStream& AFlux, TEchangeConnexionHttp* AEchange,
                                                     TCorpsHttp& ASortie, String& AFormat, bool& ACompresse) {
  // Without Accept-Encoding the client takes identity alone: no list to
  // read, no compressor to ask.
  if (AEchange->Requete.EntetesConnus[HttpHeaderAcceptEncoding].find_first_not_of(" \t") == std::string::npos) {
    AFormat.clear();
    ACompresse = false;
    ASortie.Vider();
    if (AFlux.GetSize() != 0) LireCorps(AFlux, ASortie);
    return true;
  }
  return CompresserStream(AFlux, *AEchange->GetFormatsCompressionAcceptes(), ASortie, AFormat, ACompresse);
}

bool TGestionnaireCompresseursHttp::CompresserStream(TStream& AFlux, const TListeFormatsCompressionHttp& AFormats,
                                                     TCorpsHttp& ASortie, String& AFormat, bool& ACompresse) {
  ASortie.Vider();
  AFormat.clear();
  ACompresse = false;
  if (AFlux.GetSize() == 0) return true;
  for (size_t i = 0; i < AFormats.Count(); ++i) {
    const TFormatCompressionHttp& format = AFormats[i];
    if (!(format.Poids() > 0)) continue;
    if (SameText(format.Nom(), u"identity")) {
      LireCorps(AFlux, ASortie);
      return true;
    }
    const bool generique = format.Nom() == u"*";
    for (const auto& compresseur : FCompresseurs) {
      const bool convient =
          FCompressionActive && (generique ? compresseur->AccepteGenerique(&AFormats) : compresseur->Accepte(format.Nom()));
      if (convient) {
        if (auto* memorisee = dynamic_cast<IFluxCompressionMemorisee*>(&AFlux)) {
          ASortie.Partager(memorisee->Proprietaire(), memorisee->FormeCompressee(compresseur.Get()));
        } else {
          TBytes octets = LireTout(AFlux);
          compresseur->Compresser(octets);
          ASortie.Garder(std::move(octets));
        }
        AFormat = format.Nom();
        ACompresse = true;
        return true;
      }
      if (generique || AFormats.Contient(u"identity")) continue;
      LireCorps(AFlux, ASortie);
      return true;
    }
  }
  return false;
}

bool TGestionnaireCompresseursHttp::CompresserStream(TStream& AFlux, const TListeFormatsCompressionHttp& AFormats,
                                                     TBytes& ASortie, String& AFormat, bool& ACompresse) {
  TCorpsHttp corps;
  const bool accepte = CompresserStream(AFlux, AFormats, corps, AFormat, ACompresse);
  const std::span<const uint8_t> octets = corps.Donnees();
  ASortie.assign(octets.begin(), octets.end());
  return accepte;
}

String TFiltreFailleXSS::AutoriserAlphabetique(StringView ATexte, StringView ARemplacement) {
  return FiltrerCaracteres(ATexte, ARemplacement, EstAsciiAlpha);
}

String TFiltreFailleXSS::FiltrerURL(StringView ATexte, StringView ARemplacement) {
  static constexpr std::u16string_view Permis = u":-._?,'/\\+&%$#=~";
  return FiltrerCaracteres(ATexte, ARemplacement, [](char16_t c) {
    return EstAsciiAlpha(c) || EstAsciiChiffre(c) || Permis.find(c) != std::u16string_view::npos;
  });
}

String TFiltreFailleXSS::FiltrerURIPourLog(StringView ATexte, StringView ARemplacement) {
  String t;
  t.reserve(ATexte.size());
  for (char16_t c : ATexte) {
    if (c == u'/')
      t += u"\\\\";
    else
      t.push_back(c);
  }
  return FiltrerCaracteres(t, ARemplacement,
                           [](char16_t c) { return EstAsciiAlpha(c) || EstAsciiChiffre(c) || c == u'.' || c == u'\\'; });
}

String TFiltreFailleXSS::FiltrerXForwardedForPourLog(StringView ATexte, StringView ARemplacement) {
  return FiltrerCaracteres(ATexte, ARemplacement, [](char16_t c) {
    return EstAsciiChiffre(c) || c == u'.' || c == u'[' || c == u']' || c == u' ' || c == u'\t' || c == u'\r' ||
           c == u'\n' || c == u'\f' || c == u'\v';
  });
}

String TFiltreFailleXSS::HTMLEncode(StringView ATexte) { return EchapperXml(ATexte, oexGuillemets); }

} // namespace Quorlin

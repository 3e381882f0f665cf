// Choice of the content coding and the filters of request data for journals.
#include "foundation/UtilitairesSysteme.h"
#include "http/server/CompresseurHttp.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;

// Rows fill these fields by position, so a new field or a changed order touches each of them.
// Format is read only when the body comes back compressed; in refused or unchanged rows it is just
// a filler.
struct CasCodage {
  const char16_t* AcceptEncoding;
  bool CompressionActive;
  bool Accepte;           // false: the caller answers 406
  const char16_t* Codage;  // '' when sent unchanged
  TypeFormatZLib Format;   // what the body must decode with
};

TEST(CompresseurHttp, CodageChoisiSelonAcceptEncoding) {
  constexpr auto G = TypeFormatZLib::fzGZip, D = TypeFormatZLib::fzDeflateBrut;
  // Equal weights go to the coding named first, so "deflate, gzip" gives deflate, while deflate at
  // 0.5 loses to gzip at its default weight of 1. A chosen "*" is reported as "*", and "GZIP"
  // keeps the client's capitals. With gzip at 0, "*" falls to deflate.
  const CasCodage cas[] = {
      {u"", true, true, u"", G},
      {u"gzip;q=0, deflate", true, true, u"deflate", D},
      {u"*", true, true, u"*", G},
      {u"gzip;q=0, *", true, true, u"*", D},
      {u"identity;q=0", true, false, u"", G},
      {u"deflate, gzip", true, true, u"deflate", D},
      {u"deflate;q=0.5, gzip", true, true, u"gzip", G},
      {u"gzip", false, true, u"", G},
      {u"br, identity;q=0", true, false, u"", G},
      {u"GZIP;q=0.8, br", true, true, u"GZIP", G},
  };
  // Two thousand identical letters shrink under either format, which the size check below depends
  // on.
  const std::string texte(2000, 'a');
  for (const CasCodage& c : cas) {
    SCOPED_TRACE(U8(c.AcceptEncoding));
    TGestionnaireCompresseursHttp gestionnaire;
    gestionnaire.AjouterCompresseur(Nouveau<TCompresseurGZip>());
    gestionnaire.AjouterCompresseur(Nouveau<TCompresseurDeflate>());
    gestionnaire.SetCompressionActive(c.CompressionActive);
    TBytesStream flux(TBytes(texte.begin(), texte.end()));
    TBytes sortie;
    String codage;
    bool compresse = false;
    const auto formats = TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(c.AcceptEncoding);
    ASSERT_EQ(gestionnaire.CompresserStream(flux, *formats, sortie, codage, compresse), c.Accepte);
    if (!c.Accepte) continue;
    EXPECT_EQ(codage, String(c.Codage));
    EXPECT_EQ(compresse, !codage.empty());
    if (!compresse) {
      EXPECT_EQ(std::string(sortie.begin(), sortie.end()), texte);
      continue;
    }
    EXPECT_LT(sortie.size(), texte.size());
    // Decodes in place, so the compressed size has to be compared before this call.
    DecompresserOctets(sortie, c.Format);
    EXPECT_EQ(std::string(sortie.begin(), sortie.end()), texte);
  }
}

TEST(CompresseurHttp, CorpsVideEnvoyeTelQuel) {
  TGestionnaireCompresseursHttp gestionnaire;
  gestionnaire.AjouterCompresseur(Nouveau<TCompresseurGZip>());
  gestionnaire.SetCompressionActive(true);
  TBytesStream flux{TBytes()};
  TBytes sortie;
  String codage;
  // Starts true so that the check below proves the call wrote false. The same header refuses the
  // 2000-byte text in the test above, but an empty body is accepted.
  bool compresse = true;
  const auto formats = TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(u"identity;q=0");
  EXPECT_TRUE(gestionnaire.CompresserStream(flux, *formats, sortie, codage, compresse));
  EXPECT_FALSE(compresse);
  EXPECT_TRUE(sortie.empty());
}

struct CasFiltre {
  String (*Filtre)(StringView, StringView);
  const char16_t* Entree;
  const char16_t* Attendu;
};

TEST(FiltreFailleXSS, CaracteresHorsEnsembleRemplaces) {
  const CasFiltre cas[] = {
      {&TFiltreFailleXSS::FiltrerURIPourLog, u"/a/b.html", u"\\\\a\\\\b.html"},
      {&TFiltreFailleXSS::FiltrerURIPourLog, u"/<script>", u"\\\\?script?"},
      {&TFiltreFailleXSS::FiltrerXForwardedForPourLog, u"10.0.0.1, x", u"10.0.0.1? ?"},
      {&TFiltreFailleXSS::FiltrerXForwardedForPourLog, u"[::1]", u"[??1]"},
      {&TFiltreFailleXSS::AutoriserAlphabetique, u"GET<1>", u"GET???"},
      {&TFiltreFailleXSS::FiltrerURL, u"https://h:1/p?a=1&b=%20#x~", u"https://h:1/p?a=1&b=%20#x~"},
      {&TFiltreFailleXSS::FiltrerURL, u"https://h/\"><é😀", u"https://h/?????"},
  };
  for (const CasFiltre& c : cas) EXPECT_EQ(c.Filtre(c.Entree, u"?"), String(c.Attendu)) << U8(c.Entree);
  EXPECT_EQ(TFiltreFailleXSS::HTMLEncode(u"<a href=\"x\">&</a>"), u"&lt;a href=&quot;x&quot;&gt;&amp;&lt;/a&gt;");
}

} // namespace

/*
 * Checks the picture cache: how a resource name becomes a key, then a picture loaded once and
 * shared, and what hangs on that key, namely a replacement text and an optional treatment. Other
 * tests cover the image tags built from a name and access through the extension dictionary.
 * Resources, the tracing option, the colour-blind list and the dictionary are shared by the whole
 * program, so the tests put back the last three, while registered squares stay for the rest of the
 * run.
 */
#include "foundation/DebuggerListeImage.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Flux.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/html/ImplGestionCacheImages.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::ImplGestionCacheImagesTest {

using namespace Quorlin;

// Paints a 16 by 16 square, encodes it as PNG and registers it as a resource. A name is registered
// once: a later call with another colour changes nothing.
void InscrireCarre(const String& ANom, TColor ACouleur) {
  // Static, so that the bytes handed over by pointer stay valid for the whole run; a map does not
  // move its values when others are added.
  static std::map<String, TBytes> octets;
  if (octets.count(ANom)) return;
  TBitmap b(16, 16);
  b.Canvas()->Brush()->SetColor(ACouleur);
  b.Canvas()->FillRect(Rect(0, 0, 16, 16));
  TBytes& o = octets[ANom];
  o = b.EnregistrerPng();
  InscrireRessource(ANom, u"RCDATA", o.data(), o.size());
}

// A treatment that loads another resource and draws a blue corner on it.
class TTraitementCoin : public TImplemente<TObjetInterfacable, ITraitementImage> {
  QL_CLASSE(TTraitementCoin, TObjetInterfacable)
public:
  TTraitementCoin() : TImplemente(true) {}
  // Covers just the pixels 0 and 1 of each axis, so the source picture still shows at (8, 8).
  void Appliquer(const TRect&, TCanvas& ACanvas) override {
    ACanvas.Brush()->SetColor(clBlue);
    ACanvas.FillRect(Rect(0, 0, 2, 2));
  }
  // The pixels come from this resource, while the picture keeps the name it was asked under.
  String NomRessourceSource() override { return u"CocheGrise"; }
};

class CacheProgramme : public TEssaiIhm {};

// The program carries every picture the cache gives a replacement text.
TEST_F(CacheProgramme, ImagesNommeesFournies) {
  // The first argument chooses the form of the cached key, the second whether image tags carry the
  // picture itself instead of its name.
  TRef<TGestionCacheImages> gestion = Nouveau<TGestionCacheImages>(uint8_t(0), false);
  for (const char16_t* nom : {u"CocheVerte", u"CocheGrise", u"CocheCroixRouge", u"CocheCroixGrise", u"cocheskinee",
                              u"CocheAbsencePersonnalisee", u"PaletteDesCouleurs"}) {
    TQLPngImage* image = gestion->GetImage(nom);
    EXPECT_EQ(image->Width(), 16) << U8(nom);
    EXPECT_EQ(image->Height(), 16) << U8(nom);
    EXPECT_FALSE(gestion->GetTexteRemplacement(image).empty()) << U8(nom);
  }
  // The top byte of the ARGB value is the opacity, so 0 is fully transparent. The plain squares of
  // the Cache tests are opaque and would fail here; this test is defined before them, and by
  // default runs before them.
  EXPECT_EQ(gestion->GetImage(u"CocheVerte")->PixelARGB(0, 0) >> 24, 0u);
  // The lists' framed check boxes, in their two sizes: opaque, framed,
  // white or grey inside, marked in their middle but for the empty ones.
  struct TCase {
    const char16_t* Nom;
    int32_t Cote;
    bool Marquee;
  };
  for (const TCase& c : std::initializer_list<TCase>{
           {u"CocheVerteAvecCadre", 16, true},          {u"CocheVerteAvecCadrePetit", 12, true},
           {u"CocheGriseAvecCadre", 16, true},          {u"CocheGriseAvecCadrePetit", 12, true},
           {u"CocheVideAvecCadre", 16, false},          {u"CocheVideAvecCadrePetit", 12, false},
           {u"CocheCocheeInactiveAvecCadre", 16, true}, {u"CocheCocheeInactiveAvecCadrePetit", 12, true},
           {u"CocheCocheeGriseInactiveAvecCadre", 16, true},
           {u"CocheCocheeGriseInactiveAvecCadrePetit", 12, true},
           {u"cocheInactiveAvecCadre", 16, false},      {u"CocheInactiveAvecCadrePetit", 12, false}}) {
    TQLPngImage* image = gestion->GetImage(c.Nom);
    ASSERT_TRUE(image) << U8(c.Nom);
    EXPECT_EQ(image->Width(), c.Cote) << U8(c.Nom);
    EXPECT_EQ(image->Height(), c.Cote) << U8(c.Nom);
    // The frame is one pixel thick: (0, 0) lies on it and (1, 1) is already the inside, which
    // serves as reference for finding the mark.
    const uint32_t coin = image->PixelARGB(0, 0), fond = image->PixelARGB(1, 1);
    EXPECT_EQ(coin >> 24, 255u) << U8(c.Nom);
    EXPECT_NE(coin, fond) << U8(c.Nom) << ": no frame";
    // The mark crosses the box's middle row a little right of centre.
    bool marque = false;
    // The first and last columns are skipped because the frame would count as a mark. For a side
    // of 12 this reads row 6, columns 1 to 10.
    for (int32_t x = 1; x < c.Cote - 1; ++x) marque |= image->PixelARGB(x, c.Cote / 2) != fond;
    EXPECT_EQ(marque, c.Marquee) << U8(c.Nom);
  }
}

class Cache : public TEssaiIhm {
protected:
  // Plain squares in place of the program's pictures, registered after
  // them, so that the tests can tell the pictures apart.
  void SetUp() override {
    TEssaiIhm::SetUp();
    // A new cache for each test. It can be made before the squares are registered because a
    // picture is loaded when first asked for.
    Gestion = Nouveau<TGestionCacheImages>(uint8_t(0), false);
    InscrireCarre(u"CocheVerte", clGreen);
    InscrireCarre(u"CocheGrise", clGray);
    InscrireCarre(u"PaletteDesCouleurs", clYellow);
  }
  TRef<TGestionCacheImages> Gestion;
};

TEST_F(Cache, UnObjetParNomEtTraceur) {
  TQLPngImage* a = Gestion->GetImage(u"CocheVerte");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Pixel(3, 3), clGreen);
  OptionsLibrairies.EspionStructureQuorlin = true;
  // The picture is already cached here, so this also shows that the tracer notes each request and
  // not just the first load.
  EXPECT_EQ(Gestion->GetImage(u"CocheVerte"), a);
  OptionsLibrairies.EspionStructureQuorlin = false;
  EXPECT_TRUE(TDebuggerListeImage::Contenu()[TDebugType::dtPng].Contient(u"CocheVerte"));
  // A missing resource: a square that draws nothing, cached like any
  // picture.
  TQLPngImage* manque = Gestion->GetImage(u"EssaiCacheAbsente");
  EXPECT_EQ(manque->Width(), 20);
  EXPECT_EQ(manque->PixelARGB(10, 10) >> 24, 0u);
  EXPECT_EQ(Gestion->GetImage(u"EssaiCacheAbsente"), manque);
}

TEST_F(Cache, ClesParModeEtTextesDeRemplacement) {
  EXPECT_EQ(Gestion->GetCle(u"CocheVerte"), u"TQLPngImage-#CocheVerte");
  EXPECT_EQ(Gestion->CleCachee(u"CocheVerte"), u"TQLPngImage-#CocheVerte");
  TRef<TGestionCacheImages> parLangue = Nouveau<TGestionCacheImages>(uint8_t(1), false);
  // Mode 1 adds a suffix to the key under which pictures are cached; GetCle gives the plain key in
  // both modes.
  EXPECT_EQ(parLangue->CleCachee(u"CocheVerte"), u"TQLPngImage-#CocheVerte-L1036");
  EXPECT_EQ(parLangue->GetCle(u"CocheVerte"), u"TQLPngImage-#CocheVerte");
  // Texts stay under the plain key, in either mode.
  EXPECT_EQ(parLangue->GetTexteRemplacement(parLangue->GetImage(u"CocheVerte")), u"X");

  EXPECT_EQ(Gestion->GetTexteRemplacement(Gestion->GetImage(u"CocheVerte")), u"X");
  EXPECT_EQ(Gestion->GetTexteRemplacement(Gestion->GetImage(u"CocheGrise")), u"(X)");
  EXPECT_EQ(Gestion->GetTexteRemplacement(Gestion->GetImage(u"PaletteDesCouleurs")), u"Couleur");
  EXPECT_EQ(Gestion->GetTexteRemplacement(Gestion->GetImage(u"EssaiCacheAbsente")), u"");
  // A picture that did not come from this cache has no key in it, hence an empty text and no
  // error.
  TQLPngImage ailleurs;
  EXPECT_EQ(Gestion->GetTexteRemplacement(&ailleurs), u"");
  // The text comes first, then the name. Here the last text wins, unlike treatments, where the
  // first one stays.
  Gestion->AjouterTexteRemplacement(u"V", u"CocheVerte");
  EXPECT_EQ(Gestion->GetTexteRemplacement(Gestion->GetImage(u"CocheVerte")), u"V");
}

TEST_F(Cache, BalisesImage) {
  EXPECT_EQ(Gestion->GetImgTag(u"CocheGrise", TRect{}, u"", u""), u"<img  resourceid=\"CocheGrise\"/>");
  // The rectangle holds left, top, right and bottom margins, written in CSS order: top 0, right 2,
  // bottom 0, left 2. An all-zero rectangle writes no style at all.
  EXPECT_EQ(Gestion->GetImgTag(u"CocheVerte", Rect(2, 0, 2, 0), u"", u""),
            u"<img style=\"margin: 0px 2px 0px 2px;\"  resourceid=\"CocheVerte\"/>");
  EXPECT_EQ(Gestion->GetImgTag(u"CocheVerte", TRect{}, u"Tom & \"Jerry\"", u"i1"),
            u"<img id=\"i1\" title=\"Tom &amp; &quot;Jerry&quot;\"  resourceid=\"CocheVerte\"/>");
  // A name that would close the attribute stays inside it.
  EXPECT_EQ(Gestion->GetImgTag(u"a\" onclick=\"x", TRect{}, u"", u""),
            u"<img  resourceid=\"a&quot; onclick=&quot;x\"/>");
  TRef<TGestionCacheImages> enLigne = Nouveau<TGestionCacheImages>(uint8_t(0), true);
  // Only the start is compared, since what follows depends on how the PNG was encoded.
  EXPECT_TRUE(enLigne->GetImgTag(u"CocheVerte", TRect{}, u"", u"").starts_with(u"<img  src=\"data:image/png;base64,"));
}

TEST_F(Cache, TraitementsEtImagesDaltoniennes) {
  TRef<ITraitementImage> coin = Nouveau<TTraitementCoin>();
  // Registered under the plain key and before the first GetImage of that name, as the treatment is
  // applied when the picture is loaded. No square is registered as CocheDerivee: its pixels come
  // from CocheGrise.
  Gestion->AjouterTraitement(Gestion->GetCle(u"CocheDerivee"), coin.Get());
  // The first treatment of a key stays.
  TRef<ITraitementImage> autre = Nouveau<TTraitementCoin>();
  Gestion->AjouterTraitement(Gestion->GetCle(u"CocheDerivee"), autre.Get());
  TQLPngImage* derivee = Gestion->GetImage(u"CocheDerivee");
  EXPECT_EQ(derivee->FTraitement.Get(), coin.Get());
  EXPECT_EQ(derivee->FNomRessource, u"CocheDerivee");
  EXPECT_EQ(derivee->Pixel(0, 0), clBlue);
  EXPECT_EQ(derivee->Pixel(8, 8), clGray);

  TQLPngImage* verte = Gestion->GetImage(u"CocheVerte");
  TQLPngImage* grise = Gestion->GetImage(u"CocheGrise");
  Gestion->OublierImagesDaltoniennes();
  EXPECT_EQ(Gestion->GetImage(u"CocheGrise"), grise);
  // The list holds full keys, not resource names. While it is set, only the pictures it names are
  // forgotten.
  SetListeImagesDaltoniennes(std::vector<String>{u"TQLPngImage-#CocheVerte"});
  Gestion->OublierImagesDaltoniennes();
  // Taken away before the checks, because the list is global and would otherwise reach other
  // tests.
  SetListeImagesDaltoniennes(std::nullopt);
  EXPECT_EQ(Gestion->GetImage(u"CocheGrise"), grise);
  // Forgetting is not final: the next request loads the picture again. Its address is not compared
  // with the old one, since a new object may be given the same address.
  TQLPngImage* nouvelle = Gestion->GetImage(u"CocheVerte");
  EXPECT_EQ(nouvelle->Pixel(3, 3), clGreen);
  // The text survives because it is kept by key, not with the picture object.
  EXPECT_EQ(Gestion->GetTexteRemplacement(nouvelle), u"X");
  (void)verte;
}

TEST_F(Cache, AccesParLeDictionnaire) {
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  // Without a registered cache the access throws instead of returning null.
  EXPECT_THROW(GetGestionCacheImages(), EExtensionNonSupportee_GraveNePasIgnorer);
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID,
                                                     static_cast<IGestionCacheImages*>(Gestion.Get()));
  EXPECT_EQ(GetImageCache(u"CocheVerte"), Gestion->GetImage(u"CocheVerte"));
  EXPECT_EQ(GetImgTagCache(u"CocheGrise", TRect{}, u"", u""), u"<img  resourceid=\"CocheGrise\"/>");
  // Has to happen before the fixture releases its cache, or the dictionary could be left pointing
  // to a dead object.
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
}

} // namespace QuorlinTest::ImplGestionCacheImagesTest

/*
 * Builds the response for a file or a stream. ServirFichier drives the work: it asks the virtual
 * OuvrirFlux for a stream, a date and a name, compares the date with the request's, then fills in
 * the exchange through the other virtual methods, which derived handlers replace to change one
 * step. OuvrirFichier and CheminDemande are helpers for such handlers. The drawing code at the top
 * makes the grey portrait that stands in for the body of a 451 response.
 */
#include "http/server/TraitementRequeteHttpFichier.h"

#include "foundation/DictionnaireExtensions.h"
#include "foundation/EncodageUrl.h"
#include "foundation/TypesMIME.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/FichiersMemorisesHttp.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "platform/rtl/Flux.h"

#include <cstdio>
#include <jpeglib.h>
#include <sys/stat.h>

namespace Quorlin {

namespace DetailTraitementRequeteHttpFichier {

constexpr int32_t LongueurMaxExtension = 20;
// The system's UTC milliseconds count from 1601.
constexpr int64_t SecondesDe1601A1970 = int64_t(134774) * 86400;

// libjpeg requires that its error_exit never return, and the library's own version ends the
// process. Throwing takes control to the catch in PortraitVideJpeg instead.
void ErreurJpeg(j_common_ptr AInfo) {
  (void)AInfo;
  throw Exception(u"JPEG");
}

TBytes PortraitVideJpeg() {
  constexpr int Cote = 96;
  std::vector<uint8_t> pixels(Cote * Cote);
  for (int y = 0; y < Cote; ++y)
    for (int x = 0; x < Cote; ++x) {
      // With a side of 96, the head is a disc of radius 19 around (48, 36). The bust is a disc of
      // radius 38 around (48, 96), just below the last row, so that only its upper half shows.
      const int dxTete = x - Cote / 2, dyTete = y - Cote * 38 / 100;
      const int dxBuste = x - Cote / 2, dyBuste = y - Cote;
      const bool tete = dxTete * dxTete + dyTete * dyTete < (Cote / 5) * (Cote / 5);
      const bool buste = dxBuste * dxBuste + dyBuste * dyBuste < (Cote * 2 / 5) * (Cote * 2 / 5);
      pixels[y * Cote + x] = tete || buste ? 170 : 225;
    }
  jpeg_compress_struct info{};
  jpeg_error_mgr erreurs{};
  // The error manager must be in place before jpeg_create_compress, which can already report an
  // error through it.
  info.err = jpeg_std_error(&erreurs);
  erreurs.error_exit = ErreurJpeg;
  unsigned char* sortie = nullptr;
  unsigned long taille = 0;
  TBytes r;
  try {
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &sortie, &taille);
    info.image_width = Cote;
    info.image_height = Cote;
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    // The defaults depend on in_color_space, so the image's description has to be filled in first.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
      JSAMPROW ligne = &pixels[info.next_scanline * Cote];
      jpeg_write_scanlines(&info, &ligne, 1);
    }
    jpeg_finish_compress(&info);
    // jpeg_finish_compress flushes the last bytes and sets the final buffer and size, so the copy
    // can't be made earlier.
    r.assign(sortie, sortie + taille);
  } catch (...) {
    r.clear();
  }
  jpeg_destroy_compress(&info);
  // With a null start pointer jpeg_mem_dest allocates the buffer with malloc and leaves it to the
  // caller; jpeg_destroy_compress doesn't free it.
  std::free(sortie);
  return r;
}

TDateTime DateFichier(const struct stat& AEtat) {
  // Whole seconds are moved to the 1601 origin and nanoseconds cut down to milliseconds: 1 s and
  // 999999999 ns after 1970 count as 1999 ms.
  return UtcMsVersDateTime((static_cast<int64_t>(AEtat.st_mtim.tv_sec) + SecondesDe1601A1970) * 1000 +
                               AEtat.st_mtim.tv_nsec / 1000000,
                           false);
}

String NomSansDossier(const String& AChemin) {
  const size_t p = AChemin.find_last_of(u"/\\");
  return p == String::npos ? AChemin : AChemin.substr(p + 1);
}

} // namespace DetailTraitementRequeteHttpFichier

using namespace DetailTraitementRequeteHttpFichier;

bool TCachePortraitsJpegMinimal::ImageJpeg(const String& ANom, TBytes& AJpeg) {
  if (ANom != u"PortraitVide") return false;
  // Drawn once, and the language makes the first call thread-safe. An encoding that failed is kept
  // too, as an empty array: later calls then return false without another try.
  static const TBytes Portrait = PortraitVideJpeg();
  AJpeg = Portrait;
  return !AJpeg.empty();
}

std::unique_ptr<TStream> TTraitementRequeteHttpFichier::OuvrirFichier(const String& AChemin, TDateTime& ADate,
                                                                       String& ANomFichier) {
  struct stat etat {};
  bool etatConnu = false;
  std::unique_ptr<TStream> flux = TFichiersMemorisesHttp::Processus().Ouvrir(AChemin, etat, etatConnu);
  // 0 stands for a date that isn't known.
  ADate = etatConnu ? DateFichier(etat) : 0;
  ANomFichier = AChemin;
  return flux;
}

String TTraitementRequeteHttpFichier::CheminDemande(TEchangeConnexionHttp* AEchange) {
  String chemin = AEchange->GetUrlRelative();
  for (char16_t& c : chemin)
    if (c == u'\\') c = u'/';
  return DecoderUrl(chemin);
}

bool TTraitementRequeteHttpFichier::EstModifieDepuis(TEchangeConnexionHttp* AEchange, TDateTime ADate) {
  const String texte = Trim(AEchange->GetEnteteRequete(HttpHeaderIfModifiedSince));
  // Without the header, or with a date that RFC1123_StrToDate refuses by throwing, the answer is
  // true and the file is sent in full.
  if (texte.empty()) return true;
  try {
    // The header has whole seconds: a file changed within the same second
    // as the date counts as unchanged.
    const TDateTime depuis = TUtilitaireConnexionHttp::RFC1123_StrToDate(texte);
    return ADate - depuis >= 1.0 / 86400.0;
  } catch (const Exception&) {
    return true;
  }
}

String TTraitementRequeteHttpFichier::TypeMIMEPourExtension(const String& AExtension) {
  return TTypesMIMECourants::StrMIMEPourLExtension(AExtension);
}

void TTraitementRequeteHttpFichier::AppliquerTypeContenu(TEchangeConnexionHttp* AEchange, const String& ATypeMIME) {
  AEchange->SetTypeContenu(ATypeMIME);
}

std::unique_ptr<TStream> TTraitementRequeteHttpFichier::OuvrirFlux(TEchangeConnexionHttp*, TDateTime& ADate,
                                                                    String& ANomFichier) {
  // A handler that doesn't replace this method has nothing to serve: the null stream makes
  // ServirFichier answer that the resource can't be found.
  ADate = 0;
  ANomFichier.clear();
  return nullptr;
}

void TTraitementRequeteHttpFichier::AppliquerCache(TEchangeConnexionHttp* AEchange, const String&) {
  AEchange->SansCache();
}

void TTraitementRequeteHttpFichier::ServirFichier(TEchangeConnexionHttp* AEchange) {
  AEchange->SetCharset(String());
  // A response that already has another status, a stream or a text is left as it is; only an
  // untouched one is filled from OuvrirFlux.
  if (AEchange->GetStatut() == 200 && !AEchange->GetFluxReponse() && AEchange->GetTexteReponse().empty()) {
    TDateTime date = 0;
    String nomFichier;
    std::unique_ptr<TStream> flux = OuvrirFlux(AEchange, date, nomFichier);
    if (!flux) {
      AEchange->Introuvable();
    } else if (EstModifieDepuis(AEchange, date)) {
      AEchange->SetFluxReponse(std::move(flux));
      const String nom = NomSansDossier(nomFichier);
      const size_t point = nom.rfind(u'.');
      // "photo.jpg" gives "jpg" and a name without a dot gives an empty extension. At most 20
      // characters go to the type lookup.
      const String extension = point == String::npos ? String() : nom.substr(point + 1, LongueurMaxExtension);
      AppliquerTypeContenu(AEchange, TypeMIMEPourExtension(extension));
      AEchange->SetDerniereModification(date);
      const String chemin = AEchange->GetUrlChemin();
      // A URL path that ends with "/" carries no file name, so the browser is given one here.
      if (!chemin.empty() && chemin.back() == u'/') {
        std::string octets = U8(u"attachment; filename=\"" + nom + u"\"");
        for (char& c : octets)
          if (static_cast<unsigned char>(c) >= 0x80) c = '?';
        AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhContentDisposition, U(octets));
      }
      AppliquerCache(AEchange, nomFichier);
    } else {
      AEchange->NonModifie();
    }
  }
  // Outside the block above, so that it also covers a status set before this call. Without a cache
  // or a picture, the response goes without a stream.
  if (AEchange->GetStatut() == 451) {
    TRef<ICachePortraitsJpeg> cache;
    TBytes jpeg;
    if (TSingletonDictionnaireExtensions::Connait(ICachePortraitsJpeg::IID) &&
        TSingletonDictionnaireExtensions::TryGetExtension(cache) && cache->ImageJpeg(u"PortraitVide", jpeg)) {
      AEchange->SetFluxReponse(std::make_unique<TBytesStream>(std::move(jpeg)));
      AppliquerTypeContenu(AEchange, TypeMIMEPourExtension(u"jpg"));
    } else {
      AEchange->SetFluxReponse(nullptr);
    }
  }
  // Reached by each of the branches above, so a derived handler can make its last changes here,
  // whatever the status.
  TerminerReponse(AEchange);
}

} // namespace Quorlin

// Feeds arbitrary text to the readers of outside HTTP input: URLs, proxy
// lists, Accept-Encoding headers, multipart bodies, RFC 1123 dates and the
// client configuration file.  The first byte chooses the reader.  Errors the
// readers report (Quorlin exceptions) are expected; a crash, a leak or an
// overlong allocation is a finding.
#include "http/server/UtilitaireConnexionHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/xml/DomXml.h"
#include "security/ConfigClientsHttp.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes octets(AOctets + 1, AOctets + ATaille);
  const String texte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1));
  try {
    switch (AOctets[0] % 6) {
      case 0: {
        TypeUrlDecomposee u;
        String rebati;
        if (u.TrySetUrlComplete(texte) && u.TryGetUrlComplete(rebati)) (void)u.AuthentificationBasique();
        break;
      }
      case 1: {
        const TypeListeProxiesHttp liste = ListeProxiesDepuisTexte(texte);
        (void)ListeProxiesDepuisTexte(ListeProxiesEnTexte(liste));
        (void)ProxyPourProtocole(liste, u"https");
        break;
      }
      case 2: (void)TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(texte); break;
      case 3: {
        String nom;
        TBytes valeur;
        (void)TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(u"champ", u"frontiere", octets, nom,
                                                                            valeur);
        (void)TUtilitaireConnexionHttp::AbsolutisePath(texte);
        break;
      }
      case 4: (void)TUtilitaireConnexionHttp::RFC1123_StrToDate(texte); break;
      case 5: {
        const TDocumentXml doc = TDocumentXml::DepuisOctets(octets);
        TypeConfigClientsHttp config;
        if (const TNoeudXml racine = doc.Racine()) config.LireXml(racine);
        break;
      }
    }
  } catch (const Exception&) {
  }
  return 0;
}

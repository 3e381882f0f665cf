/*
 * Builds the presence request and decodes the answers to it. A received datagram goes through
 * ExtraireContenuDatagrammeUDP, which checks the frame and gives the payload, then through
 * LireHoteSignaleUdp, which reads the XML into a description. Bad input is reported by an empty
 * result or false, not by an exception for malformed XML.
 */
#include "console/core/ReponseRechercheUdp.h"

#include "application/BlocPublication.h"
#include "common/foundation/CompatibiliteApplications.h"
#include "platform/xml/DomXml.h"
#include "publication/ServeurSignalementUdp.h"


namespace Quorlin {

namespace {

// The text of the only child element of that name; false when absent.
bool TexteFils(const TNoeudXml& ARacine, StringView ANom, String& ATexte) {
  // Looks at direct children only and takes the first match. ATexte is untouched when there is
  // none, so optional fields keep their default.
  for (const TNoeudXml& fils : ARacine.Fils()) {
    if (fils.Genre() != TypeNoeudXml::nxElement || fils.Nom() != ANom) continue;
    ATexte = fils.Texte();
    return true;
  }
  return false;
}

} // namespace

TBytes DemandePresenceRechercheUdp(const String& ATitre) {
  TBytes demande(8);
  // Lowest byte first, whatever the machine's byte order: a value ending in 0x0102 starts with 02,
  // then 01.
  for (size_t i = 0; i < 8; ++i) demande[i] = static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i));
  const std::string texte = std::string(KTexteDemandePresenceServeur) + U8(ATitre);
  demande.insert(demande.end(), texte.begin(), texte.end());
  // A longer title is sent whole: the answer is never the longer anyway.
  if (demande.size() < KTailleDemandePresenceServeur) demande.resize(KTailleDemandePresenceServeur, 0);
  return demande;
}

TBytes ExtraireContenuDatagrammeUDP(const uint8_t* AOctets, size_t ATaille) {
  // Tested before the bytes are copied.
  if (ATaille > KTailleMaxReponseRechercheUdp) return {};
  return ExtraireContenuDatagramme(TBytes(AOctets, AOctets + ATaille));
}

bool LireHoteSignaleUdp(const TBytes& ACharge, TypeHoteSignaleUdp& AHote) {
  // Cleared first, but a later refusal may leave it partly filled; use it only after true.
  AHote = TypeHoteSignaleUdp{};
  // The payload must start with the XML declaration itself; leading blanks are refused before any
  // parsing.
  if (ACharge.size() < 2 || ACharge[0] != '<' || ACharge[1] != '?') return false;
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(ACharge.data(), ACharge.size());
  } catch (const EDomXml&) {
    return false;
  }
  const TNoeudXml racine = document.Racine();
  if (!racine) return false;
  String ignore, port;
  // The two identifiers read into "ignore" must be present, though their content isn't used.
  if (!TexteFils(racine, u"GenreProduit", AHote.GenreProduit) || !TexteFils(racine, u"NomFichier", AHote.NomFichier) ||
      !TexteFils(racine, u"Host", AHote.Hote) || !TexteFils(racine, u"PortTcp", port) ||
      !TexteFils(racine, u"IdentServeurDonnees", ignore) || !TexteFils(racine, u"IdentifiantBase", ignore))
    return false;
  if (!TexteFils(racine, u"GenreApplication", AHote.GenreApplication) &&
      !TexteFils(racine, u"GenreProcess", AHote.GenreApplication))
    return false;
  int64_t valeur = 0;
  // The range is checked before the cast to 16 bits, which would turn 65536 into 0.
  if (!TryStrToInt64(Trim(port), valeur) || valeur < 1 || valeur > 65535) return false;
  AHote.PortTcp = static_cast<uint16_t>(valeur);
  // Repeated elements give the version's parts in document order: 3, 2, 0 reads as {3, 2, 0}. None
  // at all is accepted, but one that isn't a number refuses the whole answer.
  for (const TNoeudXml& fils : racine.Fils()) {
    if (fils.Genre() != TypeNoeudXml::nxElement || fils.Nom() != u"NumeroVersion") continue;
    int32_t numero = 0;
    if (!TryStrToInt(Trim(fils.Texte()), numero)) return false;
    AHote.Version.push_back(numero);
  }
  TexteFils(racine, u"StrVersion", AHote.StrVersion);
  TexteFils(racine, u"PaysDistribution", AHote.PaysDistribution);
  return true;
}

} // namespace Quorlin

/*
 * Asks a web service for access to a client site and acts on its answer. DemanderAcces has
 * TSerialisateurXML build the XML body, then EnvoyerRequete adds a token computed from that body
 * and a configured secret and starts the POST on a request thread. TraiterReponse reads the XML
 * answer and passes either a link to open or an error text to the
 * IExploitantReponseAccesSiteClient. The graphical implementation of that interface shows messages
 * and opens the link in the browser.
 */
#include "console/support/ServiceAccesSiteClient.h"

#include "application/MessageSimple.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "common/foundation/UtilitairesHote.h"
#include "console/support/InfosQuorlin.h"
#include "foundation/XMLUtils.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Format.h"
#include "platform/xml/DomXml.h"
#include "security/Hachage.h"

#include <chrono>
#include <ctime>

namespace Quorlin {

namespace {

// In milliseconds: 60 seconds to connect, then 30 each to send and to receive.
constexpr int32_t DelaiConnexionForumMs = 60000;
constexpr int32_t DelaiEnvoiForumMs = 30000;
constexpr int32_t DelaiReceptionForumMs = 30000;

// "2024-03-05T08:09:10.120Z".
String DateUtcMaintenant() {
  const auto maintenant = std::chrono::system_clock::now();
  const std::time_t secondes = std::chrono::system_clock::to_time_t(maintenant);
  // Seconds and milliseconds come from the same clock reading, so they can't straddle a change of
  // second. The remainder by 1000 keeps just the part below the second: 1709626150120 gives 120.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(maintenant.time_since_epoch()).count() % 1000;
  std::tm tm{};
  ::gmtime_r(&secondes, &tm);
  char tampon[32];
  // tm counts years from 1900 and months from 0, so 124 and 2 are written as 2024 and 03.
  std::snprintf(tampon, sizeof(tampon), "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900, tm.tm_mon + 1,
                tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms));
  return U(tampon);
}

// Decodes pairs of hexadecimal digits in either case: "1f" gives 1 * 16 + 15 = 31. An odd length
// or a foreign character gives an empty result, never a partial one, and EnvoyerRequete treats
// that as a missing secret.
TBytes OctetsHexa(const String& AHexa) {
  auto chiffre = [](char16_t c) -> int {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
  };
  TBytes r;
  if (AHexa.size() % 2) return r;
  for (size_t i = 0; i < AHexa.size(); i += 2) {
    const int fort = chiffre(AHexa[i]), faible = chiffre(AHexa[i + 1]);
    if (fort < 0 || faible < 0) return {};
    r.push_back(static_cast<uint8_t>(fort * 16 + faible));
  }
  return r;
}

} // namespace

void TExploitationReponseAccesSiteClientGraphique::OuvrirUrl(const String& AUrl) {
  // A link from the network reaches the browser only over https.
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(Trim(AUrl)) || !SameText(url.Protocole, u"https")) {
    AfficherMessageErreur(Format(Res(RS_LienNonHttps_S), {AUrl}), Res(RS_AccederForum));
    return;
  }
  // The qualification is needed: inside this class, the bare name would find this method and call
  // it without end.
  Quorlin::OuvrirUrl(AUrl);
}

void TExploitationReponseAccesSiteClientGraphique::AfficherErreur(const String& ATitre, const String& AMessage) {
  AfficherMessageErreur(AMessage, ATitre);
}

// Optional parts are left out rather than written empty: estadmin and the personal details depend
// on their flags, pagecible on having a text. With AAvecEstAdmin set, a non-administrator is
// written explicitly as "false".
TSerialisateurXML::TSerialisateurXML(const String& ANumeroClient, const String& APaysDistribution,
                                     const String& AProduit, const TypeVersion& AVersion, bool AAvecEstAdmin,
                                     bool AEstAdmin, const String& APageCible, bool AAvecInfosPersonnelles,
                                     const String& ANom, const String& APrenom, const String& AEmail) {
  TDocumentXml document = TXMLUtils::NouveauDocumentAvecRacine(u"connection");
  TNoeudXml racine = document.Racine();
  racine.AffecterAttribut(u"version", u"1.0");
  TXMLUtils::AjouterNoeudTexte(racine, u"date", DateUtcMaintenant());
  TXMLUtils::AjouterNoeudTexte(racine, u"idclient", ANumeroClient);
  TXMLUtils::AjouterNoeudTexte(racine, u"distribution", APaysDistribution);
  TXMLUtils::AjouterNoeudTexte(racine, u"langue", u"fr-FR");
  TXMLUtils::AjouterNoeudTexte(racine, u"produit", AProduit);
  AVersion.SerialiserDansXml(racine.AjouterFils(document.CreerElement(u"release")));
  if (AAvecEstAdmin) TXMLUtils::AjouterNoeudTexte(racine, u"estadmin", AEstAdmin ? u"true" : u"false");
  if (!APageCible.empty()) TXMLUtils::AjouterNoeudTexte(racine, u"pagecible", APageCible);
  if (AAvecInfosPersonnelles) {
    TXMLUtils::AjouterNoeudTexte(racine, u"nom", ANom);
    TXMLUtils::AjouterNoeudTexte(racine, u"prenom", APrenom);
    TXMLUtils::AjouterNoeudTexte(racine, u"email", AEmail);
  }
  // Removed before the conversion to bytes, so that FContenu starts at the root element. These
  // bytes are both hashed and sent.
  document.SupprimerDeclaration();
  FContenu = document.EnOctets();
}

// Appends the secret to the body and writes the SHA-256 hash in uppercase hexadecimal. Two digits
// per byte keep the leading zeros, so 32 bytes always give 64 characters.
String JetonAccesSiteClient(const TBytes& ACorps, const TBytes& ASecret) {
  TBytes donnees = ACorps;
  donnees.insert(donnees.end(), ASecret.begin(), ASecret.end());
  String r;
  for (uint8_t o : HacherOctets(BCRYPT_SHA256_ALG_HANDLE, donnees)) r += IntToHex(o, 2);
  return UpperCase(r);
}

TServiceAccesSiteClient_Base::TServiceAccesSiteClient_Base(ISessionsClientsHttp* ASessionsHttp,
                                                           IExploitantReponseAccesSiteClient* AExploitant)
    : FSessionsHttp(ASessionsHttp), FExploitant(AExploitant) {}

void TServiceAccesSiteClient_Base::EnvoyerRequete(const TBytes& ACorps, const String& AUrl) {
  // Decoded first because an unusable secret must stop the request here: without it no token can
  // be made. The handler, if there is one, is told that the service isn't configured, and no
  // thread is started.
  const TBytes secret = OctetsHexa(ParametresServicesAssistance().SecretForum);
  if (AUrl.empty() || secret.empty() || !FSessionsHttp) {
    if (FExploitant) FExploitant->AfficherErreur(GetTitre(), Res(RS_ServiceForumNonConfigure));
    return;
  }
  // The token covers exactly the bytes of ACorps passed to the thread below. Changing the body
  // after this point would make the two disagree.
  const String entetes = u"Content-Type: application/xml; charset=\"utf-8\"\r\n" +
                         Format(u"%s: %s", {u"X-Token", JetonAccesSiteClient(ACorps, secret)});
  auto thread = std::make_unique<TThreadRequeteHttp>(FSessionsHttp.Get(), AUrl, u"POST", entetes, ACorps,
                                                     std::vector<String>{}, 0, DelaiConnexionForumMs, DelaiEnvoiForumMs,
                                                     DelaiReceptionForumMs);
  thread->LimiterTransfert(0, true);
  // The thread object is handed over here, so this method must not use it afterwards.
  LancerRequete(std::move(thread));
}

void TServiceAccesSiteClient_Base::TraiterReponse(const TBytes& AReponse, const String&,
                                                  const TypeTabEntetesReponse&, const Exception* AErreur) {
  if (!FExploitant) return;
  const String titre = GetTitre();
  // A transport error is handled before the body is looked at, and its detail is added under the
  // general message.
  if (AErreur) {
    FExploitant->AfficherErreur(titre, Res(RS_ServiceIndisponible) + u"\r\n\r\n" + AErreur->Message());
    return;
  }
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(AReponse);
  } catch (const Exception&) {
    FExploitant->AfficherErreur(titre, Res(RS_ServiceIndisponible));
    return;
  }
  const TNoeudXml racine = document.Racine();
  if (!racine) return;
  if (racine.Nom() == u"login") {
    const TNoeudXml url = racine.SelectionnerNoeud(u"./url/text()");
    if (!url) {
      FExploitant->AfficherErreur(titre, Res(RS_ServiceIndisponible));
      return;
    }
    // The link is passed on as received; checking its protocol is left to the handler, as the
    // graphical one does in OuvrirUrl.
    FExploitant->OuvrirUrl(url.Valeur());
  } else if (racine.Nom() == u"erreur") {
    const TNoeudXml noeudCode = racine.SelectionnerNoeud(u"./code/text()");
    const TNoeudXml noeudMessage = racine.SelectionnerNoeud(u"./message/text()");
    int32_t code = 0;
    // A code that is no integer, or an answer without its parts, tells nothing sound.
    if (!noeudCode || !TryStrToInt(Trim(noeudCode.Valeur()), code)) {
      FExploitant->AfficherErreur(titre, Res(RS_ServiceIndisponible));
      return;
    }
    const String message = noeudMessage ? noeudMessage.Valeur() : String();
    const String texteCode = IntToStr(code);
    String affiche;
    // The code chooses what is shown: 404 gives the message with the code, 150 the message alone.
    // The rest, such as 100, 200 or a negative number, gives the code alone.
    if (code > 200)
      affiche = Format(Res(RS_ErreurServeurMessage_SS), {message, texteCode});
    else if (code > 100 && code < 200)
      affiche = message;
    else
      affiche = Format(Res(RS_ErreurServeurCode_S), {texteCode});
    FExploitant->AfficherErreur(titre, affiche);
  }
}

String TServiceDemandeAccesForum::UrlForum(const String& APaysDistribution) {
  const TypeOptionsCPDemandeAcces& option = OptionsCommunProduits.DemandeAccesForum;
  // An active option replaces the configured addresses for all countries, even when its own
  // address is empty, in which case EstConfigure answers False.
  if (option.urlactive) return option.url;
  const TypeParametresServicesAssistance& p = ParametresServicesAssistance();
  return APaysDistribution == u"IT" ? p.UrlForumItalie : p.UrlForum;
}

bool TServiceDemandeAccesForum::EstConfigure(const String& APaysDistribution) {
  return !UrlForum(APaysDistribution).empty() && !ParametresServicesAssistance().SecretForum.empty();
}

void TServiceDemandeAccesForum::DemanderAcces(const String& ANumeroClient, const String& APaysDistribution,
                                              const String& AProduit, const TypeVersion& AVersion, bool AEstAdmin) {
  // This request always states whether the user is an administrator, and carries neither a target
  // page nor personal details.
  const TSerialisateurXML document(ANumeroClient, APaysDistribution, AProduit, AVersion, true, AEstAdmin, String(),
                                   false, String(), String(), String());
  EnvoyerRequete(document.Contenu(), UrlForum(APaysDistribution));
}

} // namespace Quorlin

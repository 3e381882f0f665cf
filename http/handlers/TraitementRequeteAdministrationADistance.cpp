#include "http/handlers/TraitementRequeteAdministrationADistance.h"

#include "application/LiensProduit.h"
#include "foundation/OptionsLibrairies.h"
#include "http/console/ConteneurProjetsHttp.h"
#include "http/console/GenerationPageHtml.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Chaine.h"
#include "platform/soap/EnveloppeSoap.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

TTraitementRequeteAdministrationADistance::TTraitementRequeteAdministrationADistance(
    const String& ATitre, const String& ANomEspace, const String& ANomProjet, ISourcePageConsoleHttp* AConteneur,
    bool AGestionUpload, bool ADesactiverDelegations)
    : FTitre(ATitre), FNomEspace(ANomEspace), FNomProjet(ANomProjet), FConteneur(AConteneur),
      FGestionUpload(AGestionUpload), FDesactiverDelegations(ADesactiverDelegations) {}

std::string TTraitementRequeteAdministrationADistance::OptionsJSON(const String& AProfil, bool AAvecProfil) {
  nlohmann::ordered_json options = nlohmann::ordered_json::object();
  if (OptionsLibrairies.debug) options["modeOptimise"] = true;
  options["gestionUpload"] = FGestionUpload;
  if (FDesactiverDelegations) options["desactiverDelegationsAuthentification"] = true;
  if (AAvecProfil) options["profilConnexion"] = U8(AProfil);
  // Inside a script element "</script>" or "<!--" would end or change it:
  // "<" only ever stands inside a string here, where its escape means the same.
  const std::string texte = options.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::string sur;
  for (char c : texte) {
    if (c == '<') sur += "\\u003c";
    else sur += c;
  }
  return sur;
}

String TTraitementRequeteAdministrationADistance::PolitiqueSecuriteContenu(const String& ANonce) {
  return u"default-src 'self'; script-src 'self' 'nonce-" + ANonce +
         u"'; style-src 'self'; img-src 'self' data:; font-src 'self'; connect-src 'self'; object-src 'none'; "
         u"base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
}

String TTraitementRequeteAdministrationADistance::ConstruirePage(const String& AProfil, bool AAvecProfil,
                                                                 const String& ANonce) {
  std::string titre;
  TEcrivainXmlSoap(titre).Texte(FTitre);
  String page = u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n";
  page += TGenerationPageHtml::GetDoctype();
  page += u"<html lang=\"" + Res(CodeLangueCourante_RS_SP_CodeLangueIso639_1) + u"\">\r\n";
  page += u" <head>\r\n";
  page += u" <title>" + U(titre) + u"</title>\r\n";
  page += u"<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\r\n";
  // The console has no icon: named empty, the browser asks the host's root
  // for none.
  page += u"<link rel=\"icon\" href=\"data:,\" />\r\n";
  if (FConteneur) {
    page += FConteneur->ConstruireHtmlCss(FNomEspace);
    page += FConteneur->ConstruireHtmlJs(FNomEspace, ANonce);
  }
  page += ANonce.empty() ? String(u" <script>\r\n") : u" <script nonce=\"" + ANonce + u"\">\r\n";
  page += u"(function(){\r\n";
  const String erreurs = FConteneur ? FConteneur->ConstruireScriptJSErreursProjet(FNomProjet) : String();
  if (!erreurs.empty()) page += erreurs + u"\r\n";
  page += u"window.addEventListener(\"load\", () => {Main(" + U(OptionsJSON(AProfil, AAvecProfil)) + u");});\r\n";
  page += u"}())\r\n </script>\r\n";
  page += u" </head>\r\n";
  page += TGenerationPageHtml::GetBodyHebergement();
  page += u"</html>\r\n";
  return page;
}

void TTraitementRequeteAdministrationADistance::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  // In developer mode each load of the page follows the dynamic options:
  // production or source files, and the page's space read again from disk.
  if (OptionsLibrairies.debug)
    if (auto* conteneur = dynamic_cast<TConteneurProjetsHttp*>(FConteneur))
      TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(conteneur, FNomProjet, FNomEspace);
  const String profil = AEchange->GetParametre(u"profil");
  // A new nonce for each page: a script a name, a login or a fault could
  // slip into the page never runs.
  uint8_t aleatoire[16];
  RemplirAleatoireCrypto(aleatoire, sizeof aleatoire);
  const String nonce = U(EncoderBase64(aleatoire, sizeof aleatoire));
  AEchange->SetTexteReponse(ConstruirePage(profil, !profil.empty(), nonce));
  AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhContentSecurityPolicy, PolitiqueSecuriteContenu(nonce));
  AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhXFrameOptions, u"DENY");
  AEchange->SetTypeContenu(u"text/html");
  AEchange->SetCharset(u"UTF-8");
}

} // namespace Quorlin

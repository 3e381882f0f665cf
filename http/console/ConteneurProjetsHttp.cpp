#include "http/console/ConteneurProjetsHttp.h"

#include "application/ParametresServiceWebAdmin.h"
#include "http/console/GenerationPageHtml.h"
#include "http/server/FichiersMemorisesHttp.h"

namespace Quorlin {

namespace DetailConteneurProjetsHttp {

// A JavaScript string literal that may stand inside a script element of a
// page: "<" is escaped so that no "</script>" or "<!--" ends or changes the
// element, and the two line separators that older engines take for line
// ends are escaped too.
String LitteralJavaScript(StringView ATexte) {
  static constexpr char16_t Hexa[] = u"0123456789abcdef";
  String r = u"\"";
  r.reserve(ATexte.size() + 16);
  for (char16_t c : ATexte) {
    switch (c) {
      case u'"': r += u"\\\""; break;
      case u'\\': r += u"\\\\"; break;
      case u'\n': r += u"\\n"; break;
      case u'\r': r += u"\\r"; break;
      case u'\t': r += u"\\t"; break;
      case u'\b': r += u"\\b"; break;
      case u'\f': r += u"\\f"; break;
      default:
        if (c < 0x20 || c == u'<' || c == 0x2028 || c == 0x2029) {
          r += u"\\u";
          for (int decalage = 12; decalage >= 0; decalage -= 4) r += Hexa[(c >> decalage) & 0xF];
        } else {
          r += c;
        }
    }
  }
  return r + u"\"";
}

std::unique_ptr<TStream> AvecFormesMemorisees(std::unique_ptr<TStream> AFlux) {
  if (const auto* partage = dynamic_cast<TFluxOctetsPartages*>(AFlux.get()))
    return std::make_unique<TFluxContenuPartageHttp>(partage->Contenu());
  return AFlux;
}

} // namespace DetailConteneurProjetsHttp

using namespace DetailConteneurProjetsHttp;

TConteneurProjetsHttp::TConteneurProjetsHttp() = default;

TConteneurProjetsHttp::~TConteneurProjetsHttp() = default;

String TConteneurProjetsHttp::CleProjet(const String& AIdentifiantProjet, const TProjetHttp& AProjet) {
  return AProjet.FEstProjetProd ? AIdentifiantProjet : AIdentifiantProjet + SuffixeProjetDebug;
}

String TConteneurProjetsHttp::JoindreErreurs(const std::vector<String>& AErreurs) {
  String r;
  for (const String& ligne : AErreurs) r += ligne + u"\r\n";
  return r;
}

void TConteneurProjetsHttp::AjouterErreurs(const std::vector<String>& AErreurs, const String& AEntete) {
  if (AErreurs.empty()) return;
  std::lock_guard verrou(FVerrouErreurs);
  FErreursChargement.push_back(AEntete + JoindreErreurs(AErreurs));
}

void TConteneurProjetsHttp::AjouterProjet(const String& AIdentifiantProjet, std::unique_ptr<TProjetHttp> AProjet,
                                          bool AAvecConstructionProjetDebug) {
  if (!AProjet) return;
  std::unique_lock verrou(FVerrou);
  const String cle = CleProjet(AIdentifiantProjet, *AProjet);
  TProjetHttp* projet = AProjet.get();
  FProjets[cle] = std::move(AProjet);
  if (AAvecConstructionProjetDebug || projet->FEstProjetProd) {
    std::vector<String> erreurs;
    projet->Construire(&erreurs);
    AjouterErreurs(erreurs);
  }
}

// ---- lookups ---------------------------------------------------------------

TEspaceHttp* TConteneurProjetsHttp::EspaceDeNumero(uint32_t ANumeroEspace) const {
  for (const auto& [cle, projet] : FProjets)
    if (projet->FActif)
      if (TEspaceHttp* espace = projet->EspaceDeNumero(ANumeroEspace)) return espace;
  return nullptr;
}

TEspaceHttp* TConteneurProjetsHttp::EspaceDeNom(const String& ANomEspace) const {
  const String nom = LowerCase(ANomEspace);
  for (const auto& [cle, projet] : FProjets)
    if (projet->FActif)
      if (TEspaceHttp* espace = projet->EspaceDeNom(nom)) return espace;
  return nullptr;
}

bool TConteneurProjetsHttp::ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl, String& ACRC32) {
  ACRC32.clear();
  std::shared_lock verrou(FVerrou);
  if (TEspaceHttp* espace = EspaceDeNumero(ANumeroEspace))
    if (espace->ExisteFichierDIdentifiant(AUrl, ACRC32)) return true;
  for (const auto& [cle, projet] : FProjets)
    if (projet->FActif && projet->ExisteRessourceDUrl(AUrl, ACRC32)) return true;
  ACRC32.clear();
  return false;
}

std::unique_ptr<TStream> TConteneurProjetsHttp::GetStreamDUrlNonVerrouille(const String& ANomEspace,
                                                                           const String& AUrl) const {
  if (TEspaceHttp* espace = EspaceDeNom(ANomEspace))
    if (std::unique_ptr<TStream> flux = espace->GetStreamDUrl(AUrl)) return AvecFormesMemorisees(std::move(flux));
  for (const auto& [cle, projet] : FProjets)
    if (projet->FActif)
      if (std::unique_ptr<TStream> flux = projet->GetRessourceDUrl(AUrl)) return flux;
  return nullptr;
}

std::unique_ptr<TStream> TConteneurProjetsHttp::GetStreamDUrl(uint32_t ANumeroEspace, const String& AUrl) {
  std::shared_lock verrou(FVerrou);
  const TEspaceHttp* espace = EspaceDeNumero(ANumeroEspace);
  return GetStreamDUrlNonVerrouille(espace ? espace->FNom : String(), AUrl);
}

std::unique_ptr<TStream> TConteneurProjetsHttp::GetStreamDUrl(const String& ANomEspace, const String& AUrl) {
  std::shared_lock verrou(FVerrou);
  return GetStreamDUrlNonVerrouille(ANomEspace, AUrl);
}

std::unique_ptr<TStream> TConteneurProjetsHttp::GetStreamDUrl(const String& AUrl) {
  std::shared_lock verrou(FVerrou);
  for (const auto& [cle, projet] : FProjets) {
    if (!projet->FActif) continue;
    for (TEspaceHttp* espace : projet->Espaces())
      if (std::unique_ptr<TStream> flux = espace->GetStreamDUrl(AUrl)) return AvecFormesMemorisees(std::move(flux));
    if (std::unique_ptr<TStream> flux = projet->GetRessourceDUrl(AUrl)) return flux;
  }
  return nullptr;
}

String TConteneurProjetsHttp::NomEspaceDeNumero(uint32_t ANumeroEspace) {
  std::shared_lock verrou(FVerrou);
  const TEspaceHttp* espace = EspaceDeNumero(ANumeroEspace);
  return espace ? espace->FNom : String();
}

uint32_t TConteneurProjetsHttp::NumeroEspaceDeNom(const String& ANomEspace) {
  std::shared_lock verrou(FVerrou);
  const TEspaceHttp* espace = EspaceDeNom(ANomEspace);
  return espace ? espace->FNumero : 0;
}

TEspaceHttp* TConteneurProjetsHttp::GetEspace(const String& ANomEspace) {
  std::shared_lock verrou(FVerrou);
  return EspaceDeNom(ANomEspace);
}

std::vector<String> TConteneurProjetsHttp::GetListeGroupesJS(const String& ANomEspace, bool AInclureGroupesDefer) {
  std::shared_lock verrou(FVerrou);
  const TEspaceHttp* espace = EspaceDeNom(ANomEspace);
  if (!espace) return {};
  std::vector<String> r = espace->FListeGroupesJS;
  if (AInclureGroupesDefer)
    r.insert(r.end(), espace->FListeGroupesDeferJs.begin(), espace->FListeGroupesDeferJs.end());
  return r;
}

// ---- the page ----------------------------------------------------------------

String TConteneurProjetsHttp::ConstruireHtmlCss(const String& ANomEspace) {
  std::shared_lock verrou(FVerrou);
  TEspaceHttp* espace = EspaceDeNom(ANomEspace);
  if (!espace) return String();
  String r;
  for (const String& groupe : espace->FListeGroupesCss) {
    std::vector<TypeUrlFichier> liste;
    espace->RemplirListeUrlsCss(&liste, groupe);
    for (const TypeUrlFichier& f : liste)
      r += TGenerationPageHtml::GetDeclarationFichierCss(espace->FNumero, f.CRC32, f.Url, String());
  }
  return r;
}

String TConteneurProjetsHttp::ConstruireHtmlJs(const String& ANomEspace, bool AAvecJSDeferSepares,
                                               const String& ALangue, const String& ASCPNonce) {
  std::shared_lock verrou(FVerrou);
  TEspaceHttp* espace = EspaceDeNom(ANomEspace);
  if (!espace) return String();
  const uint32_t numero = espace->FNumero;
  String r;
  for (const String& groupe : espace->FListeGroupesJS) {
    std::vector<TypeUrlFichier> liste;
    espace->RemplirListeUrlsJS(&liste, groupe, ALangue);
    for (const TypeUrlFichier& f : liste) r += TGenerationPageHtml::GetDeclarationFichierJs(numero, f.CRC32, f.Url);
  }
  if (!AAvecJSDeferSepares || espace->FListeGroupesDeferJs.empty()) return r;
  r += Format(u"<script nonce=\"%s\">", {ASCPNonce}) + u"\r\n" + u"(function(){" + u"\r\n";
  r += String(u"const {deferLoadingScript} = require('deferLoadingScript.js')") + u"\r\n";
  for (const String& groupe : espace->FListeGroupesDeferJs) {
    std::vector<TypeUrlFichier> liste;
    espace->RemplirListeUrlsJS(&liste, groupe, ALangue);
    if (liste.empty()) continue;
    r += u"deferLoadingScript.add ('" + groupe + u"', [";
    for (size_t i = 0; i < liste.size(); ++i) {
      if (i > 0) r += u',';
      r += u"'" + TGenerationPageHtml::GetPrefixeDeclarationTraductions(numero, liste[i].CRC32) + u"/" +
           liste[i].Url + u"'";
    }
    r += String(u"]);") + u"\r\n";
  }
  r += String(u"}())") + u"\r\n" + u"</script>" + u"\r\n";
  return r;
}

String TConteneurProjetsHttp::ConstruireScriptJSErreursProjet() {
  {
    std::shared_lock verrou(FVerrou);
    if (FEnProduction) return String();
  }
  String message;
  {
    std::lock_guard verrou(FVerrouErreurs);
    if (FErreursChargement.empty()) return String();
    for (const String& e : FErreursChargement) message += e + u"\r\n";
    FErreursChargement.clear();
  }
  // Line ends as the browser's console shows them.
  return u"assert(false, " + LitteralJavaScript(StringReplaceTout(message, u"\r\n", u"\n")) + u");";
}

// ---- errors, refresh, stop ---------------------------------------------------

String TConteneurProjetsHttp::MessageErreursChargement(bool AViderMessages) {
  std::lock_guard verrou(FVerrouErreurs);
  String r;
  for (const String& e : FErreursChargement) r += e + u"\r\n";
  if (AViderMessages) FErreursChargement.clear();
  return r;
}

void TConteneurProjetsHttp::ArreterServeur() {
  std::unique_lock verrou(FVerrou);
  for (const auto& [cle, projet] : FProjets)
    for (const TRef<IFichierVirtuelProjetHttp>& fichier : projet->FFichiersVirtuelsProjetHttp)
      if (fichier) fichier->ViderCache();
}

bool TConteneurProjetsHttp::EnProduction() {
  std::shared_lock verrou(FVerrou);
  return FEnProduction;
}

bool TConteneurProjetsHttp::ProjetActif(const String& ACle) {
  std::shared_lock verrou(FVerrou);
  const auto i = FProjets.find(ACle);
  return i != FProjets.end() && i->second->FActif;
}

void TConteneurProjetsHttp::SetEnProduction(bool AValeur) {
  FEnProduction = AValeur;
  const String suffixe = SuffixeProjetDebug;
  for (const auto& [cle, projet] : FProjets) {
    if (projet->FEstProjetProd) {
      projet->FActif = AValeur;
    } else if (!AValeur) {
      projet->FActif = true;
    } else {
      // A debug project without a production twin goes on serving.
      const bool avecJumeau =
          EndsStr(suffixe, cle) && FProjets.count(cle.substr(0, cle.size() - suffixe.size())) > 0;
      projet->FActif = !avecJumeau;
    }
  }
}

void TConteneurProjetsHttp::ActualiserProjet(const String& AIdentifiantProjet, const String& ANomEspace,
                                             bool AAvecFichiersProd) {
  const auto i = FProjets.find(AIdentifiantProjet + SuffixeProjetDebug);
  if (i == FProjets.end() || !i->second->FActif) return;
  TProjetHttp* projet = i->second.get();
  projet->FAvecFichiersProd = AAvecFichiersProd;
  std::vector<String> erreurs;
  if (!projet->FInitialise) {
    projet->Construire(&erreurs);
    AjouterErreurs(erreurs);
  } else {
    projet->ActualiserEspace(ANomEspace, &erreurs);
    AjouterErreurs(erreurs, Format(Res(RS_EspaceErreurs_S), {ANomEspace}) + u"\r\n");
  }
}

void TConteneurProjetsHttp::GererActualisationProjetSelonOptionsDyn(TConteneurProjetsHttp* AConteneurProjetsHttp,
                                                                    const String& AIdentifiantProjet,
                                                                    const String& ANomEspace) {
  if (!AConteneurProjetsHttp) return;
  const TypeOptionsCommunProduitsFichiersInternet options = OptionsCommunProduitsFichiersInternet;
  bool avecMessage = false;
  {
    std::unique_lock verrou(AConteneurProjetsHttp->FVerrou);
    AConteneurProjetsHttp->SetEnProduction(options.ActiverLectureRessource);
    if (!AConteneurProjetsHttp->FEnProduction && options.ActualisationProjetSurRechargement) {
      AConteneurProjetsHttp->ActualiserProjet(AIdentifiantProjet, ANomEspace, !options.InclureFichiersDebug);
      avecMessage = true;
    }
  }
  // Shown outside the lock: the callback may take its time.  The errors stay
  // for the page's error script.
  if (!avecMessage || !AConteneurProjetsHttp->FCallbackMessage) return;
  const String message = AConteneurProjetsHttp->MessageErreursChargement(false);
  if (!message.empty()) AConteneurProjetsHttp->FCallbackMessage(Res(RS_ErreurProjetDebug), message);
}

} // namespace Quorlin

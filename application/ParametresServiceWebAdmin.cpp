#include "application/ParametresServiceWebAdmin.h"

#include "application/LienServiceSysteme.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/rtl/Chaine.h"

#include <fstream>
#include <string>

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorlin {

const TypeOptionsCommunProduitsFichiersInternet OptionsCommunProduitsFichiersInternetParDefaut{};
TypeOptionsCommunProduitsFichiersInternet OptionsCommunProduitsFichiersInternet{};

namespace ParametresServiceWebAdminDetail {

String TexteElementFils(const TNoeudXml& AParent, StringView ANom, bool& ATrouve) {
  for (const TNoeudXml& f : AParent.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == ANom) {
      ATrouve = true;
      return f.Texte();
    }
  ATrouve = false;
  return String();
}

void AjouterElementFils(TNoeudXml& AParent, StringView ANom, StringView ATexte) {
  const TDocumentXml document = AParent.Document();
  TNoeudXml e = AParent.AjouterFils(document.CreerElement(ANom));
  if (!ATexte.empty()) e.AjouterFils(document.CreerTexte(ATexte));
}

// A tracer (debugger) is attached to the process.
bool DebogueurPresent() {
  std::ifstream f("/proc/self/status");
  std::string ligne;
  while (std::getline(f, ligne))
    if (ligne.rfind("TracerPid:", 0) == 0) return std::stol(ligne.substr(10)) != 0;
  return false;
}

} // namespace ParametresServiceWebAdminDetail

using namespace ParametresServiceWebAdminDetail;

TParametresServiceWebAdmin::TParametresServiceWebAdmin(IPersistanceParametresApplicatif* APersistance)
    : FPersistance(APersistance) {
  Lire();
}

void TParametresServiceWebAdmin::Lire() {
  if (!FPersistance) return;
  TNoeudXml racine = FPersistance->GetNodeRoot();
  if (!racine) return;
  TNoeudXml element;
  for (const TNoeudXml& f : racine.Fils())
    if (f.Genre() == TypeNoeudXml::nxElement && f.Nom() == NomElement) {
      element = f;
      break;
    }
  if (!element) return;
  bool trouve = false;
  FAdministrable = static_cast<uint8_t>(StrToIntDef(TexteElementFils(element, u"ADMINISTRABLE", trouve), 0));
  const String securise = TexteElementFils(element, u"SECURISE", trouve);
  FSecurise = SameText(securise, u"true") || securise == u"1";
  const int32_t port = StrToIntDef(TexteElementFils(element, u"PORTTCP", trouve), 0);
  FPortTCP = port >= 0 ? static_cast<uint16_t>(port) : 0;
  FRacineURL = TexteElementFils(element, u"RACINEURL", trouve);
}

void TParametresServiceWebAdmin::Sauver() {
  TNoeudXml element = FPersistance->AjouterNoeud(NomElement, 1, true);
  if (FAdministrable != 0) {
    AjouterElementFils(element, u"ADMINISTRABLE", IntToStr(FAdministrable));
    AjouterElementFils(element, u"SECURISE", FSecurise ? u"true" : u"false");
    AjouterElementFils(element, u"PORTTCP", IntToStr(FPortTCP));
    if (!FRacineURL.empty()) AjouterElementFils(element, u"RACINEURL", FRacineURL);
  }
  FPersistance->EcrireFichier();
}

void TParametresServiceWebAdmin::SetSecurise(bool AValeur) {
  if (AValeur == FSecurise) return;
  FSecurise = AValeur;
  Sauver();
}

void TParametresServiceWebAdmin::SetPortTCP(uint16_t AValeur) {
  if (AValeur == FPortTCP) return;
  FPortTCP = AValeur;
  Sauver();
}

void TParametresServiceWebAdmin::SetRacineURL(const String& AValeur) {
  if (AValeur == FRacineURL) return;
  FRacineURL = AValeur;
  Sauver();
}

void TParametresServiceWebAdmin::SetAdministrable(uint8_t AValeur) {
  FAdministrable = AValeur;
  Sauver();
}

String TParametresServiceWebAdmin::NomMachineComplet() {
  char hote[256] = {};
  if (::gethostname(hote, sizeof hote - 1) != 0) return String();
  std::string nom(hote);
  if (nom.find('.') == std::string::npos) {
    // The resolver's canonical name carries the DNS domain when there is one.
    addrinfo indications{};
    indications.ai_flags = AI_CANONNAME;
    indications.ai_family = AF_UNSPEC;
    addrinfo* resultat = nullptr;
    if (::getaddrinfo(nom.c_str(), nullptr, &indications, &resultat) == 0 && resultat) {
      if (resultat->ai_canonname) {
        const std::string canonique(resultat->ai_canonname);
        if (canonique.size() > nom.size() + 1 && canonique.compare(0, nom.size() + 1, nom + ".") == 0)
          nom = canonique;
      }
      ::freeaddrinfo(resultat);
    }
  }
  return U(nom);
}

String TParametresServiceWebAdmin::GetUrlAdministration() {
  TypeUrlDecomposee url;
  url.Https = FSecurise;
  url.Protocole = FSecurise ? u"https" : u"http";
  url.NomServeur = NomMachineComplet();
  url.PortTcp = FPortTCP;
  url.ParamUrl = FRacineURL;
  return url.GetUrlComplete();
}

void VerifierLancementEnServiceWindows() {
  if (DebogueurPresent()) return;
  // The same switch as the service link reads.
  if (TSingletonServiceNTQuorlin::EstLance()) return;
  if (OptionsCommunProduits.autoriserlancementserveursansservicent) return;
  throw Exception(Res(RS_LancementServiceWindowsObligatoire));
}

TOptionsWrapperCommunProduitsFichiersInternet::TOptionsWrapperCommunProduitsFichiersInternet()
    : TOptionsWrapperRecord(
          &OptionsCommunProduitsFichiersInternet, OptionsCommunProduitsFichiersInternetParDefaut,
          {{u"DureeVieMaxPolling", u"Duree de vie max du long polling en secondes (entre 10 et 240, 120 par defaut)"},
           {u"ActiverRegroupementJS", u"Activer le regroupement des fichiers internet"},
           {u"ActiverRegroupementCss", u"Activer le regroupement des fichiers css"},
           {u"ActiverLectureRessource", u"Activer la lecture des fichiers internet dans un fichier ressource"},
           {u"InclureFichiersDebug", u"Inclure les fichiers de debug"},
           {u"ActualisationProjetSurRechargement",
            u"Actualisation du projet sur chaque rechargement (hors lecture ressource)"},
           {u"GenererCodeProtege", u"Génération de code javascript protégé sur le démarrage de l'application"},
           {u"CompilationTSDemarrage",
            u"Compilation TS des projets sur le démarrage de l'application (hors lecture ressource)"},
           {u"AvecNumeroRepertoireUrlJS", u"Ajouter numero repertoire dans l'url des js (pour debugger VsCode)"},
           {u"DebugMappingTS", u"Debug avec le mapping Typescript (uniquement en dev)"},
           {u"DesactiverDeconnexionSurFermetureNav",
            u"Desactiver la déconnexion sur fermeture du navigateur (utile pour simuler bcp de sessions)"},
           {u"Offuscateur.ActiverOffuscateurJs", u"Activer offuscateur Javascript"},
           {u"Offuscateur.ActiverOffuscateurCss", u"Activer offuscateur Css"},
           {u"Offuscateur.SupprimerCommentaires", u"Supprimer les commentaires"},
           {u"Offuscateur.SupprimerCaracteresInutile", u"Supprimer les caracteres inutiles (fichiers Js)"},
           {u"Offuscateur.SupprimerAssert", u"Supprimer les assert (fichiers Js)"},
           {u"Offuscateur.SupprimerZonesDebug", u"Supprimer les zones DEBUG \"/*[IFDEBUG]*/\""},
           {u"TelechargementRessources.ConfigurationTestLocal", u"Configuration test local"},
           {u"TelechargementRessources.UrlTelechargementServeurLocal",
            u"Url locale de téléchargement fonds écran (.data et images)"},
           {u"TelechargementRessources.RepertoireImagesServeurLocal", u"Répertoire images serveur local"},
           {u"TelechargementRessources.FichierDeclaratifDev",
            u"Utilisation Fichier déclaration de développement (C_NomFileDev)"},
           {u"ChiffrementAESCompressionJSONEnHttps", u"Chiffrement AES + compression requetes JSON en Https"},
           {u"ActiverDemoGraphique", u"Activer les urls demo.graphique en prod"}}) {}

} // namespace Quorlin

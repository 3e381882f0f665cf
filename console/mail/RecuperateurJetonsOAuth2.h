// The OAuth2 tokens of a mail account, obtained by the console: the
// authorization code grant (PKCE S256) whose redirect reaches the browser
// gateway, the device authorization grant, and the refresh.  While the user
// authenticates, the authorisation window polls the gateway or the token
// endpoint.  Made for one operation, then freed.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"
#include "application/DeclarationsServicesControleur.h"  // TypeScenarioOAuth

#include <cstdint>
#include <functional>

namespace Quorlin {

struct IAttente;
class TClientHttp;
class TComponent;
class TCustomTraceur;
class TSessionClientsHttp;

QL_RESSOURCE(RecuperateurJetonsOAuth2, RS_RejetDemandeJeton_SS,
             u"Rejet de la demande de jeton (code %0:s, %1:s). Message du serveur :")
QL_RESSOURCE(RecuperateurJetonsOAuth2, RS_TypeMediaIncorrect_SS,
             u"Le serveur a répondu avec le type média %0:s et non %1:s.")
QL_RESSOURCE(RecuperateurJetonsOAuth2, RS_ParametreAbsent_S,
             u"La réponse du serveur ne contient pas le paramètre \"%s\" :")
QL_RESSOURCE(RecuperateurJetonsOAuth2, RS_CodeAutorisationAbsent,
             u"Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.")
QL_RESSOURCE(RecuperateurJetonsOAuth2, RS_AucuneFenetreAutorisation,
             u"Aucune fenêtre d'autorisation n'est prévue pour cette demande.")

// What the authorisation window is asked to poll, and what it got last.
struct TypeDemandeAutorisation {
  String Code;          // shown to the user
  String Url;           // shown, encoded in the QR code, opened in the browser
  TClientHttp* ClientHttp = nullptr;
  String Chemin;        // path and query polled
  bool Https = false;
  String Entetes;
  TBytes Corps;
  uint32_t Intervalle = 5000;   // ms
  int64_t Echeance = 0;         // ms after the first poll is due; 0: none
  TCustomTraceur* Traceur = nullptr;
  String HtmlExplications;
};
struct TypeReponsePoll {
  String Statut;
  String TexteStatut;
  String TypeContenu;
  TBytes Corps;
};
// Shows the window modally; true when the polling ended by itself (the last
// answer in AReponse), false when the user gave up.
using TLanceurAutorisation =
    std::function<bool(TComponent* AOwner, IAttente* AAttente, const TypeDemandeAutorisation& ADemande,
                       TypeReponsePoll& AReponse)>;
// The standard one: TFicheLancementAuthNavigateur.
bool LancerFicheAutorisation(TComponent* AOwner, IAttente* AAttente, const TypeDemandeAutorisation& ADemande,
                             TypeReponsePoll& AReponse);

// 32 random bytes in base64url without padding (43 characters).
String TirerValeurAleatoireOAuth();
// The check value the gateway is given with a redirection request: SHA-256
// of the URL, "|", the callback parameter, "|" and the secret shared with
// the gateway, in upper-case hexadecimal.
String CalculerControleRedirection(const String& AUrlRedirection, const String& AParamCallback,
                                   const TypeMotDePasseOffusque& ASecret);
// A token endpoint's or the gateway's answer as a trace shows it: tokens,
// codes and secrets written "***".
String ReponseVisibleDansTrace(const TBytes& ACorps);
// The S256 challenge of a PKCE verifier.
String DefiPkceS256(const String& AVerificateur);

// The gateway's final answer, the redirect's query: its "code=" pair, as
// received, when it also holds AEtat ("state=…"); raises otherwise.
String ExtraireCodeAutorisation(const TBytes& ACorps, const String& AEtat);

// What a device authorization endpoint answered; raises as the grant does.
struct TypeReponsePeripherique {
  String CodePeripherique;
  String CodeUtilisateur;
  String Verification;          // the complete URI when given
  uint32_t Intervalle = 5000;   // ms
  int64_t Echeance = 0;         // ms; 0: none
};
TypeReponsePeripherique LireReponsePeripherique(const TypeReponsePoll& AReponse);

class TRecuperateurJetonsOAuth2ClientGraphique {
public:
  TRecuperateurJetonsOAuth2ClientGraphique(IAttente* AAttente, TSessionClientsHttp* ASessionHttp,
                                           TypeScenarioOAuth AScenario, const String& AUrlPasserelle,
                                           const String& APointTermAutorisation,
                                           const String& APointTermPeripherique, const String& APointTermJeton,
                                           const TypeLoginOffusque& AIdClient,
                                           const TypeMotDePasseOffusque& ASecretClient, const String& AEtendue,
                                           const String& ALoginHint, bool AAvecPkce,
                                           const String& AHtmlExplications, bool AUtiliserBasicAuth);
  ~TRecuperateurJetonsOAuth2ClientGraphique();
  TRecuperateurJetonsOAuth2ClientGraphique(const TRecuperateurJetonsOAuth2ClientGraphique&) = delete;
  TRecuperateurJetonsOAuth2ClientGraphique& operator=(const TRecuperateurJetonsOAuth2ClientGraphique&) = delete;

  // A cancelled window returns with ARecuperationOk false and nothing
  // changed; a failure raises with the server's answer.
  void DemanderJetonsCodeGrant(TComponent* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk,
                               bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                               TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  void DemanderJetonsDeviceGrant(TComponent* AOwnerForm, TCustomTraceur* ATraceur, bool& ARecuperationOk,
                                 bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                                 TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  // AJetonActualisation is sent and replaced only when the answer has one.
  void ActualiserJetons(bool& ARecuperationOk, bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                        TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);
  // A token endpoint's answer; what was stored before a missing member was
  // found stays stored.
  void InterpreterReponse(const String& AStatut, const String& ATexteStatut, const String& ATypeContenu,
                          const TBytes& ACorps, bool AJetonActualisationObligatoire, bool& ARecuperationOk,
                          bool& AAvecJetons, TypeMotDePasseOffusque& AJetonAcces,
                          TypeMotDePasseOffusque& AJetonActualisation, int64_t& AExpirationJetonAcces);

  TypeScenarioOAuth Scenario() const { return FScenario; }

  // The window that follows the authorisation (none at creation: the
  // screens give `LancerFicheAutorisation`, so that what only reads answers
  // needs no window), and, for tests, the clock the expiry is counted on
  // (the tick clock the records use).
  void SetLanceurAutorisation(TLanceurAutorisation ALanceur) { FLanceur = std::move(ALanceur); }
  void SetHorloge(TypeHorlogeTicks AHorloge) { FHorloge = AHorloge; }
  // The secret shared with the gateway (a setting; empty when none).
  void SetSecretControle(const TypeMotDePasseOffusque& ASecret) { FSecretControle = ASecret; }

private:
  bool Lancer(TComponent* AOwnerForm, const TypeDemandeAutorisation& ADemande, TypeReponsePoll& AReponse);
  TypeReponsePoll Poster(TClientHttp* AClient, const String& AChemin, bool AHttps, const String& AEntetes,
                         const TBytes& ACorps);

  IAttente* FAttente;
  TSessionClientsHttp* FSessionHttp;
  TypeScenarioOAuth FScenario;
  String FUrlPasserelle;
  String FPointTermAutorisation;
  String FPointTermPeripherique;
  String FPointTermJeton;
  TypeLoginOffusque FIdClient;
  TypeMotDePasseOffusque FSecretClient;
  String FEtendue;
  String FLoginHint;
  bool FAvecPKCE;
  TCustomTraceur* FTraceur = nullptr;
  String FHtmlExplications;
  bool FUtiliserBasicAuth;
  TLanceurAutorisation FLanceur;
  TypeHorlogeTicks FHorloge = nullptr;
  TypeMotDePasseOffusque FSecretControle;
};

} // namespace Quorlin

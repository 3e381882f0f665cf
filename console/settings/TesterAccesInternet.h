// The internet access check of the support functions: the HTTP client
// configuration in force is tested and, when no https address answered,
// a box lists what to check, its link opening the HTTP client
// configuration dialog before a second test.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "security/TestConfigClientsHttp.h"

namespace Quorlin {

class TControl;
struct IAttente;
struct ISessionsClientsHttp;

QL_RESSOURCE(TesterAccesInternet, RS_VerificationConnexionInternet, u"Vérification de la connexion Internet")
QL_RESSOURCE(TesterAccesInternet, RS_ProblemeInternet_SS,
             u"<b>%0:s ne parvient pas à accéder à internet.</b><br/>\r\n<ul style=\"text-align:justify; "
             u"list-style-type:'- '\">\r\n<li style=\"margin-bottom:10px\">Testez la configuration HTTP depuis le "
             u"menu <a href=\"ConfHtml\">\"Configuration &gt; Configuration HTTP...\"</a><br/>\r\n(Configuration "
             u"serveur proxy souvent nécessaire dans les établissements).</li>\r\n<li style=\"margin-bottom:10px\">"
             u"Vérifiez que toutes les mises à jour du système sont appliquées, y compris celle des certificats "
             u"racines (paquet ca-certificates).</li>\r\n<li style=\"margin-bottom:10px\">Vérifiez que "
             u"votre anti-virus ne bloque pas le processus %1:s.</li>\r\n<li style=\"margin-bottom:10px\">Vérifiez "
             u"que le pare-feu de votre ordinateur autorise le processus %1:s à utiliser les ports http (80) et "
             u"https (443).</li>\r\n<li style=\"margin-bottom:10px\">Le cas échéant, vérifiez que le pare-feu de "
             u"votre réseau ne filtre pas ce qui transite par les ports http (80) et https (443).</li>\r\n</ul>")

// The console's sessions that open the HTTP client configuration dialog.
struct ISessionsClientsHttpAppGraphique : IInterface {
  QL_INTERFACE(ISessionsClientsHttpAppGraphique, IInterface, "{112C7F90-F6DB-4A5B-B7B4-E38926F86DEF}")
  // Modal; ARechercher: a better configuration is looked for at once.
  virtual void AfficherConfigClientsHttp(TControl* AProprietaire, IAttente* AAttente, bool ARechercher) = 0;
};

// The server answered one https address (a server error counts).
bool AccesHttpsReussi(const TypeTabResultatsTestsConfigClientsHttp& AResultats);
// At least one address failed, or wanted proxy credentials.
bool TestsAvecEchec(const TypeTabResultatsTestsConfigClientsHttp& AResultats);

// True when the internet is reached.  Never raises: a failure is shown as an
// error and answers false.
bool TesterAccesInternet(ISessionsClientsHttp* ASessions, IAttente* AAttente);

} // namespace Quorlin

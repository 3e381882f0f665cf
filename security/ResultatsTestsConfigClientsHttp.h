// What the configuration dialog shows of the HTTP-client tests: the labels
// of their outcomes, the questions asked of a set of results, and the texts
// of the summary.
#pragma once

#include "security/TestConfigClientsHttp.h"

#include <array>

namespace Quorlin {

QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_EtatTestEchec, u"Échec")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_EtatTestAuthNecessaire, u"Authentification nécessaire")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_EtatTestAvertissement, u"Avertissement")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_EtatTestSucces, u"Succès")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_ColonneAdresseTest, u"Adresse de test")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_ColonneResultat, u"Résultat")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_ColonneDetail, u"Détail")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_ColonneProxyUtilise, u"Serveur proxy utilisé")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_AccesInternetOK_S, u"%s parvient à accéder à internet.")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_AccesInternetKO_SS,
             u"<b>%0:s ne parvient pas à accéder à internet.</b><ul>"
             u"<li>Testez la configuration HTTP depuis le menu (<a href=\"ConfHtml\">configuration HTTP</a>).</li>"
             u"<li>Appliquez toutes les mises à jour du système, y compris celles des certificats racines.</li>"
             u"<li>Vérifiez que l'anti-virus ne bloque pas le processus %1:s.</li>"
             u"<li>Vérifiez que le pare-feu de l'ordinateur autorise le processus %1:s à utiliser les ports 80 et 443.</li>"
             u"<li>Vérifiez que le pare-feu du réseau ne filtre pas ces ports.</li></ul>")
QL_RESSOURCE(ResultatsTestsConfigClientsHttp, RS_FormatLibelle_S, u"%s :")

QL_ENUMERATION(TypeEtatTestAccesInternet, ETAI_AucunTest, ETAI_InternetOK, ETAI_InternetKO)

using TypeTabStrEtatsTestsConfigClientsHttp = std::array<String, 4>;

TypeTabStrEtatsTestsConfigClientsHttp LibellesEtatsTestsConfigClientsHttp();
// Deep copies, for another thread.
TypeResultatTestConfigClientsHttp Dupliquer(const TypeResultatTestConfigClientsHttp& AResultat);
TypeTabResultatsTestsConfigClientsHttp DupliquerResultatsTests(const TypeTabResultatsTestsConfigClientsHttp& ATab);
// The first result for the URL, case ignored.
bool ChercherResultatTestParUrl(const TypeTabResultatsTestsConfigClientsHttp& ATab, const String& AUrl,
                                TypeResultatTestConfigClientsHttp& AResultat);
// A test failed to communicate or a proxy wants credentials.
bool AuMoinsUnTestEnEchec(const TypeTabResultatsTestsConfigClientsHttp& ATab);
// An "https://" test reached its server (success or a server's warning).
bool AuMoinsUnTestHttpsAbouti(const TypeTabResultatsTestsConfigClientsHttp& ATab);
String FormaterLibelle(const String& ATexte);

} // namespace Quorlin

// The SMTP settings with which the controller sends mail, administered over
// SOAP: read, set, tested, and the outcome of a mail sending started
// elsewhere.  The password never travels back: a read gives it empty and a
// write with an empty password keeps the stored one.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IStockageParametresInternet;
struct IGestionnaireEnvoiCourriersHtmlAsync;

QL_RESSOURCE(SWParametresMessagerie, RS_ActionNonSupportee, u"Action non supportée")
QL_RESSOURCE(SWParametresMessagerie, RS_GestionnaireEnvoiAsyncAbsent, u"FGestionnaireEnvoiCourriersHtmlAsync = NIL")
QL_RESSOURCE(SWParametresMessagerie, RS_ParametresMessagerieAbsents, u"Paramètres de messagerie absents")
// Settings refused, each naming its field.
QL_RESSOURCE(SWParametresMessagerie, RS_AdresseExpediteurInvalide_S,
             u"L'adresse de l'expéditeur « %s » n'est pas une adresse e-mail.")
QL_RESSOURCE(SWParametresMessagerie, RS_AdresseReponseInvalide_S,
             u"L'adresse de réponse « %s » n'est pas une adresse e-mail.")
QL_RESSOURCE(SWParametresMessagerie, RS_AdresseCopiesInvalide_S,
             u"L'adresse des copies « %s » n'est pas une adresse e-mail.")
QL_RESSOURCE(SWParametresMessagerie, RS_NomExpediteurInvalide,
             u"Le nom de l'expéditeur ne peut contenir ni guillemet ni chevron (\", < ou >).")

// The fields of TParametresMessagerie, in order.
struct TypeParametresMessagerieSoap {
  String NomServeur;
  uint16_t PortTcpServeur = 0;
  String NomExpediteur;
  String AdresseExpediteur;
  String AdresseReponse;
  bool ConserverUneCopie = false;
  String AdresseDesCopies;
  bool TousEnCopieCachee = false;
  bool AvecAuthentification = false;
  String Identifiant;
  String MotDePasse;
  bool TLSImplicite = false;
  bool SansChiffrement = false;
  bool AccepterAnciennesVersionsTLS = false;
  uint32_t TimeOut = 0;
};

class TSWParametresMessagerie : public TSWInvokableClass {
  QL_CLASSE(TSWParametresMessagerie, TSWInvokableClass)
public:
  TSWParametresMessagerie();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  void SetParametresMessagerie(const TypeParametresMessagerieSoap& AParametres);
  TypeParametresMessagerieSoap GetParametresMessagerie();
  // Tries the settings without any mail; false and an empty trace when no
  // sending method is usable.
  // AErreur: what failed, in words the administrator can act on.
  bool Tester(String& ATrace, String& AErreur);
  // False when the sending is unknown or not finished yet.
  bool RecupererResultatEnvoiEmail(const String& AIdentifiant, String& ARapport, bool& AAuMoinsUnEchec,
                                   String& ADetailsEchec);

private:
  TRef<IStockageParametresInternet> FStockageParametresInternet;
  TRef<IGestionnaireEnvoiCourriersHtmlAsync> FGestionnaireEnvoiCourriersHtmlAsync;
};

} // namespace Quorlin

// The SOAP service that describes and configures the servers the controller
// administers: the data servers (one per timetable database) and the
// secondary servers that publish them.  Every change goes through the user
// base's own services, which check the calling session's rights and run
// their own transaction; a refused change comes back as a fault and leaves
// the value as it was.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/ChaineRessource.h"
#include "userbase/Types_BaseUtilisateurs.h"

#include <functional>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IServiceServeurDonnees;
struct IServiceServeurSecondaire;
class TBaseXiUTI;
class TXiServeurDonnees;
struct TypeParametresPublication;

QL_RESSOURCE(SWInfosServeurs, RS_AucunServeurPourGUID, u"Aucun serveur n'est associé à ce GUID")
QL_RESSOURCE(SWInfosServeurs, RS_ServeurActif, u"Modification impossible : le serveur est actif.")
QL_RESSOURCE(SWInfosServeurs, RS_ServeurDoitEtreArrete,
             u"Modification impossible : le serveur doit être arreté pour réaliser cette modification.")
QL_RESSOURCE(SWInfosServeurs, RS_NomPublicationObligatoire,
             u"Modification impossible : le nom de publication est obligatoire et ne peut pas être vide.")
QL_RESSOURCE(SWInfosServeurs, RS_Obsolete, u"obsolète")
QL_RESSOURCE(SWInfosServeurs, RS_PublicationNomExistant, u"Une publication de ce nom existe déjà.")
QL_RESSOURCE(SWInfosServeurs, RS_CreationImpossible, u"Création impossible !")
QL_RESSOURCE(SWInfosServeurs, RS_BaseUtilisateursIndisponible, u"La base des utilisateurs n'est pas disponible")

// The kinds of secondary server the service knows; the relay has none.
QL_ENUMERATION(TypeSWGenreServeurSecondaire, GS_ServeurHTTP, GS_ServiceWeb, GS_ClientEchangeData)

TypeGenreServeurSecondaire GenreServeurSecondaireDepuisSW(TypeSWGenreServeurSecondaire AGenre);
TypeSWGenreServeurSecondaire GenreSWDepuisServeurSecondaire(TypeGenreServeurSecondaire AGenre);

// What a new secondary server of that kind gets when it is created here: its
// root, and a published name free among the data server's servers of that
// kind ("Lycée - NET", then "Lycée - NET (1)"…).
String RacineParDefautServeurSecondaire(TypeGenreServeurSecondaire AGenre);
String NomPublieParDefautServeurSecondaire(TBaseXiUTI* ABase, uint32_t ANumeroServeurDonnees,
                                           TypeGenreServeurSecondaire AGenre);

// The data servers given, in the order of the data servers' index on the
// system name.
std::vector<uint32_t> ServeursDonneesParNomSysteme(TXiServeurDonnees* ATable, const std::vector<uint32_t>& ANumeros);

class TSWInfosServeurs : public TSWInvokableClass {
  QL_CLASSE(TSWInfosServeurs, TSWInvokableClass)
public:
  TSWInfosServeurs();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // --- data servers
  std::vector<String> GetListeServeurDonnees();
  std::vector<String> GetListeServeurDonneesDeLAdministrateur(uint32_t AIdentAdministrateur);
  TValeurSoap GetListeInfosServeursDonnees();
  TValeurSoap GetListeInfosServeursDonneesDeLAdministrateur(uint32_t AIdentAdministrateur);
  TValeurSoap GetInfosServeurDonnees(const String& AGUID);
  TValeurSoap GetParametresPublicationServeurDonnees(const String& AGUID);
  bool CreerServeurDonnees(const String& AGUID);
  // One setting of a data server, or of a secondary server, changed through
  // its service once the server passed the checks ("exists", then "not in
  // service", or "stopped" when AArreteExige).
  void ModifierServeurDonnees(const String& AGUID, bool AArreteExige,
                              const std::function<void(IServiceServeurDonnees&, uint32_t)>& AChangement);
  void ModifierServeurSecondaire(const String& AGUID, bool AArreteExige,
                                 const std::function<void(IServiceServeurSecondaire&, uint32_t)>& AChangement);
  // The name is checked before the server's state.
  void SetNomPublieServeurDonnees(const String& AGUID, const String& ANomPublie);
  void MarquerServeurDonneesArrete(const String& AGUID);
  void SupprimerServeurDonnees(const String& AGUID);
  void CorrigerEtatsServeursSelonRealite(bool AAvecCorrection);

  // --- secondary servers
  std::vector<String> GetListeServeursSecondaires(const String& AGUIDServeurDonnees,
                                                  TypeSWGenreServeurSecondaire AGenre);
  TValeurSoap GetInfosServeurSecondaire(const String& AGUID);
  TValeurSoap GetListeInfosServeursSecondaires();
  TValeurSoap GetParametresPublicationServeurSecondaire(const String& AGUID);
  String GetPrefixeURLServeurSecondaire(const String& AGUID);
  String GetURLPubliqueParDefautServeurSecondaire(const String& AGUID);
  // False, the reason journalled, when a server of that GUID or name exists.
  bool CreerServeurSecondaire(const String& AGUIDServeurDonnees, const String& AGUIDServeurSecondaire,
                              TypeSWGenreServeurSecondaire AGenre);
  void MarquerServeurSecondaireArrete(const String& AGUID);
  void SupprimerServeurSecondaire(const String& AGUID);

  // The wire form of publication settings.
  static TValeurSoap ValeurParametresPublication(const TypeParametresPublication& AParametres);

private:
  // The user base; raises when there is none.
  TBaseXiUTI* Base();
  // The number of an existing server, after the checks ("exists", then "not
  // in service" or "stopped" as asked).
  uint32_t ServeurDonneesModifiable(const String& AGUID, bool AArreteExige);
  uint32_t ServeurSecondaireModifiable(const String& AGUID, bool AArreteExige);
  TValeurSoap InfosServeurDonnees(uint32_t ANumero, const String& AGUID);
  TValeurSoap InfosServeurSecondaire(uint32_t ANumero, const String& AGUID);

  TRef<IGestionBaseUtilisateurs> FGestionBaseUtilisateurs;
};

} // namespace Quorlin

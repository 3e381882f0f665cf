// The SOAP administration service of the outbox base: whether it is loaded,
// its statistics, the check of its store's fingerprints, its reloading, the
// daily copy run by hand, the compaction and copy schedules, and the
// folders of the base, of its archives, of the copy of its store and of the
// previous release's files.  It keeps nothing: every operation goes to the
// outbox manager, its settings or the directory manager.
#pragma once

#include "common/foundation/I_GestionnaireRepertoire.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/handlers/ServicesAdministration.h"
#include "outbox/ConfigurationGestionBaseBBEE.h"
#include "outbox/GestionBaseBBEE.h"

namespace Quorlin {

QL_RESSOURCE(SWBaseBBEE, RS_EmpreintesIncorrectes_D, u"%d empreintes incorrectes")
QL_RESSOURCE(SWBaseBBEE, RS_CheminBaseBEENonModifiable,
             u"Le chemin de la base BEE ne peut pas être modifié car la base n'est pas vide.")
QL_RESSOURCE(SWBaseBBEE, RS_CheminBEENonAbsolu_S, u"Le chemin \"%s\" n'est pas un chemin absolu.")
QL_RESSOURCE(SWBaseBBEE, RS_CreationRepertoireBEEImpossible, u"Impossible de créer le répertoire")

class TSWBaseBBEE : public TSWInvokableClass {
  QL_CLASSE(TSWBaseBBEE, TSWInvokableClass)
public:
  TSWBaseBBEE();
  static const TServiceSoap& Description();
  // The directory manager, the outbox manager and its settings, each
  // required.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  void ConfigurerCompactage(int32_t APeriode, int32_t ADecalage);
  void ForcerRelecture();
  bool LaBaseEstChargee();
  String GetStatistiquesBaseBBEE();
  // Raises "n empreintes incorrectes" when n blocks of the store differ
  // from their fingerprints.
  void VerifierEmpreintesBaseBBEE();
  int32_t GetEtatPersistanceBaseBBEE();
  // Refused once the base holds a sender account (or is not in memory),
  // unless the path is the current one.
  void SetCheminBase(const String& AChemin);
  String GetCheminBase();
  void SetCheminSauvegardesNetBase(const String& AChemin);
  String GetCheminSauvegardesNetBase();
  // Minutes after midnight, -1 for no daily copy.
  void ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes);
  String GetCheminSauvegardeMonoFichier();
  void SetCheminSauvegardeMonoFichier(const String& AChemin);
  void LancerSauvegardeMonoFichierManuelle();
  void SetCheminSauvegardesNetBaseMillesimePrecedent(const String& AChemin);
  String GetCheminSauvegardesNetBaseMillesimePrecedent();
  String GetCheminSauvegardeMonoFichierMillesimePrecedent();
  void SetCheminSauvegardeMonoFichierMillesimePrecedent(const String& AChemin);

private:
  // Every folder set here is absolute and one the controller may be told to
  // write into (an empty path clears the override), and is created private
  // when missing; then the override is saved.
  void DefinirRepertoire(const char16_t* ACode, const String& AChemin, bool AVideAccepte);

  TRef<IGestionnaireRepertoire> FGestionnaireRepertoire;
  TRef<IGestionBaseBBEE> FGestionBaseBBEE;
  TRef<IConfigurationGestionBaseBBEE> FConfiguration;
};

// The outbox base's state as the controller's monitoring source reports it.
class TEtatBaseBBEESurveillance : public TImplemente<TObjetInterfacable, IEtatBaseBEESurveillance> {
  QL_CLASSE(TEtatBaseBBEESurveillance, TObjetInterfacable)
public:
  explicit TEtatBaseBBEESurveillance(IGestionBaseBBEE* AGestion) : FGestion(AGestion) {}
  // -3 (no persistence) while there is no store.
  int32_t GetEtatPersistanceBaseBEE() override;
  bool BaseBEELisible() override;

private:
  TRef<IGestionBaseBBEE> FGestion;
};

// Adds the service to the administration services' table; the program that
// serves it calls this before registering the services, and so does the
// tool that writes their WSDL documents.
void InscrireServiceAdministrationBaseBBEE();

} // namespace Quorlin

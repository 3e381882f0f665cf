// The user base as a server keeps it: the in-memory base and its ".profils"
// file, each commit appended to the file then broadcast to the peers that
// fetched the base, every user-base service on the base's peer, and the
// components that hang on the base.  The controller's instantiator adds its
// initial articles, version interventions, extensions and security
// components, and keeps a journal of the service calls.
#pragma once

#include "database/persistence/InstanciateurBase.h"
#include "operations/notifications/I_EmetteurNotification.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "userbase/journals/I_JournalChangementsMdP.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TBaseXiUTI;
class TNetBaseUTI;
class TListeProxiesServicesInvocables;
struct IGestionEnvoiMail;
struct IGestionSessionsUtilisateurs;
struct IInstanciateurNotifiantCommandesModifications;
struct IJournalException;
struct IListeFournisseurLogStatistiques;
struct IRoduruzivaEtatApplication;
struct ISessionsClientsHttp;

// The options of the command-notification callbacks the controller gives.
inline constexpr uint32_t OptionsCallbacksBaseUTIControleur = 8196;
// Folder of the user-base service calls' journal, under the data folder.
inline constexpr const char16_t* SousDossierJournalInvocationsBaseUTI = u"Journaux/InvocationsServicesBaseUTI/";

// The rights of the application's own session: what the base does for
// itself (its initial articles, its purges) through its services.
class TRemplisseurSessionApplicativeBaseUTI : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurSessionApplicativeBaseUTI, TObjetInterfacable)
public:
  bool EstConcerne(ISessionUtilisateur* ASession) override;
  bool PeutRemplir(ISessionUtilisateur*) override { return true; }
  void Remplir(ISessionUtilisateur* ASession) override;
};

// The identity of the application's own session.
class TInstanciateurQuiApplicationBaseUTI : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurQuiApplicationBaseUTI, TObjetInterfacable)
public:
  explicit TInstanciateurQuiApplicationBaseUTI(IInformationApplication* AInformation) : FInformation(AInformation) {}
  bool EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*, uint8_t, uint32_t) override;
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override;

private:
  TRef<IInformationApplication> FInformation;
};

// The initial-article managers of the groups and the security policies on
// a base of the controller's product: the controller's own and a console's
// copy of it.
void EnregistrerGestionnairesGroupesEtPolitiquesVN(TBaseXiUTI* ABase);

// Both of the above given to the session manager.
void PreparerSessionApplicativeBaseUTI(IGestionSessionsUtilisateurs* ASessions, IInformationApplication* AInformation);

class TInstanciateurBaseUTIServeur : public TInstanciateurBaseAvecSession {
  QL_CLASSE(TInstanciateurBaseUTIServeur, TInstanciateurBaseAvecSession)
public:
  TInstanciateurBaseUTIServeur(const TypeExtensionsBaseAvecSession& AExtensions, uint32_t AOptionsCallbacks,
                               IGestionEnvoiMail* AGestionEnvoiMail);
  ~TInstanciateurBaseUTIServeur() override;

  // The application's peer the published base is served on: its services
  // go into the peer's list and its commands reach the peer's clients.  The
  // peer outlives the bases (a reopening neither closes nor reactivates
  // it).
  void DefinirInterlocuteurBase(IInterlocuteur* AInterlocuteur) { FInterlocuteurBase = AInterlocuteur; }
  TRef<IInterlocuteur> GetInterlocuteurReference() override { return FInterlocuteurBase; }

  TRef<IListeNetFormatterClass> CreerListeFormatters() override;
  TRef<IFichierNetBase> CreerFichierNetBase(TNetBase* ABase) override;
  // Once the engine opened the base: its services published.
  void ActiverInterlocuteurBase(TNetBase* ABase) override;
  void DetacherBase(TNetBase* ABase) override;

  uint32_t OptionsCallbacks() const { return FOptionsCallbacks; }
  // The services of the published base, in their order of creation.
  const std::vector<TRef<IInterface>>& ServicesPublies() const { return FServices; }
  // The interfaces of those services.
  static std::vector<TGUID> GuidsServicesBaseUtilisateurs();

protected:
  // The base and its engine, the appended-commands writer and the command
  // broadcaster plugged into the engine.  AIdent 0 is the published base,
  // on the application's peer; other bases have no peer.
  void CreerBaseEtMoteur(uint32_t AIdent, int32_t AGenreBase, bool AServeurDonnees,
                         IInstanciateurNotifiantCommandesModifications* ANotifieur, TBaseXiUTI*& ABaseXi,
                         TNetBaseUTI*& ANetBase);
  virtual void Publier(TNetBaseUTI* ABase);
  // Every user-base service on the list (AJoutes receives them).
  virtual void CreerServicesBaseUtilisateurs(TListeProxiesServicesInvocables* AListe, TNetBaseUTI* ABase,
                                             std::vector<TRef<IInterface>>& AJoutes);
  virtual void CreerJournalInvocations(TListeProxiesServicesInvocables*) {}

  TRef<IGestionEnvoiMail> FGestionEnvoiMailServeur;

private:
  void RetirerServices();

  uint32_t FOptionsCallbacks;
  TRef<IInterlocuteur> FInterlocuteurBase;
  std::vector<TRef<IInterface>> FServices;
  TListeProxiesServicesInvocables* FListeServices = nullptr;  // the peer's
};

class TInstanciateurBaseUTIServeurComplet : public TInstanciateurBaseUTIServeur {
  QL_CLASSE(TInstanciateurBaseUTIServeurComplet, TInstanciateurBaseUTIServeur)
public:
  TInstanciateurBaseUTIServeurComplet(const TypeExtensionsBaseAvecSession& AExtensions, uint32_t AOptionsCallbacks,
                                      IGestionEnvoiMail* AGestionEnvoiMail, IJournalChangementsMdP* AJournalMdP);

protected:
  TRef<IJournalChangementsMdP> FJournalChangementsMdP;
};

// The controller's user base.
class TInstanciateurBaseUTIVNRoduruziva : public TInstanciateurBaseUTIServeurComplet {
  QL_CLASSE(TInstanciateurBaseUTIVNRoduruziva, TInstanciateurBaseUTIServeurComplet)
public:
  // Any of the interfaces may be nil: what needs it then does nothing (no
  // mail is sent without a mail sender).
  TInstanciateurBaseUTIVNRoduruziva(const TypeExtensionsBaseAvecSession& AExtensions,
                                    IJournalChangementsMdP* AJournalMdP, IGestionEnvoiMail* AGestionEnvoiMail,
                                    IJournalException* AJournalException,
                                    IListeFournisseurLogStatistiques* AFournisseursLog,
                                    ISessionsClientsHttp* ASessionsClientsHttp,
                                    IRoduruzivaEtatApplication* AEtatApplication);

  void InstancierBase(uint32_t AIdent, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override;

  // Where the functional rights of administrators are found (the
  // application's extensions by default).
  void DefinirDroitsFonctionnels(IInterface* AGestionDroitsFonctionnelsAdmin) {
    FDroitsFonctionnels = AGestionDroitsFonctionnelsAdmin;
  }
  // The daily security analysis of the running base: the establishment's
  // customer number it forwards and the activation requests it makes
  // (without a maker, the checks that need one send nothing).
  void DefinirAnalyseSecurite(std::function<String()> ANumeroClient, TypeFabriqueDemandeActivation AFabrique) {
    FNumeroClient = std::move(ANumeroClient);
    FFabriqueDemandeActivation = std::move(AFabrique);
  }

protected:
  void CreerJournalInvocations(TListeProxiesServicesInvocables* AListe) override;

private:
  TRef<IJournalException> FJournalException;
  TRef<IListeFournisseurLogStatistiques> FFournisseursLog;
  TRef<ISessionsClientsHttp> FSessionsClientsHttp;
  TRef<IRoduruzivaEtatApplication> FEtatApplication;
  TRef<IInterface> FDroitsFonctionnels;
  std::function<String()> FNumeroClient;
  TypeFabriqueDemandeActivation FFabriqueDemandeActivation;
};

} // namespace Quorlin

// The console started to update itself (the switch maj): without any
// window it connects to every remote controller of the stored list, asks
// each the version it runs, and when the best one found is newer than its
// own, has the local update service install that version; then it ends.
// It gives up on the controllers that have not answered after 30 s.
#pragma once

#include "application/ApplicationBoucle.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "foundation/Temps.h"
#include "foundation/Version.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAbonneInterlocuteur;
struct IAttente;
struct IClientSvcMajSecondaire;
struct IConnecteurServiceCommunication;
struct IConfigClientsHttp;
struct IGestionArretApp;
struct IGestionTraitementDiffere;
struct IInterlocuteur;
struct IPersistanceParametresApplicatif;
struct IRefJsonObject;
class TApplicationAdminServeurPourMaJ;
class TClientSvcMajNonGraphiqueSecondaire;
class TTraceSimple;

QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_LancementMiseAJour_SS,
             u"Lancement de la mise à jour de %s dans le contexte \"%s\"")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_DemarrageConnexion_SS, u"Demarrage connexion sur %s (port %s)")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_LancementDeLaMiseAJour, u"Lancement de la mise à jour.")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_ReceptionVersion_S, u"Réception version %s")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_MeilleureVersion_S, u"Meilleure version %s")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_Exception_S, u"Exception %s")
QL_RESSOURCE(ApplicationAdminServeurPourMaJ, RS_DelaiReponsesDepasse_D,
             u"%d serveur(s) sans réponse dans le délai : fin de la mise à jour.")

// A console's update client: updates installed by themselves, looked for
// from the start; ASettings keeps its state (the versioned folder's file).
// Registered by its caller under IClientSvcMaj and IClientSvcMajSecondaire.
TRef<TClientSvcMajNonGraphiqueSecondaire> CreerClientSvcMajConsole(IInformationApplication* AInformation,
                                                                   IAttente* AAttente,
                                                                   IPersistanceParametresApplicatif* AParametres,
                                                                   IConfigClientsHttp* AClientsHttp,
                                                                   IGestionArretApp* AArret);

// The main console's update client as the program makes it (its own asks
// the user in windows); by default the one above, without windows.
using TypeFabriqueClientSvcMajConsole = std::function<TRef<IClientSvcMajSecondaire>(
    IInformationApplication* AInformation, IAttente* AAttente, IPersistanceParametresApplicatif* AParametres,
    IConfigClientsHttp* AClientsHttp, IGestionArretApp* AArret)>;
void DefinirFabriqueClientSvcMajConsole(TypeFabriqueClientSvcMajConsole AFabrique);
const TypeFabriqueClientSvcMajConsole& FabriqueClientSvcMajConsole();

inline constexpr const char16_t* NomTraceMiseAJour = u"TracesMaJ";
inline constexpr const char16_t* NomFichierTraceMiseAJour = u"MisesAJour.traces";
// How long the launcher waits for the controllers' answers.
inline constexpr int64_t DelaiReponsesServeursMs = 30000;

// One remote controller asked for its version: it answers once (its
// version, or nothing on an error or an incompatible peer) and goes.
class TGestionConnexionServeurAdministre {
public:
  TGestionConnexionServeurAdministre(const TypeServeurAdministreADistance& AServeurAdministreADistance,
                                     TypeGenreApplicationQuorlin AGenreServeurCompatible,
                                     TApplicationAdminServeurPourMaJ* AApplicationAdminServeurPourMaJ,
                                     IGestionTraitementDiffere* AGestionTraitementDiffere,
                                     IInformationApplication* AInformationApplication, IAttente* AAttente,
                                     IRefJsonObject* AInfoProtection, IClientSvcMajSecondaire* AClientSvcMajSecondaire);
  // The link unsubscribed, closed and released.
  ~TGestionConnexionServeurAdministre();
  TGestionConnexionServeurAdministre(const TGestionConnexionServeurAdministre&) = delete;
  TGestionConnexionServeurAdministre& operator=(const TGestionConnexionServeurAdministre&) = delete;

  // False when the link could not even be started.
  bool Demarrer();
  // The controller's identity, once linked.
  void NotifierConnexion(IInformationApplication* AInfoApp);
  void NotifierErreur();

  const TypeServeurAdministreADistance& Serveur() const { return FServeurAdministreADistance; }

private:
  void SignalerVersion(const TypeVersion& AVersion);
  void Desabonner();

  TypeServeurAdministreADistance FServeurAdministreADistance;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<IInterlocuteur> FInterlocuteurLocal;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
  TApplicationAdminServeurPourMaJ* FApplicationAdminServeurPourMaJ;  // not owned
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  TRef<IInformationApplication> FInformationApplication;
  TRef<IInformationApplication> FInfoAppServeurCompatible;
  TRef<IAttente> FAttente;
  TRef<IRefJsonObject> FInfoProtection;
  TRef<IClientSvcMajSecondaire> FClientSvcMajSecondaire;
  TRef<IInterface> FTimeout;
  bool FSignale = false;
};

class TApplicationAdminServeurPourMaJ : public TApplicationQuorlinVcl {
  QL_CLASSE(TApplicationAdminServeurPourMaJ, TApplicationQuorlinVcl)
public:
  // AApplicationCompatible: the kind of the servers whose version counts.
  // AHorloge: the tick clock of the wait for the answers (the system's by
  // default).
  TApplicationAdminServeurPourMaJ(IInformationApplication* AInformationApplication,
                                  TypeGenreApplicationQuorlin AApplicationCompatible,
                                  TypeHorlogeTicks AHorloge = nullptr);
  ~TApplicationAdminServeurPourMaJ() override;

  void Initialiser() override;
  void Finaliser() override;
  void Demarrer() override;
  void Arreter() override;

  // On the main thread: one connection's answer (empty: none).
  void RecevoirVersion(TGestionConnexionServeurAdministre* AConnexion, const TypeVersion& AVersion,
                       IClientSvcMajSecondaire* AClientSvcMaj);

  const TypeVersion& MeilleureVersion() const { return FMeilleureVersion; }
  size_t NombreConnexionsEnAttente() const { return FListeConnexionServeurAdministre.size(); }
  TTraceSimple* Traces() const { return FTraces.get(); }

private:
  void Terminer();
  void VerifierDelai();

  TypeGenreApplicationQuorlin FApplicationCompatible;
  std::vector<std::unique_ptr<TGestionConnexionServeurAdministre>> FListeConnexionServeurAdministre;
  TypeVersion FMeilleureVersion;
  TypeVersion FVersionActuelle;
  TypeHorlogeTicks FHorloge;
  int64_t FEcheance = 0;
  uint64_t FMinuterieDelai = 0;
  bool FDelaiEcoule = false;
  std::unique_ptr<TTraceSimple> FTraces;
};

} // namespace Quorlin

// How a controller of this machine tells the consoles it started.  The first
// console of the user hosts two local sockets: the declaration socket, on
// which a starting controller calls SignalerDemarrageServeur, and the
// broadcast socket, on which that console passes the news on to the user's
// other consoles, which are its clients.  When the hosting console ends,
// one of the others takes over.  The news carries nothing: each console
// rereads the declared controllers from the controllers' own file.
//
// The sockets lie in the user's folder of the shared declaration folder of
// the console's version, where a controller looks for them; only root, the
// user and the members of the folder's group may connect.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Quorlin {

struct IAbonneInterlocuteur;
struct IAttente;
struct IFabriqueInvocateursInterlocuteurs;
struct IGestionTraitementDiffere;
struct IInterlocuteur;
struct IRefJsonObject;
class TInterlocuteurServiceCommunication;

// The hosting console's news to its clients.
struct INotifieurSignalementServeurAdministrable : IInterface {
  QL_INTERFACE(INotifieurSignalementServeurAdministrable, IInterface, "{DFE4F734-E8CA-4C06-9EAC-4F37C600DB45}")
  virtual void SignalerDemarrageServeur() = 0;
};
QL_SERVICE_INVOCABLE(INotifieurSignalementServeurAdministrable, (SignalerDemarrageServeur))

inline constexpr const char16_t* NomTubeDeclaration = u"Declaration";
inline constexpr const char16_t* NomTubeDiffusion = u"Diffusion";
// A console that could neither host nor join tries to host again this late.
inline constexpr int64_t DelaiNouvelHebergementMs = 5000;

class TGestionSignalementServeursAdministrables
    : public TImplemente<TObjetInterfacable, INotifieurSignalementServeurAdministrable> {
  QL_CLASSE(TGestionSignalementServeursAdministrables, TObjetInterfacable)
public:
  enum class TypeEtat : uint8_t { Attente, Hote, Client };

  // ARelireServeursSignales: what reads the declared controllers again (the
  // manager's, which owns this object; it is not called once closed).
  // APrefixeTube: the pipe prefix of the console's version; the sockets are
  // "<prefix>\<uid>\Declaration" and "<prefix>\<uid>\Diffusion".  Nothing is
  // opened here: the hosting is queued at idle time.  AHorloge: the tick
  // clock of the new attempts (the system's by default).
  TGestionSignalementServeursAdministrables(std::function<void()> ARelireServeursSignales,
                                            IGestionTraitementDiffere* AGestionTraitementDiffere,
                                            const String& APrefixeTube, IAttente* AAttente,
                                            IRefJsonObject* AInfoProtection, TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionSignalementServeursAdministrables() override;
  void AfterConstruction() override;

  // From the hosting console: the declared controllers are read again.
  void SignalerDemarrageServeur() override;

  // Hosts both sockets; on failure, joins as a client from the idle list.
  void Heberger();
  // Becomes a client of the broadcast socket; raises on failure.
  void Rejoindre();
  // The client's link is gone: a new hosting is queued, at once when the
  // link had come up (AEtabli), 5 s later otherwise.
  void Abandonner(bool AEtabli);
  // A hosted endpoint stopped by itself: this console becomes a client.
  void HebergementPerdu();
  // Closes whatever is open; nothing is queued any more.
  void Fermer();

  TypeEtat Etat() const;
  // The attempts to host or to join made so far.
  int32_t NombreTentatives() const { return FTentatives; }
  const String& NomTubeDeclaration() const { return FNomTubeDeclaration; }
  const String& NomTubeDiffusion() const { return FNomTubeDiffusion; }
  // The declared controllers read again, unless closed.
  void RelireServeursSignales();
  IGestionTraitementDiffere* GestionTraitementDiffere() const;
  TypeHorlogeTicks Horloge() const { return FHorloge; }
  // What the hosted broadcast socket sends its clients.
  void DiffuserDemarrageServeur();
  // A new attempt of AHeberger (or to join) queued at idle time, not before
  // APasAvant (ticks, 0: at once); nothing while one is already queued.
  void Programmer(bool AHeberger, int64_t APasAvant);
  // The queued attempt starts: another may be queued from now on.
  void TentativeEnCours() { FTentativeProgrammee = false; }

private:
  // A new time-out watch (kept) and the invoker factory over it.
  TRef<IFabriqueInvocateursInterlocuteurs> NouvelleFabriqueInvocateurs(uint32_t ATypesClients);
  // A hosted endpoint's interlocutor, not yet active.
  TRef<TInterlocuteurServiceCommunication> ExtremiteHebergee(const String& ANom,
                                                              IFabriqueInvocateursInterlocuteurs* AFabrique);
  void FermerHebergement();
  void FermerClient();

  TRef<IAttente> FAttente;
  TRef<IRefJsonObject> FInfoProtection;
  String FNomTubeDeclaration;
  String FNomTubeDiffusion;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  std::function<void()> FRelireServeursSignales;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurDeclaration;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurDiffusion;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurClient;
  TRef<IAbonneInterlocuteur> FAbonneClient;
  TRef<IAbonneInterlocuteur> FAbonneHote;
  TRef<IInterface> FServiceDeclaration;
  TRef<IInterface> FTimeout;
  TRef<IInterface> FNotifieurProxies;
  TypeHorlogeTicks FHorloge;
  bool FFerme = false;
  int32_t FTentatives = 0;
  bool FTentativeProgrammee = false;
  bool FHebergementEnCours = false;
};

} // namespace Quorlin

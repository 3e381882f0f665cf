// The file system of the controller's machine, and of the machines of the
// servers it administers, offered to the consoles: a relay that hands each
// call to the worker registered for a named target, and the local worker of
// the controller's machine, whose slow operations run on threads of their
// own and answer through callbacks on the main thread.
#pragma once

#include "common/foundation/SurveillantModificationFichier.h"
#include "serialisation/I_Interlocuteur.h"
#include "foundation/Temps.h"
#include "serialisation/CallbackStatutOperation.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

QL_RESSOURCE(ServiceSystemeFichiersADistance, RS_CibleManquante, u"Cible manquante")
QL_RESSOURCE(ServiceSystemeFichiersADistance, RS_FichierNonEnregistre, u"Le fichier n'a pas pu être enregistré")
QL_RESSOURCE(ServiceSystemeFichiersADistance, RS_CheminRefuse_S,
             u"Le chemin \"%s\" n'est pas un chemin absolu accepté.")
QL_RESSOURCE(ServiceSystemeFichiersADistance, RS_FichierTropGrand_D,
             u"Le fichier dépasse la taille autorisée (%d octets).")
QL_RESSOURCE(ServiceSystemeFichiersADistance, RS_NomDossierRefuse_S, u"Le nom de dossier \"%s\" n'est pas accepté.")

// Reads and writes of whole files stop there.
inline constexpr int64_t TailleMaxFichierDistantParDefaut = 16 * 1024 * 1024;
inline constexpr const char16_t* NomSectionPartagesReseaux = u"PARTAGESRESEAUX";

struct TypeFichierOuRepertoire {
  bool EstUnFichier = false;
  String Nom;
  int64_t Taille = 0;
  TDateTime DateModification = 0;
};
QL_CHAMPS(TypeFichierOuRepertoire, EstUnFichier, Nom, Taille, DateModification)
using TFichierOuRepertoireDynArray = std::vector<TypeFichierOuRepertoire>;

struct TypeDisqueOuPartage {
  String Nom;
  String Chemin;
};
QL_CHAMPS(TypeDisqueOuPartage, Nom, Chemin)
using TDisqueOuPartageDynArray = std::vector<TypeDisqueOuPartage>;

struct TypeInfosServeur {
  String NomUtilisateur;
  String NomDomaine;
  String NomMachineServeur;
  TDisqueOuPartageDynArray DisquesLocaux;
  TDisqueOuPartageDynArray PartagesMemorises;
  // Where the answering program keeps its data on its machine: its root of
  // common data and its instance (empty without one), from which a console
  // names that program's data folders there.
  String DossierDonneesCommunes;
  String Instance;
};
QL_CHAMPS(TypeInfosServeur, NomUtilisateur, NomDomaine, NomMachineServeur, DisquesLocaux, PartagesMemorises,
          DossierDonneesCommunes, Instance)

struct ICallbackInfoServeur : IInterface {
  QL_INTERFACE(ICallbackInfoServeur, IInterface, "{6B0E51D2-4C4B-4A3F-9C61-2F8E0A7D5B11}")
  virtual void Invoke(const TypeInfosServeur& AInfos) = 0;
};
struct ICallbackPartageMemorises : IInterface {
  QL_INTERFACE(ICallbackPartageMemorises, IInterface, "{0F6A2C93-7E15-4B8D-A2C4-93D1E6B7F022}")
  virtual void Invoke(const TDisqueOuPartageDynArray& APartages) = 0;
};
struct ICallbackAccesChemin : IInterface {
  QL_INTERFACE(ICallbackAccesChemin, IInterface, "{5D3C7A18-2B96-4E0F-8C57-A1E4D9B3C633}")
  virtual void Invoke(bool AEstAccessible) = 0;
};
struct ICallbackListeRepertoire : IInterface {
  QL_INTERFACE(ICallbackListeRepertoire, IInterface, "{9A1E4F27-6C08-4D3B-B5E2-7F0C3A8D1E44}")
  virtual void Invoke(const std::vector<String>& ARepertoires) = 0;
};
struct ICallbackListeRepertoiresEtFichiers : IInterface {
  QL_INTERFACE(ICallbackListeRepertoiresEtFichiers, IInterface, "{2C8B6D35-9F41-4A7E-8D03-B6E5F1C2A955}")
  virtual void Invoke(const TFichierOuRepertoireDynArray& AEntrees) = 0;
};
struct ICallbackContenuFichier : IInterface {
  QL_INTERFACE(ICallbackContenuFichier, IInterface, "{E47F0B56-3D2A-4C91-9E68-C0A7B4D3F166}")
  virtual void Invoke(const TBytes& AContenu) = 0;
};

struct ICallbackWorkerServiceSystemeFichiersADistance : IInterface {
  QL_INTERFACE(ICallbackWorkerServiceSystemeFichiersADistance, IInterface, "{DA1A6ECD-9B07-43CF-8BB3-A675001098E1}")
  virtual void GetInfosServeur(ICallbackInfoServeur* ACallback, ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetPartageMemorises(ICallbackPartageMemorises* ACallback, ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                               ICallbackAccesChemin* ACallback, ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetRepertoiresFils(const String& ARepertoirePere, bool AFichiersCaches, ICallbackListeRepertoire* ACallback,
                                  ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetRepertoiresEtFichiers(const String& ARepertoirePere, const std::vector<String>& AFiltres,
                                        bool AFichiersCaches, ICallbackListeRepertoiresEtFichiers* ACallback,
                                        ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void CreerDossier(const String& ADossierPere, const String& ANouveauRepertoire,
                            ICallbackStatutOperation* ACallback) = 0;
  virtual void RenommerDossier(const String& ADossierPere, const String& AAncienNom, const String& ANouveauNom,
                               ICallbackStatutOperation* ACallback) = 0;
  virtual void EditerPartage(const String& ANomPartage, bool APartage, ICallbackStatutOperation* ACallback) = 0;
  virtual void RecupererContenuFichier(const String& AChemin, ICallbackContenuFichier* ACallback,
                                       ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void EnregistrerContenuFichier(const String& AChemin, const TBytes& AContenu,
                                         ICallbackStatutOperation* ACallback) = 0;
};

struct IServiceSystemeFichiersADistance : IInterface {
  QL_INTERFACE(IServiceSystemeFichiersADistance, IInterface, "{A3D3C499-56E2-42F8-83B7-6D1A35AA2205}")
  virtual void EnregistrementCible(const String& ACible, ICallbackWorkerServiceSystemeFichiersADistance* AWorker) = 0;
  virtual void GetInfosServeur(const String& ACible, ICallbackInfoServeur* ACallback,
                               ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetPartageMemorises(const String& ACible, ICallbackPartageMemorises* ACallback,
                                   ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void TestAccesChemin(const String& ACible, const String& AChemin, bool ACheminEstUnFichier,
                               bool AVerifierDroitEcrire, ICallbackAccesChemin* ACallback,
                               ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetRepertoiresFils(const String& ACible, const String& ARepertoirePere, bool AFichiersCaches,
                                  ICallbackListeRepertoire* ACallback, ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void GetRepertoiresEtFichiers(const String& ACible, const String& ARepertoirePere,
                                        const std::vector<String>& AFiltres, bool AFichiersCaches,
                                        ICallbackListeRepertoiresEtFichiers* ACallback,
                                        ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void CreerDossier(const String& ACible, const String& ADossierPere, const String& ANouveauRepertoire,
                            ICallbackStatutOperation* ACallback) = 0;
  virtual void RenommerDossier(const String& ACible, const String& ADossierPere, const String& AAncienNom,
                               const String& ANouveauNom, ICallbackStatutOperation* ACallback) = 0;
  virtual void EditerPartage(const String& ACible, const String& ANomPartage, bool APartage,
                             ICallbackStatutOperation* ACallback) = 0;
  virtual void RecupererContenuFichier(const String& ACible, const String& AChemin, ICallbackContenuFichier* ACallback,
                                       ICallbackStatutOperation* ACallbackAttente) = 0;
  virtual void EnregistrerContenuFichier(const String& ACible, const String& AChemin, const TBytes& AContenu,
                                         ICallbackStatutOperation* ACallback) = 0;
};

// An absolute path made canonical without touching the disk: "." and
// repeated separators dropped, no trailing separator but for the root.
// False for a relative path, a ".." component or a NUL character.
bool NormaliserCheminDistant(const String& AChemin, String& ANormalise);

// Whether the name matches "*" followed by one of the filters, ignoring case.
bool NomCorrespondAuxFiltres(const String& ANom, const std::vector<String>& AFiltres);

// The relay.  Registering a target is for the sessions of servers and
// consoles; the other calls for server administrators.  A target goes with
// the link of the peer that registered it: its worker is released when that
// peer leaves the interlocutor the calls come through.
class TServiceSystemeFichiersADistance
    : public TImplemente<TServiceInvocableAvecSession, IServiceSystemeFichiersADistance> {
  QL_CLASSE(TServiceSystemeFichiersADistance, TServiceInvocableAvecSession)
public:
  // APersistance: with it, the local worker serves the empty target.
  // AInterlocuteur: the interlocutor the calls come through, whose peers'
  // departures drop their targets; nil: targets stay until replaced.
  TServiceSystemeFichiersADistance(TListeProxiesServicesInvocables* AListeProxies,
                                   IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                   IPersistanceParametresApplicatif* APersistance,
                                   int64_t ATailleMaxFichier = TailleMaxFichierDistantParDefaut,
                                   IInterlocuteur* AInterlocuteur = nullptr);
  ~TServiceSystemeFichiersADistance() override;

  void EnregistrementCible(const String& ACible, ICallbackWorkerServiceSystemeFichiersADistance* AWorker) override;
  void GetInfosServeur(const String& ACible, ICallbackInfoServeur* ACallback,
                       ICallbackStatutOperation* ACallbackAttente) override;
  void GetPartageMemorises(const String& ACible, ICallbackPartageMemorises* ACallback,
                           ICallbackStatutOperation* ACallbackAttente) override;
  void TestAccesChemin(const String& ACible, const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                       ICallbackAccesChemin* ACallback, ICallbackStatutOperation* ACallbackAttente) override;
  void GetRepertoiresFils(const String& ACible, const String& ARepertoirePere, bool AFichiersCaches,
                          ICallbackListeRepertoire* ACallback, ICallbackStatutOperation* ACallbackAttente) override;
  void GetRepertoiresEtFichiers(const String& ACible, const String& ARepertoirePere,
                                const std::vector<String>& AFiltres, bool AFichiersCaches,
                                ICallbackListeRepertoiresEtFichiers* ACallback,
                                ICallbackStatutOperation* ACallbackAttente) override;
  void CreerDossier(const String& ACible, const String& ADossierPere, const String& ANouveauRepertoire,
                    ICallbackStatutOperation* ACallback) override;
  void RenommerDossier(const String& ACible, const String& ADossierPere, const String& AAncienNom,
                       const String& ANouveauNom, ICallbackStatutOperation* ACallback) override;
  void EditerPartage(const String& ACible, const String& ANomPartage, bool APartage,
                     ICallbackStatutOperation* ACallback) override;
  void RecupererContenuFichier(const String& ACible, const String& AChemin, ICallbackContenuFichier* ACallback,
                               ICallbackStatutOperation* ACallbackAttente) override;
  void EnregistrerContenuFichier(const String& ACible, const String& AChemin, const TBytes& AContenu,
                                 ICallbackStatutOperation* ACallback) override;

  // The targets registered by the peer of that identifier go.
  void OublierCiblesPair(const TGUID& AIdPair);
  // The names of the registered targets (the local one is "").
  std::vector<String> Cibles();

protected:
  void DeclarerProxies() override;

private:
  struct TCible {
    TRef<ICallbackWorkerServiceSystemeFichiersADistance> Worker;
    TGUID Session;  // the session that registered it (none for the local one)
    TGUID Pair;     // the peer whose link carries it (none for the local one)
  };
  // The target's worker for a server administrator's call; nil after
  // "Cible manquante" was told to AStatut.
  TRef<ICallbackWorkerServiceSystemeFichiersADistance> Worker(const String& ACible, ICallbackStatutOperation* AStatut);

  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IAbonneInterlocuteur> FAbonne;
  // The peers' departures are told on the communication thread.
  std::mutex FVerrou;
  std::map<String, TCible> FCibles;
};

// The worker of the controller's own machine.
class TCallbackWorkerServiceSystemeFichiersADistance
    : public TImplemente<TObjetInterfacable, ICallbackWorkerServiceSystemeFichiersADistance> {
  QL_CLASSE(TCallbackWorkerServiceSystemeFichiersADistance, TObjetInterfacable)
public:
  explicit TCallbackWorkerServiceSystemeFichiersADistance(IPersistanceParametresApplicatif* APersistance,
                                                          int64_t ATailleMaxFichier = TailleMaxFichierDistantParDefaut);

  void GetInfosServeur(ICallbackInfoServeur* ACallback, ICallbackStatutOperation* ACallbackAttente) override;
  void GetPartageMemorises(ICallbackPartageMemorises* ACallback, ICallbackStatutOperation* ACallbackAttente) override;
  void TestAccesChemin(const String& AChemin, bool ACheminEstUnFichier, bool AVerifierDroitEcrire,
                       ICallbackAccesChemin* ACallback, ICallbackStatutOperation* ACallbackAttente) override;
  void GetRepertoiresFils(const String& ARepertoirePere, bool AFichiersCaches, ICallbackListeRepertoire* ACallback,
                          ICallbackStatutOperation* ACallbackAttente) override;
  void GetRepertoiresEtFichiers(const String& ARepertoirePere, const std::vector<String>& AFiltres,
                                bool AFichiersCaches, ICallbackListeRepertoiresEtFichiers* ACallback,
                                ICallbackStatutOperation* ACallbackAttente) override;
  void CreerDossier(const String& ADossierPere, const String& ANouveauRepertoire,
                    ICallbackStatutOperation* ACallback) override;
  void RenommerDossier(const String& ADossierPere, const String& AAncienNom, const String& ANouveauNom,
                       ICallbackStatutOperation* ACallback) override;
  void EditerPartage(const String& ANomPartage, bool APartage, ICallbackStatutOperation* ACallback) override;
  void RecupererContenuFichier(const String& AChemin, ICallbackContenuFichier* ACallback,
                               ICallbackStatutOperation* ACallbackAttente) override;
  void EnregistrerContenuFichier(const String& AChemin, const TBytes& AContenu,
                                 ICallbackStatutOperation* ACallback) override;

  TDisqueOuPartageDynArray PartagesMemorises();

private:
  TRef<IPersistanceParametresApplicatif> FPersistance;
  int64_t FTailleMaxFichier;
};

// A slow operation of the local worker: its work runs on a thread of its own,
// its end (the callbacks) on the main thread once the thread has ended.  The
// work's exception, if any, goes to the status callback.
class TServiceSystemeFichiers : public TServiceTraitementLongBloquantThreadSecondaire {
  QL_CLASSE(TServiceSystemeFichiers, TServiceTraitementLongBloquantThreadSecondaire)
public:
  TServiceSystemeFichiers(ICallbackStatutOperation* AStatut, std::function<void()> ATravail,
                          std::function<void()> AFin);
  // Starts the thread and watches its end.
  static void Lancer(ICallbackStatutOperation* AStatut, std::function<void()> ATravail, std::function<void()> AFin);

protected:
  void TraitementFin() override;

private:
  TRef<ICallbackStatutOperation> FStatut;
  std::function<void()> FFin;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(ICallbackInfoServeur, (Invoke, AInfos))
QL_SERVICE_INVOCABLE(ICallbackPartageMemorises, (Invoke, APartages))
QL_SERVICE_INVOCABLE(ICallbackAccesChemin, (Invoke, AEstAccessible))
QL_SERVICE_INVOCABLE(ICallbackListeRepertoire, (Invoke, ARepertoires))
QL_SERVICE_INVOCABLE(ICallbackListeRepertoiresEtFichiers, (Invoke, AEntrees))
QL_SERVICE_INVOCABLE(ICallbackContenuFichier, (Invoke, AContenu))
QL_SERVICE_INVOCABLE(ICallbackWorkerServiceSystemeFichiersADistance, (GetInfosServeur, ACallback, ACallbackAttente),
                     (GetPartageMemorises, ACallback, ACallbackAttente),
                     (TestAccesChemin, AChemin, ACheminEstUnFichier, AVerifierDroitEcrire, ACallback, ACallbackAttente),
                     (GetRepertoiresFils, ARepertoirePere, AFichiersCaches, ACallback, ACallbackAttente),
                     (GetRepertoiresEtFichiers, ARepertoirePere, AFiltres, AFichiersCaches, ACallback, ACallbackAttente),
                     (CreerDossier, ADossierPere, ANouveauRepertoire, ACallback),
                     (RenommerDossier, ADossierPere, AAncienNom, ANouveauNom, ACallback),
                     (EditerPartage, ANomPartage, APartage, ACallback),
                     (RecupererContenuFichier, AChemin, ACallback, ACallbackAttente),
                     (EnregistrerContenuFichier, AChemin, AContenu, ACallback))
QL_SERVICE_INVOCABLE(IServiceSystemeFichiersADistance, (EnregistrementCible, ACible, AWorker),
                     (GetInfosServeur, ACible, ACallback, ACallbackAttente),
                     (GetPartageMemorises, ACible, ACallback, ACallbackAttente),
                     (TestAccesChemin, ACible, AChemin, ACheminEstUnFichier, AVerifierDroitEcrire, ACallback,
                      ACallbackAttente),
                     (GetRepertoiresFils, ACible, ARepertoirePere, AFichiersCaches, ACallback, ACallbackAttente),
                     (GetRepertoiresEtFichiers, ACible, ARepertoirePere, AFiltres, AFichiersCaches, ACallback,
                      ACallbackAttente),
                     (CreerDossier, ACible, ADossierPere, ANouveauRepertoire, ACallback),
                     (RenommerDossier, ACible, ADossierPere, AAncienNom, ANouveauNom, ACallback),
                     (EditerPartage, ACible, ANomPartage, APartage, ACallback),
                     (RecupererContenuFichier, ACible, AChemin, ACallback, ACallbackAttente),
                     (EnregistrerContenuFichier, ACible, AChemin, AContenu, ACallback))
} // namespace Quorlin

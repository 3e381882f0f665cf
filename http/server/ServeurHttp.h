// The spine of the HTTP(S) server: a few I/O threads per site (one per core
// up to four, each connection on one of them) read requests and send
// responses; every request is processed on the main thread, in an
// idle-time step, one at a time, save those the server answers on the I/O
// thread itself (TServeurHttp::RepondreSurThreadReseau: requests that touch
// nothing the main thread owns, answered on any I/O thread at once).  The two sides meet through two queues
// guarded by one mutex.  A body that its handler reads and checks before
// its step (TPreparationCorpsHttp) goes through a worker on its way to the
// main thread, so that a large one holds up no other request.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/QLThread.h"
#include "platform/http/ServeurHttpPlateforme.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace Quorlin {

struct ICertificat;
class TEchangeServeurHttp;
class TSequenceurServeurHttp;

QL_RESSOURCE(ServeurHttp, RS_ErreurServeurHttp_DSS, u"Erreur du serveur HTTP : %1:s.")
QL_RESSOURCE(ServeurHttp, RS_RaisonsPossibles_S,
             u"Les raisons possibles sont :\r\n- Le préfixe d'URL %s n'est pas réservé ou vous n'avez pas les droits "
             u"nécessaires\r\n- Une autre application écoute actuellement sur la même adresse")
QL_RESSOURCE(ServeurHttp, RS_EchecDemarrage, u"Échec du démarrage du serveur HTTP.")
QL_RESSOURCE(ServeurHttp, RS_PortPrivilegieSansReservation_DDS,
             u"Le compte du programme ne peut pas écouter sur le port %0:d (préfixe d'URL %2:s) : les ports "
             u"inférieurs à %1:d sont réservés aux comptes privilégiés, et aucune réservation d'URL ne lui ouvre ce "
             u"préfixe.  Choisissez un port à partir de %1:d, ou donnez au programme le droit "
             u"CAP_NET_BIND_SERVICE (AmbientCapabilities de son unité systemd).")
QL_RESSOURCE(ServeurHttp, RS_PrefixeInvalide_S, u"Le préfixe d'URL \"%s\" est invalide.")
QL_RESSOURCE(ServeurHttp, RS_CertificatHttpsSansClePrivee, u"Le certificat du serveur HTTPS n'a pas de clé privée.")

struct IFabriqueEchangesServeurHttp : IInterface {
  QL_INTERFACE(IFabriqueEchangesServeurHttp, IInterface, "{A3E51C07-2D94-4F6B-8C1A-95B7E0D34F28}")
  virtual TEchangeServeurHttp* CreerEchange() = 0;
  virtual void LibererEchange(TEchangeServeurHttp* AEchange) = 0;
};

struct IAbonneSequenceurServeurHttp : IInterface {
  QL_INTERFACE(IAbonneSequenceurServeurHttp, IInterface, "{4B8D2E96-71C3-4A05-BF3E-6A1C9D58E072}")
  virtual void TraiterFinInitialisation() = 0;
  virtual void TraiterTrace(const String& ATexte) = 0;
  virtual void TraiterErreur(const String& ATexte) = 0;
};

struct IAbonneServeurHttp : IAbonneSequenceurServeurHttp {
  QL_INTERFACE(IAbonneServeurHttp, IAbonneSequenceurServeurHttp, "{D92F6A13-8E57-4C0B-A4D6-1F3B7C95E820}")
  virtual void TraiterArret(int32_t AProfondeur) = 0;
};

// The I/O thread's side: hands a step of an exchange to the main thread.
struct IGestionOverlappedServeurHttp : IInterface {
  QL_INTERFACE(IGestionOverlappedServeurHttp, IInterface, "{17C4E8A2-3F6D-4B91-9D2E-B5A08C7F3E64}")
  // True when the step may be completed at once.
  virtual bool TraiterEntetesRequete(TEchangeServeurHttp* AEchange) = 0;
  virtual bool TraiterCorpsRequete(TEchangeServeurHttp* AEchange) = 0;
  virtual void AnnulerTraitementsEnCours() = 0;
};

struct IGestionServeurHttp : IInterface {
  QL_INTERFACE(IGestionServeurHttp, IInterface, "{E65A1B39-C7D2-4E84-8F03-2A9C6B1D57F0}")
  virtual void TraiterEntetesRequete(TEchangeServeurHttp* AEchange) = 0;
  virtual void TraiterCorpsRequete(TEchangeServeurHttp* AEchange) = 0;
  virtual void AnnulerTraitementsEnCours() = 0;
};

// Notices from the I/O thread to the subscribers.
class TParamAbonneSequenceurServeurHttp : public TObjetEmpilable {
  QL_CLASSE(TParamAbonneSequenceurServeurHttp, TObjetEmpilable)
public:
  virtual void InvoquerAbonne(IAbonneSequenceurServeurHttp* AAbonne) = 0;
};

// Processing requests from the I/O thread to the main thread.
class TParamGestionServeurHttp : public TObjetEmpilable {
  QL_CLASSE(TParamGestionServeurHttp, TObjetEmpilable)
public:
  virtual bool InvoquerGestion(IGestionServeurHttp* AGestion) = 0;
  // Resumes the exchange on the I/O thread.
  virtual void Completer() {}
  virtual void NotifierAnnulation() { Completer(); }
  virtual TEchangeServeurHttp* Echange() const { return nullptr; }
};

// A URL prefix "scheme://host:port/path/" read into its parts.
struct TypePrefixeUrlHttp {
  bool Https = false;
  std::string Hote;
  uint16_t Port = 0;
  String Chemin;
  // False when the text is not such a prefix.
  static bool Lire(StringView APrefixe, TypePrefixeUrlHttp& AResultat);
};

class TServeurHttp;

class TThreadServeurHttp : public TQLThread {
  QL_CLASSE(TThreadServeurHttp, TQLThread)
public:
  // AServeur: asked first, on the I/O thread, whether it answers a request
  // there; none sends every request to the main thread.
  TThreadServeurHttp(IReveilThread* AReveil, const String& AUrl, const TConfigServeurHttpPlateforme& AConfig,
                     IFabriqueEchangesServeurHttp* AFabrique, TServeurHttp* AServeur = nullptr);
  ~TThreadServeurHttp() override;

  // One wake-up of the main thread until it takes the queues.
  void AjouterNotification(TParamAbonneSequenceurServeurHttp* ANotification, bool AReveiller = true);
  void AjouterTraitement(TParamGestionServeurHttp* ATraitement);
  // A step whose exchange has a body to prepare: a worker prepares it,
  // then queues the step as AjouterTraitement does.
  void AjouterPreparation(TParamGestionServeurHttp* ATraitement);
  void RecupererParamPourService(TPileObjetsEmpilables& ANotifications, TPileObjetsEmpilables& ATraitements);
  void DemanderArret();
  uint16_t PortEcoute() const;

protected:
  void Execute() override;

private:
  IReveilThread* FReveil;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileNotifications;
  TPileObjetsEmpilables FPileTraitements;
  bool FReveilDemande = false;
  // Notices waiting for the main thread: the traces of the answers given
  // on the I/O thread wake it once they are that many.
  static constexpr size_t NbMaxNotificationsEnAttente = 1024;
  size_t FNbNotifications = 0;
  TRef<IAbonneSequenceurServeurHttp> FProxyAbonne;
  TRef<IGestionOverlappedServeurHttp> FProxyGestion;
  std::unique_ptr<TSequenceurServeurHttp> FSequenceur;

  class TOuvrierServeurHttp;
  friend class TOuvrierServeurHttp;
  // Waits for a step to prepare; nil once the workers are to stop.
  // ALibere: the worker is done with its last one.
  TParamGestionServeurHttp* PreparationSuivante(bool ALibere);
  void ArreterOuvriers();
  // Started as steps come, up to a few (fewer than the process's cores).
  std::mutex FVerrouPreparations;
  std::condition_variable FPreparationsEnAttente;
  std::deque<TParamGestionServeurHttp*> FPreparations;
  std::vector<std::unique_ptr<TOuvrierServeurHttp>> FOuvriers;
  size_t FOuvriersLibres = 0;
  bool FArretOuvriers = false;
  const size_t FMaxOuvriers;
};

class TSequenceurServeurHttp : public IHoteServeurHttpPlateforme {
public:
  TSequenceurServeurHttp(const String& APrefixeUrl, const TConfigServeurHttpPlateforme& AConfig,
                         IFabriqueEchangesServeurHttp* AFabrique, IAbonneSequenceurServeurHttp* AAbonne,
                         IGestionOverlappedServeurHttp* AGestion);
  ~TSequenceurServeurHttp() override;

  // False when the server could not listen (the error went to the subscriber).
  bool Initialiser();
  void Boucler();
  void Finaliser();
  // Any thread.
  void DemanderArret();
  // Any thread: the main thread is done with the exchange's current step.
  void Signaler(TEchangeServeurHttp* AEchange);
  uint16_t PortEcoute() const { return FServeur.PortEcoute(); }

  // IHoteServeurHttpPlateforme, I/O thread
  TEchangeHttpPlateforme* CreerEchange() override;
  void LibererEchange(TEchangeHttpPlateforme* AEchange) override;
  void EntetesRecus(TEchangeHttpPlateforme* AEchange) override;
  void CorpsRecu(TEchangeHttpPlateforme* AEchange) override;
  void EchangeAbandonne(TEchangeHttpPlateforme* AEchange) override;
  void ReponseEnvoyee(TEchangeHttpPlateforme* AEchange, int32_t ACode, uint64_t AOctets) override;
  void Tracer(const std::string& ATexte) override;
  void TracerTexte(const String& ATexte);

  static String TexteErreur(int32_t ACode, const String& AMessage, const String& AAppel);

private:
  String FPrefixeUrl;
  IFabriqueEchangesServeurHttp* FFabriqueEchanges;
  IAbonneSequenceurServeurHttp* FAbonne;
  IGestionOverlappedServeurHttp* FGestion;
  // The exchanges of every I/O thread.
  std::mutex FVerrouEchanges;
  std::set<TEchangeServeurHttp*> FListeEchanges;
  TServeurHttpPlateforme FServeur;
};

class TServeurHttp
    : public TImplemente<TObjetInterfacable, IGestionServeurHttp, IFabriqueEchangesServeurHttp, IServiceQuorlin> {
  QL_CLASSE(TServeurHttp, TObjetInterfacable)
public:
  // AAttente: the wait service; the extension dictionary's when none.
  TServeurHttp(const String& AUrl, const String& ANomServeur, IAttente* AAttente = nullptr);
  ~TServeurHttp() override;
  void AfterConstruction() override;
  // Stops the server and leaves the idle-time services; the last reference
  // then frees it.
  void Fermer();

  void SetUrl(const String& AUrl);
  const String& GetUrl() const { return FUrl; }
  const String& GetNomServeur() const { return FNomServeur; }
  // Limits, time-outs and TLS material of the listener; read at each start.
  TConfigServeurHttpPlateforme& Config() { return FConfig; }
  // The certificate of an https prefix, with its private key, as the
  // certificate stores give it.
  void SetCertificat(ICertificat* ACertificat);
  // The port bound by the running server (for a prefix with port 0).
  uint16_t PortEcoute() const;

  // IServiceQuorlin
  bool GetActif() override { return FThread != nullptr; }
  // Synchronous: returns once the start is confirmed or failed (raises then),
  // or once the stop is complete.
  void SetActif(bool AActif) override;
  bool Executer() override { return Traiter(); }
  bool EntrerInvocation() override { return Entrer(); }
  void SortirInvocation() override { Sortir(); }

  bool Traiter();
  bool Entrer() {
    ++FNiveauTraitement;
    return true;
  }
  void Sortir() { --FNiveauTraitement; }

  void Abonner(IAbonneServeurHttp* AAbonne);
  void Desabonner(IAbonneServeurHttp* AAbonne);

  // IFabriqueEchangesServeurHttp
  TEchangeServeurHttp* CreerEchange() override { return CreerEchangeServeur(); }
  void LibererEchange(TEchangeServeurHttp* AEchange) override { LibererEchangeServeur(AEchange); }
  // IGestionServeurHttp
  void TraiterEntetesRequete(TEchangeServeurHttp* AEchange) override { TraiterEntetes(AEchange); }
  void TraiterCorpsRequete(TEchangeServeurHttp* AEchange) override { TraiterCorps(AEchange); }
  void AnnulerTraitementsEnCours() override;

  // On an I/O thread (any of them, several at once), a request's headers
  // read: true when it was answered there, its response complete, without the main thread; false sends it
  // to the main thread as any other.
  virtual bool RepondreSurThreadReseau(TEchangeServeurHttp*) { return false; }

protected:
  // Ends the I/O thread, the queued steps with it; for the destructors of
  // servers that answer on that thread, before their own parts go.
  void ArreterThread();
  virtual TEchangeServeurHttp* CreerEchangeServeur();
  virtual void LibererEchangeServeur(TEchangeServeurHttp* AEchange);
  virtual void TraiterEntetes(TEchangeServeurHttp*) {}
  virtual void TraiterCorps(TEchangeServeurHttp* AEchange) = 0;

  template <class F> void PourChaqueAbonne(F AAction) {
    const std::vector<TRef<IAbonneServeurHttp>> abonnes = FAbonnes;
    for (const auto& a : abonnes) AAction(a.Get());
  }

private:
  std::unique_ptr<TThreadServeurHttp> FThread;
  TRef<IAttente> FAttente;
  TPileObjetsEmpilables FPileNotifications;
  TPileObjetsEmpilables FPileTraitements;
  std::vector<TRef<IAbonneServeurHttp>> FAbonnes;
  int32_t FNiveauTraitement = 0;
  String FNomServeur;
  String FUrl;
  TConfigServeurHttpPlateforme FConfig;
  bool FInscrit = false;
};

// Waits for the end of a start or a stop.
class TConditionAttenteActivationServeurHttp
    : public TImplemente<TObjetInterfacable, IAbonneServeurHttp, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteActivationServeurHttp, TObjetInterfacable)
public:
  explicit TConditionAttenteActivationServeurHttp(bool AActivation) : FActivation(AActivation) {}
  void TraiterFinInitialisation() override;
  void TraiterTrace(const String&) override {}
  void TraiterErreur(const String& ATexte) override;
  void TraiterArret(int32_t AProfondeur) override;
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;
  // Raises the recorded errors of a failed start.
  void VerifierErreur();

private:
  void AjouterMessage(const String& ATexte);

  bool FTerminee = false;
  bool FActivation;
  bool FEnErreur = false;
  String FMessage;
};

} // namespace Quorlin

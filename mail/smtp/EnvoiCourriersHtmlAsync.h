// Batches of HTML mails sent in the background: the caller gets an
// identifier at once, a thread sends the batches one after the other, each
// with the parameters it came with, and the results come back through an
// idle-time service of the main thread, to be journalled and asked for once.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/I_Attente.h"
#include "foundation/QLThread.h"
#include "foundation/Temps.h"
#include "mail/smtp/EnvoiCourriersHtml.h"

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

namespace Quorlin {

struct ICustomJournal;

QL_RESSOURCE(EnvoiCourriersHtmlAsync, RS_EMailsPerdusArret_D,
             u"%d e-mails n'ont pas pu être envoyés car la tâche d'envoi en arrière plan s'est arrêtée")
QL_RESSOURCE(EnvoiCourriersHtmlAsync, RS_StatutEnvoi_SS, u"Statut %s (%s)")
QL_RESSOURCE(EnvoiCourriersHtmlAsync, RS_ErreurEnvoi_S, u"Erreur : %s")
QL_RESSOURCE(EnvoiCourriersHtmlAsync, RS_EnvoiInconnu_S, u"Aucun envoi d'e-mails n'a l'identifiant %s.")

struct TypeResultatEnvoiCourrier {
  TRef<IResultat> Resultat;
  String IdentifiantEnvoi;
};

struct IGestionnaireEnvoiCourriersHtmlAsync : IInterface {
  QL_INTERFACE(IGestionnaireEnvoiCourriersHtmlAsync, IInterface, "{77F479E6-94ED-4E98-9610-589C5EA30EE1}")
  // Takes the batch over (ACourriers is emptied) and answers its identifier;
  // incomplete parameters raise and leave the batch with the caller.
  virtual void Envoyer(String& AIdentifiant, std::unique_ptr<TEnvoiCourriersHtml>& ACourriers,
                       const TypeParametresEmail& AParametres) = 0;
  // False while the send waits; once its result is given it is forgotten:
  // an identifier unknown, already read or purged raises.
  virtual bool GetResultat(const String& AIdentifiant, String& AStatut, bool& AEchec, String& AErreur) = 0;
};

// Sends the queued batches, each with its own parameters.
class TThreadEnvoiCourriersHtml : public TQLThread {
  QL_CLASSE(TThreadEnvoiCourriersHtml, TQLThread)
public:
  // AReveil (may be nil) is woken when a result is ready.
  explicit TThreadEnvoiCourriersHtml(IReveilThread* AReveil);

  void AjouterATraiter(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, const TypeParametresEmail& AParametres);
  std::vector<TypeResultatEnvoiCourrier> RecupererResultats();
  void DemanderArret();

protected:
  void Execute() override;

private:
  struct TEnvoi {
    std::unique_ptr<TEnvoiCourriersHtml> Courriers;
    TypeParametresEmail Parametres;
  };
  void AjouterResultat(IResultat* AResultat, const String& AIdentifiant);

  std::mutex FSectionCritique;
  std::condition_variable FEvenement;
  bool FSignale = false;
  bool FArretDemande = false;
  std::deque<TEnvoi> FEnvois;
  std::vector<TypeResultatEnvoiCourrier> FResultats;
  TRef<IReveilThread> FReveil;
};

class TGestionnaireEnvoiCourriersHtmlAsync;

struct IServiceEnvoiCourriersHtmlAsync : IServiceQuorlin {
  QL_INTERFACE(IServiceEnvoiCourriersHtmlAsync, IServiceQuorlin, "{9020B79E-B57F-47F3-B362-E6379C791ADC}")
  virtual void AjouterEnvoi(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, const TypeParametresEmail& AParametres) = 0;
};

// Holds the thread while active; at idle time hands its results to the
// manager.
class TServiceEnvoiCourriersHtmlAsync : public TImplemente<TObjetInterfacable, IServiceEnvoiCourriersHtmlAsync> {
  QL_CLASSE(TServiceEnvoiCourriersHtmlAsync, TObjetInterfacable)
public:
  TServiceEnvoiCourriersHtmlAsync(TGestionnaireEnvoiCourriersHtmlAsync* AGestionnaire, IReveilThread* AReveil);
  ~TServiceEnvoiCourriersHtmlAsync() override;

  bool GetActif() override;
  // Deactivating stops the thread, waits for it and hands over what it left.
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool EntrerInvocation() override {
    if (FCompteurEntree != 0) return false;
    ++FCompteurEntree;
    return true;
  }
  void SortirInvocation() override { --FCompteurEntree; }
  void AjouterEnvoi(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, const TypeParametresEmail& AParametres) override;

  // The manager goes first: no result is handed over any more.
  void OublierGestionnaire() { FGestionnaire = nullptr; }

private:
  void TraiterResultats(std::unique_ptr<TThreadEnvoiCourriersHtml>& AThread);

  std::mutex FVerrouThread;
  std::unique_ptr<TThreadEnvoiCourriersHtml> FThread;
  TGestionnaireEnvoiCourriersHtmlAsync* FGestionnaire;  // owns this service
  TRef<IReveilThread> FReveil;
  int32_t FCompteurEntree = 0;
};

class TGestionnaireEnvoiCourriersHtmlAsync
    : public TImplemente<TObjetInterfacable, IGestionnaireEnvoiCourriersHtmlAsync> {
  QL_CLASSE(TGestionnaireEnvoiCourriersHtmlAsync, TObjetInterfacable)
public:
  // The service is registered at idle time and its thread started.
  // AJournal (may be nil): the daily mail journal.
  TGestionnaireEnvoiCourriersHtmlAsync(ICustomJournal* AJournal, IReveilThread* AReveil = nullptr,
                                       TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionnaireEnvoiCourriersHtmlAsync() override;

  void Envoyer(String& AIdentifiant, std::unique_ptr<TEnvoiCourriersHtml>& ACourriers,
               const TypeParametresEmail& AParametres) override;
  bool GetResultat(const String& AIdentifiant, String& AStatut, bool& AEchec, String& AErreur) override;

  // Main thread: keeps the result and journals it.
  void TraiterResultat(const TypeResultatEnvoiCourrier& AResultat);
  // Stops the thread and hands over what it left (the stop of the server).
  void Arreter();

  static constexpr int64_t KDureeConservationMs = 3 * 3600000;

private:
  struct TypeResultatEnvoiMail_ {
    int64_t DateEnvoi = 0;  // tick of the arrival; 0 while waiting
    TRef<IResultat> Resultat;
  };
  int64_t Maintenant() const { return FHorloge ? FHorloge() : TickCountMs(); }
  // Under FVerrou: results older than 3 h; waiting sends stay.
  void Purger();

  TRef<TServiceEnvoiCourriersHtmlAsync> FService;
  std::mutex FVerrou;
  std::map<String, TypeResultatEnvoiMail_> FResultats;
  TRef<ICustomJournal> FJournal;
  TypeHorlogeTicks FHorloge;
};

} // namespace Quorlin

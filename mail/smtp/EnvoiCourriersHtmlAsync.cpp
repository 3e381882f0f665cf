/*
 * Queues batches of mails, sends them on a worker thread and brings their results back to the
 * thread that runs the service. A batch goes from the manager's Envoyer through the service into
 * the worker's queue; its result waits in the worker until Executer or a stop collects it and
 * passes it to TraiterResultat, where GetResultat can find it. The identifier stored in the batch
 * links the two directions. Worker queues, thread pointer and result map each have their own
 * mutex, and results are delivered with the first two released, so the manager's lock is not taken
 * inside them.
 */
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"

#include "application/NotifieursServeur.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Guid.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

// -- TThreadEnvoiCourriersHtml -------------------------------------------------

TThreadEnvoiCourriersHtml::TThreadEnvoiCourriersHtml(IReveilThread* AReveil)
    : TQLThread(nullptr, false), FReveil(AReveil) {}

void TThreadEnvoiCourriersHtml::AjouterATraiter(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers,
                                                const TypeParametresEmail& AParametres) {
  {
    // The flag is set under the same lock as the queue, so the worker cannot swap the queue and
    // then miss this batch. ACourriers is null afterwards.
    std::lock_guard verrou(FSectionCritique);
    FEnvois.push_back({std::move(ACourriers), AParametres});
    FSignale = true;
  }
  FEvenement.notify_one();
}

std::vector<TypeResultatEnvoiCourrier> TThreadEnvoiCourriersHtml::RecupererResultats() {
  std::lock_guard verrou(FSectionCritique);
  // Swapping in an empty vector gives each result to one caller only, even if a stop and an idle
  // pass both collect.
  return std::exchange(FResultats, {});
}

// Does not wait: a batch being sent is finished first, so the caller must still use WaitFor before
// destroying the thread.
void TThreadEnvoiCourriersHtml::DemanderArret() {
  {
    std::lock_guard verrou(FSectionCritique);
    FArretDemande = true;
    FSignale = true;
  }
  FEvenement.notify_one();
}

void TThreadEnvoiCourriersHtml::AjouterResultat(IResultat* AResultat, const String& AIdentifiant) {
  {
    std::lock_guard verrou(FSectionCritique);
    FResultats.push_back({TRef<IResultat>(AResultat), AIdentifiant});
  }
  // Called after the lock is released, so a thread woken at once can enter RecupererResultats
  // without blocking on this one.
  if (FReveil) FReveil->Reveiller();
}

void TThreadEnvoiCourriersHtml::Execute() {
  // Kept outside the loop because batches may be dropped in one round and reported in the next.
  int64_t courriersPerdus = 0;
  bool arret = false;
  while (!arret) {
    std::deque<TEnvoi> envois;
    {
      std::unique_lock verrou(FSectionCritique);
      // The predicate covers spurious wake-ups and a notification sent before the thread began to
      // wait, such as a batch queued while another was being sent.
      FEvenement.wait(verrou, [this] { return FSignale; });
      FSignale = false;
      arret = FArretDemande;
      // Takes the whole queue in one go, so sending runs without the lock and callers can go on
      // adding batches.
      envois.swap(FEnvois);
    }
    for (TEnvoi& envoi : envois) {
      bool arretDemande;
      {
        std::lock_guard verrou(FSectionCritique);
        // Read again before each batch, since arret only reflects the start of the round. With
        // batches of 2, 5 and 4 mails and a stop during the first, that one is completed and 5 + 4
        // = 9 mails are counted as lost. The stop also left FSignale set, so the next wait returns
        // at once, arret becomes true and the 9 are reported.
        arretDemande = FArretDemande;
      }
      if (arretDemande) {
        courriersPerdus += envoi.Courriers->NombreCourriersHtml();
      } else {
        TRef<IResultat> resultat;
        // An exception becomes the batch's error result, so one failed batch neither ends the
        // thread nor holds up those behind it.
        try {
          resultat = envoi.Courriers->EnvoyerTout(envoi.Parametres, false, nullptr, false, nullptr);
        } catch (const std::exception& e) {
          resultat = TRef<IResultat>(CreerErreur(MessageException(e)).Get());
        }
        AjouterResultat(resultat.Get(), envoi.Courriers->IdentifiantEnvoi);
      }
      // Frees the mails before the next batch is sent instead of keeping the whole round in
      // memory. The identifier has to be read before this.
      envoi.Courriers.reset();
    }
    // Reached with arret true only in the last round, so the losses give a single result, and none
    // when nothing was dropped.
    if (arret && courriersPerdus > 0)
      AjouterResultat(CreerErreur(Format(Res(RS_EMailsPerdusArret_D), {courriersPerdus})).Get(), String());
  }
}

// -- TServiceEnvoiCourriersHtmlAsync -------------------------------------------

TServiceEnvoiCourriersHtmlAsync::TServiceEnvoiCourriersHtmlAsync(TGestionnaireEnvoiCourriersHtmlAsync* AGestionnaire,
                                                                 IReveilThread* AReveil)
    : FGestionnaire(AGestionnaire), FReveil(AReveil) {}

// Joins the worker before the members it depends on go away.
TServiceEnvoiCourriersHtmlAsync::~TServiceEnvoiCourriersHtmlAsync() { SetActif(false); }

bool TServiceEnvoiCourriersHtmlAsync::GetActif() {
  std::lock_guard verrou(FVerrouThread);
  return FThread != nullptr;
}

void TServiceEnvoiCourriersHtmlAsync::SetActif(bool AActif) {
  std::unique_ptr<TThreadEnvoiCourriersHtml> arrete;
  {
    std::lock_guard verrou(FVerrouThread);
    // Besides making repeated calls harmless, this guarantees that FThread is not null when the
    // stopping path moves it out.
    if (AActif == (FThread != nullptr)) return;
    if (AActif) {
      FThread = std::make_unique<TThreadEnvoiCourriersHtml>(FReveil.Get());
      FThread->Start();
      return;
    }
    // Moving the thread out under the lock makes the service inactive at once, and the long wait
    // below then blocks neither GetActif nor Executer.
    arrete = std::move(FThread);
  }
  arrete->DemanderArret();
  arrete->WaitFor();
  // Must follow WaitFor: the worker may add results until Execute returns, including the count of
  // lost mails.
  TraiterResultats(arrete);
}

void TServiceEnvoiCourriersHtmlAsync::TraiterResultats(std::unique_ptr<TThreadEnvoiCourriersHtml>& AThread) {
  for (const TypeResultatEnvoiCourrier& r : AThread->RecupererResultats())
    if (FGestionnaire) FGestionnaire->TraiterResultat(r);
}

bool TServiceEnvoiCourriersHtmlAsync::Executer() {
  std::vector<TypeResultatEnvoiCourrier> resultats;
  {
    std::lock_guard verrou(FVerrouThread);
    if (FThread) resultats = FThread->RecupererResultats();
  }
  for (const TypeResultatEnvoiCourrier& r : resultats)
    if (FGestionnaire) FGestionnaire->TraiterResultat(r);
  return true;
}

void TServiceEnvoiCourriersHtmlAsync::AjouterEnvoi(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers,
                                                   const TypeParametresEmail& AParametres) {
  // Held until the batch is queued, so SetActif cannot take the thread away between the test and
  // the call. A service that was stopped gets a new thread here.
  std::lock_guard verrou(FVerrouThread);
  if (!FThread) {
    FThread = std::make_unique<TThreadEnvoiCourriersHtml>(FReveil.Get());
    FThread->Start();
  }
  FThread->AjouterATraiter(ACourriers, AParametres);
}

// -- TGestionnaireEnvoiCourriersHtmlAsync --------------------------------------

TGestionnaireEnvoiCourriersHtmlAsync::TGestionnaireEnvoiCourriersHtmlAsync(ICustomJournal* AJournal,
                                                                           IReveilThread* AReveil,
                                                                           TypeHorlogeTicks AHorloge)
    : FService(Nouveau<TServiceEnvoiCourriersHtmlAsync>(this, AReveil)), FJournal(AJournal), FHorloge(AHorloge) {
  if (FJournal) FJournal->SetActif(true);
  TServicesApplication::Ajouter(FService.Get(), TypeDeclenchementServiceQuorlin::dsiIdle,
                                TypePrioriteServiceQuorlin::psiIndifferent, true);
}

TGestionnaireEnvoiCourriersHtmlAsync::~TGestionnaireEnvoiCourriersHtmlAsync() {
  // The order matters: no more idle calls, then the last results delivered while the manager can
  // still take them, then its pointer cleared in case another reference keeps the service alive.
  TServicesApplication::Enlever(FService.Get());
  Arreter();
  FService->OublierGestionnaire();
}

void TGestionnaireEnvoiCourriersHtmlAsync::Arreter() { FService->SetActif(false); }

void TGestionnaireEnvoiCourriersHtmlAsync::Envoyer(String& AIdentifiant,
                                                   std::unique_ptr<TEnvoiCourriersHtml>& ACourriers,
                                                   const TypeParametresEmail& AParametres) {
  // Checked before anything is changed, so a refusal registers no identifier and leaves the batch
  // untouched.
  AParametres.VerifierParametresComplets();
  const String identifiant = TGUID::Nouveau().EnChaine();
  ACourriers->IdentifiantEnvoi = identifiant;
  {
    // Recorded before the thread can answer, so that the result finds it.
    std::lock_guard verrou(FVerrou);
    Purger();
    FResultats[identifiant] = TypeResultatEnvoiMail_{};
  }
  FService->AjouterEnvoi(ACourriers, AParametres);
  AIdentifiant = identifiant;
}

void TGestionnaireEnvoiCourriersHtmlAsync::Purger() {
  const int64_t maintenant = Maintenant();
  for (auto it = FResultats.begin(); it != FResultats.end();) {
    // The age counts from the arrival of the result, not from the request. The limit is 10800000
    // ms: a result that arrived at tick 1000000 goes at the first Envoyer from tick 11800000 on.
    if (it->second.Resultat && maintenant - it->second.DateEnvoi >= KDureeConservationMs)
      it = FResultats.erase(it);
    else
      ++it;
  }
}

bool TGestionnaireEnvoiCourriersHtmlAsync::GetResultat(const String& AIdentifiant, String& AStatut, bool& AEchec,
                                                       String& AErreur) {
  std::lock_guard verrou(FVerrou);
  auto it = FResultats.find(AIdentifiant);
  if (it == FResultats.end()) throw EListError(Format(Res(RS_EnvoiInconnu_S), {AIdentifiant}));
  // A null result marks a send still waiting; the entry stays and the output parameters are not
  // written.
  if (!it->second.Resultat) return false;
  IResultat* r = it->second.Resultat.Get();
  AStatut = TexteResultatAvecDetail(r, 0);
  AEchec = r->EstErreur();
  String erreur;
  for (const TRef<IResultat>& sous : r->TousLesResultats()) {
    if (!erreur.empty()) erreur += u"\r\n";
    erreur += sous->GetMessage();
  }
  AErreur = erreur;
  // Comes last because r is a plain pointer and the entry holds the reference it relies on.
  FResultats.erase(it);
  return true;
}

void TGestionnaireEnvoiCourriersHtmlAsync::TraiterResultat(const TypeResultatEnvoiCourrier& AResultat) {
  std::lock_guard verrou(FVerrou);
  // Replaces the waiting entry made by Envoyer and stamps the arrival, from which Purger counts.
  // This happens before the journal test, so results can be read without a journal.
  FResultats[AResultat.IdentifiantEnvoi] = TypeResultatEnvoiMail_{Maintenant(), AResultat.Resultat};
  if (!FJournal || !AResultat.Resultat) return;
  IResultat* r = AResultat.Resultat.Get();
  const bool erreur = r->EstErreur();
  FJournal->Tracer(Format(Res(RS_StatutEnvoi_SS), {erreur ? u"ECHEC" : u"OK", TexteResultatAvecDetail(r, 0)}));
  if (!erreur) return;
  FJournal->Indenter();
  for (const TRef<IResultat>& sous : r->TousLesResultats())
    FJournal->Tracer(Format(Res(RS_ErreurEnvoi_S), {sous->GetMessage()}));
  FJournal->Desindenter();
}

} // namespace Quorlin

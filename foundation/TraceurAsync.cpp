#include "foundation/TraceurAsync.h"

#include "foundation/CustomTraceur.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cstdio>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quorlin {

namespace {

// "2024-01-31.log": only these names are ever purged.
bool EstNomFichierJour(const char* ANom) {
  static constexpr char modele[] = "0000-00-00.log";
  for (size_t i = 0; i < sizeof(modele) - 1; ++i) {
    const char c = ANom[i];
    if (modele[i] == '0' ? (c < '0' || c > '9') : c != modele[i]) return false;
  }
  return ANom[sizeof(modele) - 1] == '\0';
}

bool FichierTraceExiste(const std::string& AChemin) {
  struct stat etat{};
  return ::stat(AChemin.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

String MessageDe(std::exception_ptr AErreur) {
  try {
    std::rethrow_exception(AErreur);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return Utf8VersChaine(e.what());
  } catch (...) {
    return Res(RS_AucunMessage);
  }
}

void Signaler(TypeGenreEvenementSysteme AGenre, const String& AMessage) {
  TypeEvenementSysteme evenement;
  evenement.Genre = AGenre;
  evenement.Message = AMessage;
  EcrireEvenementSysteme(evenement);
}

} // namespace

TThreadTraceurAsync::TThreadTraceurAsync(const String& ANomDossier, int32_t ANbFichiersMax, int32_t ADelaiLotsMs,
                                         int32_t ANbTracesMaxEnAttente)
    : FNomDossier(ANomDossier),
      // Purging below one file would delete the file being opened.
      FNbFichiersMax(std::max(ANbFichiersMax, 1)),
      FDelaiLotsMs(ADelaiLotsMs),
      FNbTracesMaxEnAttente(static_cast<size_t>(std::max(ANbTracesMaxEnAttente, 1))) {
  if (FNomDossier.empty() || FNomDossier.back() != u'/') FNomDossier += u'/';
}

TThreadTraceurAsync::~TThreadTraceurAsync() {
  DemanderArret();
  WaitFor();
}

void TThreadTraceurAsync::EnfilerSousVerrou(TypeDateEtTrace&& ATrace, bool AEnTete) {
  if (AEnTete) {
    // Lines put back are the oldest: when the queue is full they go first.
    if (FDatesEtTraces.size() >= FNbTracesMaxEnAttente) {
      ++FNbTracesPerdues;
      return;
    }
    FDatesEtTraces.push_front(std::move(ATrace));
    return;
  }
  FDatesEtTraces.push_back(std::move(ATrace));
  while (FDatesEtTraces.size() > FNbTracesMaxEnAttente) {
    FDatesEtTraces.pop_front();
    ++FNbTracesPerdues;
  }
}

void TThreadTraceurAsync::AjouterTrace(const TSystemTime& ADateUtc, const String& ATrace) {
  TypeDateEtTrace trace{ADateUtc, ATrace};
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  EnfilerSousVerrou(std::move(trace), false);
}

void TThreadTraceurAsync::RemettreEnTete(std::deque<TypeDateEtTrace>& ALignes) {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  while (!ALignes.empty()) {
    EnfilerSousVerrou(std::move(ALignes.back()), true);
    ALignes.pop_back();
  }
}

void TThreadTraceurAsync::DemanderArret() {
  FArretDemande = true;
  FEvenementArretDemande.Signaler();
}

String TThreadTraceurAsync::GetAvantDernierFichier() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return FAvantDernierFichier;
}

int64_t TThreadTraceurAsync::GetNbTracesPerdues() {
  std::lock_guard<std::mutex> verrou(FSectionCritique);
  return FNbTracesPerdues;
}

void TThreadTraceurAsync::PurgerFichiers(const String& ANouveauFichier) {
  const std::string dossier = ChaineVersUtf8(FNomDossier);
  const std::string nouveau = ChaineVersUtf8(ANouveauFichier);
  std::vector<std::string> chemins;
  if (DIR* d = ::opendir(dossier.c_str())) {
    while (dirent* entree = ::readdir(d)) {
      if (!EstNomFichierJour(entree->d_name)) continue;
      std::string chemin = dossier + entree->d_name;
      struct stat etat{};
      if (::lstat(chemin.c_str(), &etat) != 0 || S_ISDIR(etat.st_mode)) continue;
      if (chemin != nouveau) chemins.push_back(std::move(chemin));
    }
    ::closedir(d);
  }
  if (chemins.empty()) return;
  // Date-named files in byte order: oldest first.
  std::sort(chemins.begin(), chemins.end());
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FAvantDernierFichier = Utf8VersChaine(chemins.back());
  }
  if (chemins.size() >= static_cast<size_t>(FNbFichiersMax)) {
    const size_t aSupprimer = chemins.size() - static_cast<size_t>(FNbFichiersMax) + 1;
    for (size_t i = 0; i < aSupprimer; ++i) ::unlink(chemins[i].c_str());
  }
}

void TThreadTraceurAsync::Execute() {
  CreerDossierTraces(FNomDossier);
  TSystemTime dernierJour;  // 0-0-0: no file yet
  std::unique_ptr<TFileStream> fichier;
  bool erreurSignalee = false;
  int64_t pertesSignalees = 0;
  for (;;) {
    FEvenementArretDemande.Attendre(FDelaiLotsMs);
    const bool arret = FArretDemande;
    std::deque<TypeDateEtTrace> lot;
    int64_t pertes;
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      lot.swap(FDatesEtTraces);
      pertes = FNbTracesPerdues;
    }
    if (pertes > pertesSignalees) {
      Signaler(TypeGenreEvenementSysteme::gesAvertissement,
               Format(Res(RS_TracesPerdues_DS), {pertes - pertesSignalees, FNomDossier}));
      pertesSignalees = pertes;
    }
    if (!lot.empty()) {
      size_t nbEcrites = 0;
      std::string enAttente;
      try {
        for (size_t i = 0; i < lot.size(); ++i) {
          const TSystemTime& date = lot[i].DateUtc;
          if (!fichier || date.wYear != dernierJour.wYear || date.wMonth != dernierJour.wMonth ||
              date.wDay != dernierJour.wDay) {
            if (fichier && !enAttente.empty()) fichier->WriteBuffer(enAttente.data(), static_cast<int64_t>(enAttente.size()));
            enAttente.clear();
            nbEcrites = i;
            fichier.reset();
            char nom[32];
            std::snprintf(nom, sizeof(nom), "%.4d-%.2d-%.2d.log", date.wYear, date.wMonth, date.wDay);
            const String chemin = FNomDossier + Utf8VersChaine(nom);
            PurgerFichiers(chemin);
            // The folder may have been removed, or may not have been
            // creatable until now.
            CreerDossierTraces(FNomDossier);
            if (FichierTraceExiste(ChaineVersUtf8(chemin))) {
              fichier = std::make_unique<TFileStream>(chemin, fmOpenWrite | fmShareDenyWrite);
              fichier->Seek(0, TSeekOrigin::soEnd);
            } else {
              fichier = std::make_unique<TFileStream>(chemin, fmCreate | fmShareDenyWrite, DroitsFichierTraces);
              fichier->WriteBuffer("\xEF\xBB\xBF", 3);
            }
            dernierJour = date;
          }
          char heure[40];
          std::snprintf(heure, sizeof(heure), "%.2d:%.2d:%.2d.%.3dZ ", date.wHour, date.wMinute, date.wSecond,
                        date.wMilliseconds);
          enAttente += heure;
          enAttente += ChaineVersUtf8(lot[i].Trace);
          enAttente += "\r\n";
        }
        fichier->WriteBuffer(enAttente.data(), static_cast<int64_t>(enAttente.size()));
        erreurSignalee = false;
      } catch (...) {
        // The writer stays alive: the lines not written go back to the queue
        // and the file is opened anew at the next batch.
        fichier.reset();
        if (!erreurSignalee) {
          Signaler(TypeGenreEvenementSysteme::gesErreur,
                   Format(Res(RS_EcritureTracesImpossible_SS), {FNomDossier, MessageDe(std::current_exception())}));
          erreurSignalee = true;
        }
        lot.erase(lot.begin(), lot.begin() + static_cast<std::ptrdiff_t>(nbEcrites));
        RemettreEnTete(lot);
      }
    }
    if (arret) break;
  }
}

TTraceurAsync::TTraceurAsync(const String& ANomDossier, int32_t ANbFichiersMax, TypeOptionsTraceurAsync AOptions)
    : FThread(std::make_unique<TThreadTraceurAsync>(ANomDossier, ANbFichiersMax, AOptions.DelaiLotsMs,
                                                    AOptions.NbTracesMaxEnAttente)),
      FHorloge(std::move(AOptions.Horloge)) {
  FThread->Start();
}

TTraceurAsync::~TTraceurAsync() {
  // Destroying the thread asks it to stop and waits for its last batch.
  FThread.reset();
}

void TTraceurAsync::Tracer(const String& ATrace) {
  TSystemTime date;
  UtcMsVersSystemTime(date, FHorloge ? FHorloge() : MaintenantUtcMs());
  FThread->AjouterTrace(date, ATrace);
}

String TTraceurAsync::GetAvantDernierFichier() { return FThread->GetAvantDernierFichier(); }

int64_t TTraceurAsync::GetNbTracesPerdues() { return FThread->GetNbTracesPerdues(); }

} // namespace Quorlin

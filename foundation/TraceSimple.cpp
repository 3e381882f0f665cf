#include "foundation/TraceSimple.h"

#include "foundation/CustomTraceur.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Flux.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace Quorlin {

namespace {

// Held on the heap and never destroyed by the run time: the late
// finalisation, which runs among the static destructors, frees it.
std::mutex GVerrouListeTraces;
std::vector<TTraceSimple*>* GListeTraces = nullptr;

void FinaliserListeTraces() {
  for (;;) {
    TTraceSimple* trace;
    {
      std::lock_guard<std::mutex> verrou(GVerrouListeTraces);
      if (!GListeTraces) return;
      if (GListeTraces->empty()) {
        delete GListeTraces;
        GListeTraces = nullptr;
        return;
      }
      trace = GListeTraces->back();
    }
    delete trace;  // takes itself out of the list
  }
}

void InscrireTrace(TTraceSimple* ATrace) {
  std::lock_guard<std::mutex> verrou(GVerrouListeTraces);
  if (!GListeTraces) {
    GListeTraces = new std::vector<TTraceSimple*>();
    InscrireClasseFinalisable(&FinaliserListeTraces, TypeGenreClasseFinalisable::cfFinalisationTardive);
  }
  GListeTraces->push_back(ATrace);
}

void RetirerTrace(TTraceSimple* ATrace) {
  std::lock_guard<std::mutex> verrou(GVerrouListeTraces);
  if (!GListeTraces) return;
  auto it = std::find(GListeTraces->begin(), GListeTraces->end(), ATrace);
  if (it != GListeTraces->end()) GListeTraces->erase(it);
}

// "dd/mm/yyyy hh:nn:ss:zzz" in local time.
String DateHeureLocaleLongue() {
  timespec maintenant{};
  clock_gettime(CLOCK_REALTIME, &maintenant);
  std::tm local{};
  if (!localtime_r(&maintenant.tv_sec, &local)) return String();
  char texte[40];
  std::snprintf(texte, sizeof(texte), "%.2d/%.2d/%.4d %.2d:%.2d:%.2d:%.3d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec,
                static_cast<int>(maintenant.tv_nsec / 1000000));
  return Utf8VersChaine(texte);
}

bool Existe(const std::string& AChemin, bool ADossier) {
  struct stat etat{};
  return ::stat(AChemin.c_str(), &etat) == 0 && (ADossier ? S_ISDIR(etat.st_mode) : !S_ISDIR(etat.st_mode));
}

} // namespace

TTraceSimple::TTraceSimple(const String& aNomTrace, const String& aNomFichier, bool aTraceDatee,
                           int32_t aNbNiveaux, bool aTracesDeControle)
    : FNomTrace(aNomTrace),
      FNomFichierTrace(aNomFichier),
      FNbNiveaux(aNbNiveaux),
      FTraceDatee(aTraceDatee),
      FTracesControle(aTracesDeControle) {
  InscrireTrace(this);
}

TTraceSimple::~TTraceSimple() {
  Desactiver();
  RetirerTrace(this);
}

String TTraceSimple::NomFichierTrace() { return FNomFichierTrace; }

void TTraceSimple::ChangementNiveauActivation(int32_t AAncienNiveau, int32_t ANouveauNiveau) {
  if (!FTracesControle || AAncienNiveau == ANouveauNiveau) return;
  if (ANouveauNiveau <= 0)
    EcrireLigne(Res(RS_TraceDesactivee));
  else
    EcrireLigne(Format(Res(RS_TraceActivee_D), {ANouveauNiveau}));
}

void TTraceSimple::Activer(int32_t aNiveau) {
  const int32_t ancien = FNiveauActivation;
  FNiveauActivation = aNiveau;
  ChangementNiveauActivation(ancien, aNiveau);
}

void TTraceSimple::Desactiver() {
  if (FNiveauActivation == 0) return;
  // Written while the trace is still on, so that it reaches the file.
  TracerSi(Res(RS_TraceDesactivee), FTracesControle, 1);
  FNiveauActivation = 0;
}

void TTraceSimple::Indenter() { FNiveauIndentation += 2; }

void TTraceSimple::Desindenter() {
  if (FNiveauIndentation > 1) FNiveauIndentation -= 2;
}

void TTraceSimple::Tracer(const String& aTrace, int32_t aNiveau) {
  if (FNiveauActivation >= aNiveau) EcrireLigne(aTrace);
}

void TTraceSimple::TracerSi(const String& aTrace, bool aCond, int32_t aNiveau) {
  if (aCond) Tracer(aTrace, aNiveau);
}

void TTraceSimple::FormatterEtTracer(const String& aFormatTrace, std::initializer_list<TArgFormat> aArgs,
                                     int32_t aNiveau) {
  if (FNiveauActivation >= aNiveau) EcrireLigne(Format(aFormatTrace, aArgs));
}

void TTraceSimple::Effacer() { ::unlink(ChaineVersUtf8(NomFichierTrace()).c_str()); }

TTraceSimple* TTraceSimple::TraceParNom(const String& aNomTrace) {
  std::lock_guard<std::mutex> verrou(GVerrouListeTraces);
  if (!GListeTraces) return nullptr;
  for (TTraceSimple* trace : *GListeTraces)
    if (trace->FNomTrace == aNomTrace) return trace;
  return nullptr;
}

void TTraceSimple::Activer(const String& aNomTrace, int32_t aNiveau) {
  if (TTraceSimple* trace = TraceParNom(aNomTrace)) trace->Activer(aNiveau);
}

void TTraceSimple::Tracer(const String& aNomTrace, const String& aTrace, int32_t aNiveau) {
  if (TTraceSimple* trace = TraceParNom(aNomTrace)) trace->Tracer(aTrace, aNiveau);
}

void TTraceSimple::FormatterEtTracer(const String& aNomTrace, const String& aFormatTrace,
                                     std::initializer_list<TArgFormat> aArgs, int32_t aNiveau) {
  if (TTraceSimple* trace = TraceParNom(aNomTrace)) trace->FormatterEtTracer(aFormatTrace, aArgs, aNiveau);
}

void TTraceSimple::EcrireLigne(const String& ATexte) {
  try {
    const String nomFichier = NomFichierTrace();
    const std::string chemin = ChaineVersUtf8(nomFichier);
    std::unique_ptr<TFileStream> fichier;
    if (Existe(chemin, false)) {
      fichier = std::make_unique<TFileStream>(nomFichier, fmOpenReadWrite | fmShareDenyWrite);
    } else {
      const size_t barre = chemin.rfind('/');
      if (barre != std::string::npos && barre > 0) {
        const std::string dossier = chemin.substr(0, barre);
        if (!Existe(dossier, true) && !CreerDossierTraces(Utf8VersChaine(dossier))) return;
      }
      fichier = std::make_unique<TFileStream>(nomFichier, fmCreate | fmShareDenyWrite, DroitsFichierTraces);
    }
    fichier->Seek(0, TSeekOrigin::soEnd);
    const String marge(static_cast<size_t>(std::max(FNiveauIndentation, 0)), u' ');
    const String ligne = FTraceDatee ? DateHeureLocaleLongue() + u" : " + marge + ATexte + u"\r\n"
                                     : marge + ATexte + u"\r\n";
    const std::string octets = ChaineVersUtf8(ligne);
    fichier->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (...) {
    // A trace must never disturb the traced code: the line is lost.
  }
}

} // namespace Quorlin

// Named debug traces, each appending to its own file, switched on at a level
// and off at run time (also by name, from anywhere in the program).  Every
// line opens and closes the file, so it can be read, moved or deleted
// between lines.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Format.h"

#include <cstdint>
#include <initializer_list>

namespace Quorlin {

QL_RESSOURCE(TraceSimple, RS_TraceDesactivee, u"Trace désactivée.")
QL_RESSOURCE(TraceSimple, RS_TraceActivee_D, u"Trace activée (%d).")

// Traces are made with new: the ones still alive at program end are
// destroyed then.  Writing never raises; a line that cannot be written is
// lost.
class TTraceSimple : public TObjet {
  QL_CLASSE(TTraceSimple, TObjet)
public:
  TTraceSimple(const String& aNomTrace, const String& aNomFichier, bool aTraceDatee, int32_t aNbNiveaux,
               bool aTracesDeControle);
  ~TTraceSimple() override;
  TTraceSimple(const TTraceSimple&) = delete;
  TTraceSimple& operator=(const TTraceSimple&) = delete;

  virtual String NomFichierTrace();
  virtual void ChangementNiveauActivation(int32_t AAncienNiveau, int32_t ANouveauNiveau);

  void Activer(int32_t aNiveau);
  void Desactiver();
  void Indenter();
  void Desindenter();
  void Tracer(const String& aTrace, int32_t aNiveau);
  void TracerSi(const String& aTrace, bool aCond, int32_t aNiveau);
  void FormatterEtTracer(const String& aFormatTrace, std::initializer_list<TArgFormat> aArgs, int32_t aNiveau);
  // Deletes the trace file.
  void Effacer();

  // The first live trace of that name (case counts); nullptr when none.
  static TTraceSimple* TraceParNom(const String& aNomTrace);
  // By name: a name no trace bears is silently ignored.
  static void Activer(const String& aNomTrace, int32_t aNiveau);
  static void Tracer(const String& aNomTrace, const String& aTrace, int32_t aNiveau);
  static void FormatterEtTracer(const String& aNomTrace, const String& aFormatTrace,
                                std::initializer_list<TArgFormat> aArgs, int32_t aNiveau);

  const String& NomTrace() const { return FNomTrace; }
  int32_t NbNiveaux() const { return FNbNiveaux; }
  int32_t NiveauActivation() const { return FNiveauActivation; }
  int32_t NiveauIndentation() const { return FNiveauIndentation; }

protected:
  void EcrireLigne(const String& ATexte);

  String FNomTrace;
  String FNomFichierTrace;
  int32_t FNbNiveaux;
  int32_t FNiveauActivation = 0;
  int32_t FNiveauIndentation = 0;
  bool FTraceDatee;
  bool FTracesControle;
};

} // namespace Quorlin

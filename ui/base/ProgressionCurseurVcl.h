// The lightest progress: while it runs the application's cursor is the
// hourglass; texts, steps and interruption are accepted and not shown.
#pragma once

#include "foundation/FabriqueProgression.h"

namespace Quorlin {

class TProgressionCurseurVcl : public TImplemente<TObjetInterfacable, IProgression> {
  QL_CLASSE(TProgressionCurseurVcl, TObjetInterfacable)
public:
  TProgressionCurseurVcl() : TImplemente(true) {}
  ~TProgressionCurseurVcl() override;

  bool Interrompue() override { return false; }
  void Actualiser() override {}
  void SetTexte(const String&) override {}
  void SetTexteSecondaire(const String&) override {}
  int32_t GetPosition() override { return FPosition; }
  void SetPosition(int32_t A) override { FPosition = A; }
  int32_t GetMin() override { return FMin; }
  void SetMin(int32_t A) override { FMin = A; }
  int32_t GetMax() override { return FMax; }
  void SetMax(int32_t A) override { FMax = A; }
  // Shows the hourglass again while started; the position stays.
  void Avancer(int32_t APas) override;
  TQLPatienceOptions GetOptions() override { return FOptions; }
  void SetOptions(TQLPatienceOptions A) override { FOptions = A; }
  bool GetEnCours() override { return FDemarree; }
  TGUID GetIdentifiant() override { return TGUID{}; }
  // The hourglass is lent once per started object and given back by its
  // own stop, so that overlapping progresses keep it until the last stops.
  void Demarrer() override;
  void Arreter() override;

private:
  bool FDemarree = false;
  int32_t FPosition = 0;
  int32_t FMin = 0;
  int32_t FMax = 0;
  TQLPatienceOptions FOptions;
};

TRef<IProgression> CreerProgressionCurseur();

} // namespace Quorlin

// The waiting windows a linked controller opens on the console while it
// works for it, each named by a GUID; and the wait of the console's own
// calls, which stays hidden while such a window shows.
#pragma once

#include "foundation/FabriqueProgression.h"
#include "ui/controls/PatienceInterlocuteur.h"

namespace Quorlin {

class TGestionServeurAdministre;

// The server's notifications of progress; an unknown identifier is
// ignored.
class TAbonneNotificationsProgression : public TImplemente<TObjetInterfacable, IFabriqueProgressionAsync> {
  QL_CLASSE(TAbonneNotificationsProgression, TObjetInterfacable)
public:
  explicit TAbonneNotificationsProgression(TGestionServeurAdministre* AGestion);

  // A new window (one of the same identifier is released).
  void Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) override;
  void Liberer(const TGUID& AId) override;
  // Shown only while the session is linked (its refresh on) and the main
  // window is not minimised.
  void Demarrer(const TGUID& AId) override;
  // Hidden, then the session's pages refreshed.
  void Arreter(const TGUID& AId) override;
  void SetTexte(const TGUID& AId, const String& ATexte) override;
  void SetTexteSecondaire(const TGUID& AId, const String& ATexte) override;
  void SetPosition(const TGUID& AId, int32_t APosition) override;
  void SetMin(const TGUID& AId, int32_t AMin) override;
  void SetMax(const TGUID& AId, int32_t AMax) override;
  void SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) override;

private:
  TRef<IProgression> Progression(const TGUID& AId);

  TGestionServeurAdministre* FGestion;  // the owner
};

class TPatienceInterlocuteurAS : public TPatienceInterlocuteur {
  QL_CLASSE(TPatienceInterlocuteurAS, TPatienceInterlocuteur)
public:
  explicit TPatienceInterlocuteurAS(TGestionServeurAdministre* AGestion, TypeHorlogeTicks AHorloge = nullptr);
  // Never over a window the server shows, nor for a refresh's call.
  bool DoitAfficher() override;
  // The session goes before its calls' waits do.
  void Detacher() { FGestion = nullptr; }

private:
  TGestionServeurAdministre* FGestion;
};

} // namespace Quorlin

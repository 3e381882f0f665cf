/*
 * Opens, updates and closes waiting windows on request, and decides when the console's own wait
 * may show. The session holds the windows by identifier: Creer registers one there, the other
 * notifications look it up again at each call, and Liberer removes it. Creating a window does not
 * show it; Demarrer does. The console's wait asks the same session whether one of these windows is
 * visible.
 */
#include "console/core/ProgressionsServeurAdministre.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/core/ServiceQuorlinActualisation.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/controls/QLMerePatience.h"

namespace Quorlin {

namespace {

// False while there is no application or main form yet, which lets the window show.
bool PrincipaleMinimiseeProgression() {
  return Application && Application->MainForm() && Application->MainForm()->WindowState() == wsMinimized;
}

} // namespace

TAbonneNotificationsProgression::TAbonneNotificationsProgression(TGestionServeurAdministre* AGestion)
    : FGestion(AGestion) {}

// The lookup's own result is dropped: callers test the returned reference instead.
TRef<IProgression> TAbonneNotificationsProgression::Progression(const TGUID& AId) {
  TRef<IProgression> progression;
  FGestion->TryGetProgression(AId, progression);
  return progression;
}

void TAbonneNotificationsProgression::Creer(const TGUID& AId, TQLPatienceOptions AOptions, const String& ATitre) {
  // The local reference keeps the new window alive while it is being registered.
  TRef<IProgression> fenetre = CreerFenetrePatience(AOptions, ATitre);
  FGestion->AjouterProgression(AId, fenetre.Get());
}

void TAbonneNotificationsProgression::Liberer(const TGUID& AId) { FGestion->RetirerProgression(AId); }

void TAbonneNotificationsProgression::Demarrer(const TGUID& AId) {
  // A start turned down here is not kept for later: the window stays hidden until another Demarrer
  // comes.
  if (!FGestion->ActualisationActive() || PrincipaleMinimiseeProgression()) return;
  if (TRef<IProgression> p = Progression(AId)) p->Demarrer();
}

void TAbonneNotificationsProgression::Arreter(const TGUID& AId) {
  TRef<IProgression> p = Progression(AId);
  // An unknown identifier stops here, so it schedules no refresh either.
  if (!p) return;
  p->Arreter();
  FGestion->ProgrammerActualisation(true);
}

// As in the setters below, the reference held by the condition keeps the window alive until the
// call returns, even if its identifier is released meanwhile.
void TAbonneNotificationsProgression::SetTexte(const TGUID& AId, const String& ATexte) {
  if (TRef<IProgression> p = Progression(AId)) p->SetTexte(ATexte);
}

void TAbonneNotificationsProgression::SetTexteSecondaire(const TGUID& AId, const String& ATexte) {
  if (TRef<IProgression> p = Progression(AId)) p->SetTexteSecondaire(ATexte);
}

void TAbonneNotificationsProgression::SetPosition(const TGUID& AId, int32_t APosition) {
  if (TRef<IProgression> p = Progression(AId)) p->SetPosition(APosition);
}

void TAbonneNotificationsProgression::SetMin(const TGUID& AId, int32_t AMin) {
  if (TRef<IProgression> p = Progression(AId)) p->SetMin(AMin);
}

void TAbonneNotificationsProgression::SetMax(const TGUID& AId, int32_t AMax) {
  if (TRef<IProgression> p = Progression(AId)) p->SetMax(AMax);
}

void TAbonneNotificationsProgression::SetOptions(const TGUID& AId, TQLPatienceOptions AOptions) {
  if (TRef<IProgression> p = Progression(AId)) p->SetOptions(AOptions);
}

TPatienceInterlocuteurAS::TPatienceInterlocuteurAS(TGestionServeurAdministre* AGestion, TypeHorlogeTicks AHorloge)
    : TPatienceInterlocuteur(true, AHorloge), FGestion(AGestion) {}

bool TPatienceInterlocuteurAS::DoitAfficher() {
  // A refresh's call waiting on a lost link is the console's own: the page
  // says the loss once the link is known down, and the input the waiting
  // holds back goes on afterwards (a box would take it).
  if (TServiceQuorlinActualisation::PassageEnCours()) return false;
  // FGestion is null after Detacher; the wait may then show, as there is no session left to ask.
  return !FGestion || !FGestion->AuMoinsUneProgressionVisible();
}

} // namespace Quorlin

/*
 * Runs the four steps of a block's write or read and gathers their failures into one exception
 * titled with the block's name. Derived blocks supply the steps; this class fixes their order, the
 * partial-sending switch and the notice given to subscribers on destruction.
 */
#include "database/persistence/CustomNetDonnee.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/I_InfosNetBase.h"
#include "serialisation/Erreur.h"

namespace Quorlin {

TCustomNetDonnee::TCustomNetDonnee(TNetBase* ABase, String ANom, IInfosNetBase* AInfosBase)
    : TImplemente(false),
      FSurDestruction(TInvocateurMultiple::Creer<TOnDeleteCustomNetDonnee>(
          TypeGestionExceptionInvocationMultiple::geiAbandonner)),
      FNom(std::move(ANom)),
      FNetBase(ABase),
      FInfosBase(AInfosBase) {}

TCustomNetDonnee::~TCustomNetDonnee() {
  try {
    // Derived parts are already destroyed here, so subscribers may rely on this class's own
    // members but not on overrides.
    FSurDestruction->Invocateur()(this);
  } catch (...) {
    // A destructor must not throw: a subscriber's failure is dropped.
  }
  FInfosBase = nullptr;
}

void TCustomNetDonnee::SetEnvoiPartiel(bool AValeur) {
  if (AValeur == FEnvoiPartiel) return;
  // Set before the hook runs, so a hook that calls GetEnvoiPartiel sees the new state.
  FEnvoiPartiel = AValeur;
  if (AValeur)
    DebutEnvoiPartiel();
  else
    FinEnvoiPartiel();
}

void TCustomNetDonnee::AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification*) { AResultat = nullptr; }

void TCustomNetDonnee::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const String titre = Format(Res(RS_ErreurSerialisationNetDonnee_S), {FNom});
  TRef<IResultat> erreur;
  // A step that returns an error does not stop the next ones; a step that throws does, and its
  // exception leaves without the gathered errors.
  AjouterSousResultatAvecTitre(AvantEcriture().Get(), erreur, titre);
  AjouterSousResultatAvecTitre(EcrireEnteteDonnee(AFormateur, AFormat).Get(), erreur, titre);
  AjouterSousResultatAvecTitre(EcrireDonnees(AFormateur, AFormat).Get(), erreur, titre);
  AjouterSousResultatAvecTitre(ApresEcriture().Get(), erreur, titre);
  if (erreur) throw EExceptionSerializationNetDonnee(erreur.Get());
}

void TCustomNetDonnee::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const String titre = Format(Res(RS_ErreurDeserialisationNetDonnee_S), {FNom});
  TRef<IResultat> erreur;
  AjouterSousResultatAvecTitre(AvantLecture().Get(), erreur, titre);
  AjouterSousResultatAvecTitre(LireEnteteDonnee(AFormateur, AFormat).Get(), erreur, titre);
  AjouterSousResultatAvecTitre(LireDonnees(AFormateur, AFormat).Get(), erreur, titre);
  AjouterSousResultatAvecTitre(ApresLecture().Get(), erreur, titre);
  if (erreur) throw EExceptionDeserializationNetDonnee(erreur.Get());
}

} // namespace Quorlin

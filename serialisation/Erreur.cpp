#include "serialisation/Erreur.h"

#include "serialisation/Formatter.h"

namespace Quorlin {

bool TErreur_::EstErreur() { return true; }

void TErreur_::ChainerDans(TRef<IErreur>& AErreur, const String& AMessage) {
  if (!AErreur) AErreur = CreerErreur(AMessage);
  AErreur->AjouterSousResultat(CommeResultat().Get());
}

void TErreur::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FMessage);
}

void TErreur::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TErreur_::Deserialiser(AFormateur, AFormat);
  FMessage = AFormateur->LireString();
}

bool TErreurAnnulation::EstAnnulation() { return true; }

TRef<IErreur> CreerErreur(const String& AMessage) {
  return TRef<IErreur>(static_cast<IErreur*>(Nouveau<TErreur>(AMessage)));
}

TRef<IErreur> CreerErreurAnnulation(const String& AMessage) {
  return TRef<IErreur>(static_cast<IErreur*>(Nouveau<TErreurAnnulation>(AMessage)));
}

// A peer can re-create these by name from a stream.
namespace {
const bool GErreursDeclarees = [] {
  TErreur::MetaInfoClasse();
  TErreurAnnulation::MetaInfoClasse();
  return true;
}();
} // namespace

void AjouterSousResultatAvecTitre(IResultat* ASousResultat, TRef<IResultat>& AResultat, const String& ATitre) {
  if (!ASousResultat) return;
  if (!AResultat) AResultat = TRef<IResultat>(CreerErreur(ATitre).Get());
  AResultat->AjouterSousResultat(ASousResultat);
}

} // namespace Quorlin

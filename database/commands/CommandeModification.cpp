#include "database/commands/CommandeModification.h"

#include "database/persistence/CustomNetDonnee.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

TypeClasseFormatSerialisation TFSFichierCommandes::ClasseFormat() {
  static const TFSFichierCommandes instance;
  return &instance;
}

void TFSFichierCommandes::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSFichierCommandes>(AObjet)) fs->EcrireContenu(AFormateur, this);
  else TFSTout::Serialiser(AObjet, AFormateur);
}

void TFSFichierCommandes::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSFichierCommandes>(AObjet)) fs->LireContenu(AFormateur, this);
  else TFSTout::Deserialiser(AObjet, AFormateur);
}

TRef<IResultat> TCommandeModification::Executer() {
  TRef<IResultat> resultat;
  FNetDonnee->AppliquerCommande(resultat, this);
  return resultat;
}

void TCommandeModification::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireString(FNetDonnee ? FNetDonnee->Nom() : String());
}

void TCommandeModification::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  const String nom = AFormateur->LireString();
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  if (!contexte) throw EListError(Res(RS_ElementIntrouvable));
  auto* donnee = dynamic_cast<TCustomNetDonnee*>(contexte->GetObjet(nom));
  if (!donnee) throw EInvalidCast(u"Invalid class typecast");
  FNetDonnee = donnee;
}

} // namespace Quorlin

// Errors and cancellations as results.
#pragma once

#include "foundation/I_Erreur.h"
#include "serialisation/Resultat.h"

namespace Quorlin {

// An error without a message of its own: descendants supply GetMessage.
class TErreur_ : public TImplemente<TResultat, IErreur> {
  QL_OBJET_SERIALISABLE(TErreur_, TResultat)
public:
  using TImplemente::TImplemente;

  bool EstErreur() override;
  void ChainerDans(TRef<IErreur>& AErreur, const String& AMessage) override;

  // IErreur brings a second copy of IResultat: its operations are those of
  // the base.
  QL_RELAIS_IRESULTAT
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
};

// The error made everywhere: a text.
class TErreur : public TErreur_ {
  QL_OBJET_SERIALISABLE(TErreur, TErreur_)
public:
  TErreur() = default;
  explicit TErreur(String AMessage) : FMessage(std::move(AMessage)) {}

  String GetMessage() override { return FMessage; }

  // The sub-results, then the message.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FMessage;
};

class TErreurAnnulation : public TErreur {
  QL_OBJET_SERIALISABLE(TErreurAnnulation, TErreur)
public:
  using TErreur::TErreur;
  TErreurAnnulation() = default;
  bool EstAnnulation() override;
};

// New errors, as their interface.
TRef<IErreur> CreerErreur(const String& AMessage);
TRef<IErreur> CreerErreurAnnulation(const String& AMessage);

// Gathers the failures of a long operation under one titled error: nothing
// for a nil ASousResultat; otherwise AResultat, when still nil, first becomes
// a new error whose message is ATitre, then ASousResultat is added to it.
void AjouterSousResultatAvecTitre(IResultat* ASousResultat, TRef<IResultat>& AResultat, const String& ATitre);

} // namespace Quorlin

// The caller's preferred user-interface languages, carried beside every
// call: the serving thread speaks them while it runs the call, then gets its
// own languages back.
#pragma once

#include "foundation/LanguesInterface.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

QL_RESSOURCE(PreferencesLinguistiques, RS_TropDeLanguesRecues_D, u"Trop de langues reçues (%d)")

// More than this from a peer is refused before anything is read into memory.
inline constexpr uint32_t NombreMaxLanguesAnnexe = 64;

class TGestionDonneesAnnexesPreferencesLinguistiques
    : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesPreferencesLinguistiques, TObjetSerialisable)
public:
  // Always freed on its last release (also when a formatter creates it).
  TGestionDonneesAnnexesPreferencesLinguistiques() : TImplemente(true) {}

  // The calling thread's languages: their number, then each identifier.
  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
};

class TTransactionBackendServicesPreferencesLinguistiques
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendServicesPreferencesLinguistiques, TObjetInterfacable)
public:
  explicit TTransactionBackendServicesPreferencesLinguistiques(TypeLanguesInterface ALanguesRecues)
      : LanguesRecues(std::move(ALanguesRecues)) {}

  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

  TypeLanguesInterface LanguesRecues;
  TypeLanguesInterface LanguesSauvees;

private:
  bool FDebutee = false;
};

// Registers, once, the serialisable classes of the annex data a peer may
// send: the composition, the languages, the session and the record bases'.
void DeclarerClassesDonneesAnnexesControleur();

} // namespace Quorlin

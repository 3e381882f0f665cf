#include "login/sessions/PreferencesLinguistiques.h"

#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "platform/rtl/Format.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

void TGestionDonneesAnnexesPreferencesLinguistiques::EcrireDonneesAnnexes(IFormatter* AFormateur,
                                                                         int32_t AAutorisations) {
  if (AAutorisations & AutorisationSansDonneesAnnexesBase) return;
  TypeLanguesInterface langues = GetLanguesInterfaceThread();
  if (langues.size() > NombreMaxLanguesAnnexe) langues.resize(NombreMaxLanguesAnnexe);
  AFormateur->EcrireCardinal(static_cast<uint32_t>(langues.size()));
  for (uint16_t langue : langues) AFormateur->EcrireWord(langue);
}

TRef<ITransactionBackendServices> TGestionDonneesAnnexesPreferencesLinguistiques::LireDonneesAnnexes(
    IFormatter* AFormateur, int32_t AAutorisations) {
  if (AAutorisations & AutorisationSansDonneesAnnexesBase) return nullptr;
  const uint32_t nombre = AFormateur->LireCardinal();
  if (nombre > NombreMaxLanguesAnnexe)
    throw Exception(Format(Res(RS_TropDeLanguesRecues_D), {static_cast<int64_t>(nombre)}));
  TypeLanguesInterface langues(nombre);
  for (uint16_t& langue : langues) langue = AFormateur->LireWord();
  return TRef<ITransactionBackendServices>(
      Nouveau<TTransactionBackendServicesPreferencesLinguistiques>(std::move(langues)));
}

void TTransactionBackendServicesPreferencesLinguistiques::Debuter(IJournalInvocationsServices*) {
  LanguesSauvees = GetLanguesInterfaceThreadPropres();
  SetLanguesInterfaceThread(LanguesRecues);
  FDebutee = true;
}

void TTransactionBackendServicesPreferencesLinguistiques::Terminer(bool) {
  if (!FDebutee) return;
  FDebutee = false;
  SetLanguesInterfaceThread(LanguesSauvees);
}

namespace detail_preferences_linguistiques {
// Known to every program linked with these units: the controller hands the
// class to its peers, which read it back.
const bool GPreferencesLinguistiquesDeclarees = (TGestionDonneesAnnexesPreferencesLinguistiques::MetaInfoClasse(), true);
} // namespace detail_preferences_linguistiques

// Each call declares them again: an application's end empties the registry
// (its class finalisation), and one started after it in the same process
// must find them.
void DeclarerClassesDonneesAnnexesControleur() {
  TGestionDonneesAnnexesComposee::MetaInfoClasse();
  TGestionDonneesAnnexesPreferencesLinguistiques::MetaInfoClasse();
  TGestionDonneesAnnexesSession::MetaInfoClasse();
  TGestionDonneesAnnexesNetBase::MetaInfoClasse();
}

} // namespace Quorlin

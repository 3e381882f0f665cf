#include "outbox/GestionDonneesAnnexesBBEE.h"

#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

void LeverAccesEmailsInterdit() { throw Exception(Res(RS_AccesEmailsInterditNonAuthentifies)); }

// --- TGestionDonneesAnnexesBBEE ------------------------------------------------------------------

TGestionDonneesAnnexesBBEE::TGestionDonneesAnnexesBBEE() : TImplemente(true) {}

TGestionDonneesAnnexesBBEE::TGestionDonneesAnnexesBBEE(IGestionUtilisateurConnecteBBEE* AUtilisateurConnecte)
    : TImplemente(true), FUtilisateurConnecte(AUtilisateurConnecte) {}

bool TGestionDonneesAnnexesBBEE::SansJeton(int32_t AAutorisations) {
  // Callbacks and calls that carry no session carry no token either.
  return (AAutorisations &
          (AutorisationSansControleModeExclusif | AutorisationSansSession | AutorisationSansJetonBBEE)) != 0;
}

void TGestionDonneesAnnexesBBEE::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  if (SansJeton(AAutorisations)) return;
  TypeJetonLoginBBEE jeton = 0;
  if (FMemorisation)
    jeton = FMemorisation->GetJeton();
  else if (FUtilisateurConnecte)
    jeton = FUtilisateurConnecte->GetEtat().Jeton;
  if (jeton == 0) LeverAccesEmailsInterdit();
  AFormateur->EcrireUInt32(jeton);
}

TRef<ITransactionBackendServices> TGestionDonneesAnnexesBBEE::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                 int32_t AAutorisations) {
  if (SansJeton(AAutorisations)) return nullptr;
  const TypeJetonLoginBBEE jeton = AFormateur->LireUInt32();
  if (jeton == 0) LeverAccesEmailsInterdit();
  if (FUtilisateurConnecte)
    return TRef<ITransactionBackendServices>(
        Nouveau<TTransactionBackendGestionUtilisateurConnecteBBEE>(FUtilisateurConnecte.Get(), jeton));
  if (FMemorisation)
    return TRef<ITransactionBackendServices>(
        Nouveau<TTransactionBackendMemorisationJetonLoginBBEE>(FMemorisation.Get(), jeton));
  return nullptr;
}

void TGestionDonneesAnnexesBBEE::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  // A copy read from a peer never serves calls as the owning side.
  FUtilisateurConnecte = nullptr;
  FMemorisation = nullptr;
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TRef<IInterface> memorisation;
  if (contexte && contexte->TryGetInterface(NomContexteMemoJetonLoginBEE, memorisation))
    FMemorisation = Supports<IMemorisationJetonLoginBBEE>(memorisation);
}

// --- TTransactionBackendGestionUtilisateurConnecteBBEE -------------------------------------------

TTransactionBackendGestionUtilisateurConnecteBBEE::TTransactionBackendGestionUtilisateurConnecteBBEE(
    IGestionUtilisateurConnecteBBEE* AUtilisateurConnecte, TypeJetonLoginBBEE AJeton)
    : FUtilisateurConnecte(AUtilisateurConnecte), FJeton(AJeton) {}

void TTransactionBackendGestionUtilisateurConnecteBBEE::Debuter(IJournalInvocationsServices*) {
  FUtilisateurConnecte->Verrouiller();
  FEtatSauve = FUtilisateurConnecte->GetEtat();
  // A call nested in one with the same token keeps the user already loaded.
  if (FEtatSauve.Jeton != FJeton) FUtilisateurConnecte->SetJeton(FJeton);
  FDebutee = true;
}

void TTransactionBackendGestionUtilisateurConnecteBBEE::Terminer(bool) {
  if (!FDebutee) return;
  FDebutee = false;
  FUtilisateurConnecte->SetEtat(FEtatSauve);
  FUtilisateurConnecte->Deverrouiller();
}

// --- TTransactionBackendMemorisationJetonLoginBBEE -----------------------------------------------

TTransactionBackendMemorisationJetonLoginBBEE::TTransactionBackendMemorisationJetonLoginBBEE(
    IMemorisationJetonLoginBBEE* AMemorisation, TypeJetonLoginBBEE AJeton)
    : FMemorisation(AMemorisation), FJeton(AJeton) {}

void TTransactionBackendMemorisationJetonLoginBBEE::Debuter(IJournalInvocationsServices*) {
  FJetonSauve = FMemorisation->GetJeton();
  if (FJetonSauve != FJeton) {
    FLoginSauve = FMemorisation->GetLogin();
    FMemorisation->SetJeton(FJeton, TypeLoginOffusque::Create(u""));
  }
  FDebutee = true;
}

void TTransactionBackendMemorisationJetonLoginBBEE::Terminer(bool) {
  if (!FDebutee) return;
  FDebutee = false;
  if (FJetonSauve != FJeton) FMemorisation->SetJeton(FJetonSauve, FLoginSauve);
}

namespace DetailGestionDonneesAnnexesBBEE {
// The outbox hands its annex data to its callers inside a composite.
const bool GAnnexesBBEEDeclarees =
    (TGestionDonneesAnnexesBBEE::MetaInfoClasse(), TGestionDonneesAnnexesComposee::MetaInfoClasse(), true);
} // namespace DetailGestionDonneesAnnexesBBEE

} // namespace Quorlin

#include "serialisation/I_Interlocuteur.h"

#include "foundation/RefJsonObject.h"
#include "serialisation/Formatter.h"

#include <memory>

namespace Quorlin {

TRef<IRefJsonObject> TypeInfoEtapeItineraire::GetInfoProtection() const {
  if (EstInterlocuteur) return Interlocuteur ? Interlocuteur->GetInfoProtection() : TRef<IRefJsonObject>();
  return InfoProtection_;
}

void EcrireEtapeItineraire(const TypeInfoEtapeItineraire& AEtape, IFormatter* AFormateur) {
  AFormateur->EcrireBytes(RefJsonVersOctets(AEtape.InfoProtection_));
  AFormateur->EcrireBoolean(AEtape.EstInterlocuteur);
  if (AEtape.EstInterlocuteur) AFormateur->EcrireGUID(AEtape.IDInterlocuteur);
}

void LireEtapeItineraire(TypeInfoEtapeItineraire& AEtape, IFormatter* AFormateur) {
  AEtape.InfoProtection_ = OctetsVersRefJson(AFormateur->LireBytes());
  AEtape.EstInterlocuteur = AFormateur->LireBoolean();
  if (AEtape.EstInterlocuteur) AEtape.IDInterlocuteur = AFormateur->LireGUID();
}

TypeInfoEtapeItineraire TypeInfoEtapeItineraire::CreerPourInterlocuteur(IInterlocuteur* AInterlocuteur) {
  TypeInfoEtapeItineraire etape;
  etape.EstInterlocuteur = true;
  etape.IDInterlocuteur = AInterlocuteur->GetIdentifiant();
  etape.Interlocuteur = AInterlocuteur;
  return etape;
}

TypeInfoEtapeItineraire TypeInfoEtapeItineraire::CreerPourIntermediaire(IIntermediaire* AIntermediaire) {
  TypeInfoEtapeItineraire etape;
  etape.InfoProtection_ = AIntermediaire->GetInfoProtection();
  return etape;
}

TypeInfoInterlocuteurConnecte TypeInfoInterlocuteurConnecte::Create(
    const TGUID& AIdentifiant, IInterlocuteur* ACible, const TGUID& AIdIsolation,
    std::vector<TypeInfoEtapeItineraire> AInfoItineraire, bool AInfoItineraireProvisoire) {
  TypeInfoInterlocuteurConnecte info;
  info.Identifiant = AIdentifiant;
  info.Cible = ACible;
  info.IdIsolation = AIdIsolation;
  info.InfoItineraire = std::move(AInfoItineraire);
  info.InfoItineraireProvisoire = AInfoItineraireProvisoire;
  return info;
}

void RelierInterlocuteurs(IInterlocuteur* A, IInterlocuteur* B) {
  if (!A->EstActif() || !B->EstActif()) return;
  const TypeInfosInterlocuteursConnectes infosB = B->GetInfosInterlocuteursConnectes(A, true);
  A->AjouterInterlocuteursConnectes(infosB, B, false);
  try {
    const TypeInfosInterlocuteursConnectes infosA = A->GetInfosInterlocuteursConnectes(B, true);
    B->AjouterInterlocuteursConnectes(infosA, A, false);
  } catch (...) {
    A->RetirerInterlocuteursConnectes(infosB, B);
    throw;
  }
}

void DelierInterlocuteurs(IInterlocuteur* A, IInterlocuteur* B) {
  const TypeInfosInterlocuteursConnectes infosB = B->GetInfosInterlocuteursConnectes(nullptr, false);
  const TypeInfosInterlocuteursConnectes infosA = A->GetInfosInterlocuteursConnectes(nullptr, false);
  A->RetirerInterlocuteursConnectes(infosB, B);
  B->RetirerInterlocuteursConnectes(infosA, A);
}

bool MemeConnexion(IInterlocuteur* AInterlocuteur, const TGUID& A, const TGUID& B) {
  if (A.EstVide() || B.EstVide()) return false;
  if (A == B) return true;
  TRef<IConnexionsInterlocuteur> connexions = Supports<IConnexionsInterlocuteur>(AInterlocuteur);
  if (!connexions) return false;
  TRef<IIntermediaire> canal = connexions->GetCanalVers(A);
  return canal && MemeObjet(canal.Get(), connexions->GetCanalVers(B).Get());
}

TRef<IInterlocuteur> TrouverInterlocuteur(IInterlocuteur* AInterlocuteur, int32_t ARoles) {
  if (!AInterlocuteur) return nullptr;
  for (const TRef<IInterlocuteur>& connecte : AInterlocuteur->GetInterlocuteursConnectes())
    if (connecte && (connecte->GetRoles() & ARoles) != 0) return connecte;
  return nullptr;
}

TRef<IInterlocuteur> TrouverInterlocuteurExige(IInterlocuteur* AInterlocuteur, int32_t ARoles) {
  TRef<IInterlocuteur> trouve = TrouverInterlocuteur(AInterlocuteur, ARoles);
  if (!trouve) {
    std::unique_ptr<Exception> e(CreerExceptionInterlocuteurNonTrouve());
    e->Relancer();
  }
  return trouve;
}

Exception* CreerExceptionInterlocuteurNonTrouve() { return new Exception(Res(RS_InterlocuteurNonTrouve)); }

TFournisseurInterlocuteur::TFournisseurInterlocuteur(IInterlocuteur* AInterlocuteur)
    : FInterlocuteur(AInterlocuteur) {}

TRef<IInterlocuteur> TFournisseurInterlocuteur::GetInterlocuteur(int32_t ARoles) {
  if (FInterlocuteur && (FInterlocuteur->GetRoles() & ARoles) != 0) return FInterlocuteur;
  return TrouverInterlocuteurExige(FInterlocuteur.Get(), ARoles);
}

TRef<IInterlocuteur> TFournisseurInterlocuteur::GetInterlocuteurOuNil(int32_t ARoles) {
  if (FInterlocuteur && (FInterlocuteur->GetRoles() & ARoles) != 0) return FInterlocuteur;
  return TrouverInterlocuteur(FInterlocuteur.Get(), ARoles);
}

// Interrupted waits are answered across processes: the peer must be able to
// create the exception by name.
namespace {
const bool GInterruptionsDeclarees = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EInterruptionAttenteReponse>();
  return true;
}();
} // namespace

} // namespace Quorlin

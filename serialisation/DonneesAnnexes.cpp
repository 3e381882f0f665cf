#include "serialisation/DonneesAnnexes.h"

#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

// The run time's failed interface cast.
QL_RESSOURCE(DonneesAnnexes, RS_DonneesAnnexes_InterfaceNonSupportee, u"Interface not supported")

TTransactionBackendServicesComposee::TTransactionBackendServicesComposee(TTableauTransactionsBackend ATransactions)
    : TImplemente(true), FTransactions(std::move(ATransactions)) {}

void TTransactionBackendServicesComposee::Debuter(IJournalInvocationsServices* AJournal) {
  size_t debutees = 0;
  try {
    for (; debutees < FTransactions.size(); ++debutees) FTransactions[debutees]->Debuter(AJournal);
  } catch (...) {
    while (debutees > 0) {
      --debutees;
      try {
        FTransactions[debutees]->Terminer(false);
      } catch (...) {
        // The first failure is the one reported.
      }
    }
    throw;
  }
}

void TTransactionBackendServicesComposee::Terminer(bool ASucces) {
  for (size_t i = FTransactions.size(); i > 0; --i) FTransactions[i - 1]->Terminer(ASucces);
}

TGestionDonneesAnnexesComposee::TGestionDonneesAnnexesComposee() : TImplemente(true) {}

TGestionDonneesAnnexesComposee::TGestionDonneesAnnexesComposee(TTableauGestionsDonneesAnnexes AGestions)
    : TImplemente(true), FGestions(std::move(AGestions)) {}

void TGestionDonneesAnnexesComposee::EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) {
  for (auto& g : FGestions) g->EcrireDonneesAnnexes(AFormateur, AAutorisations);
}

TRef<ITransactionBackendServices> TGestionDonneesAnnexesComposee::LireDonneesAnnexes(IFormatter* AFormateur,
                                                                                    int32_t AAutorisations) {
  TTableauTransactionsBackend transactions;
  transactions.reserve(FGestions.size());
  for (auto& g : FGestions) transactions.push_back(g->LireDonneesAnnexes(AFormateur, AAutorisations));
  return ComposerTransactionsBackend(transactions);
}

void TGestionDonneesAnnexesComposee::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireInteger(static_cast<int32_t>(FGestions.size()));
  for (auto& g : FGestions) AFormateur->EcrireObjet(g.Get(), AFormat);
}

void TGestionDonneesAnnexesComposee::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  const int32_t nombre = AFormateur->LireInteger();
  if (nombre < 0) throw EReadError(Res(RS_ErreurLectureDuFlux));
  // No room is reserved from the count: each part read must be in the stream.
  TTableauGestionsDonneesAnnexes gestions;
  for (int32_t i = 0; i < nombre; ++i) {
    TRef<IInterface> objet = AFormateur->LireInterface(AFormat);
    TRef<IGestionDonneesAnnexes> gestion = Supports<IGestionDonneesAnnexes>(objet);
    if (!gestion) throw EIntfCastError(Res(RS_DonneesAnnexes_InterfaceNonSupportee));
    gestions.push_back(std::move(gestion));
  }
  FGestions = std::move(gestions);
}

TRef<ITransactionBackendServices> ComposerTransactionsBackend(const TTableauTransactionsBackend& ATransactions) {
  TTableauTransactionsBackend restantes;
  for (auto& t : ATransactions)
    if (t) restantes.push_back(t);
  if (restantes.empty()) return nullptr;
  if (restantes.size() == 1) return restantes.front();
  auto* composee = Nouveau<TTransactionBackendServicesComposee>(std::move(restantes));
  return TRef<ITransactionBackendServices>(composee);
}

TRef<IGestionDonneesAnnexes> ComposerGestionsDonneesAnnexes(const TTableauGestionsDonneesAnnexes& AGestions) {
  TTableauGestionsDonneesAnnexes restantes;
  for (auto& g : AGestions)
    if (g) restantes.push_back(g);
  if (restantes.empty()) return nullptr;
  if (restantes.size() == 1) return restantes.front();
  auto* composee = Nouveau<TGestionDonneesAnnexesComposee>(std::move(restantes));
  return TRef<IGestionDonneesAnnexes>(composee);
}

} // namespace Quorlin

// Stand-ins until the services' common frame lands: the two rights these
// services ask for and the loop over an array of articles.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "database/persistence/ResultatsBase.h"
#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

struct IDroitAdministrationUtilisateurs : IInterface {
  QL_INTERFACE(IDroitAdministrationUtilisateurs, IInterface, "{05186F99-023E-4DD9-9810-74E544722F51}")
};

struct IDroitGestionServeur : IInterface {
  QL_INTERFACE(IDroitGestionServeur, IInterface, "{5703DEC5-7F40-49E4-A69D-1D51D2933776}")
  virtual bool PeutGererServeurs() = 0;
  virtual bool PeutGererAffectations(uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutAffecterAuGroupe(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) = 0;
  virtual bool PeutGererServeurDonnees(uint32_t ANumeroServeurDonnees) = 0;
  virtual bool PeutGererServeurSecondaire(uint32_t ANumeroServeurSecondaire) = 0;
};

namespace DetailCadreProvisoire {

template <class I> TRef<I> TryGetDroit(TServiceBaseAvecSession* AService) {
  TRef<ISessionUtilisateur> session = AService->GetSession();
  TRef<IInterface> extension;
  if (!session || !session->TryGetExtension(I::IID, extension) || !extension) return nullptr;
  return Supports<I>(extension);
}

template <class I> TRef<I> GetDroit(TServiceBaseAvecSession* AService) {
  TRef<I> droit = TryGetDroit<I>(AService);
  if (!droit) LeverDroitsInsuffisants();
  return droit;
}

// Each element through AOperation; under OOT_AnnulerSiErreur in one
// transaction that the first failure undoes.
template <class F>
TRef<IResultat> OperationTableau(TServiceBaseAvecSession* AService, const std::vector<uint32_t>& ATableau,
                                 TypeOptionOperationTableau AOption, IEditionResultatOperationTableau* AResultat,
                                 TXiClientServeur_* ATable, F&& AOperation) {
  TRef<ITransactionBase> transaction;
  if (AOption == TypeOptionOperationTableau::OOT_AnnulerSiErreur) transaction = AService->DemarrerTransaction(false);
  try {
    AResultat->SetTable(ATable);
    for (uint32_t element : ATableau) {
      try {
        AOperation(element);
        AResultat->AjouterSucces(std::span<const uint32_t>(&element, 1));
      } catch (const Exception& e) {
        AResultat->AjouterException(e, element, AOption != TypeOptionOperationTableau::OOT_AnnulerSiErreur);
      }
    }
    TRef<IResultat> resultat = AResultat->GetResultat(AOption);
    if (transaction) transaction->Valider();
    return resultat;
  } catch (...) {
    if (transaction) transaction->Annuler();
    throw;
  }
}

} // namespace DetailCadreProvisoire

} // namespace Quorlin

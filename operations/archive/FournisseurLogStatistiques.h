// The journals whose previous day's files are copied, encrypted, to a
// destination folder once a day (the daily export of log statistics).
#pragma once

#include "foundation/I_AdminJournalEvenement.h"
#include "foundation/ObjetInterfacable.h"
#include "operations/journals/Journal.h"
#include "security/GestionChiffrementAsymServeur.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(FournisseurLogStatistiques, RS_CreationRepertoireImpossible_S, u"Impossible de créer le répertoire %s")
QL_RESSOURCE(FournisseurLogStatistiques, RS_CopieTemporaireImpossible_S,
             u"Impossible de copier le fichier dans un fichier temporaire (%s)")

struct IListeFournisseurLogStatistiques : IInterface {
  QL_INTERFACE(IListeFournisseurLogStatistiques, IInterface, "{A2D4CB89-ACFD-4F6E-A89B-395F5DD6DA79}")
  virtual void Ajouter(IFournisseurLogStatistiques* AFournisseur) = 0;
  virtual void Supprimer(IFournisseurLogStatistiques* AFournisseur) = 0;
  virtual void Vider() = 0;
  virtual int32_t GetNombre() = 0;
  virtual TRef<IFournisseurLogStatistiques> GetFournisseur(int32_t AIndice) = 0;
  virtual void TransfererLogJourPrecedentVers(const String& ADestination, int32_t ADeltaJour) = 0;
};

class TListeFournisseurLogStatistiques : public TImplemente<TObjetInterfacable, IListeFournisseurLogStatistiques> {
  QL_CLASSE(TListeFournisseurLogStatistiques, TObjetInterfacable)
public:
  // Temporary copies go to a private folder made under ADossierTemporaire
  // (the system's when empty) for the time of a transfer.
  TListeFournisseurLogStatistiques(IAdminJournalEvenement* AJournalEvenements,
                                   IGestionChiffrementAsymCertificatBasNiveau* AGestionChiffrement,
                                   const String& ANomDossier, TypeProduitQuorlin AProduit,
                                   const String& ADossierTemporaire = String());

  void Ajouter(IFournisseurLogStatistiques* AFournisseur) override;
  void Supprimer(IFournisseurLogStatistiques* AFournisseur) override;
  void Vider() override { FFournisseurs.clear(); }
  int32_t GetNombre() override { return static_cast<int32_t>(FFournisseurs.size()); }
  TRef<IFournisseurLogStatistiques> GetFournisseur(int32_t AIndice) override;
  // Each provider's files of that day, encrypted under their names followed
  // by "s" in ADestination/<folder>/<provider>; a provider's last error goes
  // to the operations journal and the others carry on.
  void TransfererLogJourPrecedentVers(const String& ADestination, int32_t ADeltaJour) override;

private:
  std::vector<TRef<IFournisseurLogStatistiques>> FFournisseurs;
  String FNomDossier;
  TypeProduitQuorlin FProduit;
  TRef<IAdminJournalEvenement> FJournalEvenements;
  TRef<IGestionChiffrementAsymCertificatBasNiveau> FGestionChiffrement;
  String FDossierTemporaire;
};

} // namespace Quorlin

// The journals whose previous day's files are copied, encrypted, to a
// destination folder once a day (the daily export of log statistics).
#pragma once

#include "common/foundation/I_AdminJournalEvenement.h"
#include "foundation/ObjetInterfacable.h"
#include "operations/journals/Journal.h"
#include "security/GestionChiffrementAsymServeur.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"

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

// The same transfer asked of the connected client programs, each of their
// own files.
struct INotifCSFournisseurLogStatistiques : IInterface {
  QL_INTERFACE(INotifCSFournisseurLogStatistiques, IInterface, "{C6D833E5-5F1E-42E1-9449-1DB63D5C490E}")
  virtual void TransfererLogJourPrecedentVers(const String& ADestination, int32_t ADeltaJour) = 0;
};
QL_SERVICE_INVOCABLE(INotifCSFournisseurLogStatistiques, (TransfererLogJourPrecedentVers, ADestination, ADeltaJour))

// Lets the sending program multicast the request through AGestionnaire
// (GetInvocateur<INotifCSFournisseurLogStatistiques>()) to the peers that
// AInvocateur reaches.
void DeclarerNotifCSFournisseurLogStatistiques(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                               IInvocateurService* AInvocateur, int32_t AAutorisations = 0);

// A client program subscribes its list to the notification: the request then
// transfers the client's own providers.
class TListeFournisseurLogStatistiques
    : public TImplemente<TObjetInterfacable, IListeFournisseurLogStatistiques, INotifCSFournisseurLogStatistiques> {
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

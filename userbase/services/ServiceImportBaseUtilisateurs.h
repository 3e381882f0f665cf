// Brings another user base, received whole as bytes, into this one: its
// groups, users, known connection sources and assignments (taking over a
// single-server base), or in addition its models, model assignments and
// families (merging).  Elements are matched by stable keys, then created or
// updated as the options say; an element that cannot be written is skipped
// and the import goes on.
//
// An import never makes anybody a super administrator unless the session
// may manage super administrators: created users lose the function, an
// overwritten user keeps his own.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace Quorlin {

class TNetBaseUTI;
class TTranslateurCle;

QL_RESSOURCE(ServiceImportBaseUtilisateurs, RS_GestionnaireBaseIntrouvable,
             u"Aucun gestionnaire de la base utilisateurs : import impossible")

QL_RESSOURCE(ServiceImportBaseUtilisateurs, RS_GroupeNonImporte_SS, u"Groupe « %s » non importé : %s")
QL_RESSOURCE(ServiceImportBaseUtilisateurs, RS_UtilisateurNonImporte_SS, u"Utilisateur « %s » non importé : %s")

// What an import's result says the base refused, one record a line with
// its reason; empty when nothing was.
String TexteRefusImport(IResultat* AResultat);

// Bases written before this version need their first names identified again.
inline const TypeVersion VersionIdentificationPrenoms{4, 0, 1};

class TServiceImportBaseUtilisateurs
    : public TImplemente<TServiceBaseUtilisateurs, IServiceImportBaseUtilisateurs> {
  QL_CLASSE(TServiceImportBaseUtilisateurs, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // Always nil: the counters tell what happened.
  TRef<IResultat> RecupererDonnees(const TBytes& ABaseUtilisateurs, TypeGenresClientMetier AGenresClientMetierSupportes,
                                   TypeOptionsRecuperation AOptionsRecuperation,
                                   uint32_t& ANbGroupesUtilisateursCrees, uint32_t& ANbGroupesUtilisateursModifies,
                                   uint32_t& ANbUtilisateursCrees, uint32_t& ANbUtilisateursModifies,
                                   bool& AIdentifierPrenoms) override;
  TRef<IResultat> FusionnerDonnees(const TBytes& ABaseUtilisateurs, TypeGenresClientMetier AGenresClientMetierSupportes,
                                   TypeOptionsRecuperation AOptionsRecuperation,
                                   uint32_t& ANbGroupesUtilisateursCrees, uint32_t& ANbGroupesUtilisateursModifies,
                                   uint32_t& ANbUtilisateursCrees, uint32_t& ANbUtilisateursModifies) override;

protected:
  void DeclarerProxies() override;

private:
  struct TImport;
  // AIdentifierPrenoms: nil when merging.
  void Importer(TImport& AImport, const TBytes& AOctets, bool AFusion, bool* AIdentifierPrenoms);
  void ImporterGroupes(TImport& AImport);
  void ImporterUtilisateurs(TImport& AImport);
  void EcraserUtilisateur(TImport& AImport, uint32_t ASource, uint32_t ACible);
  void ImporterSourcesConnexion(TImport& AImport);
  void ImporterAffectations(TImport& AImport);
  void ImporterModeles(TImport& AImport);
  void ImporterModelesAffectation(TImport& AImport);
  void ImporterFamilles(TImport& AImport);
  void ImporterPolitiques(TImport& AImport);
};

// Reads a whole user base from its bytes into ANetBase (a new, empty base),
// through the record engine's stream reader.  Raises what the reader raises.
void LireBaseUtilisateursDepuisOctets(TNetBase* ANetBase, const TBytes& AOctets);

} // namespace Quorlin

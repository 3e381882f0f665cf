// The directory source: users read from an LDAP directory through
// OpenLDAP's client library.  The source binds (anonymously, or with a login
// and password, the latter only over TLS: ldaps, or StartTLS on ldap and
// ldapi, the server's certificate always verified), searches the whole
// subtree under a root with a filter, and hands each entry as one row whose
// columns are attribute names.  Before that it lists the object classes
// present under the root and collects, from the directory's schema (its
// subschema subentry), the attributes of the classes picked: these are the
// columns offered for mapping.  Only the mapped attributes are asked for;
// entries come by pages of 500 (simple paged results), so that a server's
// size limit does not cut a large directory short; a size or time limit the
// server imposes anyway ends the import with an error, never with a short
// success.
#pragma once

#include "console/import/ImportExportView.h"
#include "console/import/ImportSourceAvecSelection.h"
#include "console/import/ValeursFiltresLDAP.h"
#include "platform/rtl/Offuscation.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

// OpenLDAP's handles, declared as its header declares them.
struct ldap;
struct ldapmsg;

namespace Quorlin {

struct TRechercheLDAP;

QL_RESSOURCE(ImportLDAP, RS_LDAPConnexionImpossible, u"Connexion impossible, vérifiez les informations saisies.")
QL_RESSOURCE(ImportLDAP, RS_LDAPRechercheInterrompue, u"Execution de la recherche interrompue.")
QL_RESSOURCE(ImportLDAP, RS_LDAPAdresseIncorrecte, u"L'adresse du serveur LDAP \"%s\" n'est pas valide.")
QL_RESSOURCE(ImportLDAP, RS_LDAPConnexionSansTLS,
             u"Une connexion avec identifiant et mot de passe exige TLS (ldaps://, ou StartTLS accepté par le serveur).")

// What the directory's status means, in the administrator's words (the
// library's own text, in English, goes to the journal).
QL_RESSOURCE(ImportLDAP, RS_LDAPServeurInjoignable, u"Le serveur LDAP est injoignable : rien ne répond à cette adresse.")
QL_RESSOURCE(ImportLDAP, RS_LDAPNomIntrouvable,
             u"Le serveur LDAP est injoignable : le nom du serveur est introuvable (DNS).")
QL_RESSOURCE(ImportLDAP, RS_LDAPConnexionEchouee,
             u"La connexion au serveur LDAP a échoué (le certificat du serveur n'a peut-être pas pu être vérifié).")
QL_RESSOURCE(ImportLDAP, RS_LDAPDelaiDepasse, u"Le serveur LDAP n'a pas répondu à temps.")
QL_RESSOURCE(ImportLDAP, RS_LDAPIdentifiantsRefuses, u"L'annuaire refuse cet identifiant ou ce mot de passe.")
QL_RESSOURCE(ImportLDAP, RS_LDAPDroitsInsuffisants, u"Droits insuffisants dans l'annuaire.")
QL_RESSOURCE(ImportLDAP, RS_LDAPChiffrementExige, u"L'annuaire exige une connexion chiffrée (TLS).")
QL_RESSOURCE(ImportLDAP, RS_LDAPAuthentificationForteExigee, u"L'annuaire exige une authentification plus forte.")
QL_RESSOURCE(ImportLDAP, RS_LDAPObjetInexistant, u"Cet objet n'existe pas dans l'annuaire.")
QL_RESSOURCE(ImportLDAP, RS_LDAPNomInvalide, u"Ce nom distingué (DN) n'est pas valide.")
QL_RESSOURCE(ImportLDAP, RS_LDAPFiltreInvalide, u"Le filtre de recherche n'est pas valide.")
QL_RESSOURCE(ImportLDAP, RS_LDAPLimiteNombre, u"L'annuaire a atteint son nombre maximal de résultats.")
QL_RESSOURCE(ImportLDAP, RS_LDAPLimiteTemps, u"L'annuaire a atteint sa durée maximale de recherche.")
QL_RESSOURCE(ImportLDAP, RS_LDAPLimiteAdministrateur, u"L'annuaire a atteint une limite fixée par son administrateur.")
QL_RESSOURCE(ImportLDAP, RS_LDAPServeurOccupe, u"Le serveur LDAP est occupé ou indisponible.")
QL_RESSOURCE(ImportLDAP, RS_LDAPOperationRefusee, u"Le serveur LDAP refuse cette opération.")
QL_RESSOURCE(ImportLDAP, RS_LDAPEchangeIllisible, u"L'échange avec le serveur LDAP est illisible.")
QL_RESSOURCE(ImportLDAP, RS_LDAPErreurLocale, u"Erreur interne du client LDAP.")
QL_RESSOURCE(ImportLDAP, RS_LDAPErreur_D, u"Erreur de l'annuaire LDAP (code %d).")

// The status in those words.
String TexteStatutLDAP(int AStatut);

// A failed connection or search.
QL_EXCEPTION(EErreurRechercheLDAP, EExceptionImportExport)

class TSourceImportLDAP : public TSourceImportAvecSelection {
  QL_CLASSE(TSourceImportLDAP, TSourceImportAvecSelection)
public:
  // AAdresseServeur: the scheme, the server (and port) and a slash,
  // "ldaps://annuaire.exemple.fr/"; ARacine: the search root, a
  // distinguished name, kept apart from the address.
  TSourceImportLDAP(const String& AIdentifiant, const String& AMotDePasse, const String& AAdresseServeur,
                    const String& ARacine, const String& AFiltre);
  ~TSourceImportLDAP() override;

  void SetFiltre(const String& AFiltre) { FFiltreRecherche = AFiltre; }

  void Debut() override;
  bool Suivant() override;
  void ImporterTuple(TCorrespondanceImport* ACorrespondance) override;
  // Delimiter "|".
  void GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) override;
  int32_t GetPositionCourante() override { return FNumeroLigne + 1; }

  // Adds the object classes present under the root that AListe does not
  // hold yet (case ignored), and keeps AListe sorted.
  void ListerClassesObjets(std::vector<String>& AListe);
  // The columns become the attributes of the classes, from the schema:
  // mandatory before optional, a class's superclasses with it, first class
  // first, each once (case ignored), offered under the first class that
  // has it.
  void ChargerAttributs(const std::vector<String>& AObjets);

  // The text of an attribute in the current row (its first value); empty
  // when absent or unreadable.
  String ValeurColonne(const String& AAttribut);

  String FAdresseServeur;
  String FRacineRecherche;
  String FIdentifiant;
  String FMotDePasse;
  bool FConnexionAnonyme = false;
  String FChemin;  // FAdresseServeur followed by FRacineRecherche
  String FFiltreRecherche;
  // The most entries to return; 0 or less: no limit.
  int32_t FNbMaxLignes = 0;
  // The certificates that vouch for the server (PEM); empty: the system's.
  String FFichierCA;
  // Entries asked for per page; 0 or less: one unpaged search.
  int32_t FTaillePage = 500;

  ldap* FRecherche = nullptr;      // the bound connection of the search
  int32_t FHandleRecherche = -1;   // the message id of the page in progress
  int32_t FResultat = 0;           // the status of the last move to a row
  bool FLigneCommencee = false;
  int32_t FNumeroLigne = -1;

  // Only the columns this mapping gives a field are asked for (all the
  // columns without one); the mapping stays the caller's.
  void SetCorrespondanceDemandee(TCorrespondanceImport* ACorrespondance) { FCorrespondanceDemandee = ACorrespondance; }

private:
  // A connection bound as the settings say; raises EErreurRechercheLDAP
  // (AAvecStatut: the status in hexadecimal after the text).
  ldap* Lier(bool AAvecStatut);
  static void Delier(ldap*& ALien);
  void LireTypesAttributs(ldap* ALien);
  TypeValeurLDAP TypeDeAttribut(const std::string& AAttribut) const;

  TCorrespondanceImport* FCorrespondanceDemandee = nullptr;
  std::unique_ptr<TRechercheLDAP> FEtat;
  // Attribute name or OID (lower case) -> the kind of its values.
  std::unordered_map<std::string, TypeValeurLDAP> FTypesAttributs;
  bool FTypesLus = false;
};

class TViewSourceImportLDAP : public TViewImportSource {
  QL_CLASSE(TViewSourceImportLDAP, TViewImportSource)
public:
  TViewSourceImportLDAP() = default;
  // EInvalidCast for another kind of source.
  TSourceImportLDAP* SourceLDAP() const;

  String FURLServeur;
  String FRacine;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FPwd;
  bool FAnonyme = false;
  std::vector<String> FObjet;  // the object classes queried, in order
  String FFiltre;              // the user's part of the filter
  bool FMemoPwd = false;
  // The certificates that vouch for the server; empty: the system's.
  String FFichierCA;
};

} // namespace Quorlin

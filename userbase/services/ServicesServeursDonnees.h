// The consoles' administration of the data servers (create, duplicate,
// rename, network settings, host, delete, models) and the state reports the
// data and secondary servers send: launched, in service, stopped.  Every
// change is a modification command of the user base; every change of state
// is followed by one pair of notices to the peers.
//
// A state report names its caller by the interlocutor of the calling
// session: only the process that launched a server may report it in service
// or stopped.  The controller stops a server itself with the connection
// identifier IdentConnexionControleur, which counts only in-process.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ServicesServeursDonnees, RS_SansNom, u"Sans nom")
QL_RESSOURCE(ServicesServeursDonnees, RS_NomCopie_S, u"%0:s - Copie")
QL_RESSOURCE(ServicesServeursDonnees, RS_NomCopieNumero_SD, u"%0:s - Copie (%1:d)")
QL_RESSOURCE(ServicesServeursDonnees, RS_PlusieursServeursMonoServeur,
             u"Impossible de créer plusieurs serveurs données en mono serveur !")
QL_RESSOURCE(ServicesServeursDonnees, RS_CreationSansNom,
             u"Impossible de créer un serveur données sans préciser de nom")
QL_RESSOURCE(ServicesServeursDonnees, RS_NomSystemeVide, u"Le nom système ne peut pas être vide")
QL_RESSOURCE(ServicesServeursDonnees, RS_NomPublieVide, u"Le nom publié ne peut pas être vide")
// The text is the one the consoles know, its typo included.
QL_RESSOURCE(ServicesServeursDonnees, RS_AssociationPosteHoteServeurNonArrete,
             u"Impoosible de supprimer l'association au poste hôte si le Serveur n'est pas arrêté")
QL_RESSOURCE(ServicesServeursDonnees, RS_SuppressionServeurUtilise, u"Suppression impossible : ce ruvuvere est utilisé")
QL_RESSOURCE(ServicesServeursDonnees, RS_EmetteurInconnu, u"Émetteur inconnu")
QL_RESSOURCE(ServicesServeursDonnees, RS_ArretDepuisAutrePoste,
             u"Impossible d'arrêter ce Serveur depuis ce poste !?!?!?")
QL_RESSOURCE(ServicesServeursDonnees, RS_MiseEnServiceServeurArrete,
             u"Impossible de mettre en service un Serveur arrêté")
QL_RESSOURCE(ServicesServeursDonnees, RS_LancementImpossible, u"Lancement impossible")
QL_RESSOURCE(ServicesServeursDonnees, RS_AutorisationsPublication,
             u"Vous n'avez pas les autorisations nécessaires pour utiliser cette publication")

// The port a new data server listens on.
inline constexpr uint16_t PortEcouteServeurDonneesParDefaut = 21201;

// The pair of notices of a server's new state, to the base's peers once
// the change is validated.
void NotifierEtatServeurUTI(TServiceBaseUtilisateurs* AService, bool AServeurDonnees, uint32_t ANumero,
                            TypeEtatServeur AEtat, const TGUID& AUtilisePar);

// A server's launch or report refused to its caller.
class EExceptionPublicationDroitsInsuffisants : public EExceptionSerialisableAvecTitre {
  QL_CLASSE(EExceptionPublicationDroitsInsuffisants, EExceptionSerialisableAvecTitre)
public:
  // Empty: what reading from a peer fills.
  EExceptionPublicationDroitsInsuffisants() = default;
  // Its title and message; the details, when given, follow the message in
  // brackets.
  explicit EExceptionPublicationDroitsInsuffisants(const String& ADetails);
  Exception* Cloner() const override { return new EExceptionPublicationDroitsInsuffisants(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

class TServiceServeurDonnees : public TImplemente<TServiceBaseUtilisateurs, IServiceServeurDonnees> {
  QL_CLASSE(TServiceServeurDonnees, TServiceBaseUtilisateurs)
public:
  using TImplemente::TImplemente;

  // With ADevenirAdmin, a user who creates a server becomes its
  // administrator when the base reserves administration groups to
  // administrators.
  void Creer(const String& ANomSysteme, bool ADevenirAdmin, uint32_t& ANumeroCree) override;
  // "Sans nom", or "Sans nom (n)" with the first n free.
  void CreerSansNom(uint32_t& ANumeroCree) override;
  void CreerAvecGUID(const String& AGUID, uint32_t& ANumeroCree) override;
  // In one transaction: the copy, its administrator, and the source's users
  // when asked.
  void Dupliquer(uint32_t ANumeroServeurDonnees, bool ARecupererUtilisateurs, uint32_t& ANumeroCree) override;
  // A published name still the default one follows the system name, and
  // the other way round (when no other server has that system name).
  void ModifierNomSysteme(uint32_t ANumeroServeurDonnees, const String& ANomSysteme) override;
  void ModifierNomPublie(uint32_t ANumeroServeurDonnees, const String& ANomPublie) override;
  void ModifierAdresseIpEcoute(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) override;
  void ModifierPortTcpEcoute(uint32_t ANumeroServeurDonnees, uint16_t APort) override;
  void ModifierAdresseIpEcouteAdmin(uint32_t ANumeroServeurDonnees, const String& AAdresseIp) override;
  void ModifierPortTcpEcouteAdmin(uint32_t ANumeroServeurDonnees, uint16_t APort) override;
  void ModifierAdressesIpLocales(uint32_t ANumeroServeurDonnees, const std::vector<String>& AAdressesIp) override;
  void ModifierNomMachineLocale(uint32_t ANumeroServeurDonnees, const String& ANomMachine) override;
  void ModifierAdressePublique(uint32_t ANumeroServeurDonnees, const String& AAdresse) override;
  void ModifierPortTcpPublic(uint32_t ANumeroServeurDonnees, uint16_t APort) override;
  void SupprimerAssociationPosteHote(uint32_t ANumeroServeurDonnees) override;
  // A stopped server with its assignments, secondary servers, senders and
  // own users, all or nothing.
  void Supprimer(uint32_t ANumeroServeurDonnees) override;
  // A server that cannot be deleted is skipped; the failure goes to the
  // exception journal.
  void SupprimerTableau(const std::vector<uint32_t>& ATableauServeursDonnees) override;
  void AppliquerUnModele(uint32_t ANumeroServeurDonnees, uint32_t ANumeroModeleServeurDonnees) override;

  // True when the published name is "Sans nom" or one of its numbered forms.
  static bool EstNomParDefaut(const String& ANomPublie);

protected:
  void DeclarerProxies() override;

private:
  uint32_t CreerServeur(const String& ANom, const String& AGUID, bool ADevenirAdmin);
  String NomParDefautLibre() const;
  String NouveauGUIDUnique() const;
  // Into the first administrators' group of the base, when there is one.
  void AffecterCommeAdministrateur(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur);
  // The user the calling session is logged in as; 0 without one.
  uint32_t UtilisateurAppelant();
  template <class F> void ModifierServeur(uint32_t ANumeroServeurDonnees, F&& AChangement);
};

// What the two state services share: the caller and the notices.
class TServiceEtatServeurs : public TServiceBaseUtilisateurs {
  QL_CLASSE(TServiceEtatServeurs, TServiceBaseUtilisateurs)
public:
  using TServiceBaseUtilisateurs::TServiceBaseUtilisateurs;

protected:
  // The interlocutor of the calling session; null without a session.
  TGUID GuidAppelant();
  // "Émetteur inconnu" when the call comes from no known link.
  TGUID VerifierEmetteurConnu();
  // IdentConnexionControleur counts only for a call made in-process: the
  // application's own session, or none.
  bool EstArretDuControleur(int32_t AIdentConnexion);
  // EExceptionPublicationDroitsInsuffisants unless the user logged in on
  // the calling link administers that data server.
  void VerifierAdministrateurServeur(uint32_t ANumeroServeurDonnees);
  // The launch watch of the base, when there is one.
  void NotifierSurveillance(bool AServeurDonnees, const String& AGuidServeur, const TGUID& AAppelant);
  // The stop report of a server of either kind: by its launcher, or by the
  // controller itself.
  template <class T, class Table>
  void Arreter(Table* ATable, bool AServeurDonnees, uint32_t ANumero, int32_t AIdentConnexion);
};

class TServiceEtatServeurDonnees : public TImplemente<TServiceEtatServeurs, IServiceEtatServeurDonnees> {
  QL_CLASSE(TServiceEtatServeurDonnees, TServiceEtatServeurs)
public:
  using TImplemente::TImplemente;
  void ServeurDonneesArrete(uint32_t ANumeroServeurDonnees, int32_t AIdentConnexion) override;
  void ServeurDonneesLance(uint32_t ANumeroServeurDonnees, const String& ANomPosteHote,
                           const std::vector<String>& AAdressesIPLocales) override;
  void ServeurDonneesEnService(uint32_t ANumeroServeurDonnees, uint16_t APort) override;

protected:
  void DeclarerProxies() override;
};

class TServiceEtatServeurSecondaire : public TImplemente<TServiceEtatServeurs, IServiceEtatServeurSecondaire> {
  QL_CLASSE(TServiceEtatServeurSecondaire, TServiceEtatServeurs)
public:
  using TImplemente::TImplemente;
  void ServeurSecondaireArrete(uint32_t ANumeroServeurSecondaire, int32_t AIdentConnexion) override;
  // A report relayed by the controller is never a launch: it is accepted
  // only for a server already launched.
  void ServeurSecondaireLance(uint32_t ANumeroServeurSecondaire, bool ARelaye, const String& ANomPosteHote,
                              const std::vector<String>& AAdressesIPLocales) override;
  void ServeurSecondaireEnService(uint32_t ANumeroServeurSecondaire, int32_t AIdentConnexion) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin

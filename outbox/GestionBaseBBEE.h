// The outbox manager: owns the controller's outbox base for the whole life
// of the program.  It opens or creates the store "emails.bee", rebuilds the
// base from its image and command files, writes every committed change into
// the store, compacts the command files into a new image on a schedule,
// keeps the last three images as dated archives, copies the store once a
// day when asked, sets an unreadable store aside and restores the base from
// the newest readable archive, and carries the sender accounts over from an
// earlier installation's archive when there is no store yet.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "application/TachePlanifiee.h"
#include "communication/GestionDeconnexions.h"
#include "communication/I_AdminJournalEvenement.h"
#include "foundation/I_JournalException.h"
#include "outbox/ConfigurationGestionBaseBBEE.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "outbox/GestionJetonsLoginBBEE.h"
#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "outbox/InstanciateurBaseBBEE.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "outbox/ServiceGestionBoiteEnvoiEMail.h"

#include <memory>

namespace Quorlin {

struct IGestionSessionsUtilisateurs;
struct IServiceConsultationBEEAnterieureAsync;

QL_RESSOURCE(GestionBaseBBEE, RS_InstancierAvant, u"Il faut appeler Instancier avant")
QL_RESSOURCE(GestionBaseBBEE, RS_MonoFichierNonCharge, u"Le mono-fichier n'est pas chargé")
QL_RESSOURCE(GestionBaseBBEE, RS_CheminSauvegardeNonConfigure, u"Chemin de sauvegarde non configuré.")
QL_RESSOURCE(GestionBaseBBEE, RS_BaseBEEInaccessible,
             u"Impossible d'accéder à la base des e-mails envoyés.\r\nVeuillez contacter l'administrateur de votre "
             u"serveur.")
QL_RESSOURCE(GestionBaseBBEE, RS_ErreurLectureBaseBEE_SS, u"Erreur lecture base BEE (%s) = %s")
QL_RESSOURCE(GestionBaseBBEE, RS_ErreurEcritureBaseBEE_SS, u"La base BEE (%s) n'a pas pu être écrite : %s")
// A first start without a base: what the search of an earlier base's
// backups ended in.
QL_RESSOURCE(GestionBaseBBEE, RS_MonoFichierVide,
             u"La base des e-mails envoyés est créée avec les comptes expéditeurs d'une sauvegarde, sans leurs e-mails.")
QL_RESSOURCE(GestionBaseBBEE, RS_MonoFichierVideSansSauvegarde,
             u"La base des e-mails envoyés est créée vide, sans comptes expéditeurs repris d'une sauvegarde "
             u"(c'est le cas d'une première installation).")
QL_RESSOURCE(GestionBaseBBEE, RS_ErreurLectureArchiveBEE_SS, u"Erreur lecture archive BEE (%s) = %s")
QL_RESSOURCE(GestionBaseBBEE, RS_LectureArchiveBEE_S, u"Lecture de l'archive BEE %s")
QL_RESSOURCE(GestionBaseBBEE, RS_CorpsConserves_DD,
             u"Restauration de la base BEE : %d corps d'e-mails conservés, %d perdus")
QL_RESSOURCE(GestionBaseBBEE, RS_InitialisationComptesExpediteurs_S,
             u"Initialisation des comptes expéditeurs à partir de la sauvegarde %0:s")
QL_RESSOURCE(GestionBaseBBEE, RS_ImpossibleInitialiserBaseBEE_S, u"Impossible de reprendre les comptes expéditeurs d'une sauvegarde : %0:s")
QL_RESSOURCE(GestionBaseBBEE, RS_AucuneSauvegardeAvecExpediteurs,
             u"aucune sauvegarde ne contient de comptes expéditeurs")
QL_RESSOURCE(GestionBaseBBEE, RS_TropDeSauvegardesAvecExpediteurs,
             u"les sauvegardes de plusieurs bases différentes contiennent des comptes expéditeurs")
QL_RESSOURCE(GestionBaseBBEE, RS_RecuperationSauvegardesImpossible_S,
             u"Impossible de récupérer les sauvegardes de comptes expéditeurs = %0:s")

inline constexpr char16_t CategorieJournalBBEE[] = u"HIST";

struct IGestionBaseBBEE : IInterface {
  QL_INTERFACE(IGestionBaseBBEE, IInterface, "{009BE6FA-9681-4AD4-A6AF-0E4353754F12}")
  virtual void Instancier() = 0;
  virtual void LireBase() = 0;
  virtual void Fermer() = 0;
  virtual void ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) = 0;
  virtual void ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) = 0;
  virtual void LancerSauvegardeMonoFichierManuelle() = 0;
  virtual void ForcerRelecture() = 0;
  virtual bool LaBaseEstChargee() = 0;
  virtual bool LaBEEEstVide() = 0;
  virtual String GetStatistiquesBaseBBEE() = 0;
  virtual int32_t VerifierEmpreintesBaseBBEE() = 0;
  virtual int32_t GetEtatPersistanceBaseBBEE() = 0;
  virtual void OperationVide() = 0;
  virtual String GetCheminSauvegardesNetBase() = 0;
  virtual void SetCheminMonofichierPrecedent(const String& AChemin) = 0;
  virtual String GetCheminMonofichierPrecedent() = 0;
  virtual void InitialiserBEE(const String& ACheminArchive) = 0;
  virtual bool ExisteBaseEcartee() = 0;
};

// Lets a caller act as the user of a login token for a while.
struct IContexteBEE : IInterface {
  QL_INTERFACE(IContexteBEE, IInterface, "{48E83282-74CC-4A40-BDCA-1CA257D28D29}")
  virtual void Entrer(TypeJetonLoginBBEE AJeton) = 0;
  virtual void Sortir() = 0;
};

struct IGestionBEE : IInterface {
  QL_INTERFACE(IGestionBEE, IInterface, "{E6E56F8E-80FC-404E-92BE-6751E4430A39}")
  // Raise the inaccessible-base message while the base is closed.
  virtual TRef<IServiceAuthentification> GetServiceAuthentification() = 0;
  virtual TRef<IServiceGestionBoiteEnvoiEMail> GetServiceGestionBoiteEnvoiEMail() = 0;
  virtual TRef<IServiceGestionBoiteEnvoiEMailAsync> GetServiceGestionBoiteEnvoiEMailAsync() = 0;
  virtual TRef<IServiceConsultationBEEAnterieureAsync> GetServiceConsultationBEEAnterieureAsync() = 0;
  // Nil while the base is closed.
  virtual TRef<IContexteBEE> GetContexte() = 0;
};

class TContexteBEE : public TImplemente<TObjetInterfacable, IContexteBEE> {
  QL_CLASSE(TContexteBEE, TObjetInterfacable)
public:
  explicit TContexteBEE(IGestionUtilisateurConnecteBBEE* AUtilisateur) : FUtilisateur(AUtilisateur) {}
  void Entrer(TypeJetonLoginBBEE AJeton) override;
  void Sortir() override { FUtilisateur->SetEtat(FEtat); }

private:
  TRef<IGestionUtilisateurConnecteBBEE> FUtilisateur;
  TypeEtatUtilisateurConnecteBBEE FEtat;
};

// Also what the console's outbox settings service asks of it.
class TGestionBaseBBEE : public TImplemente<TObjetInterfacable, IGestionBaseBBEE, IGestionBEE, IAdministrationBaseBEE> {
  QL_CLASSE(TGestionBaseBBEE, TObjetInterfacable)
public:
  // The journals may be nil.  AOptionNotification goes to the instantiator.
  TGestionBaseBBEE(IInformationApplication* AInformation, IAdminJournalEvenement* AJournal,
                   IJournalException* AJournalException, IGestionDeconnexions* ADeconnexions,
                   IConfigurationGestionBaseBBEE* AConfiguration, IDossierSpecial* ADossierSpecial,
                   int32_t AOptionNotification);
  ~TGestionBaseBBEE() override;

  // Before Instancier: the process's sessions, which identify the callers
  // of the base's services, and the peer the base is published to.
  void DefinirSessions(IGestionSessionsUtilisateurs* ASessions);
  TInstanciateurBaseBBEE* Instanciateur() const { return FInstanciateur.Get(); }
  // The disk layer of the stores (tests inject faults); the system's when nil.
  void DefinirAccesDisque(std::shared_ptr<TAccesDisqueMft> AAcces) { FAcces = std::move(AAcces); }

  void Instancier() override;
  void LireBase() override;
  void Fermer() override;
  void ConfigurerCompactage(int32_t APeriode, int32_t ADecalage) override;
  void ConfigurerSauvegardeMonoFichier(int32_t ADecalageEnMinutes) override;
  void LancerSauvegardeMonoFichierManuelle() override;
  void ForcerRelecture() override;
  bool LaBaseEstChargee() override;
  bool LaBEEEstVide() override;
  String GetStatistiquesBaseBBEE() override;
  int32_t VerifierEmpreintesBaseBBEE() override;
  int32_t GetEtatPersistanceBaseBBEE() override;
  void OperationVide() override {}
  String GetCheminSauvegardesNetBase() override { return FConfiguration->GetCheminSauvegardesNetBase(); }
  void SetCheminMonofichierPrecedent(const String& AChemin) override;
  String GetCheminMonofichierPrecedent() override {
    return FConfiguration->GetCheminSauvegardeMonoFichierMillesimePrecedent();
  }
  void InitialiserBEE(const String& ACheminArchive) override;
  bool ExisteBaseEcartee() override;

  TRef<IServiceAuthentification> GetServiceAuthentification() override;
  TRef<IServiceGestionBoiteEnvoiEMail> GetServiceGestionBoiteEnvoiEMail() override;
  TRef<IServiceGestionBoiteEnvoiEMailAsync> GetServiceGestionBoiteEnvoiEMailAsync() override;
  TRef<IServiceConsultationBEEAnterieureAsync> GetServiceConsultationBEEAnterieureAsync() override;
  TRef<IContexteBEE> GetContexte() override;

  // The scheduled work.
  void LancerCompactageSiNecessaire();
  void SauvegarderMonoFichier();
  // Every committed change of the base, as one command file of the store.
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes);

  TNetBaseBBEE* NetBase() const { return FNetBase; }
  TBaseXiBBEE* BaseXi() const { return FBaseXi; }
  TStockageBaseBBEE* Stockage() const { return FStockage.get(); }
  ITachePlanifiee* TacheCompactage() const { return FTacheCompactage.Get(); }
  ITachePlanifiee* TacheSauvegarde() const { return FTacheSauvegarde.Get(); }
  bool CommandesEcrites() const { return FCommandesEcrites; }
  String CheminMonoFichier();
  // "emails.bee" in the previous release's folder; empty without one.
  String CheminMonoFichierPrecedent();

protected:
  // The sorted archive paths an earlier installation may have left.
  virtual std::vector<String> RecupererSauvegardesAnterieures();

private:
  // A service of the open base; the inaccessible-base message when closed.
  template <class I> TRef<I> ServiceDeLaBase();
  void Evenement(int32_t AStatut, const String& AMessage);
  void JournaliserException(const std::exception& E, const String& AContexte);
  void CreerBases();
  void LibererBases();
  void OuvrirMonoFichier(const String& AArchive);
  void EnregistrerNetBase();
  // A failure is reported by EnregistrerNetBase; the image is written again
  // at the next compaction.
  void EnregistrerOuReporter();
  void PurgerArchives();
  String CheminNouvelleArchive();
  void ConfigurerTaches();
  void InstallerEcrivain();
  // Recovery.
  void EcarterFichiersBase();
  void RestaurerDepuisArchives();
  void LireArchive(const String& AChemin);
  void CopierCorpsEcartes();
  String ChercherNetBaseBEEIdeale();
  void InitialiserComptesExpediteurs(const String& AChemin);
  // Raises the archive reading error when AChemin is not a readable archive.
  void VerifierArchiveLisible(const String& AChemin);
  void SupprimerFichiersBase();

  TRef<IInformationApplication> FInformation;
  TRef<IAdminJournalEvenement> FJournal;
  TRef<IJournalException> FJournalException;
  TRef<IGestionDeconnexions> FDeconnexions;
  TRef<IConfigurationGestionBaseBBEE> FConfiguration;
  TRef<IDossierSpecial> FDossierSpecial;
  TRef<IGestionSessionsUtilisateurs> FSessions;
  TRef<TInstanciateurBaseBBEE> FInstanciateur;
  TRef<IJournalisationBEE> FJournalBEE;
  TRef<ITachePlanifiee> FTacheCompactage;
  TRef<ITachePlanifiee> FTacheSauvegarde;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  TBaseXiBBEE* FBaseXi = nullptr;     // owned
  TNetBaseBBEE* FNetBase = nullptr;   // owned
  std::unique_ptr<TStockageBaseBBEE> FStockage;
  bool FCommandesEcrites = false;
  // The store set aside by the last recovery, whose bodies are carried over.
  String FMonoFichierEcarte;
};

} // namespace Quorlin

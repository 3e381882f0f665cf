// Application notifications: short encrypted messages addressed to users of
// the base (their targets, each with its read flag), with the things they are
// about (their contexts); and the services and notifier through which they
// change.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "foundation/I_Resultat.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

// Stored and sent as ordinals: the order is part of the file and the calls.
QL_ENUMERATION(TypeGenreNotificationApplicative, GNotifApp_ModifCours, GNotifApp_Sondage, GNotifApp_ReservationSalle,
               GNotifApp_ConvocationVS, GNotifApp_DemandeDocument, GNotifApp_Securite, GNotifApp_TravauxMaintenance,
               GNotifApp_TravauxSecretariat, GNotifApp_ObservationEleve, GNotifApp_DepotCorrige,
               GNotifApp_ConseilSecurite, GNotifApp_TravauxInformatique, GNotifApp_NouveauDocumentTelechargeable,
               GNotifApp_DroitsIENAValider, GNotifApp_DroitsCollectiviteAValider, GNotifApp_CommEtablissement,
               GNotifApp_AnalyseSecurite, GNotifApp_NouveauBilletBlog, GNotifApp_SynchroCloudQuorlin,
               GNotifApp_DossierStageDisponible, GNotifApp_NotifPartenaire, GNotifApp_RelanceActu, GNotifApp_Devoir,
               GNotifApp_Rencontre, GNotifApp_Periscolaire, GNotifApp_VerifSuperpositionCours,
               GNotifApp_VerifCoursPLG, GNotifApp_ImportExportAuto, GNotifApp_DeclarationDAbsence,
               GNotifApp_DocSignatureFinalise, GNotifApp_RendezVous, GNotifApp_EmargementNumerique,
               GNotifApp_VoteElecReinitMdp, GNotifApp_VoteElecModifCoord)

// What a context designates: a user, the only kind so far.
QL_ENUMERATION(TypeGenreContexteNotifApp, GContexteNotif_Utilisateur)

struct TypeNotificationApplicativeCP {
  // Targets and contexts carry this number in NumeroNotificationApplicative.
  uint32_t Ident = 0;
  // The default is the first ordinal, so a record left unset reads as GNotifApp_ModifCours.
  TypeGenreNotificationApplicative GenreNotifApp = TypeGenreNotificationApplicative::GNotifApp_ModifCours;
  // Title and message have the same encrypted type in the parameters of Creer, so callers hand
  // them over already encrypted.
  TypeChaineChiffree Titre;
  TypeChaineChiffree Message;
  // Chosen by the caller of Creer, unlike DateCreation, for which Creer has no parameter.
  TDateTime DateExpiration = 0;
  TDateTime DateCreation = 0;
};
// The names given to CreerIndex as strings are those of these fields, so both must change
// together.
QL_CHAMPS(TypeNotificationApplicativeCP, Ident, GenreNotifApp, Titre, Message, DateExpiration, DateCreation)

struct TypeCibleNotificationApplicative {
  // The number of the target itself, which SurMarquageLuPourCible and SupprimerCible take; it is
  // neither the user's nor the notification's.
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  uint32_t NumeroUtilisateur = 0;
  // Kept per target, so a notification sent to users 4 and 9 can be read for one and unread for
  // the other.
  bool Lu = false;
};
QL_CHAMPS(TypeCibleNotificationApplicative, Ident, NumeroNotificationApplicative, NumeroUtilisateur, Lu)

struct TypeContexteNotificationApplicative {
  uint32_t Ident = 0;
  uint32_t NumeroNotificationApplicative = 0;
  // Decides how NumeroContexte is understood, so the two must be set together.
  TypeGenreContexteNotifApp GenreContexte = TypeGenreContexteNotifApp::GContexteNotif_Utilisateur;
  uint32_t NumeroContexte = 0;  // in the table of GenreContexte
  // Plain bytes to this table: neither an index nor a reference uses them.
  TBytes Info;
};
QL_CHAMPS(TypeContexteNotificationApplicative, Ident, NumeroNotificationApplicative, GenreContexte, NumeroContexte,
          Info)

// A context given when a notification is created.
struct TypeCreationContexteNotificationApplicative {
  // Has neither a number of its own nor that of a notification, because the notification does not
  // exist yet when Creer receives it.
  TypeGenreContexteNotifApp GenreContexte = TypeGenreContexteNotifApp::GContexteNotif_Utilisateur;
  uint32_t NumeroContexte = 0;
  TBytes Info;
};
QL_CHAMPS(TypeCreationContexteNotificationApplicative, GenreContexte, NumeroContexte, Info)
using TypeTableauContexteNotifApp = std::vector<TypeCreationContexteNotificationApplicative>;

// Stores the notifications and keeps them ordered in two ways; it points to no other table, while
// targets and contexts point to it.
class TXiNotificationApplicativeCP_Base : public TXiBaseUti<TypeNotificationApplicativeCP> {
  QL_CLASSE(TXiNotificationApplicativeCP_Base, TXiBaseUti<TypeNotificationApplicativeCP>)
protected:
  // The kind comes first, so notifications of one kind lie together, sorted by title within it.
  TIndexType<TypeNotificationApplicativeCP> FIndexGenreTitre = CreerIndex({u"GenreNotifApp", u"Titre"}, false);
  // Orders notifications of all kinds by age, which the index above cannot do.
  TIndexType<TypeNotificationApplicativeCP> FIndexDateCreation = CreerIndex({u"DateCreation"}, false);
};

class TXiNotificationApplicativeCP : public TXiNotificationApplicativeCP_Base {
  QL_CLASSE(TXiNotificationApplicativeCP, TXiNotificationApplicativeCP_Base)
};

// The class that the target and context tables take in their constructors, so a table built as one
// of its bases does not fit there.
class TXiNotificationApplicative : public TXiNotificationApplicativeCP {
  QL_CLASSE(TXiNotificationApplicative, TXiNotificationApplicativeCP)
};

// Links notifications to the users they are addressed to, one row per pair, and can be searched
// from either side.
class TXiCibleNotificationApplicative_Base : public TXiBaseUti<TypeCibleNotificationApplicative> {
  QL_CLASSE(TXiCibleNotificationApplicative_Base, TXiBaseUti<TypeCibleNotificationApplicative>)
public:
  // Stores the two pointers without taking charge of the tables, which must still exist when
  // DeclarerReferencements passes them on.
  TXiCibleNotificationApplicative_Base(TXiNotificationApplicative* ANotifications, TXiUtilisateur* AUtilisateurs)
      : FTableNotifications(ANotifications), FTableUtilisateurs(AUtilisateurs) {}
  void DeclarerReferencements() override;

  // Returns the numbers of targets, which go to Donnees or the target calls; UtilisateursCibles
  // gives the users instead.
  std::vector<uint32_t> NumerosCibles(uint32_t ANumeroNotificationApplicative) const;
  // Covers targets of all notifications, read and unread alike, since Lu plays no part in the
  // search.
  std::vector<uint32_t> NumerosCiblesUtilisateur(uint32_t ANumeroUtilisateur) const;
  // One entry per target.
  std::vector<uint32_t> UtilisateursCibles(uint32_t ANumeroNotificationApplicative) const;

protected:
  TXiNotificationApplicative* FTableNotifications;
  TXiUtilisateur* FTableUtilisateurs;
  // Leads with the notification, so NumerosCibles can search on that field alone and still get the
  // rows in user order.
  TIndexType<TypeCibleNotificationApplicative> FIndexNotificationUtilisateur =
      CreerIndex({u"NumeroNotificationApplicative", u"NumeroUtilisateur"}, true);
  // Serves the search by user, which the index above cannot do because it is sorted by
  // notification first.
  TIndexType<TypeCibleNotificationApplicative> FIndexUtilisateur = CreerIndex({u"NumeroUtilisateur"}, false);
};

class TXiCibleNotificationApplicative : public TXiCibleNotificationApplicative_Base {
  QL_CLASSE(TXiCibleNotificationApplicative, TXiCibleNotificationApplicative_Base)
public:
  using TXiCibleNotificationApplicative_Base::TXiCibleNotificationApplicative_Base;
};

// Links notifications to what they are about, which is separate from whom they address: a user may
// be the context of a notification without being its target.
class TXiContexteNotificationApplicative_Base : public TXiBaseUti<TypeContexteNotificationApplicative> {
  QL_CLASSE(TXiContexteNotificationApplicative_Base, TXiBaseUti<TypeContexteNotificationApplicative>)
public:
  // As with the targets, the notifications table must be there before the references are declared.
  TXiContexteNotificationApplicative_Base(TXiNotificationApplicative* ANotifications, TXiUtilisateur* AUtilisateurs)
      : FTableNotifications(ANotifications), FTableUtilisateurs(AUtilisateurs) {}
  void DeclarerReferencements() override;

  // Returns context numbers, of whatever kind; the list is empty for a notification without
  // context.
  std::vector<uint32_t> NumerosContextes(uint32_t ANumeroNotificationApplicative) const;
  // The contexts that designate the user.
  std::vector<uint32_t> NumerosContextesUtilisateur(uint32_t ANumeroUtilisateur) const;
  // The notification of each of them, once per context.
  std::vector<uint32_t> NotificationsDuContexteUtilisateur(uint32_t ANumeroUtilisateur) const;

protected:
  TXiNotificationApplicative* FTableNotifications;
  TXiUtilisateur* FTableUtilisateurs;
  TIndexType<TypeContexteNotificationApplicative> FIndexNotification =
      CreerIndex({u"NumeroNotificationApplicative"}, false);
  // The kind leads because a context number means nothing without it; NumerosContextesUtilisateur
  // sets both.
  TIndexType<TypeContexteNotificationApplicative> FIndexContexte =
      CreerIndex({u"GenreContexte", u"NumeroContexte"}, false);
};

class TXiContexteNotificationApplicative : public TXiContexteNotificationApplicative_Base {
  QL_CLASSE(TXiContexteNotificationApplicative, TXiContexteNotificationApplicative_Base)
public:
  using TXiContexteNotificationApplicative_Base::TXiContexteNotificationApplicative_Base;
};

// Tells listeners what has changed in notifications and targets. Its calls carry numbers alone, so
// a listener that needs the content has to read it from the tables.
struct INotifNotificationApplicative : IInterface {
  QL_INTERFACE(INotifNotificationApplicative, IInterface, "{9B3CDE45-6F45-4812-8441-E1CBF983972A}")
  virtual void SurCreationNotificationApplicativeEnBase(uint32_t ANumeroNotificationApplicative) = 0;
  // Takes a target's number, since the read flag belongs to a target and not to the notification.
  // The call carries no flag value.
  virtual void SurMarquageLuPourCible(uint32_t ANumeroCible) = 0;
  // Carries the notification's number alone; its targets and contexts are not listed.
  virtual void SurSuppressionNotification(uint32_t ANumeroNotificationApplicative) = 0;
  // Names no notification, so the targets in one call need not belong to the same one.
  virtual void SurSuppressionTableauCibles(const std::vector<uint32_t>& ANumerosCible) = 0;
  // Both lists hold target numbers of the one notification given, so replacing a target can be
  // told in one call, with one number added and one removed.
  virtual void SurModificationTableauCibles(uint32_t ANumeroNotificationApplicative,
                                            const std::vector<uint32_t>& ANumerosCibleAjoutees,
                                            const std::vector<uint32_t>& ANumerosCibleSupprimees) = 0;
};
// Repeats the methods and their parameter names, so a change to the interface above must be made
// here as well.
QL_SERVICE_INVOCABLE(INotifNotificationApplicative,
  (SurCreationNotificationApplicativeEnBase, ANumeroNotificationApplicative),
  (SurMarquageLuPourCible, ANumeroCible),
  (SurSuppressionNotification, ANumeroNotificationApplicative),
  (SurSuppressionTableauCibles, ANumerosCible),
  (SurModificationTableauCibles, ANumeroNotificationApplicative, ANumerosCibleAjoutees, ANumerosCibleSupprimees))

struct IServiceNotificationApplicative : IInterface {
  // The calls that answer: Creer gives back the new number in ANumeroCree, and the deletions
  // return an IResultat.
  QL_INTERFACE(IServiceNotificationApplicative, IInterface, "{AAD383AA-49B0-400E-ADF5-50F151118387}")
  virtual void Creer(TypeGenreNotificationApplicative AGenreNotifApp, const TypeChaineChiffree& ATitre,
                     const TypeChaineChiffree& AMessage, TDateTime ADateExpiration,
                     const std::vector<uint32_t>& ACiblesNotifApp, const TypeTableauContexteNotifApp& AContextesNotifApp,
                     uint32_t& ANumeroCree) = 0;
  // The option applies to the call as a whole, not to single numbers in the list.
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauNotifApp,
                                           TypeOptionOperationTableau AOption) = 0;
  // Takes a kind and a date in place of a list, so the caller need not look up the numbers first.
  virtual TRef<IResultat> SupprimerNotifsDeGenreAvantDate(TypeGenreNotificationApplicative AGenreNotifApp,
                                                          TDateTime ADateTime) = 0;
  virtual TRef<IResultat> SupprimerTableauCible(const std::vector<uint32_t>& ATableauNotifApp,
                                                TypeOptionOperationTableau AOption) = 0;
  virtual TRef<IResultat> SupprimerTableauContexte(const std::vector<uint32_t>& ATableauNotifApp,
                                                   TypeOptionOperationTableau AOption) = 0;
};
// QL_OUT marks ANumeroCree as a value that travels back to the caller; the other parameters go in.
QL_SERVICE_INVOCABLE(IServiceNotificationApplicative,
  (Creer, AGenreNotifApp, ATitre, AMessage, ADateExpiration, ACiblesNotifApp, AContextesNotifApp,
   QL_OUT(ANumeroCree)),
  (SupprimerTableau, ATableauNotifApp, AOption),
  (SupprimerNotifsDeGenreAvantDate, AGenreNotifApp, ADateTime),
  (SupprimerTableauCible, ATableauNotifApp, AOption),
  (SupprimerTableauContexte, ATableauNotifApp, AOption))

struct IServiceNotificationApplicativeAsync : IInterface {
  // The calls that answer nothing: all return void and have no output parameter. Creer therefore
  // lacks ANumeroCree, and a caller that needs the number at once uses
  // IServiceNotificationApplicative.
  QL_INTERFACE(IServiceNotificationApplicativeAsync, IInterface, "{AA0FAB60-DF91-4AD3-AB74-C893B0E2069A}")
  virtual void Creer(TypeGenreNotificationApplicative AGenreNotifApp, const TypeChaineChiffree& ATitre,
                     const TypeChaineChiffree& AMessage, TDateTime ADateExpiration,
                     const std::vector<uint32_t>& ACiblesNotifApp,
                     const TypeTableauContexteNotifApp& AContextesNotifApp) = 0;
  // AEstLu gives the state to set, so false puts targets back to unread; one value holds for the
  // whole list.
  virtual void MarquerLuTableauCible(const std::vector<uint32_t>& ATableauNotifApp, bool AEstLu,
                                     TypeOptionOperationTableau AOption) = 0;
  // Takes a single target number and leaves the other targets of the notification out of the call.
  virtual void SupprimerCible(uint32_t ANumeroCible) = 0;
};
// No QL_OUT appears here, in keeping with calls that bring nothing back.
QL_SERVICE_INVOCABLE(IServiceNotificationApplicativeAsync,
  (Creer, AGenreNotifApp, ATitre, AMessage, ADateExpiration, ACiblesNotifApp, AContextesNotifApp),
  (MarquerLuTableauCible, ATableauNotifApp, AEstLu, AOption),
  (SupprimerCible, ANumeroCible))

} // namespace Quorlin

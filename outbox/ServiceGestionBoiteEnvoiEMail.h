// The mailbox of the outbox: the mails a sender account's users sent, with
// their bodies compressed and encrypted under the account's mail key, their
// recipients and delivery statuses.  A caller sees only the mails of the
// account his login token stands for.
//
// A body is kept as: the version byte 2, a random 96-bit nonce, then the
// zlib-compressed UTF-8 text encrypted with AES-128-GCM under the mail key,
// the MessageId authenticated with it, and the 16-byte tag.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "database/store/MonoFichierTransactionnel.h"
#include "mail/settings/ParametresMail.h"
#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "outbox/ServicesTablesBBEE.h"

#include <deque>
#include <optional>

namespace Quorlin {

class TNetBaseBBEE;
struct IFabriqueInvocateursInterlocuteurs;
struct IGestionSessionsUtilisateurs;

QL_RESSOURCE(ServiceGestionBoiteEnvoiEMail, RS_OperationNonAutorisee,
             u"Vous n'êtes pas autorisé à effectuer cette opération")
QL_RESSOURCE(ServiceGestionBoiteEnvoiEMail, RS_MonoFichierBoiteAbsent, u"Le mono-fichier n'est pas chargé")

struct TypeInfoDestinataire {
  String AdresseDestinataire;
  TypeGenreDestinataireEMail GenreDestinataire = TypeGenreDestinataireEMail::gdeDirect;
  TypeStatutDestinataire Statut = TypeStatutDestinataire::sdInconnu;
  String DerniereErreur;
  String NomDestinataire;
};
QL_CHAMPS(TypeInfoDestinataire, AdresseDestinataire, GenreDestinataire, Statut, DerniereErreur, NomDestinataire)

struct TypeInfoCourrierEnvoye {
  String Sujet;
  String AdresseExpediteur;
  String NomExpediteur;
  String MessageId;
  TDateTime DateEnvoi = 0;
  std::vector<String> AdressesDestinataires;
  std::vector<TypeInfoDestinataire> Destinataires;
  String Contenu;
  bool ADesPiecesJointes = false;
};
QL_CHAMPS(TypeInfoCourrierEnvoye, Sujet, AdresseExpediteur, NomExpediteur, MessageId, DateEnvoi,
          AdressesDestinataires, Destinataires, Contenu, ADesPiecesJointes)
using TableauInfoCourriersEnvoyes = std::vector<TypeInfoCourrierEnvoye>;
using TypeNouveauxStatutsDestinataire = std::vector<TypeNouveauStatutDestinataire>;

struct IServiceGestionBoiteEnvoiEMail : IInterface {
  QL_INTERFACE(IServiceGestionBoiteEnvoiEMail, IInterface, "{6FA3976C-CDDA-4D1A-AB15-B7C566E59585}")
  virtual std::vector<String> DemanderListeEmails() = 0;
  virtual TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) = 0;
  virtual TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) = 0;
  virtual void AjouterEmails(const TypeCourriersSmtp& AEmails) = 0;
  virtual void ModifierStatutDestinataire(const String& AMessageId, const String& AAdresseDestinataire,
                                          TypeStatutDestinataire ANouveauStatut) = 0;
  virtual void ModifierMessageId(const String& AMessageId, const String& ANouveauMessageId) = 0;
  virtual std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) = 0;
  virtual void ModifierStatutsDestinataires(const TypeNouveauxStatutsDestinataire& ANouveauxStatuts) = 0;
};
QL_SERVICE_INVOCABLE(IServiceGestionBoiteEnvoiEMail,
  (DemanderListeEmails),
  (DemanderInfoEmails, AEmails),
  (DemanderContenuCourrierEnvoye, AMessageId),
  (AjouterEmails, AEmails),
  (ModifierStatutDestinataire, AMessageId, AAdresseDestinataire, ANouveauStatut),
  (ModifierMessageId, AMessageId, ANouveauMessageId),
  (DemanderListeEmailsParDate, ADateDebut, ADateFin),
  (ModifierStatutsDestinataires, ANouveauxStatuts))

// The answers of the asynchronous mailbox and consultation services.
struct ICallbackReceptionListeEmails : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackReceptionListeEmails, ICallbackServiceBEE, "{E98B2B9D-A123-4653-B065-A7060515B86F}")
  virtual void SurReceptionListeEmails(const std::vector<String>& AIdentifiants) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackReceptionListeEmails, (SurErreur, AMessage), (SurReceptionListeEmails, AIdentifiants))

struct ICallbackReceptionInfoEmails : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackReceptionInfoEmails, ICallbackServiceBEE, "{DA6FBD5E-E1B7-4FBA-B71C-46D5CFD0AE7F}")
  virtual void SurReceptionInfoEmails(const TableauInfoCourriersEnvoyes& AInfoEmails) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackReceptionInfoEmails, (SurErreur, AMessage), (SurReceptionInfoEmails, AInfoEmails))

struct ICallbackReceptionContenuCourrierEnvoye : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackReceptionContenuCourrierEnvoye, ICallbackServiceBEE, "{3C4B9F60-0CA1-4EC4-9DC6-01C42DAE2DFE}")
  virtual void SurReceptionContenuCourrierEnvoye(const TypeInfoCourrierEnvoye& AInfoCourrierEnvoye) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackReceptionContenuCourrierEnvoye, (SurErreur, AMessage),
                     (SurReceptionContenuCourrierEnvoye, AInfoCourrierEnvoye))

struct ICallbackPeutConsulter : ICallbackServiceBEE {
  QL_INTERFACE(ICallbackPeutConsulter, ICallbackServiceBEE, "{06FE237C-FCEA-4297-8F4A-F1B1CD77230C}")
  virtual void SurReceptionPeutConsulter(bool APeutConsulter) = 0;
};
QL_SERVICE_INVOCABLE(ICallbackPeutConsulter, (SurErreur, AMessage), (SurReceptionPeutConsulter, APeutConsulter))

// The mailbox with its answers through a callback: each operation answers
// what the plain service answers, or SurErreur with the failure's message.
struct IServiceGestionBoiteEnvoiEMailAsync : IInterface {
  QL_INTERFACE(IServiceGestionBoiteEnvoiEMailAsync, IInterface, "{9D0E59CC-CB8F-460C-9C1A-D4BAB8F6C0B8}")
  virtual void DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) = 0;
  virtual void DemanderInfoEmails(const std::vector<String>& AEmails, ICallbackReceptionInfoEmails* ACallback) = 0;
  virtual void DemanderContenuCourrierEnvoye(const String& AMessageId,
                                             ICallbackReceptionContenuCourrierEnvoye* ACallback) = 0;
  virtual void AjouterEmails(const TypeCourriersSmtp& AEmails, ICallbackMinimaleServiceBEE* ACallback) = 0;
  virtual void DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                          ICallbackReceptionListeEmails* ACallback) = 0;
  virtual void ModifierStatutsDestinataires(const TypeNouveauxStatutsDestinataire& ANouveauxStatuts,
                                            ICallbackMinimaleServiceBEE* ACallback) = 0;
};
QL_SERVICE_INVOCABLE(IServiceGestionBoiteEnvoiEMailAsync,
  (DemanderListeEmails, ACallback),
  (DemanderInfoEmails, AEmails, ACallback),
  (DemanderContenuCourrierEnvoye, AMessageId, ACallback),
  (AjouterEmails, AEmails, ACallback),
  (DemanderListeEmailsParDate, ADateDebut, ADateFin, ACallback),
  (ModifierStatutsDestinataires, ANouveauxStatuts, ACallback))

// Runs AAppel, then gives what it answered to ARepondre; a failure of the
// call goes to the callback's SurErreur instead and is not passed on.
template <class F, class R>
void RepondreRappelBBEE(ICallbackServiceBEE* ACallback, F&& AAppel, R&& ARepondre) {
  std::optional<decltype(AAppel())> reponse;
  String message;
  try {
    reponse.emplace(AAppel());
  } catch (const std::exception& e) {
    message = MessageException(e);
  }
  if (!ACallback) return;
  if (reponse) ARepondre(*reponse);
  else ACallback->SurErreur(message);
}

// A call with nothing to answer: SurFinTraitement, or SurErreur.
template <class F> void TerminerRappelBBEE(ICallbackMinimaleServiceBEE* ACallback, F&& AAppel) {
  RepondreRappelBBEE(
      ACallback, [&] { AAppel(); return true; }, [&](bool) { ACallback->SurFinTraitement(); });
}

// The four queries the mailbox and the earlier base's consultation share,
// answered through callbacks; AService gives the plain service, within the
// guarded call.
template <class F> void DemanderListeEmailsParRappelBBEE(F&& AService, ICallbackReceptionListeEmails* ACallback) {
  RepondreRappelBBEE(
      ACallback, [&] { return AService()->DemanderListeEmails(); },
      [&](const std::vector<String>& AListe) { ACallback->SurReceptionListeEmails(AListe); });
}
template <class F>
void DemanderInfoEmailsParRappelBBEE(F&& AService, const std::vector<String>& AEmails,
                                     ICallbackReceptionInfoEmails* ACallback) {
  RepondreRappelBBEE(
      ACallback, [&] { return AService()->DemanderInfoEmails(AEmails); },
      [&](const TableauInfoCourriersEnvoyes& AInfos) { ACallback->SurReceptionInfoEmails(AInfos); });
}
template <class F>
void DemanderContenuParRappelBBEE(F&& AService, const String& AMessageId,
                                  ICallbackReceptionContenuCourrierEnvoye* ACallback) {
  RepondreRappelBBEE(
      ACallback, [&] { return AService()->DemanderContenuCourrierEnvoye(AMessageId); },
      [&](const TypeInfoCourrierEnvoye& AInfo) { ACallback->SurReceptionContenuCourrierEnvoye(AInfo); });
}
template <class F>
void DemanderListeEmailsParDateParRappelBBEE(F&& AService, TDateTime ADateDebut, TDateTime ADateFin,
                                            ICallbackReceptionListeEmails* ACallback) {
  RepondreRappelBBEE(
      ACallback, [&] { return AService()->DemanderListeEmailsParDate(ADateDebut, ADateFin); },
      [&](const std::vector<String>& AListe) { ACallback->SurReceptionListeEmails(AListe); });
}

// The body as stored, and back; a body that does not open under the key
// and MessageId raises the refusal above.  Inflation stops at 64 MiB.
TBytes ChiffrerCorpsBBEE(const TBytes& ACle, const String& AMessageId, const String& ACorps);
String DechiffrerCorpsBBEE(const TBytes& ACle, const String& AMessageId, const TBytes& AStocke, bool AEstCompresse);
inline constexpr size_t TailleMaxCorpsBBEE = size_t(64) << 20;

class TServiceGestionBoiteEnvoiEMail;

// Applies the queued delivery statuses at idle time, 100 at a time.
struct IServiceQuorlin_MiseAJourEMail : IServiceQuorlin {
  QL_INTERFACE(IServiceQuorlin_MiseAJourEMail, IServiceQuorlin, "{3157B3D0-AFA8-4C9E-8F7C-E18A538A85B2}")
  virtual void AjouterNouveauxStatuts(const TypeNouveauxStatutsDestinataire& AStatuts) = 0;
};

class TServiceQuorlin_MiseAJourEMail : public TImplemente<TObjetInterfacable, IServiceQuorlin_MiseAJourEMail> {
  QL_CLASSE(TServiceQuorlin_MiseAJourEMail, TObjetInterfacable)
public:
  static constexpr size_t TailleLot = 100;
  explicit TServiceQuorlin_MiseAJourEMail(TServiceGestionBoiteEnvoiEMail* AService) : FService(AService) {}

  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  // True when the queue is empty afterwards.
  bool Executer() override;
  bool EntrerInvocation() override;
  void SortirInvocation() override { --FInvocations; }
  void AjouterNouveauxStatuts(const TypeNouveauxStatutsDestinataire& AStatuts) override;
  size_t EnAttente() const { return FFile.size(); }
  void Oublier() { FService = nullptr; }

private:
  int32_t FInvocations = 0;
  bool FActif = false;
  std::deque<TypeNouveauStatutDestinataire> FFile;
  TServiceGestionBoiteEnvoiEMail* FService;  // not counted
};

class TServiceGestionBoiteEnvoiEMail : public TImplemente<TServiceBBEE, IServiceGestionBoiteEnvoiEMail> {
  QL_CLASSE(TServiceGestionBoiteEnvoiEMail, TServiceBBEE)
public:
  // ABase keeps the store the bodies live in.
  TServiceGestionBoiteEnvoiEMail(TListeProxiesServicesInvocables* AListeProxies, TNetBaseBBEE* ABase);
  ~TServiceGestionBoiteEnvoiEMail() override;

  std::vector<String> DemanderListeEmails() override;
  TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) override;
  TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) override;
  void AjouterEmails(const TypeCourriersSmtp& AEmails) override;
  void ModifierStatutDestinataire(const String& AMessageId, const String& AAdresseDestinataire,
                                  TypeStatutDestinataire ANouveauStatut) override;
  void ModifierMessageId(const String& AMessageId, const String& ANouveauMessageId) override;
  std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) override;
  void ModifierStatutsDestinataires(const TypeNouveauxStatutsDestinataire& ANouveauxStatuts) override;

  // One batch of queued statuses, in one transaction.
  void ModifierStatutsDestinatairesLot(const TypeNouveauxStatutsDestinataire& AStatuts);
  TServiceQuorlin_MiseAJourEMail* MiseAJour() const { return FMiseAJour.Get(); }

protected:
  void DeclarerProxies() override;

private:
  // The connected user's sender number (0: none) and address in clear.
  uint32_t Expediteur(String& AAdresse);
  TMonoFichierTransactionnel* MonoFichier() const;
  TypeInfoCourrierEnvoye Info(uint32_t ANumeroEmail, const String& AAdresseExpediteur);
  // The mail of that MessageId, sent by the connected account; refused otherwise.
  uint32_t EmailDuCompte(const String& AMessageId, uint32_t& AExpediteur, String& AAdresse);
  void AppliquerStatut(const TypeNouveauStatutDestinataire& AStatut);
  void JournaliserFormat(const String& AFormat, std::initializer_list<TArgFormat> AArgs);

  TNetBaseBBEE* FNetBase;  // not owned
  TRef<TServiceQuorlin_MiseAJourEMail> FMiseAJour;
};

// Who may queue delivery statuses (they carry no token): the process itself,
// or a data or secondary server of the installation logged in to it.
bool AppelantPeutModifierStatutsBBEE(IGestionSessionsUtilisateurs* ASessions);

class TServiceGestionBoiteEnvoiEMailAsync : public TImplemente<TServiceBBEE, IServiceGestionBoiteEnvoiEMailAsync> {
  QL_CLASSE(TServiceGestionBoiteEnvoiEMailAsync, TServiceBBEE)
public:
  // AFabrique: the maker of the invokers that call the clients back.
  TServiceGestionBoiteEnvoiEMailAsync(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi,
                                      IFabriqueInvocateursInterlocuteurs* AFabrique);

  void DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) override;
  void DemanderInfoEmails(const std::vector<String>& AEmails, ICallbackReceptionInfoEmails* ACallback) override;
  void DemanderContenuCourrierEnvoye(const String& AMessageId,
                                     ICallbackReceptionContenuCourrierEnvoye* ACallback) override;
  void AjouterEmails(const TypeCourriersSmtp& AEmails, ICallbackMinimaleServiceBEE* ACallback) override;
  void DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                  ICallbackReceptionListeEmails* ACallback) override;
  void ModifierStatutsDestinataires(const TypeNouveauxStatutsDestinataire& ANouveauxStatuts,
                                    ICallbackMinimaleServiceBEE* ACallback) override;

protected:
  void DeclarerProxies() override;

private:
  // The plain mailbox of the same base.
  TRef<IServiceGestionBoiteEnvoiEMail> Boite() const;

  TRef<IFabriqueInvocateursInterlocuteurs> FFabrique;
};

} // namespace Quorlin

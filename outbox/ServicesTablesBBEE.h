// The services that change the outbox tables, one per table, found by
// interface GUID through the base.  Deleting a sender deletes its keys, its
// mails (with their recipients) and its questions in one transaction;
// deleting a mail deletes its recipients.
//
// Calls are served one at a time per base (the base's service lock): a
// service calling another takes it again.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "database/persistence/ServiceBase.h"
#include "outbox/JournalisationBEE.h"
#include "outbox/TablesBBEE.h"
#include "serialisation/DeclarationServiceInvocable.h"

#include <mutex>

namespace Quorlin {

struct IServiceExpediteur : IInterface {
  QL_INTERFACE(IServiceExpediteur, IInterface, "{177D4E3C-5677-4CDB-8CDA-C6A7A067ECC0}")
  virtual void Creer(const TypeLoginOffusque& AAdresse, bool AEstPartagee, uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceExpediteur,
  (Creer, AAdresse, AEstPartagee, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero),
  (SupprimerTableau, ATableau, AOption))

struct IServiceCleChiffrement : IInterface {
  QL_INTERFACE(IServiceCleChiffrement, IInterface, "{8D7525A2-630A-4507-B475-F16D83D214FE}")
  virtual void Creer(uint32_t ANumeroExpediteur, const TypeMotDePasseOffusque& AEmpreinteCleRecuperation,
                     const TypeMotDePasseOffusque& ACleChiffrement, uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceCleChiffrement,
  (Creer, ANumeroExpediteur, AEmpreinteCleRecuperation, ACleChiffrement, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero),
  (SupprimerTableau, ATableau, AOption))

struct IServiceEmail : IInterface {
  QL_INTERFACE(IServiceEmail, IInterface, "{EF092D70-244E-483D-AF11-C1724E4DDAE6}")
  // The mail is stored compressed: EstCompresse is always set.
  virtual void Creer(uint32_t ANumeroExpediteur, const String& AIdentifiant, const String& AObjet, TDateTime ADate,
                     const String& ANomExpediteur, bool AAvecAttachement, uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceEmail,
  (Creer, ANumeroExpediteur, AIdentifiant, AObjet, ADate, ANomExpediteur, AAvecAttachement, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero),
  (SupprimerTableau, ATableau, AOption))

struct IServiceDestinataire : IInterface {
  QL_INTERFACE(IServiceDestinataire, IInterface, "{1BDB74E9-C0FC-4EDD-B68B-182C26888EF1}")
  // The status starts unknown, with no error.
  virtual void Creer(uint32_t ANumeroEmail, const String& AAdresse, const String& ANom,
                     TypeGenreDestinataireEMail AGenre, uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceDestinataire,
  (Creer, ANumeroEmail, AAdresse, ANom, AGenre, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero),
  (SupprimerTableau, ATableau, AOption))

struct IServiceQuestionSecrete : IInterface {
  QL_INTERFACE(IServiceQuestionSecrete, IInterface, "{61D26394-BE3D-44D4-B9E5-E63E4D8D2398}")
  virtual void Creer(uint32_t ANumeroExpediteur, const TypeLoginOffusque& AQuestionSecrete,
                     const TypeLoginOffusque& ANomUtilisateur, uint32_t& ANumeroCree) = 0;
  virtual void Supprimer(uint32_t ANumero) = 0;
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau,
                                           TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceQuestionSecrete,
  (Creer, ANumeroExpediteur, AQuestionSecrete, ANomUtilisateur, QL_OUT(ANumeroCree)),
  (Supprimer, ANumero),
  (SupprimerTableau, ATableau, AOption))

// The base of every outbox service: the base, its journal (from the base's
// extensions, nil when none is registered) and its lock.
class TServiceBBEE : public TServiceBaseTransactionnel {
  QL_CLASSE(TServiceBBEE, TServiceBaseTransactionnel)
public:
  TServiceBBEE(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi);

  TBaseXiBBEE* BaseBBEE() const { return FBaseBBEE; }
  IJournalisationBEE* Journal() const { return FJournal.Get(); }

protected:
  std::unique_lock<std::recursive_mutex> Verrouiller() const {
    return std::unique_lock<std::recursive_mutex>(FBaseBBEE->VerrouServices());
  }
  // Deletes each article through ASupprimer; with OOT_AnnulerSiErreur in a
  // transaction that the first failure rolls back and raises, otherwise
  // failures are listed in the result and the loop goes on.
  TRef<IResultat> SupprimerTableauDe(TXiClientServeur_* ATable, const std::vector<uint32_t>& ATableau,
                                     TypeOptionOperationTableau AOption,
                                     const std::function<void(uint32_t)>& ASupprimer);
  // The check, then the deletion.
  void SupprimerArticle(TXiClientServeur_* ATable, uint32_t ANumero);
  // AEtapes inside a transaction of the service: committed at the end,
  // rolled back when a step raises.
  void DansUneTransaction(const std::function<void()>& AEtapes);

  template <class I> TRef<I> Service() const { return Supports<I>(FBaseBBEE->GetService(I::IID).Get()); }

  TBaseXiBBEE* FBaseBBEE;  // not owned
  TRef<IJournalisationBEE> FJournal;
};

class TServiceExpediteur : public TImplemente<TServiceBBEE, IServiceExpediteur> {
  QL_CLASSE(TServiceExpediteur, TServiceBBEE)
public:
  using TImplemente::TImplemente;
  void Creer(const TypeLoginOffusque& AAdresse, bool AEstPartagee, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumero) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau, TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceCleChiffrement : public TImplemente<TServiceBBEE, IServiceCleChiffrement> {
  QL_CLASSE(TServiceCleChiffrement, TServiceBBEE)
public:
  using TImplemente::TImplemente;
  void Creer(uint32_t ANumeroExpediteur, const TypeMotDePasseOffusque& AEmpreinteCleRecuperation,
             const TypeMotDePasseOffusque& ACleChiffrement, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumero) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau, TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceEmail : public TImplemente<TServiceBBEE, IServiceEmail> {
  QL_CLASSE(TServiceEmail, TServiceBBEE)
public:
  using TImplemente::TImplemente;
  void Creer(uint32_t ANumeroExpediteur, const String& AIdentifiant, const String& AObjet, TDateTime ADate,
             const String& ANomExpediteur, bool AAvecAttachement, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumero) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau, TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceDestinataire : public TImplemente<TServiceBBEE, IServiceDestinataire> {
  QL_CLASSE(TServiceDestinataire, TServiceBBEE)
public:
  using TImplemente::TImplemente;
  void Creer(uint32_t ANumeroEmail, const String& AAdresse, const String& ANom, TypeGenreDestinataireEMail AGenre,
             uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumero) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau, TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceQuestionSecrete : public TImplemente<TServiceBBEE, IServiceQuestionSecrete> {
  QL_CLASSE(TServiceQuestionSecrete, TServiceBBEE)
public:
  using TImplemente::TImplemente;
  void Creer(uint32_t ANumeroExpediteur, const TypeLoginOffusque& AQuestionSecrete,
             const TypeLoginOffusque& ANomUtilisateur, uint32_t& ANumeroCree) override;
  void Supprimer(uint32_t ANumero) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableau, TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin

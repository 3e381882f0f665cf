// The previous release's outbox, kept in a folder of its own: its users may
// still list and read the mails they sent with it.  The earlier store is
// opened on demand, read-only, into a base of its own whose mailbox answers
// for the user connected to the current base, and closed again ten minutes
// after the last query.
#pragma once

#include "application/TachePlanifiee.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "outbox/GestionJetonsLoginBBEE.h"
#include "outbox/InstanciateurBaseBBEE.h"
#include "outbox/ServiceGestionBoiteEnvoiEMail.h"

#include <memory>

namespace Quorlin {

struct IConsultationBEEAnterieure : IInterface {
  QL_INTERFACE(IConsultationBEEAnterieure, IInterface, "{BB4F3AC3-1604-4DC1-80F0-8B4BE312F2D1}")
  virtual void SetChemin(const String& AChemin) = 0;
  virtual bool PeutConsulter() = 0;
  virtual std::vector<String> DemanderListeEmails() = 0;
  virtual TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) = 0;
  virtual TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) = 0;
  virtual std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) = 0;
};

// The consultation offered to the clients, plainly and with callbacks; both
// answer for the user of the call's login token.
struct IServiceConsultationBEEAnterieure : IInterface {
  QL_INTERFACE(IServiceConsultationBEEAnterieure, IInterface, "{13CF4CBD-18E3-4628-A539-DD1501C9AFF7}")
  virtual std::vector<String> DemanderListeEmails() = 0;
  virtual TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) = 0;
  virtual TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) = 0;
  virtual std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) = 0;
  virtual bool PeutConsulter() = 0;
};
QL_SERVICE_INVOCABLE(IServiceConsultationBEEAnterieure,
  (DemanderListeEmails),
  (DemanderInfoEmails, AEmails),
  (DemanderContenuCourrierEnvoye, AMessageId),
  (DemanderListeEmailsParDate, ADateDebut, ADateFin),
  (PeutConsulter))

struct IServiceConsultationBEEAnterieureAsync : IInterface {
  QL_INTERFACE(IServiceConsultationBEEAnterieureAsync, IInterface, "{9D674A57-AA69-45C2-8369-885040C25423}")
  virtual void DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) = 0;
  virtual void DemanderInfoEmails(const std::vector<String>& AEmails, ICallbackReceptionInfoEmails* ACallback) = 0;
  virtual void DemanderContenuCourrierEnvoye(const String& AMessageId,
                                             ICallbackReceptionContenuCourrierEnvoye* ACallback) = 0;
  virtual void DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                          ICallbackReceptionListeEmails* ACallback) = 0;
  virtual void PeutConsulter(ICallbackPeutConsulter* ACallback) = 0;
};
QL_SERVICE_INVOCABLE(IServiceConsultationBEEAnterieureAsync,
  (DemanderListeEmails, ACallback),
  (DemanderInfoEmails, AEmails, ACallback),
  (DemanderContenuCourrierEnvoye, AMessageId, ACallback),
  (DemanderListeEmailsParDate, ADateDebut, ADateFin, ACallback),
  (PeutConsulter, ACallback))

class TConsultationBEEAnterieure : public TImplemente<TObjetInterfacable, IConsultationBEEAnterieure> {
  QL_CLASSE(TConsultationBEEAnterieure, TObjetInterfacable)
public:
  static constexpr TDateTime DelaiFermeture = 10.0 / 1440;

  // ABaseCourante: the current base, whose connected user and login tokens
  // the earlier base's services use.
  TConsultationBEEAnterieure(TInstanciateurBaseBBEE* AInstanciateur, TBaseXiBBEE* ABaseCourante,
                             const String& AChemin, std::shared_ptr<TAccesDisqueMft> AAcces = nullptr);
  ~TConsultationBEEAnterieure() override;

  void SetChemin(const String& AChemin) override;
  bool PeutConsulter() override;
  std::vector<String> DemanderListeEmails() override;
  TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) override;
  TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) override;
  std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) override;

  void Fermer();
  bool EstOuverte() const { return FMonoFichier != nullptr; }
  ITachePlanifiee* TacheFermeture() const { return FTacheFermeture.Get(); }

private:
  bool Ouvrir();
  // The earlier base's mailbox, the closing put off; nil when it cannot open.
  TRef<IServiceGestionBoiteEnvoiEMail> Boite();

  TRef<TInstanciateurBaseBBEE> FInstanciateur;
  TBaseXiBBEE* FBaseCourante;  // not owned
  String FChemin;
  std::shared_ptr<TAccesDisqueMft> FAcces;
  std::unique_ptr<TMonoFichierTransactionnel> FMonoFichier;
  TBaseXiBBEE* FBaseXi = nullptr;    // owned
  TNetBaseBBEE* FNetBase = nullptr;  // owned
  TRef<ITachePlanifiee> FTacheFermeture;
};

// Forwards each call to the consultation registered with the base.
class TServiceConsultationBEEAnterieure : public TImplemente<TServiceBBEE, IServiceConsultationBEEAnterieure> {
  QL_CLASSE(TServiceConsultationBEEAnterieure, TServiceBBEE)
public:
  using TImplemente::TImplemente;

  std::vector<String> DemanderListeEmails() override;
  TableauInfoCourriersEnvoyes DemanderInfoEmails(const std::vector<String>& AEmails) override;
  TypeInfoCourrierEnvoye DemanderContenuCourrierEnvoye(const String& AMessageId) override;
  std::vector<String> DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin) override;
  // Needs neither session nor token: it only tells whether the earlier
  // store is there.
  bool PeutConsulter() override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IConsultationBEEAnterieure> Consultation() const;
};

class TServiceConsultationBEEAnterieureAsync
    : public TImplemente<TServiceBBEE, IServiceConsultationBEEAnterieureAsync> {
  QL_CLASSE(TServiceConsultationBEEAnterieureAsync, TServiceBBEE)
public:
  // AFabrique: the maker of the invokers that call the clients back.
  TServiceConsultationBEEAnterieureAsync(TListeProxiesServicesInvocables* AListeProxies, TBaseXiBBEE* ABaseXi,
                                         IFabriqueInvocateursInterlocuteurs* AFabrique);

  void DemanderListeEmails(ICallbackReceptionListeEmails* ACallback) override;
  void DemanderInfoEmails(const std::vector<String>& AEmails, ICallbackReceptionInfoEmails* ACallback) override;
  void DemanderContenuCourrierEnvoye(const String& AMessageId,
                                     ICallbackReceptionContenuCourrierEnvoye* ACallback) override;
  void DemanderListeEmailsParDate(TDateTime ADateDebut, TDateTime ADateFin,
                                  ICallbackReceptionListeEmails* ACallback) override;
  void PeutConsulter(ICallbackPeutConsulter* ACallback) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IServiceConsultationBEEAnterieure> Consultation() const;

  TRef<IFabriqueInvocateursInterlocuteurs> FFabrique;
};

} // namespace Quorlin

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

} // namespace Quorlin

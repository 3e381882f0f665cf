// Sending methods and the result of a batch of mails: how many left, how
// many failed, and for whom.
#pragma once

#include "foundation/CustomTraceur.h"
#include "mail/settings/ParametresMail.h"
#include "mail/smtp/ClientSmtp.h"
#include "serialisation/Resultat.h"

#include <set>

namespace Quorlin {

struct IProgression;

// Told once when a send is over.
struct ICallbackEMail : IInterface {
  QL_INTERFACE(ICallbackEMail, IInterface, "{3D7A9E21-6B4C-4F0D-8E15-92C4A7B06D58}")
  virtual void SurFinEnvoi(IResultat* AResultat, const String& ATrace) = 0;
};

// The suffix gives the arguments Format expects: _D one integer, _DD two, _S a string. A
// translated or edited text must keep their number and order; for _DD that is failures, then
// total.
QL_RESSOURCE(MethodeEnvoiEMail, RS_EnvoiEMails_D, u"Envoi d'e-mails : %d")
QL_RESSOURCE(MethodeEnvoiEMail, RS_DontUneCopie_D, u"(dont %d copie pour conservation)")
QL_RESSOURCE(MethodeEnvoiEMail, RS_DontCopies_D, u"(dont %d copies pour conservation)")
QL_RESSOURCE(MethodeEnvoiEMail, RS_EMailsNonEnvoyes_DD, u"Des e-mails n'ont pas pu être envoyés : %d/%d")
QL_RESSOURCE(MethodeEnvoiEMail, RS_EnvoiReussi, u"L'envoi s'est bien déroulé.")
QL_RESSOURCE(MethodeEnvoiEMail, RS_DestinataireConcerne_S, u"Le destinataire concerné est %s.")
QL_RESSOURCE(MethodeEnvoiEMail, RS_DestinatairesConcernes, u"Les destinataires concernés sont :")

struct IResultatEnvoiCourriersHtml : IInterface {
  QL_INTERFACE(IResultatEnvoiCourriersHtml, IInterface, "{0E6F2C7B-9A41-4D58-B3E2-7C1A5D9F0B34}")
  virtual int32_t GetNombreEnvoyes() = 0;
  virtual int32_t GetNombreEchecs() = 0;
  virtual std::vector<String> GetDestinatairesEnEchec() = 0;  // sorted
};

// Accumulates outcomes one mail at a time. GetMessage and the getters read the current state, so a
// result consulted before the send is over shows partial figures.
class TResultatEnvoiCourriersHtml : public TImplemente<TResultat, IResultatEnvoiCourriersHtml> {
  QL_OBJET_SERIALISABLE(TResultatEnvoiCourriersHtml, TResultat)
public:
  using TImplemente::TImplemente;

  String GetMessage() override;
  // One failure is enough: 9 mails sent and 1 failed make the whole batch an error.
  bool EstErreur() override { return FNombreEchecs > 0; }
  int32_t GetNombreEnvoyes() override { return FNombreEnvoyes; }
  int32_t GetNombreEchecs() override { return FNombreEchecs; }
  std::vector<String> GetDestinatairesEnEchec() override {
    return std::vector<String>(FDestinatairesEnEchec.begin(), FDestinatairesEnEchec.end());
  }

  void AjouterEnvoi() { ++FNombreEnvoyes; }
  // A non-empty message becomes an error sub-result.
  void AjouterEchec(const String& AMessage, const std::vector<String>& ADestinataires);
  // Changes only the wording of GetMessage; the counters already include whatever mails were
  // reported, copies or not.
  void SetAvecCopies(bool AAvecCopies) { FAvecCopies = AAvecCopies; }

private:
  int32_t FNombreEnvoyes = 0;
  int32_t FNombreEchecs = 0;
  // A set, so an address that fails in several mails is listed once, and the list comes out
  // sorted.
  std::set<String> FDestinatairesEnEchec;
  bool FAvecCopies = false;
};

// A way of sending mails already converted to their SMTP form. With TMethodeSmtp, the progress and
// trace objects have to be set before Envoyer: it passes the pointers to the callback at the
// start, and a later change does not reach the send under way.
struct IMethodeEnvoiEMail : IInterface {
  QL_INTERFACE(IMethodeEnvoiEMail, IInterface, "{FFE91A49-CAE6-40B0-9B7D-AE6BBDB2EC1A}")
  virtual TRef<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, ICallbackEMail* ACallback,
                                  bool APrioritaire) = 0;
  // The sender to put in place of the mails' own; an empty address imposes none. The converter
  // applies it, so it must be asked for before conversion.
  virtual TypeNomEtAdresseEMail GetExpediteurImpose() = 0;
  virtual bool PeutEnvoyer() = 0;
  virtual void DemanderInterruption(const String& ARaison) = 0;
  virtual void SetProgression(IProgression* AProgression) = 0;
  virtual void SetTraceur(TCustomTraceur* ATraceur) = 0;
};

// Pairs a check of the parameters with the creation of a method for them, so that whoever chooses
// a method need not know its class.
struct IConstructeurMethodeEnvoiEMail : IInterface {
  QL_INTERFACE(IConstructeurMethodeEnvoiEMail, IInterface, "{C8E97CDF-CCF2-4367-9028-43B11ECFF2F9}")
  virtual bool EstApplicable(const TypeParametresSmtp& AParametres) = 0;
  virtual TRef<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) = 0;
};

// Hands the mails to the SMTP client once and turns what it reports into a
// batch result.
class TCallBackClientSmtpEnvoiCourriersHtml : public TImplemente<TObjetInterfacable, ICallBackClientSmtp> {
  QL_CLASSE(TCallBackClientSmtpEnvoiCourriersHtml, TObjetInterfacable)
public:
  // The batch is copied into FCourriers, so handing it to the client by move leaves the caller's
  // own list intact.
  TCallBackClientSmtpEnvoiCourriersHtml(const TypeCourriersSmtp& ACourriers, TResultatEnvoiCourriersHtml* AResultat,
                                        IProgression* AProgression, TCustomTraceur* ATraceur);
  void RecupererCourriers(TypeCourriersSmtp& ACourriers) override;
  void TraiterTrace(const String& ATrace) override;
  void TraiterErreur(const String& AMessage) override;
  void TraiterEchecCourrier(const String& AMessage, const TypeCourrierSmtp& ACourrier) override;
  void TraiterCourrierEnvoye(const TypeCourrierSmtp& ACourrier) override;

private:
  // Filled by the constructor and emptied by RecupererCourriers.
  TypeCourriersSmtp FCourriers;
  TResultatEnvoiCourriersHtml* FResultat;  // kept alive by the sender's reference
  // This pointer and FTraceur may be null and are tested before use. Neither is owned: both
  // objects must outlive the send.
  IProgression* FProgression;
  TCustomTraceur* FTraceur;
};

// Holds what SMTP methods share: preparing the result and callback, and announcing the end. A
// subclass decides in Lancer how the client is run.
class TMethodeSmtp : public TImplemente<TObjetInterfacable, IMethodeEnvoiEMail> {
  QL_CLASSE(TMethodeSmtp, TObjetInterfacable)
public:
  explicit TMethodeSmtp(const TypeParametresSmtp& AParametres) : FParametres(AParametres) {}
  TypeParametresSmtp GetParametres() const { return FParametres; }

  TRef<IResultat> Envoyer(const TypeCourriersSmtp& ACourriers, ICallbackEMail* ACallback,
                          bool APrioritaire) override;
  // Nothing is imposed, so the mails keep the sender they were written with.
  TypeNomEtAdresseEMail GetExpediteurImpose() override { return {}; }
  bool PeutEnvoyer() override { return true; }
  void DemanderInterruption(const String&) override {}
  // Kept as a bare pointer: the caller remains the owner and can pass null to detach it.
  void SetProgression(IProgression* AProgression) override { FProgression = AProgression; }
  void SetTraceur(TCustomTraceur* ATraceur) override { FTraceur = ATraceur; }

protected:
  // Must return only when the client has finished, because Envoyer announces and returns the
  // result straight afterwards.
  virtual void Lancer(ICallBackClientSmtp* ACallBack) = 0;
  // An empty batch is a test of the settings: the sender the client then
  // offers to the server (empty for a real batch).
  String ExpediteurEssai() const { return FEssai ? FParametres.GetInfoExpediteurUtilise().NomEtAdresse.Adresse : String(); }

  // A copy taken at construction: later changes to the caller's parameters do not affect this
  // method.
  TypeParametresSmtp FParametres;
  // Rewritten by each Envoyer from the batch it is given, so a method can serve for a test and
  // then for a real send.
  bool FEssai = false;
  IProgression* FProgression = nullptr;
  TCustomTraceur* FTraceur = nullptr;
};

// Sends on the calling thread.
class TMethodeSmtpSync : public TMethodeSmtp {
  QL_CLASSE(TMethodeSmtpSync, TMethodeSmtp)
public:
  using TMethodeSmtp::TMethodeSmtp;

protected:
  void Lancer(ICallBackClientSmtp* ACallBack) override;
};

// Accepts whatever parameters it is given, so it can serve as the general case where several
// constructors are tried in turn.
class TConstructeurMethodeSmtpSync : public TImplemente<TObjetInterfacable, IConstructeurMethodeEnvoiEMail> {
  QL_CLASSE(TConstructeurMethodeSmtpSync, TObjetInterfacable)
public:
  bool EstApplicable(const TypeParametresSmtp&) override { return true; }
  TRef<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) override;
};

} // namespace Quorlin

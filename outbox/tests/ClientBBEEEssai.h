// The calling side of the outbox's services in the tests: the token memory
// a client keeps, and callbacks that keep what they were told.
#pragma once

#include "communication/tests/OutilsCommunication.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"
#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "outbox/ServiceGestionBoiteEnvoiEMail.h"
#include "platform/rtl/InfoType.h"

#include <atomic>
#include <mutex>

namespace EssaiBBEE {

using namespace Quorlin;
using QuorlinTest::AttendreQue;

// Stands in for the client's token memory: the annex data of a call take the token from here, so
// SetJeton decides what the next call presents.
class TMemorisationJetonEssai : public TImplemente<TObjetInterfacable, IMemorisationJetonLoginBBEE> {
  QL_CLASSE(TMemorisationJetonEssai, TObjetInterfacable)
public:
  void SetJeton(TypeJetonLoginBBEE AJeton, const TypeLoginOffusque& ALogin) override {
    FJeton = AJeton;
    FLogin = ALogin;
  }
  TypeJetonLoginBBEE GetJeton() override { return FJeton; }
  TypeLoginOffusque GetLogin() override { return FLogin; }

private:
  std::atomic<TypeJetonLoginBBEE> FJeton{0};
  TypeLoginOffusque FLogin;
};

// The answer of one operation: "ok" and what came with it, or the error.
template <class I>
class TRappelEssai : public TImplemente<TObjetInterfacable, I> {
  QL_CLASSE(TRappelEssai, TObjetInterfacable)
public:
  // The prefix keeps a message from being taken for a success such as "ok", and is the one
  // Utiliser adds, so expected strings look alike.
  void SurErreur(const String& AMessage) override { Finir(u"erreur: " + AMessage); }
  // The outcome once it came ("délai" otherwise).
  String Attendre(IAttente* AAttente) {
    // The wait is bounded, so an answer that never comes shows as a failed comparison with "délai"
    // instead of hanging the test.
    if (!AttendreQue(
            AAttente, [this] { return Fait.load(); }, 60000))
      return u"délai";
    std::lock_guard v(FVerrou);
    return Resultat;
  }
  // Derived callbacks fill these before they call Finir, and a test reads them once Attendre has
  // returned. After an error they keep these starting values.
  std::atomic<TypeJetonLoginBBEE> Jeton{0};
  TypeMotDePasseOffusque Cle;
  TypeStatutAdresseBBEE Statut = TypeStatutAdresseBBEE::sa_Inconnue;

protected:
  void Finir(const String& AResultat) {
    {
      // The lock is released before Fait is raised, so a waiter that sees the flag finds the text
      // complete and can take the lock at once.
      std::lock_guard v(FVerrou);
      Resultat = AResultat;
    }
    Fait = true;
  }

private:
  std::mutex FVerrou;
  String Resultat;
  std::atomic<bool> Fait{false};
};

class TRappelAjoutAdresse : public TRappelEssai<ICallbackAjoutAdresse> {
  QL_CLASSE(TRappelAjoutAdresse, TRappelEssai<ICallbackAjoutAdresse>)
public:
  void SurAjoutAdresse(TypeJetonLoginBBEE AJeton) override {
    Jeton = AJeton;
    Finir(u"ok");
  }
};

class TRappelVerificationAdresse : public TRappelEssai<ICallbackVerificationAdresse> {
  QL_CLASSE(TRappelVerificationAdresse, TRappelEssai<ICallbackVerificationAdresse>)
public:
  // A status without a token: sa_Inconnue gives "statut sa_Inconnue", and Jeton stays 0.
  void SurVerificationAdresse(TypeStatutAdresseBBEE AStatut, bool) override {
    Statut = AStatut;
    Finir(u"statut " + NomValeur(AStatut));
  }
  // The fixed word "jeton" tells this outcome from a mere status; the status that came along is
  // read from Statut.
  void SurCreationJeton(TypeJetonLoginBBEE AJeton, TypeStatutAdresseBBEE AStatut, bool) override {
    Jeton = AJeton;
    Statut = AStatut;
    Finir(u"jeton");
  }
};

// The answers of the mailbox and consultation services.
class TRappelListe : public TRappelEssai<ICallbackReceptionListeEmails> {
  QL_CLASSE(TRappelListe, TRappelEssai<ICallbackReceptionListeEmails>)
public:
  void SurReceptionListeEmails(const std::vector<String>& AIdentifiants) override {
    // The list is copied, so the test can read it after the call that brought it has ended.
    Liste = AIdentifiants;
    Finir(u"ok");
  }
  std::vector<String> Liste;
};

class TRappelContenu : public TRappelEssai<ICallbackReceptionContenuCourrierEnvoye> {
  QL_CLASSE(TRappelContenu, TRappelEssai<ICallbackReceptionContenuCourrierEnvoye>)
public:
  void SurReceptionContenuCourrierEnvoye(const TypeInfoCourrierEnvoye& AInfo) override {
    Info = AInfo;
    Finir(u"ok");
  }
  TypeInfoCourrierEnvoye Info;
};

class TRappelFin : public TRappelEssai<ICallbackMinimaleServiceBEE> {
  QL_CLASSE(TRappelFin, TRappelEssai<ICallbackMinimaleServiceBEE>)
public:
  void SurFinTraitement() override { Finir(u"ok"); }
};

class TRappelPeutConsulter : public TRappelEssai<ICallbackPeutConsulter> {
  QL_CLASSE(TRappelPeutConsulter, TRappelEssai<ICallbackPeutConsulter>)
public:
  // The answer becomes part of the outcome, so one comparison tells "oui" and "non" from an error
  // or a missing answer.
  void SurReceptionPeutConsulter(bool APeutConsulter) override { Finir(APeutConsulter ? u"oui" : u"non"); }
};

} // namespace EssaiBBEE

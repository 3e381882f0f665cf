// What the session tests share: an identity maker and fillers that say what
// they did, a recorder of the manager's events, a clock the tests move, and
// an account securing the tests finish.
#pragma once

#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "sessions/SessionUtilisateur.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace EssaiSessions {

using namespace Quorlin;

struct THorlogeSessions {
  static inline std::atomic<int64_t> Maintenant{1000000};
  static int64_t Lire() { return Maintenant.load(); }
};

// Makes an administrator identity for every session but the reserved user.
class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurEssai, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return AIdent != IdentReserve;
  }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return Nouveau<TQuiAdminServeur>(AIdent);
  }
};

// A marker right, added by the filler below.
struct IDroitMarqueur : IInterface {
  QL_INTERFACE(IDroitMarqueur, IInterface, "{D2B5E7A0-1C3F-4A86-9B2E-6F0D8C4A1E53}")
};

class TDroitMarqueur : public TImplemente<TObjetInterfacable, IDroitMarqueur> {
  QL_CLASSE(TDroitMarqueur, TObjetInterfacable)
};

// Fills AGuid with a marker when concerned and ready; keeps what it did.
class TRemplisseurEssai : public TImplemente<TObjetInterfacable, IRemplisseurSessionUtilisateur> {
  QL_CLASSE(TRemplisseurEssai, TObjetInterfacable)
public:
  TRemplisseurEssai(String ANom, bool AConcerne, bool APret, std::vector<String>* AJournal,
                    TGUID AGuid = IDroitMarqueur::IID)
      : Nom(std::move(ANom)), Concerne(AConcerne), Pret(APret), FJournal(AJournal), FGuid(AGuid) {}
  bool EstConcerne(ISessionUtilisateur*) override { return Concerne; }
  bool PeutRemplir(ISessionUtilisateur*) override { return Pret; }
  void Remplir(ISessionUtilisateur* ASession) override {
    if (FJournal) FJournal->push_back(Nom);
    if (!ASession->ConnaitExtension(FGuid))
      ASession->AjouterExtension(FGuid, TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get());
  }
  String Nom;
  bool Concerne;
  bool Pret;

private:
  std::vector<String>* FJournal;
  TGUID FGuid;
};

// The manager's events as text, with the session's identifier.
class TNotificationsEssai : public TImplemente<TObjetInterfacable, ICrochetNotificationsSessions> {
  QL_CLASSE(TNotificationsEssai, TObjetInterfacable)
public:
  void NouvelleSession(ISessionUtilisateur* S) override { Noter(u"NouvelleSession", S); }
  void ChangementSessionCourante(ISessionUtilisateur* S, int32_t N) override {
    Noter(u"ChangementSessionCourante " + Format(u"%d", {N}), S);
  }
  void FermetureSession(ISessionUtilisateur* S) override { Noter(u"FermetureSession", S); }
  void SuppressionSession(ISessionUtilisateur* S) override { Noter(u"SuppressionSession", S); }

  std::vector<String> Lire() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FLignes;
  }
  void Vider() {
    std::lock_guard<std::mutex> v(FVerrou);
    FLignes.clear();
  }
  bool Contient(const String& ALigne) {
    for (const String& l : Lire())
      if (l == ALigne) return true;
    return false;
  }
  static String Ligne(const String& AEvenement, ISessionUtilisateur* S) {
    return AEvenement + u" " + (S ? S->GetIdSession().EnChaine() : String(u"nil"));
  }

private:
  void Noter(const String& AEvenement, ISessionUtilisateur* S) {
    std::lock_guard<std::mutex> v(FVerrou);
    FLignes.push_back(Ligne(AEvenement, S));
  }
  std::mutex FVerrou;
  std::vector<String> FLignes;
};

// A session's account securing, finished when the test says so.
class TSecurisationEssai : public TImplemente<TObjetInterfacable, IGestionSecurisationCompteServeur> {
  QL_CLASSE(TSecurisationEssai, TObjetInterfacable)
public:
  bool GetSecurisationTerminee() override { return Terminee; }
  void SetSecurisationTerminee(bool AValeur) override { Terminee = AValeur; }
  bool Terminee = false;
};

} // namespace EssaiSessions

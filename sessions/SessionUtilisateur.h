// The user session: what kind of client opened it, who it is for, the peer
// it belongs to, and its extensions by GUID (the rights objects and the
// information object of its kind among them).  An invalidated session still
// tells its identifier and its token; every other question raises "Session
// invalide".  The session takes no lock: its manager and the call layer
// serialise what reaches one session.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/Temps.h"
#include "sessions/CrochetsSessions.h"
#include "sessions/I_RemplisseurSessionUtilisateur.h"
#include "sessions/Types_SessionUtilisateur.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(SessionUtilisateur, RS_SessionInvalide, u"Session invalide")

QL_ENUMERATION(EtatSession, Invalide, EnFermeture, Valide)

struct IInformationApplication;

class TSessionUtilisateur : public TImplemente<TObjetInterfacable, ISessionUtilisateur> {
  QL_CLASSE(TSessionUtilisateur, TObjetInterfacable)
public:
  // The session owns AQui.  An empty token is replaced by a random one.  The
  // fillers run once the object is made (Nouveau); those not ready yet wait
  // for ContinuerRemplissage.  AHorloge gives the ticks of invalidation.
  TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession, const TGUID& AJetonReconnexion,
                      std::vector<TRef<IInterface>> AExtensionsCreation, const TGUID& AIdInterlocuteur, TQui* AQui,
                      const TypeInfosQuiSession& AInfosQui,
                      std::vector<TRef<IRemplisseurSessionUtilisateur>> ARemplisseurs, uint32_t ADonneeCreation,
                      TypeHorlogeTicks AHorloge = &TickCountMs);
  // A session without fillers, token or creation data.
  TSessionUtilisateur(TypeGenreSession AGenreSession, const TGUID& AIdSession, const TGUID& AIdInterlocuteur,
                      TQui* AQui, const TypeInfosQuiSession& AInfosQui);
  ~TSessionUtilisateur() override;
  void AfterConstruction() override;

  void ViderCaches() override;
  void Invalider() override;
  void Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                 const TypeInfosQuiSession& AInfosQui) override;
  void ContinuerRemplissage() override;
  TypeGenreSession GetGenreSession() override;
  TGUID GetIdSession() override { return FIdSession; }
  TGUID GetIdInterlocuteur() override;
  void SetIdInterlocuteur(const TGUID& AIdInterlocuteur) override;
  double GetDateDerniereActivite() override;
  bool EstInvalideDepuisAvant(int64_t ATick) override;
  uint32_t GetDonneeCreation() override;
  bool EstValide() override { return Etat() == EtatSession::Valide; }
  void MarquerFermeture() override { FEtat.store(EtatSession::EnFermeture, std::memory_order_relaxed); }
  TQui* GetQui() override;
  void AjouterExtension(const TGUID& AGuid, IInterface* AExtension) override;
  void AjouterExtensionTemporaire(const TGUID& AGuid, IInterface* AExtension) override;
  void RetirerExtensionTemporaire(const TGUID& AGuid) override;
  TDictionnaireExtensions* Extensions() override;
  TDictionnaireExtensions* ExtensionsTemporaires() override;
  void ViderExtensionsTemporaires() override;
  bool GetInformationsSession(TGUID& AGuid, TRef<IInterface>& AInformations) override;
  TypeInfosQuiSession GetInfosQui() override;
  std::vector<TRef<IInterface>> GetExtensionsCreation() override;
  TGUID GetJetonReconnexion() override { return FJetonReconnexion; }
  TRef<ISessionUtilisateur> DepilerSessionImpersonnalisee() override;
  void EmpilerSessionImpersonnalisee(ISessionUtilisateur* ASession) override;
  int32_t NiveauImpersonnalisation() override { return static_cast<int32_t>(FSessionsImpersonnalisees.size()); }
  void MarquerActivite() override;
  bool ConnaitExtension(const TGUID& AGuid) override;
  bool TryGetExtension(const TGUID& AGuid, TRef<IInterface>& AExtension) override;

  EtatSession Etat() const { return FEtat.load(std::memory_order_relaxed); }
  // For the manager, whatever the state.
  TypeGenreSession GenreSessionBrut() const { return FGenreSession; }
  const TypeInfosQuiSession& InfosQuiBrut() const { return FInfosQui; }
  int32_t NbRemplisseursDifferes() const { return static_cast<int32_t>(FRemplisseursDiffere.size()); }

  // The trace of every session; nil: none.
  static void DefinirTraceur(ICrochetTraceSessions* ATraceur);
  static TRef<ICrochetTraceSessions> Traceur() {
    // Most controllers run without the trace: every change of session asks.
    return FTraceurDefini.load(std::memory_order_acquire) ? TraceurSousVerrou() : nullptr;
  }

private:
  static TRef<ICrochetTraceSessions> TraceurSousVerrou();
  static inline std::atomic<bool> FTraceurDefini{false};

  void VerifierValide() {
    if (Etat() == EtatSession::Invalide) RefuserInvalide();
  }
  [[noreturn]] void RefuserInvalide();
  std::vector<TRef<IRemplisseurSessionUtilisateur>> Remplir(
      const std::vector<TRef<IRemplisseurSessionUtilisateur>>& ARemplisseurs);

  // First and side by side, as every right test reads them.  A call on
  // another thread may test a right while the session is being closed.
  std::atomic<EtatSession> FEtat{EtatSession::Valide};
  TDictionnaireExtensions FExtensionsTemporaires;
  TDictionnaireExtensions FExtensions;
  TypeGenreSession FGenreSession;
  TGUID FIdSession;
  std::vector<TRef<IInterface>> FExtensionsCreation;
  TGUID FIdInterlocuteur;
  int64_t FDerniereActivite; // ms since 1601-01-01 UTC
  int64_t FTickInvalidation = 0;
  uint32_t FDonneeCreation;
  TGUID FJetonReconnexion;
  std::vector<TRef<IDroitAbonneChargementBase>> FAbonnesChargementBase;
  std::unique_ptr<TQui, TLibereurObjet> FQui;
  TypeInfosQuiSession FInfosQui;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> FRemplisseursDiffere;
  std::vector<TRef<ISessionUtilisateur>> FSessionsImpersonnalisees;
  std::vector<TRef<IRemplisseurSessionUtilisateur>> FRemplisseurs;
  TypeHorlogeTicks FHorloge;
};

// Reserved user identifiers.
inline constexpr uint32_t IdentAdministrateurServeur = 0xFFFFFFFFu;
inline constexpr uint32_t IdentReserve = 0xFFFFFFFEu;

// The server's administrator at a first connection (no user article).
class TQuiAdminServeur : public TQui {
  QL_CLASSE(TQuiAdminServeur, TQui)
public:
  explicit TQuiAdminServeur(uint32_t AIdent) : FIdent(AIdent) {}
  uint32_t GetIdent() override { return FIdent; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 255; }
  String GetNom(uint8_t) override { return u"Admin"; }

private:
  uint32_t FIdent;
};

// The application itself, or one of its services.
class TQuiApplication : public TQui {
  QL_CLASSE(TQuiApplication, TQui)
public:
  explicit TQuiApplication(IInformationApplication* AInformationApplication);
  ~TQuiApplication() override;
  uint32_t GetIdent() override { return 0; }
  uint32_t GetNumeroArticle() override { return 0; }
  uint8_t GetGenre() override { return 255; }
  // The application's title with its version.
  String GetNom(uint8_t AFormat) override;

private:
  TRef<IInformationApplication> FInformationApplication;
};

} // namespace Quorlin

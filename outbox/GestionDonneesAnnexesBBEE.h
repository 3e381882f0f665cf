// The login token as annex data of the outbox calls.  The calling side writes
// the token it holds; the serving side makes it the connected user's token
// for the time of the call and gives the previous state back afterwards.
#pragma once

#include "outbox/GestionJetonsLoginBBEE.h"
#include "serialisation/DonneesAnnexes.h"

namespace Quorlin {

QL_RESSOURCE(GestionDonneesAnnexesBBEE, RS_AccesEmailsInterditNonAuthentifies,
             u"L'accès aux e-mails est interdit aux utilisateurs non authentifiés.")

// Raises the refusal above.
[[noreturn]] void LeverAccesEmailsInterdit();

// Calls that carry no token: the authentication service's own (the caller
// has none yet).  Those calls still carry the caller's session.
inline constexpr int32_t AutorisationSansJetonBBEE = 0x4000000;

// Under this name the calling side's deserialisation context holds its
// token memory.
inline constexpr const char16_t* NomContexteMemoJetonLoginBEE = u"MemoJetonLoginBEE";

// The state of the connected user, saved and restored around each call.
struct TypeEtatUtilisateurConnecteBBEE {
  TypeJetonLoginBBEE Jeton = 0;
  bool Charge = false;
};

struct IGestionUtilisateurConnecteBBEE : IInterface {
  QL_INTERFACE(IGestionUtilisateurConnecteBBEE, IInterface, "{41163E0E-ED71-439C-8D2D-54A632FA68FE}")
  // Both load the user of the current token first.
  virtual TypeLoginOffusque GetAdresseExpediteur() = 0;
  virtual TBytes GetCleChiffrement() = 0;
  virtual TypeEtatUtilisateurConnecteBBEE GetEtat() = 0;
  virtual void SetEtat(const TypeEtatUtilisateurConnecteBBEE& AEtat) = 0;
  // Sets the token; the user is loaded again on first use.
  virtual void SetJeton(TypeJetonLoginBBEE AJeton) = 0;
  // The base's calls are served one at a time, since the connected user is
  // one state for the base; a call nested in another on the same thread
  // goes through.
  virtual void Verrouiller() = 0;
  virtual void Deverrouiller() = 0;
};

// Holds the base's call lock for a scope.
class TVerrouAppelsBBEE {
public:
  explicit TVerrouAppelsBBEE(IGestionUtilisateurConnecteBBEE* AUtilisateur) : FUtilisateur(AUtilisateur) {
    FUtilisateur->Verrouiller();
  }
  ~TVerrouAppelsBBEE() { FUtilisateur->Deverrouiller(); }
  TVerrouAppelsBBEE(const TVerrouAppelsBBEE&) = delete;
  TVerrouAppelsBBEE& operator=(const TVerrouAppelsBBEE&) = delete;

private:
  IGestionUtilisateurConnecteBBEE* FUtilisateur;
};

// The token memory of a calling process.
struct IMemorisationJetonLoginBBEE : IInterface {
  QL_INTERFACE(IMemorisationJetonLoginBBEE, IInterface, "{8A8584FE-659B-4979-BC42-DF3018AD94B8}")
  virtual void SetJeton(TypeJetonLoginBBEE AJeton, const TypeLoginOffusque& ALogin) = 0;
  virtual TypeJetonLoginBBEE GetJeton() = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
};

class TGestionDonneesAnnexesBBEE : public TImplemente<TObjetSerialisable, IGestionDonneesAnnexes> {
  QL_OBJET_SERIALISABLE(TGestionDonneesAnnexesBBEE, TObjetSerialisable)
public:
  // What a calling side reads (always freed on its last release).
  TGestionDonneesAnnexesBBEE();
  // The serving side.
  explicit TGestionDonneesAnnexesBBEE(IGestionUtilisateurConnecteBBEE* AUtilisateurConnecte);

  void EcrireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  TRef<ITransactionBackendServices> LireDonneesAnnexes(IFormatter* AFormateur, int32_t AAutorisations) override;
  // Takes the token memory of the reading side's context.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  static bool SansJeton(int32_t AAutorisations);

private:
  TRef<IGestionUtilisateurConnecteBBEE> FUtilisateurConnecte;
  TRef<IMemorisationJetonLoginBBEE> FMemorisation;
};

// Serving side: the call's token is current during the call.
class TTransactionBackendGestionUtilisateurConnecteBBEE
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendGestionUtilisateurConnecteBBEE, TObjetInterfacable)
public:
  TTransactionBackendGestionUtilisateurConnecteBBEE(IGestionUtilisateurConnecteBBEE* AUtilisateurConnecte,
                                                    TypeJetonLoginBBEE AJeton);
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

private:
  TRef<IGestionUtilisateurConnecteBBEE> FUtilisateurConnecte;
  TypeJetonLoginBBEE FJeton;
  TypeEtatUtilisateurConnecteBBEE FEtatSauve;
  bool FDebutee = false;
};

// Calling side: a callback that comes back during a call sees the call's
// token in the memory.
class TTransactionBackendMemorisationJetonLoginBBEE
    : public TImplemente<TObjetInterfacable, ITransactionBackendServices> {
  QL_CLASSE(TTransactionBackendMemorisationJetonLoginBBEE, TObjetInterfacable)
public:
  TTransactionBackendMemorisationJetonLoginBBEE(IMemorisationJetonLoginBBEE* AMemorisation, TypeJetonLoginBBEE AJeton);
  void Debuter(IJournalInvocationsServices* AJournal) override;
  void Terminer(bool ASucces) override;

private:
  TRef<IMemorisationJetonLoginBBEE> FMemorisation;
  TypeJetonLoginBBEE FJeton;
  TypeJetonLoginBBEE FJetonSauve = 0;
  TypeLoginOffusque FLoginSauve;
  bool FDebutee = false;
};

} // namespace Quorlin

// The user the current call's token stands for: his account's address and,
// unwrapped on first use within the call, the account's mail key.  One state
// for the whole base, saved and restored around each call; the outbox serves
// its calls one at a time.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"
#include "outbox/GestionDonneesAnnexesBBEE.h"

namespace Quorlin {

class TBaseXiBBEE;

// The connection the served call came from, as the sessions layer knows it:
// the identifier of the current session's interlocutor; null without a valid
// session (no token is ever bound to it).
TGUID IdConnexionAppelanteBBEE(IAccesseurLectureSessionCourante* ASessions);

class TGestionUtilisateurConnecteBBEE : public TImplemente<TObjetInterfacable, IGestionUtilisateurConnecteBBEE> {
  QL_CLASSE(TGestionUtilisateurConnecteBBEE, TObjetInterfacable)
public:
  // ASessions gives the caller's connection; nil: every token is refused.
  TGestionUtilisateurConnecteBBEE(TBaseXiBBEE* ABaseXi, IGestionJetonsLoginBBEE* AJetons,
                                  IAccesseurLectureSessionCourante* ASessions);
  ~TGestionUtilisateurConnecteBBEE() override;

  TypeLoginOffusque GetAdresseExpediteur() override;
  TBytes GetCleChiffrement() override;
  TypeEtatUtilisateurConnecteBBEE GetEtat() override { return {FJeton, FCharge}; }
  void SetEtat(const TypeEtatUtilisateurConnecteBBEE& AEtat) override;
  void SetJeton(TypeJetonLoginBBEE AJeton) override;
  void Verrouiller() override;
  void Deverrouiller() override;

private:
  // Loads the user of the current token unless done for it; an unknown
  // token, or one of another connection, is refused.
  void Charger();
  void Oublier();

  TBaseXiBBEE* FBaseXi; // not counted: the base owns this object
  TRef<IGestionJetonsLoginBBEE> FJetons;
  TRef<IAccesseurLectureSessionCourante> FSessions;
  TypeJetonLoginBBEE FJeton = 0;
  bool FCharge = false;
  TypeLoginOffusque FAdresse;
  TypeMotDePasseOffusque FCleRecuperation;
  TDateTime FDateLogin = 0;
  TBytes FCleChiffrement;
};

} // namespace Quorlin

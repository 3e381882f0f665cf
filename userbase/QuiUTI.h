// The identity of a session opened by a user of the user base.  It reads the
// user's article in the base it is given access to, and keeps the base and
// the article number until its cache is dropped (a base reloaded gives the
// user another article number).  The number is the user's, found by his
// ident, as long as he exists: once he is deleted it is 0, whatever user
// takes his number next.
#pragma once

#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

class TBaseXiUTI;

// Gives the controller's user base; nil while there is none.
struct IAccesseurBaseUTI : IInterface {
  QL_INTERFACE(IAccesseurBaseUTI, IInterface, "{4E2B7C90-8A13-4F6D-B5E1-0C9D3A7F2E68}")
  virtual TBaseXiUTI* GetBaseUTI() = 0;
};

struct IQuiUtilisateurUTI : IInterface {
  QL_INTERFACE(IQuiUtilisateurUTI, IInterface, "{7B1A5077-D5AA-48EA-8E72-163AF84FAF64}")
  virtual uint32_t GetNumeroArticle() = 0;
  virtual uint32_t GetIdent() = 0;
  // The user's identifier at the first outside identity source, as text;
  // empty when there is none.
  virtual String GetIdentifiantSource() = 0;
};

class TQuiUTI : public TImplemente<TQui, IQuiUtilisateurUTI> {
  QL_CLASSE(TQuiUTI, TQui)
public:
  TQuiUTI(IAccesseurBaseUTI* AAccesseurBase, uint32_t AIdent);
  ~TQuiUTI() override;

  uint32_t GetIdent() override { return FIdent; }
  // 0: no such user (or no base).
  uint32_t GetNumeroArticle() override;
  uint8_t GetGenre() override { return 0; }
  void ViderCache() override;
  // The user's name in that display format, or the login when the user has
  // no name.
  String GetNom(uint8_t AFormat) override;
  TypeLoginOffusque GetLogin() override;
  TypeMotDePasseOffusque GetMotDePasse() override;
  String GetEMail() override;
  bool EstSuperAdministrateur() override;
  String GetIdentifiantSource() override;

  TBaseXiUTI* GetBase();
  bool EstAdminBasePotentiel();

  // True with the object when AQui is a user-base identity.
  static bool TryGetQuiUTI(TQui* AQui, TQuiUTI*& AQuiUTI);

private:
  TRef<IAccesseurBaseUTI> FAccesseurBase;
  uint32_t FIdent;
  TBaseXiUTI* FBase = nullptr;  // not owned
  uint32_t FNumeroArticle = 0;
};

} // namespace Quorlin

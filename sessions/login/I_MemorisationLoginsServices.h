// The logins that the servers the controller publishes use for their
// services' automatic logins, per kind of server (0 data servers, 1
// secondary servers); the identification of automatic logins looks them up.
#pragma once

#include "security/OffuscationMemoire.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct TypeInfosLoginService {
  TypeLoginOffusque Login;
  TBytes EmpreinteEmpreinteLogin;  // 32 bytes
  TypeMotDePasseOffusque EmpreinteMotDePasse;
};

struct IMemorisationLoginsServices : IInterface {
  QL_INTERFACE(IMemorisationLoginsServices, IInterface, "{EBC4F0C0-CD9F-428F-A842-0FF433F34305}")
  // AEmpreinteLogin: the client's login digest, scrambled.  False when none.
  virtual bool ChercherInfosLoginServeurDonnees(const String& AService, const TBytes& ADonneesOpaques,
                                                const TBytes& AEmpreinteLogin, TypeInfosLoginService& AInfos) = 0;
  virtual void MemoriserInfosLoginServeurDonnees(const String& AService, const TypeLoginOffusque& ALogin,
                                                 const TypeMotDePasseOffusque& AEmpreinteMotDePasse) = 0;
  virtual bool ChercherInfosLoginServeurSecondaire(const String& AService, const TBytes& ADonneesOpaques,
                                                   const TBytes& AEmpreinteLogin, TypeInfosLoginService& AInfos) = 0;
  virtual void MemoriserInfosLoginServeurSecondaire(const String& AService, const TypeLoginOffusque& ALogin,
                                                    const TypeMotDePasseOffusque& AEmpreinteMotDePasse) = 0;
};

} // namespace Quorlin

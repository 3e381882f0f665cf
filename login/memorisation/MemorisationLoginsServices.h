// The logins that the servers of the controller use for their services'
// automatic logins, per kind of server, kept in the controller's settings
// under "InfosLoginsServices".  The password fingerprints are written
// enciphered under a key derived from the controller's own key; files of
// earlier versions, where they were only scrambled, are still read and take
// the enciphered form at the next save.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "sessions/login/I_MemorisationLoginsServices.h"

#include <array>
#include <map>

namespace Quorlin {

struct IPersistanceParametresApplicatif;
struct ISourceCleLeurreIdentification;
struct IChiffreur;

QL_RESSOURCE(MemorisationLoginsServices, RS_MauvaiseUtilisationMemoriserInfosLogin,
             u"ERREUR INTERNE : Mauvaise utilisation de MemoriserInfosLogin ()")

// Whether lookups go by the login digest instead of the service name.
struct IModeRechercheParEmpreinte : IInterface {
  QL_INTERFACE(IModeRechercheParEmpreinte, IInterface, "{3F6A2C1D-8B47-4E59-A2D0-7C91E5B3F804}")
  virtual bool RechercheParEmpreinte() = 0;
};

class TMemorisationLoginsServices : public TImplemente<TObjetInterfacable, IMemorisationLoginsServices> {
  QL_CLASSE(TMemorisationLoginsServices, TObjetInterfacable)
public:
  // Loads the section at once; a damaged scrambled login raises.  ACle
  // gives the controller's key (nil: the fingerprints are kept in memory
  // only, and the section is never written).
  TMemorisationLoginsServices(IPersistanceParametresApplicatif* APersistance, ISourceCleLeurreIdentification* ACle,
                              IModeRechercheParEmpreinte* AModeRechercheParEmpreinte = nullptr);

  bool ChercherInfosLoginServeurDonnees(const String& AService, const TBytes& ADonneesOpaques,
                                        const TBytes& AEmpreinteLogin, TypeInfosLoginService& AInfos) override;
  void MemoriserInfosLoginServeurDonnees(const String& AService, const TypeLoginOffusque& ALogin,
                                         const TypeMotDePasseOffusque& AEmpreinteMotDePasse) override;
  bool ChercherInfosLoginServeurSecondaire(const String& AService, const TBytes& ADonneesOpaques,
                                           const TBytes& AEmpreinteLogin, TypeInfosLoginService& AInfos) override;
  void MemoriserInfosLoginServeurSecondaire(const String& AService, const TypeLoginOffusque& ALogin,
                                            const TypeMotDePasseOffusque& AEmpreinteMotDePasse) override;

  static constexpr const char16_t* NomSection = u"InfosLoginsServices";
  // 1: fingerprints scrambled; 2: enciphered.
  static constexpr int32_t VersionSection = 2;

  // The entries of a kind (0 data servers, 1 secondary servers).
  const std::map<String, TypeInfosLoginService>& Infos(int32_t AGenre) const { return FInfos.at(AGenre); }

private:
  void MemoriserInfosLogin(int32_t AGenre, const String& AService, const TypeLoginOffusque& ALogin,
                           const TypeMotDePasseOffusque& AEmpreinteMotDePasse, bool AEnregistrer);
  bool ChercherInfosLogin(int32_t AGenre, const String& AService, const TBytes& AEmpreinteLogin,
                          TypeInfosLoginService& AInfos);
  void Charger();
  void Enregistrer();
  String ChiffrerEmpreinte(const TypeMotDePasseOffusque& AEmpreinte);
  // False when the text does not decipher under the present key.
  bool DechiffrerEmpreinte(const String& ATexte, TypeMotDePasseOffusque& AEmpreinte);

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TRef<IModeRechercheParEmpreinte> FModeRechercheParEmpreinte;
  TRef<IChiffreur> FChiffreur;
  std::array<std::map<String, TypeInfosLoginService>, 2> FInfos;
};

} // namespace Quorlin

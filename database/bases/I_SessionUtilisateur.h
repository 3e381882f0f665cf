// A user session, as the record database and the services of a base refer to
// it: who it is for, its identifier, its extensions (the rights objects are
// extensions registered under the GUID of their right interface) and the
// test of a right.  The sessions stand on the record database, so the
// declarations they share with it live here.
#pragma once

#include "serialisation/ExceptionSerialisable.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Offuscation.h"

#include <vector>

namespace Quorlin {

class TDictionnaireExtensions;

QL_RESSOURCE(I_SessionUtilisateur, RS_DroitsInsuffisants, u"Droits insuffisants")

// A missing right; it travels to the caller.
QL_EXCEPTION(EExceptionDroitsInsuffisants, EExceptionSerialisable)
// Raises it with its text.
[[noreturn]] void LeverDroitsInsuffisants();

QL_ENUMERATION(TypeGenreSession, gsApplicative, gsClientExecutable, gsClientHttp, gsApi)

// The ordinal of TypeStatutConnexion (declared with the link layer) for a
// connection that may only consult.
inline constexpr uint8_t StatutConnexionConsultation = 2;

// Who a session is for.  The statuses and the protocol hold the ordinals of
// TypeStatutConnexion and TypeProtocoleLogin.
struct TypeInfosQuiSession {
  uint8_t StatutDemande = 0;
  uint8_t Statut = 0;
  uint8_t GenreUtilisateur = 0;
  uint32_t IdentUtilisateur = 0;
  uint8_t Protocole = 0;

  static TypeInfosQuiSession Create(uint8_t AStatutDemande, uint8_t AStatut, uint8_t AGenreUtilisateur,
                                    uint32_t AIdentUtilisateur, uint8_t AProtocole) {
    return TypeInfosQuiSession{AStatutDemande, AStatut, AGenreUtilisateur, AIdentUtilisateur, AProtocole};
  }
};

struct TypeContexteImpersonnalisation {
  int32_t NiveauImpersonnalisation = 0;
};
QL_CHAMPS(TypeContexteImpersonnalisation, NiveauImpersonnalisation)

// The identity a session is for; the session owns it.
class TQui : public TObjetInterfacable {
  QL_CLASSE(TQui, TObjetInterfacable)
public:
  TQui() : TObjetInterfacable(false) {}

  virtual uint32_t GetIdent() = 0;
  // 0: no article.
  virtual uint32_t GetNumeroArticle() = 0;
  virtual uint8_t GetGenre() = 0;
  virtual void ViderCache() {}
  virtual String GetNom(uint8_t AFormat) = 0;
  // Empty for identities without an account.
  virtual TypeLoginOffusque GetLogin() { return TypeLoginOffusque::Create(u""); }
  virtual TypeMotDePasseOffusque GetMotDePasse() { return TypeMotDePasseOffusque::Create(u""); }
  virtual String GetEMail() { return String(); }
  virtual bool EstSuperAdministrateur() { return false; }
};

struct ISessionUtilisateur : IInterface {
  QL_INTERFACE(ISessionUtilisateur, IInterface, "{435EF63C-5607-4459-8E52-2FA0C25F6C91}")
  // Unless said otherwise, an operation on an invalidated session raises
  // "Session invalide".
  // Never raises: the identity and the extensions drop what they cached.
  virtual void ViderCaches() = 0;
  // Never raises.
  virtual void Invalider() = 0;
  // Never raises: valid again for a reconnected client, its extensions gone
  // and its fillers run again.
  virtual void Revalider(const TGUID& AJetonReconnexion, const TGUID& AIdInterlocuteur,
                         const TypeInfosQuiSession& AInfosQui) = 0;
  // Never raises: runs the fillers that were waiting and tells the
  // subscribers to the base's loading.
  virtual void ContinuerRemplissage() = 0;
  virtual TypeGenreSession GetGenreSession() = 0;
  // Never raises.
  virtual TGUID GetIdSession() = 0;
  virtual TGUID GetIdInterlocuteur() = 0;
  virtual void SetIdInterlocuteur(const TGUID& AIdInterlocuteur) = 0;
  // Local time.
  virtual double GetDateDerniereActivite() = 0;
  // Never raises: invalidated before that monotonic tick.
  virtual bool EstInvalideDepuisAvant(int64_t ATick) = 0;
  virtual uint32_t GetDonneeCreation() = 0;
  // Never raises.
  virtual bool EstValide() = 0;
  // Never raises: every operation still answers, only EstValide says no.
  virtual void MarquerFermeture() = 0;
  virtual TQui* GetQui() = 0;
  virtual void AjouterExtension(const TGUID& AGuid, IInterface* AExtension) = 0;
  // For the time of one operation; shadows a permanent one of that GUID.
  virtual void AjouterExtensionTemporaire(const TGUID& AGuid, IInterface* AExtension) = 0;
  virtual void RetirerExtensionTemporaire(const TGUID& AGuid) = 0;
  virtual TDictionnaireExtensions* Extensions() = 0;
  virtual TDictionnaireExtensions* ExtensionsTemporaires() = 0;
  // Never raises.
  virtual void ViderExtensionsTemporaires() = 0;
  // Never raises: the information object of the session's kind and its
  // GUID (set even when the object is missing).
  virtual bool GetInformationsSession(TGUID& AGuid, TRef<IInterface>& AInformations) = 0;
  virtual TypeInfosQuiSession GetInfosQui() = 0;
  virtual std::vector<TRef<IInterface>> GetExtensionsCreation() = 0;
  // Never raises.
  virtual TGUID GetJetonReconnexion() = 0;
  // Never raises; nil when the stack is empty.
  virtual TRef<ISessionUtilisateur> DepilerSessionImpersonnalisee() = 0;
  // Never raises.
  virtual void EmpilerSessionImpersonnalisee(ISessionUtilisateur* ASession) = 0;
  // Never raises: the number of stacked sessions.
  virtual int32_t NiveauImpersonnalisation() = 0;
  virtual void MarquerActivite() = 0;
  // The test of a right: either dictionary knows the GUID.
  virtual bool ConnaitExtension(const TGUID& AGuid) = 0;
  // The temporary dictionary first.
  virtual bool TryGetExtension(const TGUID& AGuid, TRef<IInterface>& AExtension) = 0;
};

struct IAccesseurLectureSessionCourante : IInterface {
  QL_INTERFACE(IAccesseurLectureSessionCourante, IInterface, "{7709DBD2-3D9A-46E2-AEDB-C080106D0DA7}")
  // Nil when the calling thread has none.
  virtual TRef<ISessionUtilisateur> GetSessionCourante() = 0;
};

// The account securing of a session's login, found among the session's
// extensions.
struct IGestionSecurisationCompteServeur : IInterface {
  QL_INTERFACE(IGestionSecurisationCompteServeur, IInterface, "{59EB816C-3A10-4683-80D3-A209BC038500}")
  // True once the session is fully authenticated.
  virtual bool GetSecurisationTerminee() = 0;
  virtual void SetSecurisationTerminee(bool AValeur) = 0;
};

} // namespace Quorlin

// The controller's own login protocol, which never sends the password: the
// client identifies itself with the scrambled digest of its login and
// receives the salt of the user's password fingerprint and the comparison
// modes; it then proves it knows the password by answering a challenge with
// a cipher both ends derive from the login and the fingerprint; only then
// does it log in.  The manager also opens and closes sessions by login token
// for the servers that log their own users in.
//
// Password failures are counted per login and per client address in the
// login suspension; a suspended login is answered as a wrong password.  A
// refused identification gives, as salt, the decoy an unknown login always
// gets (empty when the logger offers none), so that the client cannot tell
// an unknown login from a known one.
#pragma once

#include "communication/GestionDeconnexions.h"
#include "login/GestionDonneesLogin.h"
#include "login/GestionnaireLoginServeur.h"
#include "security/Chiffreur.h"
#include "sessions/blacklistage/BlacklistageParLogin.h"

namespace Quorlin {

QL_RESSOURCE(GestionnaireLoginServeurQuorlin, RS_RetrouverJetonLoginNonApplicable,
             u"Erreur interne. Appel à RetrouverJetonLogin (). Non applicable.")
QL_RESSOURCE(GestionnaireLoginServeurQuorlin, RS_MauvaisParametre, u"Erreur interne. Mauvais paramètre.")
QL_RESSOURCE(GestionnaireLoginServeurQuorlin, RS_RaisonReconnexionClient, u"Suite à la reconnexion d'un Client")

// What identification answers the client.
struct TypeReponseIdentificationUtilisateurLoginQuorlin {
  TCompareOptions ModeComparaisonLogin;
  TCompareOptions ModeComparaisonMotDePasse;
  TypeMotDePasseOffusque AleaPourEmpreinteMotDePasse;
};
QL_CHAMPS(TypeReponseIdentificationUtilisateurLoginQuorlin, ModeComparaisonLogin, ModeComparaisonMotDePasse,
          AleaPourEmpreinteMotDePasse)

// Logins compare ignoring case, passwords exactly.
inline TCompareOptions ModeComparaisonLoginParDefaut() { return TCompareOptions{TCompareOption::coIgnoreCase}; }
inline TCompareOptions ModeComparaisonMotDePasseParDefaut() { return TCompareOptions{}; }

struct IGestionnaireLoginServeurQuorlin : IGestionnaireLoginServeur {
  QL_INTERFACE(IGestionnaireLoginServeurQuorlin, IGestionnaireLoginServeur, "{05DB9CAA-A4F4-4501-8C76-C5798C999452}")
  virtual TypeResultatReponseLogin IdentifierUtilisateur(
      const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle,
      TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee,
      TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
      TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, uint8_t& AGenreUtilisateur,
      uint32_t& AIdentUtilisateurBaseDemandee, uint32_t& AIdentUtilisateurBasePubliee,
      TCompareOptions& AModeComparaisonLogin, TCompareOptions& AModeComparaisonMotDePasse,
      TypeMotDePasseOffusque& AAlea, TRef<IChiffreur>& AChiffreur) = 0;
  // AModeLogin, AMethodeLogin and AGenreClient are not used.
  virtual TypeResultatReponseLogin AuthentifierUtilisateur(const TGUID& AIdInterlocuteur, const String& ANomCanal,
                                                           const TGUID& AIdPasserelle, TypeModeDeLogin AModeLogin,
                                                           TypeMethodeDeLogin AMethodeLogin,
                                                           TypeGenreApplicationQuorlin AGenreClient,
                                                           const TBytes& ADefi, const TBytes& AReponse,
                                                           IChiffreur* AChiffreur) = 0;
  virtual void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                             TypeGenreApplicationQuorlin AGenreApplicatif, const TGUID& AIdInterlocuteur,
                             IInterlocuteur* AInterlocuteur, TypeStatutConnexion AStatutDemande,
                             TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur, uint32_t AIdent,
                             TypeProtocoleLogin AProtocole, TypeModeDeLogin AModeLogin, bool AAttribuerNouveauJeton,
                             bool ACreerSession, const String& ANomEspace, const TGUID& AIdReconnexion,
                             TypeJetonLogin& AJetonLogin) = 0;
  virtual void FermerSessionUtilisateurDId(IInterlocuteur* AInterlocuteur, const TypeJetonLogin& AJetonLogin) = 0;
  virtual void RetrouverJetonLogin(IInterlocuteur* AInterlocuteur, uint32_t AIdentServeurDonnees,
                                   TypeProduitQuorlin AGenreProduit, TypeGenreApplicationQuorlin AGenreApplication,
                                   TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                                   uint32_t AIdentUtilisateur) = 0;
};

class TGestionnaireLoginServeurQuorlin
    : public TGestionnaireLoginServeurProtocole<IGestionnaireLoginServeurQuorlin> {
  QL_CLASSE(TGestionnaireLoginServeurQuorlin, TGestionnaireLoginServeur)
public:
  // ABlacklistageParLogin (may be nil: nothing counted) receives the
  // password failures.
  TGestionnaireLoginServeurQuorlin(IGestionCallbackPasserellesLogin* AGestionCallbacksPasserelles,
                                   IGestionBaseUtilisateurs* AGestionBaseUtilisateurs,
                                   IGestionEvenementsLogin* AGestionEvenementsLogin, ICustomJournal* AJournal,
                                   IGestionSessionsUtilisateurs* AGestionSessions,
                                   IGestionDeconnexions* AGestionDeconnexions,
                                   IBlacklistageParLogin* ABlacklistageParLogin = nullptr);

  TypeResultatReponseLogin IdentifierUtilisateur(
      const TGUID& AIdInterlocuteur, const String& ANomCanal, const TGUID& AIdPasserelle,
      TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADonneesOpaques, const TBytes& AEmpreinteLoginOffusquee,
      TypeModeDeLogin AModeLogin, TypeMethodeDeLogin AMethodeLogin, const String& AGUIDService,
      TypeGenreBaseDemandee AGenreBaseDemandee, const String& AIdentifiantBase, uint8_t& AGenreUtilisateur,
      uint32_t& AIdentUtilisateurBaseDemandee, uint32_t& AIdentUtilisateurBasePubliee,
      TCompareOptions& AModeComparaisonLogin, TCompareOptions& AModeComparaisonMotDePasse,
      TypeMotDePasseOffusque& AAlea, TRef<IChiffreur>& AChiffreur) override;
  TypeResultatReponseLogin AuthentifierUtilisateur(const TGUID& AIdInterlocuteur, const String& ANomCanal,
                                                   const TGUID& AIdPasserelle, TypeModeDeLogin AModeLogin,
                                                   TypeMethodeDeLogin AMethodeLogin,
                                                   TypeGenreApplicationQuorlin AGenreClient, const TBytes& ADefi,
                                                   const TBytes& AReponse, IChiffreur* AChiffreur) override;
  void GetJetonLogin(TypeGenreSession AGenreSession, TypeProduitQuorlin AProduit,
                     TypeGenreApplicationQuorlin AGenreApplicatif, const TGUID& AIdInterlocuteur,
                     IInterlocuteur* AInterlocuteur, TypeStatutConnexion AStatutDemande, TypeStatutConnexion AStatut,
                     uint8_t AGenreUtilisateur, uint32_t AIdent, TypeProtocoleLogin AProtocole,
                     TypeModeDeLogin AModeLogin, bool AAttribuerNouveauJeton, bool ACreerSession,
                     const String& ANomEspace, const TGUID& AIdReconnexion, TypeJetonLogin& AJetonLogin) override;
  void FermerSessionUtilisateurDId(IInterlocuteur* AInterlocuteur, const TypeJetonLogin& AJetonLogin) override;
  void RetrouverJetonLogin(IInterlocuteur* AInterlocuteur, uint32_t AIdentServeurDonnees,
                           TypeProduitQuorlin AGenreProduit, TypeGenreApplicationQuorlin AGenreApplication,
                           TypeStatutConnexion AStatut, uint8_t AGenreUtilisateur,
                           uint32_t AIdentUtilisateur) override;

private:
  TRef<IGestionDeconnexions> FGestionDeconnexions;
  TRef<IBlacklistageParLogin> FBlacklistageParLogin;
};

// The client's address (4 or 16 bytes) read from the channel description
// ANomCanal; empty when it names none (a local pipe).
TBytes AdresseClientDeNomCanal(const String& ANomCanal);
// The same, or the local socket for a channel of the controller's pipe.
TypeProvenanceLogin ProvenanceClientDeNomCanal(const String& ANomCanal);

} // namespace Quorlin

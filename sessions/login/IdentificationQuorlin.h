// What the own login protocol's identification and verification share
// beyond the generic identification: the users a verification accepts, its
// request, and the decoy secret offered for an unknown login.
//
// An unknown login must not be told from a known one by what the controller
// answers: its salt is derived from the login digest under a key only the
// controller holds (the same salt on every try, another for another login),
// and its fingerprint matches no password.
#pragma once

#include "sessions/login/IdentificationUtilisateur.h"

namespace Quorlin {

struct IPersistanceParametresApplicatif;

// The users a verification accepts.
QL_ENUMERATION(TypeGenreUtilisateurAutorise, GUA_Tous, GUA_AdminsPotentiels, GUA_AdminDuServeur,
               GUA_SuperAdministrateur)

struct IInformationsVerificationUtilisateurQuorlin : IInterface {
  QL_INTERFACE(IInformationsVerificationUtilisateurQuorlin, IInterface, "{0366C71D-6BCE-4BCC-88CF-B6E3F33C2658}")
  virtual TypeGenreApplicationQuorlin GetGenreClient() = 0;
  virtual TypeGenreUtilisateurAutorise GetGenreUtilisateurAutorise() = 0;
  virtual uint32_t GetIdentUtilisateur() = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
};

class TInformationsVerificationUtilisateurQuorlin
    : public TImplemente<TObjetInterfacable, IInformationsVerificationUtilisateurQuorlin> {
  QL_CLASSE(TInformationsVerificationUtilisateurQuorlin, TObjetInterfacable)
public:
  TInformationsVerificationUtilisateurQuorlin(TypeGenreApplicationQuorlin AGenreClient,
                                              TypeGenreUtilisateurAutorise AGenreUtilisateurAutorise,
                                              uint32_t AIdentUtilisateur, TypeLoginOffusque ALogin,
                                              TypeMotDePasseOffusque AMotDePasse)
      : FGenreClient(AGenreClient), FGenreUtilisateurAutorise(AGenreUtilisateurAutorise),
        FIdentUtilisateur(AIdentUtilisateur), FLogin(std::move(ALogin)), FMotDePasse(std::move(AMotDePasse)) {}
  TypeGenreApplicationQuorlin GetGenreClient() override { return FGenreClient; }
  TypeGenreUtilisateurAutorise GetGenreUtilisateurAutorise() override { return FGenreUtilisateurAutorise; }
  uint32_t GetIdentUtilisateur() override { return FIdentUtilisateur; }
  TypeLoginOffusque GetLogin() override { return FLogin; }
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse; }

private:
  TypeGenreApplicationQuorlin FGenreClient;
  TypeGenreUtilisateurAutorise FGenreUtilisateurAutorise;
  uint32_t FIdentUtilisateur;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
};

// The key decoy salts are derived under: 32 bytes that never leave the
// controller.
struct ISourceCleLeurreIdentification : IInterface {
  QL_INTERFACE(ISourceCleLeurreIdentification, IInterface, "{9B7E0E8C-3C55-4C2B-A0D3-5E1F2B9C7A41}")
  virtual TBytes GetCle() = 0;
};

// Offered by identification managers whose unknown logins get a decoy.
struct IFournisseurSecretLeurre : IInterface {
  QL_INTERFACE(IFournisseurSecretLeurre, IInterface, "{5D2C8A61-7F3E-4B9A-9E14-0C6B3A8D2F57}")
  // The decoy secret of the login whose scrambled digest the client sent;
  // "Erreur de déssoffuscation." on a damaged digest.
  virtual TypeSecretAuthentification GetSecretLeurre(const TBytes& AEmpreinteLoginOffusquee) = 0;
};

inline constexpr size_t TailleCleLeurreIdentification = 32;

// The key kept in the controller's settings: read at creation, or drawn
// from the system's random source and saved when there is none (a stored key
// of another length is replaced).  Without settings (nil), or when they
// cannot be written, the key lives as long as the process.
class TSourceCleLeurreIdentification : public TImplemente<TObjetInterfacable, ISourceCleLeurreIdentification> {
  QL_CLASSE(TSourceCleLeurreIdentification, TObjetInterfacable)
public:
  explicit TSourceCleLeurreIdentification(IPersistanceParametresApplicatif* APersistance);
  ~TSourceCleLeurreIdentification() override;
  TBytes GetCle() override;

  // The section of the settings file, and its element holding the key
  // scrambled, in hexadecimal.
  static constexpr const char16_t* NomSection = u"CleLeurreIdentification";
  static constexpr const char16_t* NomElementCle = u"Cle";

private:
  TBytes LireCle();
  void EnregistrerCle();

  TRef<IPersistanceParametresApplicatif> FPersistance;
  TBytes FCle;
};

// HMAC-SHA-256 (RFC 2104) of a message under a key.
TBytes HmacSHA256(const TBytes& ACle, const TBytes& AMessage);

// The decoy secret of a login digest's lookup key (SHA-256 of the digest)
// under ACle: a personal password in exact mode whose salt is the braced
// GUID text of the first 16 bytes of HMAC-SHA-256(key, lookup key), with a
// fingerprint keyed apart (HMAC of the lookup key followed by 1), which no
// password reaches.  No login.
TypeSecretAuthentification CreerSecretLeurre(const TBytes& ACle, const TBytes& AEmpreinteEmpreinteLogin);

} // namespace Quorlin

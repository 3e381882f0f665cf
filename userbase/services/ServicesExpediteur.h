// Sender accounts, the sender information that ties a user (of the base or
// of a data server) to an account, and the users of data servers that such
// information may belong to.
//
// Every user session holds the sender right, so a session that does not
// administer users may only touch the information of its own user and the
// accounts that information uses; records carried whole from a client keep
// their stored identity and owner.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"

namespace Quorlin {

// The part the sender and data-server-user services share: who the session
// may act for.
class TServiceExpediteurBase : public TServiceBaseUtilisateurs {
  QL_CLASSE(TServiceExpediteurBase, TServiceBaseUtilisateurs)
public:
  using TServiceBaseUtilisateurs::TServiceBaseUtilisateurs;

protected:
  // The session administers users (or is the application itself).
  bool SessionAdministreUtilisateurs();
  // "Droits insuffisants" unless the session administers users.
  void VerifierAdministrationUtilisateurs();
  // "Droits insuffisants" for information that is not the session's own
  // user's, unless the session administers users.
  void VerifierInformationsPropres(const TypeInformationsExpediteur& AInformations);
  // The same for an account used by another user's information only.
  void VerifierComptePropre(uint32_t ANumeroCompteExpediteur);

  // Another service of the same base (its own rights apply).
  template <class I> TRef<I> ServiceDeLaBase() const { return Supports<I>(FBaseXiUTI->GetService(I::IID)); }

private:
  uint32_t NumeroUtilisateurSession();
};

class TServiceCompteExpediteur : public TImplemente<TServiceExpediteurBase, IServiceCompteExpediteur> {
  QL_CLASSE(TServiceCompteExpediteur, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  void ModifierNom(uint32_t ANumeroCompteExpediteur, const String& ANomExpediteur) override;
  void Supprimer(uint32_t ANumeroCompteExpediteur) override;

protected:
  void DeclarerProxies() override;
};

class TServiceCompteExpediteurAsync : public TImplemente<TServiceExpediteurBase, IServiceCompteExpediteurAsync> {
  QL_CLASSE(TServiceCompteExpediteurAsync, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  // The stored Ident is kept whatever the record says.
  void ModifierAsync(uint32_t ANumeroCompteExpediteur, const TypeCompteExpediteur& ACompteExpediteur) override;

protected:
  void DeclarerProxies() override;
};

class TServiceInformationsExpediteur
    : public TImplemente<TServiceExpediteurBase, IServiceInformationsExpediteur> {
  QL_CLASSE(TServiceInformationsExpediteur, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  void Creer(TypeInformationsExpediteur& AInformationsExpediteur, uint32_t& ANumeroCree) override;
  // The stored Ident and owner fields are kept whatever the record says.
  void Modifier(uint32_t ANumeroInformationsExpediteur, TypeInformationsExpediteur& AInformationsExpediteur) override;
  // The account goes too when this was its last information.
  void Supprimer(uint32_t ANumeroInformationsExpediteur) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauInformationsExpediteur,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceInformationsExpediteurAsync
    : public TImplemente<TServiceExpediteurBase, IServiceInformationsExpediteurAsync> {
  QL_CLASSE(TServiceInformationsExpediteurAsync, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  // The account of the address (whatever its case) is found or created, its
  // recovery key renewed, and the information created when missing; all or
  // nothing.
  void AjouterAsync(uint32_t ANumeroUtilisateur, const TypeLoginOffusque& AAdresseExpediteur,
                    const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee,
                    uint32_t ANumeroServeurDonnees) override;
  void AjouterPourUtilisateurDonneesAsync(const TGUID& AIdentifiant, const TypeLoginOffusque& ANomUtilisateur,
                                          const TypeLoginOffusque& AAdresseExpediteur,
                                          const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee,
                                          uint32_t ANumeroServeurDonnees) override;
  void CreerAsync(const TypeInformationsExpediteur& AInformationsExpediteur) override;
  void ModifierAsync(uint32_t ANumeroInformationsExpediteur,
                     const TypeInformationsExpediteur& AInformationsExpediteur) override;
  void SupprimerAsync(uint32_t ANumeroInformationsExpediteur) override;
  void SupprimerTableauAsync(const std::vector<uint32_t>& ATableauInformationsExpediteur,
                             TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  uint32_t TrouverOuCreerCompte(const TypeLoginOffusque& ANom, const TypeLoginOffusque& AAdresseExpediteur,
                                const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee);
  void AjouterInformations(uint32_t ACompte, uint32_t AUtilisateur, TypeGenreUtilisateur AGenre,
                           uint32_t ANumeroServeurDonnees);
};

// Users of data servers only the administration of users creates or deletes.
class TServiceUtilisateurServeurDonnees
    : public TImplemente<TServiceExpediteurBase, IServiceUtilisateurServeurDonnees> {
  QL_CLASSE(TServiceUtilisateurServeurDonnees, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  void Creer(const TGUID& AIdentifiant, const String& ANom, uint32_t ANumeroServeurDonnees,
             uint32_t& ANumeroCree) override;
  // Its sender information goes first.
  void Supprimer(uint32_t ANumero) override;

protected:
  void DeclarerProxies() override;
};

class TServiceUtilisateurServeurDonneesAsync
    : public TImplemente<TServiceExpediteurBase, IServiceUtilisateurServeurDonneesAsync> {
  QL_CLASSE(TServiceUtilisateurServeurDonneesAsync, TServiceExpediteurBase)
public:
  using TImplemente::TImplemente;
  void Supprimer(uint32_t ANumero) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin

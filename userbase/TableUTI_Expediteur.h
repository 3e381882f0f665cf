// Sender accounts (a mail address with its display name and recovery key,
// possibly shared) and the sender information that ties a user, of the base
// or of one data server, to an account for one data server; with the
// services that change them.
#pragma once

#include "database/commands/ResultatOperationTableau.h"
#include "foundation/I_Resultat.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

// One account can serve several users: what belongs to a single user, such as the reply address,
// is kept in TypeInformationsExpediteur, which points here by Ident.
struct TypeCompteExpediteur {
  uint32_t Ident = 0;
  TypeLoginOffusque Nom;
  TypeChaineChiffree Adresse;  // unique
  TypeChaineChiffree CleRecuperation;
  bool EstPartage = false;
};
// The names listed here are the ones CreerIndex and the reference declarations use as text, so
// they have to stay in step with the members.
QL_CHAMPS(TypeCompteExpediteur, Ident, Nom, Adresse, CleRecuperation, EstPartage)

struct TypeInformationsExpediteur {
  uint32_t Ident = 0;
  uint32_t NumeroUtilisateur = 0;  // in the table of GenreUtilisateur; 0 allowed
  TypeChaineChiffree AdresseReponse;
  uint32_t NumeroCompteExpediteur = 0;
  // False is only the value of a bare record; TXiInformationsExpediteur::InitialiserArticle turns
  // this field and the next one to true.
  bool TousEnCopieCachee = false;
  bool EnvoyerSurLeServeur = false;
  bool Utilise = false;
  bool AUneQuestionSecrete = false;
  uint32_t NumeroServeurDonnees = 0;
  // Read together with NumeroUtilisateur: the same number under two genres means two different
  // users.
  TypeGenreUtilisateur GenreUtilisateur = TypeGenreUtilisateur::GU_BaseUti;
};
QL_CHAMPS(TypeInformationsExpediteur, Ident, NumeroUtilisateur, AdresseReponse, NumeroCompteExpediteur,
          TousEnCopieCachee, EnvoyerSurLeServeur, Utilise, AUneQuestionSecrete, NumeroServeurDonnees,
          GenreUtilisateur)

class TXiCompteExpediteur_Base : public TXiBaseUti<TypeCompteExpediteur> {
  QL_CLASSE(TXiCompteExpediteur_Base, TXiBaseUti<TypeCompteExpediteur>)
public:
  // 0 when no account holds the address.
  uint32_t NumeroParAdresse(const TypeChaineChiffree& AAdresse) const;

protected:
  // Unique, so an address leads to one account at most and NumeroParAdresse can return a single
  // number.
  TIndexType<TypeCompteExpediteur> FIndexAdresse = CreerIndex({u"Adresse"}, true);
};

class TXiCompteExpediteur : public TXiCompteExpediteur_Base {
  QL_CLASSE(TXiCompteExpediteur, TXiCompteExpediteur_Base)
};

class TXiInformationsExpediteur_Base : public TXiBaseUti<TypeInformationsExpediteur> {
  QL_CLASSE(TXiInformationsExpediteur_Base, TXiBaseUti<TypeInformationsExpediteur>)
public:
  // The four tables are kept as plain pointers and nothing in this class deletes them, so they
  // have to outlive it.
  TXiInformationsExpediteur_Base(TXiCompteExpediteur* AComptes, TXiServeurDonnees* AServeurs,
                                 TXiUtilisateur* AUtilisateurs, TXiUtilisateurServeurDonnees* AUtilisateursServeur)
      : FTableComptes(AComptes), FTableServeurs(AServeurs), FTableUtilisateurs(AUtilisateurs),
        FTableUtilisateursServeur(AUtilisateursServeur) {}
  void DeclarerReferencements() override;

  // All four values are needed for a match, and 0 means there is none. Three of them are uint32_t,
  // so the order of the arguments deserves care.
  uint32_t NumeroInformations(uint32_t ANumeroCompteExpediteur, uint32_t ANumeroUtilisateur,
                              TypeGenreUtilisateur AGenreUtilisateur, uint32_t ANumeroServeurDonnees) const;
  std::vector<uint32_t> NumerosParCompte(uint32_t ANumeroCompteExpediteur) const;
  std::vector<uint32_t> NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const;
  // The genre is required, as user 7 of the base and user 7 of a data server are different people.
  std::vector<uint32_t> NumerosParUtilisateur(uint32_t ANumeroUtilisateur, TypeGenreUtilisateur AGenreUtilisateur) const;

protected:
  TXiCompteExpediteur* FTableComptes;
  TXiServeurDonnees* FTableServeurs;
  TXiUtilisateur* FTableUtilisateurs;
  TXiUtilisateurServeurDonnees* FTableUtilisateursServeur;
  // Allows one record for each combination of account, user, genre and server. Account 3 and user
  // 7 of the same genre may have a record for server 2 and another for server 4, but not two for
  // server 2.
  TIndexType<TypeInformationsExpediteur> FIndexComplet = CreerIndex(
      {u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur", u"NumeroServeurDonnees"}, true);
  // Not unique, because the server is left out: the same account and user may recur for several
  // servers. NumerosParCompte searches it by its first field alone.
  TIndexType<TypeInformationsExpediteur> FIndexCompteUtilisateur =
      CreerIndex({u"NumeroCompteExpediteur", u"NumeroUtilisateur", u"GenreUtilisateur"}, false);
  // Number and genre are both in the key, so NumerosParUtilisateur needs no prefix length and
  // compares the whole of it.
  TIndexType<TypeInformationsExpediteur> FIndexUtilisateur =
      CreerIndex({u"NumeroUtilisateur", u"GenreUtilisateur"}, false);
  TIndexType<TypeInformationsExpediteur> FIndexServeur = CreerIndex({u"NumeroServeurDonnees"}, false);
};

class TXiInformationsExpediteur : public TXiInformationsExpediteur_Base {
  QL_CLASSE(TXiInformationsExpediteur, TXiInformationsExpediteur_Base)
public:
  using TXiInformationsExpediteur_Base::TXiInformationsExpediteur_Base;
  // Blind copy for all and sending from the server, unless told otherwise.
  void InitialiserArticle(void* AContenu) override;
};

// Changes an account by its number. Only the name can be altered here; replacing the whole record
// goes through ModifierAsync of the next interface.
struct IServiceCompteExpediteur : IInterface {
  QL_INTERFACE(IServiceCompteExpediteur, IInterface, "{ED236956-A8F2-4A60-85CE-534200FD3551}")
  virtual void ModifierNom(uint32_t ANumeroCompteExpediteur, const String& ANomExpediteur) = 0;
  virtual void Supprimer(uint32_t ANumeroCompteExpediteur) = 0;
};
// Repeats each method's name and its parameters in declaration order, so a changed signature has
// to be changed here as well.
QL_SERVICE_INVOCABLE(IServiceCompteExpediteur,
  (ModifierNom, ANumeroCompteExpediteur, ANomExpediteur),
  (Supprimer, ANumeroCompteExpediteur))

struct IServiceCompteExpediteurAsync : IInterface {
  QL_INTERFACE(IServiceCompteExpediteurAsync, IInterface, "{F62FD36B-9CF9-4C02-9F6D-6DA585997722}")
  virtual void ModifierAsync(uint32_t ANumeroCompteExpediteur, const TypeCompteExpediteur& ACompteExpediteur) = 0;
};
// The account's number is passed apart from the record, which carries an Ident of its own.
QL_SERVICE_INVOCABLE(IServiceCompteExpediteurAsync, (ModifierAsync, ANumeroCompteExpediteur, ACompteExpediteur))

struct IServiceInformationsExpediteur : IInterface {
  QL_INTERFACE(IServiceInformationsExpediteur, IInterface, "{4DB92CBF-F02D-4AE7-8073-A905C9E84300}")
  virtual void Creer(TypeInformationsExpediteur& AInformationsExpediteur, uint32_t& ANumeroCree) = 0;
  virtual void Modifier(uint32_t ANumeroInformationsExpediteur, TypeInformationsExpediteur& AInformationsExpediteur) = 0;
  virtual void Supprimer(uint32_t ANumeroInformationsExpediteur) = 0;
  // Takes many numbers in one call and hands back an IResultat, whereas Supprimer takes one number
  // and returns nothing.
  virtual TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauInformationsExpediteur,
                                           TypeOptionOperationTableau AOption) = 0;
};
// QL_OUT marks ANumeroCree as the value that Creer gives back to the caller; the other parameters
// carry no such mark.
QL_SERVICE_INVOCABLE(IServiceInformationsExpediteur,
  (Creer, AInformationsExpediteur, QL_OUT(ANumeroCree)),
  (Modifier, ANumeroInformationsExpediteur, AInformationsExpediteur),
  (Supprimer, ANumeroInformationsExpediteur),
  (SupprimerTableau, ATableauInformationsExpediteur, AOption))

struct IServiceInformationsExpediteurAsync : IInterface {
  // These methods return void and have no output parameter, so the caller learns neither a created
  // number nor an IResultat from the call itself.
  QL_INTERFACE(IServiceInformationsExpediteurAsync, IInterface, "{52556C32-0351-4B32-80F4-13DFBA176F52}")
  virtual void AjouterAsync(uint32_t ANumeroUtilisateur, const TypeLoginOffusque& AAdresseExpediteur,
                            const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee,
                            uint32_t ANumeroServeurDonnees) = 0;
  virtual void AjouterPourUtilisateurDonneesAsync(const TGUID& AIdentifiant, const TypeLoginOffusque& ANomUtilisateur,
                                                  const TypeLoginOffusque& AAdresseExpediteur,
                                                  const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee,
                                                  uint32_t ANumeroServeurDonnees) = 0;
  // Takes a complete record, which must already name its account by number; the two methods above
  // receive the address and key instead.
  virtual void CreerAsync(const TypeInformationsExpediteur& AInformationsExpediteur) = 0;
  virtual void ModifierAsync(uint32_t ANumeroInformationsExpediteur,
                             const TypeInformationsExpediteur& AInformationsExpediteur) = 0;
  virtual void SupprimerAsync(uint32_t ANumeroInformationsExpediteur) = 0;
  // Takes the same arguments as SupprimerTableau in the synchronous interface, but without its
  // IResultat.
  virtual void SupprimerTableauAsync(const std::vector<uint32_t>& ATableauInformationsExpediteur,
                                     TypeOptionOperationTableau AOption) = 0;
};
QL_SERVICE_INVOCABLE(IServiceInformationsExpediteurAsync,
  (AjouterAsync, ANumeroUtilisateur, AAdresseExpediteur, ACleRecuperation, AEstPartagee, ANumeroServeurDonnees),
  (AjouterPourUtilisateurDonneesAsync, AIdentifiant, ANomUtilisateur, AAdresseExpediteur, ACleRecuperation,
   AEstPartagee, ANumeroServeurDonnees),
  (CreerAsync, AInformationsExpediteur),
  (ModifierAsync, ANumeroInformationsExpediteur, AInformationsExpediteur),
  (SupprimerAsync, ANumeroInformationsExpediteur),
  (SupprimerTableauAsync, ATableauInformationsExpediteur, AOption))

} // namespace Quorlin

// The timetable data servers the controller serves, the secondary servers
// that publish each of them, and the users a data server knows by itself;
// with the publication parameters both kinds of server carry.
#pragma once

#include "userbase/Types_BaseUtilisateurs.h"
#include "platform/rtl/Guid.h"

namespace Quorlin {

struct TypeParametresPublicationV1;

// How a server is published.
struct TypeParametresPublication {
  String AdresseIPEcoute;  // empty or "0.0.0.0": every address
  uint16_t PortTcpEcoute = 0;
  String AdresseIPEcouteAdmin;
  uint16_t PortTcpAdmin = 0;
  bool Chiffre = false;  // HTTPS
  String Racine;         // without slashes
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;  // empty: the default one
  uint16_t PortTcpPublic = 0;
  TDateTime DateDerniereUtilisation = 0;

  // "http[s]://" + address or "+" + ":" + port + "/" [+ root + "/"].
  String GetUrlEcoute() const;
  // Empty without a machine name.
  String GetAdressePubliqueParDefaut() const;
  String GetAdressePublique() const;
  // Normalised, and cleared when it is the default one; a text that is not
  // a URL raises.
  void SetAdressePublique(StringView AAdresse);

  static TypeParametresPublication DepuisV1(const TypeParametresPublicationV1& AV1);
  // Records the host a launched server runs on: its name and its local
  // addresses, plus the listening address when that is a loopback one.
  // Nothing without a host name.
  void AffecterPosteHote(const std::vector<String>& AAdressesIPLocales, const String& ANomPosteHote);
};
QL_CHAMPS(TypeParametresPublication, AdresseIPEcoute, PortTcpEcoute, AdresseIPEcouteAdmin, PortTcpAdmin, Chiffre,
          Racine, AdressesIPLocale, NomMachineLocal, AdressePublique, PortTcpPublic, DateDerniereUtilisation)

// The older form, with the ports as texts.
struct TypeParametresPublicationV1 {
  String AdresseIPEcoute;
  String PortTcpEcoute;
  String AdresseIPEcouteAdmin;
  String PortTcpAdmin;
  bool Chiffre = false;
  String Racine;
  std::vector<String> AdressesIPLocale;
  String NomMachineLocal;
  String AdressePublique;
  String PortTcpPublic;
  TDateTime DateDerniereUtilisation = 0;
};
QL_CHAMPS(TypeParametresPublicationV1, AdresseIPEcoute, PortTcpEcoute, AdresseIPEcouteAdmin, PortTcpAdmin, Chiffre,
          Racine, AdressesIPLocale, NomMachineLocal, AdressePublique, PortTcpPublic, DateDerniereUtilisation)

struct TypeServeurDonnees {
  uint32_t Ident = 0;
  String GUID;
  String NomSysteme;
  String NomPublie;  // may be empty
  String FichierBase;
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = TypeEtatServeur::ES_Arrete;
  TGUID UtilisePar;
  bool Synchronise = false;
};
QL_CHAMPS(TypeServeurDonnees, Ident, GUID, NomSysteme, NomPublie, FichierBase, ParametresPublication, Etat,
          UtilisePar, Synchronise)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeServeurDonnees& ANouveau,
                  const TypeServeurDonnees* AActuel);

struct TypeServeurSecondaire {
  uint32_t Ident = 0;
  String GUID;
  String NomPublie;
  TypeGenreServeurSecondaire Genre = TypeGenreServeurSecondaire::GSS_ServeurHttp;
  uint32_t NumeroServeurDonnees = 0;
  TypeParametresPublication ParametresPublication;
  TypeEtatServeur Etat = TypeEtatServeur::ES_Arrete;
  TGUID UtilisePar;
  bool Synchronise = false;
};
QL_CHAMPS(TypeServeurSecondaire, Ident, GUID, NomPublie, Genre, NumeroServeurDonnees, ParametresPublication, Etat,
          UtilisePar, Synchronise)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeServeurSecondaire& ANouveau,
                  const TypeServeurSecondaire* AActuel);

struct TypeUtilisateurServeurDonnees {
  uint32_t Ident = 0;
  TGUID Identifiant;
  String Nom;
  uint32_t NumeroServeurDonnees = 0;
};
QL_CHAMPS(TypeUtilisateurServeurDonnees, Ident, Identifiant, Nom, NumeroServeurDonnees)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeUtilisateurServeurDonnees& ANouveau,
                  const TypeUtilisateurServeurDonnees* AActuel);

class TXiServeurDonnees_Base : public TXiBaseUti<TypeServeurDonnees> {
  QL_CLASSE(TXiServeurDonnees_Base, TXiBaseUti<TypeServeurDonnees>)
public:
  // Only servers with a published name are in that name's index.
  virtual TypeModeIndexation DeclIndexNomPublie(const TypeServeurDonnees& AServeur) = 0;

protected:
  TIndexType<TypeServeurDonnees> FIndexGUID = CreerIndex({u"GUID"}, true);
  TIndexType<TypeServeurDonnees> FIndexNomSysteme = CreerIndex({u"NomSysteme"}, true);
  TIndexType<TypeServeurDonnees> FIndexNomPublie = CreerIndexRegle(
      {u"NomPublie"}, [this](const TypeServeurDonnees& s) { return DeclIndexNomPublie(s); });
};

class TXiServeurDonnees : public TXiServeurDonnees_Base {
  QL_CLASSE(TXiServeurDonnees, TXiServeurDonnees_Base)
public:
  // ACopierServeurProtege: transactions carry the protected server.
  explicit TXiServeurDonnees(bool ACopierServeurProtege = false);

  bool SuppressionAutorisee(uint32_t ANumero) override;
  void Vider() override;
  void InitialiserArticle(void* AContenu) override;
  TypeModeIndexation DeclIndexNomPublie(const TypeServeurDonnees& AServeur) override;

  bool PeutSupprimer(uint32_t ANumero) { return SuppressionAutorisee(ANumero); }
  uint32_t NumeroParGUID(const String& AGUID) const;
  uint32_t NumeroParNomSysteme(const String& ANomSysteme) const;
  // 0 for an empty name.
  uint32_t NumeroParNomPublie(const String& ANomPublie) const;
  uint32_t GetNumeroServeurProtege() const { return FNumeroServeurProtege; }
  // A single-profile base has one protected data server, which holds every
  // profile.
  void DefinirServeurProtege(uint32_t ANumero) { FNumeroServeurProtege = ANumero; }
  bool EstBaseMonoProfil() const { return FNumeroServeurProtege != 0; }

private:
  uint32_t FNumeroServeurProtege = 0;
  bool FCopierServeurProtege;
};

class TXiServeurSecondaire_Base : public TXiBaseUti<TypeServeurSecondaire> {
  QL_CLASSE(TXiServeurSecondaire_Base, TXiBaseUti<TypeServeurSecondaire>)
public:
  explicit TXiServeurSecondaire_Base(TXiServeurDonnees* AServeursDonnees) : FTableServeursDonnees(AServeursDonnees) {}
  void DeclarerReferencements() override;

protected:
  TXiServeurDonnees* FTableServeursDonnees;
  TIndexType<TypeServeurSecondaire> FIndexGUID = CreerIndex({u"GUID"}, true);
  TIndexType<TypeServeurSecondaire> FIndexServeurGenreNom =
      CreerIndex({u"NumeroServeurDonnees", u"Genre", u"NomPublie"}, true);
};

class TXiServeurSecondaire : public TXiServeurSecondaire_Base {
  QL_CLASSE(TXiServeurSecondaire, TXiServeurSecondaire_Base)
public:
  using TXiServeurSecondaire_Base::TXiServeurSecondaire_Base;

  void InitialiserArticle(void* AContenu) override;
  uint32_t NumeroParGUID(const String& AGUID) const;
  uint32_t NumeroParServeurGenreNom(uint32_t ANumeroServeurDonnees, TypeGenreServeurSecondaire AGenre,
                                    const String& ANomPublie) const;
  // By genre, then published name.
  std::vector<uint32_t> NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const;
  std::vector<uint32_t> NumerosParServeurEtGenre(uint32_t ANumeroServeurDonnees,
                                                 TypeGenreServeurSecondaire AGenre) const;
};

class TXiUtilisateurServeurDonnees_Base : public TXiBaseUti<TypeUtilisateurServeurDonnees> {
  QL_CLASSE(TXiUtilisateurServeurDonnees_Base, TXiBaseUti<TypeUtilisateurServeurDonnees>)
public:
  explicit TXiUtilisateurServeurDonnees_Base(TXiServeurDonnees* AServeursDonnees)
      : FTableServeursDonnees(AServeursDonnees) {}
  void DeclarerReferencements() override;

protected:
  TXiServeurDonnees* FTableServeursDonnees;
  TIndexType<TypeUtilisateurServeurDonnees> FIndexIdentifiant = CreerIndex({u"Identifiant"}, true);
  TIndexType<TypeUtilisateurServeurDonnees> FIndexServeur = CreerIndex({u"NumeroServeurDonnees"}, false);
};

class TXiUtilisateurServeurDonnees : public TXiUtilisateurServeurDonnees_Base {
  QL_CLASSE(TXiUtilisateurServeurDonnees, TXiUtilisateurServeurDonnees_Base)
public:
  using TXiUtilisateurServeurDonnees_Base::TXiUtilisateurServeurDonnees_Base;

  uint32_t NumeroParIdentifiant(const TGUID& AIdentifiant) const;
  std::vector<uint32_t> NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const;
};

// Request objects for display code: they hold their tables.
class TRequetesVisuServeurDonnees : public TRequetesXi {
  QL_CLASSE(TRequetesVisuServeurDonnees, TRequetesXi)
public:
  explicit TRequetesVisuServeurDonnees(TXiServeurDonnees* AServeursDonnees) : TableServeursDonnees(AServeursDonnees) {}
  TXiServeurDonnees* TableServeursDonnees;
};

class TRequetesVisuServeurSecondaire : public TRequetesXi {
  QL_CLASSE(TRequetesVisuServeurSecondaire, TRequetesXi)
public:
  TRequetesVisuServeurSecondaire(TXiServeurDonnees* AServeursDonnees, TXiServeurSecondaire* AServeursSecondaires)
      : TableServeursDonnees(AServeursDonnees), TableServeursSecondaires(AServeursSecondaires) {}
  TXiServeurDonnees* TableServeursDonnees;
  TXiServeurSecondaire* TableServeursSecondaires;
};

} // namespace Quorlin

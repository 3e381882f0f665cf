// A small base for the tests of bases and persisted tables: groups, and
// users that refer to their group by Ident and to an owner chosen by a
// genre byte (a group, another user, or an outside owner without table).
#pragma once

#include "database/bases/BaseXi.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/tables/InfosChamps.h"
#include "platform/rtl/Flux.h"

#include <memory>

namespace Essai {

using namespace Quorlin;

QL_ENUMERATION(TypeGenreProprietaire, gpGroupe, gpUtilisateur, gpExterne)

struct TypeGroupe {
  uint32_t Ident = 0;
  String Nom;
};
QL_CHAMPS(TypeGroupe, Ident, Nom)

struct TypeUtilisateur {
  uint32_t Ident = 0;
  String Nom;
  uint32_t Groupe = 0;  // Ident of a group, 0 for none
  TypeGenreProprietaire GenreProprietaire = TypeGenreProprietaire::gpGroupe;
  uint32_t Proprietaire = 0;  // number of an article of the genre's table
};
QL_CHAMPS(TypeUtilisateur, Ident, Nom, Groupe, GenreProprietaire, Proprietaire)

using TXiGroupes = TXiClientServeur<TypeGroupe>;
using TXiUtilisateurs = TXiClientServeur<TypeUtilisateur>;

class TTableGroupes : public TXiGroupes {
  QL_CLASSE(TTableGroupes, TXiGroupes)
public:
  TIndexType<TypeGroupe> ParNom = CreerIndex({u"Nom"}, true);
};

class TTableUtilisateurs : public TXiUtilisateurs {
  QL_CLASSE(TTableUtilisateurs, TXiUtilisateurs)
public:
  explicit TTableUtilisateurs(TTableGroupes* AGroupes = nullptr) : FGroupes(AGroupes) {}

  TIndexType<TypeUtilisateur> ParNom = CreerIndex({u"Nom"}, true);

  void DeclarerReferencements() override {
    AjouterReferencement(
        TReferencementSimple::CreateParIdent(this, GetInfosChamps().GetInfoChamp(u"Groupe"), FGroupes, true));
    DeclarerReferencementsParGenre(InfoType<TypeGenreProprietaire>(), false, u"Proprietaire",
                                   u"GenreProprietaire", true);
  }
  // Restricts the owners' genres when asked to.
  void ReinitialiserContraintes() override {
    TXiUtilisateurs::ReinitialiserContraintes();
    if (!GenresAutorises.empty()) DefinirGenresAutorises(u"Proprietaire", GenresAutorises);
  }

  std::vector<uint8_t> GenresAutorises;

private:
  TTableGroupes* FGroupes;
};

class TBaseEssai : public TBaseXi {
  QL_CLASSE(TBaseEssai, TBaseXi)
public:
  TBaseEssai() : TBaseXi(7) {}

  void CreerTables() override {
    Groupes = Nouveau<TTableGroupes>();
    AjouterTable(Groupes);
    Utilisateurs = Nouveau<TTableUtilisateurs>(Groupes);
    AjouterTable(Utilisateurs);
  }
  void AssocierGenres() override {
    AssocGenres()->Associer(TypeGenreProprietaire::gpGroupe, Groupes);
    AssocGenres()->Associer(TypeGenreProprietaire::gpUtilisateur, Utilisateurs);
  }

  TTableGroupes* Groupes = nullptr;
  TTableUtilisateurs* Utilisateurs = nullptr;
};

inline std::unique_ptr<TBaseEssai> NouvelleBase() { return std::unique_ptr<TBaseEssai>(Nouveau<TBaseEssai>()); }

inline TypeGroupe Groupe(const String& ANom) {
  TypeGroupe g;
  g.Nom = ANom;
  return g;
}

inline TypeUtilisateur Utilisateur(const String& ANom, uint32_t AGroupe = 0,
                                   TypeGenreProprietaire AGenre = TypeGenreProprietaire::gpGroupe,
                                   uint32_t AProprietaire = 0) {
  TypeUtilisateur u;
  u.Nom = ANom;
  u.Groupe = AGroupe;
  u.GenreProprietaire = AGenre;
  u.Proprietaire = AProprietaire;
  return u;
}

// The base's two write ciphers under fixed test keys and vectors, one per
// sensitivity; no read cipher (the keys were not renewed).
class TSecretFixe : public TImplemente<TObjetInterfacable, IGestionSecretChiffrementSymetrique> {
  QL_CLASSE(TSecretFixe, TObjetInterfacable)
public:
  TBytes ConstruireBloc(TDateTime, uint8_t, uint8_t) override { return {}; }
  TBytes GetEmpreinte() override { return {}; }
  TRef<IChiffreur> GetChiffreurLecture(int32_t) override { return nullptr; }
  TRef<IChiffreur> GetChiffreurEcriture(int32_t AIndice) override { return FChiffreurs[AIndice]; }
  bool ChangementDeCle() override { return false; }
  void OublierChiffreursLecture() override {}
  void GetDonneesBloc(TBytes&, TBytes&, TBytes&, TBytes&) override {}
  bool NecessiteRechiffrement(uint8_t) override { return false; }
  void RemplacerBlocDansFlux(TStream&, TStream&, uint8_t, TDateTime) override {}
  bool MettreAJourBlocDansFlux(TStream&, uint8_t, TDateTime, bool, bool) override { return false; }

  static TRef<IChiffreur> Chiffreur(int32_t AIndice) {
    return CreerChiffreurAesCbc(TBytes(AIndice == 0 ? 16 : 32, static_cast<uint8_t>(0x30 + AIndice)),
                                TBytes(16, static_cast<uint8_t>(0x40 + AIndice)));
  }

private:
  // Made once, as the real secret's are.
  TRef<IChiffreur> FChiffreurs[2] = {Chiffreur(0), Chiffreur(1)};
};

inline void DonnerSecretFixe(IChiffreurBase* AChiffreur) {
  AChiffreur->SetGestionSecret(TRef<IGestionSecretChiffrementSymetrique>(Nouveau<TSecretFixe>()).Get());
}

// Sets a library option for the length of a test.
template <class T> class TOptionTemporaire {
public:
  TOptionTemporaire(T& AOption, T AValeur) : FOption(AOption), FAncienne(AOption) { AOption = AValeur; }
  ~TOptionTemporaire() { FOption = FAncienne; }
  TOptionTemporaire(const TOptionTemporaire&) = delete;
  TOptionTemporaire& operator=(const TOptionTemporaire&) = delete;

private:
  T& FOption;
  T FAncienne;
};

} // namespace Essai

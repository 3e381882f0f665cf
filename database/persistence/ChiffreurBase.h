// What the tables and the enciphered strings of a base call: the base's
// ciphers, taken from its secret manager, and the persisted form of
// enciphered strings with the conversions that move them to the write keys.
#pragma once

#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "security/ChaineChiffree.h"

namespace Quorlin {

QL_RESSOURCE(ChiffreurBase, RS_ChiffreurNonAssigne, u"Chiffreur non assigné")

// AQuel of GetChiffreur.
inline constexpr uint8_t ChiffreurBaseLecture = 0;
inline constexpr uint8_t ChiffreurBaseEcriture = 1;
// AMode of Dechiffrer: the read cipher when there is one (else the write
// cipher), or the write cipher only.
inline constexpr uint8_t DechiffrementLectureSinonEcriture = 0;
inline constexpr uint8_t DechiffrementEcriture = 1;

struct IChiffreurBase : IInterface {
  QL_INTERFACE(IChiffreurBase, IInterface, "{7A03F32B-2A39-4D84-8131-69D7181C6A79}")
  virtual void SetGestionSecret(IGestionSecretChiffrementSymetrique* AGestion) = 0;
  virtual TRef<IGestionSecretChiffrementSymetrique> GetGestionSecret() = 0;
  virtual bool ChangementDeCle() = 0;
  // Nil for any other AQuel, and for a read cipher the base does not have.
  virtual TRef<IChiffreur> GetChiffreur(uint8_t AQuel, int32_t AIndice) = 0;
  virtual void OublierChiffreursLecture() = 0;
  // "Chiffreur non assigné" when there is no cipher to use.
  virtual TBytes Dechiffrer(const TBytes& AOctets, uint8_t AMode, int32_t AIndice) = 0;
  virtual TBytes Chiffrer(const TBytes& AOctets, int32_t AIndice) = 0;
};

// Created by the base of tables; the persisted base gives it its secret
// manager when it creates or reads the base.  As a cipher provider, the
// previous-key selector gives the read cipher (the write cipher when the
// keys were not renewed) and the current-key selector the write cipher.
class TChiffreurBase : public TImplemente<TObjetInterfacable, IFournisseurChiffreurs, IChiffreurBase> {
  QL_CLASSE(TChiffreurBase, TObjetInterfacable)
public:
  TChiffreurBase() = default;

  TRef<IChiffreur> ChiffreurNormal(uint8_t ASelecteur) override;
  TRef<IChiffreur> ChiffreurSensible(uint8_t ASelecteur) override;

  void SetGestionSecret(IGestionSecretChiffrementSymetrique* AGestion) override { FGestionSecret = AGestion; }
  TRef<IGestionSecretChiffrementSymetrique> GetGestionSecret() override { return FGestionSecret; }
  bool ChangementDeCle() override;
  TRef<IChiffreur> GetChiffreur(uint8_t AQuel, int32_t AIndice) override;
  void OublierChiffreursLecture() override;
  TBytes Dechiffrer(const TBytes& AOctets, uint8_t AMode, int32_t AIndice) override;
  TBytes Chiffrer(const TBytes& AOctets, int32_t AIndice) override;

private:
  // The cipher a provider call asks for; "Chiffreur non assigné" when none.
  TRef<IChiffreur> ChiffreurFournisseur(uint8_t ASelecteur, int32_t AIndice);

  TRef<IGestionSecretChiffrementSymetrique> FGestionSecret;
};

// The persisted forms of enciphered strings: the enciphered bytes as they
// are.  Persisted records use these; the in-memory types are forbidden there.
struct TypeNetChaineChiffree {
  TBytes FValeurChiffree;
  // Under the holder's write keys: enciphered again when the keys were renewed.
  void EnChaineChiffree(TypeChaineChiffree& AResultat, IChiffreurBase* ADetenteur) const;
  void DepuisChaineChiffree(const TypeChaineChiffree& AValeur) { FValeurChiffree = AValeur.FValeurChiffree; }
};

struct TypeNetChaineChiffreeSensible {
  TBytes FValeurChiffree;
  // AEtaitSensible false: the stored value was written as a normal string
  // (the table's layout changed); it moves to the sensitive keys.
  void EnChaineChiffreeSensible(TypeChaineChiffreeSensible& AResultat, IChiffreurBase* ADetenteur,
                                bool AEtaitSensible) const;
  void DepuisChaineChiffree(const TypeChaineChiffreeSensible& AValeur) {
    FValeurChiffree = AValeur.FValeurChiffree;
  }
};

struct TypeNetTelephoneChiffreSensible {
  TypeNetChaineChiffreeSensible Indicatif;
  TypeNetChaineChiffreeSensible Numero;
};

QL_CHAMPS(TypeNetChaineChiffree, FValeurChiffree)
QL_CHAMPS(TypeNetChaineChiffreeSensible, FValeurChiffree)
QL_CHAMPS(TypeNetTelephoneChiffreSensible, Indicatif, Numero)

} // namespace Quorlin

// The texts documents and mails need to address a user: title, formatted
// name and postal address, decrypted and with the places resolved.
#pragma once

#include "userbase/FormatNomIndividu.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

class TXiIdSourceIdentifiant;

struct IRequetesVisuDestinataire : IInterface {
  QL_INTERFACE(IRequetesVisuDestinataire, IInterface, "{614F5A15-4A17-4711-B894-5D03648AACA4}")
  virtual String GetAdresse1(uint32_t ANumero) = 0;
  virtual String GetAdresse2(uint32_t ANumero) = 0;
  virtual String GetAdresse3(uint32_t ANumero) = 0;
  virtual String GetAdresse4(uint32_t ANumero) = 0;
  virtual String GetCodePostal(uint32_t ANumero) = 0;
  virtual String GetVille(uint32_t ANumero) = 0;
  virtual String GetInfoAdresseSupplementaire1(uint32_t ANumero) = 0;
  virtual String GetInfoAdresseSupplementaire2(uint32_t ANumero) = 0;
  virtual String GetRegion(uint32_t ANumero) = 0;
  virtual String GetPays(uint32_t ANumero) = 0;
};

struct IRequetesVisuIndividu : IRequetesVisuDestinataire {
  QL_INTERFACE(IRequetesVisuIndividu, IRequetesVisuDestinataire, "{9DEDFAE7-75A6-41E8-8CAD-9B07F67580FF}")
  virtual String GetCivilite(uint32_t ANumero) = 0;
  virtual String GetNomFormate(uint32_t ANumero, TypeFormatNomIndividu AGenre) = 0;
};

// Every text is empty for a missing user or place.
class TRequetesVisuUtilisateur : public TImplemente<TRequetesXi, IRequetesVisuIndividu> {
  QL_CLASSE(TRequetesVisuUtilisateur, TRequetesXi)
public:
  TRequetesVisuUtilisateur(TXiUtilisateur* AUtilisateurs, TXiVilleBU* AVilles, TXiRegionBU* ARegions,
                           TXiPaysBU* APays, TXiIdSourceIdentifiant* AIdSources)
      : FTableUtilisateurs(AUtilisateurs), FTableVilles(AVilles), FTableRegions(ARegions), FTablePays(APays),
        FTableIdSources(AIdSources) {}

  String GetAdresse1(uint32_t ANumero) override { return Champ(ANumero, &TypeUtilisateur::Adresse1); }
  String GetAdresse2(uint32_t ANumero) override { return Champ(ANumero, &TypeUtilisateur::Adresse2); }
  String GetAdresse3(uint32_t ANumero) override { return Champ(ANumero, &TypeUtilisateur::Adresse3); }
  String GetAdresse4(uint32_t ANumero) override { return Champ(ANumero, &TypeUtilisateur::Adresse4); }
  String GetCodePostal(uint32_t ANumero) override { return Champ(ANumero, &TypeUtilisateur::CodePostal); }
  String GetVille(uint32_t ANumero) override;
  String GetInfoAdresseSupplementaire1(uint32_t) override { return String(); }
  String GetInfoAdresseSupplementaire2(uint32_t) override { return String(); }
  String GetRegion(uint32_t ANumero) override;
  String GetPays(uint32_t ANumero) override;
  String GetCivilite(uint32_t ANumero) override;
  String GetNomFormate(uint32_t ANumero, TypeFormatNomIndividu AGenre) override;

protected:
  TXiUtilisateur* FTableUtilisateurs;
  TXiVilleBU* FTableVilles;
  TXiRegionBU* FTableRegions;
  TXiPaysBU* FTablePays;
  TXiIdSourceIdentifiant* FTableIdSources;

private:
  String Champ(uint32_t ANumero, TypeChaineChiffree TypeUtilisateur::*AChamp) const;
};

} // namespace Quorlin

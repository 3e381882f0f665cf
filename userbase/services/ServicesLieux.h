// Countries, regions and cities users refer to.  Names are stored trimmed
// and never empty; deleting a place first clears it from every user that
// refers to it, through the user service and its rules, all or nothing.
#pragma once

#include "userbase/ServiceBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"

namespace Quorlin {

QL_RESSOURCE(ServicesLieux, RS_PaysSansNom, u"Pays sans nom interdit")
QL_RESSOURCE(ServicesLieux, RS_PaysSansNationalite, u"Pays sans nationalité interdit")
QL_RESSOURCE(ServicesLieux, RS_RegionSansNom, u"Région sans nom interdit")
QL_RESSOURCE(ServicesLieux, RS_VilleSansNom, u"Ville sans nom interdit")

// What the three services share: the right, the trimmed names and the
// deletion that clears the users' reference first.
class TServiceLieuBU : public TServiceBaseUtilisateurs {
  QL_CLASSE(TServiceLieuBU, TServiceBaseUtilisateurs)
public:
  using TServiceBaseUtilisateurs::TServiceBaseUtilisateurs;

protected:
  void VerifierDroitLieux() { VerifierDroitPresent<IDroitAdministrationUtilisateurs>(); }
  // ATexte trimmed; AMessageVide raised when nothing is left.
  static String TexteObligatoire(const String& ATexte, const String& AMessageVide);
  // In one transaction: the users of the place (AUtilisateurs) lose it through
  // AEffacer, then the place goes.
  void SupprimerLieu(TXiClientServeur_* ATable, uint32_t ANumero,
                     const std::function<std::vector<uint32_t>(TXiUtilisateur*)>& AUtilisateurs,
                     const std::function<void(IServiceUtilisateur*, const std::vector<uint32_t>&)>& AEffacer);
};

class TServicePaysBU : public TImplemente<TServiceLieuBU, IServicePaysBU> {
  QL_CLASSE(TServicePaysBU, TServiceLieuBU)
public:
  using TImplemente::TImplemente;

  void Creer(const String& ANom, const String& ANationalite, const String& ACode, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroPays, const String& ANom) override;
  void ModifierNationalite(uint32_t ANumeroPays, const String& ANationalitePays) override;
  // The code is stored as given.
  void ModifierCode(uint32_t ANumeroPays, const String& ACodePays) override;
  void Supprimer(uint32_t ANumeroPays) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauPays,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;

private:
  void Modifier(uint32_t ANumeroPays, const std::function<void(TypePaysBU&)>& AChangement);
};

class TServiceRegionBU : public TImplemente<TServiceLieuBU, IServiceRegionBU> {
  QL_CLASSE(TServiceRegionBU, TServiceLieuBU)
public:
  using TImplemente::TImplemente;

  void Creer(const String& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroRegion, const String& ANom) override;
  void Supprimer(uint32_t ANumeroRegion) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauRegions,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

class TServiceVilleBU : public TImplemente<TServiceLieuBU, IServiceVilleBU> {
  QL_CLASSE(TServiceVilleBU, TServiceLieuBU)
public:
  using TImplemente::TImplemente;

  void Creer(const String& ANom, uint32_t& ANumeroCree) override;
  void ModifierNom(uint32_t ANumeroVille, const String& ANom) override;
  void Supprimer(uint32_t ANumeroVille) override;
  TRef<IResultat> SupprimerTableau(const std::vector<uint32_t>& ATableauVilles,
                                   TypeOptionOperationTableau AOption) override;

protected:
  void DeclarerProxies() override;
};

} // namespace Quorlin

// The administration functions a group's members may use: up to 256
// functional rights stored as the group's 32 rights bytes (bit n in byte
// n div 8 at bit n mod 8), handled by programs as 135 flags.  A group's
// stored set is capped by its authorisation level; a super administrator
// holds the administration ceiling everywhere.
#pragma once

#include "userbase/QuiUTI.h"
#include "userbase/rights/DroitsAdministratifs.h"

#include <array>
#include <bitset>
#include <initializer_list>
#include <utility>

namespace Quorlin {

using EnsembleDroitsFonctionnels = std::bitset<256>;

inline constexpr int NombreDroitsFonctionnelsAdmin = 135;
// Flag 111: changing other users' passwords.
inline constexpr int DroitFonctionnelModifierMotDePasse = 111;

struct TypeDroitsFonctionnelsAdmin {
  std::array<bool, NombreDroitsFonctionnelsAdmin> Drapeaux{};
  bool operator[](int ADrapeau) const { return Drapeaux[static_cast<size_t>(ADrapeau)]; }
  bool& operator[](int ADrapeau) { return Drapeaux[static_cast<size_t>(ADrapeau)]; }
  friend bool operator==(const TypeDroitsFonctionnelsAdmin&, const TypeDroitsFonctionnelsAdmin&) = default;
};

// The bit of each flag; -1 for the flags no bit carries (122 and 123).
int BitDuDroitFonctionnel(int ADrapeau);

// Ranges of bits, both ends included.
EnsembleDroitsFonctionnels EnsembleDeBits(std::initializer_list<std::pair<int, int>> AIntervalles);
const EnsembleDroitsFonctionnels& PlafondAdministration();
const EnsembleDroitsFonctionnels& PlafondModification();
const EnsembleDroitsFonctionnels& PlafondRestreint();
const EnsembleDroitsFonctionnels& DroitsInitiauxModification();
const EnsembleDroitsFonctionnels& DroitsInitiauxConsultation();

EnsembleDroitsFonctionnels EnsembleDroitsFonctionnelsDeRecord(const TypeDroitsFonctionnelsAdmin& ADroits);
TypeDroitsFonctionnelsAdmin RecordDeEnsembleDroitsFonctionnels(const EnsembleDroitsFonctionnels& AEnsemble);
// 0: PlafondModification; 1: DroitsInitiauxModification; others:
// DroitsInitiauxConsultation.
EnsembleDroitsFonctionnels EnsembleDroitsParDefautGroupe(uint8_t ASelecteur);
// The stored form; bytes past the end of a short array read as zero.
TBytes OctetsDeEnsembleDroitsFonctionnels(const EnsembleDroitsFonctionnels& AEnsemble);
EnsembleDroitsFonctionnels EnsembleDroitsFonctionnelsDeOctets(const TBytes& AOctets);

struct IGestionDroitsFonctionnelsAdmin : IInterface {
  QL_INTERFACE(IGestionDroitsFonctionnelsAdmin, IInterface, "{6206833A-B5C8-4F82-AEA6-2E469BE6F775}")
  virtual void GetDroitsGroupe(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t ANumeroGroupe) = 0;
  // False when the group service refused (the reason is not kept).
  virtual bool EnregistrerDroitsGroupe(uint32_t ANumeroGroupe, const TypeDroitsFonctionnelsAdmin& ADroits) = 0;
  virtual void GetDroitsAdministrateur(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t ANumeroUtilisateur,
                                       uint32_t ANumeroServeurDonnees) = 0;
};

class TGestionDroitsFonctionnelsAdmin : public TImplemente<TObjetInterfacable, IGestionDroitsFonctionnelsAdmin> {
  QL_CLASSE(TGestionDroitsFonctionnelsAdmin, TObjetInterfacable)
public:
  explicit TGestionDroitsFonctionnelsAdmin(IAccesseurBaseUTI* AAccesseurBase) : FAccesseurBase(AAccesseurBase) {}

  void GetDroitsGroupe(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t ANumeroGroupe) override;
  bool EnregistrerDroitsGroupe(uint32_t ANumeroGroupe, const TypeDroitsFonctionnelsAdmin& ADroits) override;
  void GetDroitsAdministrateur(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t ANumeroUtilisateur,
                               uint32_t ANumeroServeurDonnees) override;

  // The group's stored set capped by its authorisation.
  EnsembleDroitsFonctionnels EnsembleDroitsGroupe(uint32_t ANumeroGroupe);

private:
  TRef<IAccesseurBaseUTI> FAccesseurBase;
};

// Flag 111 of the administrator's rights on the data server.
class TGestionnaireDroitModifMdPUtilisateurVN
    : public TImplemente<TObjetInterfacable, IGestionnaireDroitModifMdPUtilisateur> {
  QL_CLASSE(TGestionnaireDroitModifMdPUtilisateurVN, TObjetInterfacable)
public:
  explicit TGestionnaireDroitModifMdPUtilisateurVN(IGestionDroitsFonctionnelsAdmin* AGestion) : FGestion(AGestion) {}
  bool PeutModifierMotDePasse(uint32_t ANumeroAdministrateur, uint32_t ANumeroServeurDonnees) override;

private:
  TRef<IGestionDroitsFonctionnelsAdmin> FGestion;
};

} // namespace Quorlin

// The column layout of one list kept as a property tree, and the user's
// customisation item that stores it (one per list name) in the TLV form.
//   DPIMemorise, Cumul, NombreNiveaux, NiveauCourant   Integers
//   Colonne_<name>                                     one group per column:
//     Rang, TailleEnPX, TailleEnMM, Tri, SensTri       Integers
//     Visible, Disponible, Editable                    Booleans
// Keys the layout does not define stay in the tree untouched.
#pragma once

#include "common/foundation/PersonnalisationUtilisateur.h"
#include "foundation/ObjetInterfacable.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"

#include <memory>

namespace Quorlin {

class TProprietes;

struct TypeRang {
  String Nom;
  int32_t Rang = 0;
};

class TImplPersistanceColonnes : public TImplemente<TObjetInterfacable, IPersistanceColonnes> {
  QL_CLASSE(TImplPersistanceColonnes, TObjetInterfacable)
public:
  TImplPersistanceColonnes();
  ~TImplPersistanceColonnes() override;

  bool EstVide() override;
  void SetDPIMemorise(int32_t ADPI) override;
  bool ColonneExiste(const String& ANom) override;
  bool GetTailleEnPX(const String& ANom, int32_t& ATaille, int32_t ADPI) override;
  bool GetTailleEnMM(const String& ANom, int32_t& ATaille) override;
  bool GetDisponible(const String& ANom, bool& ADisponible) override;
  bool GetEditable(const String& ANom, bool& AEditable) override;
  bool GetRang(const String& ANom, int32_t& ARang) override;
  bool GetVisible(const String& ANom, bool& AVisible) override;
  int32_t ConvertirTaille(double AValeur, int32_t ADPI, int32_t ADPIMemorise) override;
  bool GetTri(const String& ANom, int32_t& ANiveau, bool& AAvecSens, int8_t& ASens) override;
  bool GetCumul(int32_t& ACumul) override;
  bool GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) override;
  void SetRang(const String& ANom, int32_t ARang) override;
  void SetTailleEnPX(const String& ANom, int32_t ATaille) override;
  void SetTailleEnMM(const String& ANom, int32_t ATaille) override;
  void SetVisible(const String& ANom, bool AVisible) override;
  void SetDisponible(const String& ANom, bool ADisponible) override;
  void SetEditable(const String& ANom, bool AEditable) override;
  void SetCumul(int32_t ACumul) override;
  void SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) override;
  void SetTri(const String& ANom, bool AActif, int32_t ANiveau, bool AAvecSens, int8_t ASens) override;
  std::vector<String> ListeColonnesParRang() override;
  void GetColonneTriee(String& ANom, int32_t ANiveau) override;
  bool GetSensTriNiveau(int32_t ANiveau, int8_t& ASens) override;
  bool EstColonneVisible(const String& ANom, bool& AVisible) override;
  void SupprimerColonnes(const std::vector<String>& ANoms) override;
  void SupprimerTailles(const String& ANom) override;
  std::vector<String> ColonnesVisibles() override;

  TProprietes& Proprietes() { return *FProprietes; }
  // Every key the layout defines holds a value of its type (a group for
  // each column).  A tree read from a user's file is kept only then.
  bool EstBienForme();

private:
  std::unique_ptr<TProprietes> FProprietes;
};

class TPUSerialisationColonnes : public TPersonnalisationUtilisateur {
  QL_CLASSE(TPUSerialisationColonnes, TPersonnalisationUtilisateur)
public:
  // ANom: the list's name.
  explicit TPUSerialisationColonnes(const String& ANom);
  ~TPUSerialisationColonnes() override;

  void ReinitialiserPU() override;
  void EcrirePU(TStream& AStream) override;
  // A damaged layout, or one holding a value of another type, is dropped as
  // a whole (the list keeps its defaults) and traced; the answer is then 0.
  int32_t LirePU(TStream& AStream) override;

  const TRef<IPersistanceColonnes>& Persistance() const { return FPersistance; }

private:
  TRef<IPersistanceColonnes> FPersistance;
  TImplPersistanceColonnes* FImpl;  // FPersistance's object
};

class TInstanciateurPUSerialisationColonnes : public TImplemente<TObjetInterfacable, IInstanciateurPU> {
  QL_CLASSE(TInstanciateurPUSerialisationColonnes, TObjetInterfacable)
public:
  TPersonnalisationUtilisateur* CreerPU(const String& ANom) override;
};

// An item owned outside the customisation store (which frees its own).
using TPUSerialisationColonnesPossede = std::unique_ptr<TPUSerialisationColonnes, TLibereurObjet>;

// The trace a dropped layout is reported to.
inline constexpr const char16_t* C_TraceSerialisationColonnes = u"SerialisationColonnes";

} // namespace Quorlin

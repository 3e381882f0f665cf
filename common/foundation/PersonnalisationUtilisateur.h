// Named pieces of a user's presentation settings (the column layout of one
// list, for instance) and the collection that knows which classes of them
// exist, makes them on demand and finds them by class and name.
#pragma once

#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TStream;

QL_ENUMERATION(TypeNaturePersistance, NP_Fichier, NP_Memoire, NP_Aucune)

struct INotifieurChangementPU : IInterface {
  QL_INTERFACE(INotifieurChangementPU, IInterface, "{E1F5E8DC-B298-4CA1-9ACE-69024ED6FB45}")
  virtual void NotifierChangement() = 0;
};

class TPersonnalisationUtilisateur : public TImplemente<TObjetInterfacable, INotifieurChangementPU> {
  QL_CLASSE(TPersonnalisationUtilisateur, TObjetInterfacable)
public:
  // An empty name becomes the class name once constructed.
  TPersonnalisationUtilisateur(TypeNaturePersistance ANature = TypeNaturePersistance::NP_Fichier,
                               int16_t AValeur1 = 1, int16_t AValeur2 = 0, const String& ANom = String());
  void AfterConstruction() override;

  // Back to the initial state.
  virtual void ReinitialiserPU() {}
  virtual void EcrirePU(TStream&) {}
  // The number of items read.
  virtual int32_t LirePU(TStream&) { return 0; }
  void NotifierChangement() override { FModifie = true; }

  const String& GetNom() const { return FNom; }
  void SetNom(const String& ANom) { FNom = ANom; }
  TypeNaturePersistance GetNaturePersistance() const { return FNaturePersistance; }
  bool GetModifie() const { return FModifie; }
  void SetModifie(bool AModifie) { FModifie = AModifie; }
  // The two values given at construction, kept for the descendants.
  int16_t GetValeur1() const { return FValeur1; }
  int16_t GetValeur2() const { return FValeur2; }

private:
  int16_t FValeur1;
  int16_t FValeur2;
  String FNom;
  TypeNaturePersistance FNaturePersistance;
  bool FModifie = false;
};

struct IInstanciateurPU : IInterface {
  QL_INTERFACE(IInstanciateurPU, IInterface, "{FF483817-AAC7-422D-A987-752C44EC875F}")
  virtual TPersonnalisationUtilisateur* CreerPU(const String& ANom) = 0;
};

struct TypeInfosPUMultiple {
  const TClasse* ClassType = nullptr;
  std::vector<String> Masques;
  TRef<IInstanciateurPU> Instanciateur;
};

// One owning list of personalisations per declared class.
class TPersonnalisationsUtilisateur_ : public TDictionnaireObjetParClasse {
  QL_CLASSE(TPersonnalisationsUtilisateur_, TDictionnaireObjetParClasse)
public:
  TPersonnalisationsUtilisateur_();
  void AfterConstruction() override;
  ~TPersonnalisationsUtilisateur_() override;

  void DeclarerPUMultiple(const TClasse& AClassType, const std::vector<String>& AMasques,
                          IInstanciateurPU* AInstanciateur);
  // The collection owns the personalisation from then on; raises
  // "Déclaration précoce obligatoire" for an undeclared class (and frees it).
  void AjouterPUMultiple(TPersonnalisationUtilisateur* AObjet);
  // The name is the parts joined by "/" and compared with case.  Missing:
  // made by the class's instantiator when ACreer, nil when ATolererAbsence,
  // otherwise raises.  Nil for an undeclared class.
  TPersonnalisationUtilisateur* GetPUMultiple(const TClasse& AClassType, const std::vector<String>& ANom,
                                              bool ATolererAbsence, bool ACreer);
  std::vector<TPersonnalisationUtilisateur*> GetTableauDeClassType(const TClasse& AClassType) const;
  // Of the class's last declaration; nil when undeclared.
  TRef<IInstanciateurPU> GetInstanciateurPU(const TClasse& AClassType) const;
  // Every declared class's personalisations, class by class in declaration order.
  std::vector<TPersonnalisationUtilisateur*> ListePUM() const;

protected:
  // Called once after construction: declares the classes.
  virtual void DeclarerPersonnalisations() = 0;

private:
  std::vector<TypeInfosPUMultiple> FListePUM;
};

// A collection that declares nothing by itself.
class TPersonnalisationsUtilisateurSimple : public TPersonnalisationsUtilisateur_ {
  QL_CLASSE(TPersonnalisationsUtilisateurSimple, TPersonnalisationsUtilisateur_)
protected:
  void DeclarerPersonnalisations() override {}
};

} // namespace Quorlin

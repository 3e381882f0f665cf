// The persistence adapter of a named set of base parameters: through it the
// parameters object reports its changes (they become parameter commands of
// a transactional base) and asks whether it may change.
#pragma once

#include "database/bases/ParametresBase.h"

namespace Quorlin {

class TNetBase;

QL_RESSOURCE(NetParametresBase, RS_NomParametresIncorrect, u"Nom de paramètres de base incorrect (décalage ?)")

class TNetParametresBase : public TImplemente<TObjetInterfacable, IPersistanceParametresBase> {
  QL_CLASSE(TNetParametresBase, TObjetInterfacable)
public:
  // Binds the parameters object to this adapter and to the base's
  // transaction manager, unless the base is detached.
  TNetParametresBase(TNetBase* ABase, String ANomParametres, TParametresBase* AParametres);
  ~TNetParametresBase() override;

  // The name, compared without regard to case; another name is a damaged
  // file.
  virtual void Lire(IFormatter* AFormateur);
  virtual void Ecrire(IFormatter* AFormateur);

  void NotifierModificationParametre(int32_t ACodeModification, std::span<ICustomParametre* const> AParametres,
                                     bool AForcer) override;
  bool PeutModifier() override;
  uint32_t GetGenreBase() override;
  String GetNomFichierBase() override;
  // The base holds data.
  bool EstBaseChargee() override;

  const String& NomParametres() const { return FNomParametres; }
  TParametresBase* Parametres() const { return FParametres; }

private:
  bool Lie() const;

  String FNomParametres;
  TNetBase* FBase;                  // not owned
  TParametresBase* FParametres;     // not owned
};

} // namespace Quorlin

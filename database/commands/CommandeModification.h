// Modification commands as the base file meets them: the base class that
// names the data block a command applies to, the format that writes and
// reads a command inside a "CMD" record, the alias interfaces the file's
// formatter substitutes, and the serialised form a committed batch carries.
// The concrete commands derive from TCommandeModification.
#pragma once

#include "platform/rtl/InfoType.h"
#include "serialisation/ObjetSerialisable.h"

namespace Quorlin {

class TCustomNetDonnee;
struct IResultat;

// Where a serialised command goes.
QL_ENUMERATION(TypeActionCommandeSerialisee, ACS_EcritureDansFichier, ACS_DiffusionClient)
using TypeActionsCommandeSerialisee = TEnsemble<TypeActionCommandeSerialisee>;

// One complete "CMD" record (marker, size, command) and where it goes.
struct TypeCommandeSerialisee {
  TBytes Flux;
  TypeActionsCommandeSerialisee Actions;
};

// An object that writes and reads itself inside a "CMD" record.
struct IFSFichierCommandes : IInterface {
  QL_INTERFACE(IFSFichierCommandes, IInterface, "{E6ADD6D5-013E-48E1-A802-9EACCB18B426}")
  virtual void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The format of command records: IFSFichierCommandes when the object has it,
// else as TFSTout.
class TFSFichierCommandes : public TFSTout {
  QL_CLASSE(TFSFichierCommandes, TFSTout)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSFichierCommandes() = default;
};

// Attached to the class meta-information of a command class: the short
// alias it travels under.
struct IAvecAliasCommande : IInterface {
  QL_INTERFACE(IAvecAliasCommande, IInterface, "{F820CAB7-61CB-4359-88EE-9530DA93E395}")
  virtual TRef<IMetaInfo> GetMetaInfoAlias() = 0;
};

// Attached to an alias meta-information: the class it stands for.
struct IAliasCommande : IInterface {
  QL_INTERFACE(IAliasCommande, IInterface, "{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}")
  virtual TRef<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

// Whoever creates or reads a command frees it (Liberer): its interfaces
// never do.
class TCommandeModification : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
  QL_OBJET_SERIALISABLE(TCommandeModification, TObjetSerialisable)
public:
  TCommandeModification() : TImplemente(false) {}
  TCommandeModification(TCustomNetDonnee* ANetDonnee, TypeActionsCommandeSerialisee AActions)
      : TImplemente(false), FNetDonnee(ANetDonnee), FActions(AActions) {}

  // Applied through the block it names; nil on success.
  TRef<IResultat> Executer();

  // The block's name; reading finds the block of that name through the
  // formatter's serialisation context.
  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TCustomNetDonnee* NetDonnee() const { return FNetDonnee; }
  TypeActionsCommandeSerialisee Actions() const { return FActions; }

protected:
  TCustomNetDonnee* FNetDonnee = nullptr;  // not owned
  TypeActionsCommandeSerialisee FActions;
};

} // namespace Quorlin

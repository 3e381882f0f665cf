// Process-wide registry of the types a formatter can write and read back: a
// name per type (written in front of every object) and, attached to the entry
// as extensions, the instantiators that create a fresh object of the type when
// its name is read.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

#include <initializer_list>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(MetaInfo, MetaInfo_RS_MetaInfoIncomplete_S,
             u"Les méta-informations de nom \"%s\" sont incomplètes ou manquantes.")

struct IMetaInfoClasse;

struct IMetaInfo : IInterfaceExtensible {
  QL_INTERFACE(IMetaInfo, IInterfaceExtensible, "{BD0B6898-ECD0-4D46-A6B3-E849B318AFCF}")
  virtual String GetNom() = 0;
};

struct IMetaInfoClasse : IMetaInfo {
  QL_INTERFACE(IMetaInfoClasse, IMetaInfo, "{1032C9E9-1AF3-4EB9-BB34-476839E930CA}")
  virtual const TClasse* GetClasse() = 0;
  virtual TRef<IMetaInfoClasse> GetMetaInfoParent() = 0;
};

struct IAvecMetaInfoClasse : IInterface {
  QL_INTERFACE(IAvecMetaInfoClasse, IInterface, "{754F21B9-99BF-4CA4-99E3-26A933E11CAA}")
  virtual TRef<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

struct ICacheGuid : IInterface {
  QL_INTERFACE(ICacheGuid, IInterface, "{47298CCE-EEB3-4DE8-9E02-82E05759F2D2}")
  virtual TGUID GetGuid() = 0;
  virtual void SetGuid(const TGUID& AGuid) = 0;
  virtual bool GetGuidConnu() = 0;
  virtual void SetGuidConnu(bool AGuidConnu) = 0;
};

struct IInstanciateur : IInterface {
  QL_INTERFACE(IInstanciateur, IInterface, "{5449CB8D-ED4A-4D07-BB78-D8E2E1175E9C}")
  // A new object owned by the caller (nullptr when none can be made).
  virtual TObjet* CreerObjet() = 0;
  virtual TRef<IInterface> CreerInterface() = 0;
};

// Identity of an object reached through a plain object reference: a
// TObjetInterfacable's own IInterface, or that of any other object that
// implements IInterface (the serialisable exceptions); nullptr otherwise.
IInterface* InterfaceDeObjet(TObjet* AObjet);

// Objects that implement IInterface without deriving from TObjetInterfacable,
// through several interfaces (so that IInterface is an ambiguous base), derive
// from this too and give their one identity.
class TAvecInterface {
public:
  virtual IInterface* CommeInterface() = 0;

protected:
  ~TAvecInterface() = default;
};

// Frees an object owned by its holder (defined with the object-per-class
// registry, declared here too for the readers of objects).
void LibererObjet(TObjet* AObjet);

class TMetaInfo : public TImplemente<TObjetInterfacableExtensible, ICacheGuid, IAvecMetaInfoClasse, IMetaInfo> {
  QL_CLASSE(TMetaInfo, TObjetInterfacableExtensible)
public:
  TMetaInfo(const TGUID& AGuid, bool AGuidConnu, String ANom);

  // IInterfaceExtensible (reached also through IMetaInfo)
  bool AjouterExtension(const TGUID& AGuid, IAvecConteneur* AExtension) override {
    return TObjetInterfacableExtensible::AjouterExtension(AGuid, AExtension);
  }
  // IMetaInfo
  String GetNom() override { return FNom; }
  // IAvecMetaInfoClasse: the entry of this entry's own class.
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override;
  // ICacheGuid
  TGUID GetGuid() override { return FGuid; }
  void SetGuid(const TGUID& AGuid) override { FGuid = AGuid; }
  bool GetGuidConnu() override { return FGuidConnu; }
  void SetGuidConnu(bool AGuidConnu) override { FGuidConnu = AGuidConnu; }

private:
  TGUID FGuid;
  bool FGuidConnu;
  String FNom;
};

class TMetaInfoClasse : public TImplemente<TMetaInfo, IMetaInfoClasse> {
  QL_CLASSE(TMetaInfoClasse, TMetaInfo)
public:
  TMetaInfoClasse(const TClasse* AClasse, TRef<IMetaInfoClasse> AMetaInfoParent);

  bool AjouterExtension(const TGUID& AGuid, IAvecConteneur* AExtension) override {
    return TObjetInterfacableExtensible::AjouterExtension(AGuid, AExtension);
  }
  String GetNom() override { return TMetaInfo::GetNom(); }
  const TClasse* GetClasse() override { return FClasse; }
  TRef<IMetaInfoClasse> GetMetaInfoParent() override { return FMetaInfoParent; }

private:
  const TClasse* FClasse;
  TRef<IMetaInfoClasse> FMetaInfoParent;
};

// Upper-case key of a type name.
String CleMetaInfo(StringView ANom);

class TListeMetaInfo : public TObjet {
  QL_CLASSE(TListeMetaInfo, TObjet)
public:
  TListeMetaInfo();
  ~TListeMetaInfo() override;
  TListeMetaInfo(const TListeMetaInfo&) = delete;
  TListeMetaInfo& operator=(const TListeMetaInfo&) = delete;

  // Declares a type under a GUID and names; the entry already declared under
  // that GUID is returned unchanged, whatever the names.
  TRef<IMetaInfo> GetMetaInfo(const TGUID& AGuid, const String& ANom, const std::vector<String>& AAutresNoms);
  // The entry of a class, created with those of its ancestors on first use.
  TRef<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* AClasse);
  // The one entry of that name; nil when none or several carry it.
  TRef<IMetaInfo> GetMetaInfoParNom(StringView ANom);

private:
  std::vector<TRef<IMetaInfo>>& ListePourNom(const String& ACle);

  std::unordered_map<String, std::unique_ptr<std::vector<TRef<IMetaInfo>>>> FAssocStringInterface;
  std::unordered_map<TGUID, TRef<IMetaInfo>> FAssocGuidInterface;
};

class TSingletonMetaInfo : public TClasseFinalisable {
public:
  static TRef<IMetaInfo> GetMetaInfo(const TGUID& AGuid, const String& ANom,
                                     const std::vector<String>& AAutresNoms = {});
  static TRef<IMetaInfoClasse> GetMetaInfoClasse(const TClasse* AClasse);
  static TRef<IMetaInfo> GetMetaInfoParNom(StringView ANom);
  // Lookups, creations through instantiators and the use of the entry that
  // other threads may do at the same time go inside this lock (re-entrant).
  static void EntrerSectionCritique();
  static void SortirSectionCritique();
  static void Finaliser();

private:
  static TListeMetaInfo* Liste();
};

// Holds the registry's lock for a scope.
class TVerrouMetaInfo {
public:
  TVerrouMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TVerrouMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TVerrouMetaInfo(const TVerrouMetaInfo&) = delete;
  TVerrouMetaInfo& operator=(const TVerrouMetaInfo&) = delete;
};

class TCustomInstanciateur : public TImplemente<TObjetInterfacable, IInstanciateur> {
  QL_CLASSE(TCustomInstanciateur, TObjetInterfacable)
public:
  explicit TCustomInstanciateur(const TClasse* AClasse);

  const TClasse* ClasseInstanciee() const { return FClasse; }

  // A new object of the class, owned by the caller.
  TObjet* CreerObjet() override = 0;
  // The new object's IInterface; nil when CreerObjet gave nil.  An object
  // that answers no IInterface is freed and nil is returned.
  TRef<IInterface> CreerInterface() override;

protected:
  const TClasse* FClasse;
};

} // namespace Quorlin

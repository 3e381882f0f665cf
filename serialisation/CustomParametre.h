// Boxed values: one named value of a fixed data type, serialisable, living
// as long as interface references to it (the values of the record
// database's named parameters among others), and the format class that
// writes such objects in their compact form, the value alone.
//
// Each parameter class and its data type know each other through their
// meta-information: the class's entry carries IAvecMetaInfoTypeDonnee, the
// data type's entry IAvecClasseParametre.
#pragma once

#include "serialisation/CustomMethodes.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/MetaInfo.h"
#include "serialisation/ObjetSerialisable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(CustomParametre, RS_CustomParametre_InterfaceNonSupportee, u"Interface not supported")

// The compact form of an object.  Its two operations are named apart from
// IFSTout's pair, which the same objects implement too.
struct IFSElements : IInterface {
  QL_INTERFACE(IFSElements, IInterface, "{AAFF827C-3801-422D-9B48-C8EE525F3E50}")
  virtual void SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// IFSElements when the object has it, otherwise as TFSTout.
class TFSElements : public TFSTout {
  QL_CLASSE(TFSElements, TFSTout)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSElements() = default;
};

struct ICustomParametre : IInterface {
  QL_INTERFACE(ICustomParametre, IInterface, "{1E1B3732-7B06-4F59-AEFD-42FB1C176AE6}")
  virtual String GetNom() = 0;
  virtual void SetNom(const String& ANom) = 0;
  virtual bool GetLibererValeur() = 0;
  virtual void SetLibererValeur(bool ALibererValeur) = 0;
  // Copies the name and the flag, then the value; a source of another value
  // type raises EIntfCastError once the name and the flag are copied.
  virtual void Affecter(ICustomParametre* ASource) = 0;
};

struct IAvecMetaInfoTypeDonnee : IInterface {
  QL_INTERFACE(IAvecMetaInfoTypeDonnee, IInterface, "{562E19EB-E9DE-4043-8C4C-C79148289B61}")
  virtual TRef<IMetaInfo> GetMetaInfoTypeDonnee() = 0;
  virtual void SetMetaInfoTypeDonnee(IMetaInfo* AMetaInfo) = 0;
};

struct IAvecClasseParametre : IInterface {
  QL_INTERFACE(IAvecClasseParametre, IInterface, "{C4474EA3-44F0-4A50-B99A-5DFF3744F4F9}")
  // Not counted: the class's entry holds the data type's, not the reverse.
  virtual IMetaInfoClasse* GetMetaInfoClasseParametre() = 0;
  virtual void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) = 0;
};

// Attached to a parameter class's entry; holds the data type's entry.
class TAvecMetaInfoTypeDonnee : public TImplemente<TObjetInterfacable, IAvecMetaInfoTypeDonnee> {
  QL_CLASSE(TAvecMetaInfoTypeDonnee, TObjetInterfacable)
public:
  TAvecMetaInfoTypeDonnee(IMetaInfo* AMetaInfoTypeDonnee, IMetaInfoClasse* AMetaInfoClasse);
  // Leaves no pointer to its class's entry behind in the data type's entry.
  ~TAvecMetaInfoTypeDonnee() override;
  TRef<IMetaInfo> GetMetaInfoTypeDonnee() override { return FMetaInfoTypeDonnee; }
  void SetMetaInfoTypeDonnee(IMetaInfo* AMetaInfo) override { FMetaInfoTypeDonnee = AMetaInfo; }

private:
  TRef<IMetaInfo> FMetaInfoTypeDonnee;
  IMetaInfoClasse* FMetaInfoClasse;  // its container, not counted
};

// Attached to a data type's entry; points back to the parameter class's.
class TAvecClasseParametre : public TImplemente<TObjetInterfacable, IAvecClasseParametre> {
  QL_CLASSE(TAvecClasseParametre, TObjetInterfacable)
public:
  explicit TAvecClasseParametre(IMetaInfoClasse* AMetaInfoClasse) : FMetaInfoClasse(AMetaInfoClasse) {}
  ~TAvecClasseParametre() override { FMetaInfoClasse = nullptr; }
  IMetaInfoClasse* GetMetaInfoClasseParametre() override { return FMetaInfoClasse; }
  void SetMetaInfoClasseParametre(IMetaInfoClasse* AMetaInfo) override { FMetaInfoClasse = AMetaInfo; }

private:
  IMetaInfoClasse* FMetaInfoClasse;
};

// Base of the boxed values.  Created free on last release.  Forms written:
//   IFSTout       name, flag, value
//   IFSElements   value
//   IFSPourTrace  elements "Nom", "LibererValeur", "Valeur"
class TCustomParametre : public TImplemente<TObjetSerialisable, IFSPourTrace, IFSElements> {
  QL_CLASSE(TCustomParametre, TObjetSerialisable)
public:
  TCustomParametre() : TImplemente(true) {}

  // The ICustomParametre operations (the typed classes answer the interface).
  virtual String GetNom() { return FNom; }
  virtual void SetNom(const String& ANom) { FNom = ANom; }
  virtual bool GetLibererValeur() { return FLibererValeur; }
  virtual void SetLibererValeur(bool ALibererValeur) { FLibererValeur = ALibererValeur; }
  virtual void Affecter(ICustomParametre* ASource);
  virtual void SerialiserValeur(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void DeserialiserValeur(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DeserialiserElements(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  // Links a parameter class's entry and its data type's entry, once: the
  // first class to hold a data type is the one the data type points to.
  static void LierMetaInfoTypeDonnee(IMetaInfoClasse* AMetaInfoClasse, IMetaInfo* AMetaInfoTypeDonnee);

protected:
  // Copies the typed value of ASource (already known to be a parameter).
  virtual void AffecterValeur(ICustomParametre* ASource) = 0;

  String FNom;
  bool FLibererValeur = false;
};

namespace Detail {
template <class T> using TArgumentValeur = std::conditional_t<std::is_scalar_v<T>, T, const T&>;
} // namespace Detail

// A boxed value of the type of TMethodes, answering IParam.
template <class TMethodes, class IParam>
class TParametreType : public TImplemente<TCustomParametre, IParam> {
public:
  using TypeValeur = typename TMethodes::TypeValeur;
  using TInterfaceParametre = IParam;

  ~TParametreType() override { TMethodes::Vider(FValeur, this->FLibererValeur); }

  String GetNom() override { return TCustomParametre::GetNom(); }
  void SetNom(const String& ANom) override { TCustomParametre::SetNom(ANom); }
  bool GetLibererValeur() override { return TCustomParametre::GetLibererValeur(); }
  void SetLibererValeur(bool ALibererValeur) override { TCustomParametre::SetLibererValeur(ALibererValeur); }
  void Affecter(ICustomParametre* ASource) override { TCustomParametre::Affecter(ASource); }

  TypeValeur GetValeur() override { return FValeur; }
  void SetValeur(Detail::TArgumentValeur<TypeValeur> AValeur) override {
    TypeValeur nouvelle = AValeur;  // AValeur may be this very value
    TMethodes::Vider(FValeur, this->FLibererValeur);
    FValeur = std::move(nouvelle);
  }

  void SerialiserValeur(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    TMethodes::Serialiser(FValeur, AFormateur, AFormat);
  }
  void DeserialiserValeur(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override {
    SetValeur(TMethodes::Deserialiser(AFormateur, AFormat));
  }

  static TRef<IMetaInfo> DeclarerMetaInfoTypeDonnee() { return TMethodes::DeclarerMetaInfo(); }
  static void DeclarerMetaInfo(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo) {
    TObjetSerialisable::DeclarerMetaInfo(AClasse, AMetaInfo);
    TCustomParametre::LierMetaInfoTypeDonnee(AMetaInfo, DeclarerMetaInfoTypeDonnee().Get());
  }

protected:
  void AffecterValeur(ICustomParametre* ASource) override {
    TRef<IParam> source = Supports<IParam>(ASource);
    if (!source) throw EIntfCastError(Res(RS_CustomParametre_InterfaceNonSupportee));
    SetValeur(source->GetValeur());
  }

  TypeValeur FValeur{};
};

#define QL_PARAMETRE_TYPE_(NomClasse, NomInterface, TexteGuid, Methodes)                      \
  struct NomInterface : ICustomParametre {                                                     \
    QL_INTERFACE(NomInterface, ICustomParametre, TexteGuid)                                    \
    virtual Methodes::TypeValeur GetValeur() = 0;                                              \
    virtual void SetValeur(Detail::TArgumentValeur<Methodes::TypeValeur> AValeur) = 0;         \
  };                                                                                           \
  class NomClasse : public TParametreType<Methodes, NomInterface> {                            \
    QL_OBJET_SERIALISABLE(NomClasse, TCustomParametre)                                         \
  };

QL_PARAMETRE_TYPE_(TParametreBooleen, IParametreBooleen, "{BB724B66-4DB2-412F-97E0-C83D40888493}", TMethodesBooleen)
// Four bytes in the binary form.
QL_PARAMETRE_TYPE_(TParametreByte, IParametreByte, "{E4119604-CC4E-43F0-B233-9416EAFD138F}", TMethodesByte)
QL_PARAMETRE_TYPE_(TParametreBytes, IParametreBytes, "{60F1DA2A-91F1-40FF-AB3C-C28EB53E8267}", TMethodesBytes)
QL_PARAMETRE_TYPE_(TParametreCardinal, IParametreCardinal, "{3876637E-0BD0-4A5F-89D1-E4C5525CB419}",
                   TMethodesCardinal)
// Local time.
QL_PARAMETRE_TYPE_(TParametreDateTime, IParametreDateTime, "{4BE75FF8-C12C-42F6-83D8-71A45509477F}",
                   TMethodesDateTime)
QL_PARAMETRE_TYPE_(TParametreDouble, IParametreDouble, "{5D8B95CA-9F89-477D-84F2-416E4BBA9F0E}", TMethodesDouble)
QL_PARAMETRE_TYPE_(TParametreInt64, IParametreInt64, "{5B2A8738-BB69-4192-A5CF-2179D99F5F71}", TMethodesInt64)
QL_PARAMETRE_TYPE_(TParametreInteger, IParametreInteger, "{F90C7656-A512-40A2-928E-3ECD57D22DBF}",
                   TMethodesInteger)
QL_PARAMETRE_TYPE_(TParametreIntegerDynArray, IParametreIntegerDynArray, "{B932B854-AE5E-47B2-90A3-0EE48ED04DD3}",
                   TMethodesIntegerDynArray)
QL_PARAMETRE_TYPE_(TParametreString, IParametreString, "{6D8697E6-0023-4FFE-B7F1-DEFE28B0A871}", TMethodesString)

#undef QL_PARAMETRE_TYPE_

} // namespace Quorlin

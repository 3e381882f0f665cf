// Base of every formatter: what is the same for every format (values by type
// information, meta-information names, class references, objects, exceptions,
// arrays of 32-bit integers).  The primitive writes and reads are left to the
// formats.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/Formatter.h"
#include "serialisation/MetaInfo.h"

#include <memory>

namespace Quorlin {

class TCustomFormateur;

QL_RESSOURCE(CustomFormateur, RS_ErreurEcritureDansFlux, u"Erreur d'écriture dans le flux")
QL_RESSOURCE(CustomFormateur, RS_ErreurLectureDuFlux, u"Erreur de lecture du flux")
QL_RESSOURCE(CustomFormateur, RS_WriteTypeInconnu_SS, u"%s.Write () ne sait pas écrire une donnée de type %s")
QL_RESSOURCE(CustomFormateur, RS_ReadTypeInconnu_SS, u"%s.Read () ne sait pas lire une donnée de type %s")
QL_RESSOURCE(CustomFormateur, RS_PasUneClasse_S, u"Le type %s n'est pas une classe")
QL_RESSOURCE(CustomFormateur, RS_SansIAvecMetaInfoClasse, u"L'interface ne supporte pas IAvecMetaInfoClasse")
QL_RESSOURCE(CustomFormateur, RS_PasDInstanciateur_S, u"Pas d'instanciateur pour les méta-informations de nom %s")
QL_RESSOURCE(CustomFormateur, RS_ObjetsInterfacablesSeulement,
             u"On ne sait desérialiser que des objets interfaçables")
QL_RESSOURCE(CustomFormateur, RS_SansIInterface_S, u"La classe %s n'implémente pas IInterface")

// A stream that holds less, or other, than its reader expects.
[[noreturn]] void ErreurLectureDuFlux();

class TMethodesParametreesCustomFormateur : public TMethodesParametreesFormateur {
public:
  explicit TMethodesParametreesCustomFormateur(TCustomFormateur* AFormateur) : FFormateur(AFormateur) {}
  using TMethodesParametreesFormateur::Ecrire;
  using TMethodesParametreesFormateur::Lire;
  void Ecrire(const void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) override;
  void Lire(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo) override;

private:
  TCustomFormateur* FFormateur;  // the owner, not counted
};

// Created and freed by its creator (Liberer): releasing the last interface
// reference does not free it.
//
// IFormatter is a virtual base, here and in every interface that extends it,
// so that a formatter has one IFormatter whatever extended interfaces it adds
// (IBinaryFormatter, the record files' formatters): the formats' overrides
// serve them all.
class TCustomFormateur : public TObjetInterfacable, public virtual IFormatter {
  QL_CLASSE(TCustomFormateur, TObjetInterfacable)
public:
  // Nesting of objects a reader accepts: a hostile stream cannot exhaust the
  // stack.
  static constexpr int32_t ProfondeurMaxObjets = 256;

  // Without a stream the formatter writes into an in-memory stream of its own
  // (and frees it); otherwise it frees AFlux only when ALibererFlux.
  TCustomFormateur(TEncoding* AEncodage, TStream* AFlux, bool ALibererFlux);
  ~TCustomFormateur() override;

  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override { return DoQueryInterface(AIID, AObjet); }
  int32_t _AddRef() override { return DoAddRef(); }
  int32_t _Release() override { return DoRelease(); }

  // Values described by type information: AValeur is the value's address.
  virtual void Write(const void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo);
  virtual void Read(void* AValeur, TypeOptionsFormateur AOptions, const TInfoType& ATypeInfo);
  // The name of a meta-information ("NIL" for nil) inside "NomMetaInfo".
  virtual void EcrireMetaInfo(IMetaInfo* AMetaInfo);
  virtual TRef<IMetaInfo> LireMetaInfo();

  TStream* Flux() override { return FFlux; }
  TMethodesParametreesFormateur* MethodesParametrees() override { return &FMethodesParametrees; }
  TEncoding* Encodage() override { return FEncodage; }
  void SetEncodage(TEncoding* AEncodage) override { FEncodage = AEncodage; }
  TRef<IContexteSerialisation> Contexte() override;
  void SetContexte(IContexteSerialisation* AContexte) override;

  void EcrireInteger(int32_t AValeur) override { EcrireInt32(AValeur); }
  int32_t LireInteger() override { return LireInt32(); }
  void EcrireCardinal(uint32_t AValeur) override { EcrireUInt32(AValeur); }
  uint32_t LireCardinal() override { return LireUInt32(); }

  void EcrireClasse(const TClasse* AClasse) override;
  const TClasse* LireClasse() override;

  void EcrireTableauEntiers(const std::vector<int32_t>& AValeur) override;
  std::vector<int32_t> LireTableauEntiers() override;
  void EcrireTableauCardinaux(const std::vector<uint32_t>& AValeur) override;
  std::vector<uint32_t> LireTableauCardinaux() override;

  void EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) override;
  TRef<IInterface> LireInterface(TypeClasseFormatSerialisation AFormat) override;
  void EcrireException(TObjet* AException, TypeClasseFormatSerialisation AFormat) override;
  TObjet* LireObjet(TypeClasseFormatSerialisation AFormat) override;
  void Reserver(int64_t ATaille) override;

  // Left to the formats: EcrireBoolean … LireFinElement except the above.

protected:
  bool ObtenirInterface(const TGUID& AIID, void** AObjet) override;

  // Range error with the stream-error text, for the formats' own checks.
  [[noreturn]] static void ErreurEcriture();
  [[noreturn]] static void ErreurLecture();

  // The enumeration and set rules shared by the formats: ordinals are read
  // and stored with the type's storage size.
  static uint64_t LireOrdinal(const void* AValeur, size_t ATaille);
  static void StockerOrdinal(void* AValeur, size_t ATaille, uint64_t AOrdinal);

  // Held in place: a formatter is made for every call, and this costs it no
  // allocation.
  TMethodesParametreesCustomFormateur FMethodesParametrees;
  bool FLibererFlux;
  TStream* FFlux;
  TEncoding* FEncodage;  // shared, not owned
  TRef<IContexteSerialisation> FContexte;

private:
  // Creates (inside the registry lock) and fills one object; nil for "NIL".
  TObjet* LireObjetInterne(TypeClasseFormatSerialisation AFormat, TRef<IInterface>* AInterface);
  int32_t FProfondeurLecture = 0;
};

} // namespace Quorlin

// The data blocks of a persisted base: each writes and reads its own content
// inside the "DATA" frame of the base file, in four steps whose failures are
// gathered into one error per block.
#pragma once

#include "foundation/Version.h"
#include "database/persistence/I_InfosNetBase.h"
#include "foundation/I_Resultat.h"
#include "platform/rtl/ChaineRessource.h"
#include "serialisation/InvocateurMultiple.h"
#include "serialisation/ObjetSerialisable.h"

#include <unordered_map>

namespace Quorlin {


class TNetBase;
class TBaseXi;
class TCommandeModification;
class TCustomNetDonnee;
class TParametresBase;

QL_RESSOURCE(CustomNetDonnee, RS_ErreurSerialisationNetDonnee_S, u"Erreur de sérialisation NetDonnee %s")
QL_RESSOURCE(CustomNetDonnee, RS_ErreurDeserialisationNetDonnee_S, u"Erreur de désérialisation NetDonnee %s")

inline constexpr const char16_t* NomNetDonneeNotifications = u"NOTIFICATIONS";
inline constexpr const char16_t* NomNetDonneeParametresBase = u"PARAMBASE";

// Partial sending: a block restricts what it writes while it is on.
struct INetEnvoiPartiel : IInterface {
  QL_INTERFACE(INetEnvoiPartiel, IInterface, "{79809FF8-A5A9-47E5-A885-26BF29C359D1}")
  virtual void DebutEnvoiPartiel() = 0;
  virtual void FinEnvoiPartiel() = 0;
  virtual bool GetEnvoiPartiel() = 0;
  // Calls DebutEnvoiPartiel or FinEnvoiPartiel only when the value changes.
  virtual void SetEnvoiPartiel(bool AValeur) = 0;
};

QL_EVENEMENT(TOnDeleteCustomNetDonnee, TCustomNetDonnee*)

// Owned by its base; freeing it tells the on-delete subscribers (the base
// file drops it from its list so).
class TCustomNetDonnee : public TImplemente<TObjetSerialisable, INetEnvoiPartiel> {
  QL_OBJET_SERIALISABLE(TCustomNetDonnee, TObjetSerialisable)
public:
  // AInfosBase: the base's information when it offers it (the base passes
  // itself).
  TCustomNetDonnee(TNetBase* ABase, String ANom, IInfosNetBase* AInfosBase = nullptr);
  ~TCustomNetDonnee() override;

  // The four steps of a write (before, header, data, after), always all run;
  // their failures are raised together as EExceptionSerializationNetDonnee.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The same for reading, EExceptionDeserializationNetDonnee.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  void DebutEnvoiPartiel() override {}
  void FinEnvoiPartiel() override {}
  bool GetEnvoiPartiel() override { return FEnvoiPartiel; }
  void SetEnvoiPartiel(bool AValeur) override;

  virtual TRef<IResultat> LireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual TRef<IResultat> LireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual TRef<IResultat> AvantLecture() { return nullptr; }
  virtual TRef<IResultat> ApresLecture() { return nullptr; }
  virtual TRef<IResultat> EcrireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual TRef<IResultat> EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual TRef<IResultat> AvantEcriture() { return nullptr; }
  virtual TRef<IResultat> ApresEcriture() { return nullptr; }
  // Shown in the reading progress once the block is read.
  virtual String GetNomClasseTable() { return String(); }
  // A modification command addressed to this block.
  virtual void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande);

  const String& Nom() const { return FNom; }
  TNetBase* NetBase() const { return FNetBase; }
  IInfosNetBase* InfosBase() const { return FInfosBase.Get(); }
  const TypeVersion& Version() const { return FVersion; }
  void SetVersion(std::initializer_list<uint32_t> AVersion) { FVersion = TypeVersion(AVersion); }
  void SetVersion(const TypeVersion& AVersion) { FVersion = AVersion; }
  IInvocateurMultiple<TOnDeleteCustomNetDonnee>* SurDestruction() { return FSurDestruction.Get(); }

private:
  TRef<IInvocateurMultiple<TOnDeleteCustomNetDonnee>> FSurDestruction;
  bool FEnvoiPartiel = false;
  String FNom;
  TNetBase* FNetBase;  // the owner
  TRef<IInfosNetBase> FInfosBase;
  TypeVersion FVersion;
};

// The four steps of the blocks that hold nothing in the file (their frame's
// size is 0): they exist to receive the modification commands addressed to
// them.
#define QL_NET_DONNEE_SANS_CONTENU                                                                          \
  ::Quorlin::TRef<::Quorlin::IResultat> LireEnteteDonnee(::Quorlin::IFormatter*,                          \
                                                         ::Quorlin::TypeClasseFormatSerialisation) override { \
    return nullptr;                                                                                         \
  }                                                                                                         \
  ::Quorlin::TRef<::Quorlin::IResultat> LireDonnees(::Quorlin::IFormatter*,                               \
                                                    ::Quorlin::TypeClasseFormatSerialisation) override {    \
    return nullptr;                                                                                         \
  }                                                                                                         \
  ::Quorlin::TRef<::Quorlin::IResultat> EcrireEnteteDonnee(::Quorlin::IFormatter*,                        \
                                                           ::Quorlin::TypeClasseFormatSerialisation) override { \
    return nullptr;                                                                                         \
  }                                                                                                         \
  ::Quorlin::TRef<::Quorlin::IResultat> EcrireDonnees(::Quorlin::IFormatter*,                             \
                                                      ::Quorlin::TypeClasseFormatSerialisation) override {  \
    return nullptr;                                                                                         \
  }

// Receives the notification commands of a base.
class TNetDonneeNotification : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TNetDonneeNotification, TCustomNetDonnee)
public:
  TNetDonneeNotification(TNetBase* ABase, TBaseXi* ABaseXi)
      : TCustomNetDonnee(ABase, NomNetDonneeNotifications), FBaseXi(ABaseXi) {}
  TBaseXi* BaseXi() const { return FBaseXi; }
  QL_NET_DONNEE_SANS_CONTENU
  // A notification command, delivered through the base of tables' peer.
  void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;

private:
  TBaseXi* FBaseXi;  // not owned
};

// Receives the parameter commands of a base; the transactional base finds
// it by its name.
class TNetDonneeParametresBase : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TNetDonneeParametresBase, TCustomNetDonnee)
public:
  explicit TNetDonneeParametresBase(TNetBase* ABase) : TCustomNetDonnee(ABase, NomNetDonneeParametresBase) {}
  QL_NET_DONNEE_SANS_CONTENU
  // A parameter command: its values go to the parameters object of that
  // name, when there is one.
  void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;
  // The object that receives the commands of a set of parameters (nil
  // forgets it); not owned.
  void DefinirParametres(const String& ANom, TParametresBase* AParametres);

private:
  std::unordered_map<String, TParametresBase*> FParametres;
};

} // namespace Quorlin

// The formatter of base files and the registry that tells which formatter
// class writes a base and which one reads a given file.  A formatter class is
// reached through its class reference, TClasseNetFormatter, whose function
// pointers stand for the class-level operations (each class's own static
// functions of the same names).
#pragma once

#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "foundation/I_Resultat.h"
#include "serialisation/BinaryFormatter.h"

#include <vector>

namespace Quorlin {

class TNetFormatter;
class TCustomNetDonnee;
struct IFichierNetBase;
class TCommandeModification;
struct IGestionSecretChiffrementSymetrique;


// Class reference of a formatter class.
struct TClasseNetFormatter {
  // The formatter form: over the stream and encoding of AFormateur (not owned).
  using TCreer = TNetFormatter* (*)(IFormatter* AFormateur, IInterface* AContexte);
  // The file form: over the stream of the base file's open file object.
  using TCreerFichier = TNetFormatter* (*)(IFichierNetBase* AFichier, IInterface* AContexte);
  const TClasse& Classe;
  TCreer Creer;  // nullptr for an abstract class
  TCreerFichier CreerFichier;  // nullptr for an abstract class
  uint16_t (*Signature)();
  // The signature read at the start of a file (the extension and the
  // formatter are given for classes that would look further).
  bool (*SignatureCorrespond)(uint16_t ASignature, const String& AExtension, IFormatter* AFormateur);
  TEncoding* (*GetEncodage)();
  bool (*IndicateurClasse)();
  TypeProduitQuorlin (*GetProduitEcrivain)();
};
using TypeClasseNetFormatter = const TClasseNetFormatter*;

namespace Detail {
template <class T> TNetFormatter* CreerNetFormatter(IFormatter* AFormateur, IInterface* AContexte) {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else {
    return Nouveau<T>(AFormateur, AContexte);
  }
}
template <class T> TNetFormatter* CreerNetFormatterFichier(IFichierNetBase* AFichier, IInterface* AContexte) {
  if constexpr (std::is_abstract_v<T>) {
    return nullptr;
  } else {
    return Nouveau<T>(AFichier, AContexte);
  }
}
} // namespace Detail

// In place of QL_CLASSE in every formatter class of base files.
#define QL_CLASSE_NET_FORMATTER(NomClasse, NomParent)                                                        \
  QL_CLASSE(NomClasse, NomParent)                                                                            \
public:                                                                                                      \
  static ::Quorlin::TypeClasseNetFormatter ClasseNetFormatter() {                                            \
    static const ::Quorlin::TClasseNetFormatter c{NomClasse::Classe(),                                       \
                                                  std::is_abstract_v<NomClasse>                              \
                                                      ? nullptr                                              \
                                                      : &::Quorlin::Detail::CreerNetFormatter<NomClasse>,    \
                                                  std::is_abstract_v<NomClasse>                              \
                                                      ? nullptr                                              \
                                                      : &::Quorlin::Detail::CreerNetFormatterFichier<NomClasse>, \
                                                  &NomClasse::Signature,                                     \
                                                  &NomClasse::SignatureCorrespond,                           \
                                                  &NomClasse::GetEncodage,                                   \
                                                  &NomClasse::IndicateurClasse,                              \
                                                  &NomClasse::GetProduitEcrivain};                           \
    return &c;                                                                                               \
  }                                                                                                          \
                                                                                                             \
private:

struct INetTranslateurNomNetDonnee : IInterface {
  QL_INTERFACE(INetTranslateurNomNetDonnee, IInterface, "{AB69B256-2F5A-4B71-80F4-A321DA8A1CF4}")
  virtual String TraduireNomNetDonnee(const String& ANom) = 0;
};

// The sections of a base file, read and written one after another.  Each
// operation gives a failure that does not stop the file (a block that cannot
// be read) through AResultat, nil when all went well.
struct INetFormatter : virtual IFormatter {
  QL_INTERFACE(INetFormatter, IFormatter, "{C7CE68D5-9BC1-43B9-AD49-890A4CF81D71}")
  virtual void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret) = 0;
  // Consumes a "DATA" marker when one follows.
  virtual bool LireSignatureDonnee() = 0;
  virtual void LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee) = 0;
  virtual bool LireSignatureCommande() = 0;
  // The command read is the caller's.
  virtual void LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande) = 0;
  virtual void EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret) = 0;
  virtual void EcrireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee* ADonnee) = 0;
  virtual void EcrireCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) = 0;
};

// Base of the base-file formatters: binary, little-endian, writing through
// the stream of another object (never owned).  Reads and writes nothing of
// its own: the file format is its descendants'.
class TNetFormatter : public TImplemente<TBinaryFormatter, INetFormatter, INetTranslateurNomNetDonnee> {
  QL_CLASSE_NET_FORMATTER(TNetFormatter, TBinaryFormatter)
public:
  // The formatter form: over AFormateur's stream and encoding.
  TNetFormatter(IFormatter* AFormateur, IInterface* AContexte);
  // The file form: over the stream of AFichier's open file object, whose
  // encoding becomes UTF-8.
  TNetFormatter(IFichierNetBase* AFichier, IInterface* AContexte);
  ~TNetFormatter() override;

  // INetFormatter: nothing read or written here.
  void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret) override;
  bool LireSignatureDonnee() override { return false; }
  void LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee) override;
  bool LireSignatureCommande() override { return false; }
  void LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande) override;
  void EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret) override;
  void EcrireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee* ADonnee) override;
  void EcrireCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;
  // Once no further command marker is read: true when the rest of the
  // stream is nothing, or an append cut short before its first marker was
  // whole or shown.  Anything else is damage.
  virtual bool FinCommandesValide() { return true; }
  // INetTranslateurNomNetDonnee: the name unchanged.
  String TraduireNomNetDonnee(const String& ANom) override { return ANom; }

  // Quick test of a file's header from the stream's start: 1 read (the
  // version, the class's product and the secret management filled), -1 an
  // error, -5 an expired support copy.
  virtual int32_t LireInfosEntete(uint8_t AModeSecret, TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                                  TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) = 0;

  TRef<IInterface> ContexteClasse() const { return FContexteClasse; }
  // The base file of the file form, nil in the formatter form.
  IFichierNetBase* FichierNetBase() const;
  // The class reference of the object's own class.
  virtual TypeClasseNetFormatter ClasseNetFormatterDe() { return ClasseNetFormatter(); }

  // Class-level operations (see TClasseNetFormatter).
  static uint16_t Signature() { return 0; }
  static bool SignatureCorrespond(uint16_t, const String&, IFormatter*) { return false; }
  static TEncoding* GetEncodage();
  static bool IndicateurClasse() { return false; }
  // No product at this level.
  static TypeProduitQuorlin GetProduitEcrivain() { return TypeProduitQuorlin::PQL_NONASSIGNE; }

private:
  TRef<IFichierNetBase> FFichier;
  TRef<IInterface> FContexteClasse;
};

// Which formatter class writes a base and which one reads a file.
struct IListeNetFormatterClass : IInterface {
  QL_INTERFACE(IListeNetFormatterClass, IInterface, "{2010B855-F1C3-4C45-8AEF-4FFC27F847D0}")
  virtual TypeClasseNetFormatter GetClasseEcriture() = 0;
  // The reading class of the file's open file object (ChercherClasse with
  // the file's extension).
  virtual TypeClasseNetFormatter GetClasseLecture(IFichierNetBase* AFichier) = 0;
  // The first reading class that accepts the signature at the start of the
  // stream (0 for a stream shorter than 2 bytes); nil when none does.
  virtual TypeClasseNetFormatter ChercherClasse(IFormatter* AFormateur, const String& AExtension) = 0;
  // -3 no such file, -2 opening or testing failed, otherwise TesterFormateur's
  // answer.  Never raises.
  virtual int32_t TesterFichier(uint8_t AModeSecret, const String& ANomFichier, TypeClasseNetFormatter& AClasse,
                                TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                                TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) = 0;
  // -1 when no class reads it or its version is empty or starts with 0;
  // else the reading class's header test.  The stream's position is kept.
  virtual int32_t TesterFormateur(uint8_t AModeSecret, IFormatter* AFormateur, const String& AExtension,
                                  TypeClasseNetFormatter& AClasse, TypeVersion& AVersion,
                                  TypeProduitQuorlin& AProduitClasse,
                                  TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) = 0;
  virtual TRef<IInterface> GetContexte() = 0;
};

class TListeNetFormatterClass : public TImplemente<TObjetInterfacable, IListeNetFormatterClass> {
  QL_CLASSE(TListeNetFormatterClass, TObjetInterfacable)
public:
  explicit TListeNetFormatterClass(IInterface* AContexte);
  void AfterConstruction() override;

  TypeClasseNetFormatter GetClasseEcriture() override { return FClasseEcriture; }
  TypeClasseNetFormatter GetClasseLecture(IFichierNetBase* AFichier) override;
  TypeClasseNetFormatter ChercherClasse(IFormatter* AFormateur, const String& AExtension) override;
  int32_t TesterFichier(uint8_t AModeSecret, const String& ANomFichier, TypeClasseNetFormatter& AClasse,
                        TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                        TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) override;
  int32_t TesterFormateur(uint8_t AModeSecret, IFormatter* AFormateur, const String& AExtension,
                          TypeClasseNetFormatter& AClasse, TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                          TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) override;
  TRef<IInterface> GetContexte() override { return FContexte; }

protected:
  // Each registry sets its writing class and its reading classes (tried in
  // order).
  virtual void Initialiser() = 0;

  TypeClasseNetFormatter FClasseEcriture = nullptr;
  std::vector<TypeClasseNetFormatter> FClassesLecture;

private:
  TRef<IInterface> FContexte;
};

} // namespace Quorlin

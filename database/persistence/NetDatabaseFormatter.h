// The reader and writer of base files, driven section by section by the
// base file object.  Current layout (little-endian), written with file
// version 1.6:
//
//   Word signature of the writing class, Byte 1, Byte 6
//   Int32 product, Int32 application kind, Int32 distribution country
//   version: Int32 N, N × UInt32
//   48-byte base header: Int32 block count, 4-byte flags, identifier as a
//     short string (length byte, 38 ANSI characters), one padding byte
//   16-byte check value GUIDCanaryChiffrementBase
//   secret block: Int32 length (1024), the block
//   "PARAM" (string), Int32 size, size bytes
//   per data block: "DATA", block name, class name, Int32 size, content
//   appended per command: "CMD", Int32 size, the command object
//
// Every section's size counts the bytes after its size field.  Positions
// and sizes are checked in 64-bit arithmetic: a section the stream cannot
// hold is refused before anything is allocated, and a section of 2 GiB or
// more cannot be written.  Files of sub-versions 0 to 5 are read; every
// file is written in sub-version 6.
#pragma once

#include "database/persistence/NetFormatter.h"
#include "database/persistence/SqueletteNetFichier.h"

namespace Quorlin {

class TNetBase;
struct IFichierNetBase;

QL_RESSOURCE(NetDatabaseFormatter, RS_SignatureInconnue, u"Erreur lecture Entete Signature inconnue")
QL_RESSOURCE(NetDatabaseFormatter, RS_CanaryNonVerifie, u"Canary bloc chiffrement non vérifié")
QL_RESSOURCE(NetDatabaseFormatter, RS_VersionNonRaisonnable, u"Erreur lecture Entete version non raisonnable")
QL_RESSOURCE(NetDatabaseFormatter, RS_SignatureParametresIncorrecte, u"Signature parametres incorrecte")
QL_RESSOURCE(NetDatabaseFormatter, RS_TailleLueEcrite, u"Problème taille lue et écrite")
QL_RESSOURCE(NetDatabaseFormatter, RS_NombreTablesLues,
             u"Nombre de tables lues inférieur au nombre de tables écrites")
QL_RESSOURCE(NetDatabaseFormatter, RS_DifferenceTailleNetDonnee_S,
             u"Différence de taille écrite et lue de la netdonnee %s")
QL_RESSOURCE(NetDatabaseFormatter, RS_LireCommandeErreur_S, u"LireCommande %s : Erreur chargement")
QL_RESSOURCE(NetDatabaseFormatter, RS_NetDonneeInconnue_S,
             u"La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)")
QL_RESSOURCE(NetDatabaseFormatter, RS_SectionTropGrande,
             u"Une section de plus de 2 Go ne peut pas être écrite dans un fichier de base")
QL_RESSOURCE(NetDatabaseFormatter, RS_MauvaisProduitProfils, u"Fichier profils avec mauvais nom de produit")

inline constexpr const char16_t* SignatureSectionParametres = u"PARAM";
inline constexpr const char16_t* SignatureSectionDonnee = u"DATA";
inline constexpr const char16_t* SignatureSectionCommande = u"CMD";
inline constexpr uint8_t VersionFichierNetBase = 1;
inline constexpr uint8_t SousVersionFichierNetBase = 6;

// The first and fourth operations of the mono-file interface, with a
// skeleton constructor (nil: the base receives what is read).
struct INetFormatterMonoFichier : IInterface {
  QL_INTERFACE(INetFormatterMonoFichier, IInterface, "{D8AE344D-0C41-4DD1-A594-E9D5D837969B}")
  // AEnteteSeule: stop after the header checks, applying nothing.
  virtual void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret,
                                   TConstructeurSquelette* AConstructeur, bool AEnteteSeule) = 0;
  virtual void LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee,
                                      TConstructeurSquelette* AConstructeur) = 0;
  virtual void LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande,
                                     TConstructeurSquelette* AConstructeur) = 0;
  // The caller owns the skeleton.
  virtual TSqueletteNetFichier* ConstruireSquelette(IDecoupeurDonneesBrutes* ADecoupeur) = 0;
  virtual void EcrireDecoupage(TSqueletteNetFichier* ASquelette, IBinaryFormatter* ACible,
                               const std::vector<String>& ANomsExclus, TypeGenresElementSquelette AGenres) = 0;
};

class TNetDatabaseFormatter : public TImplemente<TNetFormatter, INetFormatterMonoFichier> {
  QL_CLASSE_NET_FORMATTER(TNetDatabaseFormatter, TNetFormatter)
public:
  TNetDatabaseFormatter(IFichierNetBase* AFichier, IInterface* AContexte);
  TNetDatabaseFormatter(IFormatter* AFormateur, IInterface* AContexte);

  // Alias substitution of command classes.
  void EcrireMetaInfo(IMetaInfo* AMetaInfo) override;
  TRef<IMetaInfo> LireMetaInfo() override;

  void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret) override;
  bool LireSignatureDonnee() override;
  void LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee) override;
  bool LireSignatureCommande() override;
  bool FinCommandesValide() override;
  void LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande) override;
  void EcrireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, double ADateSecret) override;
  void EcrireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee* ADonnee) override;
  void EcrireCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;

  int32_t LireInfosEntete(uint8_t AModeSecret, TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                          TRef<IGestionSecretChiffrementSymetrique>& AGestionSecret) override;

  // INetFormatterMonoFichier
  void LireEntete(TRef<IResultat>& AResultat, uint8_t AModeSecret, TConstructeurSquelette* AConstructeur,
                           bool AEnteteSeule) override;
  void LireNetDonnee(TRef<IResultat>& AResultat, TCustomNetDonnee*& ADonnee,
                              TConstructeurSquelette* AConstructeur) override;
  void LireCommande(TRef<IResultat>& AResultat, TCommandeModification*& ACommande,
                             TConstructeurSquelette* AConstructeur) override;
  TSqueletteNetFichier* ConstruireSquelette(IDecoupeurDonneesBrutes* ADecoupeur) override;
  void EcrireDecoupage(TSqueletteNetFichier* ASquelette, IBinaryFormatter* ACible,
                       const std::vector<String>& ANomsExclus, TypeGenresElementSquelette AGenres) override;

  // The class writes and reads the base header, the check value and the
  // secret block.
  virtual bool GestionEnteteNetBase() { return true; }
  virtual TypeClasseFormatSerialisation ClasseSerialisationCommandes();

  static uint16_t Signature() { return 0; }
  static bool SignatureCorrespond(uint16_t ASignature, const String&, IFormatter*) {
    return ASignature == Signature();
  }
  static TypeProduitQuorlin GetProduitEcrivain() { return TypeProduitQuorlin::PQL_NONASSIGNE; }

  // What the last header read or written held.
  const TypeVersion& VersionBase() const { return FVersionBase; }
  const TypeEnteteNetBase& EnteteNetBase() const { return FEnteteNetBase; }
  TRef<IGestionSecretChiffrementSymetrique> GestionSecret() const { return FGestionSecret; }
  TypeProduitQuorlin ProduitEcrivainLu() const { return FProduitEcrivain; }

  // The product a legacy product record names.
  static TypeProduitQuorlin ProduitDeNomLegacy(const String& ANom);

  TypeClasseNetFormatter ClasseNetFormatterDe() override { return ClasseNetFormatter(); }

protected:
  // Checks the writing product read from a file, once the header is read.
  virtual void VerifierProduitEcrivain(TypeProduitQuorlin) {}
  TNetBase* NetBase();

private:
  // Writes a frame's Int32 size placeholder, AContenu, then the size.
  template <class F> void EcrireSection(F&& AContenu);
  void PatcherTaille(int64_t APositionTaille);
  bool LireSignature(const char16_t* AMarqueur);
  // Reads an Int32 section size and checks that the stream holds it.
  int64_t LireTailleSection();
  [[noreturn]] static void ErreurLectureStream(const String& AMessage);

  TypeVersion FVersionBase;
  TypeProduitQuorlin FProduitEcrivain = TypeProduitQuorlin::PQL_NONASSIGNE;
  TRef<IGestionSecretChiffrementSymetrique> FGestionSecret;
  TypeEnteteNetBase FEnteteNetBase{};
  int32_t FNbDonneesLues = 0;
};

// The user database's ".profils" files.
class TNetFormatterBaseUtilisateurs : public TNetDatabaseFormatter {
  QL_CLASSE_NET_FORMATTER(TNetFormatterBaseUtilisateurs, TNetDatabaseFormatter)
public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
  static uint16_t Signature() { return 341; }
  static bool SignatureCorrespond(uint16_t ASignature, const String&, IFormatter*) {
    return ASignature == Signature();
  }
  static TypeProduitQuorlin GetProduitEcrivain() { return TypeProduitQuorlin::PQL_BASEUTILISATEUR; }

  TypeClasseNetFormatter ClasseNetFormatterDe() override { return ClasseNetFormatter(); }

protected:
  // "Fichier profils avec mauvais nom de produit" for a product its base
  // does not accept.
  void VerifierProduitEcrivain(TypeProduitQuorlin AProduit) override;
};

// The outbox base's ".bee" files.
class TNetFormatterBaseBBEE : public TNetDatabaseFormatter {
  QL_CLASSE_NET_FORMATTER(TNetFormatterBaseBBEE, TNetDatabaseFormatter)
public:
  using TNetDatabaseFormatter::TNetDatabaseFormatter;
  static uint16_t Signature() { return 333; }
  static bool SignatureCorrespond(uint16_t ASignature, const String&, IFormatter*) {
    return ASignature == Signature();
  }
  static TypeProduitQuorlin GetProduitEcrivain() { return TypeProduitQuorlin::PQL_NONASSIGNE; }
  TypeClasseNetFormatter ClasseNetFormatterDe() override { return ClasseNetFormatter(); }
};

class TListeNetFormatterClassBaseUtilisateurs : public TListeNetFormatterClass {
  QL_CLASSE(TListeNetFormatterClassBaseUtilisateurs, TListeNetFormatterClass)
public:
  using TListeNetFormatterClass::TListeNetFormatterClass;

protected:
  void Initialiser() override;
};

class TListeNetFormatterClassBaseBBEE : public TListeNetFormatterClass {
  QL_CLASSE(TListeNetFormatterClassBaseBBEE, TListeNetFormatterClass)
public:
  using TListeNetFormatterClass::TListeNetFormatterClass;

protected:
  void Initialiser() override;
};

} // namespace Quorlin

// The data block of a persisted base that carries the articles of one
// client-server table.  In the file each article is converted to the
// persisted record type of its table and layout version (subclasses give
// the type and both conversions), references as Idents.
//
// Table block (little-endian):
//   highest Ident of the table   Cardinal
//   article count N              Cardinal
//   N entries:
//     marker "ArTi" (0x69547241) then the persisted record, or
//     marker "AnEc" (0x63456E41) alone for an article not written.
// The record is what its serialiser writes (fields in declaration order);
// for an enciphered table it is a byte array (Int32 length, bytes): the
// record's bytes enciphered by the base's cipher of the table's
// sensitivity.
//
// While the base is open the persisted table is also the table's
// modification delegate, unless the base is detached.  The table then holds
// a counted reference to it: Detacher before freeing it.
#pragma once

#include "database/bases/XiClientServeur.h"
#include "database/persistence/ChiffreurBase.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/I_InfosNetBase.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/I_Erreur.h"
#include "serialisation/Erreur.h"

#include <atomic>
#include <memory>
#include <vector>

namespace Quorlin {

class TBaseXi;
class TConteneurParametre;
class TBinaryFormatter;
class TBytesStream;
class TDictionnaireConvertisseurs;
struct IChiffreurBase;
struct ISerialisateurParametre;

QL_RESSOURCE(NetXi, RS_ArticleInexistantNetXi_SS, u"Article inexistant %s (%s)")
QL_RESSOURCE(NetXi, RS_ErreurConversionDeserialisation_SS, u"Erreur conversion désérialisation %s (%s)")
QL_RESSOURCE(NetXi, RS_ErreurConversionSerialisationNetXi_S, u"Erreur conversion sérialisation %s")
QL_RESSOURCE(NetXi, RS_ErreurNombreArticlesEcrits, u"Erreur nombre articles écrits")
QL_RESSOURCE(NetXi, RS_ErreurEcritureDonneesTable_S, u"Erreur écriture données de la table %s")
QL_RESSOURCE(NetXi, RS_ArticleLocalPour, u"Article local pour ")
QL_RESSOURCE(NetXi, RS_DemandeEcritureArticleInexistant, u"Demande écriture article inexistant")
QL_RESSOURCE(NetXi, RS_LectureTableContenantArticles_S, u"Lecture table contenant des articles %s")
QL_RESSOURCE(NetXi, RS_LireDonneeErreurChargement_S, u"LireDonnee %s : Erreur chargement")
QL_RESSOURCE(NetXi, RS_ErreurConvertisseursPostTable_S, u"Erreur convertisseurs PostTable %s")
QL_RESSOURCE(NetXi, RS_ArticleNonEcrit_S, u"%s - Article non écrit")
QL_RESSOURCE(NetXi, RS_CanaryArticleNonVerifie_S, u"%s - Canary article non vérifié (décalage ?)")
QL_RESSOURCE(NetXi, RS_LireArticleErreurConvertion_S, u"LireArticle %s : Erreur de convertion")
QL_RESSOURCE(NetXi, RS_LireArticleIdentZero_S, u"LireArticle %s : Ident = 0")
QL_RESSOURCE(NetXi, RS_LireArticleErreurCreation_SS, u"LireArticle %s : Erreur de création - %s")
QL_RESSOURCE(NetXi, RS_ExceptionActionPostLecture, u"Exception TActionPostLectureArticle.DoExecuter")
QL_RESSOURCE(NetXi, RS_ImpossibleCreerArticle_SD, u"Impossible de créer un article (%s) - Erreur = %d")
QL_RESSOURCE(NetXi, RS_ImpossibleModifierArticle_SD, u"Impossible de modifier un article (%s) - Erreur = %d")
QL_RESSOURCE(NetXi, RS_ImpossibleSupprimerArticle_SD, u"Impossible de supprimer un article (%s) - Erreur = %d")
QL_RESSOURCE(NetXi, RS_ImpossibleSupprimerArticles_SD, u"Impossible de supprimer des articles (%s) - Erreur = %d")

inline constexpr uint32_t MarqueurArticleEcrit = 0x69547241;     // "ArTi"
inline constexpr uint32_t MarqueurArticleNonEcrit = 0x63456E41;  // "AnEc"
// Errors gathered per block read; the later ones are dropped.
inline constexpr int32_t NombreMaxErreursLecture = 1000;

struct TypeInfosArticle {
  TRef<IChiffreurBase> ChiffreurBase;
  // Each persisted record is stored as one enciphered byte array.
  bool PersistanceChiffree = false;
  TypeSensibiliteDonnees SensibiliteDonnees = TypeSensibiliteDonnees::SD_Normale;
};

// A conversion error that drops the article without any error.
struct IAbandonLectureArticle : IErreur {
  QL_INTERFACE(IAbandonLectureArticle, IErreur, "{4400596D-8305-4A5E-9609-E67E28546F7B}")
};

class TErreurAbandonLectureArticle : public TImplemente<TErreur, IAbandonLectureArticle> {
  QL_OBJET_SERIALISABLE(TErreurAbandonLectureArticle, TErreur)
public:
  using TImplemente::TImplemente;
  // IAbandonLectureArticle brings one more copy of IErreur: its operations
  // are those of the base.
  String GetMessage() override { return TErreur::GetMessage(); }
  bool EstErreur() override { return TErreur::EstErreur(); }
  bool EstAnnulation() override { return TErreur::EstAnnulation(); }
  int32_t NbSousResultats() override { return TErreur::NbSousResultats(); }
  TTableauResultats SousResultats() override { return TErreur::SousResultats(); }
  TTableauResultats TousLesResultats() override { return TErreur::TousLesResultats(); }
  std::unique_ptr<Exception> CreerException() override { return TErreur::CreerException(); }
  void AjouterSousResultat(IResultat* AResultat) override { TErreur::AjouterSousResultat(AResultat); }
  void AjouterDans(IResultat* AParent) override { TErreur::AjouterDans(AParent); }
  void ChainerDans(TRef<IErreur>& AErreur, const String& AMessage) override { TErreur::ChainerDans(AErreur, AMessage); }
};

// Optional observer of the article entries of the blocks.
struct IGestionDefinitionsBlocsNetXi : IInterface {
  QL_INTERFACE(IGestionDefinitionsBlocsNetXi, IInterface, "{25592FAF-0A41-4D42-B2B4-A5B2AB18A2E9}")
  virtual void MarquerArticleNonEcrit(int32_t AValeur) = 0;
  virtual void DefinirBlocArticle(TXiClientServeur_* ATable, int64_t ADebut, int64_t AFin, uint32_t AIdent,
                                  int32_t AIndex, uint32_t ANombre) = 0;
};

// Told, through the base's extension dictionary, of an article asked for
// writing that does not exist.
struct ITraceurArticleNonEcrit : IInterface {
  QL_INTERFACE(ITraceurArticleNonEcrit, IInterface, "{57353713-A0EE-43CC-AB5C-6BA7CD3A0E0D}")
  virtual void TracerArticleNonEcrit(TXiClientServeur_* ATable, uint32_t ANumero) = 0;
};

// Runs once for an article after it was added, when the article's
// conversion activated it.
class TActionPostLectureArticle : public TObjet {
  QL_CLASSE(TActionPostLectureArticle, TObjet)
public:
  explicit TActionPostLectureArticle(TBaseXi* ABaseXi) : FBaseXi(ABaseXi) {}
  virtual void Init() { FActif = false; }
  virtual TRef<IErreur> Executer(uint32_t ANumeroArticle) = 0;
  // An exception of Executer becomes an error.
  TRef<IErreur> DoExecuter(uint32_t ANumeroArticle);
  void Activer() { FActif = true; }
  bool Actif() const { return FActif; }

protected:
  bool FActif = false;
  TBaseXi* FBaseXi;
};

// A data block holding articles of a persisted record type.  The
// serialiser and the work record are made once the object is built
// (Nouveau): CreerSerialisateur is the subclass's.
class TCustomNetTable : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TCustomNetTable, TCustomNetDonnee)
public:
  TCustomNetTable(TNetBase* ABase, IInfosNetBase* AInfosBase, String ANom, const TypeVersion& AVersion,
                  TypeInfosArticle AInfosArticle);
  ~TCustomNetTable() override;
  void AfterConstruction() override;

  virtual TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle& AInfos) = 0;
  // In-memory enciphered strings may not be persisted.
  static std::vector<const TInfoType*> TypesInterdits();
  // Mode 0 while reading a block; the kind of a replayed command otherwise.
  virtual TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t AMode) = 0;
  // AAvecNumero: the record goes into a table block or an article command
  // (ANumero is the article's); False and 0 for a service-call parameter.
  virtual TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool AAvecNumero,
                                                 uint32_t ANumero) = 0;
  virtual uint32_t NombreArticles() = 0;
  virtual void SurEntreeEtatBase(uint8_t) {}
  virtual void SurSortieEtatBase(uint8_t) {}
  virtual TRef<IErreur> ApresLectureArticle(const void* ADonnees, uint32_t ANumero, void* AArticle);

  // Fails with "Type interdit dans une structure de ce genre" for a record
  // holding a forbidden type.
  static TRef<ISerialisateurParametre> CreerSerialisateurArticle(const TInfoType& ATypeEnregistrement);
  TConteneurParametre* CreerEnregistrementTravail();
  void LibererEnregistrement(TConteneurParametre* AEnregistrement);
  // A record for one article going out (a command's, a call's): the spare
  // one when it is free, emptied when given back.  Building the record's
  // containers costs more than the article's conversion.
  TConteneurParametre* PrendreEnregistrement();
  void RendreEnregistrement(TConteneurParametre* AEnregistrement);
  TRef<IErreur> LireDepuisEnregistrement(TConteneurParametre* AEnregistrement, void* AArticle, uint8_t AMode);
  TRef<IErreur> EcrireDansEnregistrement(const void* AArticle, TConteneurParametre* AEnregistrement,
                                         bool AAvecNumero, uint32_t ANumero);

  const TypeInfosArticle& InfosArticle() const { return FInfosArticle; }
  TConteneurParametre* EnregistrementTravail() const { return FEnregistrementTravail; }

  // For subclasses' field conversions.
  void AjouterErreurDeserialisation(TRef<IErreur>& AResultat, const String& AMessage);
  void AjouterErreurSerialisation(TRef<IErreur>& AResultat, const String& AMessage);

protected:
  TypeInfosArticle FInfosArticle;
  TRef<ISerialisateurParametre> FSerialisateur;
  TConteneurParametre* FEnregistrementTravail = nullptr;
  std::atomic<TConteneurParametre*> FEnregistrementLibre{nullptr};  // owned
  std::unique_ptr<TBytesStream> FFluxChiffrement;
  TBinaryFormatter* FFormateurChiffrement = nullptr;  // owned
};

// What the base gives a persisted table at its creation.
struct TypeCreationNetXi {
  TNetBase* NetBase = nullptr;
  IInfosNetBase* InfosBase = nullptr;  // nil when the base does not offer it
  TBaseXi* Owner = nullptr;
  TXiClientServeur_* Table = nullptr;  // may be nil: nothing read is added
  String Nom;
  ISessionDeTravail* SessionDeTravail = nullptr;
  TypeVersion Version;
  int32_t TailleMoyenne = 0;
  bool CacheServeurOptimise = false;
  IChiffreurBase* ChiffreurBase = nullptr;
  bool PersistanceChiffree = false;
  TypeSensibiliteDonnees SensibiliteDonnees = TypeSensibiliteDonnees::SD_Normale;
};

class TNetXi : public TImplemente<TCustomNetTable, IPersistanceXi> {
  QL_OBJET_SERIALISABLE(TNetXi, TCustomNetTable)
public:
  explicit TNetXi(const TypeCreationNetXi& ACreation);
  ~TNetXi() override;
  // Gives the table back its own changes; the table then holds no
  // reference to this block.
  void Detacher();

  // IPersistanceXi: the change between the hooks, journaled, the work
  // session opened; a refusal raises its result's exception and leaves the
  // table as it was.
  uint32_t Creer(void* AContenu) override;
  bool Modifier(uint32_t ANumero, const void* AContenu) override;
  // A before-deletion hook that raises stops the deletion: nothing is
  // journaled or deleted.
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;

  // A command executed or replayed: applied without being journaled again.
  // AGenre 0 creation, 1 modification.
  void AppliquerCommandeArticle(TRef<IResultat>& AErreur, TConteneurParametre* AEnregistrement, uint8_t AGenre,
                                uint32_t AIdent);
  void AppliquerCommandeSuppression(TRef<IResultat>& AErreur, const std::vector<uint32_t>& ANumeros);

  virtual void AvantCreation(void*, uint32_t) {}
  virtual void ApresCreation(uint32_t) {}
  virtual void AvantModification(uint32_t, const void*) {}
  virtual void ApresModification(uint32_t) {}
  virtual void AvantSuppression(const std::vector<uint32_t>&) {}
  virtual void ApresSuppression(const std::vector<uint32_t>&) {}
  // Journaling of the changes; a base without journal records nothing.  A
  // deletion is recorded before it happens (the Idents are still there)
  // and confirmed or dropped once the table has answered.
  virtual void EnregistrerCreation(uint32_t) {}
  virtual void EnregistrerModification(uint32_t) {}
  virtual void EnregistrerSuppression(const std::vector<uint32_t>&) {}
  virtual void ConfirmerSuppression(bool) {}
  void LireDonneesArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                          TConteneurParametre* AEnregistrement);
  void EcrireDonneesArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                            TConteneurParametre* AEnregistrement);
  virtual String MessageArticleInexistant();

  // The count first (the Ident set in partial sending), then the block.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void DebutEnvoiPartiel() override { IdentsEnvoiPartiel.Vider(); }
  void FinEnvoiPartiel() override { IdentsEnvoiPartiel.Vider(); }
  TRef<IResultat> LireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  TRef<IResultat> LireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  TRef<IResultat> ApresLecture() override;
  TRef<IResultat> EcrireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  TRef<IResultat> EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String GetNomClasseTable() override;
  uint32_t NombreArticles() override;

  String GetNom() override { return Nom(); }
  // An article command is applied to this table.
  void AppliquerCommande(TRef<IResultat>& AResultat, TCommandeModification* ACommande) override;

  // One entry each.
  TRef<IErreur> LireArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, int32_t AIndex);
  TRef<IErreur> EcrireArticle(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, uint32_t ANumero,
                              int32_t AIndex);
  // An empty work record (PrendreEnregistrement's) filled from the article at
  // a number; Ident 0 and nothing done when there is none.
  void ChargerEnregistrement(uint32_t ANumero, uint32_t& AIdent, TConteneurParametre* AEnregistrement);
  // An article of the table as a service call carries it: the persisted
  // record, converted through the work record (mode 0 when read, without
  // number when written); a conversion error is raised.
  void LireArticleSerialise(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, void* AArticle);
  void EcrireArticleSerialise(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat, const void* AArticle);

  // Persisted enciphered strings under the base's write keys.
  void EnChaineChiffree(TypeChaineChiffree& AResultat, const TypeNetChaineChiffree& AValeur);
  void EnChaineChiffreeSensible(TypeChaineChiffreeSensible& AResultat, const TypeNetChaineChiffreeSensible& AValeur,
                                bool AEtaitSensible);

  void DefinirConvertisseurs(TDictionnaireConvertisseurs* AConvertisseurs) { FConvertisseurs = AConvertisseurs; }
  void DefinirObservateur(IGestionDefinitionsBlocsNetXi* AObservateur) { FObservateur = AObservateur; }
  // Owned from now on.
  void AjouterActionPostLecture(TActionPostLectureArticle* AAction);

  TXiClientServeur_* Table() const { return FTable; }
  TBaseXi* Owner() const { return FOwner; }
  uint32_t Nombre() const { return FNombre; }
  int32_t NombreArticlesParBloc() const { return FNombreArticlesParBloc; }
  bool CacheServeurOptimise() const { return FCacheServeurOptimise; }
  ISessionDeTravail* SessionDeTravail() const { return FSessionDeTravail.Get(); }

  // Idents of the articles written in partial sending.
  TypeEnsemble<uint32_t> IdentsEnvoiPartiel;

protected:
  bool Detachee() const;

  TRef<IGestionDefinitionsBlocsNetXi> FObservateur;
  uint32_t FNombre = 0;
  TXiClientServeur_* FTable;
  TBaseXi* FOwner;
  TRef<ISessionDeTravail> FSessionDeTravail;
  TDictionnaireConvertisseurs* FConvertisseurs = nullptr;  // the base's
  std::vector<std::unique_ptr<TActionPostLectureArticle>> FActionsPostLecture;
  int32_t FNombreArticlesParBloc;
  bool FCacheServeurOptimise;
};

// The delegate of a table the base does not persist: it only numbers the
// Idents.
class TPersistanceBidonPourIdentsAuto : public TImplemente<TObjetInterfacable, IPersistanceXi> {
  QL_CLASSE(TPersistanceBidonPourIdentsAuto, TObjetInterfacable)
public:
  explicit TPersistanceBidonPourIdentsAuto(TXiClientServeur_* ATable) : FTable(ATable) {}
  uint32_t Creer(void* AContenu) override;
  bool Modifier(uint32_t ANumero, const void* AContenu) override;
  bool Supprimer(const std::vector<uint32_t>& ANumeros) override;
  // The table's class name followed by "_tmp".
  String GetNom() override;

private:
  TXiClientServeur_* FTable;
};

} // namespace Quorlin

// The import and export framework: a table described as a tree of fields,
// a mapping from source columns to fields, and the loop that reads a source
// row by row, checks each row and hands the good ones to the import.
//
// Checks never raise: they report through a handler (code, sender, exception,
// row, field paths).  Value conversions raise an EExceptionImportExport
// descendant, unless the mapping is tolerant.  Field and column names are
// compared without regard to case.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TBaseXiAvecSession;
class TProprietes;
class TCorrespondanceImport;
class TOptionsFormatImportExport;
struct IChiffreur;

// --- Messages ----------------------------------------------------------------

QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_DureeMultiplesPasHoraire, u"La durée doit être un multiple du pas horaire %s")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FormatTimeIncorrect, u"Le format d'heure est incorrect.\r\nExemple correct : %s")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FormatEntierIncorrect, u"La valeur \"%s\" n'est pas un nombre entier valide.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FormatDoubleIncorrect, u"La valeur \"%s\" n'est pas un nombre réel valide.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_StringTrim, u"Les espaces présents au début ou à la fin seront supprimés.\r\n\"%s\" devient \"%s\"")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ImportErreurInconnue, u"Erreur non répertoriée. La ligne sera ignorée")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ImportErreurCorrespondance, u"Problème de correspondance")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ImportErreurChampComposite, u"Champ(s) complémentaire(s) \"%s\" manquant(s) ou vide(s)")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_StringTrim2, u"Les espaces présents au début ou à la fin de la valeur seront supprimés.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_CaractereNonNumerique, u"Les caractères non numériques de la valeur \"%s\" seront supprimés.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_IncoherenceIndicatif, u"Incohérence de l'indicatif importé \"%s\" avec le numéro de portable. L'indicatif \"%s\" sera importé à la place")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ClasseRequisePourGroupe, u"Une classe est nécessaire pour importer les groupes")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_PremiereLigneIgnoree, u"Première ligne ignorée")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_PremieresLignesIgnorees, u"%d premières lignes ignorées")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_AucuneDonneePourImport, u"Aucune donnée à importer.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ImportErreurUnChampObligatoire, u"Le champ obligatoire %s n'est pas spécifié")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ImportErreurPlusieursChampsObligatoires, u"Les champs obligatoires %s ne sont pas spécifiés")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_OuBien, u"ou")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ChampObligatoireVide, u"Le champ obligatoire \"%s\" est vide")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_AuMoinsChampObligatoirePasVide, u"Au moins un des champs \"%s\" ne doit pas être vide")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_StringVide, u"Le champ est vide et sera remplacé par la valeur par défaut")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ChampEnumErreur, u"La valeur doit appartenir à la liste de valeurs suivantes :\r\n%s")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_HorsBorne, u"La valeur \"%s\" est hors bornes.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_HorsBorneMinMax, u"Elle doit être supérieure ou égale à %s et inférieure ou égale à %s.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_HorsBorneMin, u"Elle doit être supérieure ou égale à %s.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_HorsBorneMax, u"Elle doit être inférieure ou égale à %s.")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ValeurTropLongue, u"La valeur \"%s\" est trop longue (%d caractères pour %d caractères maximum)")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ValeurTropCourte, u"La valeur \"%s\" n'est pas assez longue (%d caractères pour %d caractères minimum)")

QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_TitreVisualisation, u"Définition des rubriques à importer")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_BtnImporter, u"Importer")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FermerApresImport, u"Fermer automatiquement cette fenêtre une fois l'import terminé")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_RapportDImport, u"Rapport d'import")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_TitreChoixFormatImport, u"Fichiers de format d'import")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FiltreFichierTXT, u"Fichier texte")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FiltreFichierCSV, u"Fichier CSV")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FiltreFichierXML, u"Fichier XML")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FiltreFichierDBF, u"Fichier DBASE")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_SauveFormat, u"Enregistrer le format sous")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_SauveFatal, u"Sauvegarde impossible")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_LireFormat, u"Ouvrir le format")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FichierDroitEcire, u"Le fichier doit être accessible en écriture")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_BtnFormatOuvrir, u"Ouvrir")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_BtnFormatEnregistrer, u"Enregistrer")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_ToutVisualiser, u"Visualiser toutes les données")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_BtnFermer, u"Fermer")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_TypeDonnees, u"Type de données à importer :")
QL_RESSOURCE(ImportExportRes, ImportExportRes_RS_FormatDImport, u"Format d'import :")

// --- Exceptions, handler -----------------------------------------------------

// Every exception an import step may raise for one value or one row; the
// import loop catches exactly this family.
QL_EXCEPTION(EExceptionImportExport, Exception)

// Carries any other exception raised while a field took a value, with the
// source column.
class EWrappeurExceptionChampImportExport : public EExceptionImportExport {
  QL_CLASSE(EWrappeurExceptionChampImportExport, EExceptionImportExport)
public:
  EWrappeurExceptionChampImportExport(const String& AChampSource, const String& ATexteExceptionWrappee)
      : EExceptionImportExport(ATexteExceptionWrappee), FChampSource(AChampSource) {}
  Exception* Cloner() const override { return new EWrappeurExceptionChampImportExport(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  String FChampSource;
};

using TypeCodeValidationImportExport = int32_t;

// Codes of the framework (subclasses add their own).
inline constexpr TypeCodeValidationImportExport CVIE_Obligation = 1;
inline constexpr TypeCodeValidationImportExport CVIE_ComplementManquant = 2;
inline constexpr TypeCodeValidationImportExport CVIE_AlternativeVide = 3;
inline constexpr TypeCodeValidationImportExport CVIE_CorrespondanceIncomplete = 11;
inline constexpr TypeCodeValidationImportExport CVIE_ErreurLecture = 21;
inline constexpr TypeCodeValidationImportExport CVIE_ObligationsLigne = 31;
inline constexpr TypeCodeValidationImportExport CVIE_LigneRefusee = 32;

// (code, sender, exception or nil, row number, field paths).  An empty
// handler means: stop at the first failure and report nothing.
using TypeHandlerImportExport =
    std::function<void(TypeCodeValidationImportExport ACode, TObjet* ASender, EExceptionImportExport* AExcept,
                       int32_t ANumeroTuple, const std::vector<String>& AListeChamps)>;

// Names of fields and columns: equal without regard to case.
bool MemesNomsImport(StringView A, StringView B);

// --- Fields ------------------------------------------------------------------

class TChampImportExport;
using TListeChampsImportExport = std::vector<TChampImportExport*>;
using TypeTestChamp = std::function<bool(TChampImportExport*)>;

class TChampImportExport : public TObjet {
  QL_CLASSE(TChampImportExport, TObjet)
public:
  TChampImportExport(const String& ANom, bool AObligatoire);
  // A composite owns its sub-fields.
  ~TChampImportExport() override;
  TChampImportExport(const TChampImportExport&) = delete;
  TChampImportExport& operator=(const TChampImportExport&) = delete;

  // The field received a value in the current row.
  virtual bool EstRenseigne() { return true; }
  // A new copy for duplication, or nil (the field is not duplicable).
  virtual TChampImportExport* Dupliquer() { return nullptr; }
  virtual void Initialiser(TOptionsFormatImportExport* AFormat);
  // Resets the value before each row (sub-fields first).
  virtual void InitialiserValeur();
  virtual bool AutoriseAssociationMultiple() { return false; }
  virtual bool EstCompositeRemplacable() { return false; }

  // The composite form: the fields, in order, become this field's sub-fields.
  void DefinirSousChamps(const TListeChampsImportExport& ASousChamps);

  // Names from the top-level field down, joined by "~".
  String GetPath() const;
  bool EstComposite() const { return !FSousChamps.empty(); }
  bool AUnFilsDirectObligatoire() const;
  // "a~b" followed level by level, case ignored; the last of equal names
  // wins; empty gives the field itself; nil when nothing matches.
  TChampImportExport* GetSousChamp(StringView ASousNoms);
  void AddSousChamp(TChampImportExport* ASousChamp);
  TListeChampsImportExport GetListeSousChamps() const { return FSousChamps; }

  bool ObligationsValeursValidees(const TypeHandlerImportExport& AHandlerErreur);
  bool VerificationDependances(const TypeHandlerImportExport& AHandlerErreur, int32_t ANumTuple);
  // A simple mandatory field whose parent is nil or mandatory.
  bool EstObligatoireEffectif() const;
  bool VerifierObligations(const TypeHandlerImportExport& AHandler, const TypeTestChamp& ATest);
  bool EstSatisfait(const TypeHandlerImportExport& AHandler, const TypeTestChamp& ATest);
  bool CollecterManquants(std::vector<String>& AManquants);

  String FNom;
  // Other names a header row may give the field's column (its name and
  // its caption aside).
  std::vector<String> FNomsEnTete;
  TChampImportExport* FPereComposite = nullptr;
  bool FEstObligatoire;
  bool FEstDuplicable = false;
  uint32_t FNumeroDuplique = 0;
  uint32_t FNombreDuplicationParDefaut = 0;
  TListeChampsImportExport FSousChamps;
};

class TChampImport : public TChampImportExport {
  QL_CLASSE(TChampImport, TChampImportExport)
public:
  using TChampImportExport::TChampImportExport;
  // Takes the cell text; a field that cannot take it raises (checking) or
  // falls back to its default (tolerant).
  virtual void ImporterValeur(String& AValeur, TOptionsFormatImportExport* AOptions, bool ATolerant) = 0;
  virtual String GetValeurTexte() = 0;
};

// A group of fields with no value of its own.
class TChampImportComposite : public TChampImport {
  QL_CLASSE(TChampImportComposite, TChampImport)
public:
  TChampImportComposite(const String& ANom, bool AObligatoire, const TListeChampsImportExport& ASousChamps)
      : TChampImport(ANom, AObligatoire) { DefinirSousChamps(ASousChamps); }
  void ImporterValeur(String&, TOptionsFormatImportExport*, bool) override {}
  String GetValeurTexte() override { return String(); }
};

class TChampExport : public TChampImportExport {
  QL_CLASSE(TChampExport, TChampImportExport)
public:
  using TChampImportExport::TChampImportExport;
  virtual void ExporterValeur() {}
  virtual String GetValeurTexte() { return FValeur; }

  String FValeur;
};

// --- Mapping -----------------------------------------------------------------

class TCorrespondanceImportExport : public TObjet {
  QL_CLASSE(TCorrespondanceImportExport, TObjet)
public:
  explicit TCorrespondanceImportExport(bool ATrie) : FTrie(ATrie) {}

  void Vider() {
    FListe.clear();
    FIndexAJour = false;
  }
  // The field stops feeding its other column unless it may take several;
  // the column is added, or its field replaced (nil unmaps it).
  void Associer(const String& ANomSource, TChampImportExport* AChamp);
  bool EstAssocie(TChampImportExport* AChamp) const;
  bool EstCouvert(TChampImportExport* AChamp) const;
  bool EstRequis(TChampImportExport* AChamp) const;
  bool EstRequisManquant(TChampImportExport* AChamp) const;
  // One string entry per column: the field's name, or "".  Column names are
  // written as escaped path segments ("%2E" for ".", "%25" for "%") so that
  // every name reads back as one entry.
  void Sauvegarder(TProprietes* AProprietes) const;
  TChampImport* GetChamp(StringView ANomSource) const;
  TChampImport* GetChampParIndex(int32_t AIndex) const;
  TChampImportExport* GetChampImportExportParIndex(int32_t AIndex) const;
  String GetNomSource(int32_t AIndex) const;
  int32_t GetNombre() const { return static_cast<int32_t>(FListe.size()); }
  int32_t GetNombreAssociations() const;
  String GetSourcePourChamp(TChampImportExport* AChamp) const;
  std::vector<String> GetSourcesPourChamp(TChampImportExport* AChamp) const;

protected:
  struct TEntree {
    String Nom;
    String Cle;  // folded, for look-ups
    TChampImportExport* Champ;
    TChampImport* ChampImport;  // the same, when it is an import field
  };
  int32_t IndiceDe(StringView ANomSource) const;

  std::vector<TEntree> FListe;
  bool FTrie;
  // Folded name to index, made again after a change of the list.
  mutable std::unordered_map<String, int32_t> FIndex;
  mutable bool FIndexAJour = false;
};

// Escaping of a column name as one segment of a property path, and back.
String EchapperSegmentChemin(StringView ANom);
String DesechapperSegmentChemin(StringView ASegment);

class TCorrespondanceImport : public TCorrespondanceImportExport {
  QL_CLASSE(TCorrespondanceImport, TCorrespondanceImportExport)
public:
  explicit TCorrespondanceImport(bool ATolerant) : TCorrespondanceImportExport(true), FTolerant(ATolerant) {}

  // False for a column that feeds nothing.  Import exceptions pass through;
  // any other leaves as EWrappeurExceptionChampImportExport with the column.
  bool ImporterValeur(StringView AChampSource, TOptionsFormatImportExport* AOptions, String& AValeur);
  // The column of the last ImporterValeur (for the reports of failed rows).
  const String& DerniereColonne() const { return FDerniereColonne; }

  bool FTolerant;

private:
  String FDerniereColonne;
};

class TCorrespondanceExport : public TCorrespondanceImportExport {
  QL_CLASSE(TCorrespondanceExport, TCorrespondanceImportExport)
public:
  explicit TCorrespondanceExport(const String& ALibelle) : TCorrespondanceImportExport(false), FLibelle(ALibelle) {}
  void Ajouter(TChampImportExport* AChamp);
  void Retirer(TChampImportExport* AChamp);

  String FLibelle;
};

// --- Options, sources --------------------------------------------------------

QL_ENUMERATION(TypeSourceImport, tsiTexteAvecSeparateur, tsiClipboard, tsiLDAP, tsiSQL, tsiBaseQuorlin,
               tsiStandard, tsiLettreType, tsiAPIRest)
QL_ENUMERATION(TypeEncodageFichier, TEF_Utf8, TEF_Unicode, TEF_ANSI)

struct TypeContexteImportExport {
  bool PeutGererDonneesSensibles = false;
  bool VersionClientServeur = false;
  bool ModeAutomatique = false;
};

// The locale the fields read numbers in: the user's, read again by every
// text source when it starts.
void SetLocaleModeImportExport(int32_t ALocale);
char16_t SeparateurDecimalImportExport();

class TOptionsFormatImportExport : public TObjet {
  QL_CLASSE(TOptionsFormatImportExport, TObjet)
public:
  explicit TOptionsFormatImportExport(int32_t AParametre = 0);
  ~TOptionsFormatImportExport() override;
  TOptionsFormatImportExport(const TOptionsFormatImportExport&) = delete;
  TOptionsFormatImportExport& operator=(const TOptionsFormatImportExport&) = delete;

  virtual void LireOptions(TProprietes*) {}
  virtual void EcrireOptions(TProprietes*) {}

  void SetFormatDuree(uint8_t AFormat);
  IChiffreur* Chiffreur() const { return FChiffreur.Get(); }

  uint8_t FFormatCible = 0;
  uint8_t FFormatDuree = 1;
  uint8_t FModeDeploiementListe = 3;
  char16_t FSeparateurListe = 0;
  bool FFermerApresAction = false;
  TObjet* FObjetCache = nullptr;  // owned
  int32_t FParametre;

private:
  TRef<IChiffreur> FChiffreur;
};

// Told how far a source has read.
struct IRecepteurProgressionImport {
  virtual ~IRecepteurProgressionImport() = default;
  virtual void SetMaximum(int32_t AMaximum) = 0;
  virtual void SetPosition(int32_t APosition) = 0;
};

class TSourceImport : public TObjet {
  QL_CLASSE(TSourceImport, TObjet)
public:
  TSourceImport() = default;
  TSourceImport(const TSourceImport&) = delete;
  TSourceImport& operator=(const TSourceImport&) = delete;

  virtual void Debut() = 0;
  virtual bool Suivant() = 0;
  virtual void ImporterTuple(TCorrespondanceImport* ACorrespondance) = 0;
  virtual void Fin() {}
  virtual void InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) = 0;
  virtual TOptionsFormatImportExport* GetOptions() { return FOptions; }
  virtual String GetChampSource(int32_t AIndex);
  virtual int32_t GetNbChampsSources() { return static_cast<int32_t>(FChampsSources.size()); }
  // The cells of the current row; ASeparateur receives the source's separator.
  virtual void GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) = 0;
  virtual int32_t GetPositionCourante() = 0;
  // What a header row the source skips says of each column, in order;
  // empty without one.
  virtual std::vector<String> GetEnTetesColonnes() { return {}; }

  IRecepteurProgressionImport* FProgression = nullptr;  // not owned
  TOptionsFormatImportExport* FOptions = nullptr;       // not owned
  std::vector<String> FChampsSources;
};

// The abstract target of an export; none is declared here.
class TCibleExport : public TObjet {
  QL_CLASSE(TCibleExport, TObjet)
};

// --- Imports and exports -----------------------------------------------------

using TypeMapInterfaces = std::unordered_map<TGUID, TRef<IInterface>>;

class TImportExport : public TObjet {
  QL_CLASSE(TImportExport, TObjet)
public:
  TImportExport(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                const TypeMapInterfaces& AInterfaces = {});
  ~TImportExport() override;
  TImportExport(const TImportExport&) = delete;
  TImportExport& operator=(const TImportExport&) = delete;
  // InitialiserServices, then DeclarerChamps.
  void AfterConstruction() override;

  virtual void DeclarerChamps() = 0;
  virtual void InitialiserServices() {}
  virtual bool ValiderCorrespondance(TCorrespondanceImport* ACorrespondance, const TypeHandlerImportExport& AHandler);
  virtual void ChargerCorrespondance(TCorrespondanceImport* ACorrespondance, TProprietes* AProprietes);
  virtual String NomChampDuplique(const String&, int32_t) { return String(); }

  // The field's index, appended when new (owned from then on).
  int32_t AjouterChamp(TChampImportExport* AChamp);
  int32_t GetNombreChamps() const { return static_cast<int32_t>(FChamps.size()); }
  TChampImportExport* GetChamp(int32_t AIndex) const;
  // Case ignored: a top-level field first, else depth first, pre-order:
  // the first match.
  TChampImportExport* ChercherChamp(StringView ANom) const;
  TChampImportExport* ChercherChampParChemin(StringView APath) const;
  // EInvalidCast for a field of the other kind.
  TChampImport* GetChampImport(StringView APath) const;
  TChampExport* GetChampExport(StringView APath) const;
  String GetNomChampParChemin(StringView APath) const;
  String GetPathDuChamp(StringView ANom) const;
  TChampImportExport* DupliquerChamp(StringView ANom);
  void InitialiserValeurs();

  TBaseXiAvecSession* FBase;
  TypeContexteImportExport FContexte;
  TListeChampsImportExport FChamps;
  bool FMemoriserOrdreDesChamps = true;
  TypeMapInterfaces FInterfaces;
};

class TSourceImport;

// Raised by a row's work to end the import on that row (the link that
// carries its calls lost): the rows before stay as they were done, the
// following ones are not read.  Its message says so to the administrator.
class EImportInterrompu : public Exception {
public:
  using Exception::Exception;
};

// A failed row as the import loop saw it.
struct TypeEchecLigneImport {
  TypeCodeValidationImportExport Code;
  int32_t Ligne;  // the row's number among the source's rows
  String Colonne;
  String Message;
  // Where the source stood on that row (a text file's line, header and
  // empty lines counted); 0 when it does not say.
  int32_t LigneSource = 0;
};

class TImport : public TImportExport {
  QL_CLASSE(TImport, TImportExport)
public:
  using TImportExport::TImportExport;

  virtual void DebutTuple(int32_t, TSourceImport*, TCorrespondanceImport*) {}
  virtual void FinTuple(int32_t, int32_t) {}
  virtual void FinImport(const TypeHandlerImportExport& AHandler, TCorrespondanceImport* ACorrespondance) = 0;
  virtual void DebutImport(TCorrespondanceImport* ACorrespondance) = 0;
  virtual void Terminer() {}
  virtual bool TraiterTuple(int32_t, TCorrespondanceImport*, const TypeHandlerImportExport&) { return true; }
  // Why a row that leaves AChamp, a mandatory field, empty is not imported
  // (AChamp nil when the field is not known): the field named.
  virtual String MotifChampObligatoireVide(TChampImportExport* AChamp);
  virtual void Operation12() {}

  // The number of rows applied.  Every failed row is recorded (FEchecs) and
  // counted, with or without a handler.
  int32_t Importer(TSourceImport* ASource, TCorrespondanceImport* ACorrespondance,
                   const TypeHandlerImportExport& AHandler);
  bool ValiderObligations(const TypeHandlerImportExport& AHandler);
  // TraiterTuple; False when it ended the import (FInterruption set).
  bool TraiterTupleOuInterrompre(int32_t ALigne, TCorrespondanceImport* ACorrespondance,
                                 const TypeHandlerImportExport& AHandler, bool& AApplique);
  static bool SontDifferents(StringView A, StringView B);
  // Failed rows of the last run with that code.
  int32_t NbEchecs(TypeCodeValidationImportExport ACode) const;

  bool FSimulation = false;
  // Why TraiterTuple refused the current row, when the import says: the loop
  // records it with the row and clears it.
  String FMotifRefus;
  // The row being worked on as the administrator finds it in his source (a
  // text file's line, header and empty lines counted).
  int32_t FLigneCourante = 0;
  // Why the last run stopped before its end (EImportInterrompu); empty when
  // it went through.
  String FInterruption;
  int32_t FNbLignesIgnorees = 0;
  int32_t FNbEntitesPrincipales = 0;
  int32_t FNbLignesRefusees = 0;
  int32_t FNbLignesEnErreur = 0;
  std::vector<TypeEchecLigneImport> FEchecs;
};

class TExport : public TImportExport {
  QL_CLASSE(TExport, TImportExport)
public:
  using TImportExport::TImportExport;
  // Paths of the fields a new export leaves out.
  virtual std::vector<String> ChampsNonExportesParDefaut() { return {}; }

  int32_t FNombreDeLignes = -1;
};

} // namespace Quorlin

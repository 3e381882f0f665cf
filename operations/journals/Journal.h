// Journals whose files are named by the UTC date through a period policy,
// whose line format belongs to a subclass, and which serve as log-statistics
// providers.
#pragma once

#include "operations/journals/CustomJournal.h"

namespace Quorlin {

struct TypeInfosFichierDossierJournal {
  String NomRelatif;
  String NomComplet;
  TDateTime Date = 0;   // last write, local time
  int64_t Taille = 0;
};

struct IGestionDossierJournal : IInterface {
  QL_INTERFACE(IGestionDossierJournal, IInterface, "{276610AA-B0CF-40E9-9A34-2C0B277CEDEA}")
  // Ascending by last-write time.
  virtual std::vector<TypeInfosFichierDossierJournal> GetFichiers() = 0;
  virtual String GetNomFichier(const TSystemTime& ADateUtc) = 0;
  virtual String GetDossier() = 0;
};

struct IJournal : IGestionDossierJournal {
  QL_INTERFACE(IJournal, IGestionDossierJournal, "{6D6DE826-34F9-4330-B2C6-C2FE42C4C022}")
  virtual void Tracer(const String& AMessage) = 0;
  virtual void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) = 0;
  virtual void Indenter() = 0;
  virtual void Desindenter() = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual void SetEntete(const String& AEntete) = 0;
  // Deletes folder + ANom + suffix (no prefix added).
  virtual void SupprimerFichier(const String& ANom) = 0;
};

struct IGestionPeriodiciteJournal : IInterface {
  QL_INTERFACE(IGestionPeriodiciteJournal, IInterface, "{6C6FBDF2-2822-4006-BAB9-10EC9C1DE92A}")
  // File name (no folder) of the period holding the UTC date.
  virtual String GetNomFichier(const TSystemTime& ADateUtc, const String& APrefixe, const String& ASuffixe) = 0;
  // Files of the day ADeltaJour days back; empty: the journal names it.
  virtual std::vector<String> GetFichiersJour(IJournal* AJournal, int32_t ADeltaJour) = 0;
  virtual void Purger(IGestionDossierJournal* AJournal) = 0;
};

struct IFournisseurLogStatistiques : IInterface {
  QL_INTERFACE(IFournisseurLogStatistiques, IInterface, "{76411F22-03DC-4CE1-8D39-2141019E10C4}")
  virtual std::vector<String> GetFichiersJour(int32_t ADeltaJour) = 0;
  virtual String GetNomFournisseur() = 0;
};

class TGestionPeriodiciteJournal : public TImplemente<TObjetInterfacable, IGestionPeriodiciteJournal> {
  QL_CLASSE(TGestionPeriodiciteJournal, TObjetInterfacable)
public:
  // ATailleMaxKo: cap on the folder's files; 0 = no purge.
  explicit TGestionPeriodiciteJournal(int32_t ATailleMaxKo);
  std::vector<String> GetFichiersJour(IJournal* AJournal, int32_t ADeltaJour) override;
  // Deletes the oldest files beyond the folder's bounds.
  void Purger(IGestionDossierJournal* AJournal) override;
  // The folder's size cap in bytes, the program's bound included; 0 = none.
  int64_t TailleMaxDossier() const;

private:
  int64_t FTailleMax;
};

// "prefix2024-03-07suffix".
class TGestionPeriodiciteJournalQuotidien : public TGestionPeriodiciteJournal {
  QL_CLASSE(TGestionPeriodiciteJournalQuotidien, TGestionPeriodiciteJournal)
public:
  using TGestionPeriodiciteJournal::TGestionPeriodiciteJournal;
  String GetNomFichier(const TSystemTime& ADateUtc, const String& APrefixe, const String& ASuffixe) override;
};

class TJournal : public TImplemente<TObjetInterfacable, IFournisseurLogStatistiques, IJournal> {
  QL_CLASSE(TJournal, TObjetInterfacable)
public:
  // Freed with its last reference.  Create with Nouveau: a journal created
  // active with activation tracing writes its activation line at once.
  TJournal(const String& ADossier, const String& APrefixe, const String& ASuffixe, bool AActif, bool AHorodatage,
           bool ATracerActivation, const String& AEntete, const String& AInfosActivation,
           IGestionPeriodiciteJournal* APeriodicite, const String& ANomFournisseur,
           THorlogeJournal AHorloge = {});
  ~TJournal() override;
  void AfterConstruction() override;

  // IGestionDossierJournal
  std::vector<TypeInfosFichierDossierJournal> GetFichiers() override;
  String GetNomFichier(const TSystemTime& ADateUtc) override;
  String GetDossier() override { return FDossier; }
  // IJournal
  void Tracer(const String& AMessage) override;
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override;
  void Indenter() override { FIndentation += 2; }
  void Desindenter() override {
    if (FIndentation > 1) FIndentation -= 2;
  }
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override;
  void SetEntete(const String& AEntete) override { FEntete = AEntete; }
  void SupprimerFichier(const String& ANom) override;
  // IFournisseurLogStatistiques
  std::vector<String> GetFichiersJour(int32_t ADeltaJour) override;
  String GetNomFournisseur() override { return FNomFournisseur; }

  const THorlogeJournal& Horloge() const { return FHorloge; }

protected:
  virtual String FormaterLigne(const String& AMessage) = 0;
  virtual String MessageActivation(bool AActif) = 0;
  // For the destructor of the class that formats the lines: the
  // deactivation line needs its virtual operations.
  void Desactiver() { SetActif(false); }

  bool FHorodatage;
  String FInfosActivation;

  // A line already formatted, in UTF-8.
  void EcrireLigneUtf8(const std::string& ATexte);

private:
  void EcrireLigne(const String& ATexte);

  String FDossier;
  String FPrefixe;
  String FSuffixe;
  TRef<IGestionPeriodiciteJournal> FPeriodicite;
  String FNomFournisseur;
  bool FActif = false;
  bool FActifDemande;
  bool FTracerActivation;
  int32_t FIndentation = 0;
  String FEntete;
  std::unique_ptr<TCacheFormateurFichierTexte> FCacheFormateur;
  String FFichierCourant;
  THorlogeJournal FHorloge;
  TEtatEcritureJournal FEtatEcriture;
};

// A journal whose lines are JSON objects, stamped with "TimeStamp" (UTC)
// first when time stamps are on.
class TJournalJSon : public TJournal {
  QL_CLASSE(TJournalJSon, TJournal)
public:
  using TJournal::TJournal;
  ~TJournalJSon() override;
  // The line Tracer would write for the compact text of AObjet, without
  // reading that text back.
  void TracerObjet(const nlohmann::ordered_json& AObjet);
  // The same line for an object given as the compact text of its members,
  // without the braces; none of them is "TimeStamp".
  void TracerMembres(std::string_view AMembres);

protected:
  String FormaterLigne(const String& AMessage) override;
  String MessageActivation(bool AActif) override;
};

} // namespace Quorlin

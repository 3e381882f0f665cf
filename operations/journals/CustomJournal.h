// The base of the controller's text journals: one dated file at a time in a
// folder of its own, lines appended in UTF-8 with CRLF, a header at the top of
// new files and a cap on the total size of the folder.
#pragma once

#include "operations/journals/BornesJournaux.h"
#include "operations/journals/I_CustomJournal.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string_view>

namespace Quorlin {

// The one clock of the journals: every date, file name and period change
// comes from it, so tests move time without sleeping.
struct THorlogeJournal {
  // UTC milliseconds since 1601-01-01; empty: the system's clock.
  std::function<int64_t()> UtcMs;
  // Offset of local time from UTC, in seconds, at a UTC instant; empty: the
  // system's time zone.
  std::function<int32_t(int64_t AUtcMs)> DecalageLocalSec;

  int64_t MaintenantUtc() const;
  int32_t Decalage(int64_t AUtcMs) const;
  // The local time of a UTC instant, broken down.
  TSystemTime Local(int64_t AUtcMs) const;
  static TSystemTime Utc(int64_t AUtcMs);
};

// The same journal file: compared as bytes, since a journal compares its
// long path with the one before at every line.
bool MemeCheminJournal(const String& A, const String& B);

// "dd/mm/yyyy hh:nn:ss:zzz".
String HorodatageDateHeure(const TSystemTime& ALocal);
// Local time with milliseconds, then "Z" or the offset ("+01:00").
String HorodatageIso8601(const TSystemTime& ALocal, int32_t ADecalageSec);

// Compact text of a JSON value, invalid UTF-8 replaced rather than raising.
std::string TexteJSONCompactJournal(const nlohmann::ordered_json& AJson);

// A line writer kept open on the current file.  The file is opened for
// appending and locked against other writers (readers are welcome); each line
// goes out in one write, with the header in front when the file is empty.
class TCacheFormateurFichierTexte {
public:
  // AMode: the rights of a file it creates.
  explicit TCacheFormateurFichierTexte(const String& AEntete, uint32_t AMode = 0644);
  ~TCacheFormateurFichierTexte();
  TCacheFormateurFichierTexte(const TCacheFormateurFichierTexte&) = delete;
  TCacheFormateurFichierTexte& operator=(const TCacheFormateurFichierTexte&) = delete;

  // Opens ANomFichier unless it is the file already open.  Raises when the
  // file cannot be opened or another writer holds it.
  void Ouvrir(const String& ANomFichier);
  // ATexte + CRLF on the open file.
  void EcrireLigne(const String& ATexte);
  // The same for a line already in UTF-8.
  void EcrireLigneUtf8(std::string_view ATexte);
  // Lines already in UTF-8, each ending with CRLF, in one write.
  void EcrireLignesUtf8(std::string_view ALignes);
  const String& NomFichier() const { return FNomFichier; }
  // Bytes of the open file.
  int64_t Taille() const { return FTaille; }
  void Fermer();

private:
  std::string FEntete;
  uint32_t FMode;
  String FNomFichier;
  int FDescripteur = -1;
  int64_t FTaille = 0;
  // This writer has put bytes in the open file.
  bool FNonVide = false;
};

// Lists the regular files of AMotif ("prefix*suffix", one "*" at most) in
// ADossier, with their size and local last-write time.
struct TypeFichierTrouve {
  String Nom;
  TDateTime Date = 0;
  int64_t Taille = 0;
};
std::vector<TypeFichierTrouve> ListerFichiersJournal(const String& ADossier, const String& APrefixe,
                                                     const String& ASuffixe, bool AAvecEtoile);
// Creates a folder and its missing parents; raises on failure.
void CreerDossierJournal(const String& ADossier);

class TCustomJournal : public TImplemente<TObjetInterfacable, IAdministrationJournal, ILotJournal> {
  QL_CLASSE(TCustomJournal, TObjetInterfacable)
public:
  // AModeleFichier: folder + "/" + extension (".log").
  TCustomJournal(const String& ANom, const String& AModeleFichier, TypeTriFichiersJournal ATriFichiers,
                 bool ALibererAuRelachement, bool AActif, uint32_t ATailleMaxMo, bool AAdministrable);
  ~TCustomJournal() override;

  // ICustomJournal
  void Tracer(const String& AMessage) override;
  void TracerJSON(const nlohmann::ordered_json& AJson) override;
  void FormatterEtTracer(const String& AFormat, std::initializer_list<TArgFormat> AArgs) override;
  void Indenter() override;
  void Desindenter() override;
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FaireSetActif(AActif); }
  void SetEntete(const String& AEntete) override { FEntete = AEntete; }
  // IAdministrationJournal
  String GetNom() override { return FNom; }
  String GetTypeContenu() override { return FaireGetTypeContenu(); }
  std::vector<TypeInfosFichierJournal> GetFichiers() override;
  String GetCheminFichier(const String& ANom) override;
  String GetNomFichierCourant() override { return FaireGetNomFichierCourant(); }
  void SupprimerFichier(const String& ANom) override { FaireSupprimerFichier(ANom); }
  void SetTailleMaxMo(uint32_t ATaille) override { FTailleMaxMo = ATaille; }
  bool EstAdministrable() override { return FAdministrable; }
  // ILotJournal
  void DebuterLot() override;
  void TerminerLot() override;

  void DefinirHorloge(THorlogeJournal AHorloge) { FHorloge = std::move(AHorloge); }
  const THorlogeJournal& Horloge() const { return FHorloge; }
  int32_t Indentation() const { return FIndentation; }
  // The journal's own cap on its folder, MiB (0 = none).
  uint32_t TailleMaxMo() const { return FTailleMaxMo; }
  String Dossier() const;
  String Extension() const;

protected:
  // Writes one line whatever the active flag says.
  virtual void FaireTracer(const String& AMessage) = 0;
  virtual void FaireTracerJSON(const nlohmann::ordered_json& AJson);
  virtual void FaireSetActif(bool AActif) { FActif = AActif; }
  virtual String FaireGetTypeContenu() = 0;
  virtual String FaireGetNomFichierCourant() { return FModeleFichier; }
  virtual void FaireSupprimerFichier(const String& ANom);

  // Opens the current file (purging the folder before a new file) and
  // writes; raises when the file cannot be written.
  void EcrireLigne(const String& ATexte);
  // Deletes the oldest files beyond the folder's bounds, keeping room for a
  // new file; true when one went.
  bool PurgerFichiers();
  // The rights of the files the journal creates.
  virtual uint32_t ModeFichiers() { return 0644; }
  // Told when a line could not be written (once) and when one was.
  TEtatEcritureJournal& EtatEcriture() { return FEtatEcriture; }
  // Whether the journal holds that file open for its lines.
  bool FichierOuvert(const String& ANom) const {
    return FCacheFormateur && !ANom.empty() && FCacheFormateur->NomFichier() == ANom;
  }

private:
  // Opens ANomFichier (purging the folder before a new file) and writes
  // ALignes, each ending with CRLF.
  void EcrireDans(const String& ANomFichier, std::string_view ALignes);
  void EcrireLignesEnAttente();

  // Calls served on several threads trace into one journal: the lines, the
  // batches and the open file are taken under this lock (recursive: a write
  // may purge, and a purge may write).
  std::recursive_mutex FVerrouEcriture;
  std::unique_ptr<TCacheFormateurFichierTexte> FCacheFormateur;
  String FFichierCourant;
  // The open batches, and the lines they hold for one file.
  int32_t FLot = 0;
  std::string FLignesEnAttente;
  String FFichierEnAttente;
  String FNom;
  String FModeleFichier;
  bool FActif;
  uint32_t FTailleMaxMo;
  bool FAdministrable;
  int32_t FIndentation = 0;
  TypeTriFichiersJournal FTriFichiers;
  String FEntete;
  THorlogeJournal FHorloge;
  TEtatEcritureJournal FEtatEcriture;
};

} // namespace Quorlin

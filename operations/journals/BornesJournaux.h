// What bounds every journal of the controller, whoever writes to it: a text
// that came from outside (a login, a machine's name, a path asked for) is cut
// short and kept on one line, and each journal's folder keeps a number of
// files and a total size, the oldest files going first.  A file that grows
// past its share of the folder is set aside under a numbered name and a new
// one started, so that the folder stays bounded within a day too.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

QL_RESSOURCE(BornesJournaux, RS_TexteJournalTronque_D, u"…[tronqué, %d caractères]")
QL_RESSOURCE(BornesJournaux, RS_JournalNonEcrit_SS,
             u"Le journal \"%s\" ne peut pas être écrit (%s) : ses lignes sont perdues tant qu'il ne peut pas l'être.")

// Characters an outside text keeps in a journal line.
inline constexpr size_t LongueurMaxTexteExterieurJournal = 256;

// An outside text as a journal line holds it: its first ALongueurMax
// characters (a surrogate pair never split) followed, when it was longer, by
// a mark that gives its length; control characters and backslashes escaped
// (EchapperTexteLigneJournal), so that one entry stays one line.
String TexteExterieurJournal(StringView ATexte, size_t ALongueurMax = LongueurMaxTexteExterieurJournal);
// The same cut without the escapes, for a journal whose format escapes its
// values itself (XML attributes, JSON strings).
String TexteExterieurJournalBrut(StringView ATexte, size_t ALongueurMax = LongueurMaxTexteExterieurJournal);

// What one journal folder may hold; 0 = no bound.  Settings of the program
// ("JOURNAUX" in its settings file), the same for every journal; a journal
// with a smaller size cap of its own keeps it.
struct TBornesDossierJournal {
  static constexpr uint32_t NbMaxFichiersParDefaut = 1000;
  static constexpr uint32_t TailleMaxMoParDefaut = 100;
  uint32_t NbMaxFichiers = NbMaxFichiersParDefaut;
  uint32_t TailleMaxMo = TailleMaxMoParDefaut;
};

inline constexpr char16_t NoeudBornesJournaux[] = u"JOURNAUX";

TBornesDossierJournal BornesDossiersJournaux();
void DefinirBornesDossiersJournaux(const TBornesDossierJournal& ABornes);
// The bounds of the settings: "JOURNAUX" with "NBMAXFICHIERS" and
// "TAILLEMAXMO"; the defaults for what is absent or not a number.
TBornesDossierJournal LireBornesDossiersJournaux(IPersistanceParametresApplicatif* AParametres);

// The size cap of a folder whose journal has its own (MiB, 0 = none): the
// smaller of the two, in bytes; 0 when neither bounds it.
int64_t TailleMaxDossierJournal(uint32_t ATailleMaxMoJournal);
// The same for a cap of the journal's in bytes.
int64_t TailleMaxDossierJournalOctets(int64_t ATailleMaxJournal);
// The size from which the file written is set aside: an eighth of the
// folder's cap, 64 KiB at least; 0 (never) without a cap.
int64_t TailleMaxFichierJournal(int64_t ATailleMaxDossier);
// Whether a file of ATaille bytes is set aside before AAjout more go in.
bool MettreDeCoteAvantEcriture(int64_t ATaille, size_t AAjout, int64_t ATailleMaxDossier);

// One file of a journal's folder, as the purge sees it.
struct TFichierPurgeJournal {
  String Chemin;
  double Date = 0;  // last write; only the order counts
  int64_t Taille = 0;
};
// Deletes the oldest files beyond the bounds (ANbMax files, ATailleMax
// bytes; 0 = none): from the newest, the first file that passes either
// bound goes, with every older one.  AGarde (the file being written) is
// counted and never deleted.  True when a file went; a failed deletion is
// passed over.
bool PurgerFichiersJournal(std::vector<TFichierPurgeJournal> AFichiers, uint32_t ANbMax, int64_t ATailleMax,
                           const String& AGarde = {});
// The same count bound for a purge made before a new file: room for it.
inline uint32_t NbMaxAvantNouveauFichier(uint32_t ANbMax) { return ANbMax > 1 ? ANbMax - 1 : ANbMax; }
// The purge of the files "APrefixe*ASuffixe" of ADossier before a new file
// is started there: the program's count, ATailleMax bytes (0 = none).
bool PurgerDossierJournal(const String& ADossier, const String& APrefixe, const String& ASuffixe,
                          int64_t ATailleMax);

// Renames the file AChemin ("D/2024-03-07.log") to the first free
// "D/2024-03-07_0001.log", "…_0002.log"…: its lines stay, the next ones go
// to a new file of the same name.  False when it could not be renamed.
bool MettreDeCoteFichierJournal(const String& AChemin);
// AChemin and the files set aside from it, oldest first, AChemin last: the
// files of one period.
std::vector<String> FichiersPeriodeJournal(const String& AChemin);

// Tells, once, that a journal cannot be written, and again only after it
// wrote.  The program says how (the controller: on its standard error).
class TEtatEcritureJournal {
public:
  void Echec(const String& AJournal, const String& ACause);
  void Reussite() { FEnEchec.store(false, std::memory_order_relaxed); }

private:
  std::atomic<bool> FEnEchec{false};
};
void DefinirSignalementEchecJournal(std::function<void(const String& AMessage)> ASignalement);

} // namespace Quorlin

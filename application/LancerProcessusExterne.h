// Starting an outside program (the TypeScript compiler of developer mode, a
// viewer, an elevated copy of the console), waiting for its end when the
// caller needs its answer, and showing a folder in the desktop's file
// manager.  The program gets its parameters as an argument vector: no shell
// ever reads them.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/sync/Attente.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TProcessusEnfant;

QL_RESSOURCE(LancerProcessusExterne, RS_ImpossibleDeLancer_SDS, u"Impossible de lancer %0:s (%1:d - %2:s).")

// What a program killed at its deadline answers (the original platform's
// time-out code).
inline constexpr uint32_t KCodeSortieDelaiDepasse = 1460;

// Starts AFichier (searched on PATH when it names no folder) with
// AParametres.  Its output goes to the file AJournal (appended), or where
// this program's goes when AJournal is empty.  True once started; when the
// system refuses, raises RS_ImpossibleDeLancer_SDS with the program, the
// system code and its text when ALeverErreur, else answers False.
bool LancerProcessusExterne(const String& AFichier, const std::vector<String>& AParametres,
                            const String& AJournal = String(), bool ALeverErreur = true);

QL_RESSOURCE(LancerProcessusExterne, RS_SortieDansLeJournal_S,
             u"le journal du système (journalctl -t %s)")

// Starts AFichier with AParametres in a session of its own: it outlives
// this program and its terminal.  Its output goes to the system journal,
// under AFichier's name, or, without a journal, is appended to
// AFichierSecours (its folder made when missing).  APid: its process;
// AOu: where its output goes, in words.  A refused start raises as above.
void LancerProgrammeIndependant(const String& AFichier, const std::vector<String>& AParametres,
                                const String& AFichierSecours, int32_t& APid, String& AOu);

// Starts AFichier the same way (through pkexec when AEleve: an elevated
// run asks for the administrator's password) and waits for its end: True
// when it ended by itself, ACodeSortie then its exit status.  A deadline
// ADelaiMs > 0 kills the program when it passes: False and 1460.  A
// refused start raises as above, or answers False with ACodeSortie 0.
// With AAttente the wait is the application's (its windows disabled, its
// events handled meanwhile); should the application stop, the program is
// killed and the stop's abort is raised.  Without it the calling thread
// blocks.
bool LancerProcessusEtAttendreFin(const String& AFichier, const std::vector<String>& AParametres,
                                  uint32_t& ACodeSortie, IAttente* AAttente, int32_t ADelaiMs,
                                  bool ALeverErreur = true, bool AEleve = false);

QL_RESSOURCE(LancerProcessusExterne, RS_PolkitAbsent,
             u"Cette action demande les droits d'administrateur de la machine : lancez la console en tant que root, "
             u"ou installez polkit (pkexec), qui les demande.")
QL_RESSOURCE(LancerProcessusExterne, RS_ElevationRefusee_S,
             u"Les droits d'administrateur de la machine n'ont pas été accordés.\n%s")
QL_RESSOURCE(LancerProcessusExterne, RS_EchecProgramme_DS, u"L'action a échoué (code %0:d).\n%1:s")

// Runs AFichier with AParametres as root and waits for its end (the
// application's wait with AAttente): at once when this process is root,
// through pkexec otherwise (which asks for an administrator's password).
// True when it ended with 0.  Else False and AErreur says why, with what
// pkexec or the program wrote on its errors: polkit absent, the rights not
// granted, the program's failure (a run of our own programs: its failure's
// sentence alone, see MessageEchecExecution).
bool ExecuterEnTantQueRoot(const String& AFichier, const std::vector<String>& AParametres, IAttente* AAttente,
                           String& AErreur);

// The sentence that one of our console programs' runs ends on when it
// fails ("Échec - [EClasse] sentence"), without its prefix; empty when the
// output holds none.
String MessageEchecExecution(const String& ASortie);

struct TypeResultatAttenteFinProcessus {
  uint32_t CodeSortie = 0;
  bool DelaiDepasse = false;
  bool Abandonne = false;
};

struct IConditionAttenteFinProcessus : IConditionFinDAttente {
  QL_INTERFACE(IConditionAttenteFinProcessus, IConditionFinDAttente, "{B28866CB-B791-4EF8-B36D-A7C121EEDD9E}")
  virtual TypeResultatAttenteFinProcessus GetResultat() = 0;
};

// The end of one started program as a wait condition: fulfilled when it has
// ended (its status kept), when the deadline has passed or the application
// stops (it is killed then); fulfilled once, it stays so.
class TConditionAttenteFinProcessus : public TImplemente<TObjetInterfacable, IConditionAttenteFinProcessus> {
  QL_CLASSE(TConditionAttenteFinProcessus, TObjetInterfacable)
public:
  // ADelaiMs <= 0: no deadline.  AHorloge: the tick clock (the system's by
  // default).
  TConditionAttenteFinProcessus(TProcessusEnfant& AProcessus, int32_t ADelaiMs, TypeHorlogeTicks AHorloge = nullptr);
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;
  TypeResultatAttenteFinProcessus GetResultat() override;

private:
  TProcessusEnfant& FProcessus;
  TypeHorlogeTicks FHorloge;
  int64_t FEcheance;
  bool FTermine = false;
  uint32_t FCodeSortie = 0;
  bool FDelaiDepasse = false;
  bool FAbandonne = false;
};

QL_RESSOURCE(LancerProcessusExterne, RS_AucunGestionnaireFichiers_S,
             u"Aucun gestionnaire de fichiers n'est installé sur ce poste pour ouvrir le dossier :\n%s")

// The desktop's file manager on a folder (a path ending with "/"), or on
// the folder of a file.  Raises RS_ImpossibleDeLancer_SDS when that folder
// does not exist or the opener refuses it, RS_AucunGestionnaireFichiers_S
// (naming the folder) when the desktop has no file manager to open it.
void OuvrirDansExplorateur(const String& AChemin);

} // namespace Quorlin

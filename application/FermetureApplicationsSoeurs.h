// The short run that finds the other running copies of this executable and
// stops them, or only counts them ("-RechercherUniquement").  An installer
// runs it before replacing the program's files.
#pragma once

#include "application/ApplicationQuorlin.h"

#include <cstdint>

namespace Quorlin {

inline constexpr char16_t KCommutateurRechercherUniquement[] = u"RechercherUniquement";

// Exit statuses: sisters found while only searching, otherwise.
inline constexpr int32_t KCodeSortieSoeursTrouvees = 2;
inline constexpr int32_t KCodeSortieSoeursFermeesOuAbsentes = 1;
// Failed phases (the process's status keeps the low byte: 12, 11, 10).
inline constexpr int32_t KCodeSortieEchecInitialisationSoeurs = -500;
inline constexpr int32_t KCodeSortieEchecExecutionSoeurs = -501;
inline constexpr int32_t KCodeSortieEchecFinalisationSoeurs = -502;

// The processes running AChemin other than this one (those this process may
// signal); unless ARechercherSeulement, each is asked to stop and killed when
// still there after ADelaiMs.  Returns how many were found.
int32_t FermerApplicationsSoeurs(const String& AChemin, bool ARechercherSeulement, int32_t ADelaiMs = 10000);

class TApplicationFermetureApplicationSoeurs : public TApplicationQuorlin {
  QL_CLASSE(TApplicationFermetureApplicationSoeurs, TApplicationQuorlin)
public:
  // An empty path stands for this process's executable.
  explicit TApplicationFermetureApplicationSoeurs(const String& ACheminApplication = {});

  void Initialiser() override;
  void Lancer() override;
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecExecution(StringView AClasse, const String& AMessage) override;
  void SignalerEchecFinalisation(StringView AClasse, const String& AMessage) override;

  int32_t CodeSortie() const { return FCodeSortie; }

private:
  String FCheminCompletApplication;
  bool FChercherSeulement = false;
  int32_t FCodeSortie = 0;
};

} // namespace Quorlin

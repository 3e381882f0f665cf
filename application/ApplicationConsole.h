// Short runs without an event loop of their own: the console runs (installer
// modes) and the run that only says why the program could not start.
#pragma once

#include "application/ApplicationBoucle.h"

namespace Quorlin {

// The main thread's wait of a console run: the idle services (and the
// main-loop ones, which fall back to idle without a main loop) run at each
// turn; they are stopped with the wait.
class TAttenteApplicationConsole : public TAttenteApplicationVcl {
  QL_CLASSE(TAttenteApplicationConsole, TAttenteApplicationVcl)
public:
  TAttenteApplicationConsole() = default;
  ~TAttenteApplicationConsole() override;
};

// Each failed phase writes one line on the standard output and sets the exit
// code: initialise 1, run 2, finalise 3 (the last failure's code stays).  An
// empty message prints nothing but still sets the code.
class TApplicationQuorlinConsole : public TApplicationQuorlin {
  QL_CLASSE(TApplicationQuorlinConsole, TApplicationQuorlin)
public:
  using TApplicationQuorlin::TApplicationQuorlin;

  void Initialiser() override;
  void Finaliser() override;
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecExecution(StringView AClasse, const String& AMessage) override;
  void SignalerEchecFinalisation(StringView AClasse, const String& AMessage) override;

  // 0 when no phase failed.
  int32_t CodeSortie() const { return FCodeSortie; }

private:
  void SignalerEchec(const char16_t* ADebut, StringView AClasse, const String& AMessage, int32_t ACode);
  int32_t FCodeSortie = 0;
};

QL_RESSOURCE(ApplicationConsole, ApplicationConsole_RS_LancementImpossible, u"Lancement impossible")

// Says one thing and ends.  Printed on the standard error in every mode (the
// journal keeps it as a service); a failure gives exit code 1.
class TApplicationMinAffichageMessage : public TApplicationQuorlin {
  QL_CLASSE(TApplicationMinAffichageMessage, TApplicationQuorlin)
public:
  // An empty title means "Lancement impossible".
  TApplicationMinAffichageMessage(const String& AMessage, const String& ATitre);

  void Lancer() override;
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecFinalisation(StringView AClasse, const String& AMessage) override;

  const String& Titre() const { return FTitre; }
  int32_t CodeSortie() const { return FCodeSortie; }

private:
  void Afficher(const String& ATexte);
  String FMessage;
  String FTitre;
  int32_t FCodeSortie = 0;
};

} // namespace Quorlin

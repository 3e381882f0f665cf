// Runs a proxy script's FindProxyForURL in a JavaScript engine of its own,
// with the helpers of AidesPac and nothing else from outside.  Each run
// (loading the script, each evaluation) is bounded in time and memory: a
// script past a bound fails that run only, and the engine is rebuilt from
// the script's text for the next one.
#pragma once

#include "platform/pac/AidesPac.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <chrono>
#include <memory>
#include <string>

namespace Quorlin {

QL_EXCEPTION(EExceptionPac, Exception)

QL_RESSOURCE(MoteurPac, RS_PacDureeDepassee_D,
             u"Le script de configuration automatique a dépassé sa durée maximale (%d ms).")
QL_RESSOURCE(MoteurPac, RS_PacMemoireDepassee_D,
             u"Le script de configuration automatique a dépassé sa mémoire maximale (%d octets).")
QL_RESSOURCE(MoteurPac, RS_PacErreurScript_S, u"Erreur du script de configuration automatique : %s")
QL_RESSOURCE(MoteurPac, RS_PacReponseNonTexte, u"La réponse du script de configuration automatique n'est pas un texte.")
QL_RESSOURCE(MoteurPac, RS_PacMoteurIndisponible, u"Le moteur des scripts de configuration automatique ne peut pas être borné.")

struct TypeLimitesPac {
  std::chrono::milliseconds Duree{1000};
  size_t Memoire = 32u << 20;
};

class TMoteurPac {
public:
  // Loads the script; raises EExceptionPac when it does not load.
  TMoteurPac(std::string AScript, TAidesPac AAides = {}, TypeLimitesPac ALimites = {});
  ~TMoteurPac();
  TMoteurPac(const TMoteurPac&) = delete;
  TMoteurPac& operator=(const TMoteurPac&) = delete;

  // The script's raw answer for a URL and its host; raises EExceptionPac
  // when the script fails, answers something other than a text or passes
  // a bound.  One caller at a time.
  std::string TrouverProxy(const std::string& AUrl, const std::string& AHote);

  struct TTas;  // the engine's heap, opaque

private:
  void Charger();

  std::string FScript;
  TAidesPac FAides;
  TypeLimitesPac FLimites;
  std::unique_ptr<TTas> FTas;  // null once a run went past a bound
};

} // namespace Quorlin

#include "application/LancerProcessusExterne.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/ExceptionSysteme.h"
#include "foundation/FinDePortee.h"
#include "foundation/I_Attente.h"
#include "platform/boucle/Boucle.h"
#include "platform/processus/Processus.h"

#include <sys/epoll.h>

#include <cerrno>
#include <filesystem>
#include <limits>

namespace Quorlin {

namespace {

[[noreturn]] void LancementRefuse(const String& AFichier, int32_t ACode) {
  throw Exception(Res(RS_ImpossibleDeLancer_SDS), {AFichier, ACode, TexteErreurSysteme(static_cast<uint32_t>(ACode))});
}

} // namespace

bool LancerProcessusExterne(const String& AFichier, const std::vector<String>& AParametres, const String& AJournal,
                            bool ALeverErreur) {
  const int32_t code = DemarrerProgrammeDetache(AFichier, AParametres, AJournal);
  if (code == 0) return true;
  if (ALeverErreur) LancementRefuse(AFichier, code);
  return false;
}

TConditionAttenteFinProcessus::TConditionAttenteFinProcessus(TProcessusEnfant& AProcessus, int32_t ADelaiMs,
                                                             TypeHorlogeTicks AHorloge)
    : FProcessus(AProcessus), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FEcheance(ADelaiMs > 0 ? FHorloge() + ADelaiMs : std::numeric_limits<int64_t>::max()) {}

bool TConditionAttenteFinProcessus::EstRemplie(bool AArretApplication, bool) {
  if (FTermine) return true;
  uint32_t code = 0;
  if (FProcessus.Termine(code)) {
    FCodeSortie = code;
    FTermine = true;
  } else if (AArretApplication) {
    FAbandonne = true;
    FTermine = true;
    FProcessus.Tuer();
  } else if (FEcheance != std::numeric_limits<int64_t>::max() && FHorloge() > FEcheance) {
    FDelaiDepasse = true;
    FCodeSortie = KCodeSortieDelaiDepasse;
    FTermine = true;
    FProcessus.Tuer();
  }
  return FTermine;
}

TypeResultatAttenteFinProcessus TConditionAttenteFinProcessus::GetResultat() {
  return {FCodeSortie, FDelaiDepasse, FAbandonne};
}

bool LancerProcessusEtAttendreFin(const String& AFichier, const std::vector<String>& AParametres,
                                  uint32_t& ACodeSortie, IAttente* AAttente, int32_t ADelaiMs, bool ALeverErreur,
                                  bool AEleve) {
  ACodeSortie = 0;
  void* fenetres = AAttente ? AAttente->DesactiverFenetres() : nullptr;
  TFinDePortee reactiver([AAttente, fenetres] {
    if (fenetres) AAttente->ReactiverFenetres(fenetres);
  });

  TProcessusEnfant processus;
  std::vector<String> parametres;
  if (AEleve) parametres.push_back(AFichier);
  parametres.insert(parametres.end(), AParametres.begin(), AParametres.end());
  const int32_t code = processus.Demarrer(AEleve ? String(u"pkexec") : AFichier, parametres);
  if (code != 0) {
    if (ALeverErreur) LancementRefuse(AFichier, code);
    return false;
  }

  if (!AAttente) {
    if (processus.AttendreFin(ADelaiMs > 0 ? ADelaiMs : -1, ACodeSortie)) return true;
    processus.Tuer();
    ACodeSortie = KCodeSortieDelaiDepasse;
    return false;
  }

  TRef<TConditionAttenteFinProcessus> condition(Nouveau<TConditionAttenteFinProcessus>(processus, ADelaiMs));
  // The end of the program wakes the wait at once; the deadline is looked
  // at no later than it falls.
  TBoucle& boucle = TBoucle::DuThread();
  TBoucle::TIdentifiant veille = 0;
  if (processus.Pidfd() >= 0)
    veille = boucle.Surveiller(processus.Pidfd(), EPOLLIN, [&boucle, &veille, AAttente](uint32_t) {
      boucle.CesserSurveillance(veille);
      veille = 0;
      AAttente->Reveiller();
    });
  TFinDePortee cesser([&boucle, &veille] {
    if (veille) boucle.CesserSurveillance(veille);
  });
  AAttente->Attendre(condition.Get(), ADelaiMs > 0 ? std::min(ADelaiMs, 1000) : 1000);
  const TypeResultatAttenteFinProcessus resultat = condition->GetResultat();
  if (resultat.Abandonne) throw CreerExceptionArretApplication();
  ACodeSortie = resultat.CodeSortie;
  return !resultat.DelaiDepasse;
}

void OuvrirDansExplorateur(const String& AChemin) {
  namespace fs = std::filesystem;
  // The file manager shows a file's folder: there is no standard way to
  // have it select the file.
  String dossier = AChemin;
  if (!dossier.empty() && dossier.back() != u'/') {
    const size_t fin = dossier.rfind(u'/');
    dossier = fin == String::npos ? String() : dossier.substr(0, fin + 1);
  }
  while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
  std::error_code erreur;
  if (dossier.empty() || !fs::is_directory(fs::path(ChaineVersUtf8(dossier)), erreur))
    LancementRefuse(AChemin, ENOENT);
  if (!OuvrirCheminLocal(dossier)) LancementRefuse(AChemin, EACCES);
}

} // namespace Quorlin

/*
 * Keeps the process-wide debug options with the defaults they are compared to, and a store of
 * texts found again by number. The wrapper class ties the live record and its defaults to the
 * generic options code. The store is created at first use under one lock, guarded in use by
 * another, and freed by the finaliser, after which it refuses to be created again.
 */
#include "application/OptionsDebug.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/rtl/Exception.h"

#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace Quorlin {

// Starts from the field initialisers, so whatever is not set here keeps its release value, such as
// 180 for TimeoutResoluteurIntegre.
TypeOptionsDebug TypeOptionsDebug::JeuDebug() {
  TypeOptionsDebug o;
  o.NumeroCoursDansColonne = true;
  o.NumeroCoursDansBloc = true;
  o.NumeroCoursDansFicheCours = true;
  o.PageDebogageServiceWeb = true;
  o.NumeroOrdrePeriodeVisible = true;
  o.AvecEspaceMobileAppariteur = true;
  o.GenrationPourHebergementAvecMessage = true;
  o.DebugOngletNotation = true;
  o.InhiberChiffrementQCM = true;
  o.DebugAffichageSelectionCoursHint = true;
  o.DebugOngletEvaluationsEtudiants = true;
  o.DebugAbsencesRetardsDispenses = true;
  return o;
}

const TypeOptionsDebug& OptionsDebugParDefaut() {
  // Chosen once, from the library options as they stand then.
  static const TypeOptionsDebug defauts = OptionsLibrairies.debug ? TypeOptionsDebug::JeuDebug() : TypeOptionsDebug();
  return defauts;
}

// A copy: changing the live options leaves the defaults intact.
TypeOptionsDebug OptionsDebug = OptionsDebugParDefaut();

TOptionsWrapperDebug::TOptionsWrapperDebug()
    : TOptionsWrapperRecord(&OptionsDebug, OptionsDebugParDefaut(),
                            {{u"PageDebogageServiceWeb",
                              u"Active ou désactive la page de débogage du service web sous /debug"}}) {}

namespace OptionsDebugDetail {

struct TEtatTampon {
  std::mutex Verrou;
  std::map<uint32_t, String> Evaluations;
  uint32_t Compteur = 1;
};

std::mutex GVerrouCreationTampon;
// Freed by the finaliser only (no exit-time destructor that could run first).
TEtatTampon* GTampon = nullptr;
bool GTamponCree = false;

// GTamponCree stays true after the finaliser has cleared GTampon; that tells a destroyed buffer,
// which throws, from one not yet created.
TEtatTampon& Tampon() {
  std::lock_guard<std::mutex> v(GVerrouCreationTampon);
  if (GTampon) return *GTampon;
  if (GTamponCree) throw Exception(Res(RS_TamponEvaluationsDetruit));
  GTampon = new TEtatTampon();
  GTamponCree = true;
  InscrireClasseFinalisable(&TTamponEvaluationsDebogueur::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  return *GTampon;
}

} // namespace OptionsDebugDetail

using namespace OptionsDebugDetail;

uint32_t TTamponEvaluationsDebogueur::AjouterEvaluation(const String& AEvaluation) {
  // Called ahead of the empty test, so even an empty text throws once the buffer is destroyed.
  TEtatTampon& t = Tampon();
  if (AEvaluation.empty()) return 0;
  std::lock_guard<std::mutex> v(t.Verrou);
  const uint32_t cle = t.Compteur++;
  t.Evaluations[cle] = AEvaluation;
  return cle;
}

String TTamponEvaluationsDebogueur::GetEvaluation(uint32_t AIndice) {
  TEtatTampon& t = Tampon();
  if (AIndice == 0) return String();
  std::lock_guard<std::mutex> v(t.Verrou);
  auto it = t.Evaluations.find(AIndice);
  if (it == t.Evaluations.end()) throw EListError(u"Élément non trouvé : " + UIntToStr(AIndice));
  return it->second;
}

// Two for the outer quotes and one more per inner quote: "l'an" has 4 characters and gives 4 + 2 +
// 1 = 7. Key 0 gives 2.
int32_t TTamponEvaluationsDebogueur::TailleEvaluation(uint32_t AIndice) {
  const String texte = GetEvaluation(AIndice);
  size_t taille = texte.size() + 2;
  for (char16_t c : texte)
    if (c == u'\'') ++taille;
  return static_cast<int32_t>(taille);
}

void TTamponEvaluationsDebogueur::Finaliser() {
  std::lock_guard<std::mutex> v(GVerrouCreationTampon);
  delete std::exchange(GTampon, nullptr);
}

} // namespace Quorlin

/*
 * Holds the collaborators of a base's parameter object and publishes events about such objects.
 * Notifying and subscribing build their path with the same function, CheminNotificationParametre,
 * so a subscriber's path matches the one notified for the same class, operation and parameter
 * name. All these paths start with SegmentParametresBase, which lets the publisher switch the
 * whole branch off and on at once.
 */
#include "database/bases/ParametresBase.h"

#include "database/commands/I_BaseTrans.h"
#include "database/persistence/ChiffreurBase.h"

namespace Quorlin {

TParametresBase::TParametresBase() : TImplemente(false) {}

TParametresBase::~TParametresBase() = default;

void TParametresBase::DefinirPersistance(IPersistanceParametresBase* APersistance,
                                         IBaseTrans* AGestionnaireTransactions) {
  FPersistance = APersistance;
  FGestionnaireTransactions = AGestionnaireTransactions;
}

TRef<IBaseTrans> TParametresBase::GetGestionnaireTransactions() const { return FGestionnaireTransactions; }

void TParametresBase::DefinirChiffreur(IChiffreurBase* AChiffreur) { FChiffreur = AChiffreur; }

TRef<IChiffreurBase> TParametresBase::GetChiffreur() const { return FChiffreur; }

// From general to specific: the common segment, the object's class, the operation, the parameter.
// cNotifGenerique stops after the class and ignores ANomParametre, giving 2 segments; another
// operation gives 3, or 4 with a parameter name.
std::vector<String> CheminNotificationParametre(const TParametresBase& AParametreBase, TypeOperation AOperation,
                                                const String& ANomParametre) {
  std::vector<String> chemin{SegmentParametresBase, String(AParametreBase.ClassName())};
  if (AOperation == TypeOperation::cNotifGenerique) return chemin;
  // "cNotifApresModification" -> "ApresModification"
  chemin.push_back(NomOperation(AOperation).substr(6));
  if (!ANomParametre.empty()) chemin.push_back(ANomParametre);
  return chemin;
}

void TPublisherParametresBase::InhiberEvenementsBase() {
  TPublisherStd::InhiberEvenementsBase();
  const String chemin[] = {SegmentParametresBase};
  ActivationEvenement(chemin, false);
}

// Undoes InhiberEvenementsBase in reverse order: this branch first, then the inherited events.
void TPublisherParametresBase::DesinhiberEvenementsBase() {
  const String chemin[] = {SegmentParametresBase};
  ActivationEvenement(chemin, true);
  TPublisherStd::DesinhiberEvenementsBase();
}

void TPublisherParametresBase::NotifierParametreBase(TParametresBase* AParametreBase, TypeOperation AOperation,
                                                     const String& ANomParametre, void* AArg) {
  // Checked first because the path is built from a reference to the object, whose class name is
  // its second segment.
  if (!AParametreBase) throw EArgumentException(u"NotifierParametreBase : objet de paramètres nil");
  const std::vector<String> chemin = CheminNotificationParametre(*AParametreBase, AOperation, ANomParametre);
  Notifier(chemin, AArg);
}

bool TPublisherParametresBase::GestionAbonnementParametreBase(bool AAbonner, const TypeCallbackNotification& ACallback,
                                                              TParametresBase* AParametreBase,
                                                              const String& ANomParametre, TypeOperation AOperation) {
  if (!AParametreBase) throw EArgumentException(u"GestionAbonnementParametreBase : objet de paramètres nil");
  const std::vector<String> chemin = CheminNotificationParametre(*AParametreBase, AOperation, ANomParametre);
  if (!AAbonner) return Desabonner(ACallback, chemin);
  // The second argument is the index of the path's last segment, 3 for a path of 4; the path is
  // never empty, so it is at least 1.
  return Racine()->Ajouter(chemin, static_cast<int32_t>(chemin.size()) - 1, ACallback);
}

} // namespace Quorlin

#include "foundation/Publisher.h"
#include "foundation/FinDePortee.h"

#include <algorithm>

namespace Quorlin {

int32_t HashContenu(StringView ASegment) {
  const size_t l = ASegment.size();
  uint32_t h = static_cast<uint32_t>(l) << 24;
  if (l >= 1) h += ASegment[l - 1];
  if (l >= 2) h += static_cast<uint32_t>(ASegment[l - 2]) << 8;
  if (l >= 3) h += static_cast<uint32_t>(ASegment[l - 3]) << 16;
  return static_cast<int32_t>(h);
}

// ---------------------------------------------------------------------------
// TNoeudEvenement

TNoeudEvenement::TNoeudEvenement(TNoeudEvenement* AParent, const String& AContenu)
    : FContenu(AContenu), FParent(AParent), FNiveau(AParent ? AParent->FNiveau + 1 : 0),
      FHashContenu(HashContenu(AContenu)) {}

TNoeudEvenement* TNoeudEvenement::ChercherSuffixe(const String& ASegment) const {
  const int32_t h = HashContenu(ASegment);
  for (const auto& s : FSuffixes)
    if (s->FHashContenu == h && s->FContenu == ASegment) return s.get();
  return nullptr;
}

TNoeudEvenement* TNoeudEvenement::AjouterSuffixe(const String& ASegment) {
  FSuffixes.push_back(std::unique_ptr<TNoeudEvenement>(Nouveau<TNoeudEvenement>(this, ASegment)));
  return FSuffixes.back().get();
}

bool TNoeudEvenement::Ajouter(std::span<const String> AEvenement, int32_t AIndexDernier,
                              const TypeCallbackNotification& ACallback) {
  TNoeudEvenement* n = this;
  while (n->FNiveau <= AIndexDernier) {
    const String& segment = AEvenement[static_cast<size_t>(n->FNiveau)];
    TNoeudEvenement* s = n->ChercherSuffixe(segment);
    n = s ? s : n->AjouterSuffixe(segment);
  }
  if (std::find(n->FCallbacks.begin(), n->FCallbacks.end(), ACallback) != n->FCallbacks.end())
    return false;
  n->FCallbacks.push_back(ACallback);
  return true;
}

void TNoeudEvenement::AppliquerCallbacks(TPublisher* ASender, std::span<const String> AEvenement,
                                         int32_t AIndexDernier, void* AArg) {
  std::span<const String> dessous;
  if (FNiveau <= AIndexDernier + 1)
    dessous = AEvenement.subspan(static_cast<size_t>(FNiveau),
                                 static_cast<size_t>(AIndexDernier + 1 - FNiveau));
  // Subscriptions changed by a callback count from the next notification.
  const std::vector<TypeCallbackNotification> callbacks = FCallbacks;
  for (const TypeCallbackNotification& c : callbacks) c(ASender, dessous, AArg);
}

bool TNoeudEvenement::Inutile() const {
  return FParent && FNbDesactivations == 0 && FCallbacks.empty() && FSuffixes.empty();
}

void TNoeudEvenement::Cleanup() {
  TNoeudEvenement* n = this;
  while (n->Inutile()) {
    TNoeudEvenement* parent = n->FParent;
    auto& freres = parent->FSuffixes;
    freres.erase(std::find_if(freres.begin(), freres.end(),
                              [n](const auto& s) { return s.get() == n; }));
    n = parent;
  }
}

void TNoeudEvenement::CleanupArbre() {
  for (size_t i = FSuffixes.size(); i-- > 0;) {
    TNoeudEvenement* s = FSuffixes[i].get();
    s->CleanupArbre();
    if (s->Inutile()) FSuffixes.erase(FSuffixes.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// ---------------------------------------------------------------------------
// TPublisher

TPublisher::TPublisher() : FRacine(Nouveau<TNoeudEvenement>()) {}

TPublisher::~TPublisher() = default;

TNoeudEvenement* TPublisher::Trouver(std::span<const String> AEvenement,
                                     bool APourNotification) const {
  TNoeudEvenement* n = FRacine.get();
  for (;;) {
    if (APourNotification && n->FNbDesactivations > 0) return nullptr;
    if (static_cast<size_t>(n->FNiveau) == AEvenement.size()) return n;
    TNoeudEvenement* s = n->ChercherSuffixe(AEvenement[static_cast<size_t>(n->FNiveau)]);
    if (!s) return n;
    n = s;
  }
}

void TPublisher::Nettoyer(TNoeudEvenement* ANoeud) {
  if (FNotificationsEnCours > 0)
    FNettoyageDiffere = true;
  else
    ANoeud->Cleanup();
}

bool TPublisher::AbonnerATout(const TypeCallbackNotification& ACallback) {
  return FRacine->Ajouter({}, -1, ACallback);
}

bool TPublisher::Desabonner(const TypeCallbackNotification& ACallback,
                            std::span<const String> AEvenement) {
  TNoeudEvenement* n = Trouver(AEvenement, false);
  const auto fin = std::remove(n->FCallbacks.begin(), n->FCallbacks.end(), ACallback);
  if (fin == n->FCallbacks.end()) return false;
  n->FCallbacks.erase(fin, n->FCallbacks.end());
  Nettoyer(n);
  return true;
}

void TPublisher::Notifier(std::span<const String> AEvenement, void* AArg) {
  TNoeudEvenement* n = Trouver(AEvenement, true);
  if (!n) return;
  std::vector<TNoeudEvenement*> chaine;
  for (TNoeudEvenement* p = n; p; p = p->FParent) chaine.push_back(p);

  ++FNotificationsEnCours;
  TFinDePortee garde([this] {
    if (--FNotificationsEnCours == 0 && FNettoyageDiffere) {
      FNettoyageDiffere = false;
      FRacine->CleanupArbre();
    }
  });

  const int32_t dernier = static_cast<int32_t>(AEvenement.size()) - 1;
  for (TNoeudEvenement* p : chaine) p->AppliquerCallbacks(this, AEvenement, dernier, AArg);
}

void TPublisher::ActivationEvenement(std::span<const String> AEvenement, bool AVal) {
  TNoeudEvenement* n = Trouver(AEvenement, false);
  while (static_cast<size_t>(n->FNiveau) < AEvenement.size())
    n = n->AjouterSuffixe(AEvenement[static_cast<size_t>(n->FNiveau)]);
  n->FNbDesactivations += AVal ? -1 : 1;
  Nettoyer(n);
}

// ---------------------------------------------------------------------------
// TPublisherStd

namespace {
const String SegmentApi[] = {u"API"};
}

void TPublisherStd::InhiberEvenementsBase() { ActivationEvenement(SegmentApi, false); }

void TPublisherStd::DesinhiberEvenementsBase() { ActivationEvenement(SegmentApi, true); }

} // namespace Quorlin

#include "common/foundation/ServiceQuorlin.h"

#include "platform/rtl/Exception.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

namespace {

constexpr int KNbPriorites = 3;

using TServicesInscrits = std::vector<TRef<IServiceQuorlin>>;
// A list is never changed in place: a change puts a new list in its stead,
// so that a run goes on over the list it started with (and holds it, with
// every service in it) for the price of one reference.
using PServicesInscrits = std::shared_ptr<const TServicesInscrits>;

struct TEtatServices {
  // List number = trigger × 3 + priority; null for an empty list.
  std::array<PServicesInscrits, 6> Listes;
  bool ListesCreees = false;
  std::array<bool, 2> ArretEnCours{};
  bool BouclePrincipaleActive = false;
  TServicesApplication::TGestionException GestionException;
  // The last time each text was reported (steady clock, ms).
  std::map<String, int64_t> DerniersSignalements;
};

// Work that fails at every pass of the loop would fill the journal: the
// same exception is told once a minute.
constexpr int64_t KDelaiRepetitionSignalementMs = 60000;
constexpr size_t KNbMaxSignalementsRetenus = 64;

// Never destroyed: the program's late finalisation empties the lists, and it
// may run after the destructor of a static constructed later than it.
TEtatServices& Etat() {
  static TEtatServices& etat = *new TEtatServices;
  return etat;
}

PServicesInscrits& Liste(TypeDeclenchementServiceQuorlin D, int APriorite) {
  return Etat().Listes[static_cast<int>(D) * KNbPriorites + APriorite];
}

void CreerListesSiNecessaire() {
  TEtatServices& e = Etat();
  if (e.ListesCreees) return;
  InscrireClasseFinalisable(&TServicesApplication::Finaliser,
                            TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  for (auto& l : e.Listes) l.reset();
  e.ListesCreees = true;
}

TypeDeclenchementServiceQuorlin DeclenchementEffectif(TypeDeclenchementServiceQuorlin D) {
  if (D == TypeDeclenchementServiceQuorlin::dsiBouclePrincApp && !Etat().BouclePrincipaleActive)
    return TypeDeclenchementServiceQuorlin::dsiIdle;
  return D;
}

} // namespace

bool TServicesApplication::Ajouter(IServiceQuorlin* AService,
                                   TypeDeclenchementServiceQuorlin ADeclenchement,
                                   TypePrioriteServiceQuorlin APriorite, bool AActiverService) {
  if (Etat().ArretEnCours[static_cast<int>(ADeclenchement)])
    throw Exception(Res(RS_ArretApplication));
  ADeclenchement = DeclenchementEffectif(ADeclenchement);
  CreerListesSiNecessaire();
  // Hold the service while it leaves its old list.
  TRef<IServiceQuorlin> service(AService);
  bool deplace = Enlever(AService);
  PServicesInscrits& liste = Liste(ADeclenchement, static_cast<int>(APriorite));
  auto nouvelle = liste ? std::make_shared<TServicesInscrits>(*liste) : std::make_shared<TServicesInscrits>();
  nouvelle->push_back(service);
  liste = std::move(nouvelle);
  if (AActiverService) AService->SetActif(true);
  return !deplace;
}

bool TServicesApplication::Enlever(IServiceQuorlin* AService) {
  if (!Etat().ListesCreees) return false;
  bool trouve = false;
  for (auto d : {TypeDeclenchementServiceQuorlin::dsiBouclePrincApp, TypeDeclenchementServiceQuorlin::dsiIdle}) {
    for (int p = 0; p < KNbPriorites; ++p) {
      PServicesInscrits& l = Liste(d, p);
      if (!l) continue;
      auto it = std::find_if(l->begin(), l->end(), [&](const TRef<IServiceQuorlin>& s) { return s.Get() == AService; });
      if (it != l->end()) {
        // The old list (and the service in it) lives on in a run under way.
        PServicesInscrits ancienne = l;
        auto nouvelle = std::make_shared<TServicesInscrits>();
        nouvelle->reserve(ancienne->size() - 1);
        nouvelle->insert(nouvelle->end(), ancienne->begin(), it);
        nouvelle->insert(nouvelle->end(), std::next(it), ancienne->end());
        if (nouvelle->empty()) l.reset();
        else l = std::move(nouvelle);
        trouve = true;
        break;
      }
    }
  }
  return trouve;
}

bool TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin ADeclenchement) {
  ADeclenchement = DeclenchementEffectif(ADeclenchement);
  CreerListesSiNecessaire();
  bool resultat = true;
  for (int p = 0; p < KNbPriorites; ++p) {
    // Changes made to this list while it runs are seen at the next call only.
    const PServicesInscrits instantane = Liste(ADeclenchement, p);
    if (!instantane) continue;
    for (const auto& service : *instantane) {
      try {
        if (service->GetActif() && service->EntrerInvocation()) {
          bool fait;
          try {
            fait = service->Executer();
          } catch (...) {
            service->SortirInvocation();
            throw;
          }
          resultat = resultat && fait;
          service->SortirInvocation();
        }
      } catch (...) {
        // A failing service never stops the others, nor the program: what
        // it raised is journalled and it runs again at the next pass.
        SignalerExceptionCourante();
      }
    }
  }
  return resultat;
}

void TServicesApplication::Arreter(TypeDeclenchementServiceQuorlin ADeclenchement) {
  TEtatServices& e = Etat();
  e.ArretEnCours[static_cast<int>(ADeclenchement)] = true;
  if (!e.ListesCreees) return;
  for (int p = 0; p < KNbPriorites; ++p) {
    const PServicesInscrits liste = Liste(ADeclenchement, p);
    if (liste)
      for (const auto& s : *liste) s->SetActif(false);
    PServicesInscrits liberes;
    liberes.swap(Liste(ADeclenchement, p));
  }
}

bool TServicesApplication::GetArretEnCours(TypeDeclenchementServiceQuorlin ADeclenchement) {
  return Etat().ArretEnCours[static_cast<int>(ADeclenchement)];
}

bool TServicesApplication::GetBouclePrincipaleActive() { return Etat().BouclePrincipaleActive; }
void TServicesApplication::SetBouclePrincipaleActive(bool AActive) { Etat().BouclePrincipaleActive = AActive; }

void TServicesApplication::DefinirGestionException(TGestionException AGestion) {
  Etat().GestionException = std::move(AGestion);
}

void TServicesApplication::SignalerException(const Exception& AException) {
  // A copy: the handler may replace itself.
  const TGestionException gestion = Etat().GestionException;
  if (!gestion) return;
  try {
    const int64_t maintenant =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    std::map<String, int64_t>& derniers = Etat().DerniersSignalements;
    const String texte = String(AException.ClassName()) + u"\n" + AException.Message();
    if (auto it = derniers.find(texte); it != derniers.end() && maintenant - it->second < KDelaiRepetitionSignalementMs)
      return;
    if (derniers.size() >= KNbMaxSignalementsRetenus)
      std::erase_if(derniers, [&](const auto& d) { return maintenant - d.second >= KDelaiRepetitionSignalementMs; });
    if (derniers.size() < KNbMaxSignalementsRetenus) derniers[texte] = maintenant;
    gestion(AException);
  } catch (...) {
  }
}

void TServicesApplication::SignalerExceptionCourante() {
  try {
    throw;
  } catch (const Exception& e) {
    SignalerException(e);
  } catch (...) {
    try {
      SignalerException(*CopieExceptionCourante());
    } catch (...) {
      // Out of memory: nothing to say it with.
    }
  }
}

void TServicesApplication::Finaliser() {
  TEtatServices& e = Etat();
  std::array<PServicesInscrits, 6> liberes;
  liberes.swap(e.Listes);
  e.ListesCreees = false;
  e.DerniersSignalements.clear();
}

bool TServiceQuorlinNonReentrant::EntrerInvocation() {
  if (FNiveauInvocation != 0) return false;
  FNiveauInvocation = 1;
  return true;
}

bool TConditionAttenteBouclePrincipale::EstRemplie(bool, bool ATraitementsPermis) {
  if (!ATraitementsPermis) return false;
  return !TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiBouclePrincApp);
}

TRef<IConditionFinDAttente> CreerConditionAttenteBouclePrincipale() {
  return TRef<IConditionFinDAttente>(Nouveau<TConditionAttenteBouclePrincipale>());
}

} // namespace Quorlin

#include "console/foundation/ServiceQuorlin.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

namespace Quorlin {

namespace {

constexpr int KNbPriorites = 3;

struct TEtatServices {
  // List number = trigger × 3 + priority.
  std::array<std::vector<TRef<IServiceQuorlin>>, 6> Listes;
  bool ListesCreees = false;
  std::array<bool, 2> ArretEnCours{};
  bool BouclePrincipaleActive = false;
};

// Never destroyed: the program's late finalisation empties the lists, and it
// may run after the destructor of a static constructed later than it.
TEtatServices& Etat() {
  static TEtatServices& etat = *new TEtatServices;
  return etat;
}

std::vector<TRef<IServiceQuorlin>>& Liste(TypeDeclenchementServiceQuorlin D, int APriorite) {
  return Etat().Listes[static_cast<int>(D) * KNbPriorites + APriorite];
}

void CreerListesSiNecessaire() {
  TEtatServices& e = Etat();
  if (e.ListesCreees) return;
  InscrireClasseFinalisable(&TServicesApplication::Finaliser,
                            TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  for (auto& l : e.Listes) l.clear();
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
  Liste(ADeclenchement, static_cast<int>(APriorite)).push_back(service);
  if (AActiverService) AService->SetActif(true);
  return !deplace;
}

bool TServicesApplication::Enlever(IServiceQuorlin* AService) {
  if (!Etat().ListesCreees) return false;
  bool trouve = false;
  for (auto d : {TypeDeclenchementServiceQuorlin::dsiBouclePrincApp, TypeDeclenchementServiceQuorlin::dsiIdle}) {
    for (int p = 0; p < KNbPriorites; ++p) {
      auto& l = Liste(d, p);
      auto it = std::find_if(l.begin(), l.end(), [&](const TRef<IServiceQuorlin>& s) { return s.Get() == AService; });
      if (it != l.end()) {
        TRef<IServiceQuorlin> garde = std::move(*it);
        l.erase(it);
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
    auto& liste = Liste(ADeclenchement, p);
    if (liste.empty()) continue;
    // Changes made to this list while it runs are seen at the next call only.
    // The copy stays on the stack for the usual few services.
    std::byte memoire[256];
    std::pmr::monotonic_buffer_resource ressource(memoire, sizeof memoire);
    std::pmr::vector<TRef<IServiceQuorlin>> instantane(liste.begin(), liste.end(), &ressource);
    for (const auto& service : instantane) {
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
      } catch (const Exception&) {
        // A failing service never stops the others.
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
    auto& l = Liste(ADeclenchement, p);
    for (const auto& s : l) s->SetActif(false);
    std::vector<TRef<IServiceQuorlin>> liberes;
    liberes.swap(l);
  }
}

bool TServicesApplication::GetArretEnCours(TypeDeclenchementServiceQuorlin ADeclenchement) {
  return Etat().ArretEnCours[static_cast<int>(ADeclenchement)];
}

bool TServicesApplication::GetBouclePrincipaleActive() { return Etat().BouclePrincipaleActive; }
void TServicesApplication::SetBouclePrincipaleActive(bool AActive) { Etat().BouclePrincipaleActive = AActive; }

void TServicesApplication::Finaliser() {
  TEtatServices& e = Etat();
  std::array<std::vector<TRef<IServiceQuorlin>>, 6> liberes;
  liberes.swap(e.Listes);
  e.ListesCreees = false;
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

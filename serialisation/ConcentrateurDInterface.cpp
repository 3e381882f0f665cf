#include "serialisation/ConcentrateurDInterface.h"

#include "foundation/Temps.h"

#include <unordered_map>

namespace Quorlin {

namespace {

struct TRegistreInterfaces {
  std::mutex Verrou;
  std::unordered_map<TGUID, TInterfaceCompilee> Interfaces;
};

TRegistreInterfaces& Registre() {
  static TRegistreInterfaces registre;
  return registre;
}

std::mutex GVerrouSingleton;
TInjecteurCode* GInjecteur = nullptr;
bool GFinalise = false;

} // namespace

void InscrireInterfaceCompilee(const TInterfaceCompilee& AInterface) {
  TRegistreInterfaces& r = Registre();
  std::lock_guard verrou(r.Verrou);
  r.Interfaces[AInterface.Guid] = AInterface;
}

const TInterfaceCompilee* InterfaceCompilee(const TGUID& AGuid) {
  TRegistreInterfaces& r = Registre();
  std::lock_guard verrou(r.Verrou);
  auto it = r.Interfaces.find(AGuid);
  return it == r.Interfaces.end() ? nullptr : &it->second;
}

int32_t TInterfaceConcentree::Appeler(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  if (!FConcentrateur) throw Exception(Res(RS_AccesVTableLiberee));
  return FConcentrateur->Invoquer(AIndice, AAppel);
}

// ---------------------------------------------------------------------------

TypeTableauARecycler TypeTableauARecycler::Create(TInterfaceConcentree* ATableau, int64_t ATickcountMax,
                                                  const TInterfaceCompilee* AType) {
  return {ATableau, ATickcountMax, AType};
}

TInjecteurCode::~TInjecteurCode() {
  for (auto& t : FTableauxARecycler) delete t.Tableau;
  FTableauxARecycler.clear();
}

void TInjecteurCode::Purger(int64_t AMaintenant) {
  for (size_t i = FTableauxARecycler.size(); i-- > 0;) {
    if (FTableauxARecycler[i].TickcountMax >= AMaintenant) continue;
    delete FTableauxARecycler[i].Tableau;
    FTableauxARecycler.erase(FTableauxARecycler.begin() + static_cast<ptrdiff_t>(i));
  }
}

TInterfaceConcentree* TInjecteurCode::AllouerMemoire(const TInterfaceCompilee& AType) {
  std::lock_guard verrou(FVerrou);
  TInterfaceConcentree* r = nullptr;
  for (size_t i = 0; i < FTableauxARecycler.size(); ++i)
    if (FTableauxARecycler[i].Type->Guid == AType.Guid) {
      r = FTableauxARecycler[i].Tableau;
      FTableauxARecycler.erase(FTableauxARecycler.begin() + static_cast<ptrdiff_t>(i));
      break;
    }
  Purger(TickCountMs());
  return r ? r : AType.Fabrique();
}

void TInjecteurCode::LibererMemoire(TInterfaceConcentree* ATableau, const TInterfaceCompilee& AType) {
  std::lock_guard verrou(FVerrou);
  int64_t maintenant = TickCountMs();
  Purger(maintenant);
  FTableauxARecycler.push_back(TypeTableauARecycler::Create(ATableau, maintenant + DelaiRecyclageMs, &AType));
}

size_t TInjecteurCode::NombreEnAttente() {
  std::lock_guard verrou(FVerrou);
  return FTableauxARecycler.size();
}

TInterfaceConcentree* TSingletonInjecteurCode::AllouerMemoire(const TInterfaceCompilee& AType) {
  TInjecteurCode* injecteur;
  {
    std::lock_guard verrou(GVerrouSingleton);
    if (!GInjecteur) {
      InscrireClasseFinalisable(&TSingletonInjecteurCode::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
      GInjecteur = new TInjecteurCode();
      GFinalise = false;
    }
    injecteur = GInjecteur;
  }
  return injecteur->AllouerMemoire(AType);
}

void TSingletonInjecteurCode::LibererMemoire(TInterfaceConcentree* ATableau, const TInterfaceCompilee& AType) {
  TInjecteurCode* injecteur;
  {
    std::lock_guard verrou(GVerrouSingleton);
    injecteur = GInjecteur;
  }
  // Once finalised, nothing keeps the object: a late call would find freed
  // memory either way, as with the original heap gone.
  if (injecteur) injecteur->LibererMemoire(ATableau, AType);
  else delete ATableau;
}

TInjecteurCode* TSingletonInjecteurCode::Injecteur() {
  std::lock_guard verrou(GVerrouSingleton);
  return GInjecteur;
}

void TSingletonInjecteurCode::Finaliser() {
  TInjecteurCode* injecteur;
  {
    std::lock_guard verrou(GVerrouSingleton);
    injecteur = GInjecteur;
    GInjecteur = nullptr;
    GFinalise = true;
  }
  delete injecteur;
}

// ---------------------------------------------------------------------------

TConcentrateurDInterface::TConcentrateurDInterface(bool ALibererSurDernierRelache)
    : TObjetInterfacable(ALibererSurDernierRelache) {}

TConcentrateurDInterface::~TConcentrateurDInterface() {
  if (FTableMethodes) {
    FTableMethodes->FConcentrateur = nullptr;
    TSingletonInjecteurCode::LibererMemoire(FTableMethodes, *FType);
    FTableMethodes = nullptr;
  }
}

void TConcentrateurDInterface::Initialiser(IInfoServiceInvocable* ADescription) {
  const TInterfaceCompilee* type = ADescription ? InterfaceCompilee(ADescription->GetGuidService()) : nullptr;
  if (!type)
    throw Exception(Res(RS_InterfaceNonDeclaree_S),
                    {ADescription ? ADescription->GetGuidService().EnChaine() : String(u"nil")});
  if (FTableMethodes) {
    FTableMethodes->FConcentrateur = nullptr;
    TSingletonInjecteurCode::LibererMemoire(FTableMethodes, *FType);
    FTableMethodes = nullptr;
  }
  FDescription = ADescription;
  FType = type;
  FTableMethodes = TSingletonInjecteurCode::AllouerMemoire(*type);
  FTableMethodes->FConcentrateur = this;
}

TRef<IInterface> TConcentrateurDInterface::GetInterfaceConcentree() {
  return FTableMethodes ? TRef<IInterface>(FTableMethodes->Interface()) : TRef<IInterface>();
}

bool TConcentrateurDInterface::ObtenirInterface(const TGUID& AIID, void** AObjet) {
  if (TObjetInterfacable::ObtenirInterface(AIID, AObjet)) return true;
  if (!FDescription || !FTableMethodes || AIID != FDescription->GetGuidService()) return false;
  IInterface* i = FTableMethodes->Interface();
  i->_AddRef();
  *AObjet = i;
  return true;
}

int32_t TConcentrateurDInterface::Invoquer(int32_t AIndice, const TypeEnregistrementAppel& AAppel) {
  switch (AIndice) {
    case 0: {
      int32_t r = QueryInterface(*static_cast<const TGUID*>(AAppel.Argument(0)),
                                 *static_cast<void***>(AAppel.Argument(1)));
      *static_cast<int32_t*>(AAppel.Resultat()) = r;
      return 24;
    }
    case 1:
      *static_cast<int32_t*>(AAppel.Resultat()) = _AddRef();
      return 8;
    case 2: {
      int32_t* resultat = static_cast<int32_t*>(AAppel.Resultat());
      *resultat = _Release();  // may free this object: nothing after
      return 8;
    }
    default:
      return 0;
  }
}

int32_t TConcentrateurDInterface::RelayerAppel(IInterface* ACible, int32_t AIndice,
                                               const TypeEnregistrementAppel& AAppel) {
  if (!FType || !FDescription) throw Exception(Res(RS_InterfaceNonDeclaree_S), {String(u"nil")});
  // The dispatcher needs the described interface itself, not any interface
  // of the object.
  TRef<IInterface> cible;
  void* p = nullptr;
  if (!ACible || ACible->QueryInterface(FType->Guid, &p) != S_OK) throw EIntfCastError(Res(RS_InfoService_InterfaceNonSupportee));
  cible = TRef<IInterface>::Adopter(static_cast<IInterface*>(p));
  return FType->Dispatcheur(cible.Get(), AIndice, AAppel);
}

TRef<IInfoServiceInvocable> LireDescriptionServiceRecue(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat,
                                                        bool* AConforme) {
  auto* recue = Nouveau<TInfoServiceInvocable>(0);
  TRef<IInfoServiceInvocable> info(recue);
  AFormat->Deserialiser(info.Get(), AFormateur);
  if (AConforme) *AConforme = true;
  if (const TInterfaceCompilee* locale = InterfaceCompilee(recue->GetGuidService()))
    if (locale->NouvelleDescription) {
      TRef<IInfoServiceInvocable> description(locale->NouvelleDescription());
      if (!AConforme) {
        recue->AdopterTypesDe(description.Get());
      } else {
        try {
          recue->AdopterTypesDe(description.Get());
        } catch (const Exception&) {
          *AConforme = false;
        }
      }
    }
  return info;
}

} // namespace Quorlin

#include "serialisation/MetaInfo.h"

namespace Quorlin {

IInterface* InterfaceDeObjet(TObjet* AObjet) {
  if (!AObjet) return nullptr;
  if (auto* o = dynamic_cast<TObjetInterfacable*>(AObjet)) return o->CommeInterface();
  if (auto* o = dynamic_cast<TAvecInterface*>(AObjet)) return o->CommeInterface();
  // Unambiguous IInterface base (a class implementing one interface).
  return dynamic_cast<IInterface*>(AObjet);
}

String CleMetaInfo(StringView ANom) { return AnsiUpperCase(ANom); }

// --- TMetaInfo ---------------------------------------------------------------

TMetaInfo::TMetaInfo(const TGUID& AGuid, bool AGuidConnu, String ANom)
    : TImplemente(true), FGuid(AGuid), FGuidConnu(AGuidConnu), FNom(std::move(ANom)) {}

TRef<IMetaInfoClasse> TMetaInfo::GetMetaInfoClasse() {
  return TSingletonMetaInfo::GetMetaInfoClasse(&ClasseDe());
}

TMetaInfoClasse::TMetaInfoClasse(const TClasse* AClasse, TRef<IMetaInfoClasse> AMetaInfoParent)
    : TImplemente(TGUID{}, false, CleMetaInfo(AClasse->ClassName())),
      FClasse(AClasse),
      FMetaInfoParent(std::move(AMetaInfoParent)) {}

// --- TListeMetaInfo ----------------------------------------------------------

TListeMetaInfo::TListeMetaInfo() = default;

TListeMetaInfo::~TListeMetaInfo() {
  // Entries may refer to each other (a class entry holds its parent's); the
  // maps go first, then the entries die with their last reference.
  FAssocGuidInterface.clear();
  FAssocStringInterface.clear();
}

std::vector<TRef<IMetaInfo>>& TListeMetaInfo::ListePourNom(const String& ACle) {
  auto& liste = FAssocStringInterface[ACle];
  if (!liste) liste = std::make_unique<std::vector<TRef<IMetaInfo>>>();
  return *liste;
}

TRef<IMetaInfo> TListeMetaInfo::GetMetaInfo(const TGUID& AGuid, const String& ANom,
                                            const std::vector<String>& AAutresNoms) {
  auto it = FAssocGuidInterface.find(AGuid);
  if (it != FAssocGuidInterface.end()) return it->second;
  TRef<IMetaInfo> meta(static_cast<IMetaInfo*>(Nouveau<TMetaInfo>(AGuid, true, ANom)));
  FAssocGuidInterface.emplace(AGuid, meta);
  ListePourNom(CleMetaInfo(ANom)).push_back(meta);
  for (const String& nom : AAutresNoms) ListePourNom(CleMetaInfo(nom)).push_back(meta);
  return meta;
}

TRef<IMetaInfoClasse> TListeMetaInfo::GetMetaInfoClasse(const TClasse* AClasse) {
  if (!AClasse) return nullptr;
  String cle = CleMetaInfo(AClasse->ClassName());
  for (const auto& m : ListePourNom(cle))
    if (auto mc = Supports<IMetaInfoClasse>(m); mc && mc->GetClasse() == AClasse) return mc;
  TRef<IMetaInfoClasse> parent = GetMetaInfoClasse(AClasse->ClassParent());
  TRef<IMetaInfoClasse> meta(static_cast<IMetaInfoClasse*>(Nouveau<TMetaInfoClasse>(AClasse, parent)));
  // The parent's creation may have added to the same list (a class named as
  // its ancestor): take the list again.
  ListePourNom(cle).push_back(TRef<IMetaInfo>(meta));
  return meta;
}

TRef<IMetaInfo> TListeMetaInfo::GetMetaInfoParNom(StringView ANom) {
  const auto& liste = ListePourNom(CleMetaInfo(ANom));
  return liste.size() == 1 ? liste.front() : nullptr;
}

// --- TSingletonMetaInfo ------------------------------------------------------

namespace {
TListeMetaInfo* GListe = nullptr;
std::recursive_mutex* GSectionCritique = nullptr;
// The class entries already found in the list, by class: an entry, once in
// its name's list, is the first of its class there for good (entries are
// only ever appended), so the answer never changes.  Spares the upper-cased
// name and the search at every object written.  Its own lock is held for the
// map alone, never around a call.
struct TClassesConnues {
  std::mutex Verrou;
  std::unordered_map<const TClasse*, TRef<IMetaInfoClasse>> Entrees;
};
TClassesConnues* GClassesConnues = nullptr;

void CreerRegistre() {
  if (GListe) return;
  GSectionCritique = new std::recursive_mutex;
  GListe = new TListeMetaInfo;
  GClassesConnues = new TClassesConnues;
  InscrireClasseFinalisable(&TSingletonMetaInfo::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
}
} // namespace

TListeMetaInfo* TSingletonMetaInfo::Liste() {
  CreerRegistre();
  return GListe;
}

TRef<IMetaInfo> TSingletonMetaInfo::GetMetaInfo(const TGUID& AGuid, const String& ANom,
                                                const std::vector<String>& AAutresNoms) {
  return Liste()->GetMetaInfo(AGuid, ANom, AAutresNoms);
}

TRef<IMetaInfoClasse> TSingletonMetaInfo::GetMetaInfoClasse(const TClasse* AClasse) {
  TListeMetaInfo* liste = Liste();
  {
    std::lock_guard<std::mutex> verrou(GClassesConnues->Verrou);
    auto it = GClassesConnues->Entrees.find(AClasse);
    if (it != GClassesConnues->Entrees.end()) return it->second;
  }
  TRef<IMetaInfoClasse> meta = liste->GetMetaInfoClasse(AClasse);
  if (meta) {
    std::lock_guard<std::mutex> verrou(GClassesConnues->Verrou);
    GClassesConnues->Entrees.emplace(AClasse, meta);
  }
  return meta;
}

TRef<IMetaInfo> TSingletonMetaInfo::GetMetaInfoParNom(StringView ANom) {
  return Liste()->GetMetaInfoParNom(ANom);
}

void TSingletonMetaInfo::EntrerSectionCritique() {
  CreerRegistre();
  GSectionCritique->lock();
}

void TSingletonMetaInfo::SortirSectionCritique() {
  if (GSectionCritique) GSectionCritique->unlock();
}

void TSingletonMetaInfo::Finaliser() {
  delete GClassesConnues;
  GClassesConnues = nullptr;
  delete GSectionCritique;
  GSectionCritique = nullptr;
  delete GListe;
  GListe = nullptr;
}

// --- TCustomInstanciateur ----------------------------------------------------

TCustomInstanciateur::TCustomInstanciateur(const TClasse* AClasse) : TImplemente(true), FClasse(AClasse) {}

TRef<IInterface> TCustomInstanciateur::CreerInterface() {
  TObjet* objet = CreerObjet();
  if (!objet) return nullptr;
  IInterface* i = InterfaceDeObjet(objet);
  if (!i) {
    LibererObjet(objet);
    return nullptr;
  }
  return TRef<IInterface>(i);
}

} // namespace Quorlin

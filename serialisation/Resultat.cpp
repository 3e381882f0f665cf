#include "serialisation/Resultat.h"

#include "serialisation/Formatter.h"

namespace Quorlin {

namespace {

// Reading state of the result tree being read by this thread: the formatter
// reads sub-results through nested calls of Deserialiser.
struct TLectureEnCours {
  int32_t Profondeur = 0;
  int64_t NbLus = 0;
};
thread_local TLectureEnCours GLecture;

class TNiveauLecture {
public:
  TNiveauLecture() {
    if (GLecture.Profondeur == 0) GLecture.NbLus = 0;
    if (GLecture.Profondeur >= TResultat::ProfondeurMaxLecture)
      throw EReadError(Res(RS_ResultatTropProfond_D), {TResultat::ProfondeurMaxLecture});
    ++GLecture.Profondeur;
  }
  ~TNiveauLecture() { --GLecture.Profondeur; }
  TNiveauLecture(const TNiveauLecture&) = delete;
  TNiveauLecture& operator=(const TNiveauLecture&) = delete;
};

// An object read from a stream as a result; nil for an object of another
// kind, which is dropped.  Read as an interface from the start: results free
// themselves on their last release, which may come while they are read.
TRef<IResultat> LireResultat(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TRef<IInterface> objet = AFormateur->LireInterface(AFormat);
  if (!objet) return nullptr;
  if (TRef<IResultat> resultat = Supports<IResultat>(objet)) return resultat;
  // Objects whose interfaces are not counted (the serialisable exceptions)
  // belong to their reader; the counted ones go as their class decides.
  TObjet* autre = dynamic_cast<TObjet*>(objet.Get());
  objet = nullptr;
  if (autre && !dynamic_cast<TObjetInterfacable*>(autre)) LibererObjet(autre);
  return nullptr;
}

constexpr const char16_t* ElementNbSousResultats = u"NbSousResultats";

} // namespace

// --- TResultat ---------------------------------------------------------------------

TResultat::TResultat(bool) : TImplemente(true) {}

TResultat::~TResultat() = default;

String TResultat::GetMessage() { return String(); }
bool TResultat::EstErreur() { return false; }
bool TResultat::EstAnnulation() { return false; }
int32_t TResultat::NbSousResultats() { return static_cast<int32_t>(FSousResultats.size()); }
TTableauResultats TResultat::SousResultats() { return FSousResultats; }

int64_t TResultat::NbDescendants() {
  int64_t n = 0;
  for (const TRef<IResultat>& r : FSousResultats) {
    ++n;
    // Results of another implementation give their count through the interface.
    auto* t = dynamic_cast<TResultat*>(r.Get());
    n += t ? t->NbDescendants() : static_cast<int64_t>(r->TousLesResultats().size());
  }
  return n;
}

void TResultat::AjouterDescendants(TTableauResultats& AListe) {
  for (const TRef<IResultat>& r : FSousResultats) {
    AListe.push_back(r);
    if (auto* t = dynamic_cast<TResultat*>(r.Get())) {
      t->AjouterDescendants(AListe);
    } else {
      TTableauResultats descendants = r->TousLesResultats();
      AListe.insert(AListe.end(), descendants.begin(), descendants.end());
    }
  }
}

TTableauResultats TResultat::TousLesResultats() {
  TTableauResultats liste;
  liste.reserve(static_cast<size_t>(NbDescendants()));
  AjouterDescendants(liste);
  return liste;
}

TRef<IResultat> TResultat::CommeResultat() {
  // Subclasses that add an interface deriving from IResultat hold a second
  // IResultat: always hand out the one that a query gives, so that the same
  // result is always the same pointer.
  return Supports<IResultat>(CommeInterface());
}

std::unique_ptr<Exception> TResultat::CreerException() {
  TRef<IResultat> moi = CommeResultat();
  if (EstAnnulation()) return std::make_unique<EResultatAnnulation>(moi.Get());
  return std::make_unique<EResultat>(moi.Get());
}

void TResultat::AjouterSousResultat(IResultat* AResultat) {
  if (AResultat) FSousResultats.emplace_back(AResultat);
}

void TResultat::AjouterDans(IResultat* AParent) {
  if (AParent) AParent->AjouterSousResultat(CommeResultat().Get());
}

void TResultat::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Serialiser(AFormateur, AFormat);
  // The element writes nothing in the binary form; in the text forms it
  // keeps the count apart from a text that a subclass writes next (an
  // error's message), which would otherwise read back as one value.
  AFormateur->EcrireDebutElement(ElementNbSousResultats);
  AFormateur->EcrireInteger(static_cast<int32_t>(FSousResultats.size()));
  AFormateur->EcrireFinElement();
  for (const TRef<IResultat>& r : FSousResultats) AFormateur->EcrireObjet(r.Get(), AFormat);
}

void TResultat::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TObjetSerialisable::Deserialiser(AFormateur, AFormat);
  TNiveauLecture niveau;
  AFormateur->LireDebutElement(ElementNbSousResultats);
  int32_t n = AFormateur->LireInteger();
  AFormateur->LireFinElement();
  if (n > 0 && GLecture.NbLus + n > NbMaxResultatsLus)
    throw EReadError(Res(RS_TropDeSousResultats_D), {NbMaxResultatsLus});
  for (int32_t i = 0; i < n; ++i) {
    ++GLecture.NbLus;
    if (TRef<IResultat> r = LireResultat(AFormateur, AFormat)) FSousResultats.push_back(std::move(r));
  }
}

String TResultatAvecTitre::GetTitre() { return String(); }

// --- EResultat -----------------------------------------------------------------------

EResultat::EResultat(IResultat* AResultat) : EExceptionSerialisable(String()), FResultat(AResultat) {
  if (FResultat) SetMessage(FResultat->GetMessage());
}

int32_t EResultat::QueryInterface(const TGUID& AIID, void** AObjet) {
  if (AIID == IExceptionAvecResultat::IID) {
    *AObjet = static_cast<IExceptionAvecResultat*>(this);
    return S_OK;
  }
  return EExceptionSerialisable::QueryInterface(AIID, AObjet);
}

void EResultat::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireObjet(FResultat.Get(), AFormat);
}

void EResultat::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  EExceptionSerialisable::Deserialiser(AFormateur, AFormat);
  FResultat = LireResultat(AFormateur, AFormat);
  if (FResultat) SetMessage(FResultat->GetMessage());
}

void EResultat::DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo) const {
  if (!AMetaInfo) return;
  auto* instanciateur = Nouveau<TInstanciateurEResultat>(&ClasseDe());
  // Refused when one is already attached: the local reference frees it then.
  TRef<IInterface> garde(instanciateur->CommeInterface());
  AMetaInfo->AjouterExtension(IInstanciateur::IID, instanciateur);
}

TObjet* TInstanciateurEResultat::CreerObjet() {
  std::unique_ptr<TObjet> objet(FClasse ? FClasse->Creer() : nullptr);
  if (!dynamic_cast<EResultat*>(objet.get())) return nullptr;
  return objet.release();
}

TRef<IResultat> ResultatDeException(const std::exception& AException) {
  auto* avecInterface = dynamic_cast<const TAvecInterface*>(&AException);
  if (!avecInterface) return nullptr;
  IInterface* i = const_cast<TAvecInterface*>(avecInterface)->CommeInterface();
  TRef<IExceptionAvecResultat> e = Supports<IExceptionAvecResultat>(i);
  return e ? e->GetResultat() : nullptr;
}

// A peer can re-create these by name from a stream.
namespace {
const bool GResultatsDeclares = [] {
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultat>();
  EExceptionSerialisable::DeclarerMetaInfoClasse<EResultatAnnulation>();
  return true;
}();
} // namespace

} // namespace Quorlin

#include "foundation/SauvegardeurProprietes.h"

#include "foundation/GestionIcu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace Quorlin {

namespace {

// Splits at the first "."; a path that begins with one is malformed.
void DecouperChemin(StringView AChemin, StringView& ANom, StringView& AReste) {
  size_t p = AChemin.find(u'.');
  if (p == 0)
    throw EExceptionProprietePathInvalide(Res(RS_SeparateurMalPlace_SS), {u".", AChemin});
  if (p == StringView::npos) {
    ANom = AChemin;
    AReste = StringView();
  } else {
    ANom = AChemin.substr(0, p);
    AReste = AChemin.substr(p + 1);
  }
}

[[noreturn]] void ErreurType(TypeTypeProp AAttendu, TypeTypeProp ATrouve) {
  throw EExceptionProprieteTypeMismatch(Res(RS_TypeMismatch_DD),
                                        {static_cast<int32_t>(AAttendu), static_cast<int32_t>(ATrouve)});
}

} // namespace

int32_t ComparerNomsProprietes(StringView A, StringView B) {
  return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE);
}

// --- TypeValeurProp

TypeValeurProp::TypeValeurProp(StringView A) : TypeValeurProp() {
  TypeProp = TypeTypeProp::tvString;
  VString = U8(A);
}

void TypeValeurProp::VerifierType(TypeTypeProp AAttendu) const {
  if (TypeProp != AAttendu) ErreurType(AAttendu, TypeProp);
}

int32_t TypeValeurProp::EnInteger() const { VerifierType(TypeTypeProp::tvInteger); return VInteger; }
uint32_t TypeValeurProp::EnCardinal() const { VerifierType(TypeTypeProp::tvCardinal); return VCardinal; }
int64_t TypeValeurProp::EnInt64() const { VerifierType(TypeTypeProp::tvInt64); return VInt64; }
double TypeValeurProp::EnDouble() const { VerifierType(TypeTypeProp::tvDouble); return VDouble; }
TDateTime TypeValeurProp::EnDateTime() const { VerifierType(TypeTypeProp::tvTDateTime); return VTDateTime; }
String TypeValeurProp::EnString() const { VerifierType(TypeTypeProp::tvString); return U(VString); }
bool TypeValeurProp::EnBoolean() const { VerifierType(TypeTypeProp::tvBoolean); return VBoolean != 0; }
TProprietes* TypeValeurProp::EnProprietes() const { VerifierType(TypeTypeProp::tvProprietes); return VProprietes; }
TypeByteSet TypeValeurProp::EnSet() const { VerifierType(TypeTypeProp::tvSet); return VSet; }

void TypeValeurProp::Finaliser() {
  if (TypeProp == TypeTypeProp::tvProprietes) {
    delete VProprietes;
    VProprietes = nullptr;
  } else if (TypeProp == TypeTypeProp::tvBlob) {
    delete[] VBuffer;
    VBuffer = nullptr;
    VTaille = 0;
  }
}

bool operator==(const TypeValeurProp& A, const TypeValeurProp& B) {
  if (A.TypeProp != B.TypeProp) return false;
  switch (A.TypeProp) {
    case TypeTypeProp::tvInteger:
    case TypeTypeProp::tvCardinal: return A.VCardinal == B.VCardinal;
    case TypeTypeProp::tvInt64: return A.VInt64 == B.VInt64;
    case TypeTypeProp::tvProprietes: return A.VProprietes == B.VProprietes;
    case TypeTypeProp::tvDouble: {
      double tolerance = std::max(std::min(std::fabs(A.VDouble), std::fabs(B.VDouble)) * 1e-12, 1e-12);
      return std::fabs(A.VDouble - B.VDouble) <= tolerance;
    }
    case TypeTypeProp::tvString: return ComparerChainesUtilisateur(U(A.VString), U(B.VString), 0) == 0;
    case TypeTypeProp::tvBoolean: return A.VBoolean == B.VBoolean;
    case TypeTypeProp::tvSet: return A.VSet == B.VSet;
    case TypeTypeProp::tvBlob:
      return A.VTaille == B.VTaille &&
             (A.VTaille <= 0 || std::memcmp(A.VBuffer, B.VBuffer, static_cast<size_t>(A.VTaille)) == 0);
    case TypeTypeProp::tvTDateTime: return A.VTDateTime == B.VTDateTime;
  }
  return false;
}

// --- TValeurProp

TValeurProp::TValeurProp(const TypeValeurProp& AVal) : FValeur(AVal) {
  if (AVal.SeraFinalise && AVal.TypeProp == TypeTypeProp::tvBlob) {
    FValeur.VBuffer = nullptr;
    if (AVal.VTaille > 0 && AVal.VBuffer) {
      FValeur.VBuffer = new uint8_t[AVal.VTaille];
      std::memcpy(FValeur.VBuffer, AVal.VBuffer, static_cast<size_t>(AVal.VTaille));
    } else {
      FValeur.VTaille = 0;
    }
  } else if (AVal.SeraFinalise && AVal.TypeProp == TypeTypeProp::tvProprietes) {
    // A view of a live sub-tree: copied, so that it never has two owners.
    FValeur.VProprietes = AVal.VProprietes ? AVal.VProprietes->Cloner().release() : nullptr;
  }
  FValeur.SeraFinalise = true;
}

std::unique_ptr<TValeurProp> TValeurProp::CreateSet(int32_t ATaille, const void* ASet) {
  std::unique_ptr<TValeurProp> r(new TValeurProp());
  r->FValeur.TypeProp = TypeTypeProp::tvSet;
  r->FValeur.SeraFinalise = true;
  r->FValeur.VSet.fill(0);
  if (ATaille > 0) std::memcpy(r->FValeur.VSet.data(), ASet, std::min<size_t>(ATaille, 32));
  return r;
}

std::unique_ptr<TValeurProp> TValeurProp::CreateBlob(const void* ABuffer, int32_t ATaille) {
  std::unique_ptr<TValeurProp> r = CreateBlobVide();
  if (ATaille > 0) {
    r->FValeur.VBuffer = new uint8_t[ATaille];
    std::memcpy(r->FValeur.VBuffer, ABuffer, static_cast<size_t>(ATaille));
    r->FValeur.VTaille = ATaille;
  }
  return r;
}

std::unique_ptr<TValeurProp> TValeurProp::CreateBlobVide() {
  std::unique_ptr<TValeurProp> r(new TValeurProp());
  r->FValeur.TypeProp = TypeTypeProp::tvBlob;
  r->FValeur.SeraFinalise = true;
  r->FValeur.VBuffer = nullptr;
  r->FValeur.VTaille = 0;
  return r;
}

// --- TProprietes

void TProprietes::Vider() {
  // Entries go before the table entries that name them.
  auto props = std::move(FProps);
  FProps.clear();
}

int32_t TProprietes::Chercher(StringView ANom) const {
  int32_t bas = 0, haut = static_cast<int32_t>(FProps.size()) - 1;
  while (bas <= haut) {
    int32_t milieu = (bas + haut) / 2;
    int32_t c = ComparerNomsProprietes(FProps[milieu].first, ANom);
    if (c < 0) bas = milieu + 1;
    else if (c > 0) haut = milieu - 1;
    else return milieu;
  }
  return -bas - 1;
}

void TProprietes::Inserer(int32_t APosition, String ANom, std::unique_ptr<TValeurProp> AValeur) {
  FProps.emplace(FProps.begin() + APosition, std::move(ANom), std::move(AValeur));
}

void TProprietes::SetValeur(StringView APathProp, std::unique_ptr<TValeurProp> AValeur, bool AModifiable) {
  StringView nom, reste;
  DecouperChemin(APathProp, nom, reste);
  int32_t i = Chercher(nom);
  if (reste.empty()) {
    if (i >= 0) {
      if (!AModifiable) throw EListError(Res(RS_DoublonsInterdits));
      if (FProps[i].second != AValeur) FProps[i].second = std::move(AValeur);
      else AValeur.release();
    } else {
      Inserer(-i - 1, String(nom), std::move(AValeur));
    }
    return;
  }
  TProprietes* fils;
  bool cree = false;
  if (i >= 0) {
    const TypeValeurProp& v = FProps[i].second->Valeur();
    if (v.TypeProp != TypeTypeProp::tvProprietes)
      throw EExceptionProprietePathInvalide(Res(RS_PathInvalideEcriture_DD),
                                            {static_cast<int32_t>(v.TypeProp), 6});
    fils = v.VProprietes;
  } else {
    fils = new TProprietes();
    Affecter(nom, TypeValeurProp(fils));
    cree = true;
  }
  try {
    fils->SetValeur(reste, std::move(AValeur), AModifiable);
  } catch (...) {
    if (cree) {
      int32_t j = Chercher(nom);
      if (j >= 0) FProps.erase(FProps.begin() + j);
    }
    throw;
  }
}

void TProprietes::Ajouter(StringView APathProp, const TypeValeurProp& AVal) {
  SetValeur(APathProp, TValeurProp::Create(AVal), false);
}

void TProprietes::AjouterSet(StringView APathProp, const void* ASet, int32_t ATaille) {
  SetValeur(APathProp, TValeurProp::CreateSet(ATaille, ASet), false);
}

void TProprietes::AjouterBlob(StringView APathProp, const void* ABuffer, int32_t ATaille) {
  SetValeur(APathProp, TValeurProp::CreateBlob(ABuffer, ATaille), false);
}

void TProprietes::Affecter(StringView APathProp, const TypeValeurProp& AVal) {
  SetValeur(APathProp, TValeurProp::Create(AVal), true);
}

bool TProprietes::TrouverValeur(StringView APathProp, TypeValeurProp& AValeur) {
  StringView nom, reste;
  DecouperChemin(APathProp, nom, reste);
  int32_t i = Chercher(nom);
  if (i < 0) return false;
  const TypeValeurProp& v = FProps[i].second->Valeur();
  if (reste.empty()) {
    AValeur = v;
    return true;
  }
  if (v.TypeProp != TypeTypeProp::tvProprietes)
    throw EExceptionProprietePathInvalide(Res(RS_PathInvalideLecture_DD),
                                          {static_cast<int32_t>(v.TypeProp), 6});
  return v.VProprietes->TrouverValeur(reste, AValeur);
}

namespace {
template <class T, class Lecture>
void LierValeur(TProprietes& AProps, StringView APath, T& AVariable, TypeSensLiaison AMode,
                Lecture ALecture, const TypeValeurProp& AEcriture) {
  if (AMode == TypeSensLiaison::sLire) {
    TypeValeurProp v;
    if (AProps.TrouverValeur(APath, v)) AVariable = ALecture(v);
  } else {
    AProps.Ajouter(APath, AEcriture);
  }
}
} // namespace

void TProprietes::Lier(StringView P, int32_t& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnInteger(); }, TypeValeurProp(V));
}
void TProprietes::Lier(StringView P, uint32_t& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnCardinal(); }, TypeValeurProp(V));
}
void TProprietes::Lier(StringView P, int64_t& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnInt64(); }, TypeValeurProp(V));
}
void TProprietes::Lier(StringView P, double& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnDouble(); }, TypeValeurProp(V));
}
void TProprietes::Lier(StringView P, String& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnString(); }, TypeValeurProp(V));
}
void TProprietes::Lier(StringView P, bool& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnBoolean(); }, TypeValeurProp(V));
}
void TProprietes::LierDateTime(StringView P, TDateTime& V, TypeSensLiaison M) {
  LierValeur(*this, P, V, M, [](const TypeValeurProp& v) { return v.EnDateTime(); },
             TypeValeurProp::DepuisDateTime(V));
}

void TProprietes::LierEnum(StringView APathProp, uint8_t& AVariable, TypeSensLiaison AMode) {
  if (AMode == TypeSensLiaison::sEcrire) {
    Ajouter(APathProp, TypeValeurProp(static_cast<int32_t>(AVariable)));
    return;
  }
  TypeValeurProp v;
  if (TrouverValeur(APathProp, v)) AVariable = v.VSet[0];
}

void TProprietes::LierSet(StringView APathProp, void* ASet, int32_t ATaille, TypeSensLiaison AMode) {
  if (AMode == TypeSensLiaison::sLire) GetSet(APathProp, ASet, ATaille);
  else AjouterSet(APathProp, ASet, ATaille);
}

int32_t TProprietes::Get(StringView APathProp, int32_t ADefault) {
  TypeValeurProp v;
  return TrouverValeur(APathProp, v) ? v.EnInteger() : ADefault;
}

String TProprietes::Get(StringView APathProp, const String& ADefault) {
  TypeValeurProp v;
  return TrouverValeur(APathProp, v) ? v.EnString() : ADefault;
}

bool TProprietes::Get(StringView APathProp, bool ADefault) {
  TypeValeurProp v;
  return TrouverValeur(APathProp, v) ? v.EnBoolean() : ADefault;
}

bool TProprietes::GetSet(StringView APathProp, void* ASet, int32_t ATaille) {
  TypeValeurProp v;
  if (!TrouverValeur(APathProp, v)) return false;
  // The value area is 32 bytes long: never read past it.
  if (ATaille > 0) std::memcpy(ASet, v.VSet.data(), std::min<size_t>(ATaille, 32));
  return true;
}

TBytes TProprietes::GetBlob(StringView APathProp) {
  TypeValeurProp v;
  if (!TrouverValeur(APathProp, v)) return {};
  // Only a blob has bytes to give: another type would be read as an address.
  if (v.TypeProp != TypeTypeProp::tvBlob || v.VTaille <= 0 || !v.VBuffer) return {};
  return TBytes(v.VBuffer, v.VBuffer + v.VTaille);
}

TypeValeurProp TProprietes::GetAvecException(StringView APathProp) {
  TypeValeurProp v;
  if (!TrouverValeur(APathProp, v))
    throw EExceptionProprieteInexistante(Res(RS_ProprieteNonTrouvee_S), {APathProp});
  return v;
}

bool TProprietes::ProprieteExiste(StringView APathProp) {
  StringView nom, reste;
  DecouperChemin(APathProp, nom, reste);
  int32_t i = Chercher(nom);
  if (i < 0) return false;
  if (reste.empty()) return true;
  const TypeValeurProp& v = FProps[i].second->Valeur();
  return v.TypeProp == TypeTypeProp::tvProprietes && v.VProprietes->ProprieteExiste(reste);
}

bool TProprietes::Supprimer(StringView APathProp, bool ASupprimerPropsVide) {
  StringView nom, reste;
  DecouperChemin(APathProp, nom, reste);
  int32_t i = Chercher(nom);
  if (i < 0) return false;
  if (reste.empty()) {
    FProps.erase(FProps.begin() + i);
    return true;
  }
  const TypeValeurProp& v = FProps[i].second->Valeur();
  if (v.TypeProp != TypeTypeProp::tvProprietes) return false;
  bool r = v.VProprietes->Supprimer(reste, ASupprimerPropsVide);
  if (r && ASupprimerPropsVide && v.VProprietes->NbProprietes() == 0) FProps.erase(FProps.begin() + i);
  return r;
}

void TProprietes::GetPropNumero(int32_t ANumero, String& ANom, TypeValeurProp& AValeur) const {
  if (ANumero < 0 || ANumero >= NbProprietes())
    throw EExceptionProprieteInexistante(Res(RS_IndexHorsLimites_D), {ANumero});
  ANom = FProps[ANumero].first;
  AValeur = FProps[ANumero].second->Valeur();
}

std::unique_ptr<TProprietes> TProprietes::Cloner() const {
  auto r = std::make_unique<TProprietes>();
  for (const auto& [nom, entree] : FProps) {
    const TypeValeurProp& v = entree->Valeur();
    std::unique_ptr<TValeurProp> copie;
    if (v.TypeProp == TypeTypeProp::tvProprietes)
      copie = TValeurProp::Create(TypeValeurProp(v.VProprietes->Cloner().release()));
    else
      copie = TValeurProp::Create(v);  // a blob view is duplicated
    r->FProps.emplace_back(nom, std::move(copie));
  }
  return r;
}

bool TProprietes::TEnumerateurProprietes::MoveNext() {
  if (Fils) {
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  while (Indice < Props->NbProprietes() - 1) {
    ++Indice;
    const auto& [nom, entree] = Props->FProps[Indice];
    const TypeValeurProp& v = entree->Valeur();
    if (v.TypeProp != TypeTypeProp::tvProprietes) return true;
    Fils = std::make_unique<TEnumerateurProprietes>(v.VProprietes,
                                                    Prefixe.empty() ? nom : Prefixe + u"." + nom);
    if (Fils->MoveNext()) return true;
    Fils.reset();
  }
  return false;
}

TypeCoupleEnumere TProprietes::TEnumerateurProprietes::Current() const {
  if (Fils) return Fils->Current();
  const auto& [nom, entree] = Props->FProps[Indice];
  return {Prefixe.empty() ? nom : Prefixe + u"." + nom, entree->Valeur()};
}

} // namespace Quorlin

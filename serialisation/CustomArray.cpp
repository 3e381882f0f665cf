#include "serialisation/CustomArray.h"

#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"

#include <functional>
#include <limits>
#include <utility>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Links between an array class and its element data type

TAvecMetaInfoTypeElements::TAvecMetaInfoTypeElements(IMetaInfo* AMetaInfoTypeElements,
                                                     IMetaInfoClasse* AMetaInfoClasse)
    : FMetaInfoTypeElements(AMetaInfoTypeElements), FMetaInfoClasse(AMetaInfoClasse) {}

TAvecMetaInfoTypeElements::~TAvecMetaInfoTypeElements() {
  if (!FMetaInfoTypeElements) return;
  if (auto retour = Supports<IAvecClasseArray>(FMetaInfoTypeElements))
    if (retour->GetMetaInfoClasseArray() == FMetaInfoClasse) retour->SetMetaInfoClasseArray(nullptr);
}

namespace {

// Attaches a new extension; a refused one goes with the local reference.
template <class T> void Attacher(IMetaInfo* AMetaInfo, const TGUID& AGuid, T* AExtension) {
  TRef<IInterface> garde(AExtension->CommeInterface());
  AMetaInfo->AjouterExtension(AGuid, AExtension);
}

void LierMetaInfoTypeElements(IMetaInfoClasse* AMetaInfoClasse, IMetaInfo* AMetaInfoTypeElements) {
  if (!AMetaInfoClasse || !AMetaInfoTypeElements) return;
  if (Supports<IAvecMetaInfoTypeElements>(AMetaInfoClasse)) return;
  Attacher(AMetaInfoClasse, IAvecMetaInfoTypeElements::IID,
           Nouveau<TAvecMetaInfoTypeElements>(AMetaInfoTypeElements, AMetaInfoClasse));
  if (Supports<IAvecClasseArray>(AMetaInfoTypeElements)) return;
  Attacher(AMetaInfoTypeElements, IAvecClasseArray::IID, Nouveau<TAvecClasseArray>(AMetaInfoClasse));
}

TRef<IParametreString> ParametreString(ICustomParametre* AParametre) {
  TRef<IParametreString> p = Supports<IParametreString>(AParametre);
  if (!p) throw EIntfCastError(Res(RS_CustomParametre_InterfaceNonSupportee));
  return p;
}

// ANom's element around what AContenu writes.
void Element(IFormatter* AFormateur, const String& ANom, const std::function<void()>& AContenu) {
  AFormateur->EcrireDebutElement(ANom);
  AContenu();
  AFormateur->EcrireFinElement();
}

} // namespace

// ---------------------------------------------------------------------------
// TCustomArray

TCustomArray::TCustomArray(int32_t ATaille, int32_t AIncrementTaille)
    : TImplemente(false), FTaille(ATaille > 0 ? ATaille : 0), FIncrementTaille(AIncrementTaille) {}

void TCustomArray::SetTaille(int32_t ATaille) {
  if (ATaille > GetNombreElements()) FTaille = ATaille;
}

void TCustomArray::AssurerPlacePourUn() {
  const int32_t nombre = GetNombreElements();
  if (nombre < FTaille) return;
  // An increment of 0 or less would leave no room for the new element.
  const int64_t taille = static_cast<int64_t>(FTaille) + (FIncrementTaille > 0 ? FIncrementTaille : 1);
  FTaille = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(taille, nombre + 1),
                                                   std::numeric_limits<int32_t>::max()));
}

void TCustomArray::SetComparaison(int32_t AMode, IInterface* AParam) {
  if (AMode == FModeComparaison && AParam == FParamComparaison.Get()) return;
  FModeComparaison = AMode;
  FParamComparaison = AParam;
  if (GetNombreElements() > 0) FTrie = false;
}

void TCustomArray::Vider() {
  for (int32_t i = GetNombreElements() - 1; i >= 0; --i) LibererElement(i);
  SetNombreElements(0);
}

void TCustomArray::Assigner(TCustomArray* ATableau) {
  if (!ATableau || ATableau == this) return;
  Vider();
  FIncrementTaille = ATableau->FIncrementTaille;
  FLibererElements = ATableau->FLibererElements;
  FTrie = ATableau->FTrie;
  FModeComparaison = ATableau->FModeComparaison;
  FParamComparaison = ATableau->FParamComparaison;
  FToujoursTrie = ATableau->FToujoursTrie;
  FDoublonsAutorises = ATableau->FDoublonsAutorises;
}

TCustomArray* TCustomArray::Cloner() {
  const TClasseObjetSerialisable& classe = ClasseSerialisableDe();
  TObjetSerialisable* objet = classe.Creer ? classe.Creer(false) : nullptr;
  auto* copie = dynamic_cast<TCustomArray*>(objet);
  if (!copie) {
    LibererObjet(objet);
    return nullptr;
  }
  try {
    copie->Assigner(this);
  } catch (...) {
    copie->Liberer();
    throw;
  }
  return copie;
}

void TCustomArray::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireInteger(GetTaille());
  AFormateur->EcrireInteger(FIncrementTaille);
  AFormateur->EcrireBoolean(FLibererElements);
  AFormateur->EcrireBoolean(FTrie);
  AFormateur->EcrireInteger(FModeComparaison);
  AFormateur->EcrireObjet(FParamComparaison.Get(), AFormat);
  AFormateur->EcrireBoolean(FToujoursTrie);
  AFormateur->EcrireBoolean(FDoublonsAutorises);
  const int32_t nombre = GetNombreElements();
  AFormateur->EcrireInteger(nombre);
  for (int32_t i = 0; i < nombre; ++i) SerialiserElement(i, AFormateur, AFormat);
}

void TCustomArray::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Vider();
  const int32_t taille = AFormateur->LireInteger();
  if (taille < 0) ErreurLectureDuFlux();
  FTaille = taille;
  FIncrementTaille = AFormateur->LireInteger();
  FLibererElements = AFormateur->LireBoolean();
  FTrie = AFormateur->LireBoolean();
  FModeComparaison = AFormateur->LireInteger();
  FParamComparaison = AFormateur->LireInterface(AFormat);
  FToujoursTrie = AFormateur->LireBoolean();
  FDoublonsAutorises = AFormateur->LireBoolean();
  const int32_t nombre = AFormateur->LireInteger();
  if (nombre < 0) ErreurLectureDuFlux();
  // One element at a time: a hostile count ends with the stream, not with
  // an allocation of its size.
  for (int32_t i = 0; i < nombre; ++i) {
    SetNombreElements(i + 1);
    DeserialiserElement(i, AFormateur, AFormat);
  }
}

void TCustomArray::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  IFormatter* f = AFormateur;
  Element(f, u"Classe", [&] { f->EcrireString(String(ClassName())); });
  Element(f, u"NombreElements", [&] { f->EcrireInteger(GetNombreElements()); });
  Element(f, u"Taille", [&] { f->EcrireInteger(GetTaille()); });
  Element(f, u"IncrementTaille", [&] { f->EcrireInteger(FIncrementTaille); });
  Element(f, u"LibererElements", [&] { f->EcrireBoolean(FLibererElements); });
  Element(f, u"Trie", [&] { f->EcrireBoolean(FTrie); });
  Element(f, u"ModeComparaison", [&] { f->EcrireInteger(FModeComparaison); });
  Element(f, u"ToujoursTrie", [&] { f->EcrireBoolean(FToujoursTrie); });
  Element(f, u"DoublonsAutorises", [&] { f->EcrireBoolean(FDoublonsAutorises); });
  Element(f, u"ParamComparaison", [&] { f->EcrireObjet(FParamComparaison.Get(), AFormat); });
  Element(f, u"Elements", [&] {
    for (int32_t i = 0; i < GetNombreElements(); ++i)
      Element(f, u"Element " + IntToStr(i), [&] { SerialiserElement(i, f, AFormat); });
  });
}

void TCustomArray::DeclarerMetaInfoTableau(const TClasseObjetSerialisable& AClasse, IMetaInfoClasse* AMetaInfo,
                                           IMetaInfo* AMetaInfoTypeElements) {
  if (!AMetaInfo) return;
  for (const TGUID& guid : {IInstanciateur::IID, IInstanciateurArray::IID})
    Attacher(AMetaInfo, guid, Nouveau<TInstanciateurArray>(AClasse));
  LierMetaInfoTypeElements(AMetaInfo, AMetaInfoTypeElements);
}

// ---------------------------------------------------------------------------
// TInstanciateurArray

TInstanciateurArray::TInstanciateurArray(const TClasseObjetSerialisable& AClasse)
    : TImplemente(&AClasse.Classe), FClasseSerialisable(AClasse) {}

TObjet* TInstanciateurArray::CreerObjet() { return CreerTableau(0, 100); }

TObjet* TInstanciateurArray::CreerTableau(int32_t ATaille, int32_t AIncrementTaille) {
  TObjetSerialisable* objet = FClasseSerialisable.Creer ? FClasseSerialisable.Creer(false) : nullptr;
  auto* tableau = dynamic_cast<TCustomArray*>(objet);
  if (!tableau) {
    LibererObjet(objet);
    return nullptr;
  }
  tableau->SetIncrementTaille(AIncrementTaille);
  tableau->SetTaille(ATaille);
  return tableau;
}

// ---------------------------------------------------------------------------
// TIterateurArrayOfString

bool TIterateurArrayOfString::MoveNext() {
  ++FIndiceCourant;
  return FIndiceCourant < FTableau->GetNombreElements();
}

String TIterateurArrayOfString::Current() const { return FTableau->GetElement(FIndiceCourant); }

// ---------------------------------------------------------------------------
// TArrayOfString

TArrayOfString::~TArrayOfString() { Vider(); }

void TArrayOfString::SetNombreElements(int32_t ANombre) {
  if (ANombre < 0) return;
  FElements.resize(static_cast<size_t>(ANombre));
  if (FTaille < ANombre) FTaille = ANombre;
}

void TArrayOfString::LibererElement(int32_t AIndice) {
  if (AIndice >= 0 && AIndice < GetNombreElements())
    TMethodesString::Vider(FElements[static_cast<size_t>(AIndice)], FLibererElements);
}

int32_t TArrayOfString::ComparerElements(int32_t AIndice1, int32_t AIndice2, int32_t AMode) {
  return TMethodesString::Comparer(GetElement(AIndice1), GetElement(AIndice2), AMode, FParamComparaison.Get());
}

void TArrayOfString::SerialiserElement(int32_t AIndice, IFormatter* AFormateur,
                                       TypeClasseFormatSerialisation AFormat) {
  TMethodesString::Serialiser(GetElement(AIndice), AFormateur, AFormat);
}

void TArrayOfString::DeserialiserElement(int32_t AIndice, IFormatter* AFormateur,
                                         TypeClasseFormatSerialisation AFormat) {
  String valeur = TMethodesString::Deserialiser(AFormateur, AFormat);
  if (AIndice >= 0 && AIndice < GetNombreElements()) FElements[static_cast<size_t>(AIndice)] = std::move(valeur);
}

void TArrayOfString::Supprimer(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return;
  LibererElement(AIndice);
  FElements.erase(FElements.begin() + AIndice);
}

bool TArrayOfString::EstElementNul(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return true;
  return TMethodesString::EstValeurNulle(FElements[static_cast<size_t>(AIndice)]);
}

void TArrayOfString::Assigner(TCustomArray* ATableau) {
  if (!ATableau || ATableau == this) return;
  auto* source = dynamic_cast<TArrayOfString*>(ATableau);
  if (!source) throw EInvalidCast(Res(RS_TableauIncompatible_SS), {String(ClassName()), String(ATableau->ClassName())});
  TCustomArray::Assigner(ATableau);
  FElements = source->FElements;
  if (FTaille < GetNombreElements()) FTaille = GetNombreElements();
}

void TArrayOfString::AjouterTableau(TCustomArray* ATableau) {
  if (!ATableau) return;
  auto* source = dynamic_cast<TArrayOfString*>(ATableau);
  if (!source) throw EInvalidCast(Res(RS_TableauIncompatible_SS), {String(ClassName()), String(ATableau->ClassName())});
  const std::vector<String> valeurs = source->FElements;  // the source may be this array
  for (const String& v : valeurs) Ajouter(v);
}

void TArrayOfString::SupprimerTableau(TCustomArray* ATableau) {
  if (!ATableau) return;
  auto* source = dynamic_cast<TArrayOfString*>(ATableau);
  if (!source) throw EInvalidCast(Res(RS_TableauIncompatible_SS), {String(ClassName()), String(ATableau->ClassName())});
  const std::vector<String> valeurs = source->FElements;
  for (const String& v : valeurs) SupprimerValeur(v, -1);
}

void TArrayOfString::Echanger(int32_t AIndice1, int32_t AIndice2) {
  const int32_t n = GetNombreElements();
  if (AIndice1 == AIndice2 || AIndice1 < 0 || AIndice2 < 0 || AIndice1 >= n || AIndice2 >= n) return;
  std::swap(FElements[static_cast<size_t>(AIndice1)], FElements[static_cast<size_t>(AIndice2)]);
  FTrie = false;
}

void TArrayOfString::Deplacer(int32_t ADe, int32_t AVers) {
  const int32_t n = GetNombreElements();
  // An always-sorted array would refuse the re-insertion and lose the
  // element; so would a destination outside the array.
  if (FToujoursTrie || ADe == AVers || ADe < 0 || ADe >= n || AVers < 0 || AVers >= n) return;
  String valeur = std::move(FElements[static_cast<size_t>(ADe)]);
  FElements.erase(FElements.begin() + ADe);
  FElements.insert(FElements.begin() + AVers, std::move(valeur));
  FTrie = false;
}

String TArrayOfString::GetElement(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= GetNombreElements()) return String();
  return FElements[static_cast<size_t>(AIndice)];
}

void TArrayOfString::SetElement(int32_t AIndice, const String& AValeur) {
  if (FToujoursTrie || AIndice < 0 || AIndice >= GetNombreElements()) return;
  String valeur = AValeur;  // AValeur may be this very element
  LibererElement(AIndice);
  FElements[static_cast<size_t>(AIndice)] = std::move(valeur);
  FTrie = false;
}

void TArrayOfString::InsererA(const String& AValeur, int32_t AIndice) {
  String valeur = AValeur;
  AssurerPlacePourUn();
  FElements.insert(FElements.begin() + AIndice, std::move(valeur));
}

void TArrayOfString::Inserer(const String& AValeur, int32_t AIndice) {
  if (FToujoursTrie || AIndice < 0 || AIndice > GetNombreElements()) return;
  InsererA(AValeur, AIndice);
  FTrie = false;
}

int32_t TArrayOfString::Ajouter(const String& AValeur) {
  if (!FToujoursTrie) {
    const int32_t indice = GetNombreElements();
    InsererA(AValeur, indice);
    FTrie = false;
    return indice;
  }
  int32_t indice = 0;
  const bool trouve = Chercher(AValeur, FModeComparaison, FParamComparaison.Get(), indice, 0, true);
  if (!trouve || FDoublonsAutorises) InsererA(AValeur, indice);
  return indice;
}

int32_t TArrayOfString::SupprimerValeur(const String& AValeur, int32_t ANombre) {
  const String valeur = AValeur;  // AValeur may be an element about to go
  int32_t supprimes = 0;
  while (ANombre < 0 || supprimes < ANombre) {
    int32_t indice = 0;
    if (!Chercher(valeur, FModeComparaison, FParamComparaison.Get(), indice, 0, true)) break;
    Supprimer(indice);
    ++supprimes;
  }
  return supprimes;
}

bool TArrayOfString::Chercher(const String& AValeur, int32_t AMode, IInterface* AParamComparaison,
                              int32_t& AIndice, int32_t ADebut, bool AVersLaFin) {
  const int32_t n = GetNombreElements();
  if (ADebut < 0 || ADebut >= n) {
    AIndice = ADebut;
    return false;
  }
  auto comparer = [&](int32_t i) {
    return TMethodesString::Comparer(FElements[static_cast<size_t>(i)], AValeur, AMode, AParamComparaison);
  };
  if (!FTrie || AMode != FModeComparaison || AParamComparaison != FParamComparaison.Get()) {
    if (AVersLaFin) {
      for (int32_t i = ADebut; i < n; ++i)
        if (comparer(i) == 0) {
          AIndice = i;
          return true;
        }
      AIndice = n;
    } else {
      for (int32_t i = ADebut; i >= 0; --i)
        if (comparer(i) == 0) {
          AIndice = i;
          return true;
        }
      AIndice = -1;
    }
    return false;
  }
  bool trouve = false;
  if (AVersLaFin) {
    // The first index whose element is not less than the value.
    int32_t bas = ADebut, haut = n;
    while (bas < haut) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int32_t c = comparer(milieu);
      if (c < 0) {
        bas = milieu + 1;
      } else {
        if (c == 0) trouve = true;
        haut = milieu;
      }
    }
    AIndice = bas;
  } else {
    // The last index whose element is not greater than the value.
    int32_t bas = 0, haut = ADebut + 1;
    while (bas < haut) {
      const int32_t milieu = bas + (haut - bas) / 2;
      const int32_t c = comparer(milieu);
      if (c > 0) {
        haut = milieu;
      } else {
        if (c == 0) trouve = true;
        bas = milieu + 1;
      }
    }
    AIndice = bas - 1;
  }
  return trouve;
}

void TArrayOfString::LireParametre(int32_t AIndice, ICustomParametre* AParametre) {
  ParametreString(AParametre)->SetValeur(GetElement(AIndice));
}

void TArrayOfString::AffecterParametre(int32_t AIndice, ICustomParametre* AParametre) {
  SetElement(AIndice, ParametreString(AParametre)->GetValeur());
}

void TArrayOfString::InsererParametre(ICustomParametre* AParametre, int32_t AIndice) {
  Inserer(ParametreString(AParametre)->GetValeur(), AIndice);
}

int32_t TArrayOfString::AjouterParametre(ICustomParametre* AParametre) {
  return Ajouter(ParametreString(AParametre)->GetValeur());
}

int32_t TArrayOfString::SupprimerParametre(ICustomParametre* AParametre, int32_t ANombre) {
  return SupprimerValeur(ParametreString(AParametre)->GetValeur(), ANombre);
}

bool TArrayOfString::ChercherParametre(ICustomParametre* AParametre, int32_t AMode, IInterface* AParamComparaison,
                                       int32_t& AIndice, int32_t ADebut, bool AVersLaFin) {
  return Chercher(ParametreString(AParametre)->GetValeur(), AMode, AParamComparaison, AIndice, ADebut, AVersLaFin);
}

// ---------------------------------------------------------------------------
// Start-up

namespace {

template <class I> void DeclarerInterfaceTableau() { TSingletonMetaInfo::GetMetaInfo(I::IID, I::NomInterface); }

[[maybe_unused]] const bool GTableauxDeclares = [] {
  DeclarerInterfaceTableau<IInstanciateurArray>();
  DeclarerInterfaceTableau<IAvecMetaInfoTypeElements>();
  DeclarerInterfaceTableau<IAvecClasseArray>();
  TArrayOfString::MetaInfoClasse();
  return true;
}();

} // namespace

} // namespace Quorlin

#include "serialisation/SerialisateurParametre.h"

#include "serialisation/SerialisateurFabriqueProgression.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "serialisation/SerialisateurParametreTickCountRel.h"

#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/CustomFormateur.h"
#include "serialisation/Formatter.h"
#include "serialisation/InfoServiceInvocableAuto.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <typeinfo>
#include <utility>

namespace Quorlin {

namespace {

void EcrireElementEntier(IFormatter* AFormateur, const String& ANom, int32_t AValeur) {
  AFormateur->EcrireDebutElement(ANom);
  AFormateur->EcrireInteger(AValeur);
  AFormateur->EcrireFinElement();
}

int32_t TailleMemoireDe(ISerialisateurParametre* ASerialisateur) {
  const TInfoType* t = ASerialisateur->TypeValeur();
  return t ? static_cast<int32_t>(t->Taille) : ASerialisateur->Taille();
}

// Interface values: one counted pointer (TRef<I> of any I).
IInterface* LirePointeur(const void* AAdresse) {
  IInterface* p;
  std::memcpy(&p, AAdresse, sizeof p);
  return p;
}
void EcrirePointeur(void* AAdresse, IInterface* APointeur) { std::memcpy(AAdresse, &APointeur, sizeof APointeur); }

const TInfoType& InfoTableauOuvert() {
  static const TInfoType info = [] {
    TInfoType t = Detail::Base<TypeTableauOuvert>(u"array of const", TypeGenreType::tkArray);
    t.TailleReference = 16;
    t.AlignementReference = 8;
    return t;
  }();
  return info;
}

// In the binary format an array of plain fixed-width values without padding
// is its elements' bytes one after the other: it moves as one block instead
// of an element at a time through the serialisers.
// Exact class tests by type identity: a cross cast from an interface costs
// more than the copy of a short array.
bool FormateurBinaireParBlocs(IFormatter* AFormateur) {
  if (!AFormateur) return false;
  // The answer depends on the formatter's class alone.
  thread_local const std::type_info* dernierType = nullptr;
  thread_local bool dernierResultat = false;
  const std::type_info& type = typeid(*AFormateur);
  if (&type != dernierType) {
    dernierResultat = dynamic_cast<TBinaryFormatter*>(AFormateur) != nullptr;
    dernierType = &type;
  }
  return dernierResultat;
}

bool ElementsBrutsEnBloc(TInfoParametreServiceInvocable* AElements, int64_t ATailleMemoire) {
  ISerialisateurParametre* serialisateur = AElements->Serialisateur();
  if (!serialisateur || typeid(*serialisateur) != typeid(TSerialisateurParametreRaw)) return false;
  // The most derived object is that class: its address is the object's.
  auto* brut = static_cast<TSerialisateurParametreRaw*>(dynamic_cast<void*>(serialisateur));
  return brut->TailleUtile > 0 && brut->TailleUtile == ATailleMemoire && brut->TailleMemoire() == ATailleMemoire;
}

bool ElementsEnUnBloc(TInfoParametreServiceInvocable* AElements, int64_t ATailleMemoire, IFormatter* AFormateur) {
  return ElementsBrutsEnBloc(AElements, ATailleMemoire) && FormateurBinaireParBlocs(AFormateur);
}

// Elements whose emptying only zeroes their bytes: nothing to do before the
// array lets them go.
bool ElementsSansLiberation(TInfoParametreServiceInvocable* AElements) {
  ISerialisateurParametre* s = AElements->Serialisateur();
  if (!s) return false;
  const std::type_info& type = typeid(*s);
  return type == typeid(TSerialisateurParametreRaw) || type == typeid(TSerialisateurParametreFlottant);
}

constexpr int64_t TailleMaxBlocElements = int64_t(1) << 30;

// Every call made or served makes and frees one container per parameter
// and per field of a record parameter.  Each thread keeps a few freed
// blocks of the most frequent kinds for its next calls: taking a block back
// from here costs a fraction of a malloc and free, even those the
// allocator serves from its own per-thread cache.  A block is always
// one ::operator new(sizeof(T)): a container of that kind deleted by any
// other means is freed exactly as without the reserve.
template <typename T>
class TReserveConteneurs {
public:
  template <typename... A>
  static T* Nouveau(A&&... AArguments) {
    void* bloc = Prendre();
    try {
      return new (bloc) T(std::forward<A>(AArguments)...);
    } catch (...) {
      Rendre(bloc);
      throw;
    }
  }
  // AConteneur is exactly a T.
  static void Liberer(TConteneurParametre* AConteneur) {
    void* bloc = dynamic_cast<void*>(AConteneur);
    AConteneur->~TConteneurParametre();
    Rendre(bloc);
  }

private:
  static constexpr int Capacite = 16;
  struct TListe {
    void* Blocs[Capacite];
    int Nombre = 0;
    ~TListe() {
      FinThread = true;
      while (Nombre > 0) ::operator delete(Blocs[--Nombre]);
    }
  };
  // Past the thread's end (another thread-local object freeing a container
  // in its destructor) blocks go straight back to the heap.
  static inline thread_local bool FinThread = false;
  static TListe& Liste() {
    thread_local TListe liste;
    return liste;
  }
  static void* Prendre() {
    if (!FinThread) {
      TListe& l = Liste();
      if (l.Nombre > 0) return l.Blocs[--l.Nombre];
    }
    return ::operator new(sizeof(T));
  }
  static void Rendre(void* ABloc) {
    if (!FinThread) {
      TListe& l = Liste();
      if (l.Nombre < Capacite) {
        l.Blocs[l.Nombre++] = ABloc;
        return;
      }
    }
    ::operator delete(ABloc);
  }
};

// Frees a container made by one of the serialisers here.
void LibererObjetConteneur(TConteneurParametre* AConteneur) {
  const std::type_info& type = typeid(*AConteneur);
  if (type == typeid(TConteneurParametreRaw)) TReserveConteneurs<TConteneurParametreRaw>::Liberer(AConteneur);
  else if (type == typeid(TConteneurParametreRecord)) TReserveConteneurs<TConteneurParametreRecord>::Liberer(AConteneur);
  else if (type == typeid(TConteneurParametreString)) TReserveConteneurs<TConteneurParametreString>::Liberer(AConteneur);
  else delete AConteneur;
}

} // namespace

void DeclarerSerialisateursParametres() {
  static const bool declares = [] {
    TSerialisateurParametreInterface::MetaInfoClasse();
    TSerialisateurParametreObject::MetaInfoClasse();
    TSerialisateurParametreString::MetaInfoClasse();
    TSerialisateurParametreRaw::MetaInfoClasse();
    TSerialisateurParametreFlottant::MetaInfoClasse();
    TSerialisateurParametreRecord::MetaInfoClasse();
    TSerialisateurParametreTableauDynamique::MetaInfoClasse();
    TSerialisateurParametreTableauOuvert::MetaInfoClasse();
    TSerialisateurParametreTableauTailleFixe::MetaInfoClasse();
    TSerialisateurParametreTickCountRel::MetaInfoClasse();
    TSerialisateurParametreCallback::MetaInfoClasse();
    TSerialisateurFabriqueProgression::MetaInfoClasse();
    return true;
  }();
  (void)declares;
}

namespace {
[[maybe_unused]] const bool GSerialisateursDeclares = (DeclarerSerialisateursParametres(), true);
} // namespace

int32_t TailleArrondie(int32_t ATailleUtile) {
  if (ATailleUtile > 7) return ATailleUtile;
  if (ATailleUtile <= 1) return 1;
  if (ATailleUtile == 2) return 2;
  if (ATailleUtile <= 4) return 4;
  return 8;
}

int32_t TailleEnsembleRtti(const TInfoType& AType, bool AArrondir) {
  const TInfoType* e = AType.Element;
  int64_t min = e ? e->Min : 0, max = e ? e->Max : 0;
  auto divBas = [](int64_t v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); };
  auto taille = static_cast<int32_t>(divBas(max) - divBas(min) + 1);
  return AArrondir ? TailleArrondie(taille) : taille;
}

// ---------------------------------------------------------------------------

TConteneurParametreValeur::TConteneurParametreValeur(StringView ANom, const TInfoType& AType)
    : TConteneurParametre(ANom, nullptr), FType(&AType) {
  // Storage from new[] is aligned for any fundamental type; so is the
  // in-place buffer.
  if (AType.Taille <= sizeof FValeurCourte) FAdresseValeur = FValeurCourte;
  else {
    FStockageValeur.reset(new std::byte[AType.Taille]);
    FAdresseValeur = FStockageValeur.get();
  }
  AType.Construire(FAdresseValeur);
}

TConteneurParametreValeur::~TConteneurParametreValeur() { FType->Detruire(FAdresseValeur); }

TConteneurParametreOctets::TConteneurParametreOctets(StringView ANom, int32_t ATaille)
    : TConteneurParametre(ANom, nullptr) {
  const size_t mots = static_cast<size_t>(ATaille > 0 ? ATaille + 7 : 8) / 8;
  if (mots <= std::size(FValeurCourte)) {
    FAdresseValeur = FValeurCourte;
    return;
  }
  FValeur.assign(mots, 0);
  FAdresseValeur = FValeur.data();
}

TConteneurParametreTableauOuvert::TConteneurParametreTableauOuvert(StringView ANom)
    : TConteneurParametre(ANom, nullptr) {
  FAdresseValeur = &FValeur;
}

TConteneurParametreTableauOuvert::~TConteneurParametreTableauOuvert() { LibererStockage(); }

void TConteneurParametreTableauOuvert::Allouer(const TInfoType& AType, int64_t ANombre) {
  LibererStockage();
  if (ANombre <= 0) return;
  FStockage.reset(new std::byte[static_cast<size_t>(ANombre) * AType.Taille]);
  FTypeStockage = &AType;
  for (int64_t i = 0; i < ANombre; ++i) {
    AType.Construire(FStockage.get() + i * static_cast<int64_t>(AType.Taille));
    FNombreStockage = i + 1;
  }
}

void TConteneurParametreTableauOuvert::LibererStockage() {
  for (int64_t i = 0; i < FNombreStockage; ++i)
    FTypeStockage->Detruire(FStockage.get() + i * static_cast<int64_t>(FTypeStockage->Taille));
  FNombreStockage = 0;
  FStockage.reset();
  FTypeStockage = nullptr;
}

// ---------------------------------------------------------------------------

TSerialisateurParametre::TSerialisateurParametre(bool) : TImplemente(true) {}

void TSerialisateurParametre::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  ViderValeur(AConteneur->AdresseValeur(), ALiberer);
  LibererObjetConteneur(AConteneur);
}

bool TSerialisateurParametre::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  return AAutre && Taille() == AAutre->Taille() && Alignement() == AAutre->Alignement();
}

void TSerialisateurParametre::AdopterTypesDe(ISerialisateurParametre* AModele) {
  if (AModele && AModele->TypeValeur()) FTypeValeur = AModele->TypeValeur();
}

void TSerialisateurParametre::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireDebutElement(u"Classe");
  AFormateur->EcrireString(String(ClassName()));
  AFormateur->EcrireFinElement();
}

const TInfoType& TSerialisateurParametre::TypeExige() {
  if (!FTypeValeur) throw Exception(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return *FTypeValeur;
}

// ---------------------------------------------------------------------------

TSerialisateurParametreInterface::TSerialisateurParametreInterface(bool) : TImplemente(true) {
  FTypeValeur = &InfoTypeInterface<IInterface>();
}

TSerialisateurParametreInterface::TSerialisateurParametreInterface(const TGUID& AGuid)
    : TImplemente(true), Guid(AGuid) {
  FTypeValeur = &InfoTypeInterface<IInterface>();
}

TConteneurParametre* TSerialisateurParametreInterface::CreerConteneur(StringView ANom) {
  return new TConteneurParametreInterface(ANom, TypeExige());
}

void TSerialisateurParametreInterface::CopierValeur(const void* ASource, void* ADestination, bool) {
  IInterface* source = LirePointeur(ASource);
  IInterface* ancienne = LirePointeur(ADestination);
  if (source == ancienne) return;
  if (source) source->_AddRef();
  EcrirePointeur(ADestination, source);
  if (ancienne) ancienne->_Release();
}

void TSerialisateurParametreInterface::ViderValeur(void* AAdresse, bool) {
  IInterface* ancienne = LirePointeur(AAdresse);
  EcrirePointeur(AAdresse, nullptr);
  if (ancienne) ancienne->_Release();
}

void TSerialisateurParametreInterface::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  IInterface* valeur = LirePointeur(AConteneur->AdresseValeur());
  if (!ASurPlace) AFormateur->EcrireObjet(valeur, AFormat);
  else if (valeur) AFormat->Serialiser(valeur, AFormateur);
}

void TSerialisateurParametreInterface::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  IInterface* valeur = LirePointeur(AConteneur->AdresseValeur());
  if (ASurPlace && valeur) {
    AFormat->Deserialiser(valeur, AFormateur);
    return;
  }
  TRef<IInterface> objet = AFormateur->LireInterface(AFormat);
  void* p = nullptr;
  if (objet && objet->QueryInterface(Guid, &p) != S_OK) p = nullptr;
  // p is counted: it moves into the slot.
  EcrirePointeur(AConteneur->AdresseValeur(), static_cast<IInterface*>(p));
  if (valeur) valeur->_Release();
}

bool TSerialisateurParametreInterface::EstCompatibleAvec(ISerialisateurParametre* AAutre) {
  if (!TSerialisateurParametre::EstCompatibleAvec(AAutre)) return false;
  auto autre = Supports<ISerialisateurParametreInterface>(AAutre);
  return autre && autre->GetGuid() == Guid;
}

void TSerialisateurParametreInterface::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireGUID(Guid);
}

void TSerialisateurParametreInterface::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  Guid = AFormateur->LireGUID();
}

void TSerialisateurParametreInterface::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireDebutElement(u"Guid");
  AFormateur->EcrireGUID(Guid);
  AFormateur->EcrireFinElement();
}

// ---------------------------------------------------------------------------

TSerialisateurParametreObject::TSerialisateurParametreObject(bool) : TSerialisateurParametre(true) {
  FTypeValeur = &InfoTypeObjet<TObjet>();
}

TConteneurParametre* TSerialisateurParametreObject::CreerConteneur(StringView ANom) {
  return new TConteneurParametreObjet(ANom, TypeExige());
}

void TSerialisateurParametreObject::CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) {
  TObjet* source = *static_cast<TObjet* const*>(ASource);
  TObjet*& destination = *static_cast<TObjet**>(ADestination);
  if (source == destination) return;
  if (ALibererAncienne && destination) LibererObjet(destination);
  destination = source;
}

void TSerialisateurParametreObject::ViderValeur(void* AAdresse, bool ALiberer) {
  TObjet*& valeur = *static_cast<TObjet**>(AAdresse);
  TObjet* ancienne = valeur;
  valeur = nullptr;
  if (ALiberer && ancienne) LibererObjet(ancienne);
}

void TSerialisateurParametreObject::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  TObjet* valeur = *static_cast<TObjet**>(AConteneur->AdresseValeur());
  if (!ASurPlace) AFormateur->EcrireException(valeur, AFormat);
  else if (valeur) AFormat->SerialiserObjet(valeur, AFormateur);
}

void TSerialisateurParametreObject::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  TObjet*& valeur = *static_cast<TObjet**>(AConteneur->AdresseValeur());
  if (ASurPlace && valeur) AFormat->DeserialiserObjet(valeur, AFormateur);
  else valeur = AFormateur->LireObjet(AFormat);
}

// ---------------------------------------------------------------------------

TSerialisateurParametreString::TSerialisateurParametreString(bool) : TSerialisateurParametre(true) {
  FTypeValeur = &InfoType<String>();
}

TConteneurParametre* TSerialisateurParametreString::CreerConteneur(StringView ANom) {
  return TReserveConteneurs<TConteneurParametreString>::Nouveau(ANom, TypeExige());
}

void TSerialisateurParametreString::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<String*>(ADestination) = *static_cast<const String*>(ASource);
}

void TSerialisateurParametreString::ViderValeur(void* AAdresse, bool) { static_cast<String*>(AAdresse)->clear(); }

void TSerialisateurParametreString::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation, bool) {
  AFormateur->EcrireString(*static_cast<String*>(AConteneur->AdresseValeur()));
}

void TSerialisateurParametreString::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation, bool) {
  *static_cast<String*>(AConteneur->AdresseValeur()) = AFormateur->LireString();
}

// ---------------------------------------------------------------------------

TSerialisateurParametreRaw::TSerialisateurParametreRaw(bool) : TImplemente(true) {}

TSerialisateurParametreRaw::TSerialisateurParametreRaw(int32_t ATailleUtile, int32_t AAlignement,
                                                       const TInfoType* ATypeValeur)
    : TImplemente(true), TailleUtile(ATailleUtile), FTaille(TailleArrondie(ATailleUtile)),
      FAlignement(AAlignement == -1 ? ATailleUtile : AAlignement) {
  if (ATypeValeur && static_cast<int32_t>(ATypeValeur->Taille) >= TailleUtile) FTypeValeur = ATypeValeur;
}

int32_t TSerialisateurParametreRaw::TailleMemoire() {
  return FTypeValeur ? static_cast<int32_t>(FTypeValeur->Taille) : FTaille;
}

TConteneurParametre* TSerialisateurParametreRaw::CreerConteneur(StringView ANom) {
  return TReserveConteneurs<TConteneurParametreRaw>::Nouveau(ANom, TailleMemoire());
}

void TSerialisateurParametreRaw::CopierValeur(const void* ASource, void* ADestination, bool) {
  if (ASource != ADestination) std::memmove(ADestination, ASource, static_cast<size_t>(TailleMemoire()));
}

void TSerialisateurParametreRaw::ViderValeur(void* AAdresse, bool) {
  std::memset(AAdresse, 0, static_cast<size_t>(TailleMemoire()));
}

void TSerialisateurParametreRaw::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                     TypeClasseFormatSerialisation, bool) {
  AFormateur->EcrireBloc(AConteneur->AdresseValeur(), static_cast<uint32_t>(TailleUtile));
}

void TSerialisateurParametreRaw::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                       TypeClasseFormatSerialisation, bool) {
  auto* valeur = static_cast<std::byte*>(AConteneur->AdresseValeur());
  AFormateur->LireBloc(valeur, static_cast<uint32_t>(TailleUtile));
  int32_t memoire = TailleMemoire();
  if (memoire > TailleUtile) std::memset(valeur + TailleUtile, 0, static_cast<size_t>(memoire - TailleUtile));
}

void TSerialisateurParametreRaw::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireInteger(TailleUtile);
  AFormateur->EcrireInteger(FAlignement);
}

void TSerialisateurParametreRaw::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  int32_t utile = AFormateur->LireInteger();
  int32_t alignement = AFormateur->LireInteger();
  if (utile < 0) ErreurLectureDuFlux();
  TailleUtile = utile;
  FAlignement = alignement;
  FTaille = TailleArrondie(utile);
  if (FTypeValeur && static_cast<int32_t>(FTypeValeur->Taille) < TailleUtile) FTypeValeur = nullptr;
}

void TSerialisateurParametreRaw::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireInteger(TailleUtile);
}

void TSerialisateurParametreRaw::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  int32_t utile = AFormateur->LireInteger();
  if (utile < 0) ErreurLectureDuFlux();
  TailleUtile = utile;
  FTaille = TailleArrondie(utile);
  FAlignement = FTaille;
  if (FTypeValeur && static_cast<int32_t>(FTypeValeur->Taille) < TailleUtile) FTypeValeur = nullptr;
}

void TSerialisateurParametreRaw::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementEntier(AFormateur, u"TailleUtile", TailleUtile);
  EcrireElementEntier(AFormateur, u"Taille", FTaille);
  EcrireElementEntier(AFormateur, u"Alignement", FAlignement);
}

// ---------------------------------------------------------------------------

TSerialisateurParametreRecord::TSerialisateurParametreRecord(bool) : TImplemente(true) {}

TSerialisateurParametreRecord::TSerialisateurParametreRecord(bool ACompacte, const TInfoType* ATypeValeur)
    : TImplemente(true), Compacte(ACompacte) {
  FTypeValeur = ATypeValeur;
}

void* TSerialisateurParametreRecord::AdresseChamp(void* ARecord, int32_t AIndice) {
  const TInfoType& t = TypeExige();
  if (static_cast<size_t>(AIndice) >= t.Champs.size()) throw Exception(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return t.Champs[static_cast<size_t>(AIndice)].Adresse(ARecord);
}

void TSerialisateurParametreRecord::CalculerDisposition() {
  if (Compacte) {
    int32_t taille = 0;
    for (auto* c : InfoChamps.FInfoParametres) {
      c->Offset = taille;
      taille += c->Taille();
    }
    FTaille = taille;
    FAlignement = 1;
    return;
  }
  int32_t taille = 0, alignement = 1;
  for (auto* c : InfoChamps.FInfoParametres) {
    int32_t a = std::max(c->Alignement(), 1);
    c->Offset = (taille + a - 1) / a * a;
    taille = c->Offset + c->Taille();
    alignement = std::max(alignement, a);
  }
  // A record without field: one byte aligned on one, nothing to round.
  FAlignement = alignement;
  FTaille = (taille + alignement - 1) / alignement * alignement;
}

TConteneurParametre* TSerialisateurParametreRecord::CreerConteneur(StringView ANom) {
  auto* c = TReserveConteneurs<TConteneurParametreRecord>::Nouveau(ANom, TypeExige());
  try {
    c->SetNombreSousConteneurs(InfoChamps.Nombre());
    for (int32_t i = 0; i < InfoChamps.Nombre(); ++i) c->SetSousConteneurs(i, InfoChamp(i)->CreerConteneur());
  } catch (...) {
    LibererConteneur(c, false);
    throw;
  }
  return c;
}

void TSerialisateurParametreRecord::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  // The sub-containers hold copies of the record's fields: freeing owned
  // objects is done once, through the record's own value.
  for (int32_t i = 0; i < AConteneur->NombreSousConteneurs(); ++i)
    if (TConteneurParametre* sc = AConteneur->SousConteneurs(i)) InfoChamp(i)->LibererConteneur(sc, false);
  AConteneur->SetNombreSousConteneurs(0);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

void TSerialisateurParametreRecord::CopierValeur(const void* ASource, void* ADestination, bool ALibererAncienne) {
  if (ASource == ADestination) return;
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i) {
    TInfoParametreServiceInvocable* c = InfoChamp(i);
    c->CopierValeur(AdresseChamp(const_cast<void*>(ASource), i), AdresseChamp(ADestination, i),
                    ALibererAncienne && !c->NePasLibererLaValeur);
  }
}

void TSerialisateurParametreRecord::ViderValeur(void* AAdresse, bool ALiberer) {
  if (const std::vector<TChampDirect>* plan = PlanDirect()) {
    ViderPlanDirect(*plan, static_cast<std::byte*>(AAdresse));
    return;
  }
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i) {
    TInfoParametreServiceInvocable* c = InfoChamp(i);
    c->ViderValeur(AdresseChamp(AAdresse, i), ALiberer && !c->NePasLibererLaValeur);
  }
}

// --- plain records, straight from their fields --------------------------------

const std::vector<TSerialisateurParametreRecord::TChampDirect>* TSerialisateurParametreRecord::PlanDirect() {
  const std::vector<TInfoParametreServiceInvocable*>& champs = InfoChamps.FInfoParametres;
  const uint64_t generation = GenerationSerialisateursParametres();
  if (FEtatPlanDirect != 0 && FTypePlanDirect == FTypeValeur && FPlanDirect.size() == champs.size()) {
    // No description has been given a serialiser since the plan was
    // checked: only the nested records' own plans may have changed.
    if (generation == FGenerationPlanDirect) {
      if (FEtatPlanDirect < 0) return nullptr;
      bool aJour = true;
      for (TSerialisateurParametreRecord* enregistrement : FEnregistrementsPlanDirect)
        if (!enregistrement->PlanDirectSimpleAJour(generation) && !enregistrement->PlanDirect()) {
          aJour = false;
          break;
        }
      if (aJour) return &FPlanDirect;
    }
    bool aJour = true;
    for (size_t i = 0; aJour && i < champs.size(); ++i) {
      const TChampDirect& c = FPlanDirect[i];
      if (champs[i]->Serialisateur() != c.Serialisateur) aJour = false;
      else if (FEtatPlanDirect < 0) continue;
      else if (c.Genre == TChampDirect::TableauBrut)
        aJour = static_cast<TSerialisateurParametreTableauDynamique*>(c.Objet)->SousParametreElements()->Serialisateur() ==
                c.Elements;
      else if (c.Genre == TChampDirect::Enregistrement)
        aJour = static_cast<TSerialisateurParametreRecord*>(c.Objet)->PlanDirect() != nullptr;
    }
    if (aJour) {
      FGenerationPlanDirect = generation;
      return FEtatPlanDirect > 0 ? &FPlanDirect : nullptr;
    }
  }
  // Laid out again: each field's serialiser is kept, plain or not, so that
  // the next call sees whether one was replaced.
  FTypePlanDirect = FTypeValeur;
  FGenerationPlanDirect = generation;
  FPlanDirect.assign(champs.size(), TChampDirect{TChampDirect::Texte, 0, nullptr, nullptr, nullptr});
  FEnregistrementsPlanDirect.clear();
  for (size_t i = 0; i < champs.size(); ++i) FPlanDirect[i].Serialisateur = champs[i]->Serialisateur();
  FEtatPlanDirect = -1;
  if (!FTypeValeur || FTypeValeur->Champs.size() != champs.size()) return nullptr;
  const std::unique_ptr<std::byte[]> sonde(new std::byte[FTypeValeur->Taille ? FTypeValeur->Taille : 1]);
  for (size_t i = 0; i < champs.size(); ++i) {
    TChampDirect& c = FPlanDirect[i];
    if (!c.Serialisateur) return nullptr;
    c.Offset = static_cast<size_t>(static_cast<std::byte*>(FTypeValeur->Champs[i].Adresse(sonde.get())) - sonde.get());
    const std::type_info& type = typeid(*c.Serialisateur);
    // The most derived object is the class tested: its address is the object's.
    void* objet = dynamic_cast<void*>(c.Serialisateur);
    if (type == typeid(TSerialisateurParametreString)) {
      c.Genre = TChampDirect::Texte;
    } else if (type == typeid(TSerialisateurParametreRaw)) {
      c.Genre = TChampDirect::Brut;
      c.Objet = static_cast<TSerialisateurParametreRaw*>(objet);
    } else if (type == typeid(TSerialisateurParametreFlottant)) {
      c.Genre = TChampDirect::Brut;
      c.Objet = static_cast<TSerialisateurParametreRaw*>(static_cast<TSerialisateurParametreFlottant*>(objet));
    } else if (type == typeid(TSerialisateurParametreTableauDynamique)) {
      auto* tableau = static_cast<TSerialisateurParametreTableauDynamique*>(objet);
      c.Elements = tableau->ElementsBruts();
      if (!c.Elements || !tableau->TypeValeur()) return nullptr;
      c.Genre = TChampDirect::TableauBrut;
      c.Objet = tableau;
    } else if (type == typeid(TSerialisateurParametreRecord)) {
      auto* enregistrement = static_cast<TSerialisateurParametreRecord*>(objet);
      if (enregistrement == this || !enregistrement->PlanDirect()) return nullptr;
      c.Genre = TChampDirect::Enregistrement;
      c.Objet = enregistrement;
      FEnregistrementsPlanDirect.push_back(enregistrement);
    } else {
      return nullptr;
    }
  }
  FEtatPlanDirect = 1;
  return &FPlanDirect;
}

bool TSerialisateurParametreRecord::SerialiserDirect(const void* AValeur, IFormatter* AFormateur) {
  if (!FormateurBinaireParBlocs(AFormateur)) return false;
  const std::vector<TChampDirect>* plan = PlanDirect();
  if (!plan) return false;
  EcrirePlanDirect(*plan, static_cast<const std::byte*>(AValeur), AFormateur);
  return true;
}

bool TSerialisateurParametreRecord::DeserialiserDirect(void* AValeur, IFormatter* AFormateur) {
  if (!FormateurBinaireParBlocs(AFormateur)) return false;
  const std::vector<TChampDirect>* plan = PlanDirect();
  if (!plan) return false;
  LirePlanDirect(*plan, static_cast<std::byte*>(AValeur), AFormateur);
  return true;
}

void TSerialisateurParametreRecord::EcrirePlanDirect(const std::vector<TChampDirect>& APlan, const std::byte* AValeur,
                                                     IFormatter* AFormateur) {
  for (const TChampDirect& c : APlan) {
    const std::byte* champ = AValeur + c.Offset;
    switch (c.Genre) {
      case TChampDirect::Texte: AFormateur->EcrireString(*reinterpret_cast<const String*>(champ)); break;
      case TChampDirect::Brut:
        AFormateur->EcrireBloc(champ, static_cast<uint32_t>(static_cast<TSerialisateurParametreRaw*>(c.Objet)->TailleUtile));
        break;
      case TChampDirect::TableauBrut:
        static_cast<TSerialisateurParametreTableauDynamique*>(c.Objet)->EcrireEnBloc(champ, AFormateur);
        break;
      case TChampDirect::Enregistrement: {
        auto* enregistrement = static_cast<TSerialisateurParametreRecord*>(c.Objet);
        enregistrement->EcrirePlanDirect(enregistrement->FPlanDirect, champ, AFormateur);
        break;
      }
    }
  }
}

void TSerialisateurParametreRecord::LirePlanDirect(const std::vector<TChampDirect>& APlan, std::byte* AValeur,
                                                   IFormatter* AFormateur) {
  for (const TChampDirect& c : APlan) {
    std::byte* champ = AValeur + c.Offset;
    switch (c.Genre) {
      case TChampDirect::Texte: *reinterpret_cast<String*>(champ) = AFormateur->LireString(); break;
      case TChampDirect::Brut: {
        auto* brut = static_cast<TSerialisateurParametreRaw*>(c.Objet);
        AFormateur->LireBloc(champ, static_cast<uint32_t>(brut->TailleUtile));
        const int32_t memoire = brut->TailleMemoire();
        if (memoire > brut->TailleUtile)
          std::memset(champ + brut->TailleUtile, 0, static_cast<size_t>(memoire - brut->TailleUtile));
        break;
      }
      case TChampDirect::TableauBrut:
        static_cast<TSerialisateurParametreTableauDynamique*>(c.Objet)->LireEnBloc(champ, AFormateur);
        break;
      case TChampDirect::Enregistrement: {
        auto* enregistrement = static_cast<TSerialisateurParametreRecord*>(c.Objet);
        enregistrement->LirePlanDirect(enregistrement->FPlanDirect, champ, AFormateur);
        break;
      }
    }
  }
}

// As the fields' serialisers empty them: nothing a plain field owns needs
// freeing beyond the value itself.
void TSerialisateurParametreRecord::ViderPlanDirect(const std::vector<TChampDirect>& APlan, std::byte* AValeur) {
  for (const TChampDirect& c : APlan) {
    std::byte* champ = AValeur + c.Offset;
    switch (c.Genre) {
      case TChampDirect::Texte: reinterpret_cast<String*>(champ)->clear(); break;
      case TChampDirect::Brut:
        std::memset(champ, 0, static_cast<size_t>(static_cast<TSerialisateurParametreRaw*>(c.Objet)->TailleMemoire()));
        break;
      case TChampDirect::TableauBrut:
        static_cast<TSerialisateurParametreTableauDynamique*>(c.Objet)->TypeValeur()->Redimensionner(champ, 0);
        break;
      case TChampDirect::Enregistrement: {
        auto* enregistrement = static_cast<TSerialisateurParametreRecord*>(c.Objet);
        enregistrement->ViderPlanDirect(enregistrement->FPlanDirect, champ);
        break;
      }
    }
  }
}

void TSerialisateurParametreRecord::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                        TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  if (!ASurPlace && SerialiserDirect(AConteneur->AdresseValeur(), AFormateur)) return;
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i)
    InfoChamp(i)->CopierValeur(AdresseChamp(AConteneur->AdresseValeur(), i),
                               AConteneur->SousConteneurs(i)->AdresseValeur(), false);
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i)
    InfoChamp(i)->SerialiserConteneur(AConteneur->SousConteneurs(i), AFormateur, AFormat, ASurPlace);
}

void TSerialisateurParametreRecord::DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  if (!ASurPlace && DeserialiserDirect(AConteneur->AdresseValeur(), AFormateur)) return;
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i) {
    TConteneurParametre* sc = AConteneur->SousConteneurs(i);
    // In place, a field's own object is read into.
    if (ASurPlace) InfoChamp(i)->CopierValeur(AdresseChamp(AConteneur->AdresseValeur(), i), sc->AdresseValeur(), false);
    InfoChamp(i)->DeserialiserConteneur(sc, AFormateur, AFormat, ASurPlace);
    InfoChamp(i)->CopierValeur(sc->AdresseValeur(), AdresseChamp(AConteneur->AdresseValeur(), i), false);
  }
}

bool TSerialisateurParametreRecord::EstTypeGere() {
  for (auto* c : InfoChamps.FInfoParametres)
    if (c->EstTypeGere()) return true;
  return false;
}

void TSerialisateurParametreRecord::AdopterTypesDe(ISerialisateurParametre* AModele) {
  auto sous = Supports<ISerialisateurAvecSousParametres>(AModele);
  const TInfoType* type = AModele ? AModele->TypeValeur() : nullptr;
  if (!sous || !type || sous->GetSousParametres()->Nombre() != InfoChamps.Nombre() ||
      type->Champs.size() != static_cast<size_t>(InfoChamps.Nombre()))
    throw Exception(Res(RS_SerialisateursIncompatibles));
  for (int32_t i = 0; i < InfoChamps.Nombre(); ++i) {
    ISerialisateurParametre* s = InfoChamp(i)->Serialisateur();
    ISerialisateurParametre* m = (*sous->GetSousParametres())[i]->Serialisateur();
    if (!s || !m || !s->EstCompatibleAvec(m)) throw Exception(Res(RS_SerialisateursIncompatibles));
    s->AdopterTypesDe(m);
  }
  FTypeValeur = type;
}

void TSerialisateurParametreRecord::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireBoolean(Compacte);
  InfoChamps.Serialiser(AFormateur, AFormat);
}

void TSerialisateurParametreRecord::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  Compacte = AFormateur->LireBoolean();
  InfoChamps.Deserialiser(AFormateur, AFormat);
  FTypeValeur = nullptr;
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->EcrireInteger(FTaille);
  InfoChamps.Serialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::ClasseFormat());
}

void TSerialisateurParametreRecord::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  AFormateur->LireInteger();
  Compacte = false;
  InfoChamps.Deserialiser(AFormateur, TFSSerialisationGeneriqueV1SousParametre::ClasseFormat());
  FTypeValeur = nullptr;
  CalculerDisposition();
}

void TSerialisateurParametreRecord::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementEntier(AFormateur, u"Taille", FTaille);
  AFormateur->EcrireDebutElement(u"InfoChamps");
  InfoChamps.SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireFinElement();
}

// ---------------------------------------------------------------------------

TSerialisateurParametreTableau::TSerialisateurParametreTableau(bool) : TImplemente(true) {
  FSousParametres.CreerInfoParametres(2);
  FSousParametres[0]->Nom = u"Elements";
  FSousParametres[0]->PlusieursParametres = true;
  FSousParametres[1]->Nom = u"Elements.@Indice";
  FSousParametres[1]->PlusieursParametres = true;
  TRef<ISerialisateurParametre> indices(Nouveau<TSerialisateurParametreRaw>(4, -1, &InfoType<int32_t>()));
  FSousParametres[1]->SetSerialisateur(indices.Get());
}

void TSerialisateurParametreTableau::DefinirSerialisateurElements(ISerialisateurParametre* ASerialisateur) {
  SousParametreElements()->SetSerialisateur(ASerialisateur);
}

TConteneurParametre* TSerialisateurParametreTableau::CreerConteneur(StringView ANom) {
  TConteneurParametre* c = CreerConteneurValeur(ANom);
  try {
    c->SetNombreSousConteneurs(2);
    c->SetSousConteneurs(0, SousParametreElements()->CreerConteneur());
    c->SetSousConteneurs(1, SousParametreIndices()->CreerConteneur());
  } catch (...) {
    LibererConteneur(c, false);
    throw;
  }
  return c;
}

void TSerialisateurParametreTableau::LibererConteneur(TConteneurParametre* AConteneur, bool ALiberer) {
  if (!AConteneur) return;
  if (AConteneur->NombreSousConteneurs() == 2) {
    if (auto* i = AConteneur->SousConteneurs(1)) SousParametreIndices()->LibererConteneur(i, false);
    if (auto* e = AConteneur->SousConteneurs(0)) SousParametreElements()->LibererConteneur(e, false);
  }
  AConteneur->SetNombreSousConteneurs(0);
  TSerialisateurParametre::LibererConteneur(AConteneur, ALiberer);
}

void TSerialisateurParametreTableau::AdopterTypesDe(ISerialisateurParametre* AModele) {
  auto sous = Supports<ISerialisateurAvecSousParametres>(AModele);
  if (!sous || sous->GetSousParametres()->Nombre() != 2) throw Exception(Res(RS_SerialisateursIncompatibles));
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  ISerialisateurParametre* m = (*sous->GetSousParametres())[0]->Serialisateur();
  if (!s || !m || !s->EstCompatibleAvec(m)) throw Exception(Res(RS_SerialisateursIncompatibles));
  s->AdopterTypesDe(m);
  if (AModele->TypeValeur()) FTypeValeur = AModele->TypeValeur();
}

const TInfoType& TSerialisateurParametreTableau::TypeElement() {
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  const TInfoType* t = s ? s->TypeValeur() : nullptr;
  if (!t) throw Exception(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return *t;
}

int32_t TSerialisateurParametreTableau::TailleElementMemoire() {
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  if (!s) throw Exception(Res(RS_TypeValeurInconnu_S), {String(ClassName())});
  return TailleMemoireDe(s);
}

void TSerialisateurParametreTableau::VerifierNombreElements(int64_t ANombre, IFormatter* AFormateur) {
  if (ANombre < 0) ErreurLectureDuFlux();
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  int64_t taille = s ? std::max(s->Taille(), 1) : 1;
  if (TStream* flux = AFormateur->Flux()) {
    int64_t limite = flux->Size();
    if (limite > std::numeric_limits<int64_t>::max() / 4 || ANombre > limite * 4 / taille) ErreurLectureDuFlux();
  }
}

void TSerialisateurParametreTableau::EcrireElements(TConteneurParametre* AConteneur, const std::byte* AElements,
                                                    int64_t ANombre, IFormatter* AFormateur,
                                                    TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  if (ANombre <= 0) return;
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  int64_t s = TailleElementMemoire();
  AFormateur->Reserver(ANombre * std::max(elements->Taille(), 0));
  TConteneurParametre* ce = AConteneur->SousConteneurs(0);
  auto* indice = static_cast<int32_t*>(AConteneur->SousConteneurs(1)->AdresseValeur());
  if (ElementsEnUnBloc(elements, s, AFormateur)) {
    for (int64_t fait = 0, total = ANombre * s; fait < total; fait += TailleMaxBlocElements)
      AFormateur->EcrireBloc(AElements + fait, static_cast<uint32_t>(std::min(total - fait, TailleMaxBlocElements)));
    *indice = static_cast<int32_t>(ANombre - 1);
    return;
  }
  for (int64_t i = 0; i < ANombre; ++i) {
    *indice = static_cast<int32_t>(i);
    elements->CopierValeur(AElements + i * s, ce->AdresseValeur(), false);
    elements->SerialiserConteneur(ce, AFormateur, AFormat, ASurPlace);
  }
}

void TSerialisateurParametreTableau::LireElements(TConteneurParametre* AConteneur, std::byte* AElements,
                                                  int64_t ANombre, IFormatter* AFormateur,
                                                  TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  if (ANombre <= 0) return;
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  int64_t s = TailleElementMemoire();
  TConteneurParametre* ce = AConteneur->SousConteneurs(0);
  auto* indice = static_cast<int32_t*>(AConteneur->SousConteneurs(1)->AdresseValeur());
  if (ElementsEnUnBloc(elements, s, AFormateur)) {
    for (int64_t fait = 0, total = ANombre * s; fait < total; fait += TailleMaxBlocElements)
      AFormateur->LireBloc(AElements + fait, static_cast<uint32_t>(std::min(total - fait, TailleMaxBlocElements)));
    *indice = static_cast<int32_t>(ANombre - 1);
    return;
  }
  for (int64_t i = 0; i < ANombre; ++i) {
    *indice = static_cast<int32_t>(i);
    // In place, element i's own object is read into, not the previous one's.
    if (ASurPlace) elements->CopierValeur(AElements + i * s, ce->AdresseValeur(), false);
    elements->DeserialiserConteneur(ce, AFormateur, AFormat, ASurPlace);
    elements->CopierValeur(ce->AdresseValeur(), AElements + i * s, false);
  }
}

void TSerialisateurParametreTableau::Serialiser(IFormatter*AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormat->SerialiserObjet(SousParametreElements(), AFormateur);
}

void TSerialisateurParametreTableau::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormat->DeserialiserObjet(SousParametreElements(), AFormateur);
  FTypeValeur = nullptr;
}

void TSerialisateurParametreTableau::SerialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  TFSSerialisationGeneriqueV1SousParametre::ClasseFormat()->SerialiserObjet(SousParametreElements(), AFormateur);
}

void TSerialisateurParametreTableau::DeserialiserV1(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  TFSSerialisationGeneriqueV1SousParametre::ClasseFormat()->DeserialiserObjet(SousParametreElements(), AFormateur);
  FTypeValeur = nullptr;
}

void TSerialisateurParametreTableau::SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametre::SerialiserPourTrace(AFormateur, AFormat);
  AFormateur->EcrireDebutElement(u"SousParametreElements");
  AFormat->SerialiserObjet(SousParametreElements(), AFormateur);
  AFormateur->EcrireFinElement();
  AFormateur->EcrireDebutElement(u"SousParametreIndices");
  AFormat->SerialiserObjet(SousParametreIndices(), AFormateur);
  AFormateur->EcrireFinElement();
}

// ---------------------------------------------------------------------------

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(bool)
    : TSerialisateurParametreTableau(true) {}

TSerialisateurParametreTableauDynamique::TSerialisateurParametreTableauDynamique(const TInfoType* ATypeValeur)
    : TSerialisateurParametreTableau(true) {
  FTypeValeur = ATypeValeur;
}

TConteneurParametre* TSerialisateurParametreTableauDynamique::CreerConteneurValeur(StringView ANom) {
  return new TConteneurParametreTableauDynamique(ANom, TypeExige());
}

void TSerialisateurParametreTableauDynamique::CopierValeur(const void* ASource, void* ADestination, bool) {
  if (ASource != ADestination) TypeExige().Copier(ADestination, ASource);
}

void TSerialisateurParametreTableauDynamique::ViderValeur(void* AAdresse, bool ALiberer) {
  const TInfoType& t = TypeExige();
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  if (ALiberer && !elements->NePasLibererLaValeur && !ElementsSansLiberation(elements)) {
    size_t n = t.Longueur(AAdresse);
    for (size_t i = 0; i < n; ++i) elements->ViderValeur(t.AdresseElement(AAdresse, i), true);
  }
  t.Redimensionner(AAdresse, 0);
}

void TSerialisateurParametreTableauDynamique::SerialiserConteneur(TConteneurParametre* AConteneur,
                                                                  IFormatter* AFormateur,
                                                                  TypeClasseFormatSerialisation AFormat,
                                                                  bool ASurPlace) {
  const TInfoType& t = TypeExige();
  void* valeur = AConteneur->AdresseValeur();
  auto n = static_cast<int64_t>(t.Longueur(valeur));
  if (n > std::numeric_limits<int32_t>::max()) throw ERangeError(Res(RS_IndiceHorsLimites_D), {n});
  AFormateur->EcrireInteger(static_cast<int32_t>(n));
  if (n > 0)
    EcrireElements(AConteneur, static_cast<const std::byte*>(t.AdresseElement(valeur, 0)), n, AFormateur, AFormat,
                   ASurPlace);
}

void TSerialisateurParametreTableauDynamique::DeserialiserConteneur(TConteneurParametre* AConteneur,
                                                                    IFormatter* AFormateur,
                                                                    TypeClasseFormatSerialisation AFormat,
                                                                    bool ASurPlace) {
  const TInfoType& t = TypeExige();
  void* valeur = AConteneur->AdresseValeur();
  int32_t n = AFormateur->LireInteger();
  VerifierNombreElements(n, AFormateur);
  // In place the elements already there are read into; otherwise they are
  // dropped without freeing (they belong to whoever gave them).
  if (!ASurPlace) t.Redimensionner(valeur, 0);
  t.Redimensionner(valeur, static_cast<size_t>(n));
  if (n > 0)
    LireElements(AConteneur, static_cast<std::byte*>(t.AdresseElement(valeur, 0)), n, AFormateur, AFormat, ASurPlace);
}

ISerialisateurParametre* TSerialisateurParametreTableauDynamique::ElementsBruts() {
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  ISerialisateurParametre* s = elements->Serialisateur();
  return s && ElementsBrutsEnBloc(elements, TailleMemoireDe(s)) ? s : nullptr;
}

// As SerialiserConteneur and DeserialiserConteneur write and read an array
// of such elements in the binary form.
void TSerialisateurParametreTableauDynamique::EcrireEnBloc(const void* AValeur, IFormatter* AFormateur) {
  const TInfoType& t = TypeExige();
  auto n = static_cast<int64_t>(t.Longueur(AValeur));
  if (n > std::numeric_limits<int32_t>::max()) throw ERangeError(Res(RS_IndiceHorsLimites_D), {n});
  AFormateur->EcrireInteger(static_cast<int32_t>(n));
  if (n <= 0) return;
  AFormateur->Reserver(n * std::max(SousParametreElements()->Taille(), 0));
  const auto* elements = static_cast<const std::byte*>(t.AdresseElement(const_cast<void*>(AValeur), 0));
  for (int64_t fait = 0, total = n * TailleElementMemoire(); fait < total; fait += TailleMaxBlocElements)
    AFormateur->EcrireBloc(elements + fait, static_cast<uint32_t>(std::min(total - fait, TailleMaxBlocElements)));
}

void TSerialisateurParametreTableauDynamique::LireEnBloc(void* AValeur, IFormatter* AFormateur) {
  const TInfoType& t = TypeExige();
  // The count, as a binary formatter reads every fixed-width value.
  int32_t n;
  AFormateur->LireBloc(&n, sizeof n);
  // An empty array, the most frequent kind in a record, has nothing to check.
  if (n == 0) {
    t.Redimensionner(AValeur, 0);
    return;
  }
  VerifierNombreElements(n, AFormateur);
  // Every byte of the elements is read over: the values the array held need
  // no zeroing first.
  t.Redimensionner(AValeur, static_cast<size_t>(n));
  auto* elements = static_cast<std::byte*>(t.AdresseElement(AValeur, 0));
  for (int64_t fait = 0, total = int64_t(n) * TailleElementMemoire(); fait < total; fait += TailleMaxBlocElements)
    AFormateur->LireBloc(elements + fait, static_cast<uint32_t>(std::min(total - fait, TailleMaxBlocElements)));
}

// ---------------------------------------------------------------------------

TSerialisateurParametreTableauOuvert::TSerialisateurParametreTableauOuvert(bool) : TSerialisateurParametreTableau(true) {
  FTypeValeur = &InfoTableauOuvert();
}

const TInfoType* TSerialisateurParametreTableauOuvert::TypeValeur() { return &InfoTableauOuvert(); }

TConteneurParametre* TSerialisateurParametreTableauOuvert::CreerConteneurValeur(StringView ANom) {
  return new TConteneurParametreTableauOuvert(ANom);
}

void TSerialisateurParametreTableauOuvert::CopierValeur(const void* ASource, void* ADestination, bool) {
  *static_cast<TypeTableauOuvert*>(ADestination) = *static_cast<const TypeTableauOuvert*>(ASource);
}

void TSerialisateurParametreTableauOuvert::ViderValeur(void* AAdresse, bool ALiberer) {
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  if (!ALiberer || elements->NePasLibererLaValeur) return;
  const auto& v = *static_cast<TypeTableauOuvert*>(AAdresse);
  int64_t s = TailleElementMemoire();
  for (int64_t i = 0; i <= v.TailleMoinsUn; ++i)
    elements->ViderValeur(const_cast<std::byte*>(static_cast<const std::byte*>(v.PtrValeurs)) + i * s, true);
}

void TSerialisateurParametreTableauOuvert::SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                                                               TypeClasseFormatSerialisation AFormat, bool ASurPlace) {
  const auto& v = *static_cast<TypeTableauOuvert*>(AConteneur->AdresseValeur());
  if (v.TailleMoinsUn > std::numeric_limits<int32_t>::max() - 1) throw ERangeError(Res(RS_IndiceHorsLimites_D), {v.TailleMoinsUn});
  int32_t dernier = v.PtrValeurs ? static_cast<int32_t>(std::max<int64_t>(v.TailleMoinsUn, -1)) : -1;
  AFormateur->EcrireInteger(dernier);
  EcrireElements(AConteneur, static_cast<const std::byte*>(v.PtrValeurs), int64_t(dernier) + 1, AFormateur, AFormat,
                 ASurPlace);
}

void TSerialisateurParametreTableauOuvert::DeserialiserConteneur(TConteneurParametre* AConteneur,
                                                                 IFormatter* AFormateur,
                                                                 TypeClasseFormatSerialisation AFormat, bool) {
  auto* c = static_cast<TConteneurParametreTableauOuvert*>(AConteneur);
  int32_t dernier = AFormateur->LireInteger();
  int64_t n = int64_t(dernier) + 1;
  VerifierNombreElements(n, AFormateur);
  c->Allouer(TypeElement(), n);
  TypeTableauOuvert& v = c->Valeur();
  v.TailleMoinsUn = dernier;
  v.PtrValeurs = nullptr;
  if (n == 0) return;
  auto* stockage = static_cast<std::byte*>(c->AdresseStockage());
  LireElements(AConteneur, stockage, n, AFormateur, AFormat, false);
  v.PtrValeurs = stockage;
}

// ---------------------------------------------------------------------------

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(bool)
    : TSerialisateurParametreTableau(true) {}

TSerialisateurParametreTableauTailleFixe::TSerialisateurParametreTableauTailleFixe(int32_t ANombreElements,
                                                                                   const TInfoType* ATypeValeur)
    : TSerialisateurParametreTableau(true), NombreElements(ANombreElements) {
  FTypeValeur = ATypeValeur;
}

TConteneurParametre* TSerialisateurParametreTableauTailleFixe::CreerConteneurValeur(StringView ANom) {
  return new TConteneurParametreTableauTailleFixe(ANom, TypeExige());
}

void TSerialisateurParametreTableauTailleFixe::CopierValeur(const void* ASource, void* ADestination,
                                                            bool ALibererAncienne) {
  if (ASource == ADestination) return;
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  int64_t s = TailleElementMemoire();
  for (int64_t i = 0; i < NombreElements; ++i)
    elements->CopierValeur(static_cast<const std::byte*>(ASource) + i * s, static_cast<std::byte*>(ADestination) + i * s,
                           ALibererAncienne && !elements->NePasLibererLaValeur);
}

void TSerialisateurParametreTableauTailleFixe::ViderValeur(void* AAdresse, bool ALiberer) {
  TInfoParametreServiceInvocable* elements = SousParametreElements();
  int64_t s = TailleElementMemoire();
  for (int64_t i = 0; i < NombreElements; ++i)
    elements->ViderValeur(static_cast<std::byte*>(AAdresse) + i * s, ALiberer && !elements->NePasLibererLaValeur);
}

void TSerialisateurParametreTableauTailleFixe::SerialiserConteneur(TConteneurParametre* AConteneur,
                                                                   IFormatter* AFormateur,
                                                                   TypeClasseFormatSerialisation AFormat,
                                                                   bool ASurPlace) {
  EcrireElements(AConteneur, static_cast<const std::byte*>(AConteneur->AdresseValeur()), NombreElements, AFormateur,
                 AFormat, ASurPlace);
}

void TSerialisateurParametreTableauTailleFixe::DeserialiserConteneur(TConteneurParametre* AConteneur,
                                                                     IFormatter* AFormateur,
                                                                     TypeClasseFormatSerialisation AFormat,
                                                                     bool ASurPlace) {
  LireElements(AConteneur, static_cast<std::byte*>(AConteneur->AdresseValeur()), NombreElements, AFormateur, AFormat,
               ASurPlace);
}

int32_t TSerialisateurParametreTableauTailleFixe::Taille() {
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  return s ? NombreElements * s->Taille() : 0;
}

int32_t TSerialisateurParametreTableauTailleFixe::Alignement() {
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  return s ? s->Alignement() : 1;
}

bool TSerialisateurParametreTableauTailleFixe::EstTypeGere() {
  ISerialisateurParametre* s = SousParametreElements()->Serialisateur();
  return s && s->EstTypeGere();
}

void TSerialisateurParametreTableauTailleFixe::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireInteger(NombreElements);
}

void TSerialisateurParametreTableauTailleFixe::Deserialiser(IFormatter* AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::Deserialiser(AFormateur, AFormat);
  int32_t n = AFormateur->LireInteger();
  if (n < 0) ErreurLectureDuFlux();
  NombreElements = n;
}

void TSerialisateurParametreTableauTailleFixe::SerialiserPourTrace(IFormatter* AFormateur,
                                                                   TypeClasseFormatSerialisation AFormat) {
  TSerialisateurParametreTableau::SerialiserPourTrace(AFormateur, AFormat);
  EcrireElementEntier(AFormateur, u"NombreElements", NombreElements);
}

} // namespace Quorlin

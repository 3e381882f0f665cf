// Typed record tables.  A table of articles is declared with its record type
// (fields declared with QL_CHAMPS) and its indexes built from field names:
//
//   struct TypeCompte { String Nom; uint32_t Groupe; bool Actif; };
//   QL_CHAMPS(TypeCompte, Nom, Groupe, Actif)
//
//   class TTableComptes : public TXi<TypeCompte> {
//   public:
//     TIndexType<TypeCompte> ParNom = CreerIndex({u"Nom"}, true);           // unique
//     TIndexType<TypeCompte> ParGroupe = CreerIndex({u"Groupe", u"Nom"}, false);
//     TIndexType<TypeCompte> Actifs = CreerIndex({u"Nom"}, false, u"Actif");  // only Actif = true
//   };
//
// Field names follow TComparateurChamps ("!Nom" descending, "Nom^" ignoring
// case and accents); the filter name follows CreerDeclIndex ("!Actif" for
// the articles whose field is False).  The table owns its indexes.
#pragma once

#include "database/tables/IndexComparaison.h"

namespace Quorlin {

// A typed view of an index owned by its table.
template <class T> class TIndexType {
public:
  TIndexType() = default;
  explicit TIndexType(TIndexComparaison_* AIndex) : FIndex(AIndex) {}

  TIndexComparaison_* Index() const { return FIndex; }
  TIndexComparaison_* operator->() const { return FIndex; }

  uint32_t ChercherNumero(const T& ACle, int32_t ANiveau = 0) const { return FIndex->ChercherNumero(&ACle, ANiveau); }
  std::vector<uint32_t> ChercherNumeros(const T& ACle, int32_t ANiveau = 0) const {
    return FIndex->ChercherNumeros(&ACle, ANiveau);
  }
  int32_t CompterEgaux(const T& ACle, int32_t ANiveau = 0) const {
    LeafNodeRef position;
    return FIndex->CompterEgaux(&ACle, ANiveau, position);
  }
  std::vector<uint32_t> GetNumeros() const { return FIndex->GetNumeros(); }
  int32_t Count() const { return FIndex->Count(); }

private:
  TIndexComparaison_* FIndex = nullptr;
};

// TBase: TCustomXi or a table class derived from it with the same
// constructor (the client-server tables of a base).
template <class T, class TBase = TCustomXi> class TXi : public TBase {
  QL_CLASSE(TXi, TBase)
public:
  using TypeDonnees = T;

  TXi() : TBase(ClasseArticleXi<T>()) {}

  using TBase::Ajouter;
  using TBase::Lire;
  using TBase::Modifier;

  uint32_t Ajouter(const T& AContenu) { return TCustomXi::Ajouter(&AContenu); }
  bool Lire(uint32_t ANumero, T& AContenu) const { return TCustomXi::Lire(ANumero, &AContenu); }
  T Lire(uint32_t ANumero) const {
    T contenu;
    TCustomXi::Lire(ANumero, &contenu);
    return contenu;
  }
  // Through the table's own (virtual) modification.
  bool Modifier(uint32_t ANumero, const T& AContenu) {
    return this->Modifier(ANumero, static_cast<const void*>(&AContenu));
  }
  // The number must exist.
  const T& Donnees(uint32_t ANumero) const { return *static_cast<const T*>(this->DonneesArticle(ANumero)); }
  const T* DonneesSiExiste(uint32_t ANumero) const {
    return static_cast<const T*>(TCustomXi::DonneesSiExiste(this, ANumero));
  }

  void InitialiserArticle(void* AContenu) override { this->InitialiserDonnees(AContenu); }

  // An index on named key fields, unique or not, restricted to the articles
  // whose Boolean field AFiltre is True ("!Champ": False) when one is named.
  TIndexType<T> CreerIndex(const std::vector<String>& AChamps, bool AUnique, const String& AFiltre = String()) {
    return TIndexType<T>(TIndexComparaison_::CreerDepuisNoms(this, AChamps, AUnique, AFiltre));
  }
  // An index on a comparer of records (ANiveau as in TComparateurContenu_),
  // with a declaration that may leave articles out.
  TIndexType<T> CreerIndex(std::function<int32_t(const T&, const T&, int32_t ANiveau)> AComparateur, bool AUnique,
                           std::function<TypeModeIndexation(const T&)> ADeclaration = nullptr) {
    TComparateurContenu_ comparateur = [c = std::move(AComparateur)](const void* a, const void* b, int32_t n) {
      return c(*static_cast<const T*>(a), *static_cast<const T*>(b), n);
    };
    TProcModeIndex_ declaration = TAuxDeclIndex::DeclIndexParDefaut(AUnique);
    if (ADeclaration)
      declaration = [d = std::move(ADeclaration)](const void* r) { return d(*static_cast<const T*>(r)); };
    return TIndexType<T>(
        TIndexComparaison_::CreerDepuisComparateur(this, std::move(comparateur), std::move(declaration)));
  }
};

} // namespace Quorlin

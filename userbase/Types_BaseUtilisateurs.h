// Enumerations shared by the tables of the user base, and the helpers every
// table of the base uses: state of its own that follows the table's
// transactions, and the typed look-ups by key.
#pragma once

#include "database/bases/BaseXi.h"
#include "database/bases/XiClientServeur.h"
#include "database/tables/InfosChamps.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/Temps.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "sessions/login/Type_GenreUtilisateur.h"
#include "userbase/BornesTextesUTI.h"

#include <functional>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeEtatServeur, ES_Arrete, ES_Lance, ES_EnService)
QL_ENUMERATION(TypeGenreServeurSecondaire, GSS_ServeurHttp, GSS_ServeurServiceWeb, GSS_Relais, GSS_ClientEchangeData)
QL_ENUMERATION(TypeGenreAutorisation, GA_Admin, GA_Modif, GA_ModifRestreinte, GA_Consult)
using TypeGenresAutorisation = TEnsemble<TypeGenreAutorisation>;
// Outside sources of a user's identifier.
QL_ENUMERATION(TypeSrcIdentifiant, SI_WsFed, SI_Cas, SI_LDap, SI_BaseHeberge, SI_Saml)

QL_ENUMERATION(TypeGenreFamilleBU, GFBU_Utilisateur, GFBU_GroupeUtilisateurs)
using TypeGenresFamillesBU = TEnsemble<TypeGenreFamilleBU>;

QL_RESSOURCE(Chaines_CP, RS_Utilisateurs, u"Utilisateurs")
QL_RESSOURCE(Chaines_CP, RS_Profils, u"Profils d'utilisation")

// "Utilisateurs", "Profils d'utilisation"; empty for any other value.
String GenreFamilleBUEnChaine(TypeGenreFamilleBU AGenre);
// The texts of the members in string order, joined with ", ".
String GenresFamillesBUEnChaine(TypeGenresFamillesBU AGenres);

// Sorted set of article numbers.
using TypeEnsembleNumeros = TypeEnsemble<uint32_t>;
inline std::vector<uint32_t> NumerosDe(const TypeEnsembleNumeros& AEnsemble) {
  return std::vector<uint32_t>(AEnsemble.begin(), AEnsemble.end());
}

namespace DetailBaseUti {

// Keeps a copy of a table's own state per transaction level, so that a
// rolled-back level gives it back.  The table materialises the level (its
// ConcretiserTransaction) before it changes that state.
template <class S> class THookEtatTable : public THookXi {
public:
  THookEtatTable(TCustomXi* ATable, S* AEtat) : THookXi(ATable), FEtat(AEtat) {}

  TObjet* DebutTransaction() override { return new TSauvegarde(*FEtat); }
  void AnnulationTransaction(TObjet* AEtat) override {
    if (AEtat) *FEtat = static_cast<TSauvegarde*>(AEtat)->Valeur;
  }
  void ValidationTransaction(TObjet*) override {}

private:
  struct TSauvegarde : TObjet {
    explicit TSauvegarde(const S& AValeur) : Valeur(AValeur) {}
    S Valeur;
  };
  S* FEtat;
};

} // namespace DetailBaseUti

// A table of the user base over its record type: the typed Get and the
// look-ups by a key record.
template <class T> class TXiBaseUti : public TXiClientServeur<T> {
  QL_CLASSE(TXiBaseUti, TXiClientServeur<T>)
public:
  // A copy of the article; EExceptionArticleInexistant when it is missing.
  T Get(uint32_t ANumero) const {
    if (const T* d = this->DonneesSiExiste(ANumero)) return *d;
    throw EExceptionArticleInexistant(this, ANumero);
  }
  bool TryGetArticle(uint32_t ANumero, T& AContenu) const { return this->Lire(ANumero, AContenu); }
  // The bounds of the record type's texts (BornesTextes of T).
  void VerifierContenu(const void* AContenu, const void* AActuel) const override {
    BornesTextes(TBornesTextesUTI(*this), *static_cast<const T*>(AContenu), static_cast<const T*>(AActuel));
  }

protected:
  // An index on named fields whose declaration a rule of the table decides
  // per record.
  TIndexType<T> CreerIndexRegle(const std::vector<String>& AChamps, std::function<TypeModeIndexation(const T&)> ARegle) {
    TProcModeIndex_ declaration = [r = std::move(ARegle)](const void* c) { return r(*static_cast<const T*>(c)); };
    return TIndexType<T>(new TIndexComparaison_(
        this, TComparateurChamps::CreerDepuisChamps(AChamps, this->GetInfosChamps()), std::move(declaration)));
  }
};

} // namespace Quorlin

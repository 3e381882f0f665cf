// Sorted indexes of a record table: hooks that keep the numbers of the
// table's articles in the order of a comparer over their records, refuse
// duplicates of a unique key, answer look-ups by key, ranks and ordered
// walks, and follow the table's transactions.  Numbers only are stored; the
// records are read from the table.  Non-unique entries wait in a pending set
// and are sorted into the tree in bulk at the next read, by their sort keys
// when the key fields give them.
#pragma once

#include "database/tables/CustomXi.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstring>
#include <memory>
#include <vector>

namespace Quorlin {

struct IIntercepteurCompareString;
class TEncodeurClesTri;
class TMemoireClesTri;

QL_RESSOURCE(IndexComparaison, RS_ErreurTri, u"Erreur de tri !")
QL_RESSOURCE(IndexComparaison, RS_ErreurTriModeIndexation, u"Erreur de tri (mode indexation) !")
QL_RESSOURCE(IndexComparaison, RS_ErreurTriDoublon, u"Erreur de tri (doublon) !")
QL_RESSOURCE(IndexComparaison, RS_ErreurTriNumeros, u"Erreur de tri (numéros articles sur tri non unique)")
QL_RESSOURCE(IndexComparaison, RS_IndexReferencement, u"IndexReferencement : ")

class TAuxDeclIndex : public TClasseNonInstanciable {
public:
  static TypeModeIndexation DeclIndexUnique(const void* AContenuArticle);
  static TypeModeIndexation DeclIndexNonUnique(const void* AContenuArticle);
  static TProcModeIndex_ DeclIndexParDefaut(bool AUnique);
};

// Mode by the value of a Boolean field: FVals[0] when False, FVals[1] when
// True.
struct TFiltreChampBool {
  int32_t FOffset = 0;
  TypeModeIndexation FVals[2] = {TypeModeIndexation::modeNonIndexe, TypeModeIndexation::modeNonIndexe};
  TypeModeIndexation Filtrer(const void* AContenuArticle) const {
    return FVals[static_cast<const uint8_t*>(AContenuArticle)[FOffset] ? 1 : 0];
  }
  TypeModeIndexation operator()(const void* AContenuArticle) const { return Filtrer(AContenuArticle); }
};

class TIndexComparaison_ : public TIndexXi {
  QL_CLASSE(TIndexComparaison_, TIndexXi)
public:
  // The sorted tree, with a counter of its changes: positions kept outside
  // it are trusted only while the counter is unchanged.
  class TListeTrieeParNumeros : public BTreeSet {
  public:
    explicit TListeTrieeParNumeros(const TIndexComparaison_* AIndex)
        : BTreeSet(32, TComparaisonPropre()), FIndex(AIndex) {}
    int32_t FCompteurModifications = 0;

  protected:
    void NotifierModification() override { ++FCompteurModifications; }
    int32_t ComparerValeurs(uint32_t A, uint32_t B) const override;

  private:
    const TIndexComparaison_* FIndex;
  };

  // On a comparer of named fields, which the index keeps.
  TIndexComparaison_(TCustomXi* ATable, std::unique_ptr<TComparateurChamps> AComparateur,
                     TProcModeIndex_ ADeclaration);
  // On any comparer; AChampsIndex (may be empty) are its key fields and
  // AObjetComparateur, when given, what it compares through.
  TIndexComparaison_(TCustomXi* ATable, std::vector<TInfoChamp*> AChampsIndex, TComparateurContenu_ AComparateur,
                     std::unique_ptr<TComparateurChamps> AObjetComparateur, TProcModeIndex_ ADeclaration);
  ~TIndexComparaison_() override;

  // Key fields by name, unique or not, restricted by a Boolean field when
  // AFiltre names one; the index is attached to the table.
  static TIndexComparaison_* CreerDepuisNoms(TCustomXi* ATable, const std::vector<String>& AChamps, bool AUnique,
                                             const String& AFiltre = String());
  // On a comparer of records, without key fields.
  static TIndexComparaison_* CreerDepuisComparateur(TCustomXi* ATable, TComparateurContenu_ AComparateur,
                                                    TProcModeIndex_ ADeclaration);

  bool AvantAjout(uint32_t ANumero, const void* AContenu) override;
  void ApresAjout(uint32_t ANumero) override;
  bool AvantModification(uint32_t ANumero, const void* AContenuActuel, const void* ANouveauContenu) override;
  void ApresModification(uint32_t ANumero) override;
  void PendantSuppression(const std::vector<uint32_t>& ANumeros) override;
  void AvantVidage() override;
  TObjet* DebutTransaction() override;
  void AnnulationTransaction(TObjet* AEtat) override;
  void ValidationTransaction(TObjet* AEtat) override;
  // Adds "_dupl" to the first text key field, up to 5 times, until no entry
  // has the record's key.
  bool RendreUnique(void* AContenu) override;
  void DebutChargement(int32_t ANombreAttendu) override;
  void FinChargement(bool AConstruire) override;

  void InitialiserParcours(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur, uint32_t& ANumero) override;
  void ParcoursSuivant(int32_t& APosition, LeafNodeRef& ANoeud, int32_t& ACompteur, uint32_t& ANumero) override;
  uint32_t NumeroDeRang(int32_t ARang) override;
  int32_t RangDeNumero(uint32_t ANumero) override;
  std::vector<uint32_t> GetNumeros() override;
  int32_t Count() override;

  // The first entry equal to the key on its first ANiveau key fields (all
  // when <= 0); APosition is the first entry not below the key either way.
  bool PositionnerSurCle(const void* ACle, int32_t ANiveau, LeafNodeRef& APosition);
  int32_t CompterEgaux(const void* ACle, int32_t ANiveau, LeafNodeRef& APosition);
  uint32_t ChercherNumero(const void* ACle, int32_t ANiveau);
  std::vector<uint32_t> ChercherNumeros(const void* ACle, int32_t ANiveau);
  std::vector<TArticleXi_*> ChercherArticles(const void* ACle, int32_t ANiveau);
  // The indexed ones among existing numbers, in index order.
  std::vector<uint32_t> TrierNumeros(const std::vector<uint32_t>& ANumeros, bool ASupprimerDoublons);

  bool DeclarationParDefaut() const;
  bool DeclarationUnique() const;
  const std::vector<TInfoChamp*>& ChampsIndex() const { return FChampsIndex; }
  int32_t CompteurModifications() const { return FArbre->FCompteurModifications; }
  // Gathering the articles read back, the tree not laid yet.
  bool EnChargement() const { return FChargement; }
  TypeModeIndexation Mode(const void* AContenu) const {
    if (FModeFixe) return *FModeFixe;
    return FAvecFiltre ? FFiltre.Filtrer(AContenu) : FDeclaration(AContenu);
  }

protected:
  String TexteComparateur() const override;

private:
  void Initialiser();
  void Integrer();
  void IntegrerUnParUn();
  void IntegrerEnBloc();
  void VerifierOrdre();
  // Index order: key, then unique before non-unique, then number.
  int32_t ComparerOrdre(uint32_t A, uint32_t B) const;
  // The comparer of the records, on its first ANiveau key fields (all when
  // <= 0).
  int32_t ComparerContenus(const void* A, const void* B, int32_t ANiveau) const;

  // Each entry's sort key is computed once, when the entry is placed or
  // first compared, and kept by article number as its first bytes: most
  // comparisons then read these bytes alone, never the records nor the
  // collation.  Two keys whose kept bytes agree and go on beyond them are
  // told apart by the comparer.
  struct TCleAbregee {
    static constexpr uint8_t cTaille = 23;
    static constexpr uint8_t cTronquee = cTaille + 1;  // longer than the bytes kept
    static constexpr uint8_t cSansCle = 0xFE;          // the collation gave none
    static constexpr uint8_t cAbsente = 0xFF;          // not computed yet
    uint8_t Octets[cTaille];
    uint8_t Longueur = cAbsente;
  };
  // The key of a record that has no number in the index (a look-up key, a
  // record about to be added or written), computed once for a search.
  struct TCleContenu {
    const void* Contenu = nullptr;
    std::vector<uint8_t> Octets;
    bool Valide = false;
  };
  // Whether the entries compare by their keys: the comparer gives keys and
  // the collation of texts is the one they were computed for (keys kept for
  // another are forgotten).
  bool ClesActives() const;
  void EtablirCles(IIntercepteurCompareString* AIntercepteur) const;
  TCleAbregee Abregee(uint32_t ANumero) const;
  TCleAbregee CalculerAbregee(uint32_t ANumero) const;
  static void Abreger(const uint8_t* ACle, size_t ALongueur, TCleAbregee& AAbregee);
  void RetenirAbregee(uint32_t ANumero, const uint8_t* ACle, size_t ALongueur) const;
  // The entry's kept key no longer holds (its record changed or went); the
  // open transaction levels remember what it was, since undoing them brings
  // the record back.
  void OublierAbregee(uint32_t ANumero);
  void CalculerCleContenu(const void* AContenu, TCleContenu& ACle) const;
  // The entry's record against AContenu on every key field.
  int32_t ComparerEntree(uint32_t AEntree, const TCleContenu& ACle) const;
  // The key of the record being added or written, for its entry afterwards.
  void PreparerCleNouvelle(uint32_t ANumero, const void* AContenu);
  void PoserCleNouvelle(uint32_t ANumero);
  // A look-up on the first ANiveau key fields (all when <= 0): the key's
  // own sort key when it is on all of them.
  void PreparerRecherche(const void* ACle, int32_t ANiveau);
  int32_t ComparerRecherche(uint32_t AEntree) const;
  // What the search of an entry's present place learnt of its first key
  // field against the others'.
  struct TPremiersChamps;
  // Where (record, unique, number) goes; ADoublon tells whether a unique
  // entry with the same key stands next to that place.  APremiers, when
  // given, holds results of the first key field against a record whose first
  // field equals AContenu's.
  // ACle: AContenu's key.
  LeafNodeRef ChercherPlaceUnique(const TCleContenu& ACle, uint32_t ANumero, bool& ADoublon,
                                  const TPremiersChamps* APremiers = nullptr) const;
  // The place of an entry in the tree, as the tree's own search finds it,
  // keeping in APremiers the first key field's results on the way.
  LeafNodeRef ChercherPlaceActuelle(uint32_t ANumero, TPremiersChamps& APremiers) const;
  const void* Donnees(uint32_t ANumero) const { return FTable->DonneesArticle(ANumero); }
  void Placer(uint32_t ANumero, int32_t ARang);
  // Unique keys read back in bulk: each key's sort key computed once as
  // the article arrives, duplicates found by a hash of those bytes, the tree
  // laid once in their order.
  bool DoublonCharge(const uint8_t* ACle, size_t ALongueur, uint32_t AHache) const;
  // False when the key no longer fits in the gathered keys' block.
  bool RetenirCharge(const uint8_t* ACle, size_t ALongueur, uint32_t AHache, uint32_t ANumero);
  // The hash table and the lists, made when the first key is gathered.
  void PreparerCharges();
  void PlacerHache(uint32_t AHache, uint32_t APlace);
  void ConstruireCharges();
  // Leaves the load in order: the tree's entries become gathered ones with
  // their keys; False (the tree as it was) when the collation gives none.
  bool RassemblerArbre();
  // Pending numbers in index order through their sort keys; False when the
  // collation gave no key (the numbers are then untouched).
  bool TrierParClesTri(std::vector<uint32_t>& ANumeros) const;

  std::unique_ptr<TListeTrieeParNumeros> FArbre;
  std::vector<TInfoChamp*> FChampsIndex;
  std::unique_ptr<TComparateurChamps> FObjetComparateur;
  // FComparateur is FObjetComparateur's comparison of its first N fields.
  bool FComparateurParChamps = false;
  TypeModeIndexation FModeNouveau = TypeModeIndexation::modeNonIndexe;
  uint8_t FPlaceActuelle = 0;  // 0 nothing to move, 1 pending, 2 not indexed, 3 in the tree
  TProcModeIndex_ FDeclaration;
  // The default declarations, answered without a call, and the filter on a
  // Boolean field read in place.
  const TypeModeIndexation* FModeFixe = nullptr;
  bool FAvecFiltre = false;
  TFiltreChampBool FFiltre;
  int32_t FCacheRang = 0;
  LeafNodeRef FCacheRef;
  uint32_t FCacheNumero = 0;
  int32_t FCacheCompteur = 0;
  LeafNodeRef FRefInsertion;
  uint32_t FNumeroInsertion = 0;
  int32_t FCompteurInsertion = 0;
  int32_t FRangAncien = 0;
  int32_t FRangNouveau = 0;
  bool FApresDernier = false;
  std::unique_ptr<BTreeSet> FEnAttente;
  // The last unique entry placed went after all the others.
  mutable bool FPlacesEnFin = false;
  // Sort keys of the comparer, when its fields can give them.
  std::unique_ptr<TEncodeurClesTri> FEncodeur;
  // The texts' keys met during a load of many articles.
  std::unique_ptr<TMemoireClesTri> FMemoireCles;
  bool FChargement = false;
  // Loading, every entry so far after the one before: laid straight at the
  // end of the tree, no key computed.
  bool FChargementEnOrdre = false;
  uint32_t FHacheInsertion = 0;
  std::vector<uint8_t> FCleInsertion;
  // The count of articles the load announced.
  int32_t FNombreAttendu = 0;
  // Read back but not yet in the tree, in their order of arrival, with the
  // end of each one's sort key in FClesCharges.
  std::vector<uint32_t> FCharges;
  std::vector<uint32_t> FFinsCles;
  std::vector<uint8_t> FClesCharges;
  // Open addressing: 1 + place in FCharges in the bits below the table's
  // size, the hash's own bits above them; 0 for a free slot.
  std::vector<uint32_t> FHachesCharges;
  // Kept keys by article number (less the table's base, less one).
  mutable std::vector<TCleAbregee> FAbregees;
  mutable std::vector<uint8_t> FCleTravail;
  mutable bool FClesEtablies = false;
  mutable bool FClesActives = false;
  mutable IIntercepteurCompareString* FIntercepteurCles = nullptr;
  TCleContenu FCleNouvelle;
  TCleContenu FCleRecherche;
  int32_t FNiveauRecherche = 0;
  uint32_t FNumeroCleNouvelle = 0;
  // Kept keys changed since each open transaction level began (its start in
  // the list), with what they were before.
  struct TAbregeeChangee {
    uint32_t Numero;
    TCleAbregee Avant;
  };
  mutable std::vector<TAbregeeChangee> FAbregeesChangees;
  std::vector<size_t> FDebutsNiveaux;
};

// A look-up index the table makes for itself on given fields.
class TIndexComparaisonInterne_ : public TIndexComparaison_ {
  QL_CLASSE(TIndexComparaisonInterne_, TIndexComparaison_)
public:
  using TIndexComparaison_::TIndexComparaison_;
  String ToString() const override;
};

// A walk over an index: Initialiser (or InitialiserSurCle), then Suivant
// until it answers False, reading Numero after each True.  A walk from a key
// runs on past the key's entries: the caller stops when they no longer match.
struct TCurseurIndexXi {
  uint8_t Etat = 2;  // 0 positioned, 1 walking, 2 ended
  LeafNodeRef Position;
  int32_t Compteur = 0;
  int32_t Rang = 0;
  uint32_t Numero = 0;
  TIndexXi* Index = nullptr;
  TCustomXi* Table = nullptr;

  void Initialiser(TIndexXi* AIndex);
  bool InitialiserSurCle(TIndexComparaison_* AIndex, const void* ACle, int32_t ANiveau);
  bool Suivant();
  bool SuivantAvecDonnees(void* AContenu);
  void Terminer() {
    Numero = 0;
    Etat = 2;
  }
};

// Record fields by byte offset.
inline int32_t LireEntier(const void* AContenu, int32_t AOffset) {
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(AContenu) + AOffset, sizeof v);
  return v;
}
inline void EcrireEntier(void* AContenu, int32_t AOffset, int32_t AValeur) {
  std::memcpy(static_cast<uint8_t*>(AContenu) + AOffset, &AValeur, sizeof AValeur);
}
inline uint8_t LireOctet(const void* AContenu, int32_t AOffset) { return static_cast<const uint8_t*>(AContenu)[AOffset]; }
inline void EcrireOctet(void* AContenu, int32_t AOffset, uint8_t AValeur) {
  static_cast<uint8_t*>(AContenu)[AOffset] = AValeur;
}

} // namespace Quorlin

/*
 * Keeps one list's column layout in a property tree, under dotted paths, and stores that tree as a
 * TLV stream. Most getters look a path up and answer whether it was there; the setters assign or
 * remove paths, while the order and sort queries walk the column groups. The customisation item
 * shares a single tree between the interface it hands out and its own reading and writing, so what
 * is set through the interface is what gets written. Reading fills that same tree, then checks the
 * types of its values, because the getters raise on a value of another type.
 */
#include "ui/list/SerialisationColonnes.h"

#include "common/foundation/SauvegardeurTLV.h"
#include "foundation/SauvegardeurProprietes.h"
#include "foundation/TraceSimple.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Quorlin {

// LirePU fills in the list's name first, then the reason.
QL_RESSOURCE(SerialisationColonnes, SerialisationColonnes_RS_DispositionIgnoree_SS,
             u"Disposition des colonnes de \"%s\" ignorée : %s")
QL_RESSOURCE(SerialisationColonnes, SerialisationColonnes_RS_DispositionMalFormee,
             u"valeur d'un autre type")

namespace {

// These names are the keys of the stored layouts: a renamed one no longer finds what users have
// already saved.
constexpr StringView C_PrefixeColonne = u"Colonne_";
constexpr StringView C_DPIMemorise = u"DPIMemorise";
constexpr StringView C_Cumul = u"Cumul";
constexpr StringView C_NombreNiveaux = u"NombreNiveaux";
constexpr StringView C_NiveauCourant = u"NiveauCourant";
constexpr StringView C_Rang = u"Rang";
constexpr StringView C_TailleEnPX = u"TailleEnPX";
constexpr StringView C_TailleEnMM = u"TailleEnMM";
constexpr StringView C_Visible = u"Visible";
constexpr StringView C_Disponible = u"Disponible";
constexpr StringView C_Editable = u"Editable";
constexpr StringView C_Tri = u"Tri";
constexpr StringView C_SensTri = u"SensTri";

// Rang of the column Nom gives "Colonne_Nom.Rang": the group, a dot, then the key inside it.
String CheminColonne(const String& ANom, StringView ACle) {
  String r(C_PrefixeColonne);
  r += ANom;
  r += u'.';
  r += ACle;
  return r;
}

// The prefix is compared without regard to case, and a bare "Colonne_" counts as a column with an
// empty name.
bool EstGroupeColonne(const String& ANom) {
  return ANom.size() >= C_PrefixeColonne.size() &&
         SameText(StringView(ANom).substr(0, C_PrefixeColonne.size()), C_PrefixeColonne);
}

// The tree's type check raises for a value of another type.
bool LireEntier(TProprietes& AProps, StringView AChemin, int32_t& AValeur) {
  TypeValeurProp v;
  // An absent key leaves AValeur as the caller had it, so a caller that wants a default sets it
  // beforehand.
  if (!AProps.TrouverValeur(AChemin, v)) return false;
  AValeur = v.EnInteger();
  return true;
}

bool LireBooleen(TProprietes& AProps, StringView AChemin, bool& AValeur) {
  TypeValeurProp v;
  if (!AProps.TrouverValeur(AChemin, v)) return false;
  AValeur = v.EnBoolean();
  return true;
}

// The column groups in tree order: (name without the prefix, group).
template <class F> void ParcourirColonnes(TProprietes& AProps, F AFaire) {
  for (int32_t i = 0; i < AProps.NbProprietes(); ++i) {
    String nom;
    TypeValeurProp v;
    AProps.GetPropNumero(i, nom, v);
    if (!EstGroupeColonne(nom)) continue;
    // AFaire answers true to stop the walk. It may remove keys inside its group, but removing a
    // group would shift the numbers the loop runs on.
    if (AFaire(nom.substr(C_PrefixeColonne.size()), *v.EnProprietes())) return;
  }
}

// An absent key passes: only a value that is there with another type fails.
bool DuType(TProprietes& AProps, StringView ACle, TypeTypeProp AType) {
  TypeValeurProp v;
  return !AProps.TrouverValeur(ACle, v) || v.TypeProp == AType;
}

} // namespace

// ---------------------------------------------------------------------------
// TImplPersistanceColonnes

TImplPersistanceColonnes::TImplPersistanceColonnes() : FProprietes(std::make_unique<TProprietes>()) {}
// Defined here because deleting the tree needs the full TProprietes, which the header only
// declares.
TImplPersistanceColonnes::~TImplPersistanceColonnes() = default;

// Any property counts, so a tree that holds just the DPI is not empty.
bool TImplPersistanceColonnes::EstVide() { return FProprietes->NbProprietes() == 0; }

// Widths already stored are not rescaled: this one DPI applies to all of them when read, so it
// must be the one they were measured at.
void TImplPersistanceColonnes::SetDPIMemorise(int32_t ADPI) { FProprietes->Affecter(C_DPIMemorise, ADPI); }

bool TImplPersistanceColonnes::ColonneExiste(const String& ANom) {
  return FProprietes->ProprieteExiste(String(C_PrefixeColonne) + ANom);
}

bool TImplPersistanceColonnes::GetTailleEnPX(const String& ANom, int32_t& ATaille, int32_t ADPI) {
  ATaille = 0;
  int32_t taille = 0, dpiMemorise = 0;
  if (!LireEntier(*FProprietes, CheminColonne(ANom, C_TailleEnPX), taille)) return false;
  // A pixel width means nothing without the DPI it was stored at, so a missing or non-positive DPI
  // answers false and ATaille stays 0.
  if (!LireEntier(*FProprietes, C_DPIMemorise, dpiMemorise) || dpiMemorise <= 0 || ADPI <= 0) return false;
  ATaille = ConvertirTaille(taille, ADPI, dpiMemorise);
  return true;
}

bool TImplPersistanceColonnes::GetTailleEnMM(const String& ANom, int32_t& ATaille) {
  ATaille = 0;
  return LireEntier(*FProprietes, CheminColonne(ANom, C_TailleEnMM), ATaille);
}

// Unlike the sizes, the flag is not reset first: when the key is absent the caller's value stands.
// The same goes for GetEditable, GetRang and GetVisible.
bool TImplPersistanceColonnes::GetDisponible(const String& ANom, bool& ADisponible) {
  return LireBooleen(*FProprietes, CheminColonne(ANom, C_Disponible), ADisponible);
}

bool TImplPersistanceColonnes::GetEditable(const String& ANom, bool& AEditable) {
  return LireBooleen(*FProprietes, CheminColonne(ANom, C_Editable), AEditable);
}

bool TImplPersistanceColonnes::GetRang(const String& ANom, int32_t& ARang) {
  return LireEntier(*FProprietes, CheminColonne(ANom, C_Rang), ARang);
}

bool TImplPersistanceColonnes::GetVisible(const String& ANom, bool& AVisible) {
  return LireBooleen(*FProprietes, CheminColonne(ANom, C_Visible), AVisible);
}

// Scales a width from the stored DPI to the wanted one and drops the fraction: 75 stored at 96
// becomes 93 at 120 (93.75 truncated).
int32_t TImplPersistanceColonnes::ConvertirTaille(double AValeur, int32_t ADPI, int32_t ADPIMemorise) {
  if (ADPIMemorise == 0) return 0;
  // A stored width comes from a user's file: a huge one is held at the
  // integer's bounds rather than overflowing.
  const double r = std::trunc(AValeur * ADPI / ADPIMemorise);
  // Only NaN differs from itself. It has to go before the clamp, which would let it through to an
  // undefined integer conversion.
  if (!(r == r)) return 0;
  return int32_t(std::clamp(r, double(std::numeric_limits<int32_t>::min()),
                            double(std::numeric_limits<int32_t>::max())));
}

bool TImplPersistanceColonnes::GetTri(const String& ANom, int32_t& ANiveau, bool& AAvecSens, int8_t& ASens) {
  AAvecSens = false;
  const int32_t niveau = FProprietes->Get(CheminColonne(ANom, C_Tri), int32_t(-1));
  // -1 stands for an absent key, so it cannot serve as a level. ANiveau is then left alone.
  if (niveau == -1) return false;
  ANiveau = niveau;
  const int32_t sens = FProprietes->Get(CheminColonne(ANom, C_SensTri), int32_t(0));
  // A direction of 0, or none stored, means a sort without direction: ASens keeps the caller's
  // value.
  AAvecSens = sens != 0;
  if (AAvecSens) ASens = int8_t(sens);
  return true;
}

bool TImplPersistanceColonnes::GetCumul(int32_t& ACumul) { return LireEntier(*FProprietes, C_Cumul, ACumul); }

bool TImplPersistanceColonnes::GetNiveaux(int32_t& ANombreNiveaux, int32_t& ANiveauCourant) {
  ANombreNiveaux = 0;
  ANiveauCourant = 0;
  // Both keys are read before the answer is combined, so finding the first does not skip the
  // second. One alone is enough for true, the other staying 0.
  const bool nombre = LireEntier(*FProprietes, C_NombreNiveaux, ANombreNiveaux);
  const bool courant = LireEntier(*FProprietes, C_NiveauCourant, ANiveauCourant);
  return nombre || courant;
}

void TImplPersistanceColonnes::SetRang(const String& ANom, int32_t ARang) {
  FProprietes->Affecter(CheminColonne(ANom, C_Rang), ARang);
}
void TImplPersistanceColonnes::SetTailleEnPX(const String& ANom, int32_t ATaille) {
  FProprietes->Affecter(CheminColonne(ANom, C_TailleEnPX), ATaille);
}
void TImplPersistanceColonnes::SetTailleEnMM(const String& ANom, int32_t ATaille) {
  FProprietes->Affecter(CheminColonne(ANom, C_TailleEnMM), ATaille);
}
void TImplPersistanceColonnes::SetVisible(const String& ANom, bool AVisible) {
  FProprietes->Affecter(CheminColonne(ANom, C_Visible), AVisible);
}
void TImplPersistanceColonnes::SetDisponible(const String& ANom, bool ADisponible) {
  FProprietes->Affecter(CheminColonne(ANom, C_Disponible), ADisponible);
}
void TImplPersistanceColonnes::SetEditable(const String& ANom, bool AEditable) {
  FProprietes->Affecter(CheminColonne(ANom, C_Editable), AEditable);
}
void TImplPersistanceColonnes::SetCumul(int32_t ACumul) { FProprietes->Affecter(C_Cumul, ACumul); }
void TImplPersistanceColonnes::SetNiveaux(int32_t ANombreNiveaux, int32_t ANiveauCourant) {
  FProprietes->Affecter(C_NombreNiveaux, ANombreNiveaux);
  FProprietes->Affecter(C_NiveauCourant, ANiveauCourant);
}

void TImplPersistanceColonnes::SetTri(const String& ANom, bool AActif, int32_t ANiveau, bool AAvecSens, int8_t ASens) {
  if (!AActif) {
    FProprietes->Supprimer(CheminColonne(ANom, C_Tri), false);
    FProprietes->Supprimer(CheminColonne(ANom, C_SensTri), false);
    return;
  }
  FProprietes->Affecter(CheminColonne(ANom, C_Tri), ANiveau);
  if (AAvecSens) FProprietes->Affecter(CheminColonne(ANom, C_SensTri), int32_t(ASens));
  // A sort level belongs to one column at a time.
  ParcourirColonnes(*FProprietes, [&](const String& ANomGroupe, TProprietes& AGroupe) {
    // With A sorted at level 1, giving level 1 to B removes A's sort and direction. The column
    // just set is skipped by name, without regard to case.
    if (SameText(ANomGroupe, ANom) || AGroupe.Get(C_Tri, int32_t(0)) != ANiveau) return false;
    AGroupe.Supprimer(C_Tri, false);
    AGroupe.Supprimer(C_SensTri, false);
    return true;
  });
}

std::vector<String> TImplPersistanceColonnes::ListeColonnesParRang() {
  std::vector<TypeRang> rangs;
  ParcourirColonnes(*FProprietes, [&](const String& ANomGroupe, TProprietes& AGroupe) {
    // A missing rank, or one below 1, counts as 1.
    rangs.push_back({ANomGroupe, std::max(AGroupe.Get(C_Rang, int32_t(1)), int32_t(1))});
    return false;
  });
  std::sort(rangs.begin(), rangs.end(), [](const TypeRang& A, const TypeRang& B) {
    // Equal ranks are settled by name, since std::sort keeps no order between equals: B at 2, C at
    // 0 and A without rank give A, C, B.
    return A.Rang != B.Rang ? A.Rang < B.Rang : CompareStr(A.Nom, B.Nom) < 0;
  });
  std::vector<String> noms;
  noms.reserve(rangs.size());
  for (TypeRang& r : rangs) noms.push_back(std::move(r.Nom));
  return noms;
}

// ANom comes back empty when no column has this level. A group without a sort reads as level 0
// here, so only other levels single out a sorted column.
void TImplPersistanceColonnes::GetColonneTriee(String& ANom, int32_t ANiveau) {
  ANom.clear();
  ParcourirColonnes(*FProprietes, [&](const String& ANomGroupe, TProprietes& AGroupe) {
    if (AGroupe.Get(C_Tri, int32_t(0)) != ANiveau) return false;
    ANom = ANomGroupe;
    return true;
  });
}

bool TImplPersistanceColonnes::GetSensTriNiveau(int32_t ANiveau, int8_t& ASens) {
  // Ascending or not, the caller gets 1 both when no column has the level and when the column
  // found has no direction; only the answer tells the two apart.
  ASens = 1;
  bool trouve = false;
  ParcourirColonnes(*FProprietes, [&](const String&, TProprietes& AGroupe) {
    if (AGroupe.Get(C_Tri, int32_t(0)) != ANiveau) return false;
    ASens = int8_t(AGroupe.Get(C_SensTri, int32_t(1)));
    trouve = true;
    return true;
  });
  return trouve;
}

bool TImplPersistanceColonnes::EstColonneVisible(const String& ANom, bool& AVisible) {
  // The answer says whether the key exists, not whether the column shows; an absent key gives
  // false in AVisible as well.
  AVisible = false;
  return GetVisible(ANom, AVisible);
}

void TImplPersistanceColonnes::SupprimerColonnes(const std::vector<String>& ANoms) {
  // The whole group goes, with every key in it.
  for (const String& nom : ANoms) FProprietes->Supprimer(String(C_PrefixeColonne) + nom, false);
}

void TImplPersistanceColonnes::SupprimerTailles(const String& ANom) {
  FProprietes->Supprimer(CheminColonne(ANom, C_TailleEnPX), false);
  FProprietes->Supprimer(CheminColonne(ANom, C_TailleEnMM), false);
}

std::vector<String> TImplPersistanceColonnes::ColonnesVisibles() {
  std::vector<String> noms;
  ParcourirColonnes(*FProprietes, [&](const String& ANomGroupe, TProprietes& AGroupe) {
    // The names come in tree order, not by rank, and a column without the key counts as hidden.
    if (AGroupe.Get(C_Visible, false)) noms.push_back(ANomGroupe);
    return false;
  });
  return noms;
}

bool TImplPersistanceColonnes::EstBienForme() {
  TProprietes& p = *FProprietes;
  for (StringView cle : {C_DPIMemorise, C_Cumul, C_NombreNiveaux, C_NiveauCourant})
    if (!DuType(p, cle, TypeTypeProp::tvInteger)) return false;
  // The groups are walked by hand because ParcourirColonnes asks each value for its group, which
  // raises on another type instead of answering false.
  for (int32_t i = 0; i < p.NbProprietes(); ++i) {
    String nom;
    TypeValeurProp v;
    p.GetPropNumero(i, nom, v);
    if (!EstGroupeColonne(nom)) continue;
    // Must come before VProprietes is used, as the value holds a group only under this type.
    if (v.TypeProp != TypeTypeProp::tvProprietes) return false;
    TProprietes& g = *v.VProprietes;
    for (StringView cle : {C_Rang, C_TailleEnPX, C_TailleEnMM, C_Tri, C_SensTri})
      if (!DuType(g, cle, TypeTypeProp::tvInteger)) return false;
    for (StringView cle : {C_Visible, C_Disponible, C_Editable})
      if (!DuType(g, cle, TypeTypeProp::tvBoolean)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The customisation item

TPUSerialisationColonnes::TPUSerialisationColonnes(const String& ANom)
    : TPersonnalisationUtilisateur(TypeNaturePersistance::NP_Fichier, 1, 0, ANom),
      FImpl(Nouveau<TImplPersistanceColonnes>()) {
  // This reference holds the object; FImpl is a plain pointer to it, for the methods the interface
  // lacks.
  FPersistance = TRef<IPersistanceColonnes>(FImpl);
}

TPUSerialisationColonnes::~TPUSerialisationColonnes() { FPersistance = nullptr; }

// The tree is emptied in place, so an interface handed out earlier goes on working on the same
// layout.
void TPUSerialisationColonnes::ReinitialiserPU() { FImpl->Proprietes().Vider(); }

void TPUSerialisationColonnes::EcrirePU(TStream& AStream) {
  TSauvegardeurTLV(&AStream).Ecrire(&FImpl->Proprietes());
}

int32_t TPUSerialisationColonnes::LirePU(TStream& AStream) {
  String motif;
  try {
    const int32_t lus = TSauvegardeurTLV(&AStream).Lire(&FImpl->Proprietes());
    // A stream can decode without error and still hold a wrong type, which would raise later in a
    // getter.
    if (FImpl->EstBienForme()) return lus;
    motif = Res(SerialisationColonnes_RS_DispositionMalFormee);
  } catch (const Exception& e) {
    motif = e.Message();
  }
  // Reached after an exception as well as a failed check: whatever was read so far is discarded,
  // leaving no half layout.
  FImpl->Proprietes().Vider();
  TTraceSimple::FormatterEtTracer(C_TraceSerialisationColonnes, Res(SerialisationColonnes_RS_DispositionIgnoree_SS),
                                  {GetNom(), motif}, 1);
  return 0;
}

// Nothing here keeps the new item, so freeing it falls to whoever receives it.
TPersonnalisationUtilisateur* TInstanciateurPUSerialisationColonnes::CreerPU(const String& ANom) {
  return Nouveau<TPUSerialisationColonnes>(ANom);
}

} // namespace Quorlin

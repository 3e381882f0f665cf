// The outer list's columns: the operations screens call, the user's saved
// layout (order, widths, visibility, availability, editability, sort levels,
// grouping columns and levels) and the column chooser.
#include "ui/list/I_FicheCPColonne.h"
#include "ui/list/I_PersistanceColonnesQLSkinListe.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include "platform/ihm/Form.h"

#include <algorithm>

namespace Quorlin {

QL_RESSOURCE(QLSkinListePersoColonnes, QLSkinListePersoColonnes_RS_TitreChoixColonnes, u"Personnalisation de la liste")

// ---------------------------------------------------------------------------
// Operations, the grid's

int32_t TQLCustomSkinListe::AjouterColonne(TAbstractInfoColonne* AColonne) { return FListe->AjouterColonne(AColonne); }

bool TQLCustomSkinListe::SupprimerColonne(const String& ANom) {
  // The grid removes by number, so the name is resolved first and the grid's own answer is passed
  // back.
  return FListe->SupprimerColonne(FListe->GetNumeroColonneNommee(ANom));
}

void TQLCustomSkinListe::ViderColonnes() {
  // This list of right-hand fixed columns belongs to the outer list and not to the grid. It is
  // emptied along with the grid's columns, otherwise it would go on describing columns that are
  // gone.
  FColonnesFixesDroite.clear();
  FListe->ViderColonnes();
}

void TQLCustomSkinListe::AppliquerColonnes() { FListe->AppliquerColonnes(); }
int32_t TQLCustomSkinListe::NombreColonnes() const { return FListe->NombreColonnes(); }
TAbstractInfoColonne* TQLCustomSkinListe::GetInfoColonne(int32_t ANumero) const {
  return FListe->GetInfoColonne(ANumero);
}
TAbstractInfoColonne* TQLCustomSkinListe::GetColonneOrdonneeNommee(StringView ANom) const {
  return FListe->GetColonneOrdonneeNommee(ANom);
}
// Despite its name this asks the grid for a position, whereas GetNumeroColonneNommee asks for the
// column's number. The two results are not interchangeable.
int32_t TQLCustomSkinListe::GetNumeroColonne(StringView ANom) const { return FListe->GetPositionColonne(ANom); }
int32_t TQLCustomSkinListe::GetNumeroColonneNommee(StringView ANom) const {
  return FListe->GetNumeroColonneNommee(ANom);
}
int32_t TQLCustomSkinListe::GetNumeroColonneAffichee(int32_t APosition) const {
  return FListe->GetNumeroColonneAffichee(APosition);
}
int32_t TQLCustomSkinListe::GetNumeroColonneOrdonnee(int32_t APosition) const {
  return FListe->GetNumeroColonneOrdonnee(APosition);
}
int32_t TQLCustomSkinListe::GetPositionAffichee(int32_t ANumero) const { return FListe->GetPositionAffichee(ANumero); }
int32_t TQLCustomSkinListe::GetPositionOrdonnee(int32_t ANumero) const { return FListe->GetPositionOrdonnee(ANumero); }
String TQLCustomSkinListe::GetNomColonneAffichee(int32_t APosition) const {
  return FListe->GetNomColonneAffichee(APosition);
}
bool TQLCustomSkinListe::EstColonneVisible(int32_t ANumero) const { return FListe->EstColonneVisible(ANumero); }
bool TQLCustomSkinListe::EstColonneVisibleNommee(StringView ANom) const {
  return FListe->EstColonneVisibleNommee(ANom);
}
void TQLCustomSkinListe::SetColonneVisible(const String& ANom, bool AVisible) {
  FListe->SetColonneVisible(ANom, AVisible);
}
void TQLCustomSkinListe::DeplacerColonneNommee(const String& ANom, int32_t APosition) {
  FListe->DeplacerColonneNommee(ANom, APosition);
}
int32_t TQLCustomSkinListe::GetLargeurColonne(StringView ANom) const { return FListe->GetLargeurColonne(ANom); }
void TQLCustomSkinListe::SetLargeurColonne(const String& ANom, int32_t ALargeur) {
  FListe->SetLargeurColonne(ANom, ALargeur);
}
int32_t TQLCustomSkinListe::GetLargeurColonneNumero(int32_t ANumero) const {
  return FListe->GetLargeurColonneNumero(ANumero);
}
void TQLCustomSkinListe::SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur) {
  FListe->SetLargeurColonneNumero(ANumero, ALargeur);
}
void TQLCustomSkinListe::SetSequenceSaisie(int32_t ANumero, int32_t APosition) {
  FListe->SetSequenceSaisie(ANumero, APosition);
}

// ---------------------------------------------------------------------------
// Saved layout

namespace {

// The columns in display order, hidden ones included, up to the first gap.
std::vector<TAbstractInfoColonne*> ColonnesEnOrdre(const TQuorlinListe& AGrille) {
  // Saving writes an entry's index plus one as its rank, and loading uses the same value as the
  // default rank, so both must walk the columns through this function.
  std::vector<TAbstractInfoColonne*> r;
  for (int32_t i = 0; i < AGrille.ColonnesOrdonnees.Count(); ++i) {
    TAbstractInfoColonne* c = AGrille.ColonnesOrdonnees[i];
    if (!c) break;
    r.push_back(c);
  }
  return r;
}

bool LargeursConcernees(const TQuorlinListe& AGrille, uint8_t AFlags) {
  // Widths take part when the caller asks for them and the user may resize columns (goColSizing).
  // Saving and loading share this test, so a list with frozen widths neither writes nor reads
  // them.
  return (AFlags & TQLCustomSkinListe::cpcLargeurs) && AGrille.Options().Contient(TListOption::goColSizing);
}

} // namespace

void TQLCustomSkinListe::SauverColonnes(IPersistanceColonnes& APersistance, uint8_t AFlags) {
  TQuorlinListe& g = *FListe;
  // Set before any width is written, because a width in pixels means something only with the DPI
  // it was measured at. Loading passes the current PPI when it reads the pixels back.
  APersistance.SetDPIMemorise(g.CurrentPPI());
  const bool largeurs = LargeursConcernees(g, AFlags);
  TRef<IInterfaceurListe> interfaceur = GetInterfaceurListe();
  const std::vector<TAbstractInfoColonne*> colonnes = ColonnesEnOrdre(g);
  for (size_t i = 0; i < colonnes.size(); ++i) {
    TAbstractInfoColonne* c = colonnes[i];
    const String& nom = c->Nom;
    if (largeurs) {
      APersistance.SetTailleEnPX(nom, c->Largeur);
      APersistance.SetTailleEnMM(nom, c->LargeurMM);
    }
    // Ranks start at 1: the third column in display order, hidden ones counted, is saved with rank
    // 3. No rank is written while UtilitaireAffichageColonne is set.
    if ((AFlags & cpcRangs) && !g.UtilitaireAffichageColonne) APersistance.SetRang(nom, int32_t(i) + 1);
    if (AFlags & cpcVisibilite) APersistance.SetVisible(nom, g.EstColonneVisible(c->Numero));
    if (AFlags & cpcDisponibilite) APersistance.SetDisponible(nom, c->Autorisee);
    if (AFlags & cpcEditabilite) APersistance.SetEditable(nom, c->Editable());
    if (AFlags & cpcTris) {
      int32_t niveau = -1;
      // Finds the first sort level whose cursor stands on this column. It stays -1 when the column
      // takes no part in the sort, and the loop stops at the first match.
      for (int32_t l = 1; l <= FNombreTris && niveau < 0; ++l)
        if (const TCurseurTri* t = CurseurTri(l); t && t->NumeroColonne() == c->Numero) niveau = l;
      int8_t sens = 1;
      if (interfaceur && niveau > 0) {
        // The direction comes from the interfacer and not from the sort cursor. A column on level
        // 2 is saved with Niveau2's direction.
        const TypeSensDeTri s = interfaceur->GetSensDeTri();
        sens = niveau == 1 ? s.Niveau1 : s.Niveau2;
      }
      // Called for unsorted columns too, with false, -1 and direction 1, so that each column gets
      // an up-to-date answer. The fourth argument tells a later load whether the direction is a
      // real one, which needs an interfacer.
      APersistance.SetTri(nom, niveau > 0, niveau, bool(interfaceur), sens);
    }
  }
  // The number of cumuls and the levels belong to the whole list, so they are written once, after
  // the columns.
  if (AFlags & cpcCumuls) APersistance.SetCumul(NombreCumuls);
  if (AFlags & cpcNiveaux) APersistance.SetNiveaux(NombreNiveaux(), NiveauCourant());
}

namespace {

// What the loading gathers for one column before the new order is applied in one go: its number,
// the rank to sort by and whether it will be shown.
struct TypeRangVisibilite {
  int32_t FNumero = 0;
  int32_t FRang = 0;
  bool FVisibilite = false;
};

} // namespace

// Reads the layout column by column, rebuilds the sort, then reorders and applies the columns
// under one update lock, and handles cumuls and levels last. The result is true when the
// persistence knows at least one of the grid's columns, whatever the flags asked for.
bool TQLCustomSkinListe::ChargerColonnes(IPersistanceColonnes& APersistance, uint8_t AFlags) {
  TQuorlinListe& g = *FListe;
  std::vector<TypeRangVisibilite> rangs;
  bool trouve = false;
  // Released however the loading ends: a persistence may raise.
  struct TVerrou {
    TQLCustomSkinListe* Liste;
    bool Pris;
    void Liberer() {
      // FinMiseAJour answers only a DebutMiseAJour that returned true. Pris is cleared afterwards,
      // so the destructor does not end the update a second time after the explicit release below.
      if (Pris) Liste->FinMiseAJour();
      Pris = false;
    }
    ~TVerrou() { Liberer(); }
  } verrou{this, DebutMiseAJour()};
  const bool largeurs = LargeursConcernees(g, AFlags);
  const std::vector<TAbstractInfoColonne*> colonnes = ColonnesEnOrdre(g);
  for (size_t i = 0; i < colonnes.size(); ++i) {
    TAbstractInfoColonne* c = colonnes[i];
    const String& nom = c->Nom;
    if (largeurs) {
      int32_t taille = 0;
      // The pixel width is asked for at the current PPI. The column is marked as having a saved
      // width only when one was found, and otherwise keeps the width it has.
      if (APersistance.GetTailleEnPX(nom, taille, g.CurrentPPI())) {
        c->Largeur = taille;
        c->SetLargeurLuePersistance();
      }
      if (APersistance.GetTailleEnMM(nom, taille)) c->LargeurMM = taille;
    }
    bool drapeau = false;
    // The flag variable is shared by both reads. Each value is used only if its getter returned
    // true, so an absent setting leaves the column as it was.
    if ((AFlags & cpcDisponibilite) && APersistance.GetDisponible(nom, drapeau)) c->Autorisee = drapeau;
    if ((AFlags & cpcEditabilite) && APersistance.GetEditable(nom, drapeau)) c->FEditable = drapeau;
    // The default rank is the column's present place, so the third column without a saved rank
    // gets 3. It is set again after a failed read, in case the getter wrote to the variable.
    int32_t rang = int32_t(i) + 1;
    if ((AFlags & cpcRangs) && !APersistance.GetRang(nom, rang)) rang = int32_t(i) + 1;
    // Starts from the present visibility, which is also what goes into the new order when
    // visibility is not asked for.
    bool visible = g.EstColonneVisible(c->Numero);
    if (AFlags & cpcVisibilite) APersistance.GetVisible(nom, visible);
    rangs.push_back({c->Numero, rang, visible});
    if (APersistance.ColonneExiste(nom)) trouve = true;
  }

  if (AFlags & cpcTris) {
    // The present sort is noted before the cursors are dropped, so that a level the persistence
    // does not mention can keep its column and direction. With a sort on A then B and a saved
    // level 1 on C, the names become C and B.
    String noms[2];
    int8_t sens[2] = {1, 1};
    for (int32_t l = 0; l < 2; ++l) {
      if (const TCurseurTri* t = CurseurTri(l + 1); t && t->NumeroColonne() > 0) {
        noms[l] = t->NomColonne();
        sens[l] = t->SensTri();
      }
      FCurseursTri[l].reset();
    }
    const int32_t ancienNombre = FNombreTris;
    FNombreTris = 0;
    int32_t compte = 0;
    bool sensLu = false;
    for (TAbstractInfoColonne* c : colonnes) {
      int32_t position = 0;
      bool avecSens = false;
      int8_t s = 1;
      // There are two sort levels, so any other position is ignored. It also keeps the index
      // position - 1 inside the two-entry arrays.
      if (!APersistance.GetTri(c->Nom, position, avecSens, s) || (position != 1 && position != 2)) continue;
      // A column that carries a saved sort is made visible.
      g.SetColonneVisible(c->Nom, true);
      noms[position - 1] = c->Nom;
      ++compte;
      if (avecSens) {
        // The direction is brought down to two values: a negative one gives -1, and zero or a
        // positive one gives 1.
        sens[position - 1] = s < 0 ? -1 : 1;
        sensLu = true;
      }
    }
    // Never fewer levels than before the load: one saved level over a former two-level sort still
    // gives two.
    SetNombreTris(std::max(compte, ancienNombre));
    if (FNombreTris > 0) {
      // The sort handlers are set aside while the cursors are placed, so that restoring a layout
      // neither announces a sort nor asks leave for one. They are set to null explicitly because a
      // moved-from function object may still hold something.
      TTrisChangesEvent surTrier = std::move(SurTrierColonnes);
      auto surAutoriser = std::move(SurAutoriserTri);
      SurTrierColonnes = nullptr;
      SurAutoriserTri = nullptr;
      for (int32_t l = 1; l <= FNombreTris; ++l) {
        TCurseurTri* t = GetCurseurTri(l);
        // A level with no name, neither saved nor kept, falls back on the displayed column of the
        // same position, provided the grid has that many columns.
        if (!noms[l - 1].empty())
          t->SetNomColonne(noms[l - 1]);
        else if (g.Colonnes.Count() >= l)
          t->SetNomColonne(g.GetNomColonneAffichee(l));
        // Written straight to the field, after the column has been set on the cursor.
        t->FSensTri = sens[l - 1];
      }
      SurTrierColonnes = std::move(surTrier);
      SurAutoriserTri = std::move(surAutoriser);
      // The interfacer's directions are replaced only if at least one was read from the
      // persistence. Otherwise it keeps its own.
      if (TRef<IInterfaceurListe> interfaceur = GetInterfaceurListe(); sensLu && interfaceur)
        interfaceur->SetSensDeTri({sens[0], sens[1]});
    }
  }

  // Without a single known column the ranks would all be defaults, so the present order is left
  // alone.
  if ((AFlags & cpcRangs) && trouve) {
    // Equal ranks, which a saved rank and a default one can produce, are settled by column number.
    // Columns 1, 2 and 3 with ranks 2, 1 and 2 come out as 2, 1, 3.
    std::stable_sort(rangs.begin(), rangs.end(), [](const TypeRangVisibilite& A, const TypeRangVisibilite& B) {
      return A.FRang != B.FRang ? A.FRang < B.FRang : A.FNumero < B.FNumero;
    });
    // Two parallel lists: the same index must describe the same column in both.
    std::vector<int32_t> numeros;
    std::vector<bool> visibles;
    for (const TypeRangVisibilite& r : rangs) {
      numeros.push_back(r.FNumero);
      visibles.push_back(r.FVisibilite);
    }
    g.DefinirOrdreColonnes(numeros, visibles);
  }
  // Applied while the update lock is still held, so the columns are in their final state when it
  // is released.
  g.AppliquerColonnes();
  verrou.Liberer();

  if (trouve) {
    int32_t valeur = 0, courant = 0;
    if ((AFlags & cpcCumuls) && APersistance.GetCumul(valeur)) NombreCumuls = valeur;
    if ((AFlags & cpcNiveaux) && APersistance.GetNiveaux(valeur, courant)) {
      SetNombreNiveaux(valeur);
      SetNiveauCourant(courant);
    } else {
      SetNombreNiveaux(0);
      SetNiveauCourant(0);
    }
  }
  return trouve;
}

// ---------------------------------------------------------------------------
// Column chooser

namespace {

bool NomParmi(const std::vector<String>& ANoms, const String& ANom) {
  return std::find(ANoms.begin(), ANoms.end(), ANom) != ANoms.end();
}

} // namespace

std::vector<TypeDescriptifColonne> TQLCustomSkinListe::DescriptifsChoixColonnes(
    const std::vector<String>& AFixes, const std::vector<String>& ACachees, const std::vector<String>& APalettes,
    const std::vector<String>& ACumulables, int32_t& ANombreAffichees, bool& AAvecTitreCourt) {
  TQuorlinListe& g = *FListe;
  std::vector<TypeDescriptifColonne> descriptifs;
  ANombreAffichees = 0;
  AAvecTitreCourt = false;
  // The descriptors are built in creation order, skipping empty entries, and the sort at the end
  // puts them in the chooser's order.
  const int32_t n = g.ColonnesOrdreCreation.Count();
  for (int32_t i = 0; i < n; ++i) {
    TAbstractInfoColonne* c = g.ColonnesOrdreCreation[i];
    if (!c) continue;
    const int32_t numero = i + 1;
    String chemin;
    TGroupeColonne groupe;
    // Builds the path of group titles above the column, from rank 0 until a rank has no group.
    // With three fixed rows, ranks 0 and 1 are tried, giving for example "Sales > Year > " before
    // the long title. Trim removes the blank left over when that title is empty.
    for (int32_t rang = 0; rang < g.FixedRows() - 1 && g.TrouverGroupeDeColonne(c->Nom, groupe, rang); ++rang)
      chemin += groupe.Titre + u" > ";
    const bool visible = g.EstColonneVisible(c->Numero);
    const bool fixe = numero <= g.FixedCols() || NomParmi(AFixes, c->Nom);
    TypeDescriptifColonne d =
        TypeDescriptifColonne::Create(c->Nom, c->TitreCourt, Trim(chemin + c->TitreLong), c->HintCelluleTitre(), visible,
                                      fixe || c->ToujoursVisible, fixe, g.GetPositionOrdonnee(c->Numero) - 1, 0);
    d.FixedRight = c->FCadran == TypeCadran::cRight;
    d.Cachee = NomParmi(ACachees, c->Nom);
    d.AvecImgPaletteCouleur = NomParmi(APalettes, c->Nom);
    d.Cumulable = NomParmi(ACumulables, c->Nom);
    d.Image = c->FImage;
    d.InfoQuorFont = c->FQuorFontTitre;
    if (visible) ++ANombreAffichees;
    if (!c->TitreCourt.empty()) AAvecTitreCourt = true;
    descriptifs.push_back(std::move(d));
  }
  TUtilitaireDescriptifColonne::Trier(descriptifs);
  return descriptifs;
}

bool TQLCustomSkinListe::OuvrirChoixColonnes(const std::vector<String>& AFixes, const std::vector<String>& ACachees,
                                             const std::vector<String>& APalettes,
                                             const std::vector<String>& ACumulables, int32_t& ANombreCumuls,
                                             int32_t ANombreCumulMax, const TRef<IDecorateurChoixColonne>& ADecorateur,
                                             bool AAvecBoutonDefaut) {
  // Nothing to open until the console sets its chooser.
  if (!InstanciateurFicheChoixColonne) return false;
  // The spreadsheet mode's window counts the columns it was opened over.
  FermerFenetreStatistiques();
  FListe->ReinitialiserZoom(true);
  // Raised before the descriptors are built, so whatever a handler changes in the columns is
  // reflected in the chooser.
  if (OnActionPersoColonne) OnActionPersoColonne(this, TActionPersoColonne::pcAvantModale);
  TControl* proprietaire = FormeParente();
  TRef<IFicheCPChoixColonne> fiche = InstanciateurFicheChoixColonne->CreerFiche(proprietaire ? proprietaire : this);
  if (!fiche) return false;
  int32_t affichees = 0;
  bool avecTitreCourt = false;
  const std::vector<TypeDescriptifColonne> descriptifs =
      DescriptifsChoixColonnes(AFixes, ACachees, APalettes, ACumulables, affichees, avecTitreCourt);
  fiche->Initialiser(descriptifs, int32_t(ACumulables.size()), Res(QLSkinListePersoColonnes_RS_TitreChoixColonnes),
                     false, NombreCumuls, ANombreCumulMax, avecTitreCourt ? 1 : 0);
  // The button acts on the list while the window is still open. The callback holds a bare pointer
  // to the list, which must therefore outlive the window.
  if (AAvecBoutonDefaut) fiche->AfficherBoutonLargeursParDefaut([this] { AppliquerLargeursParDefautChoix(); });
  if (ADecorateur) fiche->SetDecorateur(ADecorateur);
  bool resultat = false;
  // Only the result 1 counts as accepted. Any other way of closing leaves the layout and
  // ANombreCumuls untouched, and pcApresModale is not raised.
  if (fiche->ShowModal() == 1) {
    resultat = true;
    TypeResultatChoixColonnes choix;
    fiche->GetResultat(choix);
    FListe->AppliquerDispositionColonnes(choix);
    // The chosen number of cumuls is handed to the caller and not stored in NombreCumuls here.
    ANombreCumuls = fiche->GetNombreCumuls();
    if (OnActionPersoColonne) OnActionPersoColonne(this, TActionPersoColonne::pcApresModale);
  }
  // Done whether the choice was accepted or not, so the window does not keep the caller's
  // decorator.
  fiche->RetirerDecorateur();
  return resultat;
}

void TQLCustomSkinListe::AppliquerLargeursParDefautChoix() {
  // A handler that returns true has dealt with the default widths itself, and the grid's own are
  // then not applied.
  if (OnActionPersoColonne && OnActionPersoColonne(this, TActionPersoColonne::pcParDefaut)) return;
  FListe->AppliquerLargeursParDefaut();
}

void TQLCustomSkinListe::ChoisirColonnesParDefaut() {
  // The fixed columns are passed by name, read from the displayed positions 1 to FixedCols. With
  // no cumulable column and a maximum of 0, the number of cumuls that comes back has no use and is
  // dropped.
  std::vector<String> fixes;
  for (int32_t p = 1; p <= FListe->FixedCols(); ++p) fixes.push_back(FListe->GetNomColonneAffichee(p));
  int32_t cumuls = 0;
  OuvrirChoixColonnes(fixes, {}, {}, {}, cumuls, 0, TRef<IDecorateurChoixColonne>(), true);
}

} // namespace Quorlin

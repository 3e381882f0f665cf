// The outer list's fixed bottom rows and right columns under a point, as
// the last paint laid them out, and the configurable list that may host
// the list.
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeMetaCellules.h"

namespace Quorlin {

namespace {

// The meta-cell under APoint when it lies in one of two regions.
const TypeInfosCell* CelluleFixeAuPoint(const TQuorlinListe& AGrille, TPoint APoint, TypeCadran AUne,
                                        TypeCadran AAutre, int32_t& ACol, int32_t& ARow) {
  ACol = ARow = -1;
  const uint8_t zone = AGrille.ZoneDuPoint(APoint);
  const TypeCadran cadran = zone == 1 ? TypeCadran::cRight
                            : zone == 2 ? TypeCadran::cBottom
                            : zone == 3 ? TypeCadran::cFooter
                                        : TypeCadran::cCentral;
  if (cadran != AUne && cadran != AAutre) return nullptr;
  TQuorlinListe::TMetaInfosCell* m = AGrille.MetaCelluleAuPoint(APoint, cadran);
  if (!m || m->FCadran != cadran) return nullptr;
  // A bottom row is counted from the first one; a right column likewise.
  ACol = m->FPositionCell.X;
  ARow = m->FPositionCell.Y >= AGrille.RowCount() ? m->FPositionCell.Y - AGrille.RowCount() : m->FPositionCell.Y;
  return &m->FInfosCell;
}

} // namespace

const TypeInfosCell* TQLCustomSkinListe::TrouverCelluleLigneFixeBas(TPoint APoint, int32_t& ACol, int32_t& ARow) {
  return CelluleFixeAuPoint(*FListe, APoint, TypeCadran::cBottom, TypeCadran::cFooter, ACol, ARow);
}

const TypeInfosCell* TQLCustomSkinListe::TrouverCelluleColonneFixeDroite(TPoint APoint, int32_t& ACol,
                                                                         int32_t& ARow) {
  return CelluleFixeAuPoint(*FListe, APoint, TypeCadran::cRight, TypeCadran::cFooter, ACol, ARow);
}

String TQLCustomSkinListe::NomColonneEnX(int32_t X) {
  if (X > FListe->DrawInfo().ListBoundaryX) {
    for (int32_t k = 0; k < NombreColonnesFixesDroite(); ++k) {
      const TAbstractInfoColonne* c = ColonneFixeDroite(k).InfoColonne;
      if (!c) continue;
      const TRect& r = c->DisplayRect();
      if (!r.IsEmpty() && X >= r.Left && X < r.Right) return c->Nom;
    }
    return String();
  }
  const TAbstractInfoColonne* c = FListe->ColonneEnX(X);
  return c ? c->Nom : String();
}

void TQLCustomSkinListe::SetListeParametrable(TQLSkinListeParametrable* AListe) { FListe->ListeParametrable = AListe; }

} // namespace Quorlin

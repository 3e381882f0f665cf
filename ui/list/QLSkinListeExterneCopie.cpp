// The outer list's copies: the list, one of its levels or its selection,
// as the grid exports them, to the clipboard.
#include "ui/list/QLSkinListeExterne.h"

#include "ui/list/I_ImpressionListe.h"

#include "ui/list/QLSkinListe.h"

namespace Quorlin {

void TQLCustomSkinListe::CopierLignes(int32_t ANiveau) {
  if (!FListe) return;
  if (FGestionExportCSVMultiListes && ANiveau == -1) {
    FListe->CopierDansPressePapiers(FGestionExportCSVMultiListes->TexteListes(String(1, u'\t')),
                                    Res(QLSkinListe_RS_ClipboardList));
    return;
  }
  FListe->ExporterLignes(u'\t', SurAccederHint, ANiveau, false, true);
}

void TQLCustomSkinListe::CopierParClavier(bool ASelection) {
  if (FListe) FListe->ExporterLignes(u'\t', SurAccederHint, -1, ASelection, true);
}

void TQLCustomSkinListe::ImprimerListe() {
  if (FListe && InstanciateurImpressionListe) InstanciateurImpressionListe->ImprimerListe(this);
}

} // namespace Quorlin

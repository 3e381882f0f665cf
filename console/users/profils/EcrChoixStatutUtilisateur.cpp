#include "console/users/profils/EcrChoixStatutUtilisateur.h"

#include "platform/ihm/Bitmap.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"

#include <algorithm>

namespace Quorlin {

namespace {
using FU = TypeFonctionUtilisateur;
constexpr FU StatutsDesRangs[] = {FU::FU_SuperAdministrateur, FU::FU_AdminBasePotentiel, FU::FU_UtilisateurBase};
constexpr TypeCodeChar GlyphesDesRangs[] = {C_icon_super_administrateur, C_icon_administrateur_base, C_icon_uniF2C0};
} // namespace

// Each status's icon beside its label.
TContenuSelecEnumStatutUtilisateur::TContenuSelecEnumStatutUtilisateur()
    : TContenuSelecEnum({Res(RS_StatutSuperAdministrateur), Res(RS_StatutAdministrateurBase), Res(RS_StatutUtilisateur)},
                        {Res(RS_ConseilSuperAdministrateur), Res(RS_ConseilAdministrateurBase),
                         Res(RS_ConseilUtilisateur)},
                        {},
                        {TypeInfoChar::CreateBasic(GlyphesDesRangs[0], clDefault, TypeQuorFontState::efsNormal,
                                                   TypeQuorFontRatio::rGrand),
                         TypeInfoChar::CreateBasic(GlyphesDesRangs[1], clDefault, TypeQuorFontState::efsNormal,
                                                   TypeQuorFontRatio::rGrand),
                         TypeInfoChar::CreateBasic(GlyphesDesRangs[2], clDefault, TypeQuorFontState::efsNormal,
                                                   TypeQuorFontRatio::rGrand)},
                        String()) {}

int32_t TContenuSelecEnumStatutUtilisateur::RangDeStatut(TypeFonctionUtilisateur AStatut) {
  if (AStatut == FU::FU_SuperAdministrateur) return 0;
  if (AStatut == FU::FU_AdminBasePotentiel) return 1;
  return 2;
}

TypeFonctionUtilisateur TContenuSelecEnumStatutUtilisateur::StatutDeRang(int32_t ARang) {
  return ARang >= 0 && ARang < 3 ? StatutsDesRangs[ARang] : FU::FU_UtilisateurBase;
}

TypeFonctionUtilisateur StatutDe(const TypeFonctionsUtilisateur& AFonctions) {
  if (AFonctions.Contient(FU::FU_SuperAdministrateur)) return FU::FU_SuperAdministrateur;
  if (AFonctions.Contient(FU::FU_AdminBasePotentiel)) return FU::FU_AdminBasePotentiel;
  return FU::FU_UtilisateurBase;
}

bool ChoisirGenreAutorisation(TypeGenreAutorisation& AGenre) {
  AGenre = TypeGenreAutorisation::GA_Modif;
  const int32_t r = TSaisieStd::SaisirEnumeration(
      Res(RS_TitreTransformerEn), {Res(RS_GenreAdministration), Res(RS_GenreModification), Res(RS_GenreConsultation)},
      {}, {}, {}, -1, -1, {TypeOptionSelec::cSelecModale}, {}, TRect(), nullptr);
  switch (r) {
    case 0: AGenre = TypeGenreAutorisation::GA_Admin; return true;
    case 1: AGenre = TypeGenreAutorisation::GA_Modif; return true;
    case 2: AGenre = TypeGenreAutorisation::GA_Consult; return true;
    default: return false;
  }
}

bool ChoisirStatutUtilisateur(TypeFonctionUtilisateur& AStatut) {
  TContenuSelecEnumStatutUtilisateur contenu;
  TPointeurFaible<TQLSelec> dialogue(TQLSelec::CreateSurControle(Res(RS_TitreStatutUtilisateur), nullptr));
  int32_t r = -1;
  try {
    TQLSelec* f = dialogue.Get();
    // The widest text and 30 pixels at 96 dpi, with the list's margins;
    // and room for the window's title beside the title bar's buttons, so
    // that the window manager does not cut it.
    TBitmap mesure(1, 1);
    mesure.Canvas()->SetFont(*f->Font());
    mesure.Canvas()->Font()->SetStyle({fsBold});
    const int32_t largeur = std::max(contenu.LargeurNecessaire(f->Liste()) + ValeurAuDPI(20),
                                     mesure.Canvas()->TextWidth(f->Caption()) + ValeurAuDPI(100));
    TypeOptionsSelec options{TypeOptionSelec::cSelecModale};
    r = f->ExecuterEnum(&contenu, contenu.Nombre(), TContenuSelecEnumStatutUtilisateur::RangDeStatut(AStatut), -1,
                        options, {}, largeur);
  } catch (...) {
    if (TQLSelec* f = dialogue.Get()) {
      f->Liste()->DetacherContenu();
      f->Free();
    }
    throw;
  }
  if (TQLSelec* f = dialogue.Get()) {
    f->Liste()->DetacherContenu();
    f->Free();
  }
  if (r < 0) return false;
  AStatut = TContenuSelecEnumStatutUtilisateur::StatutDeRang(r);
  return true;
}

} // namespace Quorlin

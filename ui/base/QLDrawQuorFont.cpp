#include "ui/base/QLDrawQuorFont.h"

#include "foundation/DebuggerListeImage.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <cmath>

namespace Quorlin {

namespace {

using enum TypeQuorFontSuperposition;
using enum TypeQuorFontColor;
using enum TypeQuorFillMode;

int32_t ArrondiGlyphe(double A) { return int32_t(std::nearbyint(A)); }

struct TMarque {
  TypeCodeChar Code;
  TypeQuorFillMode Remplissage;
};

// Glyph and background clearing of every mark, in the enumeration's order.
constexpr TMarque Marques[] = {
    {0, fmDetoure},                                        // fsNone
    {C_icon_fermeture_widget, fmDetoure},                  // fsCheckNone
    {C_icon_ok, fmDetoure},                                // fsCheckPartial
    {C_icon_ok, fmDetoure},                                // fsCheckAll
    {C_icon_remove, fmDetoure},                            // fsDelete
    {C_icon_lock, fmEllipse},                              // fsLock
    {C_icon_unlock, fmEllipse},                            // fsUnlock
    {C_icon_asterisk, fmEllipse},                          // fsAsterisk
    {C_icon_question, fmDetoure},                          // fsQuestion
    {C_icon_exclamation, fmDetoure},                       // fsExclamation
    {C_icon_exclamation_sign, fmEllipse},                  // fsExclamationRond
    {C_icon_info_widget, fmRect},                          // fsInformation
    {C_icon_arobase, fmEllipse},                           // fsMail
    {C_icon_piece_jointe, fmEllipse},                      // fsPJ
    {C_icon_user, fmEllipse},                              // fsIndividu
    {C_icon_info_sondage_publier, fmEllipse},              // fsNet
    {C_icon_pastille_evaluation, fmEllipse},               // fsPastille
    {C_icon_ne_pas_deranger, fmEllipse},                   // fsNePasDeranger
    {C_icon_radio_off, fmEllipse},                         // fsCircle
    {C_icon_plus, fmEllipse},                              // fsAjouter
    {C_icon_lien_entrepartie, fmEllipse},                  // fsLien
    {C_icon_star, fmEllipse},                              // fsEtoile
    {C_icon_repeat, fmEllipse},                            // fsRepeat
    {C_icon_refresh, fmEllipse},                           // fsRefresh
    {C_icon_resize_vertical, fmEllipse},                   // fsResizeV
    {C_icon_resize_horizontal, fmEllipse},                 // fsResizeH
    {C_icon_arrow_left, fmEllipse},                        // fsArrowLeft
    {C_icon_arrow_right, fmEllipse},                       // fsArrowRight
    {C_icon_arrow_up, fmEllipse},                          // fsArrowUp
    {C_icon_arrow_down, fmEllipse},                        // fsArrowDown
    {C_icon_cle, fmEllipse},                               // fsConfig
    {C_icon_vs, fmRect},                                   // fsVS
    {C_icon_time, fmEllipse},                              // fsHeure
    {C_icon_cog, fmEllipse},                               // fsParam
    {C_icon_competence_absent, fmEllipse},                 // fsAbsent
    {C_icon_entreprise, fmRect},                           // fsEntreprise
    {C_icon_reply, fmEllipse},                             // fsReply
    {C_icon_pencil, fmRect},                               // fsEditer
    {C_icon_search, fmEllipse},                            // fsLoupe
    {C_icon_eleve, fmEllipse},                             // fsEleve
    {C_icon_orvik_permanence, fmDetoure},                  // fsSablier
    {C_icon_alternance, fmRect},                           // fsAlternance
    {C_icon_percent, fmEllipse},                           // fsPourCent
    {C_icon_list, fmRect},                                 // fsListe
    {C_icon_bell, fmEllipse},                              // fsCloche
    {C_icon_livret_competence, fmEllipse},                 // fsLaurier
    {C_icon_medkit, fmRect},                               // fsPremierSecours
    {C_icon_sens_interdit, fmEllipse},                     // fsSensInterdit
    {C_icon_fiche_t_vide, fmRect},                         // fsFicheTVide
    {C_icon_fiche_T, fmRect},                              // fsFicheTPleine
    {C_icon_bullhorn, fmEllipse},                          // fsMegaphone
    {C_icon_ballon_foot, fmEllipse},                       // fsJeuExterieur
    {C_icon_comment_vide, fmEllipse},                      // fsBulleVide
    {C_icon_fleche_num_bas, fmEllipse},                    // fsDeploye
    {C_icon_fleche_num_gauche, fmEllipse},                 // fsReploye
    {C_icon_fiche_cours_partage, fmEllipse},               // fsPartage
    {C_icon_eye_open, fmEllipse},                          // fsOeil
    {C_icon_envoyer, fmEllipse},                           // fsEnvoyer
    {C_icon_food, fmDetoure},                              // fsFood
};
static_assert(std::size(Marques) == QlNombreValeurs(TypeQuorFontSuperposition{}));

const TMarque& MarqueDe(TypeQuorFontSuperposition A) {
  const size_t i = size_t(A);
  return Marques[i < std::size(Marques) ? i : 0];
}

double FractionRatio(TypeQuorFontRatio A) {
  switch (A) {
    case TypeQuorFontRatio::rGrand: return 0.95;
    case TypeQuorFontRatio::rNormal: return 0.9;
    case TypeQuorFontRatio::rMoyen: return 0.85;
    case TypeQuorFontRatio::rPetit: return 0.6;
  }
  return 0.9;
}

bool EstChaineVide(const String& A) { return A.empty() || (A.size() == 1 && A[0] == u'\0'); }

// The canvas's font, pen colour and brush as found, put back on leaving.
struct TEtatCanvasSauve {
  TCanvas& Canvas;
  TFont Police;
  TColor Crayon;
  TColor Pinceau;
  TBrushStyle StylePinceau;
  explicit TEtatCanvasSauve(TCanvas& A)
      : Canvas(A), Police(*A.Font()), Crayon(A.Pen()->Color()), Pinceau(A.Brush()->Color()),
        StylePinceau(A.Brush()->Style()) {}
  ~TEtatCanvasSauve() {
    TFont* f = Canvas.Font();
    f->SetHeight(Police.Height());
    f->SetName(Police.Name());
    f->SetStyle(Police.Style());
    f->SetColor(Police.Color());
    Canvas.Pen()->SetColor(Crayon);
    Canvas.Brush()->SetColor(Pinceau);
    Canvas.Brush()->SetStyle(StylePinceau);
  }
};

void AppliquerPolice(TCanvas& ACanvas, const TypeDrawInfo& AInfo) {
  TFont* f = ACanvas.Font();
  f->SetName(AInfo.FontName);
  f->SetHeight(AInfo.FontHeight);
  f->SetStyle(AInfo.FontStyles);
}

} // namespace

TColor CouleurQuorFont(TypeQuorFontColor ACouleur, TypeQuorFontState AEtat) {
  const bool pale = AEtat == TypeQuorFontState::efsDown;
  const bool desactive = AEtat == TypeQuorFontState::efsDisabled;
  switch (ACouleur) {
    case fcRed: return desactive ? GetCouleurPictogramme(false) : GetCouleurRouge(pale);
    case fcGreen: return desactive ? GetCouleurPictogramme(false) : GetCouleurVerte(pale);
    case fcBlue: return desactive ? GetCouleurPictogramme(false) : GetCouleurBleue(pale);
    case fcLightBlue: return desactive ? GetCouleurPictogramme(false) : GetCouleurBleuClair(pale);
    case fcOrange: return desactive ? GetCouleurPictogramme(false) : GetCouleurOrange(pale);
    case fcGrayed: return desactive ? GetCouleurPictogramme(false) : GetCouleurGrisee(pale);
    case fcWhite: return GetCouleurArrierePlan();
    case fcBlack: return GetCouleurPremierPlan();
    case fcNone:
    case fcBaseColor: break;
  }
  return pale ? GetCouleurArrierePlan() : GetCouleurPictogramme(true);
}

TypeQuorFontColor CouleurImposeeSuperposition(TypeQuorFontSuperposition ASuperposition) {
  switch (ASuperposition) {
    case fsCheckNone:
    case fsDelete:
    case fsVS: return fcRed;
    case fsCheckPartial: return fcGrayed;
    case fsCheckAll: return fcGreen;
    default: return fcNone;
  }
}

bool CouleurSuperpositionDefinie(const TypeInfoChar& AInfo) {
  const TypeInfoSuperposition& s = AInfo.InfoSuperposition;
  return s.SuperposClr != fcNone || CouleurImposeeSuperposition(s.Superposition) != fcNone ||
         s.Superposition == fsLock || s.Superposition == fsNePasDeranger;
}

TypeInfoSuperpositionInternalReserved PreparerSuperposition(TCanvas& ACanvas, const TypeInfoSuperposition& AInfo,
                                                            TypeQuorFontState AEtat) {
  TypeInfoSuperpositionInternalReserved r;
  const TMarque& marque = MarqueDe(AInfo.Superposition);
  r.SuperposChar = marque.Code;
  r.Origin = AInfo;
  if (AInfo.SuperposClr == fcBaseColor) {
    r.SuperposTColor = AEtat == TypeQuorFontState::efsDisabled ? GetCouleurPictogramme(false) : ACanvas.Font()->Color();
  } else {
    TypeQuorFontColor nommee = CouleurImposeeSuperposition(AInfo.Superposition);
    if (nommee == fcNone) nommee = AInfo.SuperposClr;
    if (nommee == fcNone && (AInfo.Superposition == fsLock || AInfo.Superposition == fsNePasDeranger)) nommee = fcRed;
    r.SuperposTColor = CouleurQuorFont(nommee, AEtat);
  }
  r.FillMode = marque.Remplissage;
  return r;
}

bool EstTexteQuorFont(StringView ATexte) {
  for (char16_t c : ATexte)
    if (c > 0xE000) return true;
  return false;
}

String NomPoliceTexte(StringView ATexte) {
  if (ATexte.empty() || (ATexte[0] >= u'0' && ATexte[0] <= u'9')) return u"Calibri";
  return u"Tahoma";
}

void MesurerTexteQuorFont(TCanvas& ACanvas, TSize ABoite, TypeDrawInfo& AInfo) {
  TFont* f = ACanvas.Font();
  f->SetStyle({});
  f->SetName(NomPoliceQuorFont);
  AInfo.Size = ABoite;
  AjusterPoliceALargeur(ACanvas, AInfo.Size, AInfo.Texte);
  AInfo.FontName = f->Name();
  AInfo.FontStyles = f->Style();
  AInfo.FontHeight = AInfo.Size.cy;
  TDebuggerListeImage::TraceQuorFontChar(AInfo.Texte);
}

void MesurerTexteSimple(TCanvas& ACanvas, TSize ABoite, TypeDrawInfo& AInfo) {
  TFont* f = ACanvas.Font();
  f->SetName(NomPoliceTexte(AInfo.Texte));
  AInfo.FontName = f->Name();
  AInfo.FontStyles = f->Style();
  AInfo.Size = ABoite;
  if (!AInfo.Texte.empty()) {
    AjusterPoliceALargeur(ACanvas, AInfo.Size, AInfo.Texte);
    MesurerEncreTexte(ACanvas, AInfo.Texte, AInfo.Size, AInfo.Origin);
  }
  float r = AInfo.Size.cy > 0 ? float(ABoite.cy) / float(AInfo.Size.cy) : 1.0f;
  if (AInfo.Size.cy < AInfo.Size.cx && AInfo.Size.cx > 0) r = std::min(r, float(ABoite.cx) / float(AInfo.Size.cx));
  f->SetHeight(int32_t(float(f->Height()) * r));
  AInfo.TexteWidth = ACanvas.TextWidth(AInfo.Texte);
  AInfo.Size.cx = AInfo.Texte.empty() ? int32_t(float(AInfo.Size.cx) * r) : AInfo.TexteWidth;
  AInfo.Origin.X = int32_t(float(AInfo.Origin.X) * r);
  AInfo.Origin.Y = int32_t(float(AInfo.Origin.Y) * r);
  AInfo.Size.cy = int32_t(float(AInfo.Size.cy) * r);
  AInfo.FontHeight = f->Height();
  TDebuggerListeImage::TraceTexteBrut(AInfo.Texte);
}

bool AjusterTexteQuorFont(TCanvas& ACanvas, TSize& ATaille, StringView ATexte) {
  TFont* f = ACanvas.Font();
  const String nom = f->Name();
  const int32_t hauteur = f->Height();
  f->SetName(NomPoliceQuorFont);
  f->SetStyle(EstTexteQuorFont(ATexte) ? TFontStyles{} : TFontStyles{fsBold});
  const bool tient = AjusterPoliceALargeur(ACanvas, ATaille, ATexte);
  f->SetName(nom);
  f->SetHeight(hauteur);
  return tient;
}

void TypeDrawInfo::VAlign(TVerticalAlignment AAlignement) {
  switch (AAlignement) {
    case taAlignTop: ZoneRect.Bottom = ZoneRect.Top + Size.cy; break;
    case taAlignBottom: ZoneRect.Top = ZoneRect.Bottom - Size.cy; break;
    case taVerticalCenter: ZoneRect.Top += ArrondiGlyphe((ZoneRect.Height() - Size.cy) / 2.0); break;
  }
}

void TypeDrawInfo::HAlign(TAlignment AAlignement, TypeQuorFontHorsCadre AHorsCadre) {
  const int32_t w = ZoneRect.Width();
  switch (AAlignement) {
    case taLeftJustify: ZoneRect.Right = ZoneRect.Left + Size.cx; break;
    case taCenter:
      ZoneRect.Left += ArrondiGlyphe((w - Size.cx) / 2.0);
      ZoneRect.Right = ZoneRect.Left + Size.cx;
      break;
    case taRightJustify:
      switch (AHorsCadre) {
        case TypeQuorFontHorsCadre::hcNone: ZoneRect.Left = ZoneRect.Right - Size.cx; return;
        case TypeQuorFontHorsCadre::hcMoins1_3: ZoneRect.Left = ZoneRect.Right - w / 3; break;
        case TypeQuorFontHorsCadre::hcMoins1_4: ZoneRect.Left = ZoneRect.Right - w / 4; break;
        case TypeQuorFontHorsCadre::hcACote: ZoneRect.Left = ZoneRect.Right; break;
      }
      ZoneRect.Right = ZoneRect.Left + Size.cx;
      break;
  }
}

TRect DessinerCaracteresQuorFont(TCanvas& ACanvas, const TRect& ARect, const String& ACaracteres,
                                 TAlignment AHorizontal, TVerticalAlignment AVertical,
                                 const TypeInfoSuperpositionInternalReserved& ASuperposition,
                                 const std::vector<TypeFullFrameSuperpositionInfoChar>& APleinCadre,
                                 TColor ACouleurSurface, TColor ACouleurFond, TColor ACouleurDetourage,
                                 bool ARondBlanc, bool AMesureSeulement) {
  TRect resultat = ARect;
  if (EstChaineVide(ACaracteres)) return resultat;
  const TEtatCanvasSauve sauve(ACanvas);
  const TColor couleurEntree = sauve.Police.Color();
  const TSize boite{ARect.Width(), ARect.Height()};

  TypeDrawInfo principal;
  principal.ZoneRect = ARect;
  principal.Texte = ACaracteres;
  principal.Detoure = ACouleurDetourage != clNone;
  if (EstTexteQuorFont(ACaracteres))
    MesurerTexteQuorFont(ACanvas, boite, principal);
  else
    MesurerTexteSimple(ACanvas, boite, principal);
  TypeQuorFillMode remplissage = ASuperposition.FillMode;

  const TypeInfoSuperposition& origine = ASuperposition.Origin;
  bool avecMarque = true;
  TypeDrawInfo marque;
  if (!origine.SuperposText.empty()) {
    marque.Texte = origine.SuperposText;
    if (origine.SuperposHorsCadre == TypeQuorFontHorsCadre::hcNone) {
      MesurerTexteSimple(ACanvas, {ARect.Width() / 2, ARect.Height() / 2}, marque);
      remplissage = fmRect;
    } else {
      MesurerTexteSimple(ACanvas, {int32_t(marque.Texte.size()) * ARect.Height() / 3, ARect.Height() / 2}, marque);
    }
  } else if (ASuperposition.SuperposChar != 0) {
    marque.Texte = String(1, ASuperposition.SuperposChar);
    MesurerTexteQuorFont(ACanvas, {ARect.Width() / 2, ARect.Height() / 2}, marque);
  } else {
    avecMarque = false;
  }

  principal.VAlign(AVertical);
  principal.HAlign(AHorizontal, TypeQuorFontHorsCadre::hcNone);
  if (avecMarque) {
    marque.ZoneRect = principal.ZoneRect;
    marque.HAlign(taRightJustify, origine.SuperposHorsCadre);
    marque.VAlign(origine.SuperposVAlign);
  }
  resultat = principal.ZoneRect;
  if (avecMarque && origine.SuperposHorsCadre != TypeQuorFontHorsCadre::hcNone) resultat.Right = marque.ZoneRect.Right;
  if (AMesureSeulement) return resultat;

  TFont* f = ACanvas.Font();
  AppliquerPolice(ACanvas, principal);
  principal.ZoneRect.Offset(-principal.Origin.X, -principal.Origin.Y);
  if (principal.Detoure) {
    principal.FontHeight -= 2;
    principal.ZoneRect.Offset(1, 1);
  }
  if (ACouleurFond != clNone) {
    ACanvas.Brush()->SetColor(ACouleurFond);
    ACanvas.FillRect(ARect);
  }
  ACanvas.Brush()->SetStyle(bsClear);
  if (ARondBlanc) {
    DessinerInfoCharDansForme(ACanvas, ARect, TypeInfoChar::Reset(), TypeCharShape::csCircle,
                              TCtrlColors::CreateMulti(couleurEntree, clWhite, clWhite, 0), TypePerimetre::pSans,
                              false, true);
    AppliquerPolice(ACanvas, principal);
    ACanvas.Brush()->SetStyle(bsClear);
  }
  f->SetHeight(principal.FontHeight);
  if (EstTexteQuorFont(ACaracteres)) {
    if (principal.Detoure)
      DessinerTexteDansRect(ACanvas, principal.ZoneRect, ACaracteres, taLeftJustify, f->Style(),
                            {otUneLigne, otSansEllipse, otHalo}, ACouleurDetourage);
    else
      ACanvas.TextOut(principal.ZoneRect.Left, principal.ZoneRect.Top, ACaracteres);
  } else if (principal.Detoure) {
    DessinerTexteAjuste(ACanvas, principal.ZoneRect, ACaracteres, taCenter, {otUneLigne, otSansEllipse, otHalo},
                        ACouleurDetourage);
  } else {
    DessinerTexteAjuste(ACanvas, principal.ZoneRect, ACaracteres, taCenter, {otUneLigne, otSansEllipse}, clNone);
  }

  if (avecMarque) {
    const TColor k = ARondBlanc                  ? clWhite
                     : ACouleurSurface != clNone ? ACouleurSurface
                     : ACouleurFond != clNone    ? ACouleurFond
                                                 : sauve.Pinceau;
    ACanvas.Brush()->SetColor(k);
    ACanvas.Pen()->SetColor(k);
    const TRect& z = marque.ZoneRect;
    switch (remplissage) {
      case fmRect:
      case fmWideRect: {
        TRect r = Rect(z.Left, z.Top, z.Right, z.Top + marque.Size.cy);
        r.Inflate(remplissage == fmRect ? 1 : 2, 1);
        ACanvas.Rectangle(r);
        break;
      }
      case fmEllipse:
      case fmCircle: {
        TRect r = Rect(z.Left, z.Top, z.Left + marque.Size.cx, z.Top + marque.Size.cy);
        r.Inflate(int32_t(marque.Size.cx * 0.1), int32_t(marque.Size.cy * 0.1));
        if (remplissage == fmCircle) {
          const int32_t cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
          const int32_t d = int32_t(std::sqrt(2.0) * std::max(marque.Size.cx, marque.Size.cy) / 2);
          r = Rect(cx - d, cy - d, cx + d, cy + d);
        }
        const auto graphics = CreerGPGraphics(ACanvas);
        FillEllipseGDIPlus(*graphics, ACanvas, r, 0, HachureUnie);
        break;
      }
      case fmDetoure: break;
    }
    ACanvas.Brush()->SetStyle(bsClear);
    TRect r = marque.ZoneRect;
    r.Offset(-marque.Origin.X, -marque.Origin.Y);
    r = Bounds(r.Left, r.Top, 2 * r.Width(), 2 * r.Height());
    AppliquerPolice(ACanvas, marque);
    f->SetColor(ASuperposition.SuperposTColor);
    DessinerTexteAvecHalo(ACanvas, r, marque.Texte, DT_NOPREFIX,
                          remplissage == fmDetoure ? TypeOptionsTexte{otUneLigne, otSansEllipse, otHalo}
                                                   : TypeOptionsTexte{otUneLigne, otSansEllipse},
                          k);
  }

  if (!APleinCadre.empty()) {
    const String nomAvant = f->Name();
    TypeDrawInfo info;
    for (const TypeFullFrameSuperpositionInfoChar& entree : APleinCadre) {
      if (!entree.FFInitialized()) continue;
      info.ZoneRect = ARect;
      info.Texte = entree.FullFrameCharsString();
      info.Detoure = entree.Detoure;
      f->SetColor(entree.QuorFontColor == fcBaseColor ? couleurEntree
                                                       : CouleurQuorFont(entree.QuorFontColor,
                                                                         TypeQuorFontState::efsNormal));
      const bool quorFont = EstTexteQuorFont(info.Texte);
      if ((entree.Ratio == TypeQuorFontRatio::rGrand || entree.Ratio == TypeQuorFontRatio::rNormal) &&
          !entree.Detoure && quorFont) {
        f->SetName(NomPoliceQuorFont);
        ACanvas.TextOut(ARect.Left, ARect.Top, info.Texte);
        continue;
      }
      info.FontHeight = int32_t(ARect.Height() * FractionRatio(entree.Ratio));
      info.Origin = {};
      if (!quorFont) {
        MesurerTexteSimple(ACanvas, {ARect.Width(), info.FontHeight}, info);
        info.VAlign(taVerticalCenter);
        info.HAlign(taCenter, TypeQuorFontHorsCadre::hcNone);
      } else {
        f->SetName(NomPoliceQuorFont);
      }
      info.ZoneRect.Offset(-info.Origin.X, -info.Origin.Y);
      if (info.Detoure) {
        info.FontHeight -= 2;
        info.ZoneRect.Offset(1, 1);
      }
      f->SetHeight(info.FontHeight);
      if (info.Detoure)
        DessinerTexteAjuste(ACanvas, info.ZoneRect, info.Texte, taCenter, {otUneLigne, otSansEllipse, otHalo},
                            ACouleurFond != clNone ? ACouleurFond : ACouleurSurface);
      else
        DessinerTexteAjuste(ACanvas, info.ZoneRect, info.Texte, taCenter, {otUneLigne, otSansEllipse}, clNone);
    }
    f->SetHeight(ARect.Height());
    f->SetColor(couleurEntree);
    f->SetName(nomAvant);
  }
  return resultat;
}

TRect DessinerInfoChar(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo, TAlignment AHorizontal,
                       TVerticalAlignment AVertical, TColor ACouleurSurface) {
  TFont* f = ACanvas.Font();
  const TColor couleur = f->Color();
  if (AInfo.FontColor != clNone) f->SetColor(AInfo.FontColor);
  try {
    const auto marque = PreparerSuperposition(ACanvas, AInfo.InfoSuperposition, AInfo.PictoState);
    const TColor detourage = AInfo.DetourageForce ? AInfo.DetourageColor : clNone;
    const TRect r = DessinerCaracteresQuorFont(ACanvas, ARect, AInfo.CharsString(), AHorizontal, AVertical, marque,
                                               AInfo.FullFrameSuperpositionInfo, ACouleurSurface, AInfo.BkgColor,
                                               detourage, AInfo.AvecRondBlancDessous, false);
    f->SetColor(couleur);
    return r;
  } catch (...) {
    f->SetColor(couleur);
    throw;
  }
}

TRect MesurerInfoChar(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo) {
  TFont* f = ACanvas.Font();
  const TColor couleur = f->Color();
  if (AInfo.FontColor != clNone) f->SetColor(AInfo.FontColor);
  const auto marque = PreparerSuperposition(ACanvas, AInfo.InfoSuperposition, AInfo.PictoState);
  const TRect r = DessinerCaracteresQuorFont(ACanvas, ARect, AInfo.CharsString(), taLeftJustify, taAlignTop, marque,
                                             {}, AInfo.BkgColor, clNone, clNone, false, true);
  f->SetColor(couleur);
  return r;
}

TRect DessinerTexteQuorFont(TCanvas& ACanvas, const TRect& ARect, const String& ACaracteres, TAlignment AHorizontal,
                            TVerticalAlignment AVertical, TColor ACouleurSurface, TColor ACouleurFond) {
  const auto marque = PreparerSuperposition(ACanvas, TypeInfoSuperposition(), TypeQuorFontState::efsNormal);
  return DessinerCaracteresQuorFont(ACanvas, ARect, ACaracteres, AHorizontal, AVertical, marque, {}, ACouleurSurface,
                                    ACouleurFond, clNone, false, false);
}

TypeFormeDessinee DessinerInfoCharDansForme(TCanvas& ACanvas, const TRect& ARect, const TypeInfoChar& AInfo,
                                            TypeCharShape AForme, const TCtrlColors& ACouleurs,
                                            TypePerimetre APerimetre, bool AMesureSeulement, bool AAntiAlias) {
  TFont* f = ACanvas.Font();
  const String nom = f->Name();
  f->SetName(NomPoliceQuorFont);
  TypeFormeDessinee resultat;
  try {
    if (AInfo.InfoSuperposition.Superposition == fsNone) {
      resultat = DessinerTexteDansForme(ACanvas, AForme, ARect, ACouleurs, AInfo.CharsString(), APerimetre,
                                        AMesureSeulement, AAntiAlias);
    } else {
      resultat = DessinerTexteDansForme(ACanvas, AForme, ARect, ACouleurs, AInfo.CharsString(), APerimetre, true,
                                        AAntiAlias);
      if (!AMesureSeulement) {
        DessinerTexteDansForme(ACanvas, AForme, ARect, ACouleurs, String(), APerimetre, false, AAntiAlias);
        TRect& t = resultat.RectTexte;
        t.SetWidth(std::max(t.Width(), t.Height()));
        t.SetHeight(t.Width());
        TypeInfoChar copie = AInfo;
        copie.FontColor = ACouleurs.FFontColor;
        DessinerInfoChar(ACanvas, t, copie, taCenter, taVerticalCenter, resultat.CouleurPinceau);
      }
    }
  } catch (...) {
    f->SetName(nom);
    throw;
  }
  f->SetName(nom);
  return resultat;
}

namespace {

// To put a rectangle at x: its left edge at x, its top at R's top.
void PlacerA(TRect& A, int32_t X, const TRect& R) {
  const int32_t w = A.Width(), h = A.Height();
  A = Bounds(X, R.Top, w, h);
}

} // namespace

TypeZonesPictoTexte CalculerZonesPictoTexte(TCanvas& ACanvas, const TRect& ARect, const String& ACaption,
                                            const TypeInfoChar& AInfo, const TGraphic* AImage, int32_t AEspace,
                                            TSize ATailleCaption, bool ATroisPoints, bool ALimiterLargeur,
                                            int32_t AGenre, TAlignment AAlignTexte, TAlignment AAlignPicto,
                                            bool APictoDabord) {
  const TRect& R = ARect;
  const int32_t A = AEspace;
  TRect n;
  if (ATroisPoints)
    n = Rect(0, 0, ATailleCaption.cy, ATailleCaption.cy);
  else if (AInfo.Initialized()) {
    n = MesurerInfoChar(ACanvas, R, AInfo);
    n = Bounds(0, 0, n.Width(), n.Height());
  } else if (AImage)
    n = Rect(0, 0, AImage->Width(), AImage->Height());
  const int32_t a = n.Width() > 0 ? n.Width() + A : 0;
  if (n.Height() >= R.Height()) n.SetHeight(R.Height());
  TRect pr = R;
  pr.SetWidth(n.Width() - 2 * A);
  pr.SetHeight(n.Height() - 2 * A);
  TRect tr = R;
  const bool avecCaption = !ACaption.empty();
  const bool avecPicto = n.Width() > 0;
  if (avecCaption) {
    const int32_t place = avecPicto ? R.Width() - a - A : R.Width() - A;
    ATailleCaption.cx = std::min(ATailleCaption.cx, place);
    if (ALimiterLargeur)
      tr.SetWidth(ATailleCaption.cx);
    else
      tr.Right = R.Right - pr.Width() - A;
  } else {
    tr = TRect{};
  }
  if (avecCaption && avecPicto) {
    TRect& x = APictoDabord ? pr : tr;
    TRect& y = APictoDabord ? tr : pr;
    if (AAlignTexte == taLeftJustify && AAlignPicto == taLeftJustify) {
      PlacerA(x, R.Left, R);
      PlacerA(y, x.Right + A, R);
    } else if (AAlignTexte == taLeftJustify && AAlignPicto == taRightJustify) {
      PlacerA(pr, R.Right - pr.Width(), R);
      PlacerA(tr, R.Left, R);
    } else if (AAlignTexte == taRightJustify && AAlignPicto == taLeftJustify) {
      PlacerA(pr, R.Left, R);
      PlacerA(tr, R.Right - A - tr.Width(), R);
    } else if (AAlignTexte == taRightJustify && AAlignPicto == taRightJustify) {
      PlacerA(y, R.Right - y.Width(), R);
      PlacerA(x, y.Left - x.Width(), R);
    } else if (AAlignTexte == taCenter && AAlignPicto == taCenter) {
      const int32_t libre = R.Width() - tr.Width() - pr.Width();
      PlacerA(x, R.Left + libre / 2, R);
      PlacerA(y, x.Right + A, R);
    } else if (AGenre == 0) {
      if (AAlignTexte == taLeftJustify && AAlignPicto == taCenter) {
        PlacerA(tr, R.Left, R);
        if (R.Right - tr.Right < 2 * a)
          PlacerA(pr, tr.Right + A, R);
        else
          PlacerA(pr, tr.Right + (R.Right - tr.Right) / 2 - tr.Width() / 3 + A, R);
      } else if (AAlignTexte == taRightJustify && AAlignPicto == taCenter) {
        const int32_t w = tr.Width();
        tr.Left = R.Right - w;
        tr.Right = R.Right;
        const int32_t place = tr.Left - R.Left - 2 * A;
        if (place < a + 2 * A)
          pr.Right = tr.Left + A;
        else
          PlacerA(pr, R.Left + place / 2 - a / 3, R);
      } else if (AAlignTexte == taCenter && AAlignPicto == taLeftJustify) {
        tr.SetWidth(std::min(tr.Width(), R.Width() - a - A));
        PlacerA(pr, R.Left, R);
        PlacerA(tr, pr.Right + (R.Right - pr.Right) / 2 - tr.Width() / 2, R);
      } else if (AAlignTexte == taCenter && AAlignPicto == taRightJustify) {
        tr.SetWidth(std::min(tr.Width(), R.Width() - a - A));
        PlacerA(pr, R.Right - a, R);
        const int32_t c = R.Left + R.Width() / 2 - tr.Width() / 2 + A;
        if (pr.Left - c >= tr.Width())
          PlacerA(tr, c, R);
        else
          PlacerA(tr, R.Left + (pr.Left - R.Left) / 2 - tr.Width() / 2, R);
      }
    }
  } else {
    TRect& seul = avecCaption ? tr : pr;
    const TAlignment alignement = avecCaption ? AAlignTexte : AAlignPicto;
    if (alignement == taLeftJustify) {
      PlacerA(seul, R.Left, R);
    } else if (alignement == taRightJustify) {
      const int32_t w = seul.Width();
      seul.Left = R.Right - w;
      seul.Right = R.Right;
    } else {
      PlacerA(seul, R.Left + (R.Width() - seul.Width()) / 2, R);
    }
  }
  pr.Offset(0, (R.Height() - pr.Height()) / 2);
  return {tr, pr, false, false};
}

TypeZonesPictoTexte DessinerPictoEtTexte(TCanvas& ACanvas, const TRect& ARect, const String& ACaption,
                                         const TypeInfoChar& AInfo, const TGraphic* AImage, int32_t AEspace,
                                         TSize ATailleCaption, TColor ACouleurSurface, TypeOptionsTexte AOptions,
                                         bool ATroisPoints, bool ALimiterLargeur, int32_t AGenre,
                                         TAlignment AAlignTexte, TAlignment AAlignPicto, bool APictoDabord) {
  const TypeZonesPictoTexte zones =
      CalculerZonesPictoTexte(ACanvas, ARect, ACaption, AInfo, AImage, AEspace, ATailleCaption, ATroisPoints,
                              ALimiterLargeur, AGenre, AAlignTexte, AAlignPicto, APictoDabord);
  if (AInfo.AvecRondBlancDessous) ACanvas.Font()->SetColor(AInfo.FontColor);
  if (ATroisPoints)
    DessinerTroisPoints(ACanvas, ARect, 2 * AEspace, ACanvas.Font()->Color());
  else if (AInfo.Initialized())
    DessinerInfoChar(ACanvas, zones.RectPicto, AInfo, AAlignPicto, taVerticalCenter, ACouleurSurface);
  else if (AImage)
    DessinerImageAlignee(ACanvas, zones.RectPicto, AImage, taCenter, taVerticalCenter);
  if (!ACaption.empty()) {
    ACanvas.Brush()->SetStyle(bsClear);
    DessinerTexteAjuste(ACanvas, zones.RectTexte, ACaption, AAlignTexte, AOptions, clNone);
  }
  return zones;
}

std::unique_ptr<TBitmap> CreerBitmapInfoChar(const TypeInfoChar& AInfo, TSize ATaille, TColor ACouleurTransparente) {
  auto bitmap = std::make_unique<TBitmap>(ATaille.cx, ATaille.cy);
  TCanvas& c = *bitmap->Canvas();
  c.Brush()->SetColor(ACouleurTransparente);
  c.FillRect(Rect(0, 0, ATaille.cx, ATaille.cy));
  DessinerInfoChar(c, Rect(0, 0, ATaille.cx, ATaille.cy), AInfo, taCenter, taVerticalCenter, ACouleurTransparente);
  bitmap->SetTransparent(true);
  return bitmap;
}

} // namespace Quorlin

/*
 * Saves a form's normal bounds and maximised state as one text value per user, and puts the form
 * back from it. Everything goes through one registry object and one root key, set together by
 * InitialiserRegistre and dropped by LibererRegistre. Restoring reads the value, or computes a
 * centred rectangle when there is none, then corrects the result against the present desktop
 * before applying it. The session values use the same root under another key.
 */
#include "console/core/PlacementFenetre.h"

#include "common/foundation/InformationApplication.h"
#include "common/foundation/Registre.h"
#include "foundation/Chaine.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Version.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"

#include <cstdlib>
#include <memory>

namespace Quorlin {

namespace {

// Null means not initialised: the functions that save, read or restore test it and then do
// nothing. It is set and cleared together with GPlacementRacine.
std::unique_ptr<TRegistre> GPlacementRegistre;
String GPlacementRacine;

// The root already ends with a backslash. Sub-keys "A" and "B" give the root followed by
// "Windows\A\B".
String PlacementCle(const std::vector<String>& ASousCles) {
  String cle = GPlacementRacine + u"Windows";
  for (const String& sousCle : ASousCles) cle += u"\\" + sousCle;
  return cle;
}

// Two forms of the same class share one value under the same key unless their suffixes differ.
String PlacementNomValeur(TCustomForm* AForme, const String& ASuffixe) {
  return String(AForme->ClassName()) + ASuffixe;
}

// A number (not 0: true) or a true/false word, as the run time reads one.
bool PlacementLireBooleen(const String& ATexte, bool& AValeur) {
  // The number is tried first: "1" and "-1" give true, "0" gives false. Any text that is neither a
  // number nor one of the two words returns false and leaves AValeur untouched.
  int32_t n = 0;
  if (TryStrToInt(ATexte, n)) {
    AValeur = n != 0;
    return true;
  }
  if (SameText(ATexte, u"true")) AValeur = true;
  else if (SameText(ATexte, u"false")) AValeur = false;
  else return false;
  return true;
}

// The index of the first monitor holding the point, or -1.
int32_t PlacementMoniteurContenant(const std::vector<TMoniteur>& AMoniteurs, TPoint APoint) {
  for (size_t i = 0; i < AMoniteurs.size(); ++i)
    if (AMoniteurs[i].BoundsRect.Contains(APoint)) return int32_t(i);
  return -1;
}

// Falls back to the first monitor when none is marked primary; -1 comes only from an empty list,
// which callers must rule out before indexing.
int32_t PlacementPrimaire(const std::vector<TMoniteur>& AMoniteurs) {
  for (size_t i = 0; i < AMoniteurs.size(); ++i)
    if (AMoniteurs[i].Primary) return int32_t(i);
  return AMoniteurs.empty() ? -1 : 0;
}

// The one holding the point, else the nearest to it.
int32_t PlacementPlusProche(const std::vector<TMoniteur>& AMoniteurs, TPoint APoint) {
  const int32_t contenant = PlacementMoniteurContenant(AMoniteurs, APoint);
  if (contenant >= 0) return contenant;
  int32_t meilleur = PlacementPrimaire(AMoniteurs);
  int64_t distance = -1;
  for (size_t i = 0; i < AMoniteurs.size(); ++i) {
    const TRect& r = AMoniteurs[i].BoundsRect;
    // Right and bottom edges lie outside the monitor, hence the + 1: for a monitor going from 0 to
    // 1920, X = 1930 is 11 away and X = 1920 is 1 away.
    const int64_t dx = APoint.X < r.Left ? r.Left - APoint.X : APoint.X >= r.Right ? APoint.X - r.Right + 1 : 0;
    const int64_t dy = APoint.Y < r.Top ? r.Top - APoint.Y : APoint.Y >= r.Bottom ? APoint.Y - r.Bottom + 1 : 0;
    // Squared distances are enough to compare, and 64 bits hold them: 100000 squared would already
    // overflow 32 bits. On a tie the earlier monitor stays.
    const int64_t d = dx * dx + dy * dy;
    if (distance < 0 || d < distance) {
      distance = d;
      meilleur = int32_t(i);
    }
  }
  return meilleur;
}

// Shared edges count as inside, so a window exactly as large as the desktop passes.
bool PlacementContient(const TRect& AExterieur, const TRect& AInterieur) {
  return AInterieur.Left >= AExterieur.Left && AInterieur.Top >= AExterieur.Top &&
         AInterieur.Right <= AExterieur.Right && AInterieur.Bottom <= AExterieur.Bottom;
}

} // namespace

// Calling it again replaces both the registry object and the root, so later reads and writes go to
// the new application and version.
void InitialiserRegistre(const String& ANomApplication, const TypeVersion& AVersion) {
  GPlacementRegistre = std::make_unique<TRegistre>();
  GPlacementRacine = u"Software\\Quorlin\\" + ANomApplication + u"\\" + VersionCommerciale(AVersion).EnChaine(u".") +
                     u"\\";
}

// A null AInformation leaves the current state as it was.
void InitialiserRegistreApplication(IInformationApplication* AInformation) {
  if (AInformation) InitialiserRegistre(AInformation->GetNom(), AInformation->GetVersion());
}

void LibererRegistre() {
  GPlacementRegistre.reset();
  GPlacementRacine.clear();
}

String CleRacineRegistre() { return GPlacementRacine; }

void SauverPlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles, const String& ASuffixe) {
  if (!GPlacementRegistre || !AForme) return;
  const bool maximisee = AForme->WindowState() == wsMaximized;
  // Maximised, it comes back maximised over the place it had before.
  const TRect r = AForme->BornesNormales();
  // Top comes before left and bottom before right; LirePlacementFenetre relies on this order.
  const String texte = Format(u"%d;%d;%d;%d;%d", {maximisee ? 1 : 0, r.Top, r.Left, r.Bottom, r.Right});
  GPlacementRegistre->EcrireUserClef(PlacementCle(ASousCles), PlacementNomValeur(AForme, ASuffixe), texte);
}

bool LirePlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles, const String& ASuffixe,
                          TypePlacementFenetre& APlacement) {
  // Reset before any test, so a false return leaves an empty rectangle and monitor -1 in place of
  // the caller's old values.
  APlacement = {};
  if (!GPlacementRegistre || !AForme) return false;
  const String texte = GPlacementRegistre->LireUserClef(PlacementCle(ASousCles), PlacementNomValeur(AForme, ASuffixe));
  // The flag belongs to the read just made, so it is tested before the registry object is used
  // again.
  if (GPlacementRegistre->fWasError) return false;
  const std::vector<String> parties = DecouperChaine(texte, u";");
  if (parties.size() != 5) return false;
  bool maximisee = false;
  int32_t haut = 0, gauche = 0, bas = 0, droite = 0;
  if (!PlacementLireBooleen(parties[0], maximisee) || !TryStrToInt(parties[1], haut) ||
      !TryStrToInt(parties[2], gauche) || !TryStrToInt(parties[3], bas) || !TryStrToInt(parties[4], droite))
    return false;
  // Rect takes left before top, unlike the saved text: "0;100;200;700;1000" becomes left 200, top
  // 100, right 1000, bottom 700, not maximised.
  APlacement.Rectangle = Rect(gauche, haut, droite, bas);
  APlacement.Maximisee = maximisee;
  APlacement.Moniteur = Screen ? PlacementMoniteurContenant(Screen->Moniteurs(), APlacement.Rectangle.TopLeft()) : -1;
  return true;
}

void CalculerRectangleCentre(TRect& ARect, const TMoniteur& AMoniteur, TCustomForm* AForme, int32_t AMode) {
  const TRect& zone = AMoniteur.WorkareaRect;
  int32_t largeur = 0, hauteur = 0;
  if (AMode == KPlacementTailleConception && AForme) {
    largeur = AForme->Width();
    hauteur = AForme->Height();
  } else if (AMode == KPlacementQuatreVingtPourCent) {
    largeur = int32_t(zone.Width() * 0.8);
    hauteur = int32_t(zone.Height() * 0.8);
  } else {
    return;
  }
  // For a monitor at 0,0 with a work area of 1920 x 1040, the 80% mode gives 1536 x 832 at left
  // 960 - 768 = 192 and top 520 - 416 = 104.
  ARect = Bounds(AMoniteur.BoundsRect.Left + zone.Width() / 2 - largeur / 2,
                 AMoniteur.BoundsRect.Top + zone.Height() / 2 - hauteur / 2, largeur, hauteur);
}

// Works in two stages: find a rectangle, saved or computed, then make it fit the monitors present
// now. Does nothing without a registry, a form or a screen.
void RestaurerPlacementFenetre(TCustomForm* AForme, const std::vector<String>& ASousCles, const String& ASuffixe,
                               int32_t AMode) {
  if (!GPlacementRegistre || !AForme || !Screen) return;
  const std::vector<TMoniteur> moniteurs = Screen->Moniteurs();
  if (moniteurs.empty()) return;
  const int32_t primaire = PlacementPrimaire(moniteurs);
  TypePlacementFenetre placement;
  if (!LirePlacementFenetre(AForme, ASousCles, ASuffixe, placement)) {
    // With nothing to come back to and no rectangle to compute, the window
    // stays where it is.
    if (AMode != KPlacementTailleConception && AMode != KPlacementQuatreVingtPourCent) return;
    int32_t choix = primaire;
    if (AMode == KPlacementTailleConception) {
      // The monitor is the one holding the centre of the main form. The main form itself, or one
      // centred off every monitor, leaves the primary choice.
      if (TCustomForm* principale = Application ? Application->MainForm() : nullptr; principale && principale != AForme) {
        const TRect b = principale->BoundsRect();
        const int32_t m = PlacementMoniteurContenant(moniteurs, {(b.Left + b.Right) / 2, (b.Top + b.Bottom) / 2});
        if (m >= 0) choix = m;
      }
    } else if (OptionsLibrairies.DemarrerSurPlusPetitEcran) {
      for (size_t i = 0; i < moniteurs.size(); ++i) {
        const TMoniteur& m = moniteurs[i];
        const TMoniteur& c = moniteurs[size_t(choix)];
        // A candidate must have the same pixel density and be smaller both ways than the choice so
        // far. With 2560 x 1440, 1920 x 1080 and 1280 x 1024 at one density, the choice moves
        // twice and ends on the third.
        if (int32_t(i) != choix && m.PixelsPerInch == c.PixelsPerInch &&
            m.BoundsRect.Width() < c.BoundsRect.Width() && m.BoundsRect.Height() < c.BoundsRect.Height())
          choix = int32_t(i);
      }
    }
    CalculerRectangleCentre(placement.Rectangle, moniteurs[size_t(choix)], AForme, AMode);
  }

  TRect r = placement.Rectangle;
  const TRect bureau = Screen->DesktopRect();
  int32_t moniteur = primaire;
  if (bureau.Contains(r.TopLeft())) {
    moniteur = PlacementPlusProche(moniteurs, r.TopLeft());
  } else {
    // Saved on a monitor gone since: onto the primary one, size kept.
    const TRect& zone = moniteurs[size_t(primaire)].WorkareaRect;
    r = Bounds(zone.Left, zone.Top, r.Width(), r.Height());
  }
  // The top-left corner may be on the desktop while the rest sticks out; the rectangle is then
  // computed afresh on the monitor found. A mode that computes nothing leaves it as it is.
  if (!PlacementContient(bureau, r)) CalculerRectangleCentre(r, moniteurs[size_t(moniteur)], AForme, AMode);

  // Normal bounds go in before the state, so a window restored maximised has this rectangle to
  // return to.
  AForme->SetBornesNormales(r);
  AForme->SetWindowState(placement.Maximisee ? wsMaximized : wsNormal);
}

void EcrireParametreSession(const String& ANom, const String& AValeur) {
  if (GPlacementRegistre) GPlacementRegistre->EcrireUserClef(GPlacementRacine + u"Session", ANom, AValeur);
}

String LireParametreSession(const String& ANom) {
  if (!GPlacementRegistre) return {};
  const String valeur = GPlacementRegistre->LireUserClef(GPlacementRacine + u"Session", ANom);
  // A failed read gives an empty text, so the caller cannot tell it from a value saved empty.
  return GPlacementRegistre->fWasError ? String() : valeur;
}

} // namespace Quorlin

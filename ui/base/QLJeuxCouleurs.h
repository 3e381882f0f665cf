// The palette, fonts and DPI scaling of the interface: a grey scale, the
// standard colour sets, one getter per role colour (light or dark by the
// dark-mode option, read at every call), the interface fonts, the scaling
// of sizes written at 96 dpi, and the preparation of controls for the skin.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/TypeJeuCouleur.h"

#include <array>
#include <vector>

namespace Quorlin {

// Grey 0 (lightest) to grey 8 (darkest).
inline constexpr std::array<TColor, 9> EchelleGris = {
    RGB(0xF8, 0xF8, 0xF8), RGB(0xF6, 0xF6, 0xF6), RGB(0xED, 0xED, 0xED), RGB(0xE2, 0xE2, 0xE2), RGB(0xD9, 0xDB, 0xDC),
    RGB(0xC5, 0xC5, 0xC5), RGB(0x94, 0x94, 0x94), RGB(0x6B, 0x6E, 0x77), RGB(0x4B, 0x4B, 0x4B)};

QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Framboise, u"Framboise")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Fraise, u"Fraise")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Citrouille, u"Citrouille")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Mandarine, u"Mandarine")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Mure, u"Mûre")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Lavande, u"Lavande")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Prune, u"Prune")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Bleu, u"Bleu")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_BleuOcean, u"Bleu océan")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_BleuCanard, u"Bleu canard")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Emeraude, u"Emeraude")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Feuille, u"Feuille")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Taupe, u"Taupe")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Chocolat, u"Chocolat")
QL_RESSOURCE(QLJeuxCouleurs, QLJeuxCouleurs_RS_Orvik, u"ORVIK")

// ---------------------------------------------------------------------------
// Colours

bool EstModeSombre();
TColor GetCouleurFond();
TColor GetCouleurArrierePlan();
TColor GetCouleurPremierPlan();
TColor GetCouleurFondFenetre();
TColor GetCouleurFondNeutre();
TColor GetCouleurFondSaisie(bool ADesactiveOuLectureSeule);
TColor GetCouleurBordureSaisie();
TColor GetCouleurBordure();
TColor GetCouleurTexte(bool AActif);
TColor GetCouleurPictogramme(bool AActif);
TColor GetCouleurLien();
TColor GetCouleurGrisee(bool APale);
TColor GetCouleurOrange(bool APale);
TColor GetCouleurRouge(bool APale);
TColor GetCouleurVerte(bool APale);
TColor GetCouleurBleue(bool APale);
TColor GetCouleurBleuClair(bool APale);
TColor GetCouleurSurlignage();
TColor GetCouleurTexteSurligne();
TColor GetCouleurFondMenu();

// The seventeen standard sets, GRIS, NEUTRE (the default), the skins' sets
// and ORVIK; their names are read once and stay.
std::vector<TJeuxCouleurs> ListeJeuxCouleurs();
// "NEUTRE": the colour set of a skin nobody chose one for.
const TJeuxCouleurs& JeuCouleursNeutre();
// The colour's text and the set and tint it is, for the debug tools.
String DescriptionCouleur(TColor ACouleur);

// The nine colours of a grid cell by its state (numbered 0 to 8).
using TypeCouleursEtatsCellule = std::array<TColor, 9>;
TColor CouleurSelonEtatCellule(TGridDrawState AEtat, const TypeCouleursEtatsCellule& ACouleurs);

// ---------------------------------------------------------------------------
// Fonts

QL_ENUMERATION(TypeFontName, fontDefault, fontSmall, fontChasseFixe)
String NomPolice(TypeFontName AType);

void InitialiserPolice(TFont* APolice, TFontStyles AStyle, int32_t ATaille, TColor ACouleur);
void InitialiserPoliceStandard(TFont* APolice);
void InitialiserPoliceGras(TFont* APolice, TColor ACouleur);
void InitialiserPoliceMoyenne(TFont* APolice);
void InitialiserPoliceAuNiveau(TFont* APolice);
int32_t GetNiveauTaillePolice();
int32_t GetTaillePolice(int32_t ANiveau, TypeFontName AType);

// ---------------------------------------------------------------------------
// DPI

// The main form's pixels per inch when there is one, else the screen's.
int32_t GetDPICourant();
bool EstDPIEleve();
// Trunc (AValeur * ADpi / 96).
int32_t ValeurPourDPI(int32_t AValeur, int32_t ADpi);
int32_t ValeurAuDPI(int32_t AValeur);
// Above 96 dpi, the value scaled by the real height of the interface font.
int32_t ValeurSelonPolice(int32_t AValeur);
int32_t GetHauteurChampSaisie();
int32_t GetHauteurCocheMenu();

// A width and a height the user of a control gave, each with the DPI it was
// given at, read back at the control's current DPI.
struct TypeDimensionsAuDPI {
  int32_t DPILargeur = 0;
  int32_t DPIHauteur = 0;
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  TControl* Controle = nullptr;  // not owned

  static TypeDimensionsAuDPI Create(TControl* AControle);
  void Vider();
  void SetLargeur(int32_t A);
  void SetHauteur(int32_t A);
  int32_t GetLargeur() const;
  int32_t GetHauteur() const;
};

// ---------------------------------------------------------------------------
// Preparation of controls for the skin

void InitialiserStyleControle(TWinControl* AControle, TStyleElements AElements);
void InitialiserControleSaisie(TWinControl* AControle, TStyleElements AElements);
void InitialiserBoutonSkin(TWinControl* AControle);
void InitialiserFicheSkin(TCustomForm* AForme);

} // namespace Quorlin

// The list every painting test shows: a fixed title row under a row of
// column groups, a fixed column, alternate rows, two selected rows, a
// merged and a split cell, HTML, check and glyph cells, a total row with
// its buttons, a fixed bottom row and a fixed right column.  The check
// pictures are small squares registered under the names the grid asks the
// image cache for.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/rtl/Flux.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/list/tests/GrilleEssai.h"

#include <map>

namespace QuorlinTest::ListeFixture {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// A column that also answers the fixed bottom row, the fixed right cells
// and its title in the right area.
class TColonneFixture : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::function<bool(TypeFixedCellKind, int32_t, TypeInfosCell&)> Fixe;
  std::function<bool(int32_t, TypeInfosCell&)> TitreDroite;
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind AGenre, int32_t AIndex, TListOrvikDrawState AEtat,
                         TypeInfosCell& AInfosCell) override {
    if (AGenre == TypeFixedCellKind::fckFixedRow)
      return TColonneEssai::GetFixedInfosCell(ANumero, AGenre, AIndex, AEtat, AInfosCell);
    return Fixe && Fixe(AGenre, AIndex, AInfosCell);
  }
  bool GetTitleInfosCellAtypique(int32_t AIndex, TListOrvikDrawState, TypeInfosCell& AInfosCell) override {
    return TitreDroite && TitreDroite(AIndex, AInfosCell);
  }
  // The cells the column draws itself (those it gives no description).
  std::function<void(int32_t, int32_t, const TRect&)> Dessin;
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState) override {
    if (Dessin) Dessin(ACol, ARow, ARect);
  }
};

// The check pictures: a framed square, green inside for a ticked box, in
// the two sizes (plain lines of a selection list take the small one); in
// place of the program's, registered after them (the last registration of a
// name wins, and each cache made registers the program's again), so that
// the pictures the tests see stay these.
inline void InscrireImagesCoches() {
  static std::map<String, TBytes> octets;
  if (octets.empty())
    for (const auto& [nom, couleur] : std::vector<std::pair<String, TColor>>{
             {u"CocheVerteAvecCadre", clGreen}, {u"CocheVideAvecCadre", clWhite}, {u"CocheGriseAvecCadre", clGray}})
      for (const auto& [suffixe, cote] : std::vector<std::pair<String, int32_t>>{{u"", 14}, {u"Petit", 10}}) {
        TBitmap b(cote, cote);
        b.Canvas()->Brush()->SetColor(TColor(0x404040));
        b.Canvas()->FillRect(Rect(0, 0, cote, cote));
        b.Canvas()->Brush()->SetColor(couleur);
        b.Canvas()->FillRect(Rect(2, 2, cote - 2, cote - 2));
        octets[nom + suffixe] = b.EnregistrerPng();
      }
  for (const auto& [nom, o] : octets) InscrireRessource(nom, u"RCDATA", o.data(), o.size());
}

constexpr int32_t KNombreFiches = 7;
constexpr uint32_t KFicheTotal = 4;   // the total row's record
constexpr uint32_t KFicheFusion = 3;  // its fifth column spans two

// The description of a data cell: the texts are "<column><record>" (A1,
// B1...).
inline bool CelluleFixture(int32_t ACol, uint32_t ANumero, TypeInfosCell& AInfos) {
  const String texte = String(1, char16_t(u'A' + ACol)) + IntToStr(ANumero);
  switch (ACol) {
    case 1:
      AInfos.FDrawCell = TypeDrawCell::dwCoche;
      AInfos.FTypeCoche = ANumero % 2 ? TypeCocheSelec::csCocheVerteAvecCadre : TypeCocheSelec::csCocheVideAvecCadre;
      return true;
    case 2:
      AInfos.CreateQuorFontInfos(
          TypeInfoChar::CreateBasic(C_icon_star, TColor(0x00A5FF), TypeQuorFontState::efsNormal,
                                    TypeQuorFontRatio::rGrand),
          taCenter, taVerticalCenter);
      return true;
    case 3: AInfos.CreateHtmlStd(u"<b>" + texte + u"</b> <i>html</i>"); return true;
    case 4:
      AInfos.CreateStd(texte);
      if (ANumero == KFicheFusion) {
        AInfos.CreateStd(u"Fusion sur deux");
        AInfos.ColSpan = 2;
      }
      return true;
    case 6: {
      AInfos.FDrawCell = TypeDrawCell::dwSplittedCell;
      AInfos.FSens = TypeSens::sHorizontal;
      TypeInfosCell a, b;
      a.CreateStd(texte + u"a");
      b.CreateStd(texte + u"b", taRightJustify);
      b.SetCustomBkgColor(TColor(0xE0F0E0));
      AInfos.FSplittedCells = {a, b};
      AInfos.FInfosSplit = {{String(), 60}, {String(), 40}};
      return true;
    }
    default: AInfos.CreateStd(texte); return true;
  }
}

// The seven columns (the first fixed), two title rows under the group
// "Contenu", merged cells, the rows of the table, and the bottom row's
// cells.
inline void RemplirGrilleFixture(TQuorlinListe& AGrille) {
  const std::vector<std::pair<const char16_t*, int32_t>> colonnes = {
      {u"Nom", 64}, {u"Coche", 44}, {u"Glyphe", 44}, {u"Html", 110}, {u"Fusion", 56}, {u"Suite", 56}, {u"Decoupe", 90}};
  for (const auto& [nom, largeur] : colonnes) {
    auto* c = Nouveau<TColonneFixture>(nom, largeur);
    c->FLargeurLuePersistance = true;
    c->Largeur = largeur;
    c->TitreLong = nom;
    AGrille.AjouterColonne(c);
  }
  AGrille.SetFixedRows(2);
  AGrille.SetFixedCols(1);
  AGrille.SetRowCount(2 + KNombreFiches);
  AGrille.AjouterColonneAuGroupe(u"Glyphe", 1, 0, u"Contenu");
  AGrille.AjouterColonneAuGroupe(u"Html", 1, 0, u"Contenu");
  AGrille.AvecCellulesFusionnees = true;
  for (int32_t i = 0; i < AGrille.Colonnes.Count(); ++i) {
    auto* c = static_cast<TColonneFixture*>(AGrille.Colonnes[i]);
    c->Cellule = [i](uint32_t ANumero, TypeInfosCell& AInfos) { return CelluleFixture(i, ANumero, AInfos); };
    c->Fixe = [i](TypeFixedCellKind AGenre, int32_t, TypeInfosCell& AInfos) {
      if (AGenre != TypeFixedCellKind::fckFixedBottomRow) return false;
      AInfos.CreateStd(i == 0 ? String(u"Total") : u"T" + IntToStr(i));
      AInfos.FLookCell = TypeLookCell::lcTotal;
      AInfos.FTotalStyle = TypeTotalStyle::tsLightTotal;
      return true;
    };
  }
}

// The fixed right column: its title on the second title row, "R<row>"
// in its cells.
inline std::unique_ptr<TColonneFixture> ColonneDroiteFixture(TQuorlinListe& AGrille) {
  auto d = std::make_unique<TColonneFixture>(u"Droite", 60);
  d->Autorisee = true;
  d->ORVIKStringList = &AGrille;
  d->TitreDroite = [](int32_t ARow, TypeInfosCell& AInfos) {
    if (ARow != 1) return false;
    AInfos.CreateStd(u"Droite", taCenter);
    AInfos.SetFontStyle({fsBold});
    return true;
  };
  d->Fixe = [](TypeFixedCellKind AGenre, int32_t AIndex, TypeInfosCell& AInfos) {
    if (AGenre != TypeFixedCellKind::fckFixedRightCol) return false;
    AInfos.CreateStd(u"R" + IntToStr(AIndex));
    return true;
  };
  return d;
}

// Record 4 is a total row drawn as a line, with its tree and total
// buttons.
inline TRef<TInterfaceurEssai> InterfaceurFixture(TTableEssai& ATable) {
  TRef<TInterfaceurEssai> i = Nouveau<TInterfaceurEssai>(ATable.ParRang.Index());
  i->Cumul = [](uint32_t ANumero, TypeInfoCumul& ACumul) {
    if (ANumero != KFicheTotal) return false;
    ACumul = TypeInfoCumul::CreateLevel(true, 1, 2, TypeDessinCumul::dcLigne);
    ACumul.Texte = u"Groupe des fiches";
    ACumul.OptionsCumul = {TypeOptionCumul::ocDeployable, TypeOptionCumul::ocSelectionnable};
    ACumul.BoutonsCumul = {TypeBoutonCumul::bcPlus};
    ACumul.AvecCouleurs = true;
    return true;
  };
  return i;
}

// The image cache of the check pictures, for the time of a test.
class TCacheImagesFixture {
public:
  TCacheImagesFixture() {
    FCache = Nouveau<TGestionCacheImages>(uint8_t(0), false);
    InscrireImagesCoches();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID,
                                                       static_cast<IGestionCacheImages*>(FCache.Get()));
  }
  ~TCacheImagesFixture() { TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID); }

private:
  TRef<TGestionCacheImages> FCache;
};

// The grid of the outer list stand-in filled as above: two selected rows
// (records 1 and 6), a fixed bottom row, a fixed right column.
class TEssaiFixture : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    FCache = std::make_unique<TCacheImagesFixture>();
    FListe->SetBounds(0, 0, 560, 240);
    FGrille->SetBounds(0, 0, 560, 240);
    RemplirGrilleFixture(*FGrille);
    FDroite = ColonneDroiteFixture(*FGrille);
    FListe->Droite = {{60, FDroite.get()}};
    FListe->Bas = {{22}};
    FInterfaceur = InterfaceurFixture(FTable);
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->SetLignesSelectionnees({1, 6});
  }

  void TearDown() override {
    FGrille->DelierInterfaceur();
    FCache.reset();
    TEssaiGrille::TearDown();
  }

  TTableEssai FTable{KNombreFiches};
  TRef<TInterfaceurEssai> FInterfaceur;
  std::unique_ptr<TCacheImagesFixture> FCache;
  std::unique_ptr<TColonneFixture> FDroite;
};

} // namespace QuorlinTest::ListeFixture

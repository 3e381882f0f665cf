#include "console/core/UtilAffichageListeActions.h"

#include "foundation/Chaine.h"

namespace Quorlin {

namespace {

// The sub-menu levels of a category: its pieces after the first, each
// "Titre" or "Titre<n>" (picture n of the action list).
std::vector<TUtilAffichageListeActions::TypeInfoCategorie> UtilAffichageNiveauxCategorie(const String& ACategorie) {
  std::vector<TUtilAffichageListeActions::TypeInfoCategorie> niveaux;
  const std::vector<String> morceaux = DecouperChaine(ACategorie, u"/");
  for (size_t i = 1; i < morceaux.size(); ++i) {
    const String& morceau = morceaux[i];
    if (morceau.empty()) continue;
    TUtilAffichageListeActions::TypeInfoCategorie info;
    const size_t crochet = morceau.find(u'<');
    if (crochet == String::npos) {
      info.FTitre = morceau;
    } else {
      info.FTitre = morceau.substr(0, crochet);
      // What follows the bracket, its last character left out.
      const size_t debut = crochet + 1;
      const String nombre = morceau.size() > debut ? morceau.substr(debut, morceau.size() - debut - 1) : String();
      info.FIndiceImage = StrToIntDef(nombre, -1);
    }
    niveaux.push_back(info);
  }
  return niveaux;
}

} // namespace

THackedAction::THackedAction(TComponent* AOwner, TMenuItem* AMenu) : TCustomAction(AOwner), FMenu(AMenu) {}

void THackedAction::MettreAJourVisibilite() {
  bool visible = false;
  if (TMenuItem* menu = FMenu.Get()) {
    for (int32_t i = 0; i < menu->Count() && !visible; ++i) {
      TMenuItem* enfant = menu->Items(i);
      enfant->InitiateAction();
      visible = !enfant->EstSeparateur() && enfant->Visible();
    }
  }
  if (Visible() != visible) SetVisible(visible);
}

bool THackedAction::Update() {
  TCustomAction::Update();
  MettreAJourVisibilite();
  return true;
}

void TUtilAffichageListeActions::AjouterListeImage(TCustomImageList* AListeImages, TMenuItem* AMenuPere) {
  if (AListeImages && AMenuPere && !AMenuPere->SubMenuImages()) AMenuPere->SetSubMenuImages(AListeImages);
}

void TUtilAffichageListeActions::FusionnerImages(TActionList* AListeActions, TMenuItem* AMenuPere,
                                                 TCorrespondances& AImages) {
  TCustomImageList* source = AListeActions->Images();
  if (!source) return;
  TCustomImageList* cible = AMenuPere->SubMenuImages();
  if (!cible) {
    // The same pictures at the same indexes: nothing to map.
    auto* copie = Nouveau<TImageList>(AMenuPere);
    copie->AddImages(*source);
    AMenuPere->SetSubMenuImages(copie);
    return;
  }
  for (int32_t i = 0; i < source->Count(); ++i) {
    const int32_t avant = cible->Count();
    cible->Add(*source->Image(i));
    AImages[i] = cible->Count() > avant ? cible->Count() - 1 : -1;
  }
}

TMenuItem* TUtilAffichageListeActions::MenuCategorie(TActionList* AListeActions, const String& ACategorie,
                                                     TMenuItem* AMenuPere, int32_t APos,
                                                     const TCorrespondances& AImages,
                                                     std::vector<THackedAction*>& ACreees) {
  TMenuItem* courant = AMenuPere;
  for (const TypeInfoCategorie& niveau : UtilAffichageNiveauxCategorie(ACategorie)) {
    TMenuItem* sousMenu = courant->Find(niveau.FTitre);
    if (!sousMenu) {
      const int32_t nombre = courant->Count();
      sousMenu = Nouveau<TMenuItem>(courant);
      sousMenu->SetCaption(niveau.FTitre);
      auto* action = Nouveau<THackedAction>(AListeActions, sousMenu);
      action->SetCaption(niveau.FTitre);
      int32_t image = niveau.FIndiceImage;
      if (image != -1 && !AImages.empty()) {
        const auto it = AImages.find(image);
        image = it == AImages.end() ? -1 : it->second;
      }
      action->SetImageIndex(image);
      sousMenu->SetAction(action);
      action->MettreAJourVisibilite();
      // Made last; moved to its place unless that is the end.
      if (APos < nombre - 1) courant->Insert(APos, sousMenu);
      ACreees.push_back(action);
    }
    APos = sousMenu->Count();
    courant = sousMenu;
  }
  return courant;
}

int32_t TUtilAffichageListeActions::ConstruireMenu(TActionList* AListeActions, TMenuItem* AMenuPere,
                                                   bool AAvecSeparateur) {
  if (!AListeActions || !AMenuPere || AListeActions->ActionCount() == 0) return 0;
  int32_t pos = AMenuPere->Count() - 1;
  int32_t nombre = 0;
  TCorrespondances images;
  if (AMenuPere->Count() == 0) {
    if (TCustomImageList* liste = AMenuPere->SubMenuImages()) {
      AMenuPere->SetSubMenuImages(nullptr);
      if (liste->Owner() == AMenuPere) liste->Free();
    }
  }
  FusionnerImages(AListeActions, AMenuPere, images);

  if (AAvecSeparateur) {
    const bool enFin = pos == AMenuPere->Count() - 1;
    const int32_t j = enFin ? pos : pos - 1;
    if (j >= 0 && !AMenuPere->Items(j)->EstSeparateur()) {
      auto* ligne = Nouveau<TMenuItem>(AMenuPere);
      ligne->SetCaption(u"-");
      if (!enFin) AMenuPere->Insert(pos, ligne);
      ++pos;
      ++nombre;
    }
  }

  std::vector<THackedAction*> creees;
  TMenuItem* parentPrecedent = nullptr;
  for (int32_t i = 0; i < AListeActions->ActionCount(); ++i) {
    TCustomAction* action = AListeActions->Actions(i);
    TMenuItem* parent = MenuCategorie(AListeActions, action->Category(), AMenuPere, pos, images, creees);
    auto* item = Nouveau<TMenuItem>(parent);
    item->SetAction(action);
    item->SetTag(action->Tag());
    if (action->ImageIndex() != -1 && !images.empty()) {
      const auto it = images.find(action->ImageIndex());
      item->SetImageIndex(it == images.end() ? -1 : it->second);
    }
    action->Update();
    if (parent != parentPrecedent && parent != AMenuPere) {
      ++pos;
      ++nombre;
    }
    if (parent == AMenuPere) {
      ++pos;
      ++nombre;
    }
    parentPrecedent = parent;
  }
  // Each sub-menu shown when one of its children is, the innermost first.
  for (auto it = creees.rbegin(); it != creees.rend(); ++it) (*it)->Update();
  return nombre;
}

} // namespace Quorlin

#include "console/users/affichage/MenuListeUtilisateurs.h"

#include "common/foundation/InformationApplication.h"
#include "console/users/affichage/Type_ColonneUtilisateurs.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"

#include <algorithm>

namespace Quorlin {

TMenuListeUtilisateurs::TMenuListeUtilisateurs(TComponent* AOwner, TContenuAffUtilisateur* AContenu,
                                               IInformationApplication* AInformationApplication,
                                               std::function<void()> AActualiserListe)
    : TComponent(AOwner), FContenu(AContenu), FInformationApplication(AInformationApplication),
      FActualiserListe(std::move(AActualiserListe)) {}

TMenuListeUtilisateurs::~TMenuListeUtilisateurs() = default;

std::vector<uint32_t> TMenuListeUtilisateurs::Articles(const std::vector<int32_t>& ASelection) const {
  std::vector<uint32_t> r;
  for (int32_t e : ASelection) {
    uint32_t n = 0;
    if (FContenu->GetNumeroDElement(e, n) && n != 0) r.push_back(n);
  }
  return r;
}

TMenuItem* TMenuListeUtilisateurs::SousMenu(TMenuItem* AParent, const String& ACaption) {
  auto* item = Nouveau<TDrawMenuItem>(AParent);
  item->SetCaption(ACaption);
  item->SetTexteInitial(ACaption);
  return item;
}

TMenuItem* TMenuListeUtilisateurs::Ajouter(TMenuItem* AParent, const String& ACaption, std::function<void()> AAction,
                                           bool AEnabled) {
  TMenuItem* item = SousMenu(AParent, ACaption);
  item->SetEnabled(AEnabled && bool(AAction));
  if (AAction) {
    // The item may click after the menu's screen is gone.
    TPointeurFaible<TMenuListeUtilisateurs> menu(this);
    item->OnClick = [menu, action = std::move(AAction)](TObjet*) {
      if (menu.Get()) action();
    };
  }
  return item;
}

void TMenuListeUtilisateurs::SurMenuPopupListe(TQLPopupMenu* AMenu, TListeSelec* AListe,
                                               const std::vector<int32_t>& ASelection) {
  if (!AMenu) return;
  TMenuItem* racine = AMenu->Items();
  while (racine->Count() > 0) racine->Items(racine->Count() - 1)->Free();
  if (!FContenu || !AListe) return;
  const TypeCommandesMenuUtilisateurs& c = Commandes;
  const std::vector<int32_t> selection = ASelection;
  // The refresh that keeps the selection, when the command says it changed
  // something.
  const auto siChangement = [AListe, selection](const TypeCommandesMenuUtilisateurs::TCommandeSelection& ACommande)
      -> std::function<void()> {
    if (!ACommande) return nullptr;
    return [AListe, selection, ACommande] {
      if (ACommande(AListe, selection)) AListe->Actualiser(true);
    };
  };
  const auto surListe = [AListe](const TypeCommandesMenuUtilisateurs::TCommandeListe& ACommande)
      -> std::function<void()> {
    if (!ACommande) return nullptr;
    return [AListe, ACommande] { ACommande(AListe); };
  };
  const auto effacement = [AListe, selection](const TypeCommandesMenuUtilisateurs::TEffacement& ACommande)
      -> std::function<void()> {
    if (!ACommande) return nullptr;
    return [AListe, selection, ACommande] {
      ACommande(AListe, selection);
      AListe->Actualiser(true);
    };
  };
  const auto famille = [this, AListe, &c](uint32_t AFamille) -> std::function<void()> {
    if (!c.ModifierFamille) return nullptr;
    return [this, AListe, commande = c.ModifierFamille, AFamille] {
      commande(AListe, AFamille);
      if (FActualiserListe) FActualiserListe();
    };
  };

  TMenuItem* modifier = SousMenu(racine, Res(RS_MenuModifier));
  TMenuItem* familles = SousMenu(modifier, Res(RS_ColonneFamillesTitre));
  Ajouter(familles, Res(RS_ToutesLesFamilles) + u"...", famille(0));
  if (TBaseXiUTI* base = FContenu->Table()->Base())
    for (uint32_t f : base->FamilleBU()->GetFamillesDeGenre(TypeGenreFamilleBU::GFBU_Utilisateur))
      Ajouter(familles, base->RequetesVisuFamilleBU()->NomFamille(f), famille(f))->SetTag(int32_t(f));

  Ajouter(modifier, Res(RS_MenuCodePostal), surListe(c.ModifierCodePostal));
  Ajouter(modifier, Res(RS_MenuVille), surListe(c.ModifierVille));
  Ajouter(modifier, Res(RS_MenuRegion), surListe(c.ModifierRegion));
  Ajouter(modifier, Res(RS_MenuPays), surListe(c.ModifierPays));
  TMenuItem* indicatifs = SousMenu(modifier, Res(RS_MenuIndicatif));
  Ajouter(indicatifs, Res(RS_MenuIndicatifFixe), surListe(c.ModifierIndicatifTelFixe));
  TContenuAffUtilisateur* contenu = FContenu;
  Ajouter(indicatifs, Res(RS_MenuIndicatifPortable),
          [this, contenu, selection] { contenu->ModifierIndicatifTelPortable(Articles(selection)); });

  // A command the controller would refuse on every user of the selection
  // is greyed, its hint the controller's sentence for the first of them.
  const std::vector<uint32_t> articles = Articles(selection);
  const auto selonActe = [&](TMenuItem* AItem, TypeActe AActe) {
    const String refus = contenu->RefusActeSelection(AActe, articles);
    if (refus.empty()) return;
    AItem->SetEnabled(false);
    AItem->SetHint(refus);
  };
  selonActe(Ajouter(modifier, Res(RS_MenuStatut) + u"...", siChangement(c.ModifierStatut)),
            TypeActe::ACT_ModifierStatut);
  const bool motsDePasseEditables =
      !AListe->GetElementsEditables(int32_t(TypeColonneUtilisateur::ColUtilisateurMotDePasse)).empty();
  selonActe(Ajouter(modifier, Res(RS_MenuReinitialiserMotDePasse) + u"...", siChangement(c.ReinitialiserMotDePasse),
                    motsDePasseEditables),
            TypeActe::ACT_ModifierMotDePasse);
  selonActe(Ajouter(modifier, Res(RS_MenuMotDePasse) + u"...", siChangement(c.ModifierMotDePasse), motsDePasseEditables),
            TypeActe::ACT_ModifierMotDePasse);
  // Neither a forced change nor a PIN on a single-seat installation.
  const bool monoposte =
      FInformationApplication && FInformationApplication->GetGenre() == TypeGenreApplicationQuorlin::GAQ_Monoposte;
  if (!monoposte) {
    const bool forcable = c.PeutForcerChangementMotDePasse && c.PeutForcerChangementMotDePasse(AListe, selection);
    selonActe(
        Ajouter(modifier, Res(RS_MenuForcerChangementMotDePasse), siChangement(c.ForcerChangementMotDePasse), forcable),
        TypeActe::ACT_ModifierMotDePasse);
    // Offered only where it can be done; the reason in its hint otherwise.
    const String raisonPIN = contenu->RaisonNouveauPINImpossible(Articles(selection), int32_t(selection.size()));
    Ajouter(modifier, Res(RS_MenuNouveauCodePIN), [this, contenu, AListe, selection] {
      if (contenu->GenererNouveauPIN(Articles(selection), int32_t(selection.size()))) AListe->Actualiser(true);
    }, raisonPIN.empty())->SetHint(raisonPIN);
  }
  Ajouter(modifier, Res(RS_MenuEffacerCAS), effacement(c.EffacerIdentifiantsCAS));
  Ajouter(modifier, Res(RS_MenuEffacerWsFed), effacement(c.EffacerIdentifiantsWsFed));
  Ajouter(modifier, Res(RS_MenuEffacerSaml), effacement(c.EffacerIdentifiantsSaml));

  // What a double click on the "Actif" dot does, for each user of the
  // selection that may be changed.
  const int32_t actif = int32_t(TypeColonneUtilisateur::ColUtilisateurDesactive);
  std::vector<int32_t> activables;
  const std::vector<int32_t> editables = AListe->GetElementsEditables(actif);
  for (int32_t e : selection)
    if (std::find(editables.begin(), editables.end(), e) != editables.end()) activables.push_back(e);
  selonActe(Ajouter(racine, Res(RS_MenuDesactiverActiver), [AListe, activables] {
    for (int32_t e : activables) {
      int32_t element = e;
      AListe->EditerCelluleElement(element, actif, AListe->RectCelluleElement(element, actif), true);
    }
  }, !activables.empty()), TypeActe::ACT_GererDesactivation);
  selonActe(Ajouter(racine, Res(RS_MenuSupprimerSelection), [contenu, AListe, selection] {
    if (contenu->ConfirmerSuppression(AListe, selection)) AListe->Actualiser(true);
  }), TypeActe::ACT_SupprimerUtilisateur);
}

} // namespace Quorlin

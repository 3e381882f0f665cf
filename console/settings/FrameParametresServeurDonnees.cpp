#include "console/settings/FrameParametresServeurDonnees.h"

#include "console/settings/FrameParametresPublicationServeurDonnees.h"
#include "console/settings/FrameParametresPublicationServeurSecondaire.h"
#include "database/tables/CustomXi.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_ServeurDonnees.h"

namespace Quorlin {

namespace {

// The record or the missing-article error.
template <class T, class Table> T LireOuLever(Table* ATable, uint32_t ANumero) {
  T article;
  if (!ATable || !ATable->Lire(ANumero, article)) throw EExceptionArticleInexistant(ATable, ANumero);
  return article;
}

} // namespace

TFrameParametresServeurDonnees::TFrameParametresServeurDonnees(TComponent* AOwner, IAccesseurBaseUTI* ABase)
    : TQLSkinFrame(AOwner), FBase(ABase) {
  SetName(u"FrameParametresServeurDonnees");
  OngletsParametres = Nouveau<TQLPageControl>(this);
  OngletsParametres->SetParent(this);
  OngletsParametres->SetName(u"OngletsParametres");
  auto onglet = [this](const char16_t* ANom, const char16_t* APanneau, TQLSkinPanel*& APanel) {
    auto* page = Nouveau<TTabSheet>(this);
    page->SetName(ANom);
    page->SetPageControl(OngletsParametres);
    APanel = Nouveau<TQLSkinPanel>(this);
    APanel->SetParent(page);
    APanel->SetName(APanneau);
    APanel->SetAlign(alClient);
    return page;
  };
  TabSheetPublication = onglet(u"TabSheetPublication", u"PanelParametresPublication", PanelParametresPublication);
  TabSheetUtilisateurs = onglet(u"TabSheetUtilisateurs", u"PanelUtilisateurs", PanelUtilisateurs);
  TabSheetPublication->SetCaption(Res(RS_PSD_ParametresPublication));
  TabSheetUtilisateurs->SetCaption(Res(RS_PSD_AffectationUtilisateurs));

  ListeUtilisateurs = Nouveau<TListeSelec>(this, nullptr);
  ListeUtilisateurs->SetName(u"ListeUtilisateurs");
  ListeUtilisateurs->SetParent(PanelUtilisateurs);
  ListeUtilisateurs->SetBounds(0, 0, PanelUtilisateurs->Width(), PanelUtilisateurs->Height());
  ListeUtilisateurs->SetAlign(alClient);
  ListeUtilisateurs->SetNombreLignesFixes(1);
  ListeUtilisateurs->DefinirColonnes({0, 1}, {150, 150}, {});
  ListeUtilisateurs->DefinirColonnesEditables({1, 2}, {});

  FrameServeurDonnees = Nouveau<TFrameParametresPublicationServeurDonnees>(this, ABase);
  FrameServeurDonnees->SetParent(PanelParametresPublication);
  FrameServeurDonnees->SetAlign(alClient);
  FrameServeurDonnees->SetVisible(false);
  FrameServeurSecondaire = Nouveau<TFrameParametresPublicationServeurSecondaire>(this, ABase);
  FrameServeurSecondaire->SetParent(PanelParametresPublication);
  FrameServeurSecondaire->SetAlign(alClient);
  FrameServeurSecondaire->SetVisible(false);
  OngletsParametres->SetActivePage(TabSheetPublication);
}

TFrameParametresServeurDonnees::~TFrameParametresServeurDonnees() {
  // The list lets its content go before the content's owner does.
  if (ListeUtilisateurs) ListeUtilisateurs->DetacherContenu();
}

void TFrameParametresServeurDonnees::Redimensionner(int32_t ALargeur, int32_t AHauteur) {
  SetWidth(ALargeur);
  SetHeight(AHauteur);
  OngletsParametres->SetBounds(OngletsParametres->Left(), OngletsParametres->Top(),
                               ALargeur - OngletsParametres->Left(), AHauteur - OngletsParametres->Top());
  TabSheetPublication->SetCaption(Res(RS_PSD_ParametresPublication));
  TabSheetUtilisateurs->SetCaption(Res(RS_PSD_AffectationUtilisateurs));
  // The element shown is redrawn at its new size at once and in place:
  // hidden and shown again, now or at the page's next refresh, its page
  // would take the keyboard from the field the administrator is typing in
  // and end his input with the letters typed so far.
  try {
    if (FNumeroServeurSecondaire != 0) {
      FrameServeurSecondaire->Afficher(FNumeroServeurSecondaire, FEtat);
    } else if (FNumeroServeurDonnees != 0) {
      ListeUtilisateurs->SetHeight(PanelUtilisateurs->Height());
      FrameServeurDonnees->Afficher(FNumeroServeurDonnees, FEtat);
    } else {
      return;
    }
    ++FNombreAffichages;
  } catch (const Exception&) {
    // Gone meanwhile: the next Afficher says so.
    FNumeroServeurDonnees = 0;
    FNumeroServeurSecondaire = 0;
  }
}

void TFrameParametresServeurDonnees::Afficher(uint32_t ANumeroServeurDonnees, uint32_t ANumeroServeurSecondaire) {
  TBaseXiUTI* base = FBase ? FBase->GetBaseUTI() : nullptr;
  if (ANumeroServeurSecondaire != 0) {
    const auto serveur =
        LireOuLever<TypeServeurSecondaire>(base ? base->ServeurSecondaire() : nullptr, ANumeroServeurSecondaire);
    if (ANumeroServeurSecondaire != FNumeroServeurSecondaire || serveur.Etat != FEtat) {
      FNumeroServeurDonnees = ANumeroServeurDonnees;
      FNumeroServeurSecondaire = ANumeroServeurSecondaire;
      FEtat = serveur.Etat;
      FrameServeurDonnees->SetVisible(false);
      FrameServeurSecondaire->SetVisible(false);
      TabSheetUtilisateurs->SetTabVisible(false);
      OngletsParametres->SetActivePage(TabSheetPublication);
      FrameServeurSecondaire->Afficher(ANumeroServeurSecondaire, serveur.Etat);
      FrameServeurSecondaire->SetVisible(true);
      ++FNombreAffichages;
    }
  } else {
    const auto serveur =
        LireOuLever<TypeServeurDonnees>(base ? base->ServeurDonnees() : nullptr, ANumeroServeurDonnees);
    if (ANumeroServeurDonnees != FNumeroServeurDonnees || FNumeroServeurSecondaire != 0 || serveur.Etat != FEtat) {
      FNumeroServeurDonnees = ANumeroServeurDonnees;
      FNumeroServeurSecondaire = 0;
      FEtat = serveur.Etat;
      FrameServeurDonnees->SetVisible(false);
      FrameServeurSecondaire->SetVisible(false);
      if (ContenuUtilisateurs) {
        if (TContenuSelec* contenu = ContenuUtilisateurs(ANumeroServeurDonnees)) {
          if (ListeUtilisateurs->Contenu() != contenu)
            ListeUtilisateurs->SetContenu(contenu, {TypeOptionListeSelec::cSelecAvecMultiSelection,
                                                    TypeOptionListeSelec::cSelecSupprAvecInfoFantome,
                                                    TypeOptionListeSelec::cSelecDropAvecInfoFantome});
          else
            ListeUtilisateurs->Actualiser(true);
        }
      }
      ListeUtilisateurs->SetHeight(PanelUtilisateurs->Height());
      TabSheetUtilisateurs->SetTabVisible(true);
      FrameServeurDonnees->Afficher(ANumeroServeurDonnees, serveur.Etat);
      FrameServeurDonnees->SetVisible(true);
      ++FNombreAffichages;
    } else {
      // The same server, perhaps renamed: its page names it as the list does.
      FrameServeurDonnees->ActualiserNom();
    }
  }
  OngletsParametres->SetVisible(true);
}

} // namespace Quorlin

// The tab bar of the console and the place of the selected tab's page.  Each
// page comes with its own deferred group of scripts, loaded once the console
// has loaded; a tab whose right the session lacks is not shown (the server
// refuses its calls all the same).

import type {TypeContextePage, TypeModulePage} from 'PageOnglet';
import {apresChargement} from 'ChargementDiffere';
import {afficherPageOnglet} from 'PageOnglet';
import {definirTitrePage} from 'FenetreMessage';
import {tradRoduruziva} from 'TraductionsRoduruziva';
import {TradParametresEMailCP} from 'TraductionsParametresEMailCP';
import {creerElement} from 'UtilitaireDom';

// Who may see a tab: every administrator the console lets in, or the
// super-administrators only.
type TypeDroitOnglet = 'administrateur' | 'superAdministrateur';

interface TypeOnglet {
  // The tab's name (its button is "onglet_<cle>").
  cle: string;
  libelle: () => string;
  // The banner above the page; the label when the tab has none.
  bandeau?: () => string;
  droit: TypeDroitOnglet;
  charger: () => Promise<TypeModulePage | null>;
}

// The journals' tab: the site's own journal page, opened beside the console.
const CPageJournaux: TypeModulePage = {
  afficherPage(AZone: HTMLElement): void {
    AZone.appendChild(creerElement('p', 'PageJournaux_Texte', tradRoduruziva('onglets.journaux.texte')));
    const lien = creerElement('a', 'Bouton PageJournaux_Lien', tradRoduruziva('onglets.journaux.lien'));
    lien.id = 'journaux_lien';
    lien.href = 'log.html';
    lien.target = '_blank';
    lien.rel = 'noopener';
    AZone.appendChild(lien);
  },
};

const COnglets: TypeOnglet[] = [
  {
    cle: 'listeUtilisateurs',
    libelle: () => tradRoduruziva('onglets.listeUtilisateurs.libelle'),
    bandeau: () => tradRoduruziva('onglets.listeUtilisateurs.bandeau'),
    droit: 'administrateur',
    charger: () => apresChargement('pageUtilisateurs', () => require('PageUtilisateurs.js') as TypeModulePage), /*ql-import groupe=pageUtilisateurs, defer*/
  },
  {
    cle: 'affectationProfils',
    libelle: () => tradRoduruziva('onglets.affectationProfils.libelle'),
    droit: 'administrateur',
    charger: () => apresChargement('pageAffectationProfils', () => require('PageAffectationProfils.js') as TypeModulePage), /*ql-import groupe=pageAffectationProfils, defer*/
  },
  {
    cle: 'securite',
    libelle: () => tradRoduruziva('onglets.securite.libelle'),
    bandeau: () => tradRoduruziva('onglets.securite.bandeau'),
    droit: 'superAdministrateur',
    charger: () => apresChargement('pageSecurite', () => require('PageSecurite.js') as TypeModulePage), /*ql-import groupe=pageSecurite, defer*/
  },
  {
    cle: 'delegations',
    libelle: () => tradRoduruziva('pageParametresDeleguerLAuthentification.gestionDelegation'),
    droit: 'superAdministrateur',
    charger: () => apresChargement('pageDelegations', () => require('PageDelegations.js') as TypeModulePage), /*ql-import groupe=pageDelegations, defer*/
  },
  {
    cle: 'messagerie',
    libelle: () => TradParametresEMailCP.Titre,
    droit: 'superAdministrateur',
    charger: () => apresChargement('pageMessagerie', () => require('PageMessagerie.js') as TypeModulePage), /*ql-import groupe=pageMessagerie, defer*/
  },
  {
    cle: 'journaux',
    libelle: () => tradRoduruziva('onglets.journaux.libelle'),
    droit: 'superAdministrateur',
    charger: () => Promise.resolve(CPageJournaux),
  },
];

class BarreOnglets {
  readonly element: HTMLElement;
  readonly zonePage: HTMLElement;
  private readonly FContexte: TypeContextePage;
  private readonly FOnglets: TypeOnglet[];
  private readonly FBoutons: HTMLButtonElement[] = [];
  private FSelection = -1;

  constructor(AContexte: TypeContextePage) {
    this.FContexte = AContexte;
    this.FOnglets = COnglets.filter((o) => o.droit === 'administrateur' || AContexte.estSPR);
    this.element = creerElement('nav', 'BarreOnglets');
    this.element.setAttribute('role', 'tablist');
    this.zonePage = creerElement('main', 'ZonePage');
    this.zonePage.setAttribute('role', 'tabpanel');
    this.FOnglets.forEach((onglet, i) => {
      const b = creerElement('button', 'Onglet', onglet.libelle());
      b.type = 'button';
      b.id = 'onglet_' + onglet.cle;
      b.setAttribute('role', 'tab');
      b.setAttribute('aria-selected', 'false');
      b.tabIndex = -1;
      b.addEventListener('click', () => this.selectionner(i));
      b.addEventListener('keydown', (e) => this.surTouche(e, i));
      this.FBoutons.push(b);
      this.element.appendChild(b);
    });
    // Each tab is a step of the browser's history ("#<cle>"): Back and
    // Forward go from tab to tab, a reload keeps the tab.
    const surHistorique = (): void => {
      if (!this.element.isConnected) window.removeEventListener('popstate', surHistorique);
      else this.selectionnerCle(location.hash.slice(1), false);
    };
    window.addEventListener('popstate', surHistorique);
  }

  // The tab the address names, else the first.
  selectionnerDepart(): void {
    const i = this.FOnglets.findIndex((o) => '#' + o.cle === location.hash);
    this.selectionner(i >= 0 ? i : 0);
  }

  private surTouche(AEvenement: KeyboardEvent, AIndice: number): void {
    const n = this.FBoutons.length;
    let cible = -1;
    if (AEvenement.key === 'ArrowRight') cible = (AIndice + 1) % n;
    else if (AEvenement.key === 'ArrowLeft') cible = (AIndice + n - 1) % n;
    else if (AEvenement.key === 'Home') cible = 0;
    else if (AEvenement.key === 'End') cible = n - 1;
    if (cible < 0) return;
    AEvenement.preventDefault();
    this.selectionner(cible);
    this.FBoutons[cible].focus();
  }

  // The tab of that name, when the session sees it.
  selectionnerCle(ACle: string, AHistorique = true): void {
    const i = this.FOnglets.findIndex((o) => o.cle === ACle);
    if (i >= 0) this.selectionner(i, AHistorique);
  }

  // AHistorique: the tab becomes a step of the history (not when the
  // history itself chose it).
  selectionner(AIndice: number, AHistorique = true): void {
    if (AIndice === this.FSelection || AIndice < 0 || AIndice >= this.FOnglets.length) return;
    if (AHistorique) {
      const adresse = '#' + this.FOnglets[AIndice].cle;
      // The first tab shown takes the place of the page's own step.
      if (this.FSelection < 0) history.replaceState(null, '', adresse);
      else if (location.hash !== adresse) history.pushState(null, '', adresse);
    }
    // The header read again at each change of tab: another tab or console
    // may have changed the controller's state meanwhile.
    if (this.FSelection >= 0) void this.FContexte.actualiserEntete();
    this.FSelection = AIndice;
    this.FBoutons.forEach((b, i) => {
      b.setAttribute('aria-selected', i === AIndice ? 'true' : 'false');
      b.tabIndex = i === AIndice ? 0 : -1;
    });
    const onglet = this.FOnglets[AIndice];
    this.zonePage.setAttribute('aria-labelledby', this.FBoutons[AIndice].id);
    const bandeau = (onglet.bandeau || onglet.libelle)();
    definirTitrePage(bandeau);
    const corps = afficherPageOnglet(this.zonePage, bandeau);
    corps.id = 'page_' + onglet.cle;
    onglet.charger().then((m) => {
      if (m && this.FSelection === AIndice) m.afficherPage(corps, this.FContexte);
    });
  }
}

export {BarreOnglets, TypeDroitOnglet};

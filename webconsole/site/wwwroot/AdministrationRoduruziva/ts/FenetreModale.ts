// A window over the page that holds a form, with its row of buttons, until
// the page closes it (Escape does what the page says, by default closes it).
// The message windows of FenetreMessage show texts only.

import {Cadre} from 'Cadre';
import {creerElement} from 'UtilitaireDom';

class FenetreModale {
  // Where the window's content goes, above its buttons.
  readonly corps: HTMLElement;
  private readonly FVoile: HTMLElement;
  private readonly FRangee: HTMLElement;
  private readonly FPrecedent: HTMLElement | null;
  private FSurEchap: () => void;
  private readonly FSurTouche = (AEvenement: KeyboardEvent): void => {
    // A window opened over this one (a message) has its own Escape.
    const cible = AEvenement.target as Node | null;
    if (AEvenement.key !== 'Escape' || (cible && cible !== document.body && !this.FVoile.contains(cible))) return;
    AEvenement.preventDefault();
    this.FSurEchap();
  };

  // AId: the window's id, the start of its buttons' ids.
  constructor(AId: string, ATitre: string, AClasse?: string) {
    this.FVoile = creerElement('div', 'FenetreMessage_Voile');
    const cadre = new Cadre(ATitre, 'FenetreModale' + (AClasse ? ' ' + AClasse : ''));
    cadre.element.id = AId;
    cadre.titre.id = AId + '_titre';
    cadre.element.setAttribute('role', 'dialog');
    cadre.element.setAttribute('aria-modal', 'true');
    cadre.element.setAttribute('aria-labelledby', cadre.titre.id);
    this.corps = creerElement('div', 'FenetreModale_Contenu');
    this.FRangee = creerElement('div', 'FenetreMessage_Boutons');
    cadre.corps.appendChild(this.corps);
    cadre.corps.appendChild(this.FRangee);
    this.FVoile.appendChild(cadre.element);
    this.FPrecedent = document.activeElement as HTMLElement | null;
    this.FSurEchap = () => this.fermer();
    document.addEventListener('keydown', this.FSurTouche);
    document.body.appendChild(this.FVoile);
  }

  bouton(AId: string, ALibelle: string, AAction: () => void): HTMLButtonElement {
    const b = creerElement('button', 'Bouton', ALibelle);
    b.type = 'button';
    b.id = AId;
    b.addEventListener('click', () => AAction());
    this.FRangee.appendChild(b);
    return b;
  }

  surEchap(AFonction: () => void): void {
    this.FSurEchap = AFonction;
  }

  fermer(): void {
    document.removeEventListener('keydown', this.FSurTouche);
    this.FVoile.remove();
    if (this.FPrecedent && document.body.contains(this.FPrecedent)) this.FPrecedent.focus();
  }
}

export {FenetreModale};

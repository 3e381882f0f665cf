// A list of rows under labelled columns (each with its hint), with text and
// checkbox cells and a selection of rows.

import {creerElement, viderElement} from 'UtilitaireDom';

// The longest value a cell shows whole whatever its characters: the
// column's bound (Tableau_Texte) holds it.
const CLongueurSansCoupe = 20;

interface TypeColonne {
  libelle: string;
  hint?: string;
  // The column's name, the end of its cells' class.
  nom: string;
}

// A cell: a text, or a checkbox (its change reported by surChange).
type TypeCellule =
  | string
  | {coche: boolean; desactive?: boolean; hint?: string; surChange?: (ACochee: boolean) => void};

interface TypeLigne {
  // The row's identity (data-cle), kept by the selection.
  cle: string;
  cellules: TypeCellule[];
  hint?: string;
}

class Tableau {
  readonly element: HTMLTableElement;
  private readonly FCorps: HTMLTableSectionElement;
  private readonly FColonnes: TypeColonne[];
  private FSelection = new Set<string>();
  private FSurSelection: ((ACles: string[]) => void) | null = null;
  private readonly FMultiple: boolean;

  constructor(AId: string, AColonnes: TypeColonne[], AMultiple = true) {
    this.FColonnes = AColonnes;
    this.FMultiple = AMultiple;
    this.element = creerElement('table', 'Tableau');
    this.element.id = AId;
    const tete = this.element.createTHead().insertRow();
    for (const c of AColonnes) {
      const th = creerElement('th', 'Tableau_Colonne Tableau_' + c.nom, c.libelle);
      th.scope = 'col';
      if (c.hint) th.title = c.hint;
      tete.appendChild(th);
    }
    this.FCorps = this.element.createTBody();
  }

  surSelection(AFonction: (ACles: string[]) => void): void {
    this.FSurSelection = AFonction;
  }

  selection(): string[] {
    return Array.from(this.FSelection);
  }

  // Marks the rows of these keys as the selection (surSelection not called).
  selectionner(ACles: string[]): void {
    this.FSelection = new Set(this.FMultiple ? ACles : ACles.slice(0, 1));
    this.marquerSelection();
  }

  private marquerSelection(): void {
    for (const tr of Array.from(this.FCorps.rows))
      tr.setAttribute('aria-selected', this.FSelection.has(tr.dataset.cle || '') ? 'true' : 'false');
  }

  remplir(ALignes: TypeLigne[]): void {
    viderElement(this.FCorps);
    const cles = new Set(ALignes.map((l) => l.cle));
    this.FSelection = new Set(Array.from(this.FSelection).filter((c) => cles.has(c)));
    for (const l of ALignes) {
      const tr = this.FCorps.insertRow();
      tr.dataset.cle = l.cle;
      tr.className = 'Tableau_Ligne';
      if (l.hint) tr.title = l.hint;
      tr.setAttribute('aria-selected', this.FSelection.has(l.cle) ? 'true' : 'false');
      l.cellules.forEach((c, i) => {
        const td = tr.insertCell();
        td.className = 'Tableau_' + (this.FColonnes[i] ? this.FColonnes[i].nom : 'Cellule');
        if (typeof c === 'string') {
          // A long value is cut at the column's bound (a cell only widens),
          // whole in its hint.
          if (c.length > CLongueurSansCoupe) {
            const texte = creerElement('span', 'Tableau_Texte', c);
            texte.title = c;
            td.appendChild(texte);
          } else td.textContent = c;
          return;
        }
        const e = creerElement('input', 'Tableau_Case');
        e.type = 'checkbox';
        e.checked = c.coche;
        e.disabled = !!c.desactive;
        if (c.hint) e.title = c.hint;
        if (this.FColonnes[i]) e.setAttribute('aria-label', this.FColonnes[i].libelle);
        e.addEventListener('click', (ev) => ev.stopPropagation());
        e.addEventListener('change', () => {
          if (c.surChange) c.surChange(e.checked);
        });
        td.appendChild(e);
      });
      tr.addEventListener('click', (e) => this.cliquer(l.cle, e.ctrlKey || e.metaKey));
    }
  }

  private cliquer(ACle: string, AAjouter: boolean): void {
    if (this.FMultiple && AAjouter) {
      if (this.FSelection.has(ACle)) this.FSelection.delete(ACle);
      else this.FSelection.add(ACle);
    } else {
      this.FSelection = new Set([ACle]);
    }
    this.marquerSelection();
    if (this.FSurSelection) this.FSurSelection(this.selection());
  }
}

export {Tableau, TypeColonne, TypeCellule, TypeLigne};

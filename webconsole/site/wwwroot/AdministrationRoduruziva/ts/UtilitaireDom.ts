// Elements of the page.  Texts, whether the console's or the server's, are
// always set as text, never parsed as HTML.

function creerElement<K extends keyof HTMLElementTagNameMap>(
  ABalise: K,
  AClasse?: string,
  ATexte?: string,
): HTMLElementTagNameMap[K] {
  const e = document.createElement(ABalise);
  if (AClasse) e.className = AClasse;
  if (ATexte !== undefined) e.textContent = ATexte;
  return e;
}

function viderElement(AElement: Element): void {
  while (AElement.firstChild) AElement.removeChild(AElement.firstChild);
}

export {creerElement, viderElement};

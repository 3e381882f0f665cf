// The groups of scripts that the page loads after itself
// (Sources/deferLoadingScript.js).

interface TypeChargementDiffere {
  add(ANom: string, AUrls: string[]): void;
  surGroupeCharge(ANom: string, AFonction: (AReussi: boolean) => void): void;
  estCharge(ANom: string): boolean;
}

const chargementDiffere: TypeChargementDiffere = require('deferLoadingScript.js').deferLoadingScript;

// What ACharger gives (a module of the deferred group ANomGroupe) once the
// group is loaded; null when its scripts could not be loaded.
function apresChargement<T>(ANomGroupe: string, ACharger: () => T): Promise<T | null> {
  return new Promise((resoudre) => {
    chargementDiffere.surGroupeCharge(ANomGroupe, (reussi) => {
      resoudre(reussi ? ACharger() : null);
    });
  });
}

export {chargementDiffere, apresChargement};

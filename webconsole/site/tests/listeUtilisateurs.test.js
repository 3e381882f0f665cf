// What the users' tab decides from the list alone (ListeUtilisateurs,
// compiled into out/ts): who of a selection a mail can reach and why the
// others cannot, and the functions a status change leaves a user.
'use strict';
const test = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const path = require('node:path');

const sortie = path.join(__dirname, '..', 'wwwroot', 'AdministrationRoduruziva', 'out', 'ts');
const modules = {};

// A compiled module, its bare-named requires found beside it.
function charger(ANom) {
  const nom = ANom.replace(/\.js$/, '');
  if (!modules[nom]) {
    const module = {exports: {}};
    modules[nom] = module;
    new Function('exports', 'require', 'module', fs.readFileSync(path.join(sortie, nom + '.js'), 'utf8'))(
      module.exports, charger, module);
  }
  return modules[nom].exports;
}

const {destinatairesMail, fonctionsPourStatut, TypeStatutUtilisateur} = charger('ListeUtilisateurs');

function utilisateur(ALogin, AChamps) {
  return Object.assign({
    ident: 1, login: ALogin, nom: ALogin, prenom: '', civilite: '', adminPotentiel: false, superAdministrateur: false,
    identiteModifiable: true, supprimable: true, masqueMotDePasse: '●●●●●', motDePasseTemporaire: true,
    motDePassePersonnalise: false, email: ALogin + '@lycee.example', indicatifTelFixe: '', telFixe: '',
    indicatifTelPortable: '', telPortable: '', accesConsole: false, fonctions: ['FU_UtilisateurBase'],
    estConnecte: false, desactive: false,
  }, AChamps);
}

test('a mail reaches only the users it can; each other one is left out for the first reason met', () => {
  const selection = [
    utilisateur('pret'),
    utilisateur('sans', {email: ''}),
    // No address and a password of his own: the address is the reason.
    utilisateur('sansEtPerso', {email: '', masqueMotDePasse: '◌◌◌◌◌', motDePassePersonnalise: true}),
    utilisateur('malforme', {email: 'a@b'}),
    utilisateur('espace', {email: 'a b@lycee.example'}),
    utilisateur('perso', {masqueMotDePasse: '◌◌◌◌◌', motDePassePersonnalise: true}),
    utilisateur('aucunMdp', {masqueMotDePasse: ''}),
    utilisateur('console', {accesConsole: true, adminPotentiel: true}),
  ];
  const logins = (r) => Object.fromEntries(Object.entries(r).map(([k, v]) => [k, v.map((u) => u.login)]));
  // The connection codes: a password the administrator gave.
  assert.deepEqual(logins(destinatairesMail(selection, true)), {
    destinataires: ['pret', 'console'],
    sansEMail: ['sans', 'sansEtPerso'],
    eMailNonValide: ['malforme', 'espace'],
    sansMotDePasse: ['perso', 'aucunMdp'],
    sansAccesConsole: [],
  });
  // The hosting console's access: those let in, whatever their password.
  assert.deepEqual(logins(destinatairesMail(selection, false)), {
    destinataires: ['console'],
    sansEMail: ['sans', 'sansEtPerso'],
    eMailNonValide: ['malforme', 'espace'],
    sansMotDePasse: [],
    sansAccesConsole: ['pret', 'perso', 'aucunMdp'],
  });
});

test('a status change keeps the other functions; a user left with none is a plain user', () => {
  const S = TypeStatutUtilisateur;
  const cas = [
    [[], S.Utilisateur, ['FU_UtilisateurBase']],
    [[], S.AdminBase, ['FU_AdminBasePotentiel']],
    [[], S.SuperAdministrateur, ['FU_AdminBasePotentiel', 'FU_SuperAdministrateur']],
    [['FU_Enseignant', 'FU_AdminBasePotentiel'], S.Utilisateur, ['FU_Enseignant']],
    [['FU_AdminBasePotentiel', 'FU_SuperAdministrateur'], S.Utilisateur, ['FU_UtilisateurBase']],
    [['FU_UtilisateurBase', 'FU_AdministrateurReseau', 'FU_AdminBasePotentiel', 'FU_SuperAdministrateur'], S.AdminBase,
      ['FU_UtilisateurBase', 'FU_AdministrateurReseau', 'FU_AdminBasePotentiel']],
    // The server's order of the functions, whatever the order given.
    [['FU_SPRHistorique', 'FU_Directeur'], S.SuperAdministrateur,
      ['FU_AdminBasePotentiel', 'FU_Directeur', 'FU_SuperAdministrateur', 'FU_SPRHistorique']],
  ];
  for (const [avant, statut, apres] of cas)
    assert.deepEqual(fonctionsPourStatut(avant, statut), apres, avant.join(',') + ' → ' + statut);
});

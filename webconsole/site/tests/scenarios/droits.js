// The tabs follow the session's rights: a base administrator let into the
// console sees the users' and the profiles' tabs only; the header's state
// and commands are his all the same; his own record says who replaces his
// password.
// Arguments: those of commun.js; --loginAdmin, --motDePasseAdmin (the base
// administrator's, temporary), --nouveauMotDePasseAdmin (the one he chooses
// at his first login).
'use strict';
const {executer} = require('./commun.js');

executer(
  async (c, o) => {
    const p = c.page;
    // The temporary password refused for the console (HTTP 500).
    c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
    c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    await c.seConnecter(o.loginAdmin, o.motDePasseAdmin);
    c.verifier(await c.personnaliserMotDePasse(o.nouveauMotDePasseAdmin), 'mot de passe personnalisé');
    c.verifier(await c.attendreConsole(), 'console ouverte');
    const visibles = [];
    for (const onglet of ['listeUtilisateurs', 'affectationProfils', 'securite', 'delegations', 'messagerie'])
      if (await p.isVisible('#onglet_' + onglet)) visibles.push(onglet);
    c.egal(visibles.join(' '), 'listeUtilisateurs affectationProfils', 'onglets offerts');
    c.verifier(await p.isVisible('#page_listeUtilisateurs'), 'page des utilisateurs');
    c.egal(await c.texte('#entete_etat'), 'Contrôleur arrêté', 'etat');
    // His own password: only a super-administrator asks him for another.
    await p.dblclick(`#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${o.loginAdmin}")) td.Tableau_Nom`);
    const note = await c.texte('#ficheUtilisateur_motDePasse_note');
    c.verifier(note.startsWith("C'est votre mot de passe") && note.includes('demandez à un super-administrateur'),
               'comment changer le sien : ' + note);
    await p.click('#ficheUtilisateur_annuler');
    // Nor is the force of his own offered to him.
    await p.click(`#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${o.loginAdmin}")) td.Tableau_Nom`);
    c.verifier(await p.isDisabled('#utilisateurs_forcerMotDePasse'), 'pas de forçage du sien');
    await c.capture('droits-administrateur');
  },
  {connecter: false},
);

// The console's tabs of accounts the controller changed meanwhile: the tab of
// a deleted, of a deactivated and of a demoted base administrator goes back
// to the login at its next call, saying why, nothing of its page left; so
// does the oldest tab of an account once it opened one session more than
// an account keeps.  A base administrator's tab greys what the controller
// keeps for the super-administrators, saying why; the super-administrator
// gives the console's access again to another super-administrator who has
// no e-mail, and his own box, which would shut him out, is greyed.
//   node fin-de-session.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --supprime=LOGIN --desactive=LOGIN --retrograde=LOGIN --borne=LOGIN
//                              base administrators with the console's access
//                              and the temporary password --motDePasseAdmin
//     --nouveau=PASSWORD       the one each chooses at his first login
//     --bornes=N               the sessions an account keeps on the site
//     --sa2=LOGIN              a super-administrator with neither the console's
//                              access nor an e-mail
'use strict';
const {executer} = require('./commun.js');

const CLigne = (ALogin) => `#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${ALogin}"))`;
const CReserve = "Seul un super-administrateur peut modifier le compte d'un administrateur.";
const CAccesReserve = "Seul un super-administrateur donne ou retire l'accès à la console d'hébergement.";

// The state and hint of a row's checkbox (Actif, AccesConsole).
async function caseDe(APage, ALogin, AColonne) {
  return APage.$eval(CLigne(ALogin) + ' td.Tableau_' + AColonne + ' input', (e) => ({
    desactivee: e.disabled,
    cochee: e.checked,
    hint: e.title,
  }));
}

// Waits until the row's checkbox is (or is not) ticked; false after 15 s.
async function attendreCoche(APage, ALogin, AColonne, ACochee) {
  for (let i = 0; i < 75; ++i) {
    const etat = await caseDe(APage, ALogin, AColonne).catch(() => null);
    if (etat && etat.cochee === ACochee) return true;
    await new Promise((r) => setTimeout(r, 200));
  }
  return false;
}

executer(async (c, o) => {
  const spr = c.page;
  // The first login of each with his temporary password is answered 500;
  // the calls of a tab whose session ended too, as many as it made.
  c.declarerFautes(/^statut-requete 500 /);
  c.declarerFautes(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  await spr.waitForSelector(CLigne(o.retrograde), {timeout: 30000});
  const onglets = {};
  for (const nom of ['supprime', 'desactive', 'retrograde', 'borne']) {
    onglets[nom] = await c.ouvrirOnglet(o[nom], o.motDePasseAdmin, o.nouveau);
    c.verifier(!!onglets[nom], 'console ouverte pour ' + o[nom]);
  }

  // What a base administrator's tab offers on the super-administrator and
  // on another administrator: greyed, saying why.
  const adjoint = onglets.retrograde;
  await adjoint.waitForSelector(CLigne(o.login), {timeout: 30000});
  const accesSpr = await caseDe(adjoint, o.login, 'AccesConsole');
  c.verifier(accesSpr.desactivee && accesSpr.cochee, "accès à la console du super-administrateur grisé");
  c.egal(accesSpr.hint, CAccesReserve, "raison de l'accès grisé");
  const actifSpr = await caseDe(adjoint, o.login, 'Actif');
  c.verifier(actifSpr.desactivee, 'activation du super-administrateur grisée');
  c.egal(actifSpr.hint, CReserve, "raison de l'activation grisée");
  c.egal((await caseDe(adjoint, o.desactive, 'Actif')).hint, CReserve, "raison pour un autre administrateur");
  await adjoint.click(CLigne(o.login) + ' td.Tableau_Nom');
  c.verifier(await adjoint.isDisabled('#utilisateurs_supprimer'), 'suppression du super-administrateur grisée');
  c.egal(await adjoint.getAttribute('#utilisateurs_supprimer', 'title'), CReserve, 'raison de la suppression grisée');
  await c.capture('grisage-administrateur-de-base');

  // The super-administrator: his own box greyed (it would shut him out);
  // the other super-administrator's, without e-mail, his to give.
  const propre = await caseDe(spr, o.login, 'AccesConsole');
  c.verifier(propre.desactivee && propre.cochee, 'son propre accès grisé');
  c.egal(propre.hint, "Votre propre accès à la console d'hébergement : le retirer vous fermerait cette page.",
         'raison de son propre accès grisé');
  const avant = await caseDe(spr, o.sa2, 'AccesConsole');
  c.verifier(!avant.desactivee && !avant.cochee, "l'accès du second super-administrateur offert");
  await spr.click(CLigne(o.sa2) + ' td.Tableau_AccesConsole input');
  c.verifier(await attendreCoche(spr, o.sa2, 'AccesConsole', true), "l'accès donné au second super-administrateur");
  c.verifier(!(await spr.$('.FenetreMessage_Voile')), "l'accès donné sans message");

  // The super-administrator deletes one, deactivates another, makes the
  // third a plain user.
  await spr.click(CLigne(o.supprime) + ' td.Tableau_Nom');
  await spr.click('#utilisateurs_supprimer');
  await spr.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  await spr.click('#fenetre_valider');
  await spr.waitForSelector(CLigne(o.supprime), {state: 'detached', timeout: 15000});
  await spr.click(CLigne(o.desactive) + ' td.Tableau_Actif input');
  c.verifier(await attendreCoche(spr, o.desactive, 'Actif', false), 'administrateur désactivé');
  await spr.dblclick(CLigne(o.retrograde) + ' td.Tableau_Nom');
  await spr.selectOption('#ficheUtilisateur_statut', 'Utilisateur');
  await spr.click('#ficheUtilisateur_valider');
  await spr.waitForSelector('#ficheUtilisateur', {state: 'detached', timeout: 15000});
  c.verifier(!(await spr.$('.FenetreErreur')), 'changements du super-administrateur sans erreur');

  // One session more than an account keeps, opened elsewhere: its oldest
  // goes.
  const ailleurs = await spr.context().newPage();
  await ailleurs.goto(o.url, {waitUntil: 'load', timeout: 60000});
  await ailleurs.waitForSelector('#connexion_login', {timeout: 30000});
  const ouvertes = await ailleurs.evaluate(async ([ALogin, AMotDePasse, ANombre]) => {
    const {ClientSoap} = require('ClientSoap');
    const {loginChiffre, motDePasseChiffre} = require('Offuscation');
    const service = new ClientSoap('GestionUtilisateurs');
    let n = 0;
    for (let i = 0; i < ANombre; ++i) {
      await service.appeler('VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur',
                            {ALoginChiffre: loginChiffre(ALogin), AMotDePasseChiffre: motDePasseChiffre(AMotDePasse)});
      ++n;
    }
    return n;
  }, [o.borne, o.nouveau, Number(o.bornes)]);
  c.egal(ouvertes, Number(o.bornes), 'sessions ouvertes ailleurs');
  await ailleurs.close();

  // Each tab, at its next call: the login, saying why; nothing else.
  const raisons = {
    supprime: 'votre compte a été supprimé',
    desactive: 'votre compte a été désactivé',
    retrograde: 'le statut de votre compte est passé de « Administrateur de base » à « Utilisateur »',
    borne: "votre compte a ouvert une autre session alors qu'il en gardait déjà " + o.bornes + ' ouvertes sur le site',
  };
  for (const nom of Object.keys(raisons)) {
    const p = onglets[nom];
    await p.click('#onglet_affectationProfils');
    const dit = await p.waitForFunction(
      (t) => ((document.querySelector('#connexion_erreur') || {}).textContent || '').includes(t), raisons[nom],
      {timeout: 15000}).then(() => true, () => false);
    c.verifier(dit, nom + ' : retour à la connexion, raison dite');
    c.verifier(await p.isVisible('#connexion_login'), nom + ' : formulaire de connexion');
    c.verifier(!(await p.$('.ZonePage')) && !(await p.$('.FenetreMessage_Voile')), nom + ' : plus rien de la page');
    c.egal(await p.evaluate(() => sessionStorage.getItem('quorlin.console.session')), null, nom + ' : session oubliée');
    await p.screenshot({path: require('path').join(o.captures || '.', 'console-fin-de-session-' + nom + '.png')});
  }
});

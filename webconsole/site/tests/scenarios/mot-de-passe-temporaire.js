// A temporary password only lets its owner choose his own: at the first
// login of a user whose password an administrator gave, and at the login
// after "Forcer un nouveau mot de passe temporaire", the console asks for a
// new password (the policy's refusal and the old password refused, said in
// the window) before it opens; the force is confirmed, said once done, and
// the list shows the password is to be changed; his record says how his
// own password is replaced.
//   node mot-de-passe-temporaire.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --loginAdmin=LOGIN        an administrator with a temporary password
//     --motDePasseTemporaire=T  that password
//     --premierMotDePasse=P     the one he chooses at his first login
//     --secondMotDePasse=S      the one he chooses after the force
'use strict';
const {executer} = require('./commun.js');

const CLigne = (ALogin) => `#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${ALogin}"))`;

executer(
  async (c, o) => {
    const p = c.page;
    // Each refusal of the controller is an HTTP 500 the browser reports.
    const refus = () => {
      c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
      c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    };
    const deconnecter = async () => {
      await p.click('#entete_deconnecter');
      await p.waitForSelector('#connexion_login', {timeout: 15000});
    };

    // The first login: no console before the password is his own.
    refus();
    await c.seConnecter(o.loginAdmin, o.motDePasseTemporaire);
    await p.waitForSelector('#personnalisationMdp_motDePasse', {timeout: 15000});
    c.verifier((await c.texte('.SaisieMotDePasseSPR_Message')).includes('Votre mot de passe est temporaire'), 'demande de personnalisation');
    c.verifier(!(await p.isVisible('#onglet_listeUtilisateurs')), 'pas de console avec un mot de passe temporaire');
    await c.capture('mot-de-passe-temporaire');
    // One the policy refuses: said, asked again.
    refus();
    await c.personnaliserMotDePasse('abc');
    c.verifier(await c.attendreTexte('#personnalisationMdp_erreur', 'ne respecte pas la politique de sécurité'), 'mot de passe refusé par la politique');
    await p.fill('#personnalisationMdp_motDePasse', o.premierMotDePasse);
    await p.fill('#personnalisationMdp_confirmation', o.premierMotDePasse);
    await p.click('#personnalisationMdp_valider');
    c.verifier(await c.attendreConsole(), 'console ouverte avec le mot de passe personnalisé');
    await deconnecter();

    // The super-administrator forces a new one: confirmed, then said.
    await c.seConnecter();
    c.verifier(await c.attendreConsole(), 'console du super-administrateur');
    await p.waitForSelector(CLigne(o.loginAdmin), {timeout: 30000});
    // His password is his: his record says how another is asked of him.
    await p.dblclick(CLigne(o.loginAdmin) + ' td.Tableau_Nom');
    c.verifier(await p.isDisabled('#ficheUtilisateur_motDePasse'), 'mot de passe choisi non modifiable');
    c.egal(await c.texte('#ficheUtilisateur_motDePasse_note'),
           "Ce mot de passe a été choisi par l'utilisateur : « Forcer un nouveau mot de passe temporaire » l'obligera à en choisir un autre à sa prochaine connexion.",
           'comment en obtenir un autre');
    await p.click('#ficheUtilisateur_annuler');
    await p.click(CLigne(o.loginAdmin) + ' td.Tableau_Nom');
    await p.click('#utilisateurs_forcerMotDePasse');
    c.verifier(await c.attendreTexte('.FenetreConfirmation', 'devra personnaliser son mot de passe à sa prochaine connexion'), 'confirmation du forçage');
    c.verifier((await c.texte('.FenetreConfirmation')).includes('(' + o.loginAdmin + ')'), 'confirmation nommant le login');
    await p.click('#fenetre_annuler');
    c.egal(await c.texte(CLigne(o.loginAdmin) + ' td.Tableau_MotDePasse'), '◌◌◌◌◌', 'rien de forcé sans confirmation');
    await p.click('#utilisateurs_forcerMotDePasse');
    await p.waitForSelector('.FenetreConfirmation', {timeout: 15000});
    await p.click('#fenetre_valider');
    c.verifier(await c.attendreTexte('#utilisateurs_etat', 'devra personnaliser son mot de passe à sa prochaine connexion'), 'forçage annoncé');
    c.verifier(await p.waitForSelector(CLigne(o.loginAdmin) + ' td.Tableau_MotDePasse:has-text("◌◌◌◌◌ à personnaliser")', {timeout: 15000})
      .then(() => true, () => false), 'liste : mot de passe à personnaliser');
    await c.capture('mot-de-passe-force');
    await deconnecter();

    // His password now only lets him choose another, not the same one.
    refus();
    await c.seConnecter(o.loginAdmin, o.premierMotDePasse);
    refus();
    c.verifier(await c.personnaliserMotDePasse(o.premierMotDePasse), 'personnalisation demandée après le forçage');
    c.verifier(await c.attendreTexte('#personnalisationMdp_erreur', 'doit être différent'), 'même mot de passe refusé');
    await p.click('#personnalisationMdp_annuler');
    c.verifier(await p.isVisible('#connexion_login') && !(await p.isVisible('#onglet_listeUtilisateurs')), 'annulé : pas de console');
    refus();
    await c.seConnecter(o.loginAdmin, o.premierMotDePasse);
    c.verifier(await c.personnaliserMotDePasse(o.secondMotDePasse), 'nouvelle demande');
    c.verifier(await c.attendreConsole(), 'console ouverte après le forçage');
  },
  {connecter: false},
);

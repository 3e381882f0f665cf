// The connection codes mailed to one user from the users' tab, and the
// report the page gives once the controller has sent them.
//   node envoi-codes.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --utilisateur=LOGIN   the user the codes go to
//     --attendu=TEXT        what the report must say
//     --capture=NAME        the report's screenshot
'use strict';
const {executer, ligne} = require('./commun.js');

const CLigne = (ALogin) => `#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${ALogin}"))`;

executer(async (c, o) => {
  const page = c.page;
  await page.waitForSelector(CLigne(o.utilisateur), {timeout: 30000});
  await page.click(CLigne(o.utilisateur) + ' td.Tableau_Nom');
  await page.click('#utilisateurs_envoyerIdentifiants');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', '1 destinataire'), 'confirmation de l’envoi');
  await page.click('#fenetre_valider');
  await page.waitForSelector('.FenetreMessage #fenetre_fermer', {timeout: 120000});
  const rapport = await c.texte('.FenetreMessage_Voile');
  ligne('rapport ' + rapport);
  c.verifier(rapport.includes(o.attendu), 'rapport : ' + o.attendu);
  // Each detail once.
  const lignes = rapport.split('\n').map((l) => l.trim()).filter((l) => l !== '' && l !== 'Détail :');
  c.egal(lignes.length, new Set(lignes).size, 'aucune ligne du rapport en double');
  await c.capture(o.capture);
  await page.click('#fenetre_fermer');
});

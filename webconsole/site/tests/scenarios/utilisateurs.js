// The users' tab through the running controller, seeded by the test: the
// list's columns and hints, a user created (a mail address refused, a login
// already taken, a password the rules refuse), a record edited, the console access refused to a plain
// user without address, a user disabled, the connection codes mailed to a
// selection where one user has no address, the warning before one takes his
// own super-administrator's status away, deletions confirmed; a user made
// without a password typed said to have one the controller drew, the
// administrator's own password said how it changes, a long name cut in the
// list and whole in its hint.
//   node utilisateurs.js --url=… --autorite=… --login=… --motDePasse=… --captures=…
//     --desactiver=LOGIN     the user the scenario disables
//     --avecEMail=LOGIN      a user with an address and a password given
//     --sansEMail=LOGIN      a user with a password given but no address
//     --sansEMailNom=NAME    that user's name as the list's messages give it
//     --motDePasse2=TEXT     the password given to both (never shown)
'use strict';
const {executer, ligne} = require('./commun.js');

// The columns' labels and hints as the server's translation gives them.
const CColonnes = [
  ['Login', 'Id. connexion', 'Identifiant de connexion'],
  ['Nom', 'Nom', ''],
  ['Prenom', 'Prénom', ''],
  ['Civilite', 'Civ.', 'Civilité'],
  ['Statut', 'Statut', "Indique si l'utilisateur peut être super-administrateur ou Administrateur de base"],
  ['MotDePasse', 'MdP', 'Mot de passe'],
  ['Email', 'E-mail', ''],
  ['IndicatifTelFixe', 'I. Fixe', 'Indicatif de téléphone fixe'],
  ['TelFixe', 'Tél. Fixe', 'Téléphone fixe'],
  ['IndicatifTelPortable', 'I. Port', 'Indicatif de téléphone portable'],
  ['TelPortable', 'Tél. port.', 'Téléphone portable'],
];

const CLigne = (ALogin) => `#listeUtilisateurs tbody tr:has(td.Tableau_Login:text-is("${ALogin}"))`;

executer(async (c, o) => {
  const page = c.page;
  await page.waitForSelector(CLigne(o.avecEMail), {timeout: 30000});

  // The columns: the two checkboxes, then the eleven the server numbers.
  const entetes = await page.$$eval('#listeUtilisateurs thead th', (ths) =>
    ths.map((th) => ({classe: th.className, texte: th.textContent, hint: th.title || ''})));
  c.egal(entetes.length, 13, 'colonnes');
  c.verifier(/Tableau_Actif/.test(entetes[0].classe), 'colonne de la désactivation');
  c.egal(entetes[0].hint, "Permet de désactiver un utilisateur et ainsi lui interdire de se connecter", 'hint désactivation');
  c.verifier(/Tableau_AccesConsole/.test(entetes[1].classe), "colonne de l'accès à la console");
  c.egal(entetes[1].hint, "Autorisation d'accès à la console d'hébergement", 'hint accès console');
  CColonnes.forEach(([nom, libelle, hint], i) => {
    const e = entetes[i + 2] || {classe: '', texte: '', hint: ''};
    c.verifier(e.classe.includes('Tableau_' + nom), 'colonne ' + (i + 1) + ' ' + nom);
    c.egal(e.texte, libelle, 'libellé ' + (i + 1));
    c.egal(e.hint, hint, 'hint ' + (i + 1));
  });
  // Passwords: the server's mask only.
  c.egal(await c.texte(CLigne(o.avecEMail) + ' td.Tableau_MotDePasse'), '●●●●●', 'masque du mot de passe');
  c.verifier(!(await page.content()).includes(o.motDePasse2), 'aucun mot de passe dans la page');
  await c.capture('utilisateurs');

  // A new user: a malformed address, then a login already taken, refused
  // before anything is sent; then created.
  await page.click('#utilisateurs_creer');
  c.egal(await page.getAttribute('#ficheUtilisateur_motDePasse', 'placeholder'), 'vide : tiré au hasard par le contrôleur',
         'mot de passe laissé vide : ce qui arrive');
  await page.fill('#ficheUtilisateur_login', 'c.nouveau');
  await page.fill('#ficheUtilisateur_nom', 'Nouveau');
  await page.fill('#ficheUtilisateur_prenom', 'Claire');
  await page.fill('#ficheUtilisateur_email', 'claire@');
  await page.click('#ficheUtilisateur_valider');
  c.verifier(await c.attendreTexte('.FenetreMessage_Voile:last-child', 'claire@ est un e-mail invalide'), 'e-mail invalide');
  await page.click('#fenetre_fermer');
  await page.fill('#ficheUtilisateur_email', 'claire@lycee.example');
  await page.fill('#ficheUtilisateur_login', o.avecEMail.toUpperCase());
  await page.click('#ficheUtilisateur_valider');
  c.verifier(await c.attendreTexte('.FenetreMessage_Voile:last-child', 'Cet identifiant de connexion est déjà utilisé.'), 'identifiant déjà utilisé');
  await page.click('#fenetre_fermer');
  await page.fill('#ficheUtilisateur_login', 'c.nouveau');
  await page.selectOption('#ficheUtilisateur_statut', 'AdminBase');
  // A password the rules refuse: the refusal said, nobody created, the
  // window still holding what was typed.
  c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  await page.fill('#ficheUtilisateur_motDePasse', 'abc');
  await page.click('#ficheUtilisateur_valider');
  c.verifier(await c.attendreTexte('.FenetreErreur', 'Le mot de passe ne respecte pas la politique de sécurité'),
             'mot de passe refusé');
  await page.click('#fenetre_fermer');
  // Once the list is read again.
  await page.waitForSelector('#attente', {state: 'detached', timeout: 15000});
  c.egal(await page.locator(CLigne('c.nouveau')).count(), 0, 'personne de créé');
  c.egal(await page.inputValue('#ficheUtilisateur_login'), 'c.nouveau', 'saisie gardée');
  await page.fill('#ficheUtilisateur_motDePasse', '');
  await c.capture('utilisateurs-fiche');
  await page.click('#ficheUtilisateur_valider');
  await page.waitForSelector(CLigne('c.nouveau'), {timeout: 15000});
  c.egal(await c.texte(CLigne('c.nouveau') + ' td.Tableau_Statut'), 'Administrateur de base', 'statut du nouvel utilisateur');
  c.egal(await c.texte(CLigne('c.nouveau') + ' td.Tableau_Email'), 'claire@lycee.example', 'adresse du nouvel utilisateur');
  c.verifier(!(await page.isVisible('#ficheUtilisateur')), 'fiche fermée');
  // No password typed: the one the controller drew is said, and how he gets it.
  const cree = await c.texte('#utilisateurs_etat');
  c.verifier(cree.includes('Claire Nouveau (c.nouveau) a été créé avec un mot de passe temporaire tiré au hasard') &&
             cree.includes('« Envoyer les identifiants par e-mail »'), 'création sans mot de passe dite : ' + cree);
  // An administrator: how he is let into this console.
  c.verifier(cree.includes("Claire Nouveau n'entrera dans cette console qu'une fois sa case ⌂ cochée"), 'accès à la console à ouvrir : ' + cree);
  c.egal(await c.texte(CLigne('c.nouveau') + ' td.Tableau_MotDePasse'), '●●●●●', 'un mot de passe temporaire');

  // A user's record edited from his row: only what changed is sent, the
  // list shows what the server kept.
  const courriel = await c.texte(CLigne(o.avecEMail) + ' td.Tableau_Email');
  await page.dblclick(CLigne(o.avecEMail) + ' td.Tableau_Nom');
  c.verifier(courriel !== '' && (await page.inputValue('#ficheUtilisateur_email')) === courriel, 'fiche remplie');
  c.egal(await page.inputValue('#ficheUtilisateur_motDePasse'), '', 'mot de passe jamais prérempli');
  // A calling code as dialled: kept, shown as typed.
  await page.fill('#ficheUtilisateur_indicatifTelPortable', '+33');
  await page.fill('#ficheUtilisateur_telPortable', '612345678');
  await page.click('#ficheUtilisateur_valider');
  c.verifier(await page.waitForSelector(CLigne(o.avecEMail) + ' td.Tableau_TelPortable:text-is("612345678")', {timeout: 15000})
    .then(() => true, () => false), 'téléphone modifié');
  c.egal(await c.texte(CLigne(o.avecEMail) + ' td.Tableau_IndicatifTelPortable'), '+33', 'indicatif modifié');
  await page.dblclick(CLigne(o.avecEMail) + ' td.Tableau_Nom');
  c.egal(await page.inputValue('#ficheUtilisateur_indicatifTelPortable'), '+33', 'indicatif relu dans la fiche');
  await page.click('#ficheUtilisateur_annuler');

  // The console access of a plain user without address: refused, with why.
  await page.click(CLigne(o.sansEMail) + ' td.Tableau_AccesConsole input');
  c.verifier(await c.attendreTexte('.FenetreMessage_Voile', 'Accès à la console impossible'), 'accès console impossible');
  const raisons = await c.texte('.FenetreMessage_Voile');
  c.verifier(raisons.includes("l'utilisateur n'est pas administrateur ;"), 'raison: pas administrateur');
  c.verifier(raisons.includes("l'utilisateur n'a pas d'adresse e-mail valide."), 'raison: pas d’adresse');
  await page.click('#fenetre_fermer');
  // The list read again puts the box back.
  const caseAcces = CLigne(o.sansEMail) + ' td.Tableau_AccesConsole input';
  c.verifier(await page.waitForSelector(caseAcces + ':not(:checked)', {timeout: 15000}).then(() => true, () => false),
             'accès console resté refusé');

  // Disabling a user.
  await page.uncheck(CLigne(o.desactiver) + ' td.Tableau_Actif input');
  await page.waitForSelector(CLigne(o.desactiver) + '.PageUtilisateurs_Desactive', {timeout: 15000});
  c.verifier(!(await page.isChecked(CLigne(o.desactiver) + ' td.Tableau_Actif input')), 'utilisateur désactivé');

  // The connection codes mailed to two users, one without address.
  await page.click(CLigne(o.avecEMail) + ' td.Tableau_Nom');
  await page.click(CLigne(o.sansEMail) + ' td.Tableau_Nom', {modifiers: ['Control']});
  await page.click('#utilisateurs_envoyerIdentifiants');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', 'Confirmez-vous'), 'confirmation de l’envoi');
  const resume = await c.texte('.FenetreConfirmation');
  c.verifier(resume.includes('1 / 2 e-mail ne sera pas envoyé'), 'e-mails non envoyés');
  c.verifier(resume.includes(o.sansEMailNom + " n'a pas d'adresse e-mail"), "sans adresse e-mail: " + resume);
  c.verifier(resume.includes("Confirmez-vous l'envoi des autres (1 destinataire) ?"), 'destinataires');
  await c.capture('utilisateurs-envoi');
  await page.click('#fenetre_valider');
  c.verifier(await c.attendreTexte('#utilisateurs_etat', "E-mails en cours d'envoi", 5000) ||
             await page.isVisible('#fenetre_fermer'), 'envoi en cours');
  await page.waitForSelector('#fenetre_fermer', {timeout: 120000});
  c.verifier(!(await page.isVisible('.FenetreErreur')), "pas d'erreur à l'envoi");
  ligne('rapport ' + (await c.texte('.FenetreMessage_Voile')));
  await c.capture('utilisateurs-envoye');
  await page.click('#fenetre_fermer');

  // The administrator taking his own super-administrator's status away is
  // warned first; refused, nothing changes.
  await page.dblclick(CLigne(o.login) + ' td.Tableau_Nom');
  // His own password, his own choice: greyed, with how he changes it.
  c.verifier(await page.isDisabled('#ficheUtilisateur_motDePasse'), 'son mot de passe non modifiable ici');
  const note = await c.texte('#ficheUtilisateur_motDePasse_note');
  c.verifier(note.startsWith("C'est votre mot de passe") && note.includes('« Forcer un nouveau mot de passe temporaire »') &&
             note.includes('reconnectez-vous'), 'comment changer le sien : ' + note);
  c.egal(await page.getAttribute('#ficheUtilisateur_motDePasse', 'title'), note, 'et dans son hint');
  await c.capture('utilisateurs-propre-fiche');
  await page.selectOption('#ficheUtilisateur_statut', 'AdminBase');
  await page.click('#ficheUtilisateur_valider');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', 'vous avez demandé de vous supprimer les droits de super-administrateur'),
             'avertissement avant de perdre ses droits');
  await page.click('#fenetre_annuler');
  c.verifier(await page.isVisible('#ficheUtilisateur'), 'fiche restée ouverte');
  await page.click('#ficheUtilisateur_annuler');
  c.egal(await c.texte(CLigne(o.login) + ' td.Tableau_Statut'), 'Super-administrateur', 'statut inchangé');

  // Deleting several users is confirmed with their number; refused,
  // nothing is deleted.
  await page.click(CLigne(o.desactiver) + ' td.Tableau_Nom');
  await page.click(CLigne(o.sansEMail) + ' td.Tableau_Nom', {modifiers: ['Control']});
  await page.click('#utilisateurs_supprimer');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', 'Confirmez-vous la suppression des 2 utilisateurs sélectionnés ?'),
             'confirmation de la suppression de deux utilisateurs');
  await page.click('#fenetre_annuler');
  c.verifier(await page.isVisible(CLigne(o.sansEMail)) && await page.isVisible(CLigne(o.desactiver)), 'rien supprimé');

  // Deleting the user made above.
  await page.click(CLigne('c.nouveau') + ' td.Tableau_Nom');
  await page.click('#utilisateurs_supprimer');
  c.verifier(await c.attendreTexte('.FenetreConfirmation', "Confirmez-vous la suppression de l'utilisateur Claire Nouveau (c.nouveau) ?"), 'confirmation de la suppression');
  await page.click('#fenetre_valider');
  await page.waitForSelector(CLigne('c.nouveau'), {state: 'detached', timeout: 15000});
  c.verifier(true, 'utilisateur supprimé');

  // A 256-character name: cut in its column, the page no wider than the
  // window, whole in the hint.
  const long = 'Long' + 'n'.repeat(252);
  await page.click('#utilisateurs_creer');
  await page.fill('#ficheUtilisateur_login', 'l.long');
  await page.fill('#ficheUtilisateur_nom', long);
  await page.fill('#ficheUtilisateur_prenom', 'Léa');
  await page.click('#ficheUtilisateur_valider');
  await page.waitForSelector(CLigne('l.long'), {timeout: 15000});
  const nom = page.locator(CLigne('l.long') + ' td.Tableau_Nom .Tableau_Texte');
  c.egal(await nom.getAttribute('title'), long, 'nom entier dans le hint');
  const mesures = await nom.evaluate((e) => ({coupe: e.scrollWidth > e.clientWidth, colonne: e.getBoundingClientRect().width,
                                               page: document.documentElement.scrollWidth, fenetre: window.innerWidth}));
  c.verifier(mesures.coupe && mesures.colonne < 400, 'nom coupé : ' + JSON.stringify(mesures));
  c.verifier(mesures.page <= mesures.fenetre, 'page pas plus large que la fenêtre : ' + JSON.stringify(mesures));
  await c.capture('utilisateurs-nom-long');
  await page.click(CLigne('l.long') + ' td.Tableau_Login');
  await page.click('#utilisateurs_supprimer');
  await page.click('#fenetre_valider');
  await page.waitForSelector(CLigne('l.long'), {state: 'detached', timeout: 15000});
  await c.capture('utilisateurs-fin');
});

// The assignment of the users to the profiles of a ruvuvere: the page as a
// new controller shows it, a file that is not a profiles file refused by
// the window, a "*.profil" file recovered with its progress and the
// controller's success message, an answer the page cannot read and a
// failed import said as such, the recovered model applied to the
// ruvuvere, a user taken out of a profile once confirmed and another put
// in, a model made from the ruvuvere (a second time refused with the
// controller's message), a model removed.
// Arguments: those of commun.js, and --vide (no ruvuvere yet: the page's
// empty state only), or --loginAdmin, --motDePasseAdmin (temporary),
// --nouveauMotDePasseAdmin (the one he chooses), --ruvuveres, --profil
// (a base administrator's view: the ruvuveres he administers, '|' between
// them, and the administrators' profile holding him), or --ruvuvere (the seeded data server's
// name), --fichier (a profiles file whose ruvuvere "Collège" holds the
// profile "Professeurs" with Marie Thomas and Jean Bernard), --autre (a file
// of another kind), --utilisateur (the name of a user of the controller in
// no profile), --modele (the name of the model to make).
'use strict';
const {executer} = require('./commun.js');

// The rows of a list: the text of each cell, and whether its box is ticked.
async function lignes(APage, ATableau) {
  return APage.$$eval(ATableau + ' tbody tr', (trs) =>
    trs.map((tr) => ({
      cle: tr.dataset.cle,
      cellules: Array.from(tr.cells).map((td) => (td.innerText || '').trim()),
      coche: !!tr.querySelector('input[type=checkbox]:checked'),
    })),
  );
}

executer(async (c, o) => {
  const p = c.page;
  // Each command's calls are over once the waiting indicator has gone.
  const calme = async () => {
    await p.waitForTimeout(50);
    await p.waitForSelector('#attente', {state: 'detached', timeout: 30000});
  };
  const ligne = async (ATableau, ACellule) => (await lignes(p, ATableau)).find((l) => l.cellules.includes(ACellule));
  const message = async (ATexte) => {
    c.verifier(await c.attendreTexte('.FenetreMessage', ATexte), 'message : ' + ATexte);
  };

  if (o.loginAdmin) {
    // His temporary password refused for the console (HTTP 500): he
    // chooses his own.
    c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
    c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    await c.seConnecter(o.loginAdmin, o.motDePasseAdmin);
    c.verifier(await c.personnaliserMotDePasse(o.nouveauMotDePasseAdmin), 'mot de passe personnalisé');
    c.verifier(await c.attendreConsole(), 'console ouverte');
  }
  await p.click('#onglet_affectationProfils');
  await p.waitForSelector('#affectation_ruvuvere', {timeout: 30000});
  await calme();
  c.egal(await c.texte('.ZonePage .Cadre_Titre'), 'Affectation aux profils', 'bandeau');
  if (o.vide) {
    // No ruvuvere yet: said, and nothing to assign nor to make a model of.
    c.egal(await p.$eval('#affectation_ruvuvere option:checked', (e) => e.textContent), 'Aucun', 'aucun ruvuvere');
    c.verifier(await p.isDisabled('#affectation_ruvuvere'), 'liste des ruvuveres inactive');
    c.verifier(await p.isDisabled('#affectation_creerModele'), 'aucun modele a creer');
    c.egal(await c.texte('#affectation_aucunProfil'), 'Aucun', 'aucun profil');
    c.verifier(await p.isEnabled('#affectation_recupererProfils'), 'recuperation possible');
    // Where profiles come from, and what to do.
    const indice = await c.texte('#affectation_sansRuvuvere');
    c.verifier(indice.includes('Les profils sont ceux des ruvuveres (les serveurs de données)') &&
               indice.includes('« ' + (await c.texte('#affectation_recupererProfils')) + ' »'), 'origine des profils : ' + indice);
    await c.capture('profils-sans-ruvuvere');
    return;
  }
  if (o.ruvuveres !== undefined) {
    // A base administrator: the ruvuveres he administers only.
    const noms = await p.$$eval('#affectation_ruvuvere option', (e) => e.map((x) => x.textContent));
    c.egal(noms.join('|'), o.ruvuveres, 'ruvuveres administres');
    const profil = (await lignes(p, '#affectation_profils')).find((l) => l.cle === o.profil);
    c.egal(profil ? profil.cellules[1] : '', '1', 'administrateurs du ruvuvere');
    await c.capture('profils-administrateur');
    return;
  }
  c.egal(await p.$eval('#affectation_ruvuvere option:checked', (e) => e.textContent), o.ruvuvere, 'ruvuvere');
  c.egal(await c.texte('label[for=affectation_ruvuvere]'), 'Ruvuveres', 'libelle des ruvuveres');
  const entetes = await p.$$eval('#affectation_profils th', (th) => th.map((e) => e.textContent));
  c.egal(entetes.join('|'), 'Nom|Utilisateurs', 'colonnes des profils');
  c.verifier(await p.isVisible('#affectation_aucunModele'), 'aucun modele : ' + (await c.texte('#affectation_aucunModele')));
  c.verifier(await p.isDisabled('#affectation_appliquerModele'), 'rien a appliquer');
  await c.capture('profils');

  // A file of another kind is refused by the window itself.
  await p.click('#affectation_recupererProfils');
  await p.waitForSelector('#fenetreRecupererProfils', {timeout: 15000});
  c.egal(await c.texte('#fenetreRecupererProfils .Cadre_Titre'), 'Récupération des utilisateurs', 'titre de la fenetre');
  c.verifier((await c.texte('#fenetreRecupererProfils')).includes('Vous pourrez ensuite appliquer ces modèles aux utilisateurs.'),
    'explications de la fenetre');
  await p.setInputFiles('#fenetreRecupererProfils_fichier', o.autre);
  c.egal(await c.texte('#fenetreRecupererProfils_refus'),
    "Le fichier sélectionné n'est pas valide. Il doit avoir l'extension .profil", 'fichier refuse');
  c.verifier(await p.isDisabled('#fenetreRecupererProfils_valider'), 'envoi impossible');

  // An answer the page cannot read, a failed import, a refused request:
  // each said, the window closed, nothing read again.
  const reponses = [
    {status: 200, body: '<html>Erreur</html>', attendu: "La réponse du serveur n'a pas le format attendu."},
    {status: 200, body: '{"etat":2,"message":"Base des utilisateurs indisponible."}', attendu: 'Base des utilisateurs indisponible.'},
    {status: 403, body: '', attendu: "L'envoi du fichier a échoué"},
  ];
  let suivante = 0;
  await p.route('**/uploadfichier', async (route) => {
    const r = reponses[suivante++];
    await route.fulfill({status: r.status, contentType: 'application/json', body: r.body});
  });
  c.declarerFaute(/^statut-requete 403 .*\/uploadfichier$/);
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 403/);
  for (const {attendu} of reponses) {
    if (!(await p.isVisible('#fenetreRecupererProfils'))) await p.click('#affectation_recupererProfils');
    await p.setInputFiles('#fenetreRecupererProfils_fichier', o.fichier);
    await p.click('#fenetreRecupererProfils_valider');
    await message(attendu);
    await p.click('#fenetre_fermer');
  }
  await p.unroute('**/uploadfichier');

  // The profiles file itself.
  await p.click('#affectation_recupererProfils');
  await p.setInputFiles('#fenetreRecupererProfils_fichier', o.fichier);
  c.egal(await c.texte('#fenetreRecupererProfils_refus'), '', 'fichier accepte');
  await c.capture('profils-fenetre');
  await p.click('#fenetreRecupererProfils_valider');
  await message("La récupération du fichier *.profils s'est déroulée avec succès.");
  c.verifier(!(await p.isVisible('#fenetreRecupererProfils')), 'fenetre fermee');
  await c.capture('profils-recuperes');
  await p.click('#fenetre_fermer');
  await calme();
  const modele = await ligne('#affectation_modeles', 'Modèle Collège');
  c.verifier(modele && modele.cellules[1] === 'Professeurs (2), Vie scolaire (1)',
    'modele recupere : ' + JSON.stringify(modele));
  c.verifier(!!(await ligne('#affectation_profils', 'Professeurs')), 'profil recupere');

  // The model applied to the ruvuvere.
  await p.click('#affectation_appliquerModele');
  await p.waitForSelector('#fenetreAppliquerModele', {timeout: 15000});
  c.egal(await c.texte('#fenetreAppliquerModele .Cadre_Titre'), 'Modèle de profils', 'titre de la fenetre des modeles');
  await p.selectOption('#fenetreAppliquerModeleFormulaire_modele', 'Modèle Collège');
  await p.click('#fenetreAppliquerModele_valider');
  await calme();
  c.egal((await ligne('#affectation_profils', 'Professeurs')).cellules[1], '2', 'deux professeurs');
  await p.click('#affectation_profils tr[data-cle="Professeurs"]');
  await calme();
  let utilisateurs = await lignes(p, '#affectation_utilisateurs');
  const coches = () => utilisateurs.filter((u) => u.coche).map((u) => u.cellules[1]).sort().join(', ');
  c.egal(coches(), 'Bernard Jean, Thomas Marie', 'professeurs du ruvuvere');
  c.verifier(utilisateurs.some((u) => u.cellules[1] === o.utilisateur && !u.coche), o.utilisateur + ' proposé');
  c.verifier(!utilisateurs.some((u) => u.cellules[1] === 'Moreau Claire'), "Claire Moreau n'est pas proposée");
  const entetesUtilisateurs = await p.$$eval('#affectation_utilisateurs th', (th) => th.map((e) => e.textContent));
  c.egal(entetesUtilisateurs.join('|'), 'Professeurs|Nom|Id. connexion', 'colonnes des utilisateurs');
  await c.capture('profils-affectations');

  // Taken out once confirmed; another put in.
  const bernard = utilisateurs.find((u) => u.cellules[1] === 'Bernard Jean');
  await p.click('#affectation_utilisateurs tr[data-cle="' + bernard.cle + '"] input');
  await p.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  c.egal(await c.texte('.FenetreConfirmation p'),
    "Confirmez-vous le retrait de l'utilisateur Bernard Jean du profil Professeurs ?", 'confirmation du retrait');
  await c.capture('profils-retrait');
  await p.click('#fenetre_valider');
  await calme();
  const autre = (await lignes(p, '#affectation_utilisateurs')).find((u) => u.cellules[1] === o.utilisateur);
  await p.click('#affectation_utilisateurs tr[data-cle="' + autre.cle + '"] input');
  await calme();
  utilisateurs = await lignes(p, '#affectation_utilisateurs');
  c.egal(coches(), [o.utilisateur, 'Thomas Marie'].sort().join(', '), 'professeurs apres les changements');

  // A model made of the ruvuvere; its name taken once.
  for (const fois of [1, 2]) {
    await p.click('#affectation_creerModele');
    await p.waitForSelector('#fenetreCreerModele', {timeout: 15000});
    await p.fill('#fenetreCreerModeleFormulaire_nom', o.modele);
    if (fois === 2) {
      c.declarerFaute(/^statut-requete 500 .*\/GestionUtilisateurs$/);
      c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    }
    await p.click('#fenetreCreerModele_valider');
    await calme();
  }
  await message('Un modèle de ce nom existe déjà');
  await c.capture('profils-modele-existant');
  await p.click('#fenetre_fermer');
  await p.click('#fenetreCreerModele_annuler');
  c.egal((await ligne('#affectation_modeles', o.modele) || {cellules: []}).cellules[1],
    'Professeurs (2), Vie scolaire (1)', 'modele cree');

  // The recovered model removed once confirmed.
  await p.click('#affectation_modeles tr[data-cle="Modèle Collège"]');
  await p.click('#affectationModeles_supprimer');
  await p.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  c.egal(await c.texte('.FenetreConfirmation p'), 'Confirmez-vous la suppression de Modèle Collège ?', 'confirmation de la suppression');
  await p.click('#fenetre_valider');
  await calme();
  c.verifier(!(await ligne('#affectation_modeles', 'Modèle Collège')), 'modele supprime');
  await c.capture('profils-fin');
}, {connecter: !process.argv.some((a) => a.startsWith('--loginAdmin='))});

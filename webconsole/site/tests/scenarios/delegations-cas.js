// The delegations page and the CAS panel: the delegation seeded by the test
// listed, a CAS delegation defined with its server, direct login and users'
// identification, read back, refused with the server's words for an address
// that is not https, renamed, made active, given the administrative login
// mode (the choice naming the active one) and removed after the
// confirmation; then, the controller in
// service, the page that offers no change.
// Arguments: those of commun.js, --delegationSemee (the seeded CAS
// delegation's name) and --urlPublique (where CAS servers reach the
// controller).
'use strict';
const {executer} = require('./commun.js');

const CNom = 'ENT académique';
const CNomRenomme = 'ENT de l’académie';
const CUrlServeur = 'https://cas.academie.example/cas';

// The list's row of a delegation, by its name.
function ligneDe(p, ANom) {
  return p.locator('#delegations_liste tbody tr', {has: p.locator('td.Tableau_nom', {hasText: ANom})});
}

async function attendreLigne(c, ANom, APresente = true) {
  try {
    await ligneDe(c.page, ANom).first().waitFor({state: APresente ? 'visible' : 'detached', timeout: 15000});
    return true;
  } catch (e) {
    return false;
  }
}

// The page once its lists are read (the waiting indicator gone).
async function attendrePage(p) {
  await p.waitForSelector('#delegations_liste', {timeout: 15000});
  await p.waitForSelector('#attente', {state: 'detached', timeout: 15000});
}

async function ouvrirPanneau(c, ANom) {
  const p = c.page;
  await ligneDe(p, ANom).locator('td.Tableau_nom').click();
  await p.click('#delegations_editer');
  await p.waitForSelector('#panneauCAS', {timeout: 15000});
  await p.waitForSelector('#attente', {state: 'detached', timeout: 15000});
}

executer(async (c, o) => {
  const p = c.page;
  await p.click('#onglet_delegations');
  await attendrePage(p);
  c.egal(await c.texte('.ZonePage .Cadre_Titre'), 'Gestion des délégations', 'bandeau');
  c.verifier(await attendreLigne(c, o.delegationSemee), 'delegation semee listee');
  c.egal(await c.texte('#delegations_liste thead'), 'Nom délégation\tDélégation d\'authentification\tActif', 'colonnes');
  c.egal(await ligneDe(p, o.delegationSemee).locator('td.Tableau_protocole').innerText(), 'CAS', 'protocole');
  for (const [id, texte] of [
    ['#delegations_activerCAS', 'Définir une délégation CAS'],
    ['#delegations_activerWsFed', 'Définir une délégation WS-Federation'],
    ['#delegations_activerSaml', 'Définir une délégation SAML2'],
  ])
    c.egal(await c.texte(id), texte, 'commande ' + id);
  c.verifier(!(await p.isVisible('#delegations_enService')), 'pas de message de mise en service');
  c.egal(await c.texte('#delegations_modes tbody td'), 'Mode administratif', 'mode de connexion');
  await c.capture('delegations');

  // A new CAS delegation.
  await p.click('#delegations_activerCAS');
  await p.waitForSelector('#panneauCAS', {timeout: 15000});
  await p.waitForSelector('#attente', {state: 'detached', timeout: 15000});
  c.egal(await c.texte('#panneauCAS .Cadre_Titre'), "Délégation de l'authentification à un serveur CAS", 'titre du panneau');
  const urlClient = await p.inputValue('#cas_urlClient');
  c.verifier(urlClient.startsWith(o.urlPublique), 'adresse du controleur pour le serveur : ' + urlClient);
  c.verifier((await c.texte('#cas_url_accesDirect')).startsWith(o.urlPublique), 'adresse de l acces direct');
  await p.fill('#cas_nom', CNom);
  await p.fill('#cas_urlServeur', CUrlServeur);
  await p.check('#cas_accesDirect');
  await p.check('#cas_modeDirect_1');
  await p.click('#cas_identification');
  await p.waitForSelector('#casIdentification', {timeout: 15000});
  c.egal(await c.texte('#casIdentification .Cadre_Titre'), 'Identification des utilisateurs', 'titre de la fenetre');
  c.verifier(await p.isDisabled('#casIdentification_attributLogin'), 'attribut du login inactif avec le Subject');
  await p.check('#casIdentification_idCommun_1');
  await p.fill('#casIdentification_attributLogin', 'uid');
  c.verifier(!(await p.isVisible('#casIdentification_refuser')), 'pas de remarque avant le refus');
  await p.selectOption('#casIdentification_premiereConnexion', 'MPC_RefuserAcces');
  c.egal(
    await c.texte('#casIdentification_refuser'),
    'Ce choix nécessite que les identifiants CAS soient déjà renseignés dans Varnelle.',
    'remarque du refus',
  );
  await p.fill('#casIdentification_attribut_AUC_Nom', 'sn');
  await c.capture('delegations-cas-identification');
  await p.click('#casIdentificationBoutons_valider');
  c.verifier(!(await p.isVisible('#casIdentification')), 'fenetre fermee');
  await c.capture('delegations-cas-creation');
  await p.click('#casBoutons_valider');
  c.verifier(await attendreLigne(c, CNom), 'delegation creee listee');
  c.verifier(!(await p.isVisible('#panneauCAS')), 'panneau ferme');
  await attendrePage(p);

  // Read back.
  await ouvrirPanneau(c, CNom);
  c.egal(await p.inputValue('#cas_nom'), CNom, 'nom relu');
  c.egal(await p.inputValue('#cas_urlServeur'), CUrlServeur, 'serveur relu');
  c.verifier(!(await p.isChecked('#cas_adressesDifferentes')), 'une adresse');
  c.verifier(await p.isChecked('#cas_accesDirect'), 'acces direct relu');
  c.verifier(await p.isChecked('#cas_modeDirect_1'), 'seulement sans reponse du serveur');
  c.verifier(
    (await p.inputValue('#cas_lienAuthentification')).startsWith(CUrlServeur + '/login?service=https'),
    "lien d'authentification : " + (await p.inputValue('#cas_lienAuthentification')),
  );
  c.verifier(
    (await p.inputValue('#cas_lienValidation')).startsWith(CUrlServeur + '/samlValidate?TARGET=https'),
    'lien de validation : ' + (await p.inputValue('#cas_lienValidation')),
  );
  await p.click('#cas_identification');
  await p.waitForSelector('#casIdentification', {timeout: 15000});
  c.verifier(await p.isChecked('#casIdentification_idCommun_1'), 'attribut du login relu');
  c.egal(await p.inputValue('#casIdentification_attributLogin'), 'uid', 'nom de l attribut du login');
  c.egal(await p.inputValue('#casIdentification_premiereConnexion'), 'MPC_RefuserAcces', 'premiere connexion relue');
  c.egal(await p.inputValue('#casIdentification_attribut_AUC_Nom'), 'sn', 'attribut du nom relu');
  await p.click('#casIdentificationBoutons_annuler');
  await c.capture('delegations-cas-relue');

  // An address that is not https: the controller's refusal, nothing stored.
  c.declarerFaute(/^statut-requete 500 .*\/GestionCAS$/);
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  await p.fill('#cas_urlServeur', 'http://cas.academie.example/cas');
  await p.click('#casBoutons_valider');
  c.verifier(await c.attendreTexte('.FenetreErreur', 'https://'), 'refus : ' + (await c.texte('.FenetreErreur')));
  await c.capture('delegations-cas-refus');
  await p.click('#fenetre_fermer');
  c.verifier(await p.isVisible('#panneauCAS'), 'panneau garde apres le refus');

  // Renamed (the address given back).
  await p.fill('#cas_urlServeur', CUrlServeur);
  await p.fill('#cas_nom', CNomRenomme);
  await p.click('#casBoutons_valider');
  c.verifier(await attendreLigne(c, CNomRenomme), 'delegation renommee listee');
  c.verifier(await attendreLigne(c, CNom, false), 'ancien nom absent');
  await attendrePage(p);

  // The seeded one made active, the new one stays inactive.
  await ligneDe(p, o.delegationSemee).locator('td.Tableau_actif input').check();
  await attendrePage(p);
  c.verifier(await ligneDe(p, o.delegationSemee).locator('td.Tableau_actif input').isChecked(), 'semee active');
  c.verifier(!(await ligneDe(p, CNomRenomme).locator('td.Tableau_actif input').isChecked()), 'nouvelle inactive');

  // The administrative login mode delegated to CAS, the only protocol with
  // settings.
  c.egal(
    (await p.$$eval('#delegations_mode_ML_Administratif option', (l) => l.map((o) => o.value))).join(' '),
    'DA_Aucune DA_Cas',
    'choix offerts',
  );
  await p.selectOption('#delegations_mode_ML_Administratif', 'DA_Cas');
  await attendrePage(p);
  c.egal(await p.inputValue('#delegations_mode_ML_Administratif'), 'DA_Cas', 'mode administratif en CAS');
  // The choice names the delegation the mode goes to: the protocol's active one.
  c.egal(await c.texte('#delegations_mode_ML_Administratif option[value="DA_Cas"]'), 'CAS : « ' + o.delegationSemee + ' »',
         'le choix nomme la délégation active');
  c.verifier((await c.texte('.PageDelegations')).includes('Un mode de connexion passe par la délégation active du protocole choisi'),
             'ce que le choix veut dire');
  await c.capture('delegations-modes');

  // Removed after the confirmation.
  await ligneDe(p, CNomRenomme).locator('td.Tableau_nom').click();
  await p.click('#delegations_supprimer');
  await p.waitForSelector('.FenetreConfirmation', {timeout: 15000});
  c.egal(
    await c.texte('.FenetreConfirmation .Cadre_Corps p'),
    'Confirmez-vous la suppression des paramètres de délégation "' + CNomRenomme + '"?',
    'confirmation',
  );
  await c.capture('delegations-suppression');
  await p.click('#fenetre_valider');
  c.verifier(await attendreLigne(c, CNomRenomme, false), 'delegation supprimee');
  c.verifier(await attendreLigne(c, o.delegationSemee), 'semee gardee');

  // In service, as the header reads it: nothing offered.
  await p.route('**/PublicationRoduruziva', async (route) => {
    const action = route.request().headers()['content-type'] || '';
    if (action.includes('#EstEnService"'))
      await route.fulfill({
        status: 200,
        contentType: 'application/soap+xml; charset=utf-8',
        body:
          '<?xml version="1.0" encoding="utf-8"?><env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope">' +
          '<env:Body><ns:EstEnServiceResponse xmlns:ns="http://documentation.quorlin.example/roduruziva/serviceweb">' +
          '<ns:return>true</ns:return></ns:EstEnServiceResponse></env:Body></env:Envelope>',
      });
    else await route.continue();
  });
  await p.reload({waitUntil: 'load'});
  c.verifier(await c.attendreTexte('#entete_etat', 'en service'), 'en service');
  await p.click('#onglet_delegations');
  await attendrePage(p);
  c.egal(
    await c.texte('#delegations_enService'),
    "Ces commandes ne sont pas disponibles tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page) pour modifier les délégations, puis remettez-le en service.",
    'message en service',
  );
  c.verifier(await p.isDisabled('#delegations_activerCAS'), 'pas de creation');
  c.verifier(await ligneDe(p, o.delegationSemee).locator('td.Tableau_actif input').isDisabled(), 'pas d activation');
  c.verifier(await p.isDisabled('#delegations_mode_ML_Administratif'), 'pas de choix du mode');
  await ouvrirPanneau(c, o.delegationSemee);
  c.verifier(await p.isDisabled('#delegations_supprimer'), 'pas de suppression');
  c.egal(
    await c.texte('#panneauCAS .PanneauDelegation_EnService'),
    'Ces paramètres ne peuvent pas être modifiés tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page), puis remettez-le en service une fois enregistrés.',
    'message du panneau',
  );
  c.verifier(await p.isDisabled('#cas_urlServeur'), 'serveur non modifiable');
  c.verifier(await p.isDisabled('#casBoutons_valider'), 'pas de validation');
  await c.capture('delegations-en-service');
});

// The SAML and WS-Federation delegations through the delegations page: each
// created in its panel, its identity provider's metadata address found
// unreachable then read (the claims it offers become the attribute
// choices), its settings saved and read back, renamed; the WS-Federation
// one given to the administrative mode and switched on; the controller's
// two configurations downloaded through the panels' links; both removed.
// A set saved that the controller cannot use (its provider unreachable, no
// claim for the identifier) is said so at once; a name left empty is said
// in the console's words; a CAS delegation on a controller without a
// public address for CAS shows no address built from nothing.
// Arguments: those of commun.js, and --metadataSaml, --metadataWsFed (the
// providers' metadata over https), --injoignable (an https address nobody
// answers).
'use strict';
const fs = require('fs');
const {executer} = require('./commun.js');

// The row of the delegation named ANom in the page's list.
function ligneDelegation(p, ANom) {
  return p.locator('#delegations_liste tbody tr', {hasText: ANom});
}

async function attendreLigne(c, ANom, APresente = true) {
  const l = ligneDelegation(c.page, ANom);
  return l
    .first()
    .waitFor({state: APresente ? 'visible' : 'detached', timeout: 15000})
    .then(
      () => true,
      () => false,
    );
}

// The panel of the delegation named ANom, opened from the list.
async function ouvrirPanneau(c, ANom, ARacine) {
  await ligneDelegation(c.page, ANom).first().click();
  await c.page.click('#delegations_editer');
  await c.page.waitForSelector(ARacine, {timeout: 15000});
}

// Types AUrl as the provider's address and waits for the state the panel
// ends with (its data-statut).
async function saisirAdresse(c, APrefixe, AUrl, AStatut) {
  const p = c.page;
  await p.fill('#' + APrefixe + '_urlServeur', AUrl);
  await p.press('#' + APrefixe + '_urlServeur', 'Tab');
  return p
    .waitForFunction(
      ([s, v]) => {
        const e = document.querySelector(s);
        return e && e.dataset.statut === v;
      },
      ['#' + APrefixe + '_etatContact', AStatut],
      {timeout: 30000},
    )
    .then(
      () => true,
      () => false,
    );
}

// The configuration the panel's link downloads, as text.
async function telecharger(c, APrefixe) {
  const [fichier] = await Promise.all([c.page.waitForEvent('download'), c.page.click('#' + APrefixe + '_telecharger')]);
  const chemin = await fichier.path();
  return {nom: fichier.suggestedFilename(), texte: chemin ? fs.readFileSync(chemin, 'utf8') : ''};
}

// The state of the stored address, once the controller answered for it.  A
// panel opened while the controller still fetches the address shows that
// state and no other: it is opened again until the fetch ended.
async function etatAdresseStockee(c, ANom, ARacine, APrefixe) {
  const selecteur = '#' + APrefixe + '_etatContact';
  for (let essai = 1; ; essai++) {
    const statut = await c.page
      .waitForFunction(
        (s) => {
          const e = document.querySelector(s);
          return e && e.dataset.statut;
        },
        selecteur,
        {timeout: 15000},
      )
      .then(
        (h) => h.jsonValue(),
        () => '',
      );
    if (statut !== 'Scs_EnCours' || essai === 30) return statut;
    await c.page.click('#' + APrefixe + 'Boutons_annuler');
    await c.page.waitForTimeout(1000);
    await ouvrirPanneau(c, ANom, ARacine);
  }
}

async function valider(c, APrefixe) {
  await c.page.click('#' + APrefixe + 'Boutons_valider');
}

// Addresses the controller refuses, and why.
const CAdressesRefusees = [
  ['http://127.0.0.1:2/metadata.xml', "L'URL doit commencer par https://"],
  ['https://', "L'adresse « https:// » n'est pas complète : le nom du serveur doit suivre https://."],
];

// Each refused address typed, then the panel saved at once: the address's
// check and the save are both refused (HTTP 500), and one window says why,
// which closes and leaves none behind.
async function adressesRefusees(c, APrefixe, AService) {
  const p = c.page;
  let refus = 0;
  const compter = (r) => {
    if (r.status() === 500 && r.url().endsWith('/' + AService)) refus++;
  };
  p.on('response', compter);
  for (const [adresse, message] of CAdressesRefusees) {
    const attendus = refus + 2;
    for (let i = 0; i < 2; i++) {
      c.declarerFaute(new RegExp('^statut-requete 500 .*/' + AService + '$'));
      c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
    }
    await p.fill('#' + APrefixe + '_urlServeur', adresse);
    await valider(c, APrefixe);
    c.verifier(await c.attendreTexte('.FenetreErreur', message), APrefixe + ' ' + adresse + ' refusée');
    // Both answers in, each had its chance to open a window.
    for (let i = 0; i < 150 && refus < attendus; i++) await p.waitForTimeout(100);
    c.egal(refus, attendus, APrefixe + ' ' + adresse + ' : vérification et enregistrement refusés');
    c.egal(await p.locator('.FenetreErreur').count(), 1, APrefixe + ' ' + adresse + ' : une seule fenêtre');
    c.egal(await p.locator('.FenetreErreur .Cadre_Corps > p').count(), 1, APrefixe + ' ' + adresse + ' : dit une fois');
    await p.click('#fenetre_fermer');
    c.egal(await p.locator('.FenetreErreur').count(), 0, APrefixe + ' ' + adresse + ' : fenêtre fermée');
  }
  p.off('response', compter);
}

async function supprimer(c, ANom) {
  await ligneDelegation(c.page, ANom).first().click();
  await c.page.click('#delegations_supprimer');
  await c.page.click('#fenetre_valider');
  return attendreLigne(c, ANom, false);
}

executer(async (c, o) => {
  const p = c.page;
  await p.click('#onglet_delegations');
  await p.waitForSelector('#delegations_activerSaml', {timeout: 30000});
  // What the page sends to create a set.
  const creations = [];
  p.on('request', (r) => {
    if (/#CreerParametres(CAS|Saml|WsFed)"/.test(r.headers()['content-type'] || '')) creations.push(r.url());
  });

  // CAS has no public address on this controller: nothing built from it is
  // shown as an address.
  await p.click('#delegations_activerCAS');
  await p.waitForSelector('#panneauCAS', {timeout: 15000});
  c.verifier((await c.texte('#cas_urlClient')).startsWith('non définie'), 'adresse du contrôleur pour CAS : ' + (await c.texte('#cas_urlClient')));
  c.verifier(!(await p.$('#cas_url_accesDirect')), "pas d'adresse d'accès direct sans adresse publique");
  // No name: said under the field in the console's words, nothing sent;
  // typing a name takes the line away.
  await p.click('#casBoutons_valider');
  c.egal(await c.texte('#cas_nom_erreur'), 'Donnez un nom à la délégation.', 'nom obligatoire dit');
  c.egal(await p.$eval('#cas_nom', (e) => e.validationMessage), 'Ce champ est obligatoire.', 'le navigateur le dit en français');
  await c.capture('delegations-cas-sans-nom');
  await p.fill('#cas_nom', 'ENT');
  c.verifier(!(await p.$('#cas_nom_erreur')), 'la ligne partie à la saisie');
  await p.click('#casBoutons_annuler');
  c.egal(creations.length, 0, 'rien créé sans nom');

  // SAML: created with the provider's address, unreachable first.
  await p.click('#delegations_activerSaml');
  await p.waitForSelector('#panneauSaml', {timeout: 15000});
  c.egal(await c.texte('#panneauSaml .Cadre_Titre'), "Délégation de l'authentification à un serveur SAML", 'titre SAML');
  c.egal(await c.texte('label[for="saml_urlServeur"]'), 'URL du serveur SAML', 'libelle adresse SAML');
  c.verifier(
    (await c.texte('label[for="saml_accesDirect"]')).endsWith(', sans interroger le serveur SAML'),
    'acces direct SAML : ' + (await c.texte('label[for="saml_accesDirect"]')),
  );
  await p.fill('#saml_nom', 'SAML lycée');
  c.verifier(await saisirAdresse(c, 'saml', o.injoignable, 'Scs_Erreur'), 'serveur SAML injoignable');
  c.egal(await c.texte('#saml_etatContact'), 'Impossible de contacter le serveur SAML', 'message SAML injoignable');
  await c.capture('delegations-saml-injoignable');
  // A plain http address: the controller's refusal, said in a window.
  c.declarerFaute(/^statut-requete 500 .*\/GestionSaml$/);
  c.declarerFaute(/^erreur-console Failed to load resource: the server responded with a status of 500/);
  await p.fill('#saml_urlServeur', 'http://127.0.0.1:1/metadata.xml');
  await p.press('#saml_urlServeur', 'Tab');
  c.verifier(await c.attendreTexte('.FenetreErreur', "L'URL doit commencer par https://"), 'adresse http refusee');
  await p.click('#fenetre_fermer');
  c.egal(await c.texte('#saml_etatContact'), '', 'pas d\'etat pour une adresse refusee');
  await adressesRefusees(c, 'saml', 'GestionSaml');
  c.verifier(await saisirAdresse(c, 'saml', o.metadataSaml, 'Scs_Contacte'), 'serveur SAML contacte');
  const claimsSaml = await p.$$eval('#saml_claims option', (l) => l.map((e) => e.value));
  c.verifier(claimsSaml.length > 0, 'revendications SAML proposees : ' + claimsSaml.join(' '));
  const identifiantSaml = claimsSaml[0] || 'uid';
  await p.fill('#saml_identifiantUnique', identifiantSaml);
  await p.check('#saml_accesDirect');
  await p.check('#saml_modeDirect_1');
  // A new SAML delegation gets its address once saved.
  c.verifier(!(await p.isVisible('#saml_urlPublique')), 'pas encore d\'adresse publique SAML');
  await c.capture('delegations-saml-creation');
  await valider(c, 'saml');
  c.verifier(await attendreLigne(c, 'SAML lycée'), 'delegation SAML listee');

  // Read back, then renamed.
  await ouvrirPanneau(c, 'SAML lycée', '#panneauSaml');
  c.egal(await p.inputValue('#saml_nom'), 'SAML lycée', 'nom SAML relu');
  c.egal(await p.inputValue('#saml_urlServeur'), o.metadataSaml, 'adresse SAML relue');
  c.egal(await p.inputValue('#saml_identifiantUnique'), identifiantSaml, 'identifiant SAML relu');
  c.verifier(await p.isChecked('#saml_accesDirect'), 'acces direct SAML relu');
  c.verifier(await p.isChecked('#saml_modeDirect_1'), 'seulement sans reponse SAML relu');
  c.verifier(!(await p.isChecked('#saml_modeDirect_0')), 'pas tout le temps SAML');
  const etatSaml = await etatAdresseStockee(c, 'SAML lycée', '#panneauSaml', 'saml');
  c.verifier(etatSaml !== '' && etatSaml !== 'Scs_Erreur', 'etat du serveur SAML : ' + etatSaml);
  c.egal(await c.texte('#saml_etatContact'), '', 'serveur SAML sans erreur');
  const publiqueSaml = await p.inputValue('#saml_urlPublique');
  c.verifier(publiqueSaml.startsWith('https://'), 'adresse publique SAML : ' + publiqueSaml);
  await c.capture('delegations-saml-relue');

  // The controller's SAML configuration, which names this delegation's
  // address.
  const saml = await telecharger(c, 'saml');
  c.egal(saml.nom, 'configurationSaml.xml', 'nom de la configuration SAML');
  c.verifier(saml.texte.includes('EntityDescriptor') && saml.texte.includes('SPSSODescriptor'), 'metadata SAML');
  c.verifier(saml.texte.includes(publiqueSaml), 'la configuration SAML nomme ' + publiqueSaml);

  await p.fill('#saml_nom', 'SAML lycée renommée');
  await valider(c, 'saml');
  c.verifier(await attendreLigne(c, 'SAML lycée renommée'), 'delegation SAML renommee');

  // WS-Federation: the claims of the provider become the attributes'
  // choices.
  await p.click('#delegations_activerWsFed');
  await p.waitForSelector('#panneauWsFed', {timeout: 15000});
  c.egal(await c.texte('label[for="wsfed_urlServeur"]'), 'URL du serveur WS-Federation', 'libelle adresse WS-Federation');
  c.egal(await c.texte('#panneauWsFed .Cadre_Titre'), "Délégation de l'authentification à un serveur WS-Federation", 'titre WS-Federation');
  await p.fill('#wsfed_nom', 'ADFS lycée');
  await adressesRefusees(c, 'wsfed', 'GestionWsFed');
  c.verifier(await saisirAdresse(c, 'wsfed', o.injoignable, 'Scs_Erreur'), 'serveur WS-Federation injoignable');
  c.egal(
    await c.texte('#wsfed_etatContact'),
    'Impossible de contacter le serveur WS-Federation',
    'message WS-Federation injoignable',
  );
  c.verifier(await saisirAdresse(c, 'wsfed', o.metadataWsFed, 'Scs_Contacte'), 'serveur WS-Federation contacte');
  const claimsWsFed = await p.$$eval('#wsfed_attribut_Auwf_IdentifiantUnique option', (l) =>
    l.map((e) => e.value).filter((v) => v),
  );
  c.verifier(claimsWsFed.length > 0, 'revendications WS-Federation proposees : ' + claimsWsFed.join(' '));
  const upn = claimsWsFed[0] || '';
  c.egal(
    await c.texte('#wsfed_attribut_Auwf_IdentifiantUnique option[value=""]'),
    'Ne pas lire cet attribut',
    'choix de ne pas lire',
  );
  await p.selectOption('#wsfed_attribut_Auwf_IdentifiantUnique', upn);
  await p.selectOption('#wsfed_attribut_Auwf_Groupe', upn);
  await p.check('#wsfed_rechercheParIdentite');
  await p.fill('#wsfed_groupes_Pu_PersonnelsAdministratifs', 'secretariat;direction');
  await p.fill('#wsfed_groupes_Pu_PersonnelsTechniques', 'agents');
  await p.check('#wsfed_accesDirect');
  const publiqueWsFed = await p.inputValue('#wsfed_urlPublique');
  c.verifier(publiqueWsFed.startsWith('https://'), 'adresse publique WS-Federation : ' + publiqueWsFed);
  // A set not saved yet has no configuration to download: the page says
  // when it will.
  c.verifier(!(await p.$('#wsfed_telecharger')), 'pas de téléchargement avant enregistrement');
  c.egal(await c.texte('#wsfed_telechargement'),
    'La configuration à communiquer au serveur pourra être téléchargée une fois cette délégation enregistrée, puis choisie pour un mode de connexion.',
    'téléchargement après enregistrement');
  await c.capture('delegations-wsfed-creation');
  await valider(c, 'wsfed');
  c.verifier(await attendreLigne(c, 'ADFS lycée'), 'delegation WS-Federation listee');

  await ouvrirPanneau(c, 'ADFS lycée', '#panneauWsFed');
  c.egal(await p.inputValue('#wsfed_nom'), 'ADFS lycée', 'nom WS-Federation relu');
  c.egal(await p.inputValue('#wsfed_urlServeur'), o.metadataWsFed, 'adresse WS-Federation relue');
  c.egal(await p.inputValue('#wsfed_attribut_Auwf_IdentifiantUnique'), upn, 'identifiant WS-Federation relu');
  c.egal(await p.inputValue('#wsfed_attribut_Auwf_Groupe'), upn, 'groupe WS-Federation relu');
  c.egal(await p.inputValue('#wsfed_attribut_Auwf_Nom'), '', 'nom non lu');
  c.verifier(await p.isChecked('#wsfed_rechercheParIdentite'), 'recherche par identite relue');
  c.egal(
    await p.inputValue('#wsfed_groupes_Pu_PersonnelsAdministratifs'),
    'direction;secretariat',
    'groupes du secretariat relus',
  );
  c.egal(await p.inputValue('#wsfed_groupes_Pu_PersonnelsTechniques'), 'agents', 'groupes des appariteurs relus');
  c.verifier(await p.isChecked('#wsfed_accesDirect'), 'acces direct WS-Federation relu');
  c.verifier(await p.isChecked('#wsfed_modeDirect_0'), 'tout le temps par defaut');
  // Saved but given to no login mode, the controller has no configuration
  // to give: its reason, no link that would save an error page.
  c.verifier(await c.attendreTexte('#wsfed_telechargement', 'Téléchargement impossible'), 'téléchargement impossible dit');
  c.verifier(!(await p.$('#wsfed_telecharger')), 'pas de lien vers une page d’erreur');
  c.verifier((await c.texte('#wsfed_telechargement')).includes('mode de connexion'), 'la raison : ' + (await c.texte('#wsfed_telechargement')));
  await c.capture('delegations-wsfed-relue');

  // An attribute no longer read, renamed.
  await p.selectOption('#wsfed_attribut_Auwf_Groupe', '');
  await p.fill('#wsfed_nom', 'ADFS lycée renommée');
  await valider(c, 'wsfed');
  c.verifier(await attendreLigne(c, 'ADFS lycée renommée'), 'delegation WS-Federation renommee');
  await ouvrirPanneau(c, 'ADFS lycée renommée', '#panneauWsFed');
  c.egal(await p.inputValue('#wsfed_attribut_Auwf_Groupe'), '', 'groupe plus lu');
  c.egal(await p.inputValue('#wsfed_attribut_Auwf_IdentifiantUnique'), upn, 'identifiant garde');
  await p.click('#wsfedBoutons_annuler');

  // Given to the administrative mode and switched on, the WS-Federation
  // delegation serves its configuration once the controller is in service;
  // its panel then offers nothing to change.
  await p.selectOption('#delegations_mode_ML_Administratif', 'DA_WsFed');
  const actif = ligneDelegation(p, 'ADFS lycée renommée').first().locator('td.Tableau_actif input[type=checkbox]');
  if (!(await actif.isChecked())) await actif.check();
  await p.waitForLoadState('networkidle', {timeout: 5000}).catch(() => {});
  await c.capture('delegations-saml-wsfed-liste');
  await p.click('#entete_mettreEnService');
  c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur en service'), 'en service');
  await ouvrirPanneau(c, 'ADFS lycée renommée', '#panneauWsFed');
  c.verifier(await p.isDisabled('#wsfed_nom'), 'rien a changer en service');
  c.verifier(await p.isDisabled('#wsfedBoutons_valider'), 'pas de validation en service');
  c.egal(
    await c.texte('#panneauWsFed .PanneauDelegation_EnService'),
    'Ces paramètres ne peuvent pas être modifiés tant que le contrôleur est en service : désactivez-le (« Désactiver le contrôleur », en haut de la page), puis remettez-le en service une fois enregistrés.',
    'message en service',
  );
  // The link once the controller gives the configuration.
  for (let i = 0; i < 10 && !(await p.waitForSelector('#wsfed_telecharger', {timeout: 2000}).then(() => true, () => false)); i++) {
    await p.click('#wsfedBoutons_annuler');
    await ouvrirPanneau(c, 'ADFS lycée renommée', '#panneauWsFed');
  }
  await c.capture('delegations-wsfed-en-service');
  const wsFed = await telecharger(c, 'wsfed');
  c.egal(wsFed.nom, 'configurationWsFed.xml', 'nom de la configuration WS-Federation');
  c.verifier(wsFed.texte.includes('EntityDescriptor') && wsFed.texte.includes('fed:ApplicationServiceType'),
    'metadata WS-Federation : ' + wsFed.texte.slice(0, 200));
  c.verifier(wsFed.texte.includes(publiqueWsFed), 'la configuration WS-Federation nomme ' + publiqueWsFed);
  // The claim chosen for the identifier is the one the controller asks for.
  c.verifier(wsFed.texte.includes('ClaimType') && wsFed.texte.includes(upn), 'la configuration demande ' + upn);
  await p.click('#wsfedBoutons_annuler');
  await p.click('#entete_desactiver');
  await p.click('#fenetre_valider');
  c.verifier(await c.attendreTexte('#entete_etat', 'Contrôleur arrêté'), 'arrete');

  // Saved but unusable, said at once with why: a SAML provider that does
  // not answer (the save itself asks it), a WS-Federation one whose claims
  // are read but none chosen for the identifier.
  const fenetre = async (ATexte) => {
    const vue = await c.attendreTexte('.FenetreMessage_Voile:last-child', ATexte, 60000);
    const texte = vue ? await c.texte('.FenetreMessage_Voile:last-child') : '';
    return {vue, texte};
  };
  await p.click('#delegations_activerSaml');
  await p.waitForSelector('#panneauSaml', {timeout: 15000});
  await p.fill('#saml_nom', 'SAML injoignable');
  await p.fill('#saml_urlServeur', o.injoignable);
  await valider(c, 'saml');
  let dit = await fenetre("La délégation « SAML injoignable » est enregistrée, mais le contrôleur ne pourra pas s'en servir");
  c.verifier(dit.vue && dit.texte.includes("le serveur SAML n'a pas donné sa configuration à l'adresse " + o.injoignable),
             'SAML inutilisable dit : ' + dit.texte);
  await c.capture('delegations-saml-inutilisable');
  await p.click('#fenetre_fermer');
  c.verifier(await attendreLigne(c, 'SAML injoignable'), 'enregistrée quand même');
  await p.click('#delegations_activerWsFed');
  await p.waitForSelector('#panneauWsFed', {timeout: 15000});
  await p.fill('#wsfed_nom', 'ADFS sans identifiant');
  c.verifier(await saisirAdresse(c, 'wsfed', o.metadataWsFed, 'Scs_Contacte'), 'serveur WS-Federation contacte');
  await valider(c, 'wsfed');
  dit = await fenetre("La délégation « ADFS sans identifiant » est enregistrée, mais le contrôleur ne pourra pas s'en servir");
  c.verifier(dit.vue && dit.texte.includes("aucune revendication n'est choisie pour « Identifiant unique »"), 'identifiant manquant dit : ' + dit.texte);
  c.verifier(!dit.texte.includes("n'a pas donné sa configuration"), 'serveur joint : pas dit injoignable');
  await p.click('#fenetre_fermer');
  c.verifier(await supprimer(c, 'ADFS sans identifiant'), 'WS-Federation sans identifiant supprimée');
  c.verifier(await supprimer(c, 'SAML injoignable'), 'SAML injoignable supprimée');

  // Both removed.
  await p.selectOption('#delegations_mode_ML_Administratif', 'Aucune');
  c.verifier(await supprimer(c, 'ADFS lycée renommée'), 'delegation WS-Federation supprimee');
  c.verifier(await supprimer(c, 'SAML lycée renommée'), 'delegation SAML supprimee');
  await c.capture('delegations-saml-wsfed-supprimees');
});

// A real OAuth2 token endpoint for the tests, on 127.0.0.1 over https:
//   node fournisseur-oidc.mjs <config.json>
// config: {port, cle, certificat, client_id, client_secret, duree_jeton}
// Once listening it mints a refresh token for the account "jean" through the
// provider's own model classes and prints "PRET <port> <refresh token>".
// Every request to the token endpoint is counted in <config>.requetes; its
// introspection endpoint is /token/introspection.
import fs from 'node:fs';
import https from 'node:https';
import Provider from 'oidc-provider';

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const fichierRequetes = process.argv[2] + '.requetes';
fs.writeFileSync(fichierRequetes, '0');
let requetes = 0;

const emetteur = `https://127.0.0.1:${config.port}`;
const fournisseur = new Provider(emetteur, {
  clients: [{
    client_id: config.client_id,
    client_secret: config.client_secret,
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    redirect_uris: ['https://127.0.0.1/retour'],
    token_endpoint_auth_method: 'client_secret_post',
  }],
  findAccount: async (ctx, id) => ({ accountId: id, claims: async () => ({ sub: id }) }),
  scopes: ['openid', 'offline_access'],
  rotateRefreshToken: true,
  ttl: { AccessToken: config.duree_jeton, RefreshToken: 86400, Grant: 86400 },
  // Introspection lets the test SMTP server check the access tokens the
  // provider issued (the client's own credentials authenticate it).
  features: { devInteractions: { enabled: false }, introspection: { enabled: true } },
});
// The reasons of refusals, for the test's log.
fournisseur.on('grant.error', (ctx, erreur) => console.error('grant.error', erreur.message, erreur.error_detail || ''));
fournisseur.use(async (ctx, suite) => {
  if (ctx.path === '/token') fs.writeFileSync(fichierRequetes, String(++requetes));
  await suite();
});

const serveur = https.createServer(
  { key: fs.readFileSync(config.cle), cert: fs.readFileSync(config.certificat) },
  fournisseur.callback(),
);
serveur.listen(config.port, '127.0.0.1', async () => {
  const client = await fournisseur.Client.find(config.client_id);
  const grant = new fournisseur.Grant({ accountId: 'jean', clientId: config.client_id });
  grant.addOIDCScope('openid offline_access');
  const grantId = await grant.save();
  const jeton = new fournisseur.RefreshToken({
    client,
    accountId: 'jean',
    grantId,
    scope: 'openid offline_access',
    gty: 'authorization_code',
  });
  const valeur = await jeton.save();
  console.log(`PRET ${config.port} ${valeur}`);
});

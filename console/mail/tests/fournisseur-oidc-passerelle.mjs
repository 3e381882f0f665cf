// oidc-provider on 127.0.0.1 over https whose authorisation step needs no
// person: the interaction page logs "jean" in and grants what was asked, so
// that the browser of the gateway's fake can follow the redirects to the
// gateway's "/callback".
//   node fournisseur-oidc-passerelle.mjs <config.json>
// config: {port, cle, certificat, oidc (the package's lib/index.js),
//          client_id, client_secret, redirect_uri}
import fs from 'node:fs';
import https from 'node:https';
import { pathToFileURL } from 'node:url';

const config = JSON.parse(fs.readFileSync(process.argv[2], 'utf8'));
const { default: Provider } = await import(pathToFileURL(config.oidc).href);

const fournisseur = new Provider(`https://127.0.0.1:${config.port}`, {
  clients: [{
    client_id: config.client_id,
    client_secret: config.client_secret,
    grant_types: ['authorization_code', 'refresh_token'],
    response_types: ['code'],
    redirect_uris: [config.redirect_uri],
    token_endpoint_auth_method: 'client_secret_post',
  }],
  findAccount: async (ctx, id) => ({ accountId: id, claims: async () => ({ sub: id }) }),
  scopes: ['openid', 'offline_access', 'smtp'],
  pkce: { required: () => true },
  issueRefreshToken: async () => true,
  interactions: { url: (ctx, interaction) => `/interaction/${interaction.uid}` },
  features: { devInteractions: { enabled: false } },
  cookies: { keys: ['cle-essai'] },
});
fournisseur.on('grant.error', (ctx, erreur) => console.error('grant.error', erreur.message, erreur.error_detail || ''));
fournisseur.on('authorization.error', (ctx, erreur) => console.error('authorization.error', erreur.message, erreur.error_description || ''));
fournisseur.use(async (ctx, suite) => {
  if (!ctx.path.startsWith('/interaction/')) return suite();
  const details = await fournisseur.interactionDetails(ctx.req, ctx.res);
  const grant = new fournisseur.Grant({ accountId: 'jean', clientId: details.params.client_id });
  grant.addOIDCScope(String(details.params.scope || 'openid'));
  const grantId = await grant.save();
  ctx.respond = false;
  await fournisseur.interactionFinished(ctx.req, ctx.res,
    { login: { accountId: 'jean' }, consent: { grantId } }, { mergeWithLastSubmission: false });
});

https.createServer({ key: fs.readFileSync(config.cle), cert: fs.readFileSync(config.certificat) },
  fournisseur.callback()).listen(config.port, '127.0.0.1', () => console.log(`PRET ${config.port}`));

// Debian's Chromium (driven by playwright-core: no browser is downloaded)
// for a page of a site on the loopback.  Given the test's authority, the
// site's certificate is checked against it and the address by Node first;
// Chromium, which reads no authority file of its own, is then told to
// accept that one certificate (by its key's hash).  Without an authority
// nothing is checked.
'use strict';
const crypto = require('crypto');
const fs = require('fs');
const tls = require('tls');
const { chromium } = require('playwright-core');

// The SHA-256 (base64) of the site's public key, once its certificate is
// found valid for the address under the authority.
function empreinteVerifiee(url, autorite) {
  return new Promise((resolu, rejete) => {
    const hote = url.hostname.replace(/^\[|\]$/g, '');
    const options = { host: hote, port: Number(url.port || 443), ca: fs.readFileSync(autorite) };
    if (!/^[0-9.:]+$/.test(hote)) options.servername = hote;
    const s = tls.connect(options, () => {
      const cle = new crypto.X509Certificate(s.getPeerCertificate().raw).publicKey.export({ type: 'spki', format: 'der' });
      s.end();
      resolu(crypto.createHash('sha256').update(cle).digest('base64'));
    });
    s.on('error', rejete);
  });
}

// The browser, launched headless, for the page at adresse.
async function lancerChromium(adresse, autorite) {
  const url = new URL(adresse);
  if (!['127.0.0.1', 'localhost', '[::1]'].includes(url.hostname)) throw new Error('loopback only: ' + adresse);
  const executable = process.env.QUORLIN_CHROMIUM || '/usr/bin/chromium';
  if (!fs.existsSync(executable)) throw new Error(executable + ' is missing: install the Debian package chromium');
  const args = autorite ? ['--ignore-certificate-errors-spki-list=' + (await empreinteVerifiee(url, autorite))] : [];
  return chromium.launch({ executablePath: executable, headless: true, args });
}

module.exports = { lancerChromium };

// Loads the page's deferred script groups once the page has loaded: the
// groups one after the other, in the order they were added, and the URLs of a
// group in order.  A URL loaded for an earlier group (a bundle shared by two
// groups) is not loaded again.
var groupes = [];
var parNom = Object.create(null);
var urlsChargees = Object.create(null);
var pageChargee = document.readyState === 'complete';
var enCours = false;

function chargerUrl(url, suite) {
  if (urlsChargees[url]) {
    suite(true);
    return;
  }
  var s = document.createElement('script');
  s.src = url;
  s.async = false;
  s.onload = function () {
    urlsChargees[url] = true;
    suite(true);
  };
  s.onerror = function () {
    suite(false);
  };
  document.head.appendChild(s);
}

function terminer(groupe, reussi) {
  groupe.etat = reussi ? 'charge' : 'echec';
  var attentes = groupe.attentes;
  groupe.attentes = [];
  for (var i = 0; i < attentes.length; i++) attentes[i](reussi);
}

function suivant() {
  if (enCours || !pageChargee) return;
  for (var i = 0; i < groupes.length; i++) {
    var g = groupes[i];
    if (g.etat !== 'attente') continue;
    enCours = true;
    g.etat = 'encours';
    var k = 0;
    var etape = function (reussi) {
      if (!reussi || k === g.urls.length) {
        enCours = false;
        terminer(g, reussi);
        suivant();
        return;
      }
      chargerUrl(g.urls[k++], etape);
    };
    etape(true);
    return;
  }
}

var deferLoadingScript = {
  // Adds the group ANom, whose scripts are the URLs AUrls.
  add: function (ANom, AUrls) {
    var nom = String(ANom).toLowerCase();
    if (parNom[nom]) return;
    var g = { nom: nom, urls: (AUrls || []).slice(), etat: 'attente', attentes: [] };
    parNom[nom] = g;
    groupes.push(g);
    suivant();
  },
  // Calls AFonction(reussi) once the group is loaded (at once when it is, or
  // when the page declares no such group).
  surGroupeCharge: function (ANom, AFonction) {
    var g = parNom[String(ANom).toLowerCase()];
    if (!g) AFonction(true);
    else if (g.etat === 'charge' || g.etat === 'echec') AFonction(g.etat === 'charge');
    else g.attentes.push(AFonction);
  },
  estCharge: function (ANom) {
    var g = parNom[String(ANom).toLowerCase()];
    return !g || g.etat === 'charge';
  }
};

if (!pageChargee)
  window.addEventListener('load', function () {
    pageChargee = true;
    suivant();
  });

exports.deferLoadingScript = deferLoadingScript;

/*[NO_MODULE]*/
// The console's namespace, loaded first: the registry of the page's script
// modules and what the page knows of its space.  The server appends the
// lines that set QL.estDebug and QL.estMobile.
//
// Every script is registered by QL.fModule({f, fn}) and runs once, the first
// time it is required; require('Name'), require('Name.js') and
// require('folder/Name.js') all find the script "folder/name.js" (names are
// compared without regard to case, "\" and "/" alike).  A style sheet
// required by a script is loaded by the page itself: requiring one gives an
// empty object.
var QL = (function () {
  'use strict';
  var inscrits = Object.create(null); // name -> {f, fn, module}
  var resolus = Object.create(null); // asked name -> registered name

  function normaliser(nom) {
    var n = String(nom).replace(/\\/g, '/').toLowerCase();
    while (n.indexOf('./') === 0) n = n.substring(2);
    return n;
  }

  function extension(nom) {
    var m = /\.([a-z0-9]+)$/.exec(nom.substring(nom.lastIndexOf('/') + 1));
    return m ? m[1] : '';
  }

  function trouver(nom) {
    var n = normaliser(nom);
    if (resolus[n] !== undefined && inscrits[resolus[n]]) return inscrits[resolus[n]];
    var candidats = extension(n) === 'js' ? [n] : [n + '.js', n];
    for (var i = 0; i < candidats.length; i++) {
      var c = candidats[i];
      if (inscrits[c]) {
        resolus[n] = c;
        return inscrits[c];
      }
    }
    // Registered under a longer path (developer mode registers full paths).
    for (var cle in inscrits) {
      for (var j = 0; j < candidats.length; j++) {
        var suffixe = '/' + candidats[j];
        if (cle.length > suffixe.length && cle.substring(cle.length - suffixe.length) === suffixe) {
          resolus[n] = cle;
          return inscrits[cle];
        }
      }
    }
    return null;
  }

  function require(nom) {
    var e = trouver(nom);
    if (!e) {
      var ext = extension(normaliser(nom));
      if (ext !== '' && ext !== 'js') return {};
      throw new Error('Module introuvable : ' + nom);
    }
    if (!e.module) {
      // Set before the call: a cycle sees the exports made so far.
      e.module = { exports: {}, id: e.fn };
      try {
        e.f.call(e.module.exports, e.module.exports, require, e.module, window);
      } catch (x) {
        e.module = null;
        throw x;
      }
    }
    return e.module.exports;
  }

  function fModule(d) {
    if (!d || typeof d.f !== 'function' || !d.fn) throw new Error('Module invalide');
    var n = normaliser(d.fn);
    inscrits[n] = { f: d.f, fn: n, module: null };
    resolus = Object.create(null);
  }
  fModule.require = require;
  fModule.estInscrit = function (nom) {
    return trouver(nom) !== null;
  };

  return { fModule: fModule, require: require, estDebug: false, estMobile: false };
})();

// The page's own scripts require modules by name.
function require(nom) {
  return QL.require(nom);
}

// A broken expectation: stops in the debugger's console (the server strips
// these calls from production scripts).
function assert(condition, message) {
  if (!condition) console.assert(false, message === undefined ? 'assert' : message);
}

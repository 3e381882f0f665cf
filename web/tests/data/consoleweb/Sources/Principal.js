// The console's entry point.
require('Outils/Liste.js');
require('Style.css');
require('Rapport'); /*ql-import groupe=Rapports, defer, espaces=!mobiles*/
require.ressource('Images/logo.png');
require('traductions.js');

var liste = new Liste();
assert(liste, 'une liste');
/*[IF DEBUG]*/ console.log('debug'); /*[ENDIF DEBUG]*/
module.exports = function () {
  return liste.taille() + 1;
};

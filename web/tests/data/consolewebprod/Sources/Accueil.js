require('Theme.css');
require('traductions.js');
require('Agenda'); /*ql-import groupe=agenda, defer, espaces=!mobiles*/
require('Carnet'); /*ql-import groupe=carnet, defer, espaces=!mobiles*/
require.ressource('Images/fond.png');
exports.accueil = 'é';

require('Commun.js');
exports.carnet = 2;

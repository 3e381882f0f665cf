require('Commun.js');
exports.agenda = 1;

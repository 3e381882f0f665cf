require('Outils/Liste.js');
exports.rapport = `total:
${1 + 2}`;

exports.commun = 3;

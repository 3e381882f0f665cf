// The limits of a password and of a login input, as the server defines them
// (the region is written by the server's generator).

/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
const C_TailleMaxMotDePasse = 32;
const C_TailleMinLogin = 2;
const C_TailleMaxLogin = 128;
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=1638249173 ««««««««««*/

export {C_TailleMaxMotDePasse, C_TailleMinLogin, C_TailleMaxLogin};

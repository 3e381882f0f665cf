// Whether a mail address has the form the server accepts.
/*»»»»»»»»»» PARTIE PROTÉGÉE A NE PAS MODIFIER ! ««««««««««*/
const cRregExEmail = '^([^\\s@\\.]+\\.)*[^\\s@\\.]+@([^\\s@\\.]+\\.)+[^\\s@\\.]+$';
/*»»»»»»»»»» FIN PARTIE PROTÉGÉE | CRC=406933749 ««««««««««*/

const CExpressionEmail = new RegExp(cRregExEmail);

function estEmailValide(AAdresse: string): boolean {
  return CExpressionEmail.test(AAdresse);
}

export {estEmailValide};

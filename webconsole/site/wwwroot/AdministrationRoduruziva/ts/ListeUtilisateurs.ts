// The users of the controller as the user management service gives them,
// and what the list decides from them alone: a user's status, the functions
// a status change leaves him, and who of a selection can receive a mail.

import {ClientSoap, lireBooleen, lireEntier, lireListe, lireStructure, lireTexte} from 'ClientSoap';
import {TypeFonctionUtilisateur} from 'TypeFonctionUtilisateur';
import {estEmailValide} from 'UtilitaireEmail';

// A user, never with his password: only the server's mask of it.
interface TypeUtilisateur {
  ident: number;
  login: string;
  nom: string;
  prenom: string;
  civilite: string;
  adminPotentiel: boolean;
  superAdministrateur: boolean;
  identiteModifiable: boolean;
  supprimable: boolean;
  masqueMotDePasse: string;
  motDePasseTemporaire: boolean;
  motDePassePersonnalise: boolean;
  email: string;
  indicatifTelFixe: string;
  telFixe: string;
  indicatifTelPortable: string;
  telPortable: string;
  accesConsole: boolean;
  fonctions: TypeFonctionUtilisateur[];
  estConnecte: boolean;
  desactive: boolean;
}

// What a user is in the list's status column.
enum TypeStatutUtilisateur {
  Utilisateur = 'Utilisateur',
  AdminBase = 'AdminBase',
  SuperAdministrateur = 'SuperAdministrateur',
}

const CFonctions = Object.keys(TypeFonctionUtilisateur).map(
  (k) => TypeFonctionUtilisateur[k as keyof typeof TypeFonctionUtilisateur],
);

function lireUtilisateur(AIdent: number, AElement: Element): TypeUtilisateur {
  const m = lireStructure(AElement);
  return {
    ident: AIdent,
    login: lireTexte(m.IDConnexion),
    nom: lireTexte(m.Nom),
    prenom: lireTexte(m.Prenom),
    civilite: lireTexte(m.Civilite),
    adminPotentiel: lireBooleen(m.AdminPotentiel),
    superAdministrateur: lireBooleen(m.EstSuperAdministrateur),
    identiteModifiable: lireBooleen(m.IdentiteModifiable),
    supprimable: lireBooleen(m.EstSupprimable),
    masqueMotDePasse: lireTexte(m.MotDePasse),
    motDePasseTemporaire: lireBooleen(m.MDPTemporaire),
    motDePassePersonnalise: lireBooleen(m.MDPPersonnalise),
    email: lireTexte(m.Email),
    indicatifTelFixe: lireTexte(m.IndicatifTelFixe),
    telFixe: lireTexte(m.TelFixe),
    indicatifTelPortable: lireTexte(m.IndicatifTelPortable),
    telPortable: lireTexte(m.TelPortable),
    accesConsole: lireBooleen(m.AutorisationAccesConsoleHebergement),
    fonctions: lireListe(m.FonctionsUtilisateur)
      .map((e) => lireTexte(e) as TypeFonctionUtilisateur)
      .filter((f) => CFonctions.indexOf(f) >= 0),
    estConnecte: lireBooleen(m.EstUtilisateurConnecte),
    desactive: lireBooleen(m.EstDesactive),
  };
}

// Every user, in the server's order (name, then first name).
async function lireUtilisateurs(AService: ClientSoap): Promise<TypeUtilisateur[]> {
  const idents = lireListe(await AService.appeler('GetListeUtilisateurs')).map((e) => lireEntier(e));
  if (idents.length === 0) return [];
  const infos = lireListe(await AService.appeler('GetInfosUtilisateurs', {AIdentsUtilisateur: idents}));
  return infos.map((e, i) => lireUtilisateur(idents[i], e));
}

function statutUtilisateur(AUtilisateur: TypeUtilisateur): TypeStatutUtilisateur {
  if (AUtilisateur.superAdministrateur) return TypeStatutUtilisateur.SuperAdministrateur;
  if (AUtilisateur.adminPotentiel) return TypeStatutUtilisateur.AdminBase;
  return TypeStatutUtilisateur.Utilisateur;
}

// The functions of a user given a new status: his other functions kept, a
// super-administrator also a base administrator (the console access asks
// for it), a user left with none a plain user.
function fonctionsPourStatut(AFonctions: TypeFonctionUtilisateur[], AStatut: TypeStatutUtilisateur): TypeFonctionUtilisateur[] {
  const F = TypeFonctionUtilisateur;
  const r = new Set<TypeFonctionUtilisateur>(AFonctions.filter((f) => f !== F.FU_AdminBasePotentiel && f !== F.FU_SuperAdministrateur));
  if (AStatut !== TypeStatutUtilisateur.Utilisateur) r.add(F.FU_AdminBasePotentiel);
  if (AStatut === TypeStatutUtilisateur.SuperAdministrateur) r.add(F.FU_SuperAdministrateur);
  if (r.size === 0) r.add(F.FU_UtilisateurBase);
  return CFonctions.filter((f) => r.has(f));
}

// The name a message gives a user.
function libelleUtilisateur(AUtilisateur: TypeUtilisateur): string {
  const nom = [AUtilisateur.prenom, AUtilisateur.nom].filter((t) => t !== '').join(' ');
  return nom !== '' ? nom : AUtilisateur.login;
}

// The name and the login, which alone tells two namesakes apart.
function designationUtilisateur(AUtilisateur: TypeUtilisateur): string {
  const libelle = libelleUtilisateur(AUtilisateur);
  return libelle === AUtilisateur.login ? libelle : libelle + ' (' + AUtilisateur.login + ')';
}

// What the controller refuses the console's administrator on a user, as
// its one check of every change decides it (userbase/rights/ControleActes.h):
// the key of the reason a greyed control shows, null when he may.
type TypeRefusUtilisateur =
  | 'listeUtilisateurs.ReserveSuperAdministrateur'
  | 'listeUtilisateurs.AccesConsoleReserveSuperAdministrateur'
  | 'listeUtilisateurs.SonPropreAccesConsole'
  | 'listeUtilisateurs.DernierAccesConsole';

function estAdministrateur(AUtilisateur: TypeUtilisateur): boolean {
  return AUtilisateur.adminPotentiel || AUtilisateur.superAdministrateur;
}

// A change of the user's account (his record, his activation, his
// password, his deletion): an administrator's is a super-administrator's,
// but for his own record.
function refusCompte(AUtilisateur: TypeUtilisateur, ASuperAdministrateur: boolean): TypeRefusUtilisateur | null {
  if (ASuperAdministrateur || AUtilisateur.estConnecte || !estAdministrateur(AUtilisateur)) return null;
  return 'listeUtilisateurs.ReserveSuperAdministrateur';
}

// His access to the hosting console: a super-administrator's to give or
// take; not one's own once given (it would shut the page), nor the last
// active super-administrator's who may log in there.
function refusAccesConsole(
  AUtilisateur: TypeUtilisateur,
  ASuperAdministrateur: boolean,
  AUtilisateurs: TypeUtilisateur[],
): TypeRefusUtilisateur | null {
  if (!ASuperAdministrateur) return 'listeUtilisateurs.AccesConsoleReserveSuperAdministrateur';
  if (!AUtilisateur.accesConsole) return null;
  if (AUtilisateur.estConnecte) return 'listeUtilisateurs.SonPropreAccesConsole';
  const entrants = AUtilisateurs.filter((u) => u.superAdministrateur && u.accesConsole && !u.desactive && u.masqueMotDePasse !== '');
  if (entrants.length === 1 && entrants[0].ident === AUtilisateur.ident) return 'listeUtilisateurs.DernierAccesConsole';
  return null;
}

// Who of a selection receives a mail and why the others do not; each user
// left out for the first reason met, in this order.
interface TypeDestinatairesMail {
  destinataires: TypeUtilisateur[];
  sansEMail: TypeUtilisateur[];
  eMailNonValide: TypeUtilisateur[];
  // Connection codes: a password the administrator gave, not one the user
  // chose (the server only sends the former).
  sansMotDePasse: TypeUtilisateur[];
  // Access to the hosting console: only to those allowed in.
  sansAccesConsole: TypeUtilisateur[];
}

function destinatairesMail(AUtilisateurs: TypeUtilisateur[], AEnvoiMotDePasse: boolean): TypeDestinatairesMail {
  const r: TypeDestinatairesMail = {destinataires: [], sansEMail: [], eMailNonValide: [], sansMotDePasse: [], sansAccesConsole: []};
  for (const u of AUtilisateurs) {
    if (u.email === '') r.sansEMail.push(u);
    else if (!estEmailValide(u.email)) r.eMailNonValide.push(u);
    else if (AEnvoiMotDePasse && (u.masqueMotDePasse === '' || u.motDePassePersonnalise)) r.sansMotDePasse.push(u);
    else if (!AEnvoiMotDePasse && !u.accesConsole) r.sansAccesConsole.push(u);
    else r.destinataires.push(u);
  }
  return r;
}

export {
  TypeUtilisateur,
  TypeStatutUtilisateur,
  TypeRefusUtilisateur,
  refusCompte,
  refusAccesConsole,
  TypeDestinatairesMail,
  lireUtilisateur,
  lireUtilisateurs,
  statutUtilisateur,
  fonctionsPourStatut,
  libelleUtilisateur, designationUtilisateur,
  destinatairesMail,
};

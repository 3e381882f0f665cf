/*
 * Feeds the journalling of account changes with the values a change replaces and those it brings,
 * read from the controller's user base. The creation hooks read the record back by number, so it
 * must already be stored. The modification hooks compare the record still in the table with the
 * new one passed as an untyped pointer, so they must run before the new one is written. Their
 * boolean result tells whether there is something to report.
 */
#include "userbase/journals/JournalisationChangementsMdPUTI.h"

namespace Quorlin {

// The users table is passed twice because one user record holds both the secret and the double
// authentication settings; the connection sources have a table of their own.
TJournalisationChangementsMdPUTI::TJournalisationChangementsMdPUTI(TNetBase* ANetBase, TBaseXiUTI* ABase,
                                                                   IJournalChangementsMdP* AJournal)
    : TJournalisationChangementsMdP(ANetBase, ABase, AJournal, ABase->Utilisateur(), ABase->Utilisateur(),
                                    ABase->SourceConnexionConnue()),
      FBaseUTI(ABase) {}

String TJournalisationChangementsMdPUTI::TexteGenre(uint8_t) { return u"administratif"; }

// AGenreTable decides what ANumero counts. For 2 it is a connection source, and the user comes
// from that record: source 7 with NumeroUtilisateur 3 describes user 3. For other values it is the
// user number itself.
TypeInfosUtilisateur TJournalisationChangementsMdPUTI::InfosUtilisateur(uint8_t AGenreTable, uint32_t ANumero) {
  TypeInfosUtilisateur infos;
  uint32_t utilisateur = ANumero;
  if (AGenreTable == 2) {
    const TypeSourceConnexionConnue* source = FBaseUTI->SourceConnexionConnue()->DonneesSiExiste(ANumero);
    utilisateur = source ? source->NumeroUtilisateur : 0;
  }
  // Reached with 0 when the source no longer exists or the caller gave 0; the default infos are
  // returned and no user is looked up.
  if (utilisateur == 0) return infos;
  TXiUtilisateur* utilisateurs = FBaseUTI->Utilisateur();
  infos.Genre = 0;
  infos.Ident = utilisateurs->IdentParNumero(utilisateur);
  infos.Nom = utilisateurs->GetLibelleUtilisateur(utilisateur, 5);
  infos.StrGenre = TexteGenre(0);
  infos.StrGenreMdp = u".profils";
  return infos;
}

// Unlike LireSourceCreee, this has no branch for an absent record: the user must be in the table
// when it is called.
bool TJournalisationChangementsMdPUTI::LireSecretCree(uint32_t ANumero, TypeSecretAuthentification& ASecret) {
  ASecret = FBaseUTI->Utilisateur()->Get(ANumero).SecretAuthentification;
  return true;
}

TypeAffSourceConnexionConnue TJournalisationChangementsMdPUTI::SourceAffichee(
    const TypeSourceConnexionConnue& ASource) const {
  TypeAffSourceConnexionConnue a;
  a.Genre = ASource.Genre;
  a.LibelleSysteme = TypeMotDePasseOffusque::Create(FBaseUTI->Dechiffrer(ASource.LibelleSysteme));
  a.LibelleSaisi = TypeMotDePasseOffusque::Create(FBaseUTI->Dechiffrer(ASource.LibelleSaisi));
  return a;
}

bool TJournalisationChangementsMdPUTI::LireSourceCreee(uint32_t ANumero, TypeAffSourceConnexionConnue& ASource) {
  const TypeSourceConnexionConnue* source = FBaseUTI->SourceConnexionConnue()->DonneesSiExiste(ANumero);
  if (!source) return false;
  ASource = SourceAffichee(*source);
  return true;
}

bool TJournalisationChangementsMdPUTI::LireAvantModification(uint32_t ANumero, const void* ANouveau,
                                                             TypeJSCModificationUtilisateur& M) {
  // Reset first, so that a reused M carries neither values nor change flags over from an earlier
  // call.
  M = TypeJSCModificationUtilisateur();
  if (!ANouveau) return false;
  // The cast is unchecked: ANouveau must point to a TypeUtilisateur here, while
  // LireSourceAvantModification expects a TypeSourceConnexionConnue.
  const TypeUtilisateur& nouveau = *static_cast<const TypeUtilisateur*>(ANouveau);
  const TypeUtilisateur* stocke = FBaseUTI->Utilisateur()->DonneesSiExiste(ANumero);
  // Without a stored record the "Avant" fields keep their defaults, and the comparisons below run
  // against those.
  if (stocke) {
    M.SecretAvant = stocke->SecretAuthentification;
    M.DesactiveAvant = TXiUtilisateur::ConnexionInterdite(*stocke);
    M.SuperAdministrateurAvant = TXiUtilisateur::EstSuperAdministrateur(*stocke);
    M.StatutAvant = NomStatutUtilisateur(stocke->FonctionsUtilisateur);
    M.AccesConsoleAvant = stocke->AutorisationAccesConsoleHebergement;
  }
  M.SecretApres = nouveau.SecretAuthentification;
  M.DesactiveApres = TXiUtilisateur::ConnexionInterdite(nouveau);
  M.SuperAdministrateurApres = TXiUtilisateur::EstSuperAdministrateur(nouveau);
  M.StatutApres = NomStatutUtilisateur(nouveau.FonctionsUtilisateur);
  M.AccesConsoleApres = nouveau.AutorisationAccesConsoleHebergement;
  M.GenreAuthentifiant = 0;
  using enum TypeNatureChangementUtilisateur;
  if (!M.SecretAvant.ALeMemeMotDePasse(M.SecretApres)) M.Changements.Inclure(NC_MotDePasse);
  if (!M.SecretAvant.Login.MemeValeurQue(M.SecretApres.Login)) M.Changements.Inclure(NC_Login);
  if (M.DesactiveAvant != M.DesactiveApres) M.Changements.Inclure(NC_Desactivation);
  if (M.SuperAdministrateurAvant != M.SuperAdministrateurApres) M.Changements.Inclure(NC_SuperAdministrateur);
  // Status and console access count only against a real stored record; otherwise a default would
  // be reported as the earlier value.
  if (stocke && M.StatutAvant != M.StatutApres) M.Changements.Inclure(NC_Statut);
  if (stocke && M.AccesConsoleAvant != M.AccesConsoleApres) M.Changements.Inclure(NC_AccesConsole);
  // M is filled even when this is false. A new password under the same login gives NC_MotDePasse
  // alone and true; an edit touching none of the compared fields gives false.
  return !M.Changements.EstVide();
}

bool TJournalisationChangementsMdPUTI::LireSourceAvantModification(uint32_t ANumero, const void* ANouveau,
                                                                   TypeAffSourceConnexionConnue& AAvant,
                                                                   TypeAffSourceConnexionConnue& AApres) {
  const TypeSourceConnexionConnue* stockee = FBaseUTI->SourceConnexionConnue()->DonneesSiExiste(ANumero);
  if (!stockee || !ANouveau) return false;
  const TypeSourceConnexionConnue& nouvelle = *static_cast<const TypeSourceConnexionConnue*>(ANouveau);
  TRef<IFournisseurChiffreurs> chiffreurs = FBaseUTI->GetFournisseurChiffreurs();
  // The enciphered values are compared through the cipher provider, not as stored bytes. Only the
  // system identifier and the typed label decide: a difference in Genre or LibelleSysteme alone
  // returns false.
  const bool memeIdentifiant = TypeChaineChiffree::MemeValeurAvecFournisseur(
      stockee->IdentifiantSysteme, nouvelle.IdentifiantSysteme, chiffreurs.Get());
  const bool change = !memeIdentifiant || !TypeChaineChiffree::MemeValeurAvecFournisseur(
                                              stockee->LibelleSaisi, nouvelle.LibelleSaisi, chiffreurs.Get());
  if (!change) return false;
  // SourceAffichee omits the system identifier, so when only that changed, both sides can look
  // identical although the result is true.
  AAvant = SourceAffichee(*stockee);
  AApres = SourceAffichee(nouvelle);
  return true;
}

bool TJournalisationChangementsMdPUTI::LireDoubleAuthAvantModification(uint32_t ANumero, const void* ANouveau,
                                                                       TypeGestionDoubleAuthentification& AAvant,
                                                                       TypeGestionDoubleAuthentification& AApres) {
  if (!ANouveau) return false;
  const TypeUtilisateur* stocke = FBaseUTI->Utilisateur()->DonneesSiExiste(ANumero);
  // Stands in for the stored settings of an absent user. avant is a reference that may bind to it,
  // so it must live as long as avant does.
  const TypeGestionDoubleAuthentification aucune;
  const TypeGestionDoubleAuthentification& avant = stocke ? stocke->GestionDoubleAuthentification : aucune;
  const TypeGestionDoubleAuthentification& apres =
      static_cast<const TypeUtilisateur*>(ANouveau)->GestionDoubleAuthentification;
  // Most changes of a user leave this part as it was: the same stored bytes
  // are the same PIN, without deciphering them.
  bool change = avant.Mode != apres.Mode;
  // Different bytes may still encipher the same PIN, so only this case pays for fetching the
  // ciphers. A changed mode already settles the answer and skips it.
  if (!change && avant.EmpreinteCodePIN.FValeurChiffree != apres.EmpreinteCodePIN.FValeurChiffree) {
    TRef<IFournisseurChiffreurs> chiffreurs = FBaseUTI->GetFournisseurChiffreurs();
    change = !TypeChaineChiffreeSensible::MemeValeurAvecFournisseur(avant.EmpreinteCodePIN, apres.EmpreinteCodePIN,
                                                                    chiffreurs.Get());
  }
  if (!change) return false;
  AAvant = avant;
  AApres = apres;
  return true;
}

} // namespace Quorlin

/*
 * Changes a user's double authentication settings and the list of devices he is known to connect
 * from. The mode and the PIN sit inside the user record, so they are changed by reading the
 * record, editing the copy and writing it back whole. Devices are records of their own, tied to
 * the user by NumeroUtilisateur. Each method puts its question of right before it writes: most ask
 * whether the account is the session's own, while the PIN reset and the device removal ask for the
 * right to manage security. The reset calls the device removal of this same class inside its
 * transaction.
 */
#include "userbase/services/ServiceGestionDoubleAuthentification.h"

#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceGestionDoubleAuthentification, IServiceGestionDoubleAuthentification,
                           {IDroitGestionSecuriteUTI::IID}, {})

namespace DetailServiceGestionDoubleAuthentification {

// A label the user typed: empty when its clear text is.
bool LibelleVide(const TBaseXiUTI* ABase, const TypeChaineChiffree& ALibelle) {
  // The cheap test comes first and spares a decryption. The second is needed because an encrypted
  // value can hold bytes although the text inside it is empty.
  return ALibelle.IsEmpty() || ABase->Dechiffrer(ALibelle).empty();
}

} // namespace DetailServiceGestionDoubleAuthentification

using namespace DetailServiceGestionDoubleAuthentification;

// Methods and parameters are named here by strings, which the compiler does not check against the
// declarations: renaming a parameter means renaming it here too. Each entry says which table the
// number belongs to. SupprimerSourceConnexionConnue is the exception among them, as its number is
// a device and not a user.
void TServiceGestionDoubleAuthentification::DeclarerProxies() {
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  DeclarerProxyServiceUTI<IServiceGestionDoubleAuthentification>([&](TInfoServiceInvocableAuto* AInfo) {
    DefinirNumerosServiceBU(AInfo, {{u"ModifierMode", u"ANumeroUtilisateur", utilisateurs},
                                    {u"AffecterCodePIN", u"ANumeroUtilisateur", utilisateurs},
                                    {u"ReInitialiserCodePIN", u"ANumeroUtilisateur", utilisateurs},
                                    {u"CreerSourceConnexionConnue", u"ANumeroUtilisateur", utilisateurs},
                                    {u"RenommerSourceConnexionConnue", u"ANumeroUtilisateur", utilisateurs},
                                    {u"ModifierSourceConnexionConnue", u"ANumeroUtilisateur", utilisateurs},
                                    {u"SupprimerSourceConnexionConnue", u"ANumeroSource",
                                     FBaseXiUTI->SourceConnexionConnue()}});
  });
}

// Replaces the mode alone; a PIN already in the record is left as it is.
void TServiceGestionDoubleAuthentification::ModifierMode(uint32_t ANumeroUtilisateur,
                                                         TypeModeGestionDoubleAuthentification AMode) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  u.GestionDoubleAuthentification.Mode = AMode;
  FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
}

void TServiceGestionDoubleAuthentification::AffecterCodePIN(uint32_t ANumeroUtilisateur,
                                                            const TypeChaineChiffreeSensible& ACodePIN) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  TRef<IFournisseurChiffreurs> fournisseur = FBaseXiUTI->GetFournisseurChiffreurs();
  {
    // The clear PIN lives in this inner block only, so it is gone before the user record is read.
    // What gets stored below is made from the encrypted argument, not from this text. With the
    // minimum of 4, "123" throws and "1234" goes on.
    const TTexteClairServiceBU pin(TypeChaineChiffreeSensible::DechiffrerAvecFournisseur(ACodePIN, fournisseur.Get()));
    // A short PIN used to be dropped silently: the user believed it set.
    if (pin.Texte.size() < TailleMinCodePIN) throw Exception(Res(RS_CodePINTropCourt));
  }
  TypeUtilisateur u = FBaseXiUTI->Utilisateur()->Get(ANumeroUtilisateur);
  u.GestionDoubleAuthentification.AffecterCodePIN(ACodePIN, fournisseur.Get(), false);
  u.GestionDoubleAuthentification.DateModif_ = MaintenantServicesUTI();
  FBaseXiUTI->Utilisateur()->ModifierArticle(ANumeroUtilisateur, u);
}

// Unlike AffecterCodePIN, this asks for the right to manage users' security and not for ownership
// of the account. The generated PIN leaves through the return value alone: the notification texts
// are fixed and do not contain it, so the caller has to pass it on.
TypeMotDePasseOffusque TServiceGestionDoubleAuthentification::ReInitialiserCodePIN(uint32_t ANumeroUtilisateur,
                                                                                  bool AEffacerSourcesConnexions) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->PeutGererSecuriteUtilisateurs());
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, ANumeroUtilisateur);
  TXiUtilisateur* utilisateurs = FBaseXiUTI->Utilisateur();
  TypeUtilisateur u = utilisateurs->Get(ANumeroUtilisateur);
  // Checked before the transaction opens, so a user with another mode gets the error with no PIN
  // generated and no device removed.
  if (u.GestionDoubleAuthentification.Mode != TypeModeGestionDoubleAuthentification::MGDA_SaisieCodePIN)
    throw Exception(Res(RS_CetUtilisateurNaPasChoisiLaStrategieCodePIN));
  return EnTransaction([&] {
    // Read once, so that the date of the change and the end of the notification start from the
    // same instant.
    const TDateTime maintenant = MaintenantServicesUTI();
    TypeMotDePasseOffusque pin =
        u.GestionDoubleAuthentification.ReInitialiserCodePIN(FBaseXiUTI->GetFournisseurChiffreurs().Get());
    u.GestionDoubleAuthentification.DateModif_ = maintenant;
    utilisateurs->ModifierArticle(ANumeroUtilisateur, u);
    // Each removal goes through the public method and so repeats its own checks of right and act.
    // If one throws, the exception leaves the transaction and the new PIN is not kept either.
    if (AEffacerSourcesConnexions)
      for (uint32_t source : FBaseXiUTI->SourceConnexionConnue()->NumerosParUtilisateur(ANumeroUtilisateur))
        SupprimerSourceConnexionConnue(source);
    // Creer requires a variable for the new number; nothing here uses it afterwards. The end date
    // is a TDateTime, counted in days, so adding 7 gives one week from the reset.
    uint32_t notification = 0;
    GetServiceBase<IServiceNotificationApplicative>()->Creer(
        TypeGenreNotificationApplicative::GNotifApp_Securite, FBaseXiUTI->Chiffrer(Res(RS_TitreReInitialisationCodePIN)),
        FBaseXiUTI->Chiffrer(Res(RS_ReInitialisationCodePIN)), maintenant + DureeNotificationReInitialisationCodePIN,
        {ANumeroUtilisateur}, {}, notification);
    return pin;
  });
}

void TServiceGestionDoubleAuthentification::CreerSourceConnexionConnue(uint32_t ANumeroUtilisateur,
                                                                       TypeGenreSourceConnexion AGenreSource,
                                                                       const TypeChaineChiffree& ALibelleSysteme,
                                                                       const TypeChaineChiffree& ALibelleSaisi,
                                                                       const TypeChaineChiffree& AIdentifiantSysteme) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  // A blank name ends the call without an error, after the right has been checked. The caller is
  // not told that no device was recorded.
  if (LibelleVide(FBaseXiUTI, ALibelleSaisi)) return;
  TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
  TypeSourceConnexionConnue s;
  // Runs before the assignments, since initialising afterwards could overwrite them.
  sources->InitialiserNouvelArticle(&s);
  s.NumeroUtilisateur = ANumeroUtilisateur;
  s.Genre = AGenreSource;
  s.LibelleSysteme = ALibelleSysteme;
  s.LibelleSaisi = ALibelleSaisi;
  s.IdentifiantSysteme = AIdentifiantSysteme;
  // A device just recorded has been seen once, so its first and last connection are the same
  // moment. The new number is not returned: later calls find the device by its identifier or its
  // labels.
  s.DatePremiereConnexion = s.DateDerniereConnexion = MaintenantServicesUTI();
  sources->CreerArticle(s);
}

// Finds the device by its system identifier and changes the typed label.
// ModifierSourceConnexionConnue works the other way round: it finds the device by its labels and
// changes the identifier.
void TServiceGestionDoubleAuthentification::RenommerSourceConnexionConnue(
    uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource, const TypeChaineChiffree& AIdentifiantSysteme,
    const TypeChaineChiffree& ALibelleSaisi) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  if (LibelleVide(FBaseXiUTI, ALibelleSaisi)) return;
  TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
  const uint32_t numero = sources->NumeroParIdentifiantSysteme(ANumeroUtilisateur, AGenreSource, AIdentifiantSysteme);
  TypeSourceConnexionConnue s = sources->Get(numero);
  s.LibelleSaisi = ALibelleSaisi;
  sources->ModifierArticle(numero, s);
}

// The typed label comes before the system label here, while CreerSourceConnexionConnue takes them
// in the opposite order. Both have the same type, so swapped arguments compile without a warning.
void TServiceGestionDoubleAuthentification::ModifierSourceConnexionConnue(
    uint32_t ANumeroUtilisateur, TypeGenreSourceConnexion AGenreSource, const TypeChaineChiffree& ALibelleSaisi,
    const TypeChaineChiffree& ALibelleSysteme, const TypeChaineChiffree& AIdentifiantSysteme) {
  VerifierDroit(GetDroit<IDroitGestionSecuriteUTI>()->EstSonPropreCompte(ANumeroUtilisateur));
  if (LibelleVide(FBaseXiUTI, ALibelleSaisi)) return;
  TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
  // Both labels serve as the search key and stay unchanged; the device is then given the new
  // identifier.
  const uint32_t numero = sources->NumeroParLibelles(ANumeroUtilisateur, AGenreSource, ALibelleSysteme, ALibelleSaisi);
  TypeSourceConnexionConnue s = sources->Get(numero);
  s.IdentifiantSysteme = AIdentifiantSysteme;
  // With a new identifier the device starts afresh, so the first connection date is reset along
  // with the last.
  s.DatePremiereConnexion = s.DateDerniereConnexion = MaintenantServicesUTI();
  sources->ModifierArticle(numero, s);
}

// Used directly and by the PIN reset. The owner is read from the device, since the caller gives
// only the device number.
void TServiceGestionDoubleAuthentification::SupprimerSourceConnexionConnue(uint32_t ANumeroSource) {
  TRef<IDroitGestionSecuriteUTI> droit;
  if (!TryGetDroit(droit)) LeverDroitsInsuffisants();
  TXiSourceConnexionConnue* sources = FBaseXiUTI->SourceConnexionConnue();
  // The question comes before the existence check: a refused session learns
  // nothing of what exists.
  const TypeSourceConnexionConnue* existante = sources->DonneesSiExiste(ANumeroSource);
  // An unknown device counts as belonging to user 0, so the question of right is still put. For a
  // device of user 5 it is put for 5, for a missing one for 0.
  const uint32_t utilisateur = existante ? existante->NumeroUtilisateur : 0;
  VerifierDroit(droit->PeutGererSecuriteUtilisateur(utilisateur));
  VerifierActe(TypeActe::ACT_ModifierMotDePasse, utilisateur);
  // The result is dropped on purpose: the call serves as the existence check, now that the right
  // has been granted.
  sources->Get(ANumeroSource);
  VerifierSuppressionAutorisee(sources, ANumeroSource);
  sources->SupprimerArticles({ANumeroSource});
}

} // namespace Quorlin

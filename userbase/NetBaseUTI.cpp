#include "userbase/NetBaseUTI.h"

#include "database/persistence/DictionnaireConvertisseurs.h"
#include "database/persistence/NetDatabaseFormatter.h"
#include "foundation/Temps.h"
#include "platform/journal/JournalSysteme.h"

namespace Quorlin {

// --- stored table ---------------------------------------------------------------------------------

TNetXiBaseUtilisateurs::TNetXiBaseUtilisateurs(const TypeCreationNetXi& ACreation)
    : TNetXiTrans(ACreation), FBaseUTI(dynamic_cast<TBaseXiUTI*>(ACreation.Owner)) {}

void TNetXiBaseUtilisateurs::EcrireDonneesVolatiles(IFormatter* AFormateur) {
  AFormateur->EcrireInt32(static_cast<int32_t>(MarqueDonneesVolatiles));
  AFormateur->EcrireInt32(static_cast<int32_t>(NombreArticles()));
}

void TNetXiBaseUtilisateurs::LireDonneesVolatiles(IFormatter* AFormateur) {
  if (static_cast<uint32_t>(AFormateur->LireInt32()) != MarqueDonneesVolatiles) throw Exception(Res(RS_Decalage));
  if (static_cast<uint32_t>(AFormateur->LireInt32()) != NombreArticles())
    throw Exception(Res(RS_DecalageNombreArticles));
}

uint32_t TNetXiBaseUtilisateurs::NumeroDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t AIdent,
                                          bool ARequis) {
  return ConvertirIdentEnNumero(ACible, AIdent, ARequis, Table(), AErreur, false, 0);
}

uint32_t TNetXiBaseUtilisateurs::IdentDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t ANumero,
                                         bool ARequis) {
  return ConvertirNumeroEnIdent(ACible, ANumero, ARequis, Table(), AErreur, false, 0);
}

// --- the tables, current forms ---------------------------------------------------------------------

void TNetCompteExpediteur::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetCompteExpediteur& N,
                                              TypeCompteExpediteur& A) {
  A.Ident = N.Ident;
  A.Nom = N.Nom;
  EnChiffree(A.Adresse, N.Adresse);
  EnChiffree(A.CleRecuperation, N.CleRecuperation);
  A.EstPartage = N.EstPartage;
}
void TNetCompteExpediteur::ConvertirVersNet(TRef<IErreur>&, const TypeCompteExpediteur& A,
                                            TypeNetCompteExpediteur& N) {
  N.Ident = A.Ident;
  N.Nom = A.Nom;
  N.Adresse.DepuisChaineChiffree(A.Adresse);
  N.CleRecuperation.DepuisChaineChiffree(A.CleRecuperation);
  N.EstPartage = A.EstPartage;
}

void TNetFamilleBU::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetFamilleBU& N, TypeFamilleBU& A) {
  A = {N.Ident, N.GUID, N.Nom, N.GenresFamilles};
}
void TNetFamilleBU::ConvertirVersNet(TRef<IErreur>&, const TypeFamilleBU& A, TypeNetFamilleBU& N) {
  N = {A.Ident, A.GUID, A.Nom, A.GenresFamilles};
}

void TNetGroupeUtilisateurs::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetGroupeUtilisateurs& N,
                                                TypeGroupeUtilisateurs& A) {
  A.Ident = N.Ident;
  A.Nom = N.Nom;
  A.Autorisations = static_cast<TypeGenreAutorisation>(N.Autorisations & 0xFF);
  A.ConnexionAutorisee = N.ConnexionAutorisee;
  A.Droits = N.Droits;
  A.DeconnexionAuto = N.DeconnexionAuto;
  A.DelaiDeconnexion = N.DelaiDeconnexion;
  A.Synchronise = true;
  A.OrigineCreation = N.OrigineCreation;
  ConvertirDroitsGroupeLu(NetBase(), FInterventions.Get(), A, {});
}

void ConvertirDroitsGroupeLu(TNetBase* ANetBase, IInterventionsBaseUtilisateurs* AInterventions,
                             TypeGroupeUtilisateurs& AGroupe, const TypeDroitsGenreClientMetierAvant_9_0_0& ADroits) {
  if (!ANetBase || !AInterventions) return;
  const TypeVersion versionFichier = ANetBase->GetVersionFichier();
  if (AGroupe.Autorisations == TypeGenreAutorisation::GA_Admin)
    AInterventions->InterventionGroupeAdministration(ANetBase, AGroupe, ADroits);
  else if (versionFichier < VersionFichierProfils) {
    if (versionFichier < TypeVersion{9, 0, 0, 0})
      AInterventions->InterventionGroupeVersionAncienne(ANetBase, AGroupe, ADroits);
    else
      AInterventions->InterventionGroupeVersion(ANetBase, AGroupe);
  }
}

template <class N>
void TNetGroupeUtilisateursAncienLu<N>::ConvertirDepuisNet(TRef<IErreur>&, const N& ANet,
                                                           TypeGroupeUtilisateurs& A) {
  A.Ident = ANet.Ident;
  A.Nom = ANet.Nom;
  A.Autorisations = static_cast<TypeGenreAutorisation>(ANet.Autorisations & 0xFF);
  A.ConnexionAutorisee = ANet.ConnexionAutorisee;
  // The controller's own files: its rights were the first set.
  TypeDroitsGenreClientMetierAvant_9_0_0 droits{};
  if (this->NetBase()->GetProduitEcrivain() == ProduitBaseUtilisateursControleur)
    A.Droits = ANet.Droits[TypeGenreClientMetier::GCM_ORVIK];
  else
    droits = ANet.Droits;
  A.DeconnexionAuto = ANet.DeconnexionAuto;
  A.DelaiDeconnexion = ANet.DelaiDeconnexion;
  A.Synchronise = true;
  A.OrigineCreation = ANet.OrigineCreation;
  ConvertirDroitsGroupeLu(this->NetBase(), this->FInterventions.Get(), A, droits);
}

template class TNetGroupeUtilisateursAncienLu<TypeNetGroupeUtilisateursAvant_9_0_0>;
template class TNetGroupeUtilisateursAncienLu<TypeNetGroupeUtilisateursAvant_8_0_4>;
void TNetGroupeUtilisateurs::ConvertirVersNet(TRef<IErreur>&, const TypeGroupeUtilisateurs& A,
                                              TypeNetGroupeUtilisateurs& N) {
  N.Ident = A.Ident;
  N.Nom = A.Nom;
  N.Autorisations = static_cast<uint32_t>(A.Autorisations);
  N.ConnexionAutorisee = A.ConnexionAutorisee;
  N.Droits = A.Droits;
  N.DeconnexionAuto = A.DeconnexionAuto;
  N.DelaiDeconnexion = A.DelaiDeconnexion;
  N.OrigineCreation = A.OrigineCreation;
}

void TNetModeleServeurDonnees::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetModeleServeurDonnees& N,
                                                  TypeModeleServeurDonnees& A) {
  A = {N.Ident, N.NomModeleServeurDonnees};
}
void TNetModeleServeurDonnees::ConvertirVersNet(TRef<IErreur>&, const TypeModeleServeurDonnees& A,
                                                TypeNetModeleServeurDonnees& N) {
  N = {A.Ident, A.NomModeleServeurDonnees};
}

void TNetNotificationApplicativeUTI::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetNotificationApplicative& N,
                                                        TypeNotificationApplicativeCP& A) {
  A.Ident = N.Ident;
  A.GenreNotifApp = N.GenreNotifApp;
  EnChiffree(A.Titre, N.Titre);
  EnChiffree(A.Message, N.Message);
  A.DateExpiration = N.DateExpiration;
  A.DateCreation = N.DateCreation;
}
void TNetNotificationApplicativeUTI::ConvertirVersNet(TRef<IErreur>&, const TypeNotificationApplicativeCP& A,
                                                      TypeNetNotificationApplicative& N) {
  N.Ident = A.Ident;
  N.GenreNotifApp = A.GenreNotifApp;
  N.Titre.DepuisChaineChiffree(A.Titre);
  N.Message.DepuisChaineChiffree(A.Message);
  N.DateExpiration = A.DateExpiration;
  N.DateCreation = A.DateCreation;
}

void TNetPaysBU::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetPaysBU& N, TypePaysBU& A) {
  A = {N.Ident, N.Code, N.Nom, N.Nationalite};
}
void TNetPaysBU::ConvertirVersNet(TRef<IErreur>&, const TypePaysBU& A, TypeNetPaysBU& N) {
  N = {A.Ident, A.Code, A.Nom, A.Nationalite};
}

void TNetPolitiqueSecurite::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetPolitiqueSecurite& N,
                                               TypePolitiqueSecurite& A) {
  A = N;
  // A year of 365 days was the old default; it became 372.
  if (A.DureeMaximumMotDePasse == 365) A.DureeMaximumMotDePasse = 372;
}
void TNetPolitiqueSecurite::ConvertirVersNet(TRef<IErreur>&, const TypePolitiqueSecurite& A,
                                             TypeNetPolitiqueSecurite& N) {
  N = A;
}

void TNetRegionBU::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetRegionBU& N, TypeRegionBU& A) {
  A = {N.Ident, N.Nom};
}
void TNetRegionBU::ConvertirVersNet(TRef<IErreur>&, const TypeRegionBU& A, TypeNetRegionBU& N) {
  N = {A.Ident, A.Nom};
}

void TNetVilleBU::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetVilleBU& N, TypeVilleBU& A) {
  A = {N.Ident, N.Nom};
}
void TNetVilleBU::ConvertirVersNet(TRef<IErreur>&, const TypeVilleBU& A, TypeNetVilleBU& N) {
  N = {A.Ident, A.Nom};
}

void TNetSousFamilleBU::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetSousFamilleBU& N, TypeSousFamilleBU& A) {
  A.Ident = N.Ident;
  A.GUID = N.GUID;
  A.Nom = N.Nom;
  A.NumeroFamille = NumeroDe(E, BaseUTI()->FamilleBU(), N.IdentFamille);
}
void TNetSousFamilleBU::ConvertirVersNet(TRef<IErreur>& E, const TypeSousFamilleBU& A, TypeNetSousFamilleBU& N) {
  N.Ident = A.Ident;
  N.GUID = A.GUID;
  N.Nom = A.Nom;
  N.IdentFamille = IdentDe(E, BaseUTI()->FamilleBU(), A.NumeroFamille);
}

void TNetUtilisateurServeurDonnees::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetUtilisateurServeurDonnees& N,
                                                       TypeUtilisateurServeurDonnees& A) {
  A.Ident = N.Ident;
  A.Identifiant = N.Identifiant;
  A.Nom = N.Nom;
  A.NumeroServeurDonnees = NumeroDe(E, BaseUTI()->ServeurDonnees(), N.IdentServeurDonnees);
}
void TNetUtilisateurServeurDonnees::ConvertirVersNet(TRef<IErreur>& E, const TypeUtilisateurServeurDonnees& A,
                                                     TypeNetUtilisateurServeurDonnees& N) {
  N.Ident = A.Ident;
  N.Identifiant = A.Identifiant;
  N.Nom = A.Nom;
  N.IdentServeurDonnees = IdentDe(E, BaseUTI()->ServeurDonnees(), A.NumeroServeurDonnees);
}

namespace DetailNetBaseUTI {

// The secret of each stored form as the current one.
TypeSecretAuthentification SecretDepuisNet(const TypeSecretAuthentification& ASecret) { return ASecret; }
TypeSecretAuthentification SecretDepuisNet(const TypeNetSecretAuthentificationAvantEmpreinteEmpreinteLogin& ASecret) {
  return TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantEmpreinteEmpreinteLogin(ASecret);
}
TypeSecretAuthentification SecretDepuisNet(const TypeNetSecretAuthentificationAvantExpirationMDP& ASecret) {
  return TypeSecretAuthentification::CreateDepuisNetSecretAuthentificationAvantExpirationMDP(ASecret);
}

} // namespace DetailNetBaseUTI

template <class N>
void TNetUtilisateurLu<N>::LireUtilisateur(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A,
                                           const TypeSensibilitesUtilisateur& S) {
  using G = typename N::TypeDoubleAuthentification;
  A.Ident = ANet.Ident;
  A.FonctionsUtilisateur = ANet.FonctionsUtilisateur;
  if constexpr (N::AvecCaracteristiques) A.CaracteristiquesUtilisateur = ANet.CaracteristiquesUtilisateur;
  A.Civilite = ANet.Civilite;
  A.Nom = ANet.Nom;
  A.Prenom = ANet.Prenom;
  A.SecretAuthentification = DetailNetBaseUTI::SecretDepuisNet(ANet.SecretAuthentification);
  IChiffreurBase* chiffreur = this->InfosArticle().ChiffreurBase.Get();
  if constexpr (std::is_same_v<G, TypeNetGestionDoubleAuthentification>) {
    try {
      A.GestionDoubleAuthentification = TypeGestionDoubleAuthentification::Deserialiser(
          ANet.GestionDoubleAuthentification, chiffreur, S.DoubleAuthentification);
    } catch (const Exception&) {
      if (!S.ReinitialiserDoubleAuthentificationIllisible) throw;
      A.GestionDoubleAuthentification.Initialiser();
    }
  } else if constexpr (std::is_same_v<G, TypeNetGestionDoubleAuthentificationAvantPINTemporaire>) {
    A.GestionDoubleAuthentification =
        TypeGestionDoubleAuthentification::Deserialiser(ANet.GestionDoubleAuthentification, chiffreur);
  }
  this->EnChiffree(A.Adresse1, ANet.Adresse1);
  this->EnChiffree(A.Adresse2, ANet.Adresse2);
  this->EnChiffree(A.Adresse3, ANet.Adresse3);
  this->EnChiffree(A.Adresse4, ANet.Adresse4);
  this->EnChiffree(A.CodePostal, ANet.CodePostal);
  this->EnChaineChiffreeSensible(A.Email, ANet.Email, S.Email);
  this->EnChaineChiffreeSensible(A.TelephoneFixe.FIndicatif, ANet.TelephoneFixe.Indicatif, S.Telephones);
  this->EnChaineChiffreeSensible(A.TelephoneFixe.FNumero, ANet.TelephoneFixe.Numero, S.Telephones);
  this->EnChaineChiffreeSensible(A.TelephonePortable.FIndicatif, ANet.TelephonePortable.Indicatif, S.Telephones);
  this->EnChaineChiffreeSensible(A.TelephonePortable.FNumero, ANet.TelephonePortable.Numero, S.Telephones);
  this->LirePlacesEtCertificat(E, ANet, A);
}

template <class N>
void TNetUtilisateurStocke<N>::LirePlacesEtCertificat(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A) {
  TBaseXiUTI* base = this->BaseUTI();
  A.NumeroVille = this->NumeroDe(E, base->VilleBU(), ANet.NumeroVille, false);
  A.NumeroRegion = this->NumeroDe(E, base->RegionBU(), ANet.NumeroRegion, false);
  A.NumeroPays = this->NumeroDe(E, base->PaysBU(), ANet.NumeroPays, false);
  A.Synchronise = true;
  A.AutorisationAccesConsoleHebergement = ANet.AutorisationAccesConsoleHebergement;
  A.MotDePasseTelechargementCertificat = ANet.MotDePasseTelechargementCertificat;
  A.DateGenerationMotDePasseTelechargementCertificat = ANet.DateGenerationMotDePasseTelechargementCertificat;
}

template class TNetUtilisateurStocke<TypeNetUtilisateur>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_13_0>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_11_0>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_8_0_5>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_8_0_4>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_8_0_2>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_8_0_0>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_7_0_1>;
template class TNetUtilisateurStocke<TypeNetUtilisateurAvant_6_0_1>;
template class TNetUtilisateurLu<TypeNetUtilisateur>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_13_0>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_11_0>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_5>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_4>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_2>;
template class TNetUtilisateurLu<TypeNetUtilisateurAvant_8_0_0>;

void TNetUtilisateurAvant_8_0_0::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetUtilisateurAvant_8_0_0& N,
                                                    TypeUtilisateur& A) {
  LireUtilisateur(E, N, A, SensibilitesUtilisateurToutNormal);
  if (A.SecretAuthentification.Login.GetEnClair() == u"SPR")
    A.FonctionsUtilisateur.Inclure(TypeFonctionUtilisateur::FU_SPRHistorique);
}

namespace DetailNetBaseUTI {

TypeTelephoneChiffre TelephoneDepuisClair(const TypeNetTelephoneEnClair& ATelephone,
                                          IFournisseurChiffreurs* AFournisseur) {
  TypeTelephone telephone;
  telephone.FIndicatif = ATelephone.FIndicatif;
  telephone.FNumero = ATelephone.FNumero;
  return TypeTelephoneChiffre::CreateDepuisTypeTelephone(telephone, AFournisseur);
}

} // namespace DetailNetBaseUTI

template <class N>
void TNetUtilisateurGenreAncien<N>::ConvertirDepuisNet(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A) {
  try {
    LireUtilisateurAncien(E, ANet, A);
    LireSecret(ANet, A);
  } catch (const EArticleAIgnorer& e) {
    E = TRef<IErreur>(static_cast<IAbandonLectureArticle*>(Nouveau<TErreurAbandonLectureArticle>(e.Message())));
  }
}

template <class N>
void TNetUtilisateurGenreAncien<N>::LireUtilisateurAncien(TRef<IErreur>& E, const N& ANet, TypeUtilisateur& A) {
  using F = TypeFonctionUtilisateur;
  switch (ANet.GenreUtilisateur) {
    case TypeOldGenreUtilisateur::OGU_SuperAdministrateur:
      A.FonctionsUtilisateur = {F::FU_UtilisateurBase, F::FU_AdministrateurReseau, F::FU_SuperAdministrateur,
                                F::FU_SPRHistorique};
      break;
    case TypeOldGenreUtilisateur::OGU_Standard:
      A.FonctionsUtilisateur = {F::FU_UtilisateurBase};
      break;
    default:
      throw EArticleAIgnorer(Res(RS_GenreUtilisateurAbandonne));
  }
  if (ANet.AdminPotentiel) A.FonctionsUtilisateur.Inclure(F::FU_AdminBasePotentiel);
  TBaseXiUTI* base = this->BaseUTI();
  TRef<IFournisseurChiffreurs> fournisseur = base->GetFournisseurChiffreurs();
  A.Ident = ANet.Ident;
  A.Civilite = ANet.Civilite;
  A.Nom = ANet.Nom;
  A.Prenom = ANet.Prenom;
  A.Adresse1 = TypeChaineChiffree::CreateAvecFournisseur(ANet.Adresse1, fournisseur.Get());
  A.Adresse2 = TypeChaineChiffree::CreateAvecFournisseur(ANet.Adresse2, fournisseur.Get());
  A.Adresse3 = TypeChaineChiffree::CreateAvecFournisseur(ANet.Adresse3, fournisseur.Get());
  A.Adresse4 = TypeChaineChiffree::CreateAvecFournisseur(ANet.Adresse4, fournisseur.Get());
  A.CodePostal = TypeChaineChiffree::CreateAvecFournisseur(ANet.CodePostal, fournisseur.Get());
  A.Email = TypeChaineChiffreeSensible::CreateAvecFournisseur(ANet.Email, fournisseur.Get());
  A.TelephoneFixe = DetailNetBaseUTI::TelephoneDepuisClair(ANet.TelephoneFixe, fournisseur.Get());
  A.TelephonePortable = DetailNetBaseUTI::TelephoneDepuisClair(ANet.TelephonePortable, fournisseur.Get());
  this->LirePlacesEtCertificat(E, ANet, A);
}

template class TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_7_0_1>;
template class TNetUtilisateurGenreAncien<TypeNetUtilisateurAvant_6_0_1>;

void TNetUtilisateurAvant_7_0_1::LireSecret(const TypeNetUtilisateurAvant_7_0_1& N, TypeUtilisateur& A) {
  A.SecretAuthentification = DetailNetBaseUTI::SecretDepuisNet(N.SecretAuthentification);
}

void TNetUtilisateurAvant_6_0_1::LireSecret(const TypeNetUtilisateurAvant_6_0_1& N, TypeUtilisateur& A) {
  A.SecretAuthentification.Convertir(N.LoginUtilisateur, N.MotDePasse, N.MasquerMdP, N.MDPTemporaire,
                                     UtcMsVersDateTime(MaintenantUtcMs(), false), static_cast<int32_t>(N.Ident));
}

void TNetUtilisateur::ConvertirVersNet(TRef<IErreur>& E, const TypeUtilisateur& A, TypeNetUtilisateur& N) {
  TBaseXiUTI* base = BaseUTI();
  N.Ident = A.Ident;
  N.FonctionsUtilisateur = A.FonctionsUtilisateur;
  N.CaracteristiquesUtilisateur = A.CaracteristiquesUtilisateur;
  N.Civilite = A.Civilite;
  N.Nom = A.Nom;
  N.Prenom = A.Prenom;
  N.SecretAuthentification = A.SecretAuthentification;
  N.GestionDoubleAuthentification = A.GestionDoubleAuthentification.Depuis();
  N.Adresse1.DepuisChaineChiffree(A.Adresse1);
  N.Adresse2.DepuisChaineChiffree(A.Adresse2);
  N.Adresse3.DepuisChaineChiffree(A.Adresse3);
  N.Adresse4.DepuisChaineChiffree(A.Adresse4);
  N.CodePostal.DepuisChaineChiffree(A.CodePostal);
  N.NumeroVille = IdentDe(E, base->VilleBU(), A.NumeroVille, false);
  N.NumeroRegion = IdentDe(E, base->RegionBU(), A.NumeroRegion, false);
  N.NumeroPays = IdentDe(E, base->PaysBU(), A.NumeroPays, false);
  N.Email.DepuisChaineChiffree(A.Email);
  N.TelephoneFixe.Indicatif.DepuisChaineChiffree(A.TelephoneFixe.FIndicatif);
  N.TelephoneFixe.Numero.DepuisChaineChiffree(A.TelephoneFixe.FNumero);
  N.TelephonePortable.Indicatif.DepuisChaineChiffree(A.TelephonePortable.FIndicatif);
  N.TelephonePortable.Numero.DepuisChaineChiffree(A.TelephonePortable.FNumero);
  N.AutorisationAccesConsoleHebergement = A.AutorisationAccesConsoleHebergement;
  N.MotDePasseTelechargementCertificat = A.MotDePasseTelechargementCertificat;
  N.DateGenerationMotDePasseTelechargementCertificat = A.DateGenerationMotDePasseTelechargementCertificat;
}

void TNetAffectationUtilisateur::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetAffectationUtilisateur& N,
                                                    TypeAffectationUtilisateur& A) {
  TBaseXiUTI* base = BaseUTI();
  A.Ident = N.Ident;
  A.NumeroServeurDonnees = NumeroDe(E, base->ServeurDonnees(), N.IdentServeurDonnees);
  A.NumeroUtilisateur = NumeroDe(E, base->Utilisateur(), N.IdentUtilisateur);
  A.NumeroGroupeUtilisateurs = NumeroDe(E, base->GroupeUtilisateurs(), N.IdentGroupeUtilisateurs);
  A.Synchronise = true;
}
void TNetAffectationUtilisateur::ConvertirVersNet(TRef<IErreur>& E, const TypeAffectationUtilisateur& A,
                                                  TypeNetAffectationUtilisateur& N) {
  TBaseXiUTI* base = BaseUTI();
  N.Ident = A.Ident;
  N.IdentServeurDonnees = IdentDe(E, base->ServeurDonnees(), A.NumeroServeurDonnees);
  N.IdentUtilisateur = IdentDe(E, base->Utilisateur(), A.NumeroUtilisateur);
  N.IdentGroupeUtilisateurs = IdentDe(E, base->GroupeUtilisateurs(), A.NumeroGroupeUtilisateurs);
}

void TNetCibleNotificationApplicative::ConvertirDepuisNet(TRef<IErreur>& E,
                                                          const TypeNetCibleNotificationApplicative& N,
                                                          TypeCibleNotificationApplicative& A) {
  A.Ident = N.Ident;
  A.NumeroNotificationApplicative =
      NumeroDe(E, BaseUTI()->NotificationApplicative(), N.IdentNotificationApplicative);
  A.NumeroUtilisateur = NumeroDe(E, BaseUTI()->Utilisateur(), N.IdentUtilisateur);
  A.Lu = N.Lu;
}
void TNetCibleNotificationApplicative::ConvertirVersNet(TRef<IErreur>& E, const TypeCibleNotificationApplicative& A,
                                                        TypeNetCibleNotificationApplicative& N) {
  N.Ident = A.Ident;
  N.IdentNotificationApplicative =
      IdentDe(E, BaseUTI()->NotificationApplicative(), A.NumeroNotificationApplicative);
  N.IdentUtilisateur = IdentDe(E, BaseUTI()->Utilisateur(), A.NumeroUtilisateur);
  N.Lu = A.Lu;
}

namespace DetailNetBaseUTI {

// The table a context of a notification names, by its kind.
TXiClientServeur_* TableDuContexte(TBaseXiUTI* ABase, TypeGenreContexteNotifApp AGenre) {
  return AGenre == TypeGenreContexteNotifApp::GContexteNotif_Utilisateur ? ABase->Utilisateur() : nullptr;
}

// The table of the element of a family relation, by its kind.
TXiClientServeur_* TableDeLElement(TBaseXiUTI* ABase, TypeGenreFamilleBU AGenre) {
  switch (AGenre) {
    case TypeGenreFamilleBU::GFBU_Utilisateur: return ABase->Utilisateur();
    case TypeGenreFamilleBU::GFBU_GroupeUtilisateurs: return ABase->GroupeUtilisateurs();
  }
  return nullptr;
}

// The table of the user of a sender's information, by its kind.
TXiClientServeur_* TableDeLExpediteur(TBaseXiUTI* ABase, TypeGenreUtilisateur AGenre) {
  switch (AGenre) {
    case TypeGenreUtilisateur::GU_BaseUti: return ABase->Utilisateur();
    case TypeGenreUtilisateur::GU_ServeurDonnees: return ABase->UtilisateurServeurDonnees();
  }
  return nullptr;
}

} // namespace DetailNetBaseUTI

void TNetContexteNotificationApplicative::ConvertirDepuisNet(TRef<IErreur>& E,
                                                             const TypeNetContexteNotificationApplicative& N,
                                                             TypeContexteNotificationApplicative& A) {
  A.Ident = N.Ident;
  A.GenreContexte = N.GenreContexte;
  A.Info = N.Info;
  A.NumeroNotificationApplicative =
      NumeroDe(E, BaseUTI()->NotificationApplicative(), N.IdentNotificationApplicative);
  A.NumeroContexte = NumeroDe(E, DetailNetBaseUTI::TableDuContexte(BaseUTI(), N.GenreContexte), N.IdentContexte);
}
void TNetContexteNotificationApplicative::ConvertirVersNet(TRef<IErreur>& E,
                                                           const TypeContexteNotificationApplicative& A,
                                                           TypeNetContexteNotificationApplicative& N) {
  N.Ident = A.Ident;
  N.GenreContexte = A.GenreContexte;
  N.Info = A.Info;
  N.IdentNotificationApplicative =
      IdentDe(E, BaseUTI()->NotificationApplicative(), A.NumeroNotificationApplicative);
  N.IdentContexte = IdentDe(E, DetailNetBaseUTI::TableDuContexte(BaseUTI(), A.GenreContexte), A.NumeroContexte);
}

void TNetIdSourceIdentifiant::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetIdSourceIdentifiant& N,
                                                 TypeIdSourceIdentifiant& A) {
  A.Ident = N.Ident;
  A.NumeroUtilisateur = NumeroDe(E, BaseUTI()->Utilisateur(), N.IdentUtilisateur);
  A.SourceIdentifiant = N.SourceIdentifiant;
  A.Identifiant = N.Identifiant;
}
void TNetIdSourceIdentifiant::ConvertirVersNet(TRef<IErreur>& E, const TypeIdSourceIdentifiant& A,
                                               TypeNetIdSourceIdentifiant& N) {
  N.Ident = A.Ident;
  N.IdentUtilisateur = IdentDe(E, BaseUTI()->Utilisateur(), A.NumeroUtilisateur);
  N.SourceIdentifiant = A.SourceIdentifiant;
  N.Identifiant = A.Identifiant;
}

void TNetInformationsExpediteur::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetInformationsExpediteur& N,
                                                    TypeInformationsExpediteur& A) {
  TBaseXiUTI* base = BaseUTI();
  A.Ident = N.Ident;
  EnChiffree(A.AdresseReponse, N.AdresseReponse);
  A.TousEnCopieCachee = N.TousEnCopieCachee;
  A.EnvoyerSurLeServeur = N.EnvoyerSurLeServeur;
  A.Utilise = N.Utilise;
  A.AUneQuestionSecrete = N.AUneQuestionSecrete;
  A.GenreUtilisateur = N.GenreUtilisateur;
  if (TXiClientServeur_* t = DetailNetBaseUTI::TableDeLExpediteur(base, N.GenreUtilisateur))
    A.NumeroUtilisateur = NumeroDe(E, t, N.IdentUtilisateur);
  A.NumeroCompteExpediteur = NumeroDe(E, base->CompteExpediteur(), N.IdentCompteExpediteur);
  A.NumeroServeurDonnees = NumeroDe(E, base->ServeurDonnees(), N.IdentServeurDonnees);
}
void TNetInformationsExpediteur::ConvertirVersNet(TRef<IErreur>& E, const TypeInformationsExpediteur& A,
                                                  TypeNetInformationsExpediteur& N) {
  TBaseXiUTI* base = BaseUTI();
  N.Ident = A.Ident;
  N.AdresseReponse.DepuisChaineChiffree(A.AdresseReponse);
  N.TousEnCopieCachee = A.TousEnCopieCachee;
  N.EnvoyerSurLeServeur = A.EnvoyerSurLeServeur;
  N.Utilise = A.Utilise;
  N.AUneQuestionSecrete = A.AUneQuestionSecrete;
  N.GenreUtilisateur = A.GenreUtilisateur;
  if (TXiClientServeur_* t = DetailNetBaseUTI::TableDeLExpediteur(base, A.GenreUtilisateur))
    N.IdentUtilisateur = IdentDe(E, t, A.NumeroUtilisateur);
  N.IdentCompteExpediteur = IdentDe(E, base->CompteExpediteur(), A.NumeroCompteExpediteur);
  N.IdentServeurDonnees = IdentDe(E, base->ServeurDonnees(), A.NumeroServeurDonnees);
}

void TNetModeleAffectationUtilisateur::ConvertirDepuisNet(TRef<IErreur>& E,
                                                          const TypeNetModeleAffectationUtilisateur& N,
                                                          TypeModeleAffectationUtilisateur& A) {
  TBaseXiUTI* base = BaseUTI();
  A.Ident = N.Ident;
  A.NumeroModeleServeurDonnees = NumeroDe(E, base->ModeleServeurDonnees(), N.IdentModeleServeurDonnees);
  A.NumeroGroupeUtilisateurs = NumeroDe(E, base->GroupeUtilisateurs(), N.IdentGroupeUtilisateurs);
  A.NumeroUtilisateur = NumeroDe(E, base->Utilisateur(), N.IdentUtilisateur);
  A.Synchronise = N.Synchronise;
}
void TNetModeleAffectationUtilisateur::ConvertirVersNet(TRef<IErreur>& E, const TypeModeleAffectationUtilisateur& A,
                                                        TypeNetModeleAffectationUtilisateur& N) {
  TBaseXiUTI* base = BaseUTI();
  N.Ident = A.Ident;
  N.IdentModeleServeurDonnees = IdentDe(E, base->ModeleServeurDonnees(), A.NumeroModeleServeurDonnees);
  N.IdentGroupeUtilisateurs = IdentDe(E, base->GroupeUtilisateurs(), A.NumeroGroupeUtilisateurs);
  N.IdentUtilisateur = IdentDe(E, base->Utilisateur(), A.NumeroUtilisateur);
  N.Synchronise = A.Synchronise;
}

void TNetRelationFamilleBU::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetRelationFamilleBU& N,
                                               TypeRelationFamilleBU& A) {
  TBaseXiUTI* base = BaseUTI();
  A.Ident = N.Ident;
  A.GenreElement = N.GenreElement;
  if (TXiClientServeur_* t = DetailNetBaseUTI::TableDeLElement(base, N.GenreElement))
    A.NumeroElement = NumeroDe(E, t, N.IdentElement);
  else {
    A.NumeroElement = 0;
    AjouterErreurDeserialisation(E, Format(Res(RS_ArticleInexistantPourGenre_S), {String(u"FamilleBU")}));
  }
  A.NumeroFamille = NumeroDe(E, base->FamilleBU(), N.IdentFamille);
  A.NumeroSousFamille = NumeroDe(E, base->SousFamilleBU(), N.IdentSousFamille);
}
void TNetRelationFamilleBU::ConvertirVersNet(TRef<IErreur>& E, const TypeRelationFamilleBU& A,
                                             TypeNetRelationFamilleBU& N) {
  TBaseXiUTI* base = BaseUTI();
  N.Ident = A.Ident;
  N.GenreElement = A.GenreElement;
  if (TXiClientServeur_* t = DetailNetBaseUTI::TableDeLElement(base, A.GenreElement))
    N.IdentElement = IdentDe(E, t, A.NumeroElement);
  else
    AjouterErreurSerialisation(E, Format(Res(RS_ArticleInexistantPourGenre_S), {String(u"FamilleBU")}));
  N.IdentFamille = IdentDe(E, base->FamilleBU(), A.NumeroFamille);
  N.IdentSousFamille = IdentDe(E, base->SousFamilleBU(), A.NumeroSousFamille);
}

void TNetSourceConnexionConnue::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetSourceConnexionConnue& N,
                                                   TypeSourceConnexionConnue& A) {
  A.Ident = N.Ident;
  A.NumeroUtilisateur = NumeroDe(E, BaseUTI()->Utilisateur(), N.IdentUtilisateur);
  A.Genre = N.Genre;
  EnChiffree(A.IdentifiantSysteme, N.IdentifiantSysteme);
  EnChiffree(A.LibelleSysteme, N.LibelleSysteme);
  EnChiffree(A.LibelleSaisi, N.LibelleSaisi);
  A.DatePremiereConnexion = N.DatePremiereConnexion;
  A.DateDerniereConnexion = N.DateDerniereConnexion;
}
void TNetSourceConnexionConnue::ConvertirVersNet(TRef<IErreur>& E, const TypeSourceConnexionConnue& A,
                                                 TypeNetSourceConnexionConnue& N) {
  N.Ident = A.Ident;
  N.IdentUtilisateur = IdentDe(E, BaseUTI()->Utilisateur(), A.NumeroUtilisateur);
  N.Genre = A.Genre;
  N.IdentifiantSysteme.DepuisChaineChiffree(A.IdentifiantSysteme);
  N.LibelleSysteme.DepuisChaineChiffree(A.LibelleSysteme);
  N.LibelleSaisi.DepuisChaineChiffree(A.LibelleSaisi);
  N.DatePremiereConnexion = A.DatePremiereConnexion;
  N.DateDerniereConnexion = A.DateDerniereConnexion;
}

// --- conversion of the bases before 8.0.9 ----------------------------------------------------------

void TConvertisseurUtilisateurAvant8_0_9_0::SupprimerUtilisateurs() {
  SupprimerUtilisateurIdent(5);
  if (FAvecIdent7) SupprimerUtilisateurIdent(7);
}

void TConvertisseurUtilisateurAvant8_0_9_0::SupprimerUtilisateurIdent(uint32_t AIdent) {
  const uint32_t numero = FBase->Utilisateur()->NumeroParIdent(AIdent);
  if (numero == 0) return;
  const TypeUtilisateur u = FBase->Utilisateur()->Get(numero);
  SupprimerUtilisateur(numero);
  // An administrator must be able to tell where an account went.
  TypeEvenementSysteme evenement;
  evenement.Genre = TypeGenreEvenementSysteme::gesAvertissement;
  evenement.Message = Format(Res(RS_UtilisateurSupprimeConversion_DSS), {AIdent, u.Prenom, u.Nom});
  EcrireEvenementSysteme(evenement);
}

void TConvertisseurUtilisateurAvant8_0_9_0::SupprimerUtilisateur(uint32_t ANumero) {
  FBase->GetServiceUtilisateur()->Supprimer(ANumero);
}

// --- servers and their run states ---------------------------------------------------------------------

namespace DetailNetBaseUTI {

// After the count trailer: per article, in article order, its Ident, run
// state and holder.
template <class T> void EcrireEtats(TXiClientServeur_* ATable, IFormatter* AFormateur) {
  for (uint32_t numero : ATable->GetNumeros()) {
    const auto* d = static_cast<const T*>(TCustomXi::DonneesSiExiste(ATable, numero));
    if (!d) throw EExceptionArticleInexistant(ATable, numero);
    AFormateur->EcrireCardinal(d->Ident);
    AFormateur->EcrireByte(static_cast<uint8_t>(d->Etat));
    AFormateur->EcrireGUID(d->UtilisePar);
  }
}

// Entries naming an Ident the table does not hold are read and dropped.
template <class T> void LireEtats(TXiClientServeur_* ATable, uint32_t ANombre, IFormatter* AFormateur) {
  for (uint32_t i = 0; i < ANombre; ++i) {
    const uint32_t ident = AFormateur->LireCardinal();
    const auto etat = static_cast<TypeEtatServeur>(AFormateur->LireByte());
    const TGUID utilisePar = AFormateur->LireGUID();
    const uint32_t numero = ATable->NumeroParIdent(ident);
    if (numero == 0) continue;
    const auto* d = static_cast<const T*>(TCustomXi::DonneesSiExiste(ATable, numero));
    if (!d) continue;
    T article = *d;
    article.Etat = etat;
    article.UtilisePar = utilisePar;
    ATable->Modifier(numero, &article);
  }
}

} // namespace DetailNetBaseUTI

namespace DetailNetBaseUTI {

TypeParametresPublication ParametresDepuisNet(const TypeParametresPublication& AParametres) { return AParametres; }
TypeParametresPublication ParametresDepuisNet(const TypeParametresPublicationV1& AParametres) {
  return TypeParametresPublication::DepuisV1(AParametres);
}

template <class N> void LireServeurDonnees(const N& ANet, TypeServeurDonnees& A) {
  A.Ident = ANet.Ident;
  A.GUID = ANet.GUID;
  A.NomSysteme = ANet.NomSysteme;
  A.NomPublie = ANet.NomPublie;
  A.FichierBase = ANet.FichierBase;
  A.ParametresPublication = ParametresDepuisNet(ANet.ParametresPublication);
}

template <class N> void LireServeurSecondaire(const N& ANet, TypeServeurSecondaire& A, uint32_t ANumeroServeurDonnees) {
  A.Ident = ANet.Ident;
  A.GUID = ANet.GUID;
  A.NomPublie = ANet.NomPublie;
  A.Genre = ANet.Genre;
  A.NumeroServeurDonnees = ANumeroServeurDonnees;
  A.ParametresPublication = ParametresDepuisNet(ANet.ParametresPublication);
}

} // namespace DetailNetBaseUTI

void TNetServeurDonnees::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetServeurDonnees& N, TypeServeurDonnees& A) {
  DetailNetBaseUTI::LireServeurDonnees(N, A);
}
void TNetServeurDonneesAvant_8_0_3::ConvertirDepuisNet(TRef<IErreur>&, const TypeNetServeurDonneesAvant_8_0_3& N,
                                                       TypeServeurDonnees& A) {
  DetailNetBaseUTI::LireServeurDonnees(N, A);
}
void TNetServeurDonnees::ConvertirVersNet(TRef<IErreur>&, const TypeServeurDonnees& A, TypeNetServeurDonnees& N) {
  N.Ident = A.Ident;
  N.GUID = A.GUID;
  N.NomSysteme = A.NomSysteme;
  N.NomPublie = A.NomPublie;
  N.FichierBase = A.FichierBase;
  N.ParametresPublication = A.ParametresPublication;
}
void TNetServeurDonnees::EcrireDonneesVolatiles(IFormatter* AFormateur) {
  TNetXiBaseUtilisateurs::EcrireDonneesVolatiles(AFormateur);
  DetailNetBaseUTI::EcrireEtats<TypeServeurDonnees>(Table(), AFormateur);
}
void TNetServeurDonnees::LireDonneesVolatiles(IFormatter* AFormateur) {
  TNetXiBaseUtilisateurs::LireDonneesVolatiles(AFormateur);
  DetailNetBaseUTI::LireEtats<TypeServeurDonnees>(Table(), NombreArticles(), AFormateur);
}

void TNetServeurSecondaire::ConvertirDepuisNet(TRef<IErreur>& E, const TypeNetServeurSecondaire& N,
                                               TypeServeurSecondaire& A) {
  DetailNetBaseUTI::LireServeurSecondaire(N, A, NumeroDe(E, BaseUTI()->ServeurDonnees(), N.IdentServeurDonnees));
}
void TNetServeurSecondaireAvant_8_0_3::ConvertirDepuisNet(TRef<IErreur>& E,
                                                          const TypeNetServeurSecondaireAvant_8_0_3& N,
                                                          TypeServeurSecondaire& A) {
  DetailNetBaseUTI::LireServeurSecondaire(N, A, NumeroDe(E, BaseUTI()->ServeurDonnees(), N.IdentServeurDonnees));
}
void TNetServeurSecondaire::ConvertirVersNet(TRef<IErreur>& E, const TypeServeurSecondaire& A,
                                             TypeNetServeurSecondaire& N) {
  N.Ident = A.Ident;
  N.GUID = A.GUID;
  N.NomPublie = A.NomPublie;
  N.Genre = A.Genre;
  N.IdentServeurDonnees = IdentDe(E, BaseUTI()->ServeurDonnees(), A.NumeroServeurDonnees);
  N.ParametresPublication = A.ParametresPublication;
}
void TNetServeurSecondaire::EcrireDonneesVolatiles(IFormatter* AFormateur) {
  TNetXiBaseUtilisateurs::EcrireDonneesVolatiles(AFormateur);
  DetailNetBaseUTI::EcrireEtats<TypeServeurSecondaire>(Table(), AFormateur);
}
void TNetServeurSecondaire::LireDonneesVolatiles(IFormatter* AFormateur) {
  TNetXiBaseUtilisateurs::LireDonneesVolatiles(AFormateur);
  DetailNetBaseUTI::LireEtats<TypeServeurSecondaire>(Table(), NombreArticles(), AFormateur);
}

// --- the file base ----------------------------------------------------------------------------------

void TNetBaseUTI::DefinirProduit(uint8_t AProduitAttendu, uint32_t AProduitsAcceptes) {
  FProduitAttendu = AProduitAttendu;
  FProduitsAcceptes = AProduitsAcceptes;
}

bool TNetBaseUTI::ProduitAccepte(uint8_t AProduit) const {
  return AProduit == FProduitAttendu || (AProduit <= 31 && ((FProduitsAcceptes >> AProduit) & 1u) != 0);
}

int32_t TNetBaseUTI::ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete,
                                      const TClasseNetFormatter* AClasse, const TypeVersion& AVersionFichier,
                                      uint8_t AGenreFichier, TRef<IResultat>& AErreur) {
  const int32_t verdict =
      TNetBaseTrans::ControlerFichier(AListe, ACodeEntete, AClasse, AVersionFichier, AGenreFichier, AErreur);
  return verdict == 0 ? 1 : verdict;
}

namespace DetailNetBaseUTI {

struct TypeTableStockee {
  TCreateurNetDonnee Createur;
  const TClasse* ClasseXi;
  const char16_t* Nom;
  TypeVersion Apparition;  // empty: always; no trailing zeros, a base of 6 holds what appeared in 6.0.0.0
  int32_t TailleMoyenne;
};

} // namespace DetailNetBaseUTI

namespace DetailNetBaseUTI {

// The stored form of the users a file of AVersion holds.
TCreateurNetDonnee CreateurUtilisateurs(const TypeVersion& AVersion) {
  if (AVersion >= TypeVersion{13}) return &CreerNetDonnee<TNetUtilisateur>;
  if (AVersion >= TypeVersion{12}) throw Exception(Res(RS_Version12Illisible));
  if (AVersion >= TypeVersion{11}) return &CreerNetDonnee<TNetUtilisateurAvant_13_0>;
  if (AVersion >= TypeVersion{8, 0, 12}) return &CreerNetDonnee<TNetUtilisateurAvant_11_0>;
  if (AVersion >= TypeVersion{8, 0, 11}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_12>;
  if (AVersion >= TypeVersion{8, 0, 10}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_11>;
  if (AVersion >= TypeVersion{8, 0, 5}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_10>;
  if (AVersion >= TypeVersion{8, 0, 4}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_5>;
  if (AVersion >= TypeVersion{8, 0, 2}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_4>;
  if (AVersion >= TypeVersion{8}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_2>;
  if (AVersion >= TypeVersion{7, 0, 1}) return &CreerNetDonnee<TNetUtilisateurAvant_8_0_0>;
  if (AVersion >= TypeVersion{6, 0, 1}) return &CreerNetDonnee<TNetUtilisateurAvant_7_0_1>;
  return &CreerNetDonnee<TNetUtilisateurAvant_6_0_1>;
}

TCreateurNetDonnee CreateurGroupes(const TypeVersion& AVersion) {
  if (AVersion < TypeVersion{8, 0, 4}) return &CreerNetDonnee<TNetGroupeUtilisateursAvant_8_0_4>;
  if (AVersion < TypeVersion{9}) return &CreerNetDonnee<TNetGroupeUtilisateursAvant_9_0_0>;
  return &CreerNetDonnee<TNetGroupeUtilisateurs>;
}

} // namespace DetailNetBaseUTI

void TNetBaseUTI::InstancierTables() {
  TNetBaseTrans::InstancierTables();
  if (GetVersion() < TypeVersion{6}) throw Exception(Res(RS_VersionTropAncienne));
  using DetailNetBaseUTI::TypeTableStockee;
  using DetailNetBaseUTI::CreateurUtilisateurs;
  using DetailNetBaseUTI::CreateurGroupes;
  const bool avant803 = GetVersion() < TypeVersion{8, 0, 3};
  const TypeTableStockee tables[] = {
      {&CreerNetDonnee<TNetCompteExpediteur>, &TXiCompteExpediteur::Classe(), u"CompteExpediteur", {}, 96},
      {&CreerNetDonnee<TNetFamilleBU>, &TXiFamilleBU::Classe(), u"FAMILLEBU", {6}, 29},
      {CreateurGroupes(GetVersion()), &TXiGroupeUtilisateurs::Classe(), u"GroupeUtilisateurs", {}, 50},
      {&CreerNetDonnee<TNetModeleServeurDonnees>, &TXiModeleServeurDonnees::Classe(), u"ModeleServeurDonnees", {4},
       50},
      {GetVersion() < TypeVersion{8, 0, 6} ? &CreerNetDonnee<TNetNotificationApplicativeUTIAvant_8_0_6>
                                           : &CreerNetDonnee<TNetNotificationApplicativeUTI>,
       &TXiNotificationApplicative::Classe(),
       u"NOTIFICATIONAPPLICATIVE", {8}, 274},
      {&CreerNetDonnee<TNetPaysBU>, &TXiPaysBU::Classe(), u"PAYSBU", {6}, 37},
      {&CreerNetDonnee<TNetPolitiqueSecurite>, &TXiPolitiqueSecurite::Classe(), u"POLITIQUESECURITE", {10}, 16},
      {&CreerNetDonnee<TNetRegionBU>, &TXiRegionBU::Classe(), u"REGIONBU", {6}, 15},
      {avant803 ? &CreerNetDonnee<TNetServeurDonneesAvant_8_0_3> : &CreerNetDonnee<TNetServeurDonnees>,
       &TXiServeurDonnees::Classe(), u"ServeurDonnees", {}, 260},
      {avant803 ? &CreerNetDonnee<TNetServeurSecondaireAvant_8_0_3> : &CreerNetDonnee<TNetServeurSecondaire>,
       &TXiServeurSecondaire::Classe(), u"ServeurSecondaire", {}, 120},
      {&CreerNetDonnee<TNetSousFamilleBU>, &TXiSousFamilleBU::Classe(), u"SOUSFAMILLEBU", {6}, 33},
      {&CreerNetDonnee<TNetUtilisateurServeurDonnees>, &TXiUtilisateurServeurDonnees::Classe(),
       u"UTILISATEURSERVEURDONNEES", {}, 148},
      {&CreerNetDonnee<TNetVilleBU>, &TXiVilleBU::Classe(), u"VILLEBU", {6}, 31},
      {CreateurUtilisateurs(GetVersion()), &TXiUtilisateur::Classe(), u"Utilisateur", {}, 148},
      {&CreerNetDonnee<TNetAffectationUtilisateur>, &TXiAffectationUtilisateur::Classe(), u"AffectationUtilisateur",
       {}, 16},
      {&CreerNetDonnee<TNetCibleNotificationApplicative>, &TXiCibleNotificationApplicative::Classe(),
       u"CIBLENOTIFICATIONAPPLICATIVE", {8}, 110},
      {&CreerNetDonnee<TNetContexteNotificationApplicative>, &TXiContexteNotificationApplicative::Classe(),
       u"CONTEXTENOTIFICATIONAPPLICATIVE", {8}, 110},
      {&CreerNetDonnee<TNetIdSourceIdentifiant>, &TXiIdSourceIdentifiant::Classe(), u"IdSourceIdentifiant", {}, 128},
      {&CreerNetDonnee<TNetInformationsExpediteur>, &TXiInformationsExpediteur::Classe(), u"InformationsExpediteur",
       {}, 96},
      {&CreerNetDonnee<TNetModeleAffectationUtilisateur>, &TXiModeleAffectationUtilisateur::Classe(),
       u"ModeleAffectationUtilisateur", {4}, 16},
      {&CreerNetDonnee<TNetRelationFamilleBU>, &TXiRelationFamilleBU::Classe(), u"RELATIONFAMILLEBU", {6}, 17},
      {&CreerNetDonnee<TNetSourceConnexionConnue>, &TXiSourceConnexionConnue::Classe(), u"SOURCECONNEXIONCONNUE", {},
       20},
  };
  // From 8.0.10 on, the users, the groups and the users of the data servers
  // are stored each as one enciphered record, the first two under the
  // sensitive keys.
  const bool articlesChiffres = GetVersion() >= TypeVersion{8, 0, 10};
  for (const auto& t : tables) {
    const bool sensible = t.ClasseXi == &TXiUtilisateur::Classe() || t.ClasseXi == &TXiGroupeUtilisateurs::Classe();
    const bool chiffre =
        articlesChiffres && (sensible || t.ClasseXi == &TXiUtilisateurServeurDonnees::Classe());
    TCustomNetDonnee* donnee =
        DeclarerDonnee(t.Createur, t.ClasseXi, t.Nom, t.Apparition, t.TailleMoyenne, false, chiffre,
                       sensible ? TypeSensibiliteDonnees::SD_Sensible : TypeSensibiliteDonnees::SD_Normale);
    auto* utilisateurs = t.ClasseXi == &TXiUtilisateur::Classe() ? dynamic_cast<TNetXiBaseUtilisateurs*>(donnee)
                                                                   : nullptr;
    if (utilisateurs && utilisateurs->Convertisseurs() && GetVersion() < TypeVersion{8, 0, 9})
      utilisateurs->Convertisseurs()->AjouterConvertisseur(
          u"TConvertisseurUtilisateurAvant8_0_9_0",
          CreerConvertisseurUtilisateurs(SupprimeAussiUtilisateur7()));
  }
  // The notices to the consoles travel as commands of this block, in order
  // with the changes.
  AjouterDonnee(Nouveau<TNetDonneeNotification>(this, BaseXi()));
  for (const char16_t* nom : {u"ServeurDonnees", u"Utilisateur", u"GroupeUtilisateurs", u"AffectationUtilisateur"})
    if (TNetXiBaseUtilisateurs* t = TableStockee(nom)) t->DefinirInterventions(FInterventions.Get());
}

TRef<IResultat> TNetBaseUTI::VerifierApresLecture(IProgression* AProgression) {
  TRef<IResultat> resultat = TNetBaseTrans::VerifierApresLecture(AProgression);
  if (FInterventions) FInterventions->InterventionApresChargement(GetVersionFichier());
  return resultat;
}

bool TNetBaseUTI::SupprimeAussiUtilisateur7() {
  TRef<IInformationApplication> info = GetInformationApplication();
  return info && static_cast<uint8_t>(info->GetProduit()) == 11;
}

TNetXiBaseUtilisateurs* TNetBaseUTI::TableStockee(const String& ANom) {
  return dynamic_cast<TNetXiBaseUtilisateurs*>(TrouverDonnee(ANom));
}

void TNetBaseUTI::EcrireEtatsServeurs(IFormatter* AFormateur) {
  for (const char16_t* nom : {u"ServeurDonnees", u"ServeurSecondaire"})
    if (TNetXiBaseUtilisateurs* t = TableStockee(nom)) t->EcrireDonneesVolatiles(AFormateur);
}

void TNetBaseUTI::LireEtatsServeurs(IFormatter* AFormateur) {
  for (const char16_t* nom : {u"ServeurDonnees", u"ServeurSecondaire"})
    if (TNetXiBaseUtilisateurs* t = TableStockee(nom)) t->LireDonneesVolatiles(AFormateur);
}

TNetBase* TNetBaseUTI::NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                                        IPersonnalisationNetBase* APersonnalisation,
                                        IInformationApplication* AInfoApplication) {
  auto* base = Nouveau<TNetBaseUTI>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
  base->FProduitAttendu = FProduitAttendu;
  base->FProduitsAcceptes = FProduitsAcceptes;
  return base;
}

} // namespace Quorlin

#include "userbase/services/ServicesExpediteur.h"

#include "database/persistence/SerialisateursArticle.h"
#include "userbase/QuiUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

QL_ENREGISTRER_SERVICE_UTI(TServiceCompteExpediteur, IServiceCompteExpediteur, {IDroitBEE::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceCompteExpediteurAsync, IServiceCompteExpediteurAsync, {IDroitBEE::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceInformationsExpediteur, IServiceInformationsExpediteur, {IDroitBEE::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceInformationsExpediteurAsync, IServiceInformationsExpediteurAsync,
                           {IDroitBEE::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceUtilisateurServeurDonnees, IServiceUtilisateurServeurDonnees, {IDroitBEE::IID}, {})
QL_ENREGISTRER_SERVICE_UTI(TServiceUtilisateurServeurDonneesAsync, IServiceUtilisateurServeurDonneesAsync,
                           {IDroitBEE::IID}, {})

namespace DetailServicesExpediteur {

void DefinirSerialisateurArticle(TInfoServiceInvocableAuto* AInfo, StringView AMethode, StringView AChemin,
                                 TXiClientServeur_* ATable) {
  AInfo->GetMethodeParNom(AMethode)->DefinirSerialisateurParametre(
      AChemin, TRef<ISerialisateurParametre>(Nouveau<TSerialisateurArticle>(ATable)).Get());
}

} // namespace DetailServicesExpediteur

// --- who the session acts for ---------------------------------------------------------------------

bool TServiceExpediteurBase::SessionAdministreUtilisateurs() {
  if (ADroit(IDroitAdministrationUtilisateurs::IID)) return true;
  TRef<ISessionUtilisateur> session = GetSession();
  return session && session->GetGenreSession() == TypeGenreSession::gsApplicative;
}

void TServiceExpediteurBase::VerifierAdministrationUtilisateurs() { VerifierDroit(SessionAdministreUtilisateurs()); }

uint32_t TServiceExpediteurBase::NumeroUtilisateurSession() {
  TRef<ISessionUtilisateur> session = GetSession();
  TQuiUTI* qui = nullptr;
  if (!session || !TQuiUTI::TryGetQuiUTI(session->GetQui(), qui)) return 0;
  return qui->GetNumeroArticle();
}

void TServiceExpediteurBase::VerifierInformationsPropres(const TypeInformationsExpediteur& AInformations) {
  if (SessionAdministreUtilisateurs()) return;
  const uint32_t moi = NumeroUtilisateurSession();
  VerifierDroit(moi != 0 && AInformations.GenreUtilisateur == TypeGenreUtilisateur::GU_BaseUti &&
                AInformations.NumeroUtilisateur == moi);
}

void TServiceExpediteurBase::VerifierComptePropre(uint32_t ANumeroCompteExpediteur) {
  if (SessionAdministreUtilisateurs()) return;
  const uint32_t moi = NumeroUtilisateurSession();
  TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
  const std::vector<uint32_t> numeros = informations->NumerosParCompte(ANumeroCompteExpediteur);
  // An account no information uses any more is nobody's.
  bool propre = numeros.empty();
  for (uint32_t n : numeros) {
    const TypeInformationsExpediteur i = informations->Get(n);
    if (moi != 0 && i.GenreUtilisateur == TypeGenreUtilisateur::GU_BaseUti && i.NumeroUtilisateur == moi) propre = true;
  }
  VerifierDroit(propre);
}

// --- accounts -------------------------------------------------------------------------------------

void TServiceCompteExpediteur::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceCompteExpediteur>([this](TInfoServiceInvocableAuto* AInfo) {
    DefinirSerialisateurNumero(AInfo, u"ModifierNom", u"ANumeroCompteExpediteur", FBaseXiUTI->CompteExpediteur());
    DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumeroCompteExpediteur", FBaseXiUTI->CompteExpediteur());
  });
}

void TServiceCompteExpediteur::ModifierNom(uint32_t ANumeroCompteExpediteur, const String& ANomExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TXiCompteExpediteur* comptes = FBaseXiUTI->CompteExpediteur();
  VerifierModificationAutorisee(comptes, ANumeroCompteExpediteur);
  VerifierComptePropre(ANumeroCompteExpediteur);
  TypeCompteExpediteur compte = comptes->Get(ANumeroCompteExpediteur);
  compte.Nom = TypeLoginOffusque::Create(ANomExpediteur);
  comptes->ModifierArticle(ANumeroCompteExpediteur, compte);
}

void TServiceCompteExpediteur::Supprimer(uint32_t ANumeroCompteExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TXiCompteExpediteur* comptes = FBaseXiUTI->CompteExpediteur();
  VerifierSuppressionAutorisee(comptes, ANumeroCompteExpediteur);
  VerifierComptePropre(ANumeroCompteExpediteur);
  comptes->SupprimerArticle(ANumeroCompteExpediteur);
}

void TServiceCompteExpediteurAsync::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceCompteExpediteurAsync>(
      [this](TInfoServiceInvocableAuto* AInfo) {
        DefinirSerialisateurNumero(AInfo, u"ModifierAsync", u"ANumeroCompteExpediteur",
                                   FBaseXiUTI->CompteExpediteur());
        DetailServicesExpediteur::DefinirSerialisateurArticle(AInfo, u"ModifierAsync", u"ACompteExpediteur",
                                                              FBaseXiUTI->CompteExpediteur());
      },
      true);
}

void TServiceCompteExpediteurAsync::ModifierAsync(uint32_t ANumeroCompteExpediteur,
                                                  const TypeCompteExpediteur& ACompteExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TXiCompteExpediteur* comptes = FBaseXiUTI->CompteExpediteur();
  VerifierModificationAutorisee(comptes, ANumeroCompteExpediteur);
  VerifierComptePropre(ANumeroCompteExpediteur);
  TypeCompteExpediteur compte = ACompteExpediteur;
  compte.Ident = comptes->Get(ANumeroCompteExpediteur).Ident;
  comptes->ModifierArticle(ANumeroCompteExpediteur, compte);
}

// --- information ----------------------------------------------------------------------------------

void TServiceInformationsExpediteur::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceInformationsExpediteur>([this](TInfoServiceInvocableAuto* AInfo) {
    TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
    DetailServicesExpediteur::DefinirSerialisateurArticle(AInfo, u"Creer", u"AInformationsExpediteur", informations);
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroCree", informations);
    DefinirSerialisateurNumero(AInfo, u"Modifier", u"ANumeroInformationsExpediteur", informations);
    DetailServicesExpediteur::DefinirSerialisateurArticle(AInfo, u"Modifier", u"AInformationsExpediteur",
                                                          informations);
    DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumeroInformationsExpediteur", informations);
    DefinirSerialisateurNumero(AInfo, u"SupprimerTableau", u"ATableauInformationsExpediteur.Elements", informations);
  });
}

void TServiceInformationsExpediteur::Creer(TypeInformationsExpediteur& AInformationsExpediteur,
                                           uint32_t& ANumeroCree) {
  VerifierDroitPresent<IDroitBEE>();
  VerifierInformationsPropres(AInformationsExpediteur);
  TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
  informations->VerifierReferencements(&AInformationsExpediteur);
  VerifierComptePropre(AInformationsExpediteur.NumeroCompteExpediteur);
  ANumeroCree = informations->CreerArticle(AInformationsExpediteur);
  AInformationsExpediteur.Ident = informations->Get(ANumeroCree).Ident;
}

void TServiceInformationsExpediteur::Modifier(uint32_t ANumeroInformationsExpediteur,
                                              TypeInformationsExpediteur& AInformationsExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
  VerifierModificationAutorisee(informations, ANumeroInformationsExpediteur);
  const TypeInformationsExpediteur stockee = informations->Get(ANumeroInformationsExpediteur);
  VerifierInformationsPropres(stockee);
  // A record carried whole never moves to another owner.
  AInformationsExpediteur.Ident = stockee.Ident;
  AInformationsExpediteur.NumeroUtilisateur = stockee.NumeroUtilisateur;
  AInformationsExpediteur.GenreUtilisateur = stockee.GenreUtilisateur;
  AInformationsExpediteur.NumeroServeurDonnees = stockee.NumeroServeurDonnees;
  if (AInformationsExpediteur.NumeroCompteExpediteur != stockee.NumeroCompteExpediteur)
    VerifierComptePropre(AInformationsExpediteur.NumeroCompteExpediteur);
  informations->ModifierArticle(ANumeroInformationsExpediteur, AInformationsExpediteur);
}

void TServiceInformationsExpediteur::Supprimer(uint32_t ANumeroInformationsExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
  VerifierSuppressionAutorisee(informations, ANumeroInformationsExpediteur);
  const TypeInformationsExpediteur stockee = informations->Get(ANumeroInformationsExpediteur);
  VerifierInformationsPropres(stockee);
  const uint32_t compte = stockee.NumeroCompteExpediteur;
  const std::vector<uint32_t> duCompte = informations->NumerosParCompte(compte);
  informations->SupprimerArticle(ANumeroInformationsExpediteur);
  if (duCompte == std::vector<uint32_t>{ANumeroInformationsExpediteur})
    ServiceDeLaBase<IServiceCompteExpediteur>()->Supprimer(compte);
}

TRef<IResultat> TServiceInformationsExpediteur::SupprimerTableau(
    const std::vector<uint32_t>& ATableauInformationsExpediteur, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitBEE>();
  return SupprimerTableauArticles(FBaseXiUTI->InformationsExpediteur(), ATableauInformationsExpediteur, AOption,
                                  [this](uint32_t ANumero) { Supprimer(ANumero); });
}

// --- asynchronous information ---------------------------------------------------------------------

void TServiceInformationsExpediteurAsync::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceInformationsExpediteurAsync>(
      [this](TInfoServiceInvocableAuto* AInfo) {
        TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
        DefinirSerialisateurNumero(AInfo, u"AjouterAsync", u"ANumeroUtilisateur", FBaseXiUTI->Utilisateur());
        DefinirSerialisateurNumero(AInfo, u"AjouterAsync", u"ANumeroServeurDonnees", FBaseXiUTI->ServeurDonnees());
        DefinirSerialisateurNumero(AInfo, u"AjouterPourUtilisateurDonneesAsync", u"ANumeroServeurDonnees",
                                   FBaseXiUTI->ServeurDonnees());
        DetailServicesExpediteur::DefinirSerialisateurArticle(AInfo, u"CreerAsync", u"AInformationsExpediteur",
                                                              informations);
        DefinirSerialisateurNumero(AInfo, u"ModifierAsync", u"ANumeroInformationsExpediteur", informations);
        DetailServicesExpediteur::DefinirSerialisateurArticle(AInfo, u"ModifierAsync", u"AInformationsExpediteur",
                                                              informations);
        DefinirSerialisateurNumero(AInfo, u"SupprimerAsync", u"ANumeroInformationsExpediteur", informations);
        DefinirSerialisateurNumero(AInfo, u"SupprimerTableauAsync", u"ATableauInformationsExpediteur.Elements",
                                   informations);
      },
      true);
}

uint32_t TServiceInformationsExpediteurAsync::TrouverOuCreerCompte(const TypeLoginOffusque& ANom,
                                                                   const TypeLoginOffusque& AAdresseExpediteur,
                                                                   const TypeMotDePasseOffusque& ACleRecuperation,
                                                                   bool AEstPartagee) {
  TXiCompteExpediteur* comptes = FBaseXiUTI->CompteExpediteur();
  const TypeChaineChiffree cle = comptes->Chiffrer(ACleRecuperation.GetEnClair());
  const TypeChaineChiffree adresse = comptes->Chiffrer(AnsiLowerCase(AAdresseExpediteur.GetEnClair()));
  if (const uint32_t existant = comptes->NumeroParAdresse(adresse)) {
    TypeCompteExpediteur compte = comptes->Get(existant);
    compte.CleRecuperation = cle;
    comptes->ModifierArticle(existant, compte);
    return existant;
  }
  TypeCompteExpediteur compte;
  comptes->InitialiserNouvelArticle(&compte);
  compte.Nom = ANom;
  compte.Adresse = adresse;
  compte.CleRecuperation = cle;
  compte.EstPartage = AEstPartagee;
  return comptes->CreerArticle(compte);
}

void TServiceInformationsExpediteurAsync::AjouterInformations(uint32_t ACompte, uint32_t AUtilisateur,
                                                              TypeGenreUtilisateur AGenre,
                                                              uint32_t ANumeroServeurDonnees) {
  TXiInformationsExpediteur* informations = FBaseXiUTI->InformationsExpediteur();
  if (informations->NumeroInformations(ACompte, AUtilisateur, AGenre, ANumeroServeurDonnees) != 0) return;
  TypeInformationsExpediteur i;
  informations->InitialiserNouvelArticle(&i);
  i.NumeroUtilisateur = AUtilisateur;
  i.GenreUtilisateur = AGenre;
  i.NumeroCompteExpediteur = ACompte;
  i.NumeroServeurDonnees = ANumeroServeurDonnees;
  i.AUneQuestionSecrete = true;
  informations->CreerArticle(i);
}

void TServiceInformationsExpediteurAsync::AjouterAsync(uint32_t ANumeroUtilisateur,
                                                       const TypeLoginOffusque& AAdresseExpediteur,
                                                       const TypeMotDePasseOffusque& ACleRecuperation,
                                                       bool AEstPartagee, uint32_t ANumeroServeurDonnees) {
  VerifierDroitPresent<IDroitBEE>();
  TypeInformationsExpediteur proprietaire;
  proprietaire.NumeroUtilisateur = ANumeroUtilisateur;
  proprietaire.GenreUtilisateur = TypeGenreUtilisateur::GU_BaseUti;
  VerifierInformationsPropres(proprietaire);
  EnTransaction([&] {
    const uint32_t compte =
        TrouverOuCreerCompte(TypeLoginOffusque::Create(u""), AAdresseExpediteur, ACleRecuperation, AEstPartagee);
    AjouterInformations(compte, ANumeroUtilisateur, TypeGenreUtilisateur::GU_BaseUti, ANumeroServeurDonnees);
  });
}

void TServiceInformationsExpediteurAsync::AjouterPourUtilisateurDonneesAsync(
    const TGUID& AIdentifiant, const TypeLoginOffusque& ANomUtilisateur, const TypeLoginOffusque& AAdresseExpediteur,
    const TypeMotDePasseOffusque& ACleRecuperation, bool AEstPartagee, uint32_t ANumeroServeurDonnees) {
  VerifierDroitPresent<IDroitBEE>();
  // Information of a data server's user is never a session's own.
  VerifierAdministrationUtilisateurs();
  EnTransaction([&] {
    const uint32_t compte = TrouverOuCreerCompte(ANomUtilisateur, AAdresseExpediteur, ACleRecuperation, AEstPartagee);
    uint32_t utilisateur = FBaseXiUTI->UtilisateurServeurDonnees()->NumeroParIdentifiant(AIdentifiant);
    if (utilisateur == 0)
      ServiceDeLaBase<IServiceUtilisateurServeurDonnees>()->Creer(AIdentifiant, ANomUtilisateur.GetEnClair(),
                                                                 ANumeroServeurDonnees, utilisateur);
    AjouterInformations(compte, utilisateur, TypeGenreUtilisateur::GU_ServeurDonnees, ANumeroServeurDonnees);
  });
}

void TServiceInformationsExpediteurAsync::CreerAsync(const TypeInformationsExpediteur& AInformationsExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TypeInformationsExpediteur informations = AInformationsExpediteur;
  uint32_t cree = 0;
  ServiceDeLaBase<IServiceInformationsExpediteur>()->Creer(informations, cree);
}

void TServiceInformationsExpediteurAsync::ModifierAsync(uint32_t ANumeroInformationsExpediteur,
                                                        const TypeInformationsExpediteur& AInformationsExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  TypeInformationsExpediteur informations = AInformationsExpediteur;
  informations.Ident = FBaseXiUTI->InformationsExpediteur()->Get(ANumeroInformationsExpediteur).Ident;
  ServiceDeLaBase<IServiceInformationsExpediteur>()->Modifier(ANumeroInformationsExpediteur, informations);
}

void TServiceInformationsExpediteurAsync::SupprimerAsync(uint32_t ANumeroInformationsExpediteur) {
  VerifierDroitPresent<IDroitBEE>();
  ServiceDeLaBase<IServiceInformationsExpediteur>()->Supprimer(ANumeroInformationsExpediteur);
}

void TServiceInformationsExpediteurAsync::SupprimerTableauAsync(
    const std::vector<uint32_t>& ATableauInformationsExpediteur, TypeOptionOperationTableau AOption) {
  VerifierDroitPresent<IDroitBEE>();
  ServiceDeLaBase<IServiceInformationsExpediteur>()->SupprimerTableau(ATableauInformationsExpediteur, AOption);
}

// --- users of data servers ------------------------------------------------------------------------

void TServiceUtilisateurServeurDonnees::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceUtilisateurServeurDonnees>([this](TInfoServiceInvocableAuto* AInfo) {
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroServeurDonnees", FBaseXiUTI->ServeurDonnees());
    DefinirSerialisateurNumero(AInfo, u"Creer", u"ANumeroCree", FBaseXiUTI->UtilisateurServeurDonnees());
    DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumero", FBaseXiUTI->UtilisateurServeurDonnees());
  });
}

void TServiceUtilisateurServeurDonnees::Creer(const TGUID& AIdentifiant, const String& ANom,
                                              uint32_t ANumeroServeurDonnees, uint32_t& ANumeroCree) {
  VerifierDroitPresent<IDroitBEE>();
  VerifierAdministrationUtilisateurs();
  TXiUtilisateurServeurDonnees* table = FBaseXiUTI->UtilisateurServeurDonnees();
  TypeUtilisateurServeurDonnees u;
  table->InitialiserNouvelArticle(&u);
  u.Identifiant = AIdentifiant;
  u.Nom = ANom;
  u.NumeroServeurDonnees = ANumeroServeurDonnees;
  ANumeroCree = table->CreerArticle(u);
}

void TServiceUtilisateurServeurDonnees::Supprimer(uint32_t ANumero) {
  VerifierDroitPresent<IDroitBEE>();
  VerifierAdministrationUtilisateurs();
  TXiUtilisateurServeurDonnees* table = FBaseXiUTI->UtilisateurServeurDonnees();
  VerifierSuppressionAutorisee(table, ANumero);
  table->Get(ANumero);
  const std::vector<uint32_t> informations =
      FBaseXiUTI->InformationsExpediteur()->NumerosParUtilisateur(ANumero, TypeGenreUtilisateur::GU_ServeurDonnees);
  if (!informations.empty())
    ServiceDeLaBase<IServiceInformationsExpediteur>()->SupprimerTableau(informations,
                                                                       TypeOptionOperationTableau::OOT_AnnulerSiErreur);
  table->SupprimerArticle(ANumero);
}

void TServiceUtilisateurServeurDonneesAsync::DeclarerProxies() {
  DeclarerProxyServiceUTI<IServiceUtilisateurServeurDonneesAsync>(
      [this](TInfoServiceInvocableAuto* AInfo) {
        DefinirSerialisateurNumero(AInfo, u"Supprimer", u"ANumero", FBaseXiUTI->UtilisateurServeurDonnees());
      },
      true);
}

void TServiceUtilisateurServeurDonneesAsync::Supprimer(uint32_t ANumero) {
  VerifierDroitPresent<IDroitBEE>();
  ServiceDeLaBase<IServiceUtilisateurServeurDonnees>()->Supprimer(ANumero);
}

} // namespace Quorlin

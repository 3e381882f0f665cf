#include "userbase/services/ServiceFamilles.h"

#include "database/persistence/SerialisateursArticle.h"
#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

namespace DetailServiceFamilles {

void LeverModificationGenresImpossible() {
  auto* refus = Nouveau<TResultatBaseModificationElementImpossible>();
  TRef<IErreur> garde(static_cast<IErreur*>(refus));
  refus->CreerException()->Relancer();
}

// Drawn again while a family or sub-family of the table has it.
template <class FDejaPris> TGUID NouveauGUIDLibre(FDejaPris&& ADejaPris) {
  TGUID guid;
  do guid = TGUID::Nouveau();
  while (ADejaPris(guid));
  return guid;
}

} // namespace DetailServiceFamilles

using namespace DetailServiceFamilles;

QL_ENREGISTRER_SERVICE_UTI(TServiceFamilleBU, IServiceFamilleBU, {IDroitAdministrationUtilisateurs::IID})
QL_ENREGISTRER_SERVICE_UTI(TServiceSousFamilleBU, IServiceSousFamilleBU, {IDroitAdministrationUtilisateurs::IID})
QL_ENREGISTRER_SERVICE_UTI(TServiceRelationFamilleBU, IServiceRelationFamilleBU,
                           {IDroitAdministrationUtilisateurs::IID})

// --- families -------------------------------------------------------------------------------------

void TServiceFamilleBU::VerifierDroitFamilles() { VerifierDroit(ADroit(IDroitAdministrationUtilisateurs::IID)); }

uint32_t TServiceFamilleBU::CreerFamille(const String& ANom, const TGUID& AGUID, TypeGenresFamillesBU AGenres) {
  if (AGenres.EstVide())
    throw EExceptionSerialisableAvecTitre(Res(RS_GenresFamilleObligatoires), Res(RS_CreationFamilleImpossible));
  TXiFamilleBU* familles = FBaseXiUTI->FamilleBU();
  TypeFamilleBU famille;
  familles->InitialiserNouvelArticle(&famille);
  famille.Nom = ANom;
  famille.GenresFamilles = AGenres;
  famille.GUID = AGUID.EstVide()
                     ? NouveauGUIDLibre([familles](const TGUID& g) { return familles->NumeroParGUID(g) != 0; })
                     : AGUID;
  const uint32_t numero = familles->CreerArticle(famille);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Famille);
  return numero;
}

void TServiceFamilleBU::Creer(const String& ANom, TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) {
  VerifierDroitFamilles();
  ANumeroCree = CreerFamille(ANom, TGUID::Vide(), AGenres);
}

void TServiceFamilleBU::Recreer(const TypeNomEtGUID& AInfosFamille, const std::vector<TypeNomEtGUID>& AInfosSousFamille,
                                TypeGenresFamillesBU AGenres, uint32_t& ANumeroCree) {
  VerifierDroitFamilles();
  uint32_t numero = 0;
  EnTransaction([&] {
    numero = CreerFamille(AInfosFamille.Nom, AInfosFamille.GUID, AGenres);
    TRef<IServiceSousFamilleBU> sousFamilles = GetServiceBase<IServiceSousFamilleBU>();
    for (const TypeNomEtGUID& sousFamille : AInfosSousFamille) {
      uint32_t numeroSousFamille = 0;
      sousFamilles->Recreer(sousFamille.Nom, sousFamille.GUID, numero, numeroSousFamille);
    }
  });
  ANumeroCree = numero;
}

void TServiceFamilleBU::ModifierNom(uint32_t ANumeroFamille, const String& ANom) {
  VerifierDroitFamilles();
  VerifierModificationAutorisee(FBaseXiUTI->FamilleBU(), ANumeroFamille);
  TypeFamilleBU famille = FBaseXiUTI->FamilleBU()->Get(ANumeroFamille);
  famille.Nom = ANom;
  FBaseXiUTI->FamilleBU()->ModifierArticle(ANumeroFamille, famille);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Famille);
}

void TServiceFamilleBU::ModifierGenresFamille(uint32_t ANumeroFamille, TypeGenresFamillesBU AGenres) {
  VerifierModificationAutorisee(FBaseXiUTI->FamilleBU(), ANumeroFamille);
  TypeFamilleBU famille = FBaseXiUTI->FamilleBU()->Get(ANumeroFamille);
  const TypeGenresFamillesBU actuels = famille.GenresFamilles;
  bool change = false;
  for (TypeGenreFamilleBU genre : {TypeGenreFamilleBU::GFBU_Utilisateur, TypeGenreFamilleBU::GFBU_GroupeUtilisateurs}) {
    if (AGenres.Contient(genre) && !actuels.Contient(genre)) {
      famille.GenresFamilles.Inclure(genre);
      change = true;
    } else if (actuels.Contient(genre) && !AGenres.Contient(genre)) {
      // A kind still used by a relation stays.
      if (!FBaseXiUTI->RelationFamilleBU()->NumerosParFamilleEtGenre(ANumeroFamille, genre).empty())
        LeverModificationGenresImpossible();
      famille.GenresFamilles.Exclure(genre);
      change = true;
    }
  }
  if (!change) return;
  if (famille.GenresFamilles.EstVide()) LeverModificationGenresImpossible();
  FBaseXiUTI->FamilleBU()->ModifierArticle(ANumeroFamille, famille);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Famille);
}

TRef<IResultat> TServiceFamilleBU::ModifierGenresTableau(const std::vector<uint32_t>& ATableauFamilles,
                                                         TypeGenresFamillesBU AGenres,
                                                         TypeOptionOperationTableau AOption) {
  VerifierDroitFamilles();
  return ModifierTableauArticles(FBaseXiUTI->FamilleBU(), ATableauFamilles, AOption,
                                 [&](uint32_t famille) { ModifierGenresFamille(famille, AGenres); });
}

void TServiceFamilleBU::Supprimer(uint32_t ANumeroFamille) {
  VerifierDroitFamilles();
  VerifierSuppressionAutorisee(FBaseXiUTI->FamilleBU(), ANumeroFamille);
  EnTransaction([&] {
    // What cannot go still references the family, whose deletion then fails.
    GetServiceBase<IServiceRelationFamilleBU>()
        ->SupprimerTableau(FBaseXiUTI->RelationFamilleBU()->NumerosParFamille(ANumeroFamille),
                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    GetServiceBase<IServiceSousFamilleBU>()
        ->SupprimerTableau(FBaseXiUTI->SousFamilleBU()->NumerosDeFamille(ANumeroFamille),
                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    FBaseXiUTI->FamilleBU()->SupprimerArticles({ANumeroFamille});
    SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_Famille);
  });
}

TRef<IResultat> TServiceFamilleBU::SupprimerTableau(const std::vector<uint32_t>& ATableauFamilles,
                                                    TypeOptionOperationTableau AOption) {
  VerifierDroitFamilles();
  return SupprimerTableauArticles(FBaseXiUTI->FamilleBU(), ATableauFamilles, AOption,
                                  [&](uint32_t f) { Supprimer(f); });
}

void TServiceFamilleBU::DeclarerProxies() {
  TXiFamilleBU* familles = FBaseXiUTI->FamilleBU();
  DeclarerProxyServiceUTI<IServiceFamilleBU>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Creer", u"ANumeroCree", familles},
        {u"Recreer", u"ANumeroCree", familles},
        {u"ModifierNom", u"ANumeroFamille", familles},
        {u"ModifierGenresTableau", u"ATableauFamilles.Elements", familles},
        {u"Supprimer", u"ANumeroFamille", familles},
        {u"SupprimerTableau", u"ATableauFamilles.Elements", familles},
    });
  });
}

// --- sub-families ---------------------------------------------------------------------------------

void TServiceSousFamilleBU::VerifierDroitSousFamilles() {
  VerifierDroit(ADroit(IDroitAdministrationUtilisateurs::IID));
}

uint32_t TServiceSousFamilleBU::CreerSousFamille(const String& ANom, const TGUID& AGUID, uint32_t ANumeroFamille) {
  TXiSousFamilleBU* sousFamilles = FBaseXiUTI->SousFamilleBU();
  TypeSousFamilleBU sousFamille;
  sousFamilles->InitialiserNouvelArticle(&sousFamille);
  sousFamille.GUID =
      AGUID.EstVide()
          ? NouveauGUIDLibre([sousFamilles](const TGUID& g) { return sousFamilles->NumeroParGUID(g) != 0; })
          : AGUID;
  sousFamille.Nom = ANom;
  sousFamille.NumeroFamille = ANumeroFamille;
  const uint32_t numero = sousFamilles->CreerArticle(sousFamille);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_SousFamille);
  return numero;
}

void TServiceSousFamilleBU::Creer(const String& ANom, uint32_t ANumeroFamille, uint32_t& ANumeroCree) {
  VerifierDroitSousFamilles();
  ANumeroCree = CreerSousFamille(ANom, TGUID::Vide(), ANumeroFamille);
}

void TServiceSousFamilleBU::Recreer(const String& ANom, const TGUID& AGUID, uint32_t ANumeroFamille,
                                    uint32_t& ANumeroCree) {
  VerifierDroitSousFamilles();
  ANumeroCree = CreerSousFamille(ANom, AGUID, ANumeroFamille);
}

void TServiceSousFamilleBU::ModifierNom(uint32_t ANumeroSousFamille, const String& ANom) {
  VerifierDroitSousFamilles();
  VerifierModificationAutorisee(FBaseXiUTI->SousFamilleBU(), ANumeroSousFamille);
  TypeSousFamilleBU sousFamille = FBaseXiUTI->SousFamilleBU()->Get(ANumeroSousFamille);
  sousFamille.Nom = ANom;
  FBaseXiUTI->SousFamilleBU()->ModifierArticle(ANumeroSousFamille, sousFamille);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_SousFamille);
}

void TServiceSousFamilleBU::Supprimer(uint32_t ANumeroSousFamille) {
  VerifierDroitSousFamilles();
  VerifierSuppressionAutorisee(FBaseXiUTI->SousFamilleBU(), ANumeroSousFamille);
  EnTransaction([&] {
    GetServiceBase<IServiceRelationFamilleBU>()
        ->SupprimerTableau(FBaseXiUTI->RelationFamilleBU()->NumerosParSousFamille(ANumeroSousFamille),
                           TypeOptionOperationTableau::OOT_ContinuerSiErreur);
    FBaseXiUTI->SousFamilleBU()->SupprimerArticles({ANumeroSousFamille});
    SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_SousFamille);
  });
}

TRef<IResultat> TServiceSousFamilleBU::SupprimerTableau(const std::vector<uint32_t>& ATableauSousFamilles,
                                                        TypeOptionOperationTableau AOption) {
  VerifierDroitSousFamilles();
  return SupprimerTableauArticles(FBaseXiUTI->SousFamilleBU(), ATableauSousFamilles, AOption,
                                  [&](uint32_t s) { Supprimer(s); });
}

void TServiceSousFamilleBU::DeclarerProxies() {
  TXiFamilleBU* familles = FBaseXiUTI->FamilleBU();
  TXiSousFamilleBU* sousFamilles = FBaseXiUTI->SousFamilleBU();
  DeclarerProxyServiceUTI<IServiceSousFamilleBU>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Creer", u"ANumeroFamille", familles},
        {u"Creer", u"ANumeroCree", sousFamilles},
        {u"Recreer", u"ANumeroFamille", familles},
        {u"Recreer", u"ANumeroCree", sousFamilles},
        {u"ModifierNom", u"ANumeroSousFamille", sousFamilles},
        {u"Supprimer", u"ANumeroSousFamille", sousFamilles},
        {u"SupprimerTableau", u"ATableauSousFamilles.Elements", sousFamilles},
    });
  });
}

// --- family relations -----------------------------------------------------------------------------

void TServiceRelationFamilleBU::VerifierDroitRelations() {
  VerifierDroit(ADroit(IDroitAdministrationUtilisateurs::IID));
}

void TServiceRelationFamilleBU::Creer(TypeGenreFamilleBU AGenreElement, uint32_t ANumeroElement,
                                      uint32_t ANumeroSousFamille, uint32_t& ANumeroCree) {
  VerifierDroitRelations();
  TXiRelationFamilleBU* relations = FBaseXiUTI->RelationFamilleBU();
  TypeRelationFamilleBU relation;
  relations->InitialiserNouvelArticle(&relation);
  relation.GenreElement = AGenreElement;
  relation.NumeroElement = ANumeroElement;
  relation.NumeroSousFamille = ANumeroSousFamille;
  // Never the caller's: always the family of the sub-family.
  relation.NumeroFamille = FBaseXiUTI->SousFamilleBU()->NumeroFamilleDe(ANumeroSousFamille);
  ANumeroCree = relations->CreerArticle(relation);
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_RelationFamille);
}

void TServiceRelationFamilleBU::Supprimer(uint32_t ANumeroRelationFamille) {
  VerifierDroitRelations();
  VerifierSuppressionAutorisee(FBaseXiUTI->RelationFamilleBU(), ANumeroRelationFamille);
  FBaseXiUTI->RelationFamilleBU()->SupprimerArticles({ANumeroRelationFamille});
  SignalerBesoinSynchro(TypeGenreOperationSynchroBaseProduit::GOSBP_RelationFamille);
}

TRef<IResultat> TServiceRelationFamilleBU::SupprimerTableau(const std::vector<uint32_t>& ATableauRelationsFamilles,
                                                            TypeOptionOperationTableau AOption) {
  VerifierDroitRelations();
  return SupprimerTableauArticles(FBaseXiUTI->RelationFamilleBU(), ATableauRelationsFamilles, AOption,
                                  [&](uint32_t r) { Supprimer(r); });
}

void TServiceRelationFamilleBU::DeclarerProxies() {
  TXiRelationFamilleBU* relations = FBaseXiUTI->RelationFamilleBU();
  DeclarerProxyServiceUTI<IServiceRelationFamilleBU>([&](TInfoServiceInvocableAuto* info) {
    DefinirNumerosServiceBU(info, {
        {u"Creer", u"ANumeroSousFamille", FBaseXiUTI->SousFamilleBU()},
        {u"Creer", u"ANumeroCree", relations},
        {u"Supprimer", u"ANumeroRelationFamille", relations},
        {u"SupprimerTableau", u"ATableauRelationsFamilles.Elements", relations},
    });
    // The element's table follows its kind, in the kinds' order.
    TInfoMethodeServiceInvocable* creer = info->GetMethodeParNom(u"Creer");
    creer->DefinirSerialisateurParametre(
        u"ANumeroElement", TRef<ISerialisateurParametre>(Nouveau<TSerialisateurNumeroEtGenreArticle>(
                                                             std::vector<TXiClientServeur_*>{
                                                                 FBaseXiUTI->Utilisateur(),
                                                                 FBaseXiUTI->GroupeUtilisateurs()}))
                               .Get());
    creer->AjouterCouplage(u"ANumeroElement", u"AGenreElement");
  });
}

} // namespace Quorlin

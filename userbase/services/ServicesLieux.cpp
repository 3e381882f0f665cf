/*
 * Manages the countries, regions and cities of the user base through three services built on one
 * shared base class. A change first tests the administration right, then passes the texts through
 * one trimming check, and finally reads, alters and writes back a whole record. Countries carry
 * three texts and have their own private update method, while regions and cities hold just a name
 * and share two templates. Deletion follows one path for all three: the service supplies a lookup
 * of the users concerned and a way to clear them, and the base class runs both in a transaction
 * before removing the place.
 */
#include "userbase/services/ServicesLieux.h"

#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/services/OutilsServicesBaseUTI.h"
#include "userbase/services/RegistreServicesUTI.h"

namespace Quorlin {

// The right listed at registration is the one VerifierDroitLieux tests again at the start of the
// public methods, so a change of right has to be made in both places.
QL_ENREGISTRER_SERVICE_UTI(TServicePaysBU, IServicePaysBU, {IDroitAdministrationUtilisateurs::IID})
QL_ENREGISTRER_SERVICE_UTI(TServiceRegionBU, IServiceRegionBU, {IDroitAdministrationUtilisateurs::IID})
QL_ENREGISTRER_SERVICE_UTI(TServiceVilleBU, IServiceVilleBU, {IDroitAdministrationUtilisateurs::IID})

namespace DetailServicesLieux {

// Creation and renaming of a region or a city: both tables have one shape.
template <class T, class Table>
uint32_t CreerLieuNomme(Table* ATable, const String& ANom) {
  // T cannot be deduced from the arguments, so callers name it, as in
  // CreerLieuNomme<TypeRegionBU>; Table follows from the pointer passed. The template tests
  // neither right nor name: callers do both first.
  T lieu;
  ATable->InitialiserNouvelArticle(&lieu);
  // Set after the initialisation, so that no default filled in there can replace the name.
  lieu.Nom = ANom;
  return ATable->CreerArticle(lieu);
}

// Expects a name already trimmed and a change already authorised; both are the caller's work.
template <class T, class Table>
void RenommerLieu(Table* ATable, uint32_t ANumero, const String& ANom) {
  // The whole record is read and written back, so that fields other than the name keep their
  // values.
  T lieu = ATable->Get(ANumero);
  lieu.Nom = ANom;
  ATable->ModifierArticle(ANumero, lieu);
}

} // namespace DetailServicesLieux

using namespace DetailServicesLieux;

// --- shared ---------------------------------------------------------------------------------------

String TServiceLieuBU::TexteObligatoire(const String& ATexte, const String& AMessageVide) {
  // The emptiness test looks at the trimmed text: " Lyon " is returned as "Lyon", while a text of
  // three spaces becomes empty and raises the message. Testing ATexte itself would let the blanks
  // through.
  String texte = Trim(ATexte);
  if (texte.empty()) throw Exception(AMessageVide);
  return texte;
}

// Does not test the administration right; each Supprimer does so before calling. The two functions
// hold all that differs between a country, a region and a city: which users refer to the place,
// and which user field is cleared.
void TServiceLieuBU::SupprimerLieu(
    TXiClientServeur_* ATable, uint32_t ANumero,
    const std::function<std::vector<uint32_t>(TXiUtilisateur*)>& AUtilisateurs,
    const std::function<void(IServiceUtilisateur*, const std::vector<uint32_t>&)>& AEffacer) {
  // Done before the transaction opens, so a refusal here leaves no user touched.
  VerifierSuppressionAutorisee(ATable, ANumero);
  EnTransaction([&] {
    // AEffacer receives a bare pointer, so this reference must stay in scope until that call has
    // returned.
    TRef<IServiceUtilisateur> utilisateurs = GetServiceBase<IServiceUtilisateur>();
    // Every user loses the place, or the deletion fails with the first one
    // that cannot be changed.
    AEffacer(utilisateurs.Get(), AUtilisateurs(FBaseXiUTI->Utilisateur()));
    // Comes last and in the same transaction: an exception while the users are being cleared means
    // this line is not reached and the place stays.
    ATable->SupprimerArticles({ANumero});
  });
}

// --- countries ------------------------------------------------------------------------------------

void TServicePaysBU::DeclarerProxies() {
  TXiPaysBU* pays = FBaseXiUTI->PaysBU();
  DeclarerProxyServiceUTI<IServicePaysBU>([pays](TInfoServiceInvocableAuto* AInfo) {
    // Each entry ties a parameter, by method and name, to the table its numbers belong to. The
    // names are plain strings, so a renamed method or parameter must be changed here too. The
    // suffix ".Elements" points at the numbers inside the array and not at the array itself.
    DefinirNumerosServiceBU(AInfo, {{u"Creer", u"ANumeroCree", pays},
                                    {u"ModifierNom", u"ANumeroPays", pays},
                                    {u"ModifierNationalite", u"ANumeroPays", pays},
                                    {u"ModifierCode", u"ANumeroPays", pays},
                                    {u"Supprimer", u"ANumeroPays", pays},
                                    {u"SupprimerTableau", u"ATableauPays.Elements", pays}});
  });
}

void TServicePaysBU::Creer(const String& ANom, const String& ANationalite, const String& ACode,
                           uint32_t& ANumeroCree) {
  VerifierDroitLieux();
  TXiPaysBU* table = FBaseXiUTI->PaysBU();
  TypePaysBU pays;
  table->InitialiserNouvelArticle(&pays);
  // Both texts are checked before CreerArticle, so a refused one creates nothing and leaves
  // ANumeroCree as it was. With both blank, the message about the name is the one raised.
  pays.Nom = TexteObligatoire(ANom, Res(RS_PaysSansNom));
  pays.Nationalite = TexteObligatoire(ANationalite, Res(RS_PaysSansNationalite));
  // Unlike the two texts above, the code is neither trimmed nor required: " FR " keeps its spaces
  // and an empty code is accepted.
  pays.Code = ACode;
  ANumeroCree = table->CreerArticle(pays);
}

// Common path of the three country updates. It does not test the administration right, so any new
// caller must call VerifierDroitLieux first. AChangement works on a copy, and nothing is stored
// until ModifierArticle.
void TServicePaysBU::Modifier(uint32_t ANumeroPays, const std::function<void(TypePaysBU&)>& AChangement) {
  TXiPaysBU* table = FBaseXiUTI->PaysBU();
  VerifierModificationAutorisee(table, ANumeroPays);
  TypePaysBU pays = table->Get(ANumeroPays);
  AChangement(pays);
  table->ModifierArticle(ANumeroPays, pays);
}

void TServicePaysBU::ModifierNom(uint32_t ANumeroPays, const String& ANom) {
  VerifierDroitLieux();
  // Checked before Modifier, so a blank name is refused without the record being read.
  const String nom = TexteObligatoire(ANom, Res(RS_PaysSansNom));
  Modifier(ANumeroPays, [&](TypePaysBU& APays) { APays.Nom = nom; });
}

void TServicePaysBU::ModifierNationalite(uint32_t ANumeroPays, const String& ANationalitePays) {
  VerifierDroitLieux();
  const String nationalite = TexteObligatoire(ANationalitePays, Res(RS_PaysSansNationalite));
  Modifier(ANumeroPays, [&](TypePaysBU& APays) { APays.Nationalite = nationalite; });
}

void TServicePaysBU::ModifierCode(uint32_t ANumeroPays, const String& ACodePays) {
  VerifierDroitLieux();
  Modifier(ANumeroPays, [&](TypePaysBU& APays) { APays.Code = ACodePays; });
}

void TServicePaysBU::Supprimer(uint32_t ANumeroPays) {
  VerifierDroitLieux();
  SupprimerLieu(
      FBaseXiUTI->PaysBU(), ANumeroPays,
      [ANumeroPays](TXiUtilisateur* AUtilisateurs) { return AUtilisateurs->NumerosParPays(ANumeroPays); },
      [](IServiceUtilisateur* AService, const std::vector<uint32_t>& AUtilisateurs) {
        // The number 0 stands for no country, and is written to every user in the list. The
        // cancelling option matters: with a tolerant one, a user could keep the number of a
        // country that is then deleted.
        AService->ModifierTableauPays(AUtilisateurs, 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
      });
}

TRef<IResultat> TServicePaysBU::SupprimerTableau(const std::vector<uint32_t>& ATableauPays,
                                                 TypeOptionOperationTableau AOption) {
  // Tested here as well as in Supprimer, so that a caller without the right is refused before the
  // array is looked at, even when it is empty.
  VerifierDroitLieux();
  // Passing Supprimer as the deletion step makes a grouped deletion clear the users just as a
  // single one does. AOption governs the array of countries; inside each deletion the users are
  // still handled with OOT_AnnulerSiErreur.
  return SupprimerTableauArticles(FBaseXiUTI->PaysBU(), ATableauPays, AOption,
                                  [this](uint32_t ANumero) { Supprimer(ANumero); });
}

// --- regions --------------------------------------------------------------------------------------

void TServiceRegionBU::DeclarerProxies() {
  TXiRegionBU* regions = FBaseXiUTI->RegionBU();
  DeclarerProxyServiceUTI<IServiceRegionBU>([regions](TInfoServiceInvocableAuto* AInfo) {
    // Regions have no counterpart to the nationality and code entries of countries, since a region
    // record is changed through its name alone.
    DefinirNumerosServiceBU(AInfo, {{u"Creer", u"ANumeroCree", regions},
                                    {u"ModifierNom", u"ANumeroRegion", regions},
                                    {u"Supprimer", u"ANumeroRegion", regions},
                                    {u"SupprimerTableau", u"ATableauRegions.Elements", regions}});
  });
}

void TServiceRegionBU::Creer(const String& ANom, uint32_t& ANumeroCree) {
  VerifierDroitLieux();
  // The name is checked while the arguments are evaluated, so a blank one raises before
  // CreerLieuNomme is entered and ANumeroCree is not assigned.
  ANumeroCree = CreerLieuNomme<TypeRegionBU>(FBaseXiUTI->RegionBU(), TexteObligatoire(ANom, Res(RS_RegionSansNom)));
}

void TServiceRegionBU::ModifierNom(uint32_t ANumeroRegion, const String& ANom) {
  VerifierDroitLieux();
  // Comes before the name check, the reverse of the order for countries: a blank name given for a
  // region that may not be changed reports the refusal, not the missing name.
  VerifierModificationAutorisee(FBaseXiUTI->RegionBU(), ANumeroRegion);
  RenommerLieu<TypeRegionBU>(FBaseXiUTI->RegionBU(), ANumeroRegion, TexteObligatoire(ANom, Res(RS_RegionSansNom)));
}

void TServiceRegionBU::Supprimer(uint32_t ANumeroRegion) {
  VerifierDroitLieux();
  SupprimerLieu(
      FBaseXiUTI->RegionBU(), ANumeroRegion,
      [ANumeroRegion](TXiUtilisateur* AUtilisateurs) { return AUtilisateurs->NumerosParRegion(ANumeroRegion); },
      [](IServiceUtilisateur* AService, const std::vector<uint32_t>& AUtilisateurs) {
        // Clears the region field alone; the country and city of the same users are not part of
        // this call.
        AService->ModifierTableauRegion(AUtilisateurs, 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
      });
}

TRef<IResultat> TServiceRegionBU::SupprimerTableau(const std::vector<uint32_t>& ATableauRegions,
                                                   TypeOptionOperationTableau AOption) {
  VerifierDroitLieux();
  return SupprimerTableauArticles(FBaseXiUTI->RegionBU(), ATableauRegions, AOption,
                                  [this](uint32_t ANumero) { Supprimer(ANumero); });
}

// --- cities ---------------------------------------------------------------------------------------

void TServiceVilleBU::DeclarerProxies() {
  TXiVilleBU* villes = FBaseXiUTI->VilleBU();
  DeclarerProxyServiceUTI<IServiceVilleBU>([villes](TInfoServiceInvocableAuto* AInfo) {
    // A new method taking a city number needs its own entry here, since entries are matched by
    // method name.
    DefinirNumerosServiceBU(AInfo, {{u"Creer", u"ANumeroCree", villes},
                                    {u"ModifierNom", u"ANumeroVille", villes},
                                    {u"Supprimer", u"ANumeroVille", villes},
                                    {u"SupprimerTableau", u"ATableauVilles.Elements", villes}});
  });
}

void TServiceVilleBU::Creer(const String& ANom, uint32_t& ANumeroCree) {
  VerifierDroitLieux();
  ANumeroCree = CreerLieuNomme<TypeVilleBU>(FBaseXiUTI->VilleBU(), TexteObligatoire(ANom, Res(RS_VilleSansNom)));
}

void TServiceVilleBU::ModifierNom(uint32_t ANumeroVille, const String& ANom) {
  VerifierDroitLieux();
  // As for regions, the permission to change the record is settled before the new name is
  // examined.
  VerifierModificationAutorisee(FBaseXiUTI->VilleBU(), ANumeroVille);
  RenommerLieu<TypeVilleBU>(FBaseXiUTI->VilleBU(), ANumeroVille, TexteObligatoire(ANom, Res(RS_VilleSansNom)));
}

void TServiceVilleBU::Supprimer(uint32_t ANumeroVille) {
  VerifierDroitLieux();
  SupprimerLieu(
      FBaseXiUTI->VilleBU(), ANumeroVille,
      [ANumeroVille](TXiUtilisateur* AUtilisateurs) { return AUtilisateurs->NumerosParVille(ANumeroVille); },
      [](IServiceUtilisateur* AService, const std::vector<uint32_t>& AUtilisateurs) {
        // Must stay paired with NumerosParVille above: finding users by city and clearing another
        // field would leave them pointing at the deleted city.
        AService->ModifierTableauVille(AUtilisateurs, 0, TypeOptionOperationTableau::OOT_AnnulerSiErreur);
      });
}

TRef<IResultat> TServiceVilleBU::SupprimerTableau(const std::vector<uint32_t>& ATableauVilles,
                                                  TypeOptionOperationTableau AOption) {
  VerifierDroitLieux();
  // The lambda captures this, so it serves for the duration of the call and must not be kept
  // beyond the life of the service.
  return SupprimerTableauArticles(FBaseXiUTI->VilleBU(), ATableauVilles, AOption,
                                  [this](uint32_t ANumero) { Supprimer(ANumero); });
}

} // namespace Quorlin

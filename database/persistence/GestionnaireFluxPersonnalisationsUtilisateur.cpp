#include "database/persistence/GestionnaireFluxPersonnalisationsUtilisateur.h"

#include "database/persistence/FichierNetBase.h"
#include "database/store/AccesDisqueMft.h"
#include "foundation/Path.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <cstdio>

namespace Quorlin {

namespace {

TBytes LireFichier(TAccesDisqueMft& AAcces, const String& ANom) {
  auto f = AAcces.Ouvrir(ANom, TypeOuvertureDisqueMft::odLecture);
  TBytes octets(static_cast<size_t>(f->Taille()));
  if (!octets.empty()) f->LireA(0, octets.data(), static_cast<int64_t>(octets.size()));
  return octets;
}

} // namespace

TGestionnaireFluxPersonnalisationsUtilisateur::TGestionnaireFluxPersonnalisationsUtilisateur(
    std::shared_ptr<TAccesDisqueMft> AAcces)
    : FAcces(AAcces ? std::move(AAcces) : AccesDisqueMftSysteme()) {}

String TGestionnaireFluxPersonnalisationsUtilisateur::DossierBase(const String& ANomBase) {
  const size_t barre = ANomBase.find_last_of(u'/');
  const String dossier = barre == String::npos ? String() : ANomBase.substr(0, barre + 1);
  String nom = barre == String::npos ? ANomBase : ANomBase.substr(barre + 1);
  const size_t point = nom.find_last_of(u'.');
  if (point != String::npos) nom.resize(point);
  return dossier + Trim(nom);
}

String TGestionnaireFluxPersonnalisationsUtilisateur::NomFichier(const String& ANomBase, uint8_t AGenreUtilisateur,
                                                                 uint32_t AIdentUtilisateur,
                                                                 TypeProduitQuorlin AGenreClient,
                                                                 const String& AExtension) {
  char nom[32];
  std::snprintf(nom, sizeof(nom), "%.2x_%.8x_%.2x.", unsigned(AGenreUtilisateur), unsigned(AIdentUtilisateur),
                unsigned(static_cast<uint8_t>(AGenreClient)));
  return DossierBase(ANomBase) + u"/" + DossierParametresUtilisateurs + u"/" + Utf8VersChaine(nom) + AExtension;
}

TBytes TGestionnaireFluxPersonnalisationsUtilisateur::RecupererFlux(const String& ANomBase, uint8_t AGenreUtilisateur,
                                                                    uint32_t AIdentUtilisateur,
                                                                    TypeProduitQuorlin AGenreClient) {
  const String utilisateur = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, u"util");
  if (!FAcces->Existe(utilisateur)) return {};
  TBytesStream flux(LireFichier(*FAcces, utilisateur));
  const String importe = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, u"imp");
  if (FAcces->Existe(importe)) {
    TBytesStream contenu(LireFichier(*FAcces, importe));
    flux.Seek(0, TSeekOrigin::soEnd);
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    f->EcrireUInt32(MarqueurFluxImporte);
    f->EcrireFlux(&contenu);
  }
  return flux.ExtraireBytes();
}

void TGestionnaireFluxPersonnalisationsUtilisateur::SauverFlux(const TBytes& AFlux, const String& ANomBase,
                                                               uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur,
                                                               TypeProduitQuorlin AGenreClient) {
  const String utilisateur = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, u"util");
  const size_t barre = utilisateur.find_last_of(u'/');
  TDirectory::CreateDirectory(utilisateur.substr(0, barre));
  TBytesStream source(AFlux);
  EcrireFichierParRenommage(*FAcces, utilisateur, source);
  const String importe = NomFichier(ANomBase, AGenreUtilisateur, AIdentUtilisateur, AGenreClient, u"imp");
  if (FAcces->Existe(importe)) FAcces->Supprimer(importe);
}

} // namespace Quorlin

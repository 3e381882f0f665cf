#include "database/persistence/SqueletteNetFichier.h"

#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "platform/rtl/Flux.h"
#include "serialisation/Formatter.h"

#include <algorithm>

namespace Quorlin {

String TypeEnteteNetBase::Identifiant() const {
  const size_t n = std::min<size_t>(LongueurIdentifiant, sizeof(IdentifiantBase));
  String r;
  r.reserve(n);
  for (size_t i = 0; i < n; ++i) r.push_back(static_cast<char16_t>(static_cast<uint8_t>(IdentifiantBase[i])));
  return r;
}

void TypeEnteteNetBase::DefinirIdentifiant(const String& AIdentifiant) {
  std::fill(std::begin(IdentifiantBase), std::end(IdentifiantBase), 0);
  const size_t n = std::min(AIdentifiant.size(), sizeof(IdentifiantBase));
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = AIdentifiant[i];
    IdentifiantBase[i] = static_cast<char>(c <= 0xFF ? c : u'?');
  }
  LongueurIdentifiant = static_cast<uint8_t>(n);
}

TElementSquelette::TElementSquelette(const String& ANom, TypeGenreElementSquelette AGenre, int64_t ADebut,
                                     int64_t ATaille, TStream* AFlux, IDecoupeurDonneesBrutes* ADecoupeur)
    : FDebut(ADebut), FTaille(ATaille), FNom(ANom), FGenre(AGenre), FDecoupeurDonneesBrutes(ADecoupeur) {
  if (!ADecoupeur || !AFlux) return;
  TBytes octets(static_cast<size_t>(ATaille));
  {
    TGardePositionFlux garde(*AFlux);
    AFlux->SetPosition(ADebut);
    AFlux->ReadBuffer(octets.data(), ATaille);
  }
  FModeDecoupage = ADecoupeur->GetModeDecoupage(AGenre, ANom);
  FInfosDonneesBrute = ADecoupeur->Decouper(AGenre, ANom, FDebut, octets);
  if (FModeDecoupage == TypeModeDecoupage::MD_FonctionInfosClient)
    ADecoupeur->TransmettreInfosClient(AGenre, ANom, FInfosDonneesBrute);
}

TSqueletteNetFichier::TSqueletteNetFichier() = default;
TSqueletteNetFichier::~TSqueletteNetFichier() = default;

int32_t TSqueletteNetFichier::GetNombreElements(TypeGenresElementSquelette AGenres) const {
  if (AGenres.EstVide()) return static_cast<int32_t>(FElementsSquelette.size());
  return static_cast<int32_t>(std::count_if(FElementsSquelette.begin(), FElementsSquelette.end(),
                                            [&](const auto& e) { return AGenres.Contient(e->FGenre); }));
}

void TSqueletteNetFichier::AjouterElement(TElementSquelette* AElement) { FElementsSquelette.emplace_back(AElement); }

TElementSquelette* TSqueletteNetFichier::GetElement(int32_t AIndex) const {
  return FElementsSquelette.at(static_cast<size_t>(AIndex)).get();
}

TConstructeurSquelette::TConstructeurSquelette(TSqueletteNetFichier* ASquelette, IDecoupeurDonneesBrutes* ADecoupeur)
    : FSquelette(ASquelette), FDecoupeurDonneesBrutes(ADecoupeur) {
  if (ADecoupeur) FSquelette->FTailleEmpreinte = ADecoupeur->GetTailleEmpreinte();
}

void TConstructeurSquelette::GererEnteteFichier(const TypeEnteteNetFichier& AEnteteFichier,
                                                bool AGestionEnteteNetBase, const TypeEnteteNetBase& AEnteteNetBase,
                                                IGestionSecretChiffrementSymetrique* AGestionSecretChiffrement,
                                                TypeProduitQuorlin AProduitEcrivain,
                                                TypeGenreApplicationQuorlin ATypeLogicielEcrivain,
                                                TypePaysDistribution APaysDistribution,
                                                const TypeVersion& AVersionBase) {
  FSquelette->FEnteteNetFichier = AEnteteFichier;
  FSquelette->FGestionEnteteNetBase = AGestionEnteteNetBase;
  FSquelette->FEnteteNetBase = AEnteteNetBase;
  FSquelette->FGestionSecretChiffrement = AGestionSecretChiffrement;
  FSquelette->FProduitEcrivain = AProduitEcrivain;
  FSquelette->FTypeLogicielEcrivain = ATypeLogicielEcrivain;
  FSquelette->FPaysDistribution = APaysDistribution;
  FSquelette->FVersionBase = AVersionBase;
}

void TConstructeurSquelette::GererParametresBase(IFormatter* AFormateur, int64_t ADebut, int64_t ATailleEntete,
                                                 int64_t ATaille) {
  TStream* flux = AFormateur->Flux();
  FSquelette->AjouterElement(new TElementSquelette(u"PARAMETRES", TypeGenreElementSquelette::GES_ParametresBase,
                                                   ADebut, ATailleEntete + ATaille, flux,
                                                   FDecoupeurDonneesBrutes.Get()));
  flux->Seek(ATaille, TSeekOrigin::soCurrent);
}

void TConstructeurSquelette::GererNetDonnee(IFormatter* AFormateur, const String& ANomDonnee,
                                            int64_t APositionEntete, int64_t ATailleEntete,
                                            int64_t ATailleNetDonnee) {
  TStream* flux = AFormateur->Flux();
  FSquelette->AjouterElement(new TElementSquelette(ANomDonnee, TypeGenreElementSquelette::GES_NetDonnee,
                                                   FPositionSignature,
                                                   APositionEntete - FPositionSignature + ATailleEntete +
                                                       ATailleNetDonnee,
                                                   flux, FDecoupeurDonneesBrutes.Get()));
  flux->Seek(ATailleNetDonnee, TSeekOrigin::soCurrent);
}

void TConstructeurSquelette::GererCommande(IFormatter* AFormateur, int64_t APositionEntete, int64_t ATailleEntete,
                                           int64_t ATailleCommande) {
  const int64_t taille = APositionEntete - FPositionSignature + ATailleEntete + ATailleCommande;
  if (!FElementCommandes) {
    FElementCommandes = new TElementSquelette(u"COMMANDES", TypeGenreElementSquelette::GES_Commandes,
                                              FPositionSignature, taille, nullptr, nullptr);
    FSquelette->AjouterElement(FElementCommandes);
  } else {
    FElementCommandes->FTaille += taille;
  }
  AFormateur->Flux()->Seek(ATailleCommande, TSeekOrigin::soCurrent);
}

} // namespace Quorlin

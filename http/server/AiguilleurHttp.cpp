#include "http/server/AiguilleurHttp.h"

#include "foundation/EncodageUrl.h"
#include "foundation/GestionIcu.h"
#include "http/server/EchangeServeurHttp.h"

namespace Quorlin {

TTraitementRequeteHttp::TTraitementRequeteHttp(IContexteTraitementRequeteHttp* AContexte)
    : FContexte(AContexte) {
  FBlocsIpAutorises.push_back(TypeBlocIp::Create(TBytes(4, 0), 0));
  FBlocsIpAutorises.push_back(TypeBlocIp::Create(TBytes(16, 0), 0));
}

bool TTraitementRequeteHttp::AccesAutorise(TEchangeConnexionHttp* AEchange) const {
  return !FFiltrageIp || AEchange->EstAdresseAutorisee(FBlocsIpAutorises);
}

bool TTraitementRequeteHttp::VerifierAcces(TEchangeConnexionHttp* AEchange) {
  if (AccesAutorise(AEchange)) return true;
  AEchange->Introuvable();
  return false;
}

void TTraitementRequeteHttp::Traiter(TEchangeConnexionHttp* AEchange, IContexteTraitementRequeteHttp* AContexte) {
  if (!VerifierAcces(AEchange)) return;
  IContexteTraitementRequeteHttp* contexte = FContexte ? FContexte.Get() : AContexte;
  TRef<IInterface> objet;
  if (contexte) objet = contexte->Impersonnaliser(AEchange);
  try {
    TraiterRequete(AEchange);
  } catch (...) {
    if (objet) contexte->Fermer(objet.Get());
    throw;
  }
  if (objet) contexte->Fermer(objet.Get());
}

void TTraitementRequeteHttpAvecReponsePrechargee::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  AEchange->SetTexteReponse(FReponse);
}

TLienUrlTraitementRequeteHttp::TLienUrlTraitementRequeteHttp(TypeGenreRequeteHttp AGenre, const String& AUrl,
                                                             ITraitementRequeteHttp* ATraitement)
    : TAiguillageTraitementRequeteHttp(AGenre), FUrl(TransformerUrl(AUrl)) {
  SetTraitementRequeteHttp(ATraitement);
}

String TLienUrlTraitementRequeteHttp::TransformerUrl(StringView AUrl) {
  String r(AUrl);
  for (char16_t& c : r)
    if (c == u'\\') c = u'/';
  r = AnsiLowerCase(r);
  if (r.empty() || r[0] != u'/') r.insert(r.begin(), u'/');
  return r;
}

TAiguilleurHttp::~TAiguilleurHttp() { Vider(); }

TypeGenreRequeteHttp TAiguilleurHttp::GenreDeVerbe(int32_t AVerbe) {
  switch (static_cast<TypeVerbeHttp>(AVerbe)) {
    case TypeVerbeHttp::HttpVerbHEAD: return TypeGenreRequeteHttp::GRH_Head;
    case TypeVerbeHttp::HttpVerbPOST: return TypeGenreRequeteHttp::GRH_Post;
    case TypeVerbeHttp::HttpVerbPUT: return TypeGenreRequeteHttp::GRH_Put;
    case TypeVerbeHttp::HttpVerbDELETE: return TypeGenreRequeteHttp::GRH_Delete;
    default: return TypeGenreRequeteHttp::GRH_Get;
  }
}

bool TAiguilleurHttp::Chercher(size_t AGenre, const String& AUrl, size_t& AIndex) const {
  const auto& liens = FLiens[AGenre];
  size_t bas = 0, haut = liens.size();
  while (bas < haut) {
    const size_t milieu = (bas + haut) / 2;
    if (ComparerChainesUtilisateur(liens[milieu]->GetUrl(), AUrl, NORM_IGNORECASE) < 0)
      bas = milieu + 1;
    else
      haut = milieu;
  }
  AIndex = bas;
  return bas < liens.size() && ComparerChainesUtilisateur(liens[bas]->GetUrl(), AUrl, NORM_IGNORECASE) == 0;
}

void TAiguilleurHttp::AjouterLien(TypeGenreRequeteHttp AGenre, const String& AUrl,
                                  ITraitementRequeteHttp* ATraitement) {
  Ajouter(new TLienUrlTraitementRequeteHttp(AGenre, AUrl, ATraitement));
}

void TAiguilleurHttp::AjouterFiltre(TFiltreTraitementRequeteHttp* AFiltre, ITraitementRequeteHttp* ATraitement) {
  AFiltre->SetTraitementRequeteHttp(ATraitement);
  Ajouter(AFiltre);
}

void TAiguilleurHttp::Ajouter(TAiguillageTraitementRequeteHttp* AEntree) {
  std::unique_lock verrou(FVerrou);
  const size_t g = static_cast<size_t>(AEntree->GetGenreRequete());
  if (auto* lien = dynamic_cast<TLienUrlTraitementRequeteHttp*>(AEntree)) {
    std::unique_ptr<TLienUrlTraitementRequeteHttp> garde(lien);
    size_t i = 0;
    // The first link of a URL stays.
    if (Chercher(g, lien->GetUrl(), i)) return;
    FLiens[g].insert(FLiens[g].begin() + static_cast<ptrdiff_t>(i), std::move(garde));
  } else if (auto* filtre = dynamic_cast<TFiltreTraitementRequeteHttp*>(AEntree)) {
    FFiltres[g].emplace_back(filtre);
  } else {
    delete AEntree;
  }
}

void TAiguilleurHttp::SetTraitementParDefaut(TypeGenreRequeteHttp AGenre, ITraitementRequeteHttp* ATraitement) {
  std::unique_lock verrou(FVerrou);
  FParDefaut[static_cast<size_t>(AGenre)] = ATraitement;
}

void TAiguilleurHttp::Vider() {
  // The handlers go once the lock is left: none is freed under it.
  std::vector<std::unique_ptr<TLienUrlTraitementRequeteHttp>> liens[NombreGenres];
  std::vector<std::unique_ptr<TFiltreTraitementRequeteHttp>> filtres[NombreGenres];
  TRef<ITraitementRequeteHttp> parDefaut[NombreGenres];
  std::unique_lock verrou(FVerrou);
  for (size_t g = 0; g < NombreGenres; ++g) {
    liens[g].swap(FLiens[g]);
    filtres[g].swap(FFiltres[g]);
    parDefaut[g] = FParDefaut[g];
    FParDefaut[g] = nullptr;
  }
  verrou.unlock();
}

bool TAiguilleurHttp::TrouverTraitement(TEchangeConnexionHttp* AEchange, TRef<ITraitementRequeteHttp>& ATraitement) {
  const TypeGenreRequeteHttp genre = GenreDeVerbe(static_cast<int32_t>(AEchange->GetVerbe()));
  std::shared_lock verrou(FVerrou);
  const String relatif = AEchange->GetUrlRelative();
  if (TrouverDansGenre(static_cast<size_t>(genre), AEchange, relatif, ATraitement)) return true;
  return genre == TypeGenreRequeteHttp::GRH_Head &&
         TrouverDansGenre(static_cast<size_t>(TypeGenreRequeteHttp::GRH_Get), AEchange, relatif, ATraitement);
}

bool TAiguilleurHttp::TrouverDansGenre(size_t AGenre, TEchangeConnexionHttp* AEchange, const String& ARelatif,
                                       TRef<ITraitementRequeteHttp>& ATraitement) {
  // No link of that kind: the path is not even made into a key.
  if (!FLiens[AGenre].empty() && ARelatif.find(u"/appelfonction/") == String::npos) {
    size_t i = 0;
    if (Chercher(AGenre, TLienUrlTraitementRequeteHttp::TransformerUrl(DecoderUrl(ARelatif)), i)) {
      ATraitement = FLiens[AGenre][i]->GetTraitementRequeteHttp();
      return true;
    }
  }
  for (const auto& filtre : FFiltres[AGenre])
    if (filtre->Accepte(AEchange, ARelatif)) {
      ATraitement = filtre->GetTraitementRequeteHttp();
      return true;
    }
  ATraitement = FParDefaut[AGenre];
  return ATraitement.Get() != nullptr;
}

} // namespace Quorlin

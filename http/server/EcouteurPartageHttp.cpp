// The listeners the sites of the process share: one per scheme, address and
// port, owned by the first site started there; the others are its guests.
// Everything here runs on the main thread.
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"

#include "foundation/EncodageUrl.h"

#include <algorithm>

namespace Quorlin {

namespace DetailEcouteurPartageHttp {

// Sites that own a listener.
std::vector<TServeurConnexionHttp*>& Proprietaires() {
  static std::vector<TServeurConnexionHttp*> liste;
  return liste;
}

// A listener is shared only on a port given in advance (port 0 picks a new
// one each time).
bool MemeEcoute(const String& AUrlA, const String& AUrlB) {
  TypePrefixeUrlHttp a, b;
  if (!TypePrefixeUrlHttp::Lire(AUrlA, a) || !TypePrefixeUrlHttp::Lire(AUrlB, b)) return false;
  return a.Port != 0 && a.Port == b.Port && a.Https == b.Https && SameText(U(a.Hote), U(b.Hote));
}

void Retirer(std::vector<TServeurConnexionHttp*>& AListe, TServeurConnexionHttp* AServeur) {
  AListe.erase(std::remove(AListe.begin(), AListe.end(), AServeur), AListe.end());
}

} // namespace DetailEcouteurPartageHttp

using namespace DetailEcouteurPartageHttp;

TServeurConnexionHttp::~TServeurConnexionHttp() { QuitterEcouteurPartage(); }

void TServeurConnexionHttp::QuitterEcouteurPartage() {
  if (FHote) {
    Retirer(FHote->FInvites, this);
    FHote = nullptr;
    return;
  }
  Retirer(Proprietaires(), this);
  for (TServeurConnexionHttp* invite : FInvites) invite->FHote = nullptr;
  FInvites.clear();
}

void TServeurConnexionHttp::SetActif(bool AActif) {
  if (AActif == GetActif()) return;
  if (AActif) {
    for (TServeurConnexionHttp* p : Proprietaires())
      if (p != this && p->TServeurHttp::GetActif() && MemeEcoute(p->GetUrl(), GetUrl())) {
        FHote = p;
        p->FInvites.push_back(this);
        return;
      }
    TServeurHttp::SetActif(true);
    // Still listed when its listener ended by itself.
    Retirer(Proprietaires(), this);
    Proprietaires().push_back(this);
    return;
  }
  if (FHote) {
    QuitterEcouteurPartage();
    return;
  }
  std::vector<TServeurConnexionHttp*> invites = std::move(FInvites);
  FInvites.clear();
  Retirer(Proprietaires(), this);
  for (TServeurConnexionHttp* invite : invites) invite->FHote = nullptr;
  TServeurHttp::SetActif(false);
  // The next site takes the port over; the others become its guests.
  for (TServeurConnexionHttp* invite : invites) {
    try {
      invite->SetActif(true);
    } catch (const Exception& e) {
      invite->PourChaqueAbonne([&](IAbonneServeurHttp* AAbonne) { AAbonne->TraiterErreur(e.Message()); });
    }
  }
}

int64_t TServeurConnexionHttp::LongueurBaseCorrespondante(StringView AChemin) const {
  String base = FCheminBase;
  while (!base.empty() && base.back() == u'/') base.pop_back();
  if (base.empty()) return 0;
  if (AChemin.size() < base.size() || UpperCase(AChemin.substr(0, base.size())) != UpperCase(base)) return -1;
  if (AChemin.size() > base.size() && AChemin[base.size()] != u'/') return -1;
  return static_cast<int64_t>(base.size());
}

TServeurConnexionHttp* TServeurConnexionHttp::ServeurDuChemin(TEchangeConnexionHttp* AEchange) {
  if (FInvites.empty()) return this;
  const std::string& cible = AEchange->Requete.Cible;
  String chemin = DecoderUrl(U(std::string_view(cible).substr(0, cible.find_first_of("?#"))));
  for (char16_t& c : chemin)
    if (c == u'\\') c = u'/';
  TServeurConnexionHttp* site = this;
  int64_t meilleure = LongueurBaseCorrespondante(chemin);
  for (TServeurConnexionHttp* invite : FInvites) {
    const int64_t l = invite->LongueurBaseCorrespondante(chemin);
    if (l > meilleure) {
      meilleure = l;
      site = invite;
    }
  }
  if (site != this) {
    AEchange->SetCheminBase(site->FCheminBase);
    AEchange->SetProxiesDeConfiance(&site->FProxiesDeConfiance);
    AEchange->SetEnteteReponse(HttpHeaderServer, site->GetNomServeur());
  }
  return site;
}

} // namespace Quorlin

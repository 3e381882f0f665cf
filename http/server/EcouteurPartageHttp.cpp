// The listeners the sites of the process share: one per scheme, address and
// port, owned by the first site started there; the others are its guests.
// The sites change on the main thread; the I/O thread of a listener reads
// its guests under the lock, to answer the requests it answers itself.
#include "http/server/EchangeServeurHttp.h"
#include "http/server/ServeurConnexionHttp.h"

#include "foundation/EncodageUrl.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>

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

// Taken alone by the main thread to change who hosts whom, shared by an I/O
// thread while it answers a request; never held while a listener starts or
// stops.
std::shared_mutex& VerrouInvites() {
  static std::shared_mutex verrou;
  return verrou;
}

} // namespace DetailEcouteurPartageHttp

using namespace DetailEcouteurPartageHttp;

TServeurConnexionHttp::~TServeurConnexionHttp() {
  // Its I/O thread may be answering with this site's parts.
  ArreterThread();
  QuitterEcouteurPartage();
}

void TServeurConnexionHttp::QuitterEcouteurPartage() {
  std::unique_lock verrou(VerrouInvites());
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
        std::unique_lock verrou(VerrouInvites());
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
  std::vector<TServeurConnexionHttp*> invites;
  {
    std::unique_lock verrou(VerrouInvites());
    invites = std::move(FInvites);
    FInvites.clear();
    for (TServeurConnexionHttp* invite : invites) invite->FHote = nullptr;
  }
  Retirer(Proprietaires(), this);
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

bool TServeurConnexionHttp::RepondreSurThreadReseau(TEchangeServeurHttp* AEchangeServeur) {
  auto* e = static_cast<TEchangeConnexionHttp*>(AEchangeServeur);
  const TypeVerbeHttp verbe = e->GetVerbe();
  // A request with a body, or whose body is still to come, goes the usual way.
  if ((verbe != TypeVerbeHttp::HttpVerbGET && verbe != TypeVerbeHttp::HttpVerbHEAD) || !e->Requete.CorpsJoint ||
      !e->Requete.Corps.empty())
    return false;
  // The guests stay while the request is answered.
  std::shared_lock verrou(VerrouInvites());
  TServeurConnexionHttp* site = ServeurDuChemin(e);
  if (!site->ReponseSansEtatPartage(e)) return false;
  // The request as that decision read it: its URL, its path found acceptable.
  site->TraiterEntetesDuSite(e, true);
  return true;
}

} // namespace Quorlin

// Feeds arbitrary bytes to the request path of the HTTP server: the parser
// and header tables of the listener, then what handlers read of the
// exchange (full URL, relative path, query and form parameters, multipart
// fields, client address behind proxies) and the router.  Quorlin
// exceptions are expected; a crash, a leak or an overlong allocation is a
// finding.
#include "http/server/AiguilleurHttp.h"
#include "http/server/EchangeServeurHttp.h"

#include <cstddef>
#include <cstdint>
#include <string>

using namespace Quorlin;

namespace {

class TTraitementVide : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementVide, TTraitementRequeteHttp)
protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override { AEchange->SetTexteReponse(u"x"); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::string brut(reinterpret_cast<const char*>(AOctets), ATaille);
  TRequeteHttpBrute requete;
  if (!AnalyserRequeteHttp(brut, 64 * 1024, requete)) return 0;
  static const TypeBlocsIp Proxies{ChaineVersBlocIp(u"127.0.0.0/8")};
  static const TypeBlocsIp Clients{ChaineVersBlocIp(u"10.0.0.0/8")};
  static TAiguilleurHttp* Aiguilleur = [] {
    auto* a = Nouveau<TAiguilleurHttp>();
    a->_AddRef();
    a->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"/page.html", Nouveau<TTraitementVide>());
    a->AjouterLien(TypeGenreRequeteHttp::GRH_Post, u"/f", Nouveau<TTraitementVide>());
    return a;
  }();
  TRef<TEchangeConnexionHttp> e(Nouveau<TEchangeConnexionHttp>(u"/vn"));
  e->Requete = std::move(requete);
  const size_t fin = brut.find("\r\n\r\n");
  if (fin != std::string::npos) e->Requete.Corps.assign(brut.begin() + static_cast<ptrdiff_t>(fin) + 4, brut.end());
  e->Requete.Locale = {"127.0.0.1", 80, true};
  e->Requete.Distante = {"127.0.0.2", 4000, true};
  e->SetProxiesDeConfiance(&Proxies);
  try {
    e->InitialiserConnexion();
    (void)e->GetUrlRelative();
    (void)e->GetParametre(u"a");
    String nom;
    TBytes contenu;
    (void)e->GetFichierPoste(u"f", nom, contenu);
    (void)e->EstAdresseAutorisee(Clients);
    (void)e->GetFormatsCompressionAcceptes();
    (void)e->ListeEntetesConnus();
    TRef<ITraitementRequeteHttp> t;
    if (Aiguilleur->TrouverTraitement(e.Get(), t)) t->Traiter(e.Get(), nullptr);
    TReponseHttpBrute reponse;
    e->ConstruireReponse(reponse);
  } catch (const Exception&) {
  }
  return 0;
}

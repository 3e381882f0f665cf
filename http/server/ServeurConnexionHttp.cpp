/*
 * Answers a site's requests in two steps and journals them. TraiterEntetes passes the exchange to
 * the site that owns the path, which redirects, refuses or runs the handler found by the router; a
 * POST or PUT that passes its checks waits for TraiterCorps, which looks the handler up again and
 * runs it. Handler answers then go through FinaliserReponse, which encodes, compresses and adds
 * headers, while exceptions become a server error in TraiterException. Events built on the way are
 * handed over to the journals' manager, which frees them.
 */
#include "http/server/ServeurConnexionHttp.h"

#include "foundation/EncodageUrl.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "operations/journals/BornesJournaux.h"

#include <nlohmann/json.hpp>

#include <typeinfo>

namespace Quorlin {

void TGestionnaireJournauxHttp::AjouterJournal(IJournalHttp* AJournal) {
  std::lock_guard verrou(FVerrou);
  FJournaux.emplace_back(AJournal);
}

void TGestionnaireJournauxHttp::Vider() {
  // Declared before the lock, so destroyed after it: the journal references are dropped once the
  // lock is released.
  std::vector<TRef<IJournalHttp>> journaux;
  std::lock_guard verrou(FVerrou);
  journaux.swap(FJournaux);
}

// Takes ownership: AEvenement is deleted on every way out, so the caller must not touch it
// afterwards. The lock is held for the whole round, so Vider waits until the event has been
// offered to the journals.
void TGestionnaireJournauxHttp::EnregistrerPuisLibererEvenement(TEvenementHttp* AEvenement) {
  std::unique_ptr<TEvenementHttp> garde(AEvenement);
  std::lock_guard verrou(FVerrou);
  for (const auto& journal : FJournaux) {
    // One try per journal: a journal that throws misses this event, and the following ones still
    // receive it.
    try {
      if (journal->GetActif() && journal->EstInteresse(AEvenement)) journal->Traiter(AEvenement);
    } catch (...) {
    }
  }
}

// ACompresseurs, AJournaux and AJournalExceptions may be null, as each is tested before use. A
// null router is accepted here too, but every header step then ends in the RS_AiguilleurNonAssigne
// error.
TServeurConnexionHttp::TServeurConnexionHttp(const String& AUrl, TAiguilleurHttp* AAiguilleur,
                                             TGestionnaireCompresseursHttp* ACompresseurs,
                                             TGestionnaireJournauxHttp* AJournaux,
                                             IContexteTraitementRequeteHttp* AContexte,
                                             IAdministrationJournal* AJournalExceptions, uint32_t AVerbesAcceptes,
                                             IAttente* AAttente)
    : TServeurHttp(AUrl, String(), AAttente), FAiguilleur(AAiguilleur), FCompresseurs(ACompresseurs),
      FJournaux(AJournaux), FJournalExceptions(AJournalExceptions),
      FTypesCompressibles{u"application/msword",      u"application/vnd.ms-excel", u"application/vnd.ms-powerpoint",
                          u"application/x-javascript", u"application/json",         u"application/xhtml+xml",
                          u"image/bmp",               u"image/ico",                u"image/tiff",
                          u"text/css",                u"text/html",                u"text/plain"},
      FContexteTraitement(AContexte), FVerbesAcceptes(AVerbesAcceptes) {}

void TServeurConnexionHttp::SetProxiesDeConfiance(const TypeBlocsIp& ABlocs) {
  FProxiesDeConfiance = ABlocs;
  std::sort(FProxiesDeConfiance.begin(), FProxiesDeConfiance.end(), [](const TypeBlocIp& A, const TypeBlocIp& B) {
    return ComparerAdressesIp(A.Plage.Debut, B.Plage.Debut) < 0;
  });
  // The lambda keeps the address of the member, not a copy, so a later call changes the list it
  // reads. An empty list, or text that is not an IP address, matches nothing.
  const TypeBlocsIp* blocs = &FProxiesDeConfiance;
  Config().EstProxyDeConfiance = [blocs](const std::string& AAdresse) {
    TBytes a;
    return !blocs->empty() && TryChaineVersAdresseIp(U(AAdresse), a) && EstDansBlocs(*blocs, NormaliserAdresseIp(a));
  };
}

// TraiterEntetes and TraiterCorps cast their argument to TEchangeConnexionHttp without a test, so
// this must keep creating that type. The exchange receives the address of this server's proxy
// list.
TEchangeServeurHttp* TServeurConnexionHttp::CreerEchangeServeur() {
  auto* e = Nouveau<TEchangeConnexionHttp>(FCheminBase);
  e->SetEnteteReponse(HttpHeaderServer, GetNomServeur());
  e->SetProxiesDeConfiance(&FProxiesDeConfiance);
  return e;
}

// Ownership of the event passes here with or without journals. Callers still test FJournaux first,
// which saves building an event nobody would read.
void TServeurConnexionHttp::Enregistrer(TEvenementHttp* AEvenement) {
  if (FJournaux)
    FJournaux->EnregistrerPuisLibererEvenement(AEvenement);
  else
    delete AEvenement;
}

bool TServeurConnexionHttp::EstCompressible(const String& ATypeContenu) const {
  for (const String& t : FTypesCompressibles)
    if (SameText(t, ATypeContenu)) return true;
  return false;
}

// Looks for a ".." segment in the decoded path: "/a/%2e%2e/b" becomes "/a/../b", whose third
// segment is refused, while "/a/..b" passes because only a whole segment counts.
bool TServeurConnexionHttp::CheminAcceptable(const TEchangeConnexionHttp* AEchange) {
  const std::string& cible = AEchange->Requete.Cible;
  if (cible.empty() || cible[0] != '/') return false;
  // The target as sent: a URL parser may already have folded its "..".
  String chemin = DecoderUrl(U(std::string_view(cible).substr(0, cible.find_first_of("?#"))));
  for (char16_t& c : chemin)
    if (c == u'\\') c = u'/';
  // Tested after decoding, so that "%00" is caught as well.
  if (chemin.find(u'\0') != String::npos) return false;
  size_t debut = 0;
  // The bound includes the size itself, so that a path ending in "/" has its empty last segment
  // examined before the loop stops.
  while (debut <= chemin.size()) {
    size_t fin = chemin.find(u'/', debut);
    if (fin == String::npos) fin = chemin.size();
    if (StringView(chemin).substr(debut, fin - debut) == u"..") return false;
    debut = fin + 1;
  }
  return true;
}

void TServeurConnexionHttp::TraiterException(TEchangeConnexionHttp* AEchange, const char16_t* AEtape,
                                             const String& AClasse, const String& AMessage) {
  AEchange->GetSuivi()->MessageException = AMessage;
  AEchange->DefinirErreurServeur(AMessage);
  // The answer is already set at this point: the client gets its error with or without a journal.
  if (!FJournalExceptions) return;
  nlohmann::ordered_json objet;
  objet["message"] = U8(AEtape);
  objet["classException"] = U8(AClasse);
  // The message may quote what the request carried: cut short.
  objet["messageException"] = U8(TexteExterieurJournalBrut(AMessage));
  // This runs inside the callers' catch blocks: an exception from the journal would leave them and
  // skip the event of the response.
  try {
    FJournalExceptions->TracerJSON(objet);
  } catch (...) {
  }
}

void TServeurConnexionHttp::TraiterEntetes(TEchangeServeurHttp* AEchangeServeur) {
  auto* e = static_cast<TEchangeConnexionHttp*>(AEchangeServeur);
  // Sites can share one listener: the owner of the path handles the exchange with its own router,
  // journals and accepted verbs.
  if (TServeurConnexionHttp* site = ServeurDuChemin(e); site != this) return site->TraiterEntetes(e);
  TraiterEntetesDuSite(e, false);
}

// ADejaLue skips InitialiserConnexion and the path check, so both must have been done on this
// exchange before. The order of the tests matters: the start page comes before the base test, or
// "/" on a site with a base would be answered as not found.
void TServeurConnexionHttp::TraiterEntetesDuSite(TEchangeConnexionHttp* AEchange, bool ADejaLue) {
  TEchangeConnexionHttp* e = AEchange;
  try {
    if (!FAiguilleur) throw Exception(Res(RS_AiguilleurNonAssigne));
    if (!ADejaLue) e->InitialiserConnexion();
    if (FJournaux) Enregistrer(new TReceptionEnteteRequeteHttp(e));
    if (SameText(Trim(e->GetEnteteRequete(1)), u"close")) e->SetEnteteReponse(HttpHeaderConnection, u"close");
    e->SetTypeEtCharset(u"text/html", u"UTF-8");
    e->SansCache();
    const TypeVerbeHttp verbe = e->GetVerbe();
    // For the other verbs, HEAD among them, FinaliserReponse gives the length without the body.
    const bool avecCorps = verbe == TypeVerbeHttp::HttpVerbGET || verbe == TypeVerbeHttp::HttpVerbPOST ||
                           verbe == TypeVerbeHttp::HttpVerbPUT || verbe == TypeVerbeHttp::HttpVerbDELETE;
    // Default limit, replaced below by the handler's own once a POST or PUT is accepted.
    e->TailleMaxCorps = TTraitementRequeteHttp::TailleMaxPostParDefaut;
    if (!ADejaLue && !CheminAcceptable(e)) {
      e->RequeteInvalide();
      // Closed because what follows a refused head on this connection is not read as another
      // request.
      e->SetFermerConnexion(true);
      FinaliserReponse(e, avecCorps);
    } else if (const String accueil = AdresseAccueil(e->GetUrlChemin()); !accueil.empty()) {
      // The site's page from where people start: relative, so that any
      // proxy in front keeps its own scheme, host and prefix.
      e->Rediriger(accueil);
      if (FJournaux && e->GetStatut() != 0) Enregistrer(new TEnvoiReponseHttp(e));
      return;
    } else if (!FCheminBase.empty() && LongueurBaseCorrespondante(e->GetUrlChemin()) < 0) {
      // A path outside the site's base is no page of it (a redirection
      // would only add "/" to it again and again).
      e->Introuvable();
      FinaliserReponse(e, avecCorps);
    } else if (!FCheminBase.empty() && e->GetUrlRelative().empty()) {
      // The bare base goes to the base with its "/"; never built from the
      // Host header: the client chooses that one.
      String base = FUrlPublique;
      while (!base.empty() && base.back() == u'/') base.pop_back();
      e->Rediriger(base + e->GetUrlChemin() + u"/");
      if (FJournaux && e->GetStatut() != 0) Enregistrer(new TEnvoiReponseHttp(e));
      return;
    } else if ((FVerbesAcceptes & BitVerbe(verbe)) == 0) {
      FinaliserReponse(e, avecCorps);
    } else {
      TRef<ITraitementRequeteHttp> traitement;
      if (!FAiguilleur->TrouverTraitement(e, traitement)) {
        e->Introuvable();
      } else if (verbe == TypeVerbeHttp::HttpVerbPOST || verbe == TypeVerbeHttp::HttpVerbPUT) {
        const int64_t taille = e->GetTailleContenu();
        const int64_t max = traitement->GetTailleMaxPostRequete(e);
        // The announced size is compared first, so VerifierPost is not called for a body that is
        // too large. The limit is then stored in the exchange, for bodies whose size shows only
        // while reading.
        if (taille <= max && traitement->VerifierPost(e)) {
          e->TailleMaxCorps = max;
          // A body that came with the head is processed at once; a longer
          // one may be read and checked on a worker before its step.
          if (!e->Requete.CorpsJoint) e->PreparationCorps = traitement->PreparerCorps(e);
          // No answer yet, hence no response event: TraiterCorps produces both.
          return;
        }
        // A reason already recorded, for instance by VerifierPost, is kept.
        if (e->GetSuivi()->Erreur.empty())
          e->GetSuivi()->Erreur =
              taille > max ? Format(Res(RS_ContentLengthTropGrand_D), {taille}) : Res(RS_EchecVerifierPost);
        // Too large is said as such, announced or found while reading; a
        // refusal of the handler stays a refusal.
        if (taille > max) e->RepondreStatut(413);
        else e->Refuser();
        // The body is never read: the connection cannot carry another request.
        e->SetFermerConnexion(true);
      } else {
        ExecuterTraitement(e, traitement.Get());
      }
      FinaliserReponse(e, avecCorps);
    }
  } catch (const Exception& ex) {
    TraiterException(e, u"TraiterEntetesRequete", String(ex.ClassName()), ex.Message());
  } catch (const std::exception& ex) {
    TraiterException(e, u"TraiterEntetesRequete", U(typeid(ex).name()), U(ex.what()));
  }
  // Also reached after an exception, so that the error answer is journaled. A status of 0 means
  // that no answer was set.
  if (FJournaux && e->GetStatut() != 0) Enregistrer(new TEnvoiReponseHttp(e));
}

// Returns the relative address of the start page, or an empty string when AChemin is not an entry
// point. With base "app/site" and page "index.html", "/" gives "app/site/index.html", "/app/site/"
// gives "index.html" and "/app/site" gives "site/index.html", since a browser resolves that last
// one against "/app/".
String TServeurConnexionHttp::AdresseAccueil(const String& AChemin) const {
  if (FPageAccueil.empty()) return String();
  String base = FCheminBase;
  while (!base.empty() && base.back() == u'/') base.pop_back();
  while (!base.empty() && base.front() == u'/') base.erase(0, 1);
  if (AChemin == u"/") return base.empty() ? FPageAccueil : base + u"/" + FPageAccueil;
  if (base.empty()) return String();
  // Compared as the base is matched: without regard to case.
  const String chemin = UpperCase(AChemin);
  const String attendu = UpperCase(u"/" + base);
  if (chemin == attendu + u"/") return FPageAccueil;
  if (chemin == attendu) {
    // Relative to the base's parent: its last segment, then the page.
    const size_t barre = base.rfind(u'/');
    return (barre == String::npos ? base : base.substr(barre + 1)) + u"/" + FPageAccueil;
  }
  return String();
}

void TServeurConnexionHttp::TraiterCorps(TEchangeServeurHttp* AEchangeServeur) {
  auto* e = static_cast<TEchangeConnexionHttp*>(AEchangeServeur);
  if (TServeurConnexionHttp* site = ServeurDuChemin(e); site != this) return site->TraiterCorps(e);
  const TypeVerbeHttp verbe = e->GetVerbe();
  // These verbs were already answered in the header step; going on would replace that answer and
  // journal it twice.
  if (verbe == TypeVerbeHttp::HttpVerbGET || verbe == TypeVerbeHttp::HttpVerbHEAD ||
      verbe == TypeVerbeHttp::HttpVerbDELETE)
    return;
  try {
    if (verbe == TypeVerbeHttp::HttpVerbPOST || verbe == TypeVerbeHttp::HttpVerbPUT) {
      if (e->Requete.CorpsRefuse) {
        // Sent in chunks, the size showed only while reading: too large, as
        // an announced length is before the body is read.
        if (e->GetSuivi()->Erreur.empty())
          e->GetSuivi()->Erreur =
              Format(Res(RS_ContentLengthTropGrand_D), {static_cast<int64_t>(e->Requete.Corps.size())});
        e->RepondreStatut(413);
        e->SetFermerConnexion(true);
        FinaliserReponse(e, true);
      } else {
        // Set before the lookup, so that Introuvable or the handler can still change it.
        e->SetStatut(200, u"OK");
        if (FJournaux) Enregistrer(new TReceptionDonneesRequeteHttp(e, e->GetCorps()));
        // The handler found in the header step was not kept, so the router is asked again.
        TRef<ITraitementRequeteHttp> traitement;
        if (FAiguilleur && FAiguilleur->TrouverTraitement(e, traitement))
          ExecuterTraitement(e, traitement.Get());
        else
          e->Introuvable();
        FinaliserReponse(e, true);
      }
    } else {
      const std::string texte = "501 Unimplemented";
      e->SetStatut(501, u"Not Implemented");
      e->SetCorps(TBytes(texte.begin(), texte.end()), u"text/plain");
    }
  } catch (const Exception& ex) {
    TraiterException(e, u"TraiterCorpsRequete", String(ex.ClassName()), ex.Message());
  } catch (const std::exception& ex) {
    TraiterException(e, u"TraiterCorpsRequete", U(typeid(ex).name()), U(ex.what()));
  }
  if (FJournaux) Enregistrer(new TEnvoiReponseHttp(e));
}

void TServeurConnexionHttp::ExecuterTraitement(TEchangeConnexionHttp* AEchange, ITraitementRequeteHttp* ATraitement) {
  // The success status comes first: a handler sets one only when its answer is something else.
  AEchange->SetStatut(200, u"OK");
  // A handler free of shared state opens no session: its answer is the same
  // on whichever thread it runs.
  ATraitement->Traiter(AEchange, ATraitement->SansEtatPartage(AEchange) ? nullptr : FContexteTraitement.Get());
}

// Tells whether the request would reach a handler free of shared state. Start page redirections,
// paths outside the base, the bare base and refused verbs all give false. On true the path has
// been checked and the connection initialised, the two steps that ADejaLue skips.
bool TServeurConnexionHttp::ReponseSansEtatPartage(TEchangeConnexionHttp* AEchange) {
  const TypeVerbeHttp verbe = AEchange->GetVerbe();
  // The target is checked before InitialiserConnexion; a false from here leaves the exchange
  // uninitialised.
  if (!FAiguilleur || (FVerbesAcceptes & BitVerbe(verbe)) == 0 || !CheminAcceptable(AEchange)) return false;
  AEchange->InitialiserConnexion();
  const String chemin = AEchange->GetUrlChemin();
  if (!AdresseAccueil(chemin).empty()) return false;
  if (!FCheminBase.empty() && (LongueurBaseCorrespondante(chemin) < 0 || AEchange->GetUrlRelative().empty()))
    return false;
  TRef<ITraitementRequeteHttp> traitement;
  return FAiguilleur->TrouverTraitement(AEchange, traitement) && traitement->SansEtatPartage(AEchange);
}

void TServeurConnexionHttp::FinaliserReponse(TEchangeConnexionHttp* AEchange, bool AAvecCorps) {
  // A stream set by the handler wins over its text; the text is turned into a UTF-8 stream only
  // when there is none.
  if (!AEchange->GetFluxReponse() && !AEchange->GetTexteReponse().empty()) {
    const std::string u = U8(AEchange->GetTexteReponse());
    auto flux = std::make_unique<TBytesStream>(TBytes(u.begin(), u.end()));
    AEchange->SetFluxReponse(std::move(flux));
    AEchange->SetCharset(u"UTF-8");
  }
  bool compressionRefusee = false;
  if (TStream* flux = AEchange->GetFluxReponse()) {
    TCorpsHttp corps;
    // The handler may have left the stream at its end after writing.
    flux->SetPosition(0);
    const String type = AEchange->GetTypeContenu();
    // Only a known type outside the list skips compression; an answer without a type still goes to
    // the compressors.
    if (!type.empty() && !EstCompressible(type)) {
      TGestionnaireCompresseursHttp::LireCorps(*flux, corps);
    } else {
      String format;
      bool compresse = false;
      // Stands in when the site has no compressors, so that both cases follow the same path.
      TGestionnaireCompresseursHttp sansCompresseur;
      TGestionnaireCompresseursHttp& gestionnaire = FCompresseurs ? *FCompresseurs : sansCompresseur;
      if (gestionnaire.CompresserStream(*flux, AEchange, corps, format, compresse)) {
        if (compresse) AEchange->SetEnteteReponse(HttpHeaderContentEncoding, format);
      } else {
        // No acceptable form of the body could be produced: the stream is dropped and the method
        // returns before the extra headers.
        AEchange->NonAcceptable();
        compressionRefusee = true;
      }
    }
    if (!compressionRefusee) {
      if (AAvecCorps) {
        AEchange->SetCorps(std::move(corps), AEchange->GetEnteteReponse(HttpHeaderContentType));
      } else {
        // The length is taken after compression, to match the Content-Encoding set above.
        AEchange->SetEnteteReponse(HttpHeaderContentLength, IntToStr(static_cast<int64_t>(corps.Donnees().size())));
      }
    }
  }
  if (AEchange->GetCorpsReponse().empty()) {
    AEchange->SetTypeEtCharset(u"", u"");
  }
  if (compressionRefusee) return;
  // Read again because the type may just have been cleared for an empty body.
  const String type = AEchange->GetTypeContenu();
  if (!type.empty()) AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhXContentTypeOptions, u"nosniff");
  if (type == u"text/html") {
    // A value set by the handler is kept, here and for the referrer policy. The default lasts
    // 31536000 seconds, or 365 days, and is sent over HTTPS only, as browsers ignore this header
    // on plain HTTP.
    if (AEchange->EstHttps() && AEchange->GetAutreEntete(TypeAutreEnteteReponseHttp::erhStrictTransportSecurity).empty())
      AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::erhStrictTransportSecurity,
                               u"max-age=31536000; includeSubDomains");
    if (AEchange->GetAutreEntete(TypeAutreEnteteReponseHttp::ehrReferrerPolicy).empty())
      AEchange->SetAutreEntete(TypeAutreEnteteReponseHttp::ehrReferrerPolicy, u"strict-origin-when-cross-origin");
  }
}

} // namespace Quorlin

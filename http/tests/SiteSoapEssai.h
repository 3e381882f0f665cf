// A loopback site serving some of the SOAP administration services behind
// the gate, called in SOAP 1.2 with the session header, and the reading of
// their answers.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "http/handlers/RoutesSoap.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/tests/ServeurHttpEssai.h"
#include "http/tests/SessionSoapEssai.h"

#include <gtest/gtest.h>

#include <cstring>

namespace QuorlinTest {

// An element's text with its entities replaced.
inline std::string TexteXmlSoap(const std::string& ATexte) {
  std::string r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    bool remplace = false;
    if (ATexte.compare(i, 2, "&#") == 0 && ATexte.find(';', i) != std::string::npos) {
      const size_t fin = ATexte.find(';', i);
      r += static_cast<char>(std::stoi(ATexte.substr(i + 2, fin - i - 2)));
      i = fin;
      continue;
    }
    if (ATexte[i] == '&')
      for (const auto& [entite, caractere] : {std::pair<const char*, char>{"&quot;", '"'}, {"&apos;", '\''},
                                              {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}})
        if (ATexte.compare(i, std::strlen(entite), entite) == 0) {
          r += caractere;
          i += std::strlen(entite) - 1;
          remplace = true;
          break;
        }
    if (!remplace) r += ATexte[i];
  }
  return r;
}

// The text of each element of that name in a SOAP answer, in order.
inline std::vector<std::string> ElementsSoap(const std::string& ACorps, const std::string& ANom) {
  std::vector<std::string> textes;
  const std::string ouvrant = "<tns:" + ANom + ">", fermant = "</tns:" + ANom + ">", nul = "<tns:" + ANom + " ";
  size_t p = 0;
  while (true) {
    const size_t o = ACorps.find(ouvrant, p), n = ACorps.find(nul, p);
    if (o == std::string::npos && n == std::string::npos) break;
    if (n < o) {
      textes.push_back("(nil)");
      p = n + nul.size();
      continue;
    }
    const size_t debut = o + ouvrant.size(), fin = ACorps.find(fermant, debut);
    textes.push_back(TexteXmlSoap(ACorps.substr(debut, fin - debut)));
    p = fin + fermant.size();
  }
  return textes;
}

class TEssaiSiteSoap : public TEssaiServeurHttp {
protected:
  // Registers the services after copying their dependencies, and starts the
  // site.
  void Servir(const std::vector<TInscriptionServiceSoap>& AServices, TDictionnaireExtensions& ADependances) {
    FServices = AServices;
    InvocateurServicesAdministration().Vider();
    for (const TInscriptionServiceSoap& s : FServices) {
      s.AffecterClassVar(&ADependances);
      InvocateurServicesAdministration().Enregistrer(&s.Description());
    }
    DeclarerRoutesSoap(FAiguilleur.Get(), NamespaceServicesAdministration, Sessions.Get());
    Demarrer();
  }
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    InvocateurServicesAdministration().Vider();
    for (const TInscriptionServiceSoap& s : FServices) s.LibererClassVar();
  }

  // The answer of a call in the session of IdSession (none when nil).
  TReponseEssai Poster(const std::string& AService, const std::string& AOperation, const std::string& AParametres,
                       const char* ASource = nullptr) {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    const std::string action = U8(PrefixeActionSoapAdministration) + "-Port" + AService + "#" + AOperation;
    const std::string session =
        IdSession.EstVide() ? std::string() : "X-IdSessionAdministrateur: " + U8(IdSession.EnChaine()) + "\r\n";
    return Requete("POST /" + AService + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                       action + "\"\r\n" + session + "Content-Length: " + std::to_string(corps.size()) +
                       "\r\nConnection: close\r\n\r\n" + corps,
                   ASource);
  }
  // "faute " and the fault's reason, or the answer's body.
  std::string Appeler(const std::string& AService, const std::string& AOperation, const std::string& AParametres = "") {
    const TReponseEssai r = Poster(AService, AOperation, AParametres);
    if (r.Corps.find(":Fault>") != std::string::npos) {
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + TexteXmlSoap(r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte));
    }
    if (r.Statut != 200) return "HTTP " + std::to_string(r.Statut);
    return r.Corps;
  }
  // The text of the answer's "return", "" when it has none.
  std::string Retour(const std::string& AService, const std::string& AOperation, const std::string& AParametres = "") {
    const std::string corps = Appeler(AService, AOperation, AParametres);
    if (corps.rfind("faute ", 0) == 0 || corps.rfind("HTTP ", 0) == 0) return corps;
    const std::vector<std::string> retour = ElementsSoap(corps, "return");
    return retour.empty() ? std::string() : retour.front();
  }
  // The session the gate and the services see, current for the requests
  // that name it.
  void Rendre(TRef<ISessionUtilisateur> ASession) {
    Sessions->Courante = ASession;
    IdSession = ASession ? ASession->GetIdSession() : TGUID();
  }

  TRef<TSessionCouranteSoapEssai> Sessions{Nouveau<TSessionCouranteSoapEssai>()};
  TGUID IdSession;

private:
  std::vector<TInscriptionServiceSoap> FServices;
};

} // namespace QuorlinTest

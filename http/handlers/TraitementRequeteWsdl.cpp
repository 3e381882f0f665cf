/*
 * Serves a stored WSDL text whose marks are replaced in two stages. The marks that are the same
 * for each caller are filled in once, at the first request; the public URL depends on the request,
 * so it is put in afterwards, in the exchange's own copy of the answer. The result goes out as XML
 * or, for the documentation, through a style sheet as an XHTML page. The public URL may be set
 * from another thread while requests run, so it is read and written under its own lock.
 */
#include "http/handlers/TraitementRequeteWsdl.h"

#include "http/handlers/RessourcesSoap.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Flux.h"
#include "platform/soap/EnveloppeSoap.h"
#include "platform/xml/TransformationXsl.h"

namespace Quorlin {

namespace {

// The values go into an XML document, so a name holding "&" or "<" must be escaped before it
// replaces a mark.
std::string TraitementWsdlEchapperUtf8(StringView ATexte) {
  std::string s;
  TEcrivainXmlSoap(s).Texte(ATexte);
  return s;
}

String TraitementWsdlEchapper(StringView ATexte) { return U(TraitementWsdlEchapperUtf8(ATexte)); }

// Every AAncien (plain ASCII) of the UTF-8 text replaced, left to right.
std::string TraitementWsdlRemplacer(std::string_view ATexte, std::string_view AAncien, std::string_view ANouveau) {
  // AAncien must not be empty: the search would then find the same place for ever. With "a_X_b",
  // "_X_" and "1", the mark is found at 1, "a1" is written, i moves to 4 and the tail "b" gives
  // "a1b". The search resumes after the mark, so inserted text is not searched again in the same
  // pass.
  std::string r;
  r.reserve(ATexte.size());
  size_t i = 0;
  for (size_t p = ATexte.find(AAncien); p != std::string_view::npos; p = ATexte.find(AAncien, i)) {
    r.append(ATexte, i, p - i).append(ANouveau);
    i = p + AAncien.size();
  }
  return r.append(ATexte, i);
}

} // namespace

// The header's text ends up in the published URL, so anything but the characters of a host and a
// short decimal port is refused.
bool EstHoteHttpSimple(StringView AHote) {
  if (AHote.empty() || AHote.size() > 261) return false;
  size_t i = 0;
  if (AHote[0] == u'[') {
    const size_t fin = AHote.find(u']');
    // At least two characters are needed between the brackets: "[::]" has its "]" at 3 and passes,
    // "[:]" has it at 2 and fails.
    if (fin == StringView::npos || fin < 3) return false;
    for (size_t k = 1; k < fin; ++k) {
      const char16_t c = AHote[k];
      if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u':' || c == u'.'))
        return false;
    }
    i = fin + 1;
  } else {
    while (i < AHote.size() && AHote[i] != u':') {
      const char16_t c = AHote[i];
      if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' || c == u'.'))
        return false;
      ++i;
    }
    if (i == 0 || i > 253) return false;
  }
  if (i == AHote.size()) return true;
  // What follows the host must be ":" and one to five digits. That limit bounds the number
  // converted below to 99999, before it is compared with 65535.
  if (AHote[i] != u':' || i + 1 == AHote.size() || AHote.size() - i - 1 > 5) return false;
  for (size_t k = i + 1; k < AHote.size(); ++k)
    if (AHote[k] < u'0' || AHote[k] > u'9') return false;
  return StrToInt(AHote.substr(i + 1)) <= 65535;
}

TTraitementRequeteWsdl::TTraitementRequeteWsdl(TStream& AWsdl, const String& ANomWsdl, const String& ANamespace,
                                               const String& APrefixeAction)
    : FTexte(static_cast<size_t>(AWsdl.GetSize()), '\0'),
      FNomService(TraitementWsdlEchapperUtf8(ANomWsdl)),
      FEspaceDeNoms(TraitementWsdlEchapperUtf8(ANamespace)),
      FPrefixeAction(TraitementWsdlEchapperUtf8(APrefixeAction)) {
  // The buffer already has the stream's full size, so the reading must start at the beginning
  // wherever the stream stood.
  AWsdl.SetPosition(0);
  AWsdl.ReadBuffer(FTexte.data(), static_cast<int64_t>(FTexte.size()));
}

void TTraitementRequeteWsdl::SetUrlPublique(const String& AUrl) {
  std::lock_guard verrou(FVerrouUrl);
  FUrlPublique = AUrl;
}

bool TTraitementRequeteWsdl::SansEtatPartage(TEchangeConnexionHttp* AEchange) {
  // This test must stay the same as the one in TraiterRequete, or the page would be transformed on
  // the wrong thread.
  return AEchange->GetParametre(u"documentation") != u"true";
}

String TTraitementRequeteWsdl::UrlPublique(TEchangeConnexionHttp* AEchange) const {
  String configuree;
  {
    // The lock is held only for the copy; the rest works on that copy.
    std::lock_guard verrou(FVerrouUrl);
    configuree = FUrlPublique;
  }
  if (!configuree.empty()) {
    String url = configuree;
    while (!url.empty() && url.back() == u'/') url.pop_back();
    return url;
  }
  // The base path ends up empty or with one leading slash and no final one: "admin/" gives
  // "/admin" and "/" gives "".
  String chemin = AEchange->GetCheminBase();
  while (!chemin.empty() && chemin.back() == u'/') chemin.pop_back();
  if (!chemin.empty() && chemin.front() != u'/') chemin.insert(chemin.begin(), u'/');
  const String schema = AEchange->EstHttps() ? u"https://" : u"http://";
  const String hote = Trim(AEchange->GetEnteteRequeteParNom(u"Host"));
  if (EstHoteHttpSimple(hote)) return schema + hote + chemin;
  String adresse = AEchange->GetAdresseLocale();
  if (adresse.find(u':') != String::npos) adresse = u"[" + adresse + u"]";
  return schema + adresse + u":" + AEchange->GetPortLocal() + chemin;
}

String TTraitementRequeteWsdl::TransformerEnHtml(const String& AWsdl) {
  InscrireRessourcesSoap();
  TResourceStream style(u"WSDL_VIEWER", u"RCDATA");
  const std::string page =
      TransformerXsl(std::string_view(reinterpret_cast<const char*>(style.Memory()), static_cast<size_t>(style.GetSize())),
                     U8(AWsdl));
  String texte = U(page);
  // The 19 characters replaced are exactly the attribute searched for, quotes included; the page
  // then declares the charset that the answer is sent with.
  const size_t p = texte.find(u"content=\"text/html\"");
  if (p != String::npos) texte.replace(p, 19, u"content=\"text/html; charset=UTF-8\"");
  return texte;
}

void TTraitementRequeteWsdl::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  std::call_once(FReponsePreparee, [this] {
    // The marks are ASCII: replaced in the UTF-8 text, the text is converted once.
    std::string texte = TraitementWsdlRemplacer(FTexte, "_NomService_", FNomService);
    texte = TraitementWsdlRemplacer(texte, "_EspaceDeNoms_", FEspaceDeNoms);
    FReponse = U(TraitementWsdlRemplacer(texte, "_PrefixeActionSoap_", FPrefixeAction));
    // The stored text is freed last: if a replacement throws, call_once lets the next request try
    // again with the text still there.
    std::string().swap(FTexte);
  });
  // The base class must answer first, since the text it puts in the exchange is read back just
  // below.
  TTraitementRequeteHttpAvecReponsePrechargee::TraiterRequete(AEchange);
  const String texte =
      StringReplaceTout(AEchange->GetTexteReponse(), u"_UrlPublique_", TraitementWsdlEchapper(UrlPublique(AEchange)));
  if (AEchange->GetParametre(u"documentation") == u"true") {
    AEchange->SetTexteReponse(TransformerEnHtml(texte));
    AEchange->SetTypeContenu(u"application/xhtml+xml");
  } else {
    AEchange->SetTexteReponse(texte);
    AEchange->SetTypeContenu(u"application/xml");
  }
  AEchange->SetCharset(u"UTF-8");
}

} // namespace Quorlin

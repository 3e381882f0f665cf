#include "foundation/TypesMIME.h"

#include "foundation/GestionIcu.h"

#include "platform/rtl/Format.h"

#include <mutex>
#include <unordered_map>

namespace Quorlin {

TSousTypeMIME::TSousTypeMIME(String aNom, std::vector<String> aExtensions)
    : FNom(std::move(aNom)), FExtensions(std::move(aExtensions)) {}

bool TSousTypeMIME::ContientLExtension(StringView aExtension) const {
  for (const String& e : FExtensions)
    if (ComparerChainesUtilisateur(e, aExtension, NORM_IGNORECASE) == 0) return true;
  return false;
}

TTypeMIMEPrincipal::TTypeMIMEPrincipal(String aNom,
                                       std::vector<std::unique_ptr<TSousTypeMIME>> aSousTypes)
    : FNom(std::move(aNom)), FSousTypes(std::move(aSousTypes)) {}

void TTypeMIMEPrincipal::AjouterSousType(std::unique_ptr<TSousTypeMIME> aSousType) {
  FSousTypes.push_back(std::move(aSousType));
}

bool TTypeMIMEPrincipal::SousTypeDeLExtension(StringView aExtension,
                                              TSousTypeMIME*& aSousType) const {
  for (const auto& s : FSousTypes)
    if (s->ContientLExtension(aExtension)) {
      aSousType = s.get();
      return true;
    }
  aSousType = nullptr;
  return false;
}

TTypesMIME::TTypesMIME(std::vector<std::unique_ptr<TTypeMIMEPrincipal>> aTypes)
    : FTypesMIME(std::move(aTypes)) {}

void TTypesMIME::AjouterTypeMIME(std::unique_ptr<TTypeMIMEPrincipal> aTypeMIME) {
  FTypesMIME.push_back(std::move(aTypeMIME));
}

bool TTypesMIME::GetTypeEtSousTypeMIMEPourLExtension(StringView aExtension,
                                                     TTypeMIMEPrincipal*& aType,
                                                     TSousTypeMIME*& aSousType) const {
  for (const auto& t : FTypesMIME)
    if (t->SousTypeDeLExtension(aExtension, aSousType)) {
      aType = t.get();
      return true;
    }
  aType = nullptr;
  aSousType = nullptr;
  return false;
}

String TTypesMIME::StrMIMEPourLExtension(StringView aExtension) const {
  if (aExtension.size() > 1 && aExtension.front() == u'.') aExtension.remove_prefix(1);
  TTypeMIMEPrincipal* type;
  TSousTypeMIME* sousType;
  if (GetTypeEtSousTypeMIMEPourLExtension(aExtension, type, sousType))
    return Format(u"%s/%s", {type->Nom(), sousType->Nom()});
  return C_ApplicationOctetStream();
}

namespace {
String Mime(StringView APrincipal, StringView ASousType) {
  return Format(u"%s/%s", {APrincipal, ASousType});
}
} // namespace

String TTypesMIME::C_ApplicationMsWord() { return Mime(u"application", u"msword"); }
String TTypesMIME::C_ApplicationOctetStream() { return Mime(u"application", u"octet-stream"); }
String TTypesMIME::C_ApplicationMsExcel() { return Mime(u"application", u"vnd.ms-excel"); }
String TTypesMIME::C_ApplicationMsPowerPoint() { return Mime(u"application", u"vnd.ms-powerpoint"); }
String TTypesMIME::C_ApplicationJavascript() { return Mime(u"application", u"x-javascript"); }
String TTypesMIME::C_ApplicationJSON() { return Mime(u"application", u"json"); }
String TTypesMIME::C_ApplicationBinary() { return Mime(u"application", u"binary"); }
String TTypesMIME::C_ImageBmp() { return Mime(u"image", u"bmp"); }
String TTypesMIME::C_ImageJpeg() { return Mime(u"image", u"jpeg"); }
String TTypesMIME::C_ImageTiff() { return Mime(u"image", u"tiff"); }
String TTypesMIME::C_ImagePng() { return Mime(u"image", u"png"); }
String TTypesMIME::C_ImageXIcon() { return Mime(u"image", u"ico"); }
String TTypesMIME::C_TexteCss() { return Mime(u"text", u"css"); }
String TTypesMIME::C_TexteHtml() { return Mime(u"text", u"html"); }
String TTypesMIME::C_TextePlain() { return Mime(u"text", u"plain"); }

// ---------------------------------------------------------------------------

namespace {

struct TSousTypeSysteme {
  const char16_t* Nom;
  std::vector<const char16_t*> Extensions;
};
struct TTypeSysteme {
  const char16_t* Nom;
  std::vector<TSousTypeSysteme> SousTypes;
};

// In lookup order: the first match wins ("ogg" is application/ogg).
const TTypeSysteme GTableSysteme[] = {
    {u"application",
     {{u"msword", {u"doc", u"dot"}},
      {u"octet-stream", {u"bin", u"class", u"exe"}},
      {u"pdf", {u"pdf"}},
      {u"vnd.ms-excel", {u"xla", u"xlc", u"xlm", u"xls", u"xlt", u"xlw"}},
      {u"vnd.ms-powerpoint", {u"pot", u"pps", u"ppt"}},
      {u"x-compress", {u"z"}},
      {u"x-compressed", {u"tgz"}},
      {u"x-gtar", {u"gtar"}},
      {u"x-windows-gadget", {u"gadget"}},
      {u"x-gzip", {u"gz"}},
      {u"x-javascript", {u"js"}},
      {u"x-shockwave-flash", {u"swf"}},
      {u"x-tar", {u"tar"}},
      {u"zip", {u"zip"}},
      {u"json", {u"json"}},
      {u"vnd.wap.wmlc", {u"wmlc"}},
      {u"vnd.wap.wmlscriptc", {u"wmlscriptc"}},
      {u"xml", {u"xml"}},
      {u"wasm", {u"wasm"}},
      {u"ogg", {u"ogg"}}}},
    {u"audio",
     {{u"basic", {u"au", u"snd"}},
      {u"mid", {u"mid", u"rmi"}},
      {u"mpeg", {u"mp3"}},
      {u"x-aiff", {u"aif", u"aifc", u"aiff"}},
      {u"x-mpegurl", {u"m3u"}},
      {u"x-pn-realaudio", {u"ra", u"ram"}},
      {u"x-wav", {u"wav"}},
      {u"ogg", {u"oga"}},
      {u"webm", {u"weba"}},
      {u"mp4", {u"m4a"}}}},
    {u"image",
     {{u"bmp", {u"bmp", u"cur"}},
      {u"gif", {u"gif"}},
      {u"jpeg", {u"jpe", u"jpeg", u"jpg"}},
      {u"pipeg", {u"jfif"}},
      {u"tiff", {u"tif", u"tiff"}},
      {u"png", {u"png"}},
      {u"ico", {u"ico"}},
      {u"svg+xml", {u"svg"}}}},
    {u"text",
     {{u"css", {u"css"}},
      {u"html", {u"htm", u"html"}},
      {u"plain", {u"txt"}},
      {u"vnd.wap.wml", {u"wml"}},
      {u"vnd.wap.wmlscript", {u"wmlscript"}},
      {u"csv", {u"csv"}}}},
    {u"video",
     {{u"mpeg", {u"mpeg"}},
      // The usual extensions of these three formats.
      {u"quicktime", {u"mov", u"qt"}},
      {u"x-msvideo", {u"avi"}},
      {u"x-sgi-movie", {u"movie"}},
      {u"ogg", {u"ogv"}},
      {u"webm", {u"webm"}},
      {u"mp4", {u"m4v", u"mp4"}}}},
};

std::mutex GVerrouCourants;
TTypesMIME* GTypesCourants = nullptr;
// The table's answers by extension, ASCII lower-cased: every request of a
// file asks, and the ordered search compares through the collator.  Only
// printable ASCII is looked up here; for that text, the collator ignoring
// case tells the same as ASCII case folding.
std::unordered_map<String, String>* GIndexCourants = nullptr;

bool EstAsciiImprimable(StringView ATexte) {
  for (char16_t c : ATexte)
    if (c < 0x20 || c > 0x7E) return false;
  return true;
}

String MinusculesAscii(StringView ATexte) {
  String r(ATexte);
  for (char16_t& c : r)
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  return r;
}

void ConstruireTableCourante() {
  auto types = std::make_unique<TTypesMIME>();
  auto index = std::make_unique<std::unordered_map<String, String>>();
  for (const TTypeSysteme& t : GTableSysteme) {
    auto principal = std::make_unique<TTypeMIMEPrincipal>(t.Nom);
    for (const TSousTypeSysteme& s : t.SousTypes) {
      for (const char16_t* e : s.Extensions)
        // The first in lookup order wins, as in the ordered search.
        index->emplace(MinusculesAscii(e), Format(u"%s/%s", {StringView(t.Nom), StringView(s.Nom)}));
      principal->AjouterSousType(
          std::make_unique<TSousTypeMIME>(s.Nom, std::vector<String>(s.Extensions.begin(), s.Extensions.end())));
    }
    types->AjouterTypeMIME(std::move(principal));
  }
  GTypesCourants = types.release();
  GIndexCourants = index.release();
}

} // namespace

String TTypesMIMECourants::StrMIMEPourLExtension(StringView aExtension) {
  std::lock_guard verrou(GVerrouCourants);
  if (!GTypesCourants) {
    ConstruireTableCourante();
    InscrireClasseFinalisable(&TTypesMIMECourants::Finaliser,
                              TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  StringView extension = aExtension;
  if (extension.size() > 1 && extension.front() == u'.') extension.remove_prefix(1);
  if (!EstAsciiImprimable(extension)) return GTypesCourants->StrMIMEPourLExtension(aExtension);
  const auto i = GIndexCourants->find(MinusculesAscii(extension));
  return i != GIndexCourants->end() ? i->second : TTypesMIME::C_ApplicationOctetStream();
}

void TTypesMIMECourants::Finaliser() {
  std::lock_guard verrou(GVerrouCourants);
  delete GTypesCourants;
  GTypesCourants = nullptr;
  delete GIndexCourants;
  GIndexCourants = nullptr;
}

} // namespace Quorlin

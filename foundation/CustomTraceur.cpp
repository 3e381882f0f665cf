#include "foundation/CustomTraceur.h"

#include "platform/rtl/Flux.h"
#include "platform/systeme/CreationDossiers.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <string>
#include <sys/stat.h>

namespace Quorlin {

namespace {

// "dd/mm/yy hh:nn:ss" in local time.
String DateHeureLocaleCourte() {
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&maintenant, &local)) return String();
  char texte[32];
  std::snprintf(texte, sizeof(texte), "%.2d/%.2d/%.2d %.2d:%.2d:%.2d", local.tm_mday, local.tm_mon + 1,
                (local.tm_year + 1900) % 100, local.tm_hour, local.tm_min, local.tm_sec);
  return Utf8VersChaine(texte);
}

bool FichierExiste(const std::string& ANom) {
  struct stat etat{};
  return ::stat(ANom.c_str(), &etat) == 0 && S_ISREG(etat.st_mode);
}

} // namespace

bool CreerDossierTraces(const String& ADossier) {
  try {
    CreerDossiersManquants(ADossier, DroitsDossierTraces);
  } catch (const Exception&) {
    return false;
  }
  struct stat etat{};
  return !ADossier.empty() && ::stat(ChaineVersUtf8(ADossier).c_str(), &etat) == 0 && S_ISDIR(etat.st_mode);
}

TCustomTraceur::TCustomTraceur(const String& ANomFichier) {
  if (!ANomFichier.empty()) {
    try {
      if (FichierExiste(ChaineVersUtf8(ANomFichier))) {
        FStream = std::make_unique<TFileStream>(ANomFichier, fmOpenWrite | fmShareDenyWrite);
        FStream->Seek(0, TSeekOrigin::soEnd);
      } else {
        FStream = std::make_unique<TFileStream>(ANomFichier, fmCreate | fmShareDenyWrite, DroitsFichierTraces);
      }
    } catch (const Exception&) {
      FStream.reset();
    }
  }
  if (!FStream) FStream = std::make_unique<TBytesStream>();
}

TCustomTraceur::~TCustomTraceur() = default;

String TCustomTraceur::TracerDebutParagraphe(int32_t /*ATypeParagraphe*/, const String& ANomParagraphe) {
  return TracerChaine(ANomParagraphe);
}

String TCustomTraceur::TracerChaine(const String& AChaine) {
  if (!FActif || AChaine.empty()) return String();
  ++FLigneCourante;
  String ligne;
  if (FAvecNumerosDeLigne) ligne += Format(u"[ %5d ] ", {FLigneCourante});
  if (FAvecDateEtHeure) ligne += DateHeureLocaleCourte() + u" | ";
  if (FIndentation > 0) {
    const String marge(static_cast<size_t>(FIndentation) * static_cast<size_t>(FTailleIndent), u' ');
    ligne += marge + StringReplaceTout(AChaine, u"\r\n", u"\r\n" + marge) + u"\r\n";
  } else {
    ligne += AChaine + u"\r\n";
  }
  std::string octets = ChaineVersUtf8(ligne);
  if (FStream->Position() == 0) octets.insert(0, "\xEF\xBB\xBF");
  FStream->WriteBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  if (FOnTraceChangeEvent) FOnTraceChangeEvent(this, ligne);
  return ligne;
}

String TCustomTraceur::TracerChaine(const String& AChaine, std::initializer_list<TArgFormat> Args) {
  return TracerChaine(Format(AChaine, Args));
}

String TCustomTraceur::TracerFinParagraphe(int32_t /*ATypeParagraphe*/) { return String(); }

String TCustomTraceur::TracerAttribut(const String& ANomAttribut, const String& AValeur) {
  return TracerChaine(ANomAttribut + u" = " + AValeur);
}

String TracerDebutParagraphe(TCustomTraceur* ATraceur, int32_t ATypeParagraphe, const String& ANomParagraphe) {
  return ATraceur ? ATraceur->TracerDebutParagraphe(ATypeParagraphe, ANomParagraphe) : String();
}

String TracerChaine(TCustomTraceur* ATraceur, const String& AChaine) {
  return ATraceur ? ATraceur->TracerChaine(AChaine) : String();
}

String TracerChaine(TCustomTraceur* ATraceur, const String& AChaine, std::initializer_list<TArgFormat> Args) {
  return ATraceur ? ATraceur->TracerChaine(AChaine, Args) : String();
}

String TracerFinParagraphe(TCustomTraceur* ATraceur, int32_t ATypeParagraphe) {
  return ATraceur ? ATraceur->TracerFinParagraphe(ATypeParagraphe) : String();
}

String TracerAttribut(TCustomTraceur* ATraceur, const String& ANomAttribut, const String& AValeur) {
  return ATraceur ? ATraceur->TracerAttribut(ANomAttribut, AValeur) : String();
}

} // namespace Quorlin

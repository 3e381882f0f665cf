#include "serialisation/FichierReseau.h"

#include "foundation/Path.h"
#include "foundation/QLFactoryGUID.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace Quorlin {

namespace {

constexpr int64_t TailleMorceauCopie = 1048576;

String CheminComplet(const String& ANomFichier) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(std::filesystem::path(U8(ANomFichier)), ec);
  return ec ? ANomFichier : U(p.lexically_normal().string());
}

bool Existe(const std::string& AChemin) {
  struct stat etat;
  return ::stat(AChemin.c_str(), &etat) == 0;
}

// Creates the file with no content; an existing file (made meanwhile by
// another opener) is left as it is.
bool CreerFichierVide(const std::string& AChemin) {
  int fd;
  do fd = ::open(AChemin.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666); while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

bool Renommer(const std::string& AAncien, const std::string& ANouveau) {
  return ::rename(AAncien.c_str(), ANouveau.c_str()) == 0;
}

} // namespace

TFichierReseau::TFichierReseau(TStream* AFlux, bool APossedeFlux) : TImplemente(false) {
  AttacherFormateur(AFlux, APossedeFlux);
}

TFichierReseau::TFichierReseau(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                               bool AReinitialiser, bool AReessayer)
    : TImplemente(false) {
  Ouvrir(ANomFichier, AMode, ACreerSiAbsent, AReinitialiser, AReessayer);
}

TFichierReseau::TFichierReseau(TFichierReseau* ASource, const String& ANomFichier, TypeModeOuvertureFichier AMode,
                               bool ACreerSiAbsent, bool AReinitialiser, bool AReessayer)
    : TImplemente(false) {
  Ouvrir(ANomFichier, AMode, ACreerSiAbsent, AReinitialiser, AReessayer);
  try {
    TStream* source = ASource ? ASource->Flux() : nullptr;
    if (source && source->Size() > 0) {
      TStream* cible = Flux();
      source->SetPosition(0);
      std::unique_ptr<uint8_t[]> tampon(new uint8_t[TailleMorceauCopie]);
      for (;;) {
        int64_t lus = source->Read(tampon.get(), TailleMorceauCopie);
        if (lus <= 0) break;
        cible->WriteBuffer(tampon.get(), lus);
      }
    }
  } catch (...) {
    LibererFormateur();
    throw;
  }
}

TFichierReseau::~TFichierReseau() { LibererFormateur(); }

void TFichierReseau::AttacherFormateur(TStream* AFlux, bool APossedeFlux) {
  FFormateur = Nouveau<TBinaryFormatter>(TEncoding::UTF8(), AFlux, APossedeFlux);
  FFormateur->SetConteneur(CommeInterface(), true);
}

void TFichierReseau::LibererFormateur() {
  if (!FFormateur) return;
  TBinaryFormatter* formateur = std::exchange(FFormateur, nullptr);
  formateur->Liberer();
}

void TFichierReseau::Ouvrir(const String& ANomFichier, TypeModeOuvertureFichier AMode, bool ACreerSiAbsent,
                            bool AReinitialiser, bool AReessayer) {
  const String nom = CheminComplet(ANomFichier);
  const std::string chemin = U8(nom);
  auto erreurCreation = [&]() { throw EFCreateError(Res(RS_CreationFichierImpossible_S), {nom}); };
  const std::filesystem::path p(chemin);

  std::string copie;  // the previous file, set aside while AReinitialiser
  if (!Existe(chemin)) {
    if (!ACreerSiAbsent) erreurCreation();
    if (p.has_parent_path()) TDirectory::CreateDirectory(U(p.parent_path().string()));
    if (!CreerFichierVide(chemin)) erreurCreation();
  } else if (AReinitialiser) {
    // A file that another opener holds in a mode that excludes ours cannot be
    // moved aside on the system these files were first shared from; the
    // same here, so that its content is never swapped under that opener.
    try {
      TFluxFichierPartage essai(nom, ModeDOuverture(AMode));
    } catch (const EFOpenError&) {
      erreurCreation();
    }
    copie = (p.parent_path() / (U8(TQLFactoryGUID::CreateGUID()) + p.extension().string())).string();
    if (!Renommer(chemin, copie)) erreurCreation();
    if (!CreerFichierVide(chemin)) {
      Renommer(copie, chemin);
      erreurCreation();
    }
  }

  int32_t pause = PauseInitialeMs;
  for (int32_t essai = 1;; ++essai) {
    try {
      auto flux = std::make_unique<TFluxFichierPartage>(nom, ModeDOuverture(AMode));
      AttacherFormateur(flux.get(), true);
      flux.release();
      break;
    } catch (...) {
      LibererFormateur();
      if (AReessayer && essai < NbMaxEssais) {
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, PauseMaxMs);
        continue;
      }
      if (!copie.empty()) Renommer(copie, chemin);
      throw;
    }
  }

  if (!copie.empty() && ::unlink(copie.c_str()) != 0) {
    LibererFormateur();
    // The previous file goes back under its name rather than leaving neither.
    if (!Renommer(copie, chemin)) ::unlink(chemin.c_str());
    erreurCreation();
  }
}

bool TFichierReseau::FichierToujoursAccessible() {
  try {
    TStream* flux = FFormateur ? FFormateur->Flux() : nullptr;
    int fd = -1;
    if (auto* f = dynamic_cast<TFluxFichierPartage*>(flux))
      fd = f->Handle();
    else if (auto* g = dynamic_cast<TFileStream*>(flux))
      fd = g->Handle();
    else
      return false;
    struct stat etat;
    return ::fstat(fd, &etat) == 0;
  } catch (...) {
    return false;
  }
}

// IFormatter

TStream* TFichierReseau::Flux() { return FFormateur->Flux(); }
TMethodesParametreesFormateur* TFichierReseau::MethodesParametrees() { return FFormateur->MethodesParametrees(); }
TEncoding* TFichierReseau::Encodage() { return FFormateur->Encodage(); }
void TFichierReseau::SetEncodage(TEncoding* AEncodage) { FFormateur->SetEncodage(AEncodage); }
TRef<IContexteSerialisation> TFichierReseau::Contexte() { return FFormateur->Contexte(); }
void TFichierReseau::SetContexte(IContexteSerialisation* AContexte) { FFormateur->SetContexte(AContexte); }
void TFichierReseau::EcrireBoolean(bool AValeur) { FFormateur->EcrireBoolean(AValeur); }
bool TFichierReseau::LireBoolean() { return FFormateur->LireBoolean(); }
void TFichierReseau::EcrireShortInt(int8_t AValeur) { FFormateur->EcrireShortInt(AValeur); }
int8_t TFichierReseau::LireShortInt() { return FFormateur->LireShortInt(); }
void TFichierReseau::EcrireSmallInt(int16_t AValeur) { FFormateur->EcrireSmallInt(AValeur); }
int16_t TFichierReseau::LireSmallInt() { return FFormateur->LireSmallInt(); }
void TFichierReseau::EcrireInt32(int32_t AValeur) { FFormateur->EcrireInt32(AValeur); }
int32_t TFichierReseau::LireInt32() { return FFormateur->LireInt32(); }
void TFichierReseau::EcrireInt64(int64_t AValeur) { FFormateur->EcrireInt64(AValeur); }
int64_t TFichierReseau::LireInt64() { return FFormateur->LireInt64(); }
void TFichierReseau::EcrireInteger(int32_t AValeur) { FFormateur->EcrireInteger(AValeur); }
int32_t TFichierReseau::LireInteger() { return FFormateur->LireInteger(); }
void TFichierReseau::EcrireByte(uint8_t AValeur) { FFormateur->EcrireByte(AValeur); }
uint8_t TFichierReseau::LireByte() { return FFormateur->LireByte(); }
void TFichierReseau::EcrireWord(uint16_t AValeur) { FFormateur->EcrireWord(AValeur); }
uint16_t TFichierReseau::LireWord() { return FFormateur->LireWord(); }
void TFichierReseau::EcrireUInt32(uint32_t AValeur) { FFormateur->EcrireUInt32(AValeur); }
uint32_t TFichierReseau::LireUInt32() { return FFormateur->LireUInt32(); }
void TFichierReseau::EcrireUInt64(uint64_t AValeur) { FFormateur->EcrireUInt64(AValeur); }
uint64_t TFichierReseau::LireUInt64() { return FFormateur->LireUInt64(); }
void TFichierReseau::EcrireCardinal(uint32_t AValeur) { FFormateur->EcrireCardinal(AValeur); }
uint32_t TFichierReseau::LireCardinal() { return FFormateur->LireCardinal(); }
void TFichierReseau::EcrireSingle(float AValeur) { FFormateur->EcrireSingle(AValeur); }
float TFichierReseau::LireSingle() { return FFormateur->LireSingle(); }
void TFichierReseau::EcrireDouble(double AValeur) { FFormateur->EcrireDouble(AValeur); }
double TFichierReseau::LireDouble() { return FFormateur->LireDouble(); }
void TFichierReseau::EcrireDateTime(TDateTime AValeur, bool AUTC) { FFormateur->EcrireDateTime(AValeur, AUTC); }
TDateTime TFichierReseau::LireDateTime(bool AUTC) { return FFormateur->LireDateTime(AUTC); }
void TFichierReseau::EcrireChar(char16_t AValeur) { FFormateur->EcrireChar(AValeur); }
char16_t TFichierReseau::LireChar() { return FFormateur->LireChar(); }
void TFichierReseau::EcrireString(const String& AValeur) { FFormateur->EcrireString(AValeur); }
String TFichierReseau::LireString() { return FFormateur->LireString(); }
void TFichierReseau::EcrireClasse(const TClasse* AClasse) { FFormateur->EcrireClasse(AClasse); }
const TClasse* TFichierReseau::LireClasse() { return FFormateur->LireClasse(); }
void TFichierReseau::EcrireGUID(const TGUID& AValeur) { FFormateur->EcrireGUID(AValeur); }
TGUID TFichierReseau::LireGUID() { return FFormateur->LireGUID(); }
void TFichierReseau::EcrireBytes(const TBytes& AValeur) { FFormateur->EcrireBytes(AValeur); }
TBytes TFichierReseau::LireBytes() { return FFormateur->LireBytes(); }
void TFichierReseau::EcrireTableauEntiers(const std::vector<int32_t>& AValeur) { FFormateur->EcrireTableauEntiers(AValeur); }
std::vector<int32_t> TFichierReseau::LireTableauEntiers() { return FFormateur->LireTableauEntiers(); }
void TFichierReseau::EcrireTableauCardinaux(const std::vector<uint32_t>& AValeur) { FFormateur->EcrireTableauCardinaux(AValeur); }
std::vector<uint32_t> TFichierReseau::LireTableauCardinaux() { return FFormateur->LireTableauCardinaux(); }
void TFichierReseau::EcrireBloc(const void* ABuffer, uint32_t ATaille) { FFormateur->EcrireBloc(ABuffer, ATaille); }
void TFichierReseau::LireBloc(void* ABuffer, uint32_t ATaille) { FFormateur->LireBloc(ABuffer, ATaille); }
void TFichierReseau::EcrireDebutElement(const String& ANom) { FFormateur->EcrireDebutElement(ANom); }
void TFichierReseau::LireDebutElement(const String& ANom) { FFormateur->LireDebutElement(ANom); }
void TFichierReseau::EcrireFinElement() { FFormateur->EcrireFinElement(); }
void TFichierReseau::LireFinElement() { FFormateur->LireFinElement(); }
void TFichierReseau::EcrireObjet(IInterface* AObjet, TypeClasseFormatSerialisation AFormat) { FFormateur->EcrireObjet(AObjet, AFormat); }
TRef<IInterface> TFichierReseau::LireInterface(TypeClasseFormatSerialisation AFormat) { return FFormateur->LireInterface(AFormat); }
void TFichierReseau::EcrireException(TObjet* AException, TypeClasseFormatSerialisation AFormat) { FFormateur->EcrireException(AException, AFormat); }
TObjet* TFichierReseau::LireObjet(TypeClasseFormatSerialisation AFormat) { return FFormateur->LireObjet(AFormat); }
void TFichierReseau::Reserver(int64_t ATaille) { FFormateur->Reserver(ATaille); }

} // namespace Quorlin

#include "communication/BufferDynamique.h"

#include "platform/reseau/CustomWinSocket.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace Quorlin {

// One allocation: the link, the count, then the bytes.
struct TBufferDynamique::TBloc {
  TBloc* Suivant;
  uint32_t Taille;
  uint8_t* Octets() { return reinterpret_cast<uint8_t*>(this + 1); }

  static TBloc* Creer(uint32_t ATaille) {
    TBloc* b = static_cast<TBloc*>(::operator new(sizeof(TBloc) + ATaille));
    b->Suivant = nullptr;
    b->Taille = ATaille;
    return b;
  }
  static void Liberer(TBloc* ABloc) { ::operator delete(ABloc); }
};

TBufferDynamique::TBufferDynamique(int32_t) {}

TBufferDynamique::~TBufferDynamique() { LibererJusquA(nullptr); }

bool TBufferDynamique::ReleaseRef() {
  if (FRefCount < 1) return false;
  if (--FRefCount > 0) return false;
  delete this;
  return true;
}

void TBufferDynamique::LibererJusquA(TBloc* ABloc) {
  while (FTete && FTete != ABloc) {
    TBloc* suivant = FTete->Suivant;
    TBloc::Liberer(FTete);
    FTete = suivant;
  }
}

void TBufferDynamique::Sauver() {
  FSauvePremier = FPremier;
  FSauveSrc = FSrc;
  FSauveTailleNonLue = FTailleNonLue;
}

void TBufferDynamique::Restaurer() {
  if (FSauveSrc < 0) return;
  FPremier = FSauvePremier;
  FSrc = FSauveSrc;
  FTailleNonLue = FSauveTailleNonLue;
  FSauveSrc = -1;
}

void TBufferDynamique::ReInitSauvegarde() {
  LibererJusquA(FPremier);
  FSauvePremier = FPremier;
  FSauveSrc = -1;
  if (!FTete) FDernier = nullptr;
}

void TBufferDynamique::Clear() {
  LibererJusquA(nullptr);
  FPremier = FSauvePremier = FDernier = nullptr;
  FSauveSrc = -1;
  FSrc = 0;
  FTailleNonLue = FSauveTailleNonLue = 0;
}

void TBufferDynamique::AjouterBloc(TBloc* ABloc) {
  if (FDernier) FDernier->Suivant = ABloc;
  else FTete = ABloc;
  FDernier = ABloc;
  if (!FPremier) {
    FPremier = ABloc;
    FSrc = 0;
  }
  // A position saved at the very end now stands before the new bytes.
  if (FSauveSrc >= 0 && !FSauvePremier) {
    FSauvePremier = ABloc;
    FSauveSrc = 0;
  }
  FTailleNonLue += ABloc->Taille;
  if (FSauveSrc >= 0) FSauveTailleNonLue += ABloc->Taille;
}

bool TBufferDynamique::Put(const void* ABuf, int32_t ACount) {
  if (ACount <= 0) return true;
  TBloc* b = TBloc::Creer(uint32_t(ACount));
  std::memcpy(b->Octets(), ABuf, size_t(ACount));
  AjouterBloc(b);
  return true;
}

bool TBufferDynamique::Get(void* ABuf, int32_t ACount) {
  if (ACount < 0 || ACount > FTailleNonLue) return false;
  auto* dest = static_cast<uint8_t*>(ABuf);
  int32_t reste = ACount;
  while (reste > 0) {
    int32_t n = std::min<int32_t>(reste, int32_t(FPremier->Taille) - FSrc);
    std::memcpy(dest, FPremier->Octets() + FSrc, size_t(n));
    dest += n;
    reste -= n;
    FSrc += n;
    if (FSrc == int32_t(FPremier->Taille)) {
      FPremier = FPremier->Suivant;
      FSrc = 0;
    }
  }
  FTailleNonLue -= ACount;
  return true;
}

bool TBufferDynamique::LireSocket(TCustomWinSocket& ASocket) {
  int32_t disponible = ASocket.ReceiveLength();
  if (disponible <= 0) return false;
  TBloc* b = TBloc::Creer(uint32_t(disponible));
  int32_t lus = ASocket.ReceiveBuf(b->Octets(), disponible);
  if (lus <= 0) {
    TBloc::Liberer(b);
    return true;
  }
  // The block keeps its allocation; only the count shrinks.
  b->Taille = uint32_t(std::min(lus, disponible));
  AjouterBloc(b);
  return true;
}

bool TBufferDynamique::EcrireSocket(TCustomWinSocket& ASocket) {
  uint8_t morceau[1024];
  while (!EstVide()) {
    int32_t n = int32_t(std::min<int64_t>(sizeof(morceau), FTailleNonLue));
    Sauver();
    Get(morceau, n);
    int32_t envoyes = std::max(ASocket.SendBuf(morceau, n), 0);
    if (envoyes >= n) {
      ReInitSauvegarde();
      continue;
    }
    Restaurer();
    if (envoyes > 0) {
      Sauver();
      Get(morceau, envoyes);
      ReInitSauvegarde();
    }
    break;
  }
  return true;
}

} // namespace Quorlin

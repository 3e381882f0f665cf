#include "communication/Tables_CommIP.h"

#include <cstring>

namespace Quorlin {

namespace {

template <class T> int32_t Comparer(const T& A, const T& B) { return A < B ? -1 : (B < A ? 1 : 0); }

} // namespace

TXiClientConnecte::TXiClientConnecte() {
  ParIdent = CreerIndex({u"IdentConnexion"}, true);
  // Level 1: the socket alone.
  ParSocket = CreerIndex(
      [](const TypeClientIP& A, const TypeClientIP& B, int32_t ANiveau) {
        const int32_t r = Comparer(A.SocketClient, B.SocketClient);
        return r != 0 || ANiveau == 1 ? r : Comparer(A.IdentConnexion, B.IdentConnexion);
      },
      false);
  ParIdentServeur = CreerIndex({u"IdentConnexionServeur"}, false);
  ParParent = CreerIndex({u"IdentConnexionParent", u"IdentConnexion"}, false);
  ParAdresse = CreerIndex(
      [](const TypeClientIP& A, const TypeClientIP& B, int32_t) {
        int r = std::memcmp(&A.Adresse, &B.Adresse, sizeof(TypeAdresseSocket));
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
      },
      false);
}

uint32_t TXiClientConnecte::Trouver(const TIndexType<TypeClientIP>& AIndex, const TypeClientIP& ACle,
                                    int32_t ANiveau, TypeClientIP& AClient) const {
  const uint32_t numero = AIndex.ChercherNumero(ACle, ANiveau);
  if (numero == 0 || !Lire(numero, AClient)) {
    AClient = TypeClientIP();
    return 0;
  }
  return numero;
}

uint32_t TXiClientConnecte::TrouverParIdent(TypeIdentConnexion AIdent, TypeClientIP& AClient) const {
  TypeClientIP cle;
  cle.IdentConnexion = AIdent;
  return Trouver(ParIdent, cle, 0, AClient);
}

uint32_t TXiClientConnecte::TrouverParSocket(TCustomWinSocket* ASocket, TypeClientIP& AClient) const {
  TypeClientIP cle;
  cle.SocketClient = ASocket;
  return Trouver(ParSocket, cle, 1, AClient);
}

uint32_t TXiClientConnecte::TrouverParIdentServeur(TypeIdentConnexion AIdentServeur, TypeClientIP& AClient) const {
  TypeClientIP cle;
  cle.IdentConnexionServeur = AIdentServeur;
  return Trouver(ParIdentServeur, cle, 0, AClient);
}

std::vector<uint32_t> TXiClientConnecte::NumerosDerriereRelais(TypeIdentConnexion AIdent) const {
  TypeClientIP cle;
  cle.IdentConnexionParent = AIdent;
  std::vector<uint32_t> r;
  for (uint32_t n : ParParent.ChercherNumeros(cle, 1))
    if (Donnees(n).IdentConnexion != AIdent) r.push_back(n);
  return r;
}

uint32_t TXiClientConnecte::NombreDerriereRelais(TypeIdentConnexion AIdent) const {
  TypeClientIP cle;
  cle.IdentConnexionParent = AIdent;
  TypeClientIP relais;
  const int32_t egaux = ParParent.CompterEgaux(cle, 1);
  return uint32_t(egaux) - (TrouverParIdent(AIdent, relais) != 0 && relais.IdentConnexionParent == AIdent ? 1 : 0);
}

} // namespace Quorlin

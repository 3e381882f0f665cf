#include "security/ChiffreurAESSerialisable.h"

#include "platform/rtl/Flux.h"
#include "security/OffuscationMemoire.h"
#include "security/tests/OutilsCrypto.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FormatSerialisation.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ChiffreurAESSerialisableTest {

namespace {

const TBytes Cle = Octets("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const TBytes Vecteur = Octets("000102030405060708090a0b0c0d0e0f");

TBytes Ecrire(TChiffreurAESSerialisable* AChiffreur) {
  TBytesStream flux;
  auto* f = new TBinaryFormatter(nullptr, &flux, false);
  f->AfterConstruction();
  f->EcrireObjet(AChiffreur->CommeInterface(), TFSTout::ClasseFormat());
  f->Liberer();
  return flux.Bytes();
}

TRef<IChiffreur> Lire(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  auto* f = new TBinaryFormatter(nullptr, &flux, false);
  f->AfterConstruction();
  TRef<IInterface> i = f->LireInterface(TFSTout::ClasseFormat());
  f->Liberer();
  return Supports<IChiffreur>(i);
}

} // namespace

TEST(ChiffreurAESSerialisable, AllerRetourParLeFormateurBinaire) {
  auto* original = Nouveau<TChiffreurAESSerialisable>(Cle, Vecteur);
  TRef<IChiffreur> garde(original);
  TBytes chiffre = original->Chiffrer(OctetsTexte("message pour le serveur"));
  EXPECT_EQ(chiffre, CreerChiffreurAesCbc(Cle, Vecteur)->Chiffrer(OctetsTexte("message pour le serveur")));

  TBytes une = Ecrire(original);
  auto* jumeau = Nouveau<TChiffreurAESSerialisable>(Cle, Vecteur);
  TRef<IChiffreur> gardeJumeau(jumeau);
  TBytes deux = Ecrire(jumeau);
  EXPECT_NE(une, deux);  // each cipher obfuscates its key afresh
  TRef<IChiffreur> relu = Lire(une);
  ASSERT_TRUE(relu);
  EXPECT_EQ(relu->Dechiffrer(chiffre), OctetsTexte("message pour le serveur"));
  EXPECT_EQ(Lire(deux)->Chiffrer(OctetsTexte("x")), original->Chiffrer(OctetsTexte("x")));

  // Only the obfuscated forms are written: the key never appears in clear.
  EXPECT_EQ(Hexa(une).find(Hexa(Cle)), std::string::npos);
  EXPECT_EQ(Hexa(une).find(Hexa(Vecteur)), std::string::npos);
  EXPECT_EQ(DesoffusquerOctets(original->CleOffusquee()), Cle);
  EXPECT_EQ(DesoffusquerOctets(original->VecteurOffusque()), Vecteur);
}

TEST(ChiffreurAESSerialisable, VideAvantLecture) {
  auto* vide = Nouveau<TChiffreurAESSerialisable>();
  TRef<IChiffreur> garde(vide);
  EXPECT_THROW(vide->Chiffrer(OctetsTexte("x")), EExceptionChiffrement);
}

}  // namespace ChiffreurAESSerialisableTest

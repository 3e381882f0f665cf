#include "serialisation/ExceptionSerialisable.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace QuorlinTestExceptions {
using Quorlin::EExceptionSerialisable;
// A descendant with no fields of its own, as other units declare them.
QL_EXCEPTION(EExceptionDescendante, EExceptionSerialisable)
} // namespace QuorlinTestExceptions

namespace ExceptionSerialisableTest {

using namespace Quorlin;
using namespace QuorlinTestExceptions;

namespace {

// What the two sides of a remote call do: the exception written as an object
// by a binary formatter, the bytes read back into a new object.
TBytes Transmettre(const Exception& AException) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(const_cast<Exception*>(&AException), TFSTout::ClasseFormat());
  return flux.Bytes();
}

std::unique_ptr<Exception> Recevoir(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  std::unique_ptr<TObjet> objet(f->LireObjet(TFSTout::ClasseFormat()));
  EXPECT_EQ(flux.Position(), flux.Size());
  auto* e = dynamic_cast<Exception*>(objet.get());
  if (e) objet.release();
  return std::unique_ptr<Exception>(e);
}

// The sending side: an exception of another family crosses wrapped.
TBytes TransmettreQuelconque(const Exception& AException) {
  if (dynamic_cast<const EExceptionSerialisable*>(&AException)) return Transmettre(AException);
  EExceptionRendueSerialisable rendue(AException.Message(), String(AException.ClassName()));
  return Transmettre(rendue);
}

} // namespace

TEST(ExceptionSerialisable, TraverseeAvecSaClasseEtSesChamps) {
  struct TCas {
    const char* Nom;
    std::function<std::unique_ptr<Exception>()> Creer;
    std::function<void(const Exception&)> Verifier;
  } cas[] = {
      {"base", [] { return std::make_unique<EExceptionSerialisable>(u"Échec"); }, nullptr},
      {"message vide", [] { return std::make_unique<EExceptionSerialisable>(u""); }, nullptr},
      {"avec titre", [] { return std::make_unique<EExceptionSerialisableAvecTitre>(u"Valeur obligatoire", u"Nom"); },
       [](const Exception& e) {
         EXPECT_EQ(U8(dynamic_cast<const EExceptionSerialisableAvecTitre&>(e).Titre()), "Nom");
       }},
      {"rendue", [] { return std::make_unique<EExceptionRendueSerialisable>(u"m", u"EConvertError"); },
       [](const Exception& e) {
         EXPECT_EQ(U8(dynamic_cast<const EExceptionRendueSerialisable&>(e).NomClasseExceptionOrigine()),
                   "EConvertError");
       }},
      {"descendante sans champ", [] { return std::make_unique<EExceptionDescendante>(u"attente interrompue"); },
       nullptr},
  };
  for (const auto& c : cas) {
    std::unique_ptr<Exception> envoyee = c.Creer();
    std::unique_ptr<Exception> recue = Recevoir(TransmettreQuelconque(*envoyee));
    ASSERT_TRUE(recue) << c.Nom;
    EXPECT_EQ(&recue->ClasseDe(), &envoyee->ClasseDe()) << c.Nom;
    EXPECT_EQ(U8(recue->Message()), U8(envoyee->Message())) << c.Nom;
    if (c.Verifier) c.Verifier(*recue);
    // Raised again on the calling side with its own class.
    try {
      recue->Relancer();
    } catch (const EExceptionSerialisable& e) {
      EXPECT_EQ(&e.ClasseDe(), &envoyee->ClasseDe()) << c.Nom;
      if (c.Verifier) c.Verifier(e);
    }
  }
}

TEST(ExceptionSerialisable, ExceptionOrdinaireRendueSerialisable) {
  std::unique_ptr<Exception> recue = Recevoir(TransmettreQuelconque(EConvertError(u"'x' n'est pas un entier")));
  ASSERT_TRUE(recue);
  try {
    recue->Relancer();
    FAIL();
  } catch (const EExceptionRendueSerialisable& e) {
    EXPECT_EQ(U8(e.Message()), "'x' n'est pas un entier");
    EXPECT_EQ(U8(e.NomClasseExceptionOrigine()), "EConvertError");
  }
}

TEST(ExceptionSerialisable, FormeEcriteTitreApresLeMessage) {
  EExceptionSerialisableAvecTitre e(u"m", u"t");
  const TBytes attendu = {0x1F, 0, 0, 0, 'E', 'E', 'X', 'C', 'E', 'P', 'T', 'I', 'O', 'N', 'S', 'E', 'R', 'I', 'A',
                          'L', 'I', 'S', 'A', 'B', 'L', 'E', 'A', 'V', 'E', 'C', 'T', 'I', 'T', 'R', 'E',
                          1, 0, 0, 0, 'm', 1, 0, 0, 0, 't'};
  EXPECT_EQ(Transmettre(e), attendu);
}

TEST(ExceptionSerialisable, NomInconnuDuCoteQuiRecoit) {
  const TBytes octets = {0x05, 0, 0, 0, 'E', 'N', 'O', 'P', 'E', 0, 0, 0, 0};
  try {
    Recevoir(octets);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()), "Les méta-informations de nom \"ENOPE\" sont incomplètes ou manquantes.");
  }
}

TEST(ExceptionSerialisable, InterfacesSansComptageDeReferences) {
  EExceptionSerialisable e(u"x");
  EXPECT_EQ(e._AddRef(), 1);
  EXPECT_EQ(e._Release(), 1);
  void* p = reinterpret_cast<void*>(1);
  EXPECT_EQ(e.QueryInterface(IFormatter::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  TRef<IFSTout> tout = Supports<IFSTout>(static_cast<IFSTout*>(&e));
  TRef<IAvecMetaInfoClasse> avecMeta = Supports<IAvecMetaInfoClasse>(static_cast<IFSTout*>(&e));
  ASSERT_TRUE(tout);
  ASSERT_TRUE(avecMeta);
  // One identity, as a formatter reaches it from the plain object reference.
  EXPECT_EQ(InterfaceDeObjet(&e), Supports<IInterface>(avecMeta).Get());
  EXPECT_EQ(U8(avecMeta->GetMetaInfoClasse()->GetNom()), "EEXCEPTIONSERIALISABLE");
}

TEST(ExceptionSerialisable, DeclarationDesMetaInformations) {
  // Declared when the unit initialises: found by name in any case.
  for (const char16_t* nom : {u"eexceptionserialisable", u"EExceptionSerialisableAvecTitre",
                              u"EEXCEPTIONRENDUESERIALISABLE"}) {
    TRef<IMetaInfo> meta = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    ASSERT_TRUE(meta) << U8(nom);
    EXPECT_TRUE(Supports<IInstanciateur>(meta)) << U8(nom);
  }
  // Twice for one class: the same entry and the first instantiator kept.
  TRef<IMetaInfoClasse> premiere = EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDescendante>();
  TRef<IInstanciateur> instanciateur = Supports<IInstanciateur>(premiere);
  TRef<IMetaInfoClasse> seconde = EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDescendante>();
  EXPECT_EQ(premiere.Get(), seconde.Get());
  EXPECT_EQ(Supports<IInstanciateur>(seconde).Get(), instanciateur.Get());
  std::unique_ptr<TObjet> cree(instanciateur->CreerObjet());
  ASSERT_TRUE(Est<EExceptionDescendante>(cree.get()));
  EXPECT_TRUE(static_cast<EExceptionDescendante*>(cree.get())->Message().empty());
}

}  // namespace ExceptionSerialisableTest

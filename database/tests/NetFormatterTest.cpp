/*
 * Checks how a formatter class is picked from the first bytes of a stream or file, and how a data
 * block runs its write and read steps. The first tests build small headers (signature, count,
 * version numbers), hand them to a list of two trial classes, and compare the class, version,
 * return code and stream position. The later tests drive a block that logs a letter per step and
 * fails at the steps it is told to, so the log gives the order and the exception the failures.
 * Formatters borrow their stream, so a stream has to be declared before the formatter over it.
 */
#include "database/commands/ExceptionNet.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "database/persistence/NetFormatter.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

using namespace Quorlin;

namespace NetFormatterTest {

namespace {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

TFormateurBinaire FormateurSur(TStream& AFlux) {
  return TFormateurBinaire(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &AFlux, false));
}

// Two formatter classes of test files told apart by their signature; their
// header is the signature then a version.  They let a short header's read
// error through, as a reader that does not guard itself.
template <uint16_t ASignature, TypeProduitQuorlin AProduit> class TNetFormatterEssai : public TNetFormatter {
  QL_CLASSE_NET_FORMATTER(TNetFormatterEssai, TNetFormatter)
public:
  using TNetFormatter::TNetFormatter;
  // Goes back to the start by itself, so the caller's position does not matter, but it does not
  // restore that position. TesterFormateur is expected to leave the stream where it found it.
  int32_t LireInfosEntete(uint8_t, TypeVersion& AVersion, TypeProduitQuorlin& AProduitClasse,
                          TRef<IGestionSecretChiffrementSymetrique>&) override {
    AProduitClasse = GetProduitEcrivain();
    Flux()->SetPosition(0);
    // The signature is read only to step over it; the class was already chosen by it.
    LireWord();
    const int32_t n = LireInt32();
    AVersion = TypeVersion();
    // A count of 0 leaves the version empty, which the list answers with -1 in the "no version"
    // case. A count larger than the numbers present runs into the end of the stream and raises.
    for (int32_t i = 0; i < n; ++i) AVersion.Numeros.push_back(LireUInt32());
    return 1;
  }
  static uint16_t Signature() { return ASignature; }
  static bool SignatureCorrespond(uint16_t A, const String&, IFormatter*) { return A == ASignature; }
  static TypeProduitQuorlin GetProduitEcrivain() { return AProduit; }
};
using TFormateurProfils = TNetFormatterEssai<341, TypeProduitQuorlin::PQL_VN>;
using TFormateurBoite = TNetFormatterEssai<333, TypeProduitQuorlin::PQL_NONASSIGNE>;

class TListeEssai : public TListeNetFormatterClass {
  QL_CLASSE(TListeEssai, TListeNetFormatterClass)
public:
  using TListeNetFormatterClass::TListeNetFormatterClass;

protected:
  // New files would be written with the 341 class alone, while reading accepts both signatures.
  void Initialiser() override {
    FClasseEcriture = TFormateurProfils::ClasseNetFormatter();
    FClassesLecture = {TFormateurProfils::ClasseNetFormatter(), TFormateurBoite::ClasseNetFormatter()};
  }
};

TRef<IListeNetFormatterClass> Liste() {
  return TRef<IListeNetFormatterClass>(Nouveau<TListeEssai>(nullptr));
}

// Builds what LireInfosEntete reads. Entete(341, {2026, 1, 3}) gives 2 bytes of signature, 4 of
// count and 3 * 4 of numbers, 18 bytes in all.
TBytes Entete(uint16_t ASignature, std::initializer_list<uint32_t> AVersion) {
  TBytesStream flux;
  TFormateurBinaire f = FormateurSur(flux);
  f->EcrireWord(ASignature);
  f->EcrireInt32(int32_t(AVersion.size()));
  for (uint32_t n : AVersion) f->EcrireUInt32(n);
  // The formatter goes first, so that nothing still refers to the stream when its bytes are taken
  // out.
  f.reset();
  return flux.ExtraireBytes();
}

} // namespace

TEST(NetFormatter, FormeFormateurSurLeFluxDUnAutreEtUnSeulIFormatter) {
  TBytesStream flux;
  TFormateurBinaire source = FormateurSur(flux);
  {
    // Creer is given the other formatter and not the stream, so the new formatter has to take its
    // stream from the source.
    std::unique_ptr<TNetFormatter, TLibereurObjet> f(
        TFormateurProfils::ClasseNetFormatter()->Creer(source.get(), nullptr));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Flux(), &flux);
    // Every way to the formatter reaches one IFormatter and the binary format.
    TRef<IFormatter> parIFormatter = Supports<IFormatter>(f->CommeInterface());
    TRef<INetFormatter> net = Supports<INetFormatter>(f->CommeInterface());
    TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(f->CommeInterface());
    ASSERT_TRUE(parIFormatter && net && binaire);
    // Both pointers are converted to IFormatter before the comparison, because two interfaces of
    // one object may lie at different addresses.
    EXPECT_EQ(static_cast<IFormatter*>(net.Get()), parIFormatter.Get());
    EXPECT_EQ(static_cast<IFormatter*>(binaire.Get()), parIFormatter.Get());
    // The length written before a string counts UTF-8 bytes: "é" is one character but gives 2,
    // then C3 A9. With the integer after it the stream holds 10 bytes.
    net->EcrireString(u"é");
    binaire->EcrireInt32(7);

    // The base class reads and writes nothing of a file.
    TRef<IResultat> r = CreerErreur(u"avant").Get();
    // The result holds an error beforehand, so finding it empty afterwards proves that the call
    // cleared it and did not merely leave it alone.
    net->EcrireEntete(r, 0, 0);
    EXPECT_FALSE(r);
    // This pointer is never followed. It is a non-null value that LireNetDonnee must replace with
    // null.
    TCustomNetDonnee* donnee = reinterpret_cast<TCustomNetDonnee*>(1);
    r = CreerErreur(u"avant").Get();
    net->LireNetDonnee(r, donnee);
    EXPECT_FALSE(r);
    EXPECT_EQ(donnee, nullptr);
    const int64_t position = flux.Position();
    EXPECT_FALSE(net->LireSignatureDonnee());
    EXPECT_FALSE(net->LireSignatureCommande());
    EXPECT_EQ(flux.Position(), position);
    EXPECT_EQ(Supports<INetTranslateurNomNetDonnee>(f->CommeInterface())->TraduireNomNetDonnee(u"UTI"), u"UTI");
  }
  // The stream outlives the formatter made over it.
  EXPECT_EQ(flux.Bytes(), (TBytes{2, 0, 0, 0, 0xC3, 0xA9, 7, 0, 0, 0}));
  EXPECT_EQ(TNetFormatter::ClasseNetFormatter()->Creer, nullptr);  // abstract
}

TEST(NetFormatter, ClasseDeLectureSelonLaSignature) {
  auto liste = Liste();
  EXPECT_EQ(liste->GetClasseEcriture(), TFormateurProfils::ClasseNetFormatter());
  // The signature is two bytes, low byte first: 0x55 0x01 is 341, 0x4D 0x01 is 333, and 0x4E 0x01
  // is 334, which neither class claims. A null Attendue means that no class is found.
  struct Cas {
    const char* Nom;
    TBytes Octets;
    TypeClasseNetFormatter Attendue;
  } cas[] = {
      {"empty", {}, nullptr},
      {"one byte: signature 0", {0x55}, nullptr},
      {"341", {0x55, 0x01, 9}, TFormateurProfils::ClasseNetFormatter()},
      {"333", {0x4D, 0x01}, TFormateurBoite::ClasseNetFormatter()},
      {"another", {0x4E, 0x01, 0, 0}, nullptr},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytesStream flux(c.Octets);
    // Starting away from 0 shows that the search looks at the beginning of the stream and then
    // puts the position back. The empty stream has no position 1 to start from.
    if (!c.Octets.empty()) flux.SetPosition(1);
    TFormateurBinaire f = FormateurSur(flux);
    EXPECT_EQ(liste->ChercherClasse(f.get(), u".profils"), c.Attendue);
    EXPECT_EQ(flux.Position(), c.Octets.empty() ? 0 : 1);
  }
}

TEST(NetFormatter, TestDEnteteDUnFormateurEtDUnFichier) {
  auto liste = Liste();
  // The answer is 1 for a readable header and -1 for one that is refused. A known signature is not
  // enough: version 0.5.1 and an empty version are refused too.
  struct Cas {
    const char* Nom;
    TBytes Octets;
    int32_t Attendu;
  } cas[] = {
      {"readable", Entete(341, {2026, 1, 3}), 1},
      {"version 0.5.1", Entete(341, {0, 5, 1}), -1},
      {"no version", Entete(333, {}), -1},
      {"unknown signature", Entete(340, {2026}), -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytesStream flux(c.Octets);
    flux.SetPosition(2);
    TFormateurBinaire f = FormateurSur(flux);
    TypeClasseNetFormatter classe = nullptr;
    TypeVersion version;
    // Starts with a product that neither trial class returns, so the later check on PQL_VN proves
    // that the call filled it.
    TypeProduitQuorlin produit = TypeProduitQuorlin::PQL_ORVIK;
    TRef<IGestionSecretChiffrementSymetrique> secret;
    EXPECT_EQ(liste->TesterFormateur(0, f.get(), u"", classe, version, produit, secret), c.Attendu);
    EXPECT_EQ(flux.Position(), 2);
    if (c.Attendu == 1) {
      EXPECT_EQ(classe, TFormateurProfils::ClasseNetFormatter());
      EXPECT_EQ(version, (TypeVersion{2026, 1, 3}));
      EXPECT_EQ(produit, TypeProduitQuorlin::PQL_VN);
    }
  }

  QuorlinTest::TDossierTemporaire dossier;
  // Returns the path of the file it wrote. The ofstream is a temporary, so the file is flushed and
  // closed before TesterFichier opens it. Binary mode keeps the bytes from being translated as
  // text.
  const auto ecrire = [&](const char* ANom, const TBytes& AOctets) {
    std::ofstream(dossier.Chemin() / ANom, std::ios::binary)
        .write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
    return U((dossier.Chemin() / ANom).string());
  };
  TypeClasseNetFormatter classe = nullptr;
  TypeVersion version;
  TypeProduitQuorlin produit;
  TRef<IGestionSecretChiffrementSymetrique> secret;
  EXPECT_EQ(liste->TesterFichier(0, ecrire("base.profils", Entete(333, {2025, 2})), classe, version, produit, secret),
            1);
  EXPECT_EQ(classe, TFormateurBoite::ClasseNetFormatter());
  EXPECT_EQ(version, (TypeVersion{2025, 2}));
  // A missing file answers -3, and so does the path of a directory just below.
  EXPECT_EQ(liste->TesterFichier(0, U((dossier.Chemin() / "absent.profils").string()), classe, version, produit,
                                 secret),
            -3);
  EXPECT_EQ(liste->TesterFichier(0, dossier.CheminChaine(), classe, version, produit, secret), -3);
  // A header cut short raises inside the test: the answer is -2, no exception.
  TBytes coupe = Entete(341, {2026, 1, 3});
  // The 18 bytes become 16: the count still announces three numbers, but the last has only two of
  // its four bytes.
  coupe.resize(coupe.size() - 2);
  EXPECT_EQ(liste->TesterFichier(0, ecrire("coupe.profils", coupe), classe, version, produit, secret), -2);
}

// --- Data blocks -------------------------------------------------------------------------

namespace {

// A block whose steps write or read one marker byte each and fail as told.
class TNetDonneeEssai : public TCustomNetDonnee {
  QL_OBJET_SERIALISABLE(TNetDonneeEssai, TCustomNetDonnee)
public:
  // AEchecs lists the letters of the steps that must fail, in lower case for writing (a, h, d, z)
  // and in upper case for reading (A, H, D, Z). "hd" makes the header and data steps of the write
  // fail.
  TNetDonneeEssai(String ANom, String AEchecs) : TCustomNetDonnee(nullptr, std::move(ANom)), FEchecs(std::move(AEchecs)) {}

  TRef<IResultat> AvantEcriture() override { return Etape(u'a'); }
  TRef<IResultat> EcrireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    // The marker is written before the step reports its result, so a failing step leaves its byte
    // too and the stream holds H and D in every case.
    AFormateur->EcrireByte('H');
    return Etape(u'h');
  }
  TRef<IResultat> EcrireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur->EcrireByte('D');
    return Etape(u'd');
  }
  TRef<IResultat> ApresEcriture() override { return Etape(u'z'); }
  TRef<IResultat> AvantLecture() override { return Etape(u'A'); }
  TRef<IResultat> LireEnteteDonnee(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    // Keeps the bytes read, so that "HD" proves the header was read before the data.
    FLu += char16_t(AFormateur->LireByte());
    return Etape(u'H');
  }
  TRef<IResultat> LireDonnees(IFormatter* AFormateur, TypeClasseFormatSerialisation) override {
    FLu += char16_t(AFormateur->LireByte());
    return Etape(u'D');
  }
  TRef<IResultat> ApresLecture() override { return Etape(u'Z'); }
  void DebutEnvoiPartiel() override { FParcours += u'+'; }
  void FinEnvoiPartiel() override { FParcours += u'-'; }

  String FParcours;  // the steps run, in order
  String FLu;

private:
  // Logs the step before deciding whether it fails, so failed steps appear in FParcours as well. A
  // null result means success.
  TRef<IResultat> Etape(char16_t AEtape) {
    FParcours += AEtape;
    if (FEchecs.find(AEtape) == String::npos) return nullptr;
    return TRef<IResultat>(CreerErreur(String(u"échec ") + AEtape).Get());
  }
  String FEchecs;
};

using TDonnee = std::unique_ptr<TCustomNetDonnee, TLibereurObjet>;

// The sub-results' messages, joined by "|".
String SousResultats(IResultat* AResultat) {
  String r;
  for (const TRef<IResultat>& s : AResultat->SousResultats()) r += (r.empty() ? u"" : u"|") + s->GetMessage();
  return r;
}

} // namespace

TEST(NetDonnee, LesEchecsDesQuatreEtapesSontReunisSousUnTitre) {
  // In the "azHD" case the write reports a and z only, since H and D belong to the read.
  struct Cas {
    const char16_t* Echecs;
    const char16_t* SousResultatsEcriture;  // "" when the write succeeds
    const char16_t* SousResultatsLecture;
  } cas[] = {
      {u"", u"", u""},
      {u"hd", u"échec h|échec d", u""},
      {u"azHD", u"échec a|échec z", u"échec H|échec D"},
      {u"AZ", u"", u"échec A|échec Z"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Echecs));
    // The raw pointer stays beside the owning one because FParcours and FLu belong to the trial
    // class and cannot be reached through TCustomNetDonnee.
    TNetDonneeEssai* d = Nouveau<TNetDonneeEssai>(u"UTILISATEURS", c.Echecs);
    TDonnee garde(d);
    TBytesStream flux;
    TFormateurBinaire f = FormateurSur(flux);
    try {
      d->Serialiser(f.get(), TFSTout::ClasseFormat());
      // Reached only when nothing was raised, so a case that expects failures stops being accepted
      // here if the exception is missing.
      EXPECT_EQ(String(c.SousResultatsEcriture), u"");
    } catch (const EExceptionSerializationNetDonnee& e) {
      TRef<IResultat> r = ResultatDeException(e);
      EXPECT_EQ(r->GetMessage(), u"Erreur de sérialisation NetDonnee UTILISATEURS");
      EXPECT_TRUE(r->EstErreur());
      EXPECT_EQ(SousResultats(r.Get()), c.SousResultatsEcriture);
    }
    // Every step ran, in order, failures or not; the frame's content is whole.
    EXPECT_EQ(d->FParcours, u"ahdz");
    EXPECT_EQ(flux.Bytes(), (TBytes{'H', 'D'}));

    // The same stream is read back even after a failed write, as both markers are there.
    flux.SetPosition(0);
    try {
      d->Deserialiser(f.get(), TFSTout::ClasseFormat());
      EXPECT_EQ(String(c.SousResultatsLecture), u"");
    } catch (const EExceptionDeserializationNetDonnee& e) {
      TRef<IResultat> r = ResultatDeException(e);
      EXPECT_EQ(r->GetMessage(), u"Erreur de désérialisation NetDonnee UTILISATEURS");
      EXPECT_EQ(SousResultats(r.Get()), c.SousResultatsLecture);
    }
    EXPECT_EQ(d->FParcours, u"ahdzAHDZ");
    EXPECT_EQ(d->FLu, u"HD");
  }
}

TEST(NetDonnee, BlocsSansContenuEnvoiPartielEtDestruction) {
  TDonnee notifications(Nouveau<TNetDonneeNotification>(nullptr, nullptr));
  TDonnee parametres(Nouveau<TNetDonneeParametresBase>(nullptr));
  EXPECT_EQ(notifications->Nom(), u"NOTIFICATIONS");
  EXPECT_EQ(parametres->Nom(), u"PARAMBASE");
  for (TCustomNetDonnee* d : {notifications.get(), parametres.get()}) {
    // Two bytes are there beforehand: a read would move the position and a longer write would
    // change the size, so 0 and 2 show that these blocks did neither.
    TBytesStream flux(TBytes{1, 2});
    TFormateurBinaire f = FormateurSur(flux);
    d->Serialiser(f.get(), TFSTout::ClasseFormat());
    d->Deserialiser(f.get(), TFSTout::ClasseFormat());
    EXPECT_EQ(flux.Position(), 0);
    EXPECT_EQ(flux.Size(), 2);
  }

  TNetDonneeEssai* d = Nouveau<TNetDonneeEssai>(u"X", u"");
  TDonnee garde(d);
  // The hooks run on a change only. The block starts with partial sending off, so of the four
  // calls the second adds "+" and the fourth "-".
  d->SetEnvoiPartiel(false);
  d->SetEnvoiPartiel(true);
  d->SetEnvoiPartiel(true);
  d->SetEnvoiPartiel(false);
  EXPECT_EQ(d->FParcours, u"+-");
  EXPECT_FALSE(d->GetEnvoiPartiel());

  // Freeing a block tells its subscribers which block goes.
  struct TAbonne {
    std::vector<TCustomNetDonnee*> Recus;
    void SurSuppression(TCustomNetDonnee* ADonnee) { Recus.push_back(ADonnee); }
  } abonne;
  d->SurDestruction()->Abonner(TOnDeleteCustomNetDonnee::De<&TAbonne::SurSuppression>(&abonne), false);
  // Freed by hand while the subscriber still exists: abonne is declared after garde and would
  // otherwise be destroyed before it.
  garde.reset();
  ASSERT_EQ(abonne.Recus.size(), 1u);
  // The block is gone by now; d serves only as an address to compare.
  EXPECT_EQ(abonne.Recus[0], d);
}

}  // namespace NetFormatterTest

// Persisted bases written to and read from their files.
#include "BaseComptesEssai.h"

#include "database/commands/ExceptionNet.h"
#include "database/persistence/GestionSecretChiffrementSymetrique.h"
#include "database/persistence/NetSessionDeTravail.h"
#include "database/persistence/Notif_CommandesModifications.h"
#include "database/persistence/ServiceCP_SignalementNetBaseDistante.h"
#include "security/Hachage.h"
#include "serialisation/Erreur.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <random>

using namespace Quorlin;
using namespace EssaiComptes;
namespace fs = std::filesystem;

namespace NetBaseTest {

namespace {

TBytes LireFichier(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return TBytes(std::istreambuf_iterator<char>(f), {});
}

void EcrireFichier(const fs::path& AChemin, const TBytes& AOctets) {
  std::ofstream(AChemin, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
}

String Texte(const Exception& AException) {
  if (auto* e = dynamic_cast<const EResultat*>(&AException)) {
    TRef<IResultat> r = const_cast<EResultat*>(e)->GetResultat();
    if (r) return TexteCompletResultat(r.Get(), false, u" | ");
  }
  return AException.Message();
}

} // namespace

TEST(NetBase, CreeeEcriteFermeeRouverteMemeContenuParIdent) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  std::map<uint32_t, String> avant;
  String identifiant;
  {
    TBaseComptesOuverte b;
    TRef<IResultat> r = b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    EXPECT_FALSE(r) << U8(TexteCompletResultat(r.Get(), false, u" | "));
    const uint32_t profs = b.AjouterGroupe(u"Professeurs");
    const uint32_t eleves = b.AjouterGroupe(u"Élèves");
    for (int32_t i = 0; i < 40; ++i) b.AjouterCompte(i, i % 2 ? profs : eleves);
    // A deleted article leaves a gap in the Idents: it must stay a gap.
    b.Tables()->Comptes->SupprimerArticles({b.Tables()->Comptes->NumeroParIdent(17)});
    b.Compteur()->Valeur = 99;
    EXPECT_TRUE(b.Base->SessionDeTravail()->EstOuverte());
    r = b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    EXPECT_FALSE(r) << U8(TexteCompletResultat(r.Get(), false, u" | "));
    EXPECT_FALSE(b.Base->SessionDeTravail()->EstOuverte());
    avant = ContenuParIdent(b);
    identifiant = b.Base->GetIdentifiant();
    EXPECT_EQ(identifiant.size(), 38u);
  }
  ASSERT_EQ(avant.size(), 41u);

  TBaseComptesOuverte b;
  TRef<IResultat> r = b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_FALSE(r) << U8(TexteCompletResultat(r.Get(), false, u" | "));
  EXPECT_TRUE(b.Base->EstChargee());
  EXPECT_EQ(ContenuParIdent(b), avant);
  EXPECT_EQ(b.Base->GetIdentifiant(), identifiant);
  EXPECT_EQ(b.Compteur()->Valeur, 99);
  // Numbering goes on after the last Ident written, not after the last one left.
  EXPECT_EQ(b.Tables()->Comptes->DernierIdent(), 40u);
  EXPECT_EQ(b.Base->GetVersionFichier(), (TypeVersion{2026, 1, 5}));
  EXPECT_EQ(b.Base->DernierModeOuverture(), TypeModeOuvertureFichier::GOF_LectureEcriture);
}

namespace {

// Little-endian fields written by hand.
struct TOctets {
  TBytes Octets;
  TOctets& U8(uint8_t A) {
    Octets.push_back(A);
    return *this;
  }
  TOctets& U16(uint16_t A) { return U8(uint8_t(A)).U8(uint8_t(A >> 8)); }
  TOctets& U32(uint32_t A) { return U16(uint16_t(A)).U16(uint16_t(A >> 16)); }
  TOctets& Ajouter(const TBytes& A) {
    Octets.insert(Octets.end(), A.begin(), A.end());
    return *this;
  }
  TOctets& Ascii(const char* A) {
    for (const char* p = A; *p; ++p) U8(uint8_t(*p));
    return *this;
  }
  TOctets& Texte(const char* A) { return U32(uint32_t(std::strlen(A))).Ascii(A); }
};

} // namespace

// The header of a base written by this program, field by field: the layout
// readers of every version depend on.
TEST(NetBase, EnteteConformeALaDisposition) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  TBaseComptesOuverte b;
  b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);

  // A secret block of known keys and a filler drawn from a fixed seed.
  TBytes cles;
  for (uint8_t v : {0x11, 0x22, 0x33, 0x44})
    for (int i = 0; i < (v == 0x33 ? 32 : 16); ++i) cles.push_back(v);
  const TBytes a = TGestionAsymReproductible::DonneesA(cles);
  TOctets bloc;
  bloc.U32(1).U8(0).U32(uint32_t(a.size())).Ajouter(a).U32(0);
  bloc.Ajouter(HacherSHA256(bloc.Octets));
  std::mt19937 alea(20261);
  while (bloc.Octets.size() < 1024) bloc.U8(uint8_t(alea()));
  b.Base->Chiffreur()->SetGestionSecret(
      TGestionSecretChiffrementSymetrique::CreerDepuisBloc(b.Instanciateur->Asym.Get(), bloc.Octets, 0, nullptr).Get());
  const char* identifiant = "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}";
  b.Base->DefinirIdentifiant(U(identifiant));
  TRef<IResultat> r = b.Base->EnregistrerBase(0, 0, 0, nullptr, 2, 0, 0);
  ASSERT_FALSE(r) << U8(TexteCompletResultat(r.Get(), false, u" | "));

  TOctets attendu;
  attendu.U16(333).U8(1).U8(6);
  attendu.U32(4).U32(5).U32(2);       // PQL_VN, GAQ_Roduruziva, BELGIQUE
  attendu.U32(3).U32(2026).U32(1).U32(5);
  attendu.U32(4).U32(0).U8(38).Ascii(identifiant).U8(0);  // 4 blocks, flags, identifier, padding
  attendu.Ajouter({0x1C, 0xA5, 0x91, 0x7D, 0x4D, 0x85, 0x43, 0x4E, 0xB1, 0x04, 0xBB, 0xA7, 0x1D, 0xB5, 0x0D, 0x9C});
  attendu.U32(1024).Ajouter(bloc.Octets);
  attendu.Texte("PARAM").U32(0);
  attendu.Texte("DATA").Texte("GROUPES").Texte("TNetGroupesComptes");

  const TBytes fichier = LireFichier(U8(nom));
  ASSERT_GE(fichier.size(), attendu.Octets.size());
  EXPECT_EQ(TBytes(fichier.begin(), fichier.begin() + std::ptrdiff_t(attendu.Octets.size())), attendu.Octets);

  // Written into a stream, the image is the file's, byte for byte.
  TBytesStream flux;
  b.Base->EcrireDansFlux(&flux, 2, 0, 0, nullptr);
  EXPECT_EQ(flux.Bytes(), fichier);
}

namespace {

// The position of every section of a file (its marker's start), read with
// the file's own framing: what the truncation cases are cut from.
std::vector<size_t> DebutsDeSections(const TBytes& AFichier, size_t ADebutSections) {
  std::vector<size_t> debuts;
  size_t p = ADebutSections;
  auto lire32 = [&](size_t q) {
    uint32_t v;
    std::memcpy(&v, AFichier.data() + q, 4);
    return v;
  };
  while (p + 4 <= AFichier.size()) {
    debuts.push_back(p);
    const uint32_t lmarqueur = lire32(p);
    size_t q = p + 4 + lmarqueur;
    if (lmarqueur == 4) {  // "DATA": name and class before the size
      q += 4 + lire32(q);
      q += 4 + lire32(q);
    }
    p = q + 4 + lire32(q);
  }
  return debuts;
}

} // namespace

// A file cut anywhere in its last section: a cut command record is
// dropped (it never committed), a cut block refuses the file.
TEST(NetBase, FichierTronqueDansSaDerniereSection) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  size_t debutSections = 0;
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    b.AjouterCompte(1, 0);
    b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
    TRef<IResultat> r;
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(5)});
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(6)});
    b.Base->Flush();
  }
  const TBytes complet = LireFichier(U8(nom));
  {
    // Where the sections start: after "PARAM" and its empty content.
    TOctets param;
    param.Texte("PARAM").U32(0);
    auto it = std::search(complet.begin(), complet.end(), param.Octets.begin(), param.Octets.end());
    ASSERT_NE(it, complet.end());
    debutSections = size_t(it - complet.begin()) + param.Octets.size();
  }
  const std::vector<size_t> sections = DebutsDeSections(complet, debutSections);
  ASSERT_EQ(sections.size(), 6u);  // 4 blocks, 2 commands
  const size_t derniereCommande = sections[5], dernierBloc = sections[3], premiereCommande = sections[4];

  enum class Issue { Lue, Refusee };
  struct Cas {
    const char* Classe;
    size_t Debut, Fin;  // cut lengths [Debut, Fin)
    Issue Attendue;
    int32_t Compteur;       // when read
    const char* Message;    // when refused
  } cas[] = {
      {"last command record whole", complet.size(), complet.size() + 1, Issue::Lue, 6, ""},
      {"nothing of the last record", derniereCommande, derniereCommande + 1, Issue::Lue, 5, ""},
      {"its marker, size or content cut", derniereCommande + 1, complet.size(), Issue::Lue, 5, ""},
      {"the first record cut", premiereCommande + 1, derniereCommande, Issue::Lue, 0, ""},
      {"no command, last block whole", premiereCommande, premiereCommande + 1, Issue::Lue, 0, ""},
      {"last block's marker cut", dernierBloc, dernierBloc + 8, Issue::Refusee, 0,
       "Nombre de tables lues inférieur au nombre de tables écrites"},
      {"last block's head or content cut", dernierBloc + 8, premiereCommande, Issue::Refusee, 0,
       "Erreur de lecture du flux"},
  };
  for (const Cas& c : cas)
    for (size_t longueur = c.Debut; longueur < c.Fin; ++longueur) {
      SCOPED_TRACE(std::string(c.Classe) + ", cut at " + std::to_string(longueur));
      EcrireFichier(U8(nom), TBytes(complet.begin(), complet.begin() + std::ptrdiff_t(longueur)));
      TBaseComptesOuverte b;
      try {
        b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
        ASSERT_EQ(c.Attendue, Issue::Lue);
        EXPECT_EQ(b.Compteur()->Valeur, c.Compteur);
        EXPECT_EQ(b.Tables()->Comptes->NbArticles(), 1);
      } catch (const EExceptionAbandonLecture& e) {
        ASSERT_EQ(c.Attendue, Issue::Refusee) << U8(Texte(e));
        EXPECT_NE(Texte(e).find(U(c.Message)), String::npos) << U8(Texte(e));
        EXPECT_FALSE(b.Base->EstChargee());
        EXPECT_FALSE(b.Base->EstFichierOuvert());
      }
    }
}

// What the header check refuses, and with which message.
TEST(NetBase, VersionsRefusees) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
  }
  const TBytes original = LireFichier(U8(nom));
  // Offsets in the current header: sub-version at 3, version at 16.
  auto avecVersion = [&](std::initializer_list<uint32_t> AVersion) {
    TBytes f(original.begin(), original.begin() + 16);
    TOctets v;
    v.U32(uint32_t(AVersion.size()));
    for (uint32_t n : AVersion) v.U32(n);
    f.insert(f.end(), v.Octets.begin(), v.Octets.end());
    f.insert(f.end(), original.begin() + 16 + 16, original.end());
    return f;
  };
  auto avecOctet = [&](size_t APosition, uint8_t AValeur) {
    TBytes f = original;
    f[APosition] = AValeur;
    return f;
  };
  const String plusRecente = u"La base que vous souhaitez ouvrir a été enregistrée avec une version supérieure";
  const String inconnue = u"Fichier invalide";
  struct Cas {
    const char* Nom;
    TBytes Octets;
    String Message;  // empty: read
  } cas[] = {
      {"same version", original, u""},
      {"later minor version 2026.2", avecVersion({2026, 2, 0}), plusRecente},
      {"later year 2027", avecVersion({2027, 0, 0}), plusRecente},
      {"later third number only", avecVersion({2026, 1, 9}), u""},
      {"older version 2025.9.1", avecVersion({2025, 9, 1}), u""},
      {"unreasonable 2100.0.0", avecVersion({2100, 0, 0}), inconnue},
      {"unreasonable 1.10.0", avecVersion({1, 10, 0}), inconnue},
      {"unreasonable 1.0.40", avecVersion({1, 0, 40}), inconnue},
      {"sub-version 7", avecOctet(3, 7), inconnue},
      {"file version 2", avecOctet(2, 2), inconnue},
      {"another signature", avecOctet(0, 0x4E), inconnue},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EcrireFichier(U8(nom), c.Octets);
    TBaseComptesOuverte b;
    const String message = QuorlinTest::MessageDe(
        [&] { b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr); });
    EXPECT_EQ(message, c.Message) << U8(message);
    // A refused header opens nothing.
    if (!c.Message.empty()) {
      EXPECT_FALSE(b.Fichier()->GetFichierReseau());
    }
  }
}

// Commands appended after the blocks are handed to the block they name when
// the base is read; a later whole write absorbs them.
TEST(NetBase, CommandesAjouteesRejoueesALaLecture) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  int64_t tailleSansCommandes = 0;
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    tailleSansCommandes = b.Fichier()->GetTaille();
    TRef<IResultat> r;
    b.Fichier()->EcrireCommandes(r, {b.CommandeCompteur(3), b.CommandeCompteur(4)});
    EXPECT_TRUE(b.Fichier()->GetCommandesEcrites());
    // Only what goes to the file is written.
    TypeCommandeSerialisee clients = b.CommandeCompteur(8);
    clients.Actions = {TypeActionCommandeSerialisee::ACS_DiffusionClient};
    b.Fichier()->EcrireCommandes(r, {clients});
    EXPECT_TRUE(b.Base->Flush());
    EXPECT_FALSE(b.Fichier()->GetCommandesEcrites());
    EXPECT_EQ(b.Fichier()->GetTaille(), tailleSansCommandes + 2 * int64_t(b.CommandeCompteur(0).Flux.size()));
  }
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_EQ(b.Compteur()->Valeur, 4);
  EXPECT_EQ(b.Compteur()->CommandesAppliquees, 2);
  EXPECT_TRUE(b.Base->EstEtat(EtatCommandesJournalisees));
  b.Base->EnregistrerBase(0, 0, 0, nullptr, 0, 0, 0);
  EXPECT_FALSE(b.Base->EstEtat(EtatCommandesJournalisees));
  EXPECT_EQ(b.Fichier()->GetTaille(), tailleSansCommandes);
}

namespace {

class TRecepteurCommandes : public TImplemente<TObjetInterfacable, INotifieurCSCommandesModifications> {
  QL_CLASSE(TRecepteurCommandes, TObjetInterfacable)
public:
  void SurNotificationCommandes(const TBytes& AFluxCommandes, const TGUID& AIdProxiesSource) override {
    Flux = AFluxCommandes;
    Source = AIdProxiesSource;
  }
  TBytes Flux;
  TGUID Source;
};

} // namespace

// A console's receiver of command streams is reached through the
// multi-invoker of the notification, stream and source unchanged.
TEST(NotifCommandesModifications, FluxEtSourceTransmis) {
  TGestionnaireInvocateursMultiples gestionnaire(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  TRef<TRecepteurCommandes> recepteur(Nouveau<TRecepteurCommandes>());
  auto invocateur = gestionnaire.GetInvocateur<INotifieurCSCommandesModifications>();
  invocateur->Abonner(recepteur.Get(), false);
  const TGUID source = TGUID::De("{11111111-2222-3333-4444-555555555555}");
  invocateur->Invocateur()->SurNotificationCommandes({3, 0, 0, 0, 'C', 'M', 'D'}, source);
  EXPECT_EQ(recepteur->Flux, (TBytes{3, 0, 0, 0, 'C', 'M', 'D'}));
  EXPECT_EQ(recepteur->Source, source);
}

namespace {

class TAvecAliasEssai : public TImplemente<TObjetInterfacable, IAvecAliasCommande> {
  QL_CLASSE(TAvecAliasEssai, TObjetInterfacable)
public:
  explicit TAvecAliasEssai(IMetaInfo* AAlias) : FAlias(AAlias) {}
  TRef<IMetaInfo> GetMetaInfoAlias() override { return FAlias; }

private:
  TRef<IMetaInfo> FAlias;
};

class TAliasEssai : public TImplemente<TObjetInterfacable, IAliasCommande> {
  QL_CLASSE(TAliasEssai, TObjetInterfacable)
public:
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return TCommandeCompteur::MetaInfoClasse(); }
};

} // namespace

// A command class with an alias travels under it; a record naming the
// class in full reads as well.
TEST(NetBase, CommandesSousLeurAlias) {
  TRef<IMetaInfo> alias = TSingletonMetaInfo::GetMetaInfo(TGUID::De("{5C0A4E71-9D2B-4F36-8A1E-0B7C3D5F9E24}"), u"CC");
  TRef<IMetaInfoClasse> classe = TCommandeCompteur::MetaInfoClasse();
  Supports<IInterfaceExtensible>(classe.Get())
      ->AjouterExtension(IAvecAliasCommande::IID, Nouveau<TAvecAliasEssai>(alias.Get()));
  Supports<IInterfaceExtensible>(alias.Get())->AjouterExtension(IAliasCommande::IID, Nouveau<TAliasEssai>());

  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/ecole.bee";
  {
    TBaseComptesOuverte b;
    b.Base->CreerBase(nom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    const TypeCommandeSerialisee commande = b.CommandeCompteur(21);
    TOctets corps;
    corps.Texte("CC").Texte("COMPTEUR").U32(21);
    TOctets attendu;
    attendu.Texte("CMD").U32(uint32_t(corps.Octets.size())).Ajouter(corps.Octets);
    EXPECT_EQ(commande.Flux, attendu.Octets);
    corps = TOctets();
    corps.Texte("TCommandeCompteur").Texte("COMPTEUR").U32(22);
    TOctets complet;
    complet.Texte("CMD").U32(uint32_t(corps.Octets.size())).Ajouter(corps.Octets);
    TRef<IResultat> r;
    b.Fichier()->EcrireCommandes(r, {commande, TypeCommandeSerialisee{complet.Octets, commande.Actions}});
    b.Base->Flush();
  }
  TBaseComptesOuverte b;
  b.Base->LireBaseDepuisFichiers(nom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  EXPECT_EQ(b.Compteur()->CommandesAppliquees, 2);
  EXPECT_EQ(b.Compteur()->Valeur, 22);
}

}  // namespace NetBaseTest

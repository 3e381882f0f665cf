// A small transactional base for the tests of commands: one table of pupils
// journaled as commands, the parameters and notifications blocks, and its
// instantiator (reproducible asymmetric keys, as the account base's).
#pragma once

#include "BaseComptesEssai.h"

#include "database/commands/NetBaseTrans.h"
#include "database/commands/NotificationCommandes.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <functional>

namespace EssaiEleves {

using namespace Quorlin;

struct TypeEleve {
  uint32_t Ident = 0;
  String Nom;
  String Classe;
  int32_t Note = 0;
};
QL_CHAMPS(TypeEleve, Ident, Nom, Classe, Note)

class TTableEleves : public TXiClientServeur<TypeEleve> {
  QL_CLASSE(TTableEleves, TXiClientServeur<TypeEleve>)
public:
  TIndexType<TypeEleve> ParNom = CreerIndex({u"Nom"}, true);
};

class TBaseEleves : public TBaseXi {
  QL_CLASSE(TBaseEleves, TBaseXi)
public:
  TBaseEleves() : TBaseXi(0) {}
  void CreerTables() override {
    Eleves = Nouveau<TTableEleves>();
    AjouterTable(Eleves);
  }
  TTableEleves* Eleves = nullptr;
};

// The record is the article itself.
class TNetEleves : public TNetXiTrans {
  QL_OBJET_SERIALISABLE(TNetEleves, TNetXiTrans)
public:
  using TNetXiTrans::TNetXiTrans;
  TRef<ISerialisateurParametre> CreerSerialisateur(const TypeInfosArticle&) override {
    return CreerSerialisateurArticle(InfoType<TypeEleve>());
  }
  TRef<IErreur> ConvertirDepuisPersistance(const void* ADonnees, void* AArticle, uint8_t) override {
    *static_cast<TypeEleve*>(AArticle) = *static_cast<const TypeEleve*>(ADonnees);
    return nullptr;
  }
  TRef<IErreur> ConvertirVersPersistance(const void* AArticle, void* ADonnees, bool, uint32_t) override {
    *static_cast<TypeEleve*>(ADonnees) = *static_cast<const TypeEleve*>(AArticle);
    return nullptr;
  }
};

class TNetBaseEleves : public TNetBaseTrans {
  QL_CLASSE(TNetBaseEleves, TNetBaseTrans)
public:
  using TNetBaseTrans::TNetBaseTrans;
  void InstancierTables() override {
    TNetBase::InstancierTables();
    DeclarerDonnee(&CreerNetDonnee<TNetEleves>, &TTableEleves::Classe(), u"ELEVES", TypeVersion{2020}, 40, false, false,
                   TypeSensibiliteDonnees::SD_Normale);
    auto* parametres = Nouveau<TNetDonneeParametresBase>(this);
    for (const auto& [nom, objet] : Parametres) parametres->DefinirParametres(nom, objet);
    AjouterDonnee(parametres);
    AjouterDonnee(Nouveau<TNetDonneeNotification>(this, BaseXi()));
  }
  // The parameters objects its parameter commands reach, by name.
  std::map<String, TParametresBase*> Parametres;
  int32_t ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete, const TClasseNetFormatter* AClasse,
                           const TypeVersion& AVersionFichier, uint8_t AGenreFichier, TRef<IResultat>& AErreur) override {
    const int32_t r = TNetBase::ControlerFichier(AListe, ACodeEntete, AClasse, AVersionFichier, AGenreFichier, AErreur);
    return r == 0 && ACodeEntete == CodeEnteteLu ? 1 : r;
  }
  TNetEleves* Eleves() { return static_cast<TNetEleves*>(TrouverDonnee(u"ELEVES")); }

protected:
  TNetBase* NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                             IPersonnalisationNetBase* APersonnalisation,
                             IInformationApplication* AInfoApplication) override {
    return Nouveau<TNetBaseEleves>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
  }
};

class TInstanciateurEleves : public EssaiComptes::TInstanciateurComptes {
  QL_CLASSE(TInstanciateurEleves, EssaiComptes::TInstanciateurComptes)
public:
  using TInstanciateurComptes::TInstanciateurComptes;
  void InstancierBase(uint32_t AGenre, TBaseXi*& ABaseXi, TNetBase*& ANetBase) override {
    ABaseXi = Nouveau<TBaseEleves>();
    auto* base = Nouveau<TNetBaseEleves>(AGenre, ABaseXi, 0, this, FInfoApplication.Get());
    base->Parametres = Parametres;
    ANetBase = base;
  }
  // Given to each base it makes.
  std::map<String, TParametresBase*> Parametres;
};

// What the writer and the notifier of a base saw, in order.
struct TJournalDiffusion {
  std::vector<std::string> Evenements;
  std::vector<TBytes> Ecrits;
  std::vector<TBytes> Notifies;
};

// Keeps each batch as written; Echouer makes the next write fail.
class TEcrivainEssai : public TImplemente<TObjetInterfacable, IEcrivainDirectCommandesModifications> {
  QL_CLASSE(TEcrivainEssai, TObjetInterfacable)
public:
  explicit TEcrivainEssai(TJournalDiffusion* AJournal) : FJournal(AJournal) {}
  void EcrireCommandes(std::vector<TypeCommandeSerialisee>& ACommandes) override {
    if (Echouer) throw EExceptionEcritureFichier(CreerErreur(u"disque plein").Get());
    TBytes lot;
    for (const auto& c : ACommandes)
      if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_EcritureDansFichier))
        lot.insert(lot.end(), c.Flux.begin(), c.Flux.end());
    FJournal->Evenements.push_back("ecrit");
    FJournal->Ecrits.push_back(lot);
  }
  bool Echouer = false;

private:
  TJournalDiffusion* FJournal;
};

class TNotifiantEssai : public TImplemente<TObjetInterfacable, INotifiantCommandesModifications> {
  QL_CLASSE(TNotifiantEssai, TObjetInterfacable)
public:
  explicit TNotifiantEssai(TJournalDiffusion* AJournal) : FJournal(AJournal) {}
  void NotifierCommandes(std::vector<TypeCommandeSerialisee>& ACommandes, const TGUID&) override {
    TBytes lot;
    for (const auto& c : ACommandes)
      if (c.Actions.Contient(TypeActionCommandeSerialisee::ACS_DiffusionClient))
        lot.insert(lot.end(), c.Flux.begin(), c.Flux.end());
    FJournal->Evenements.push_back("notifie");
    FJournal->Notifies.push_back(lot);
  }

private:
  TJournalDiffusion* FJournal;
};

// An object as another process reads it: written with the sender's base's
// context, read with the receiver's; nil when what was read is no I.
template <class I>
TRef<I> Traverser(IInterface* AObjet, TNetBase* AEmetteur, TNetBase* ARecepteur) {
  using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;
  TBytesStream flux;
  TFormateurBinaire ecriture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  ecriture->SetContexte(AEmetteur->ContexteSerialisation().Get());
  ecriture->EcrireObjet(AObjet, TFSTout::ClasseFormat());
  flux.SetPosition(0);
  TFormateurBinaire lecture(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  lecture->SetContexte(ARecepteur->ContexteSerialisation().Get());
  auto* lu = dynamic_cast<TObjetInterfacable*>(lecture->LireObjet(TFSTout::ClasseFormat()));
  if (flux.Position() != flux.Size()) throw Exception(u"objet lu en partie");
  return lu ? Supports<I>(lu->CommeInterface()) : nullptr;
}

// A base and its base of tables, freed in that order.
struct TBaseElevesOuverte {
  TRef<TInstanciateurEleves> Instanciateur;
  TBaseXi* BaseXi = nullptr;
  TNetBase* Base = nullptr;

  explicit TBaseElevesOuverte(TInstanciateurEleves* AInstanciateur = nullptr)
      : Instanciateur(AInstanciateur ? AInstanciateur : Nouveau<TInstanciateurEleves>()) {
    Instanciateur->InstancierBase(0, BaseXi, Base);
  }
  ~TBaseElevesOuverte() {
    Base->Liberer();
    delete BaseXi;
  }
  TBaseElevesOuverte(const TBaseElevesOuverte&) = delete;
  TBaseElevesOuverte& operator=(const TBaseElevesOuverte&) = delete;

  TNetBaseEleves* Net() const { return static_cast<TNetBaseEleves*>(Base); }
  TTableEleves* Eleves() const { return BaseXi->TableParClasse<TTableEleves>(); }
  // A new base in memory, journaling to the given writer and notifier.
  void NouvelleEnMemoire(IEcrivainDirectCommandesModifications* AEcrivain, INotifiantCommandesModifications* ANotifiant) {
    Base->NouvelleBase(true, nullptr, false);
    Net()->DefinirRoduruziva(AEcrivain, ANotifiant);
    Base->SetEcritureDirecte(true);
  }
  uint32_t Ajouter(const String& ANom, const String& AClasse, int32_t ANote) {
    TypeEleve e;
    e.Nom = ANom;
    e.Classe = AClasse;
    e.Note = ANote;
    return Eleves()->CreerArticle(e);
  }
  uint32_t Numero(const String& ANom) const {
    TypeEleve cle;
    cle.Nom = ANom;
    return Eleves()->ParNom.ChercherNumero(cle);
  }
  void Noter(const String& ANom, int32_t ANote) {
    const uint32_t n = Numero(ANom);
    TypeEleve e = Eleves()->Lire(n);
    e.Note = ANote;
    Eleves()->ModifierArticle(n, e);
  }
  // Ident -> "Nom|Classe|Note".
  std::map<uint32_t, std::string> Contenu() const {
    std::map<uint32_t, std::string> r;
    for (uint32_t n : Eleves()->GetNumeros()) {
      const TypeEleve& e = Eleves()->Donnees(n);
      if (TXiClientServeur_::EstIdentLocal(e.Ident)) continue;
      r[e.Ident] = U8(e.Nom + u"|" + e.Classe + u"|") + std::to_string(e.Note);
    }
    return r;
  }
};

// A base on disk wired as a server base: a commit reaches the file, as
// appended command records or as the whole base written anew, before the
// base commits it in memory.
struct TBaseElevesSurDisque {
  TBaseElevesSurDisque(const String& ANom, bool ACreer, bool ABaseEntiere = false,
                       TInstanciateurEleves* AInstanciateur = nullptr,
                       INotifiantCommandesModifications* ANotifiant = nullptr)
      : Base(AInstanciateur) {
    if (ACreer) Base.Base->CreerBase(ANom, {}, nullptr, nullptr, 0, 0, 0, false, nullptr);
    else Base.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
    auto* base = static_cast<INetBaseTrans*>(Base.Net());
    if (ABaseEntiere)
      Ecrivain = TRef<IEcrivainDirectCommandesModifications>(
          Nouveau<TEcrivainDirectCommandesModificationsNetBaseEntiere>(base));
    else
      Ecrivain = TRef<IEcrivainDirectCommandesModifications>(Nouveau<TEcrivainDirectCommandesModificationsAjout>(base));
    Base.Net()->DefinirRoduruziva(Ecrivain.Get(), ANotifiant);
    Base.Base->SetEcritureDirecte(true);
  }
  void Valider(const std::function<void()>& AChangement) {
    TRef<ITransactionBase> t = Base.BaseXi->DemarrerTransaction(false);
    AChangement();
    t->Valider();
  }
  TRef<IEcrivainDirectCommandesModifications> Ecrivain;
  TBaseElevesOuverte Base;
};

// The content of the base in ANom, read anew; a read that reports an error
// raises it.
inline std::map<uint32_t, std::string> RelireEleves(const String& ANom) {
  TBaseElevesOuverte b;
  TRef<IResultat> r = b.Base->LireBaseDepuisFichiers(ANom, {}, nullptr, 0, 0, 0, false, nullptr, nullptr);
  if (r && r->EstErreur()) throw EResultat(r.Get());
  return b.Contenu();
}

} // namespace EssaiEleves

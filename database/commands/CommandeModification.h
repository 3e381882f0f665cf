// Modification commands: the base class that names the data block a
// command applies to, the format that writes and reads a command inside a
// "CMD" record, the alias interfaces the file's formatter substitutes, the
// serialised form a committed batch carries, and the four commands (an
// article created or modified "MA", articles deleted "SB", a set of base
// parameters changed "MP", a service notification to clients "NO").
//
// Body of a "CMD" record after the alias and the block name:
//   MA  Int32 kind (0 creation, 1 modification), UInt32 n, n bytes: the
//       article's Ident (UInt32) then its persisted record
//   SB  Int32 count, count Idents (UInt32)
//   MP  string name, Int32 code, Int32 count, count times (string name,
//       parameter object in the element format)
//   NO  GUID service, Int32 method, Int32 n + n bytes of parameters,
//       Int32 m + m bytes of annex data, Int32 flags, Int32 k + k GUIDs of
//       recipients, Int32 call number
#pragma once

#include "database/commands/ExceptionNet.h"
#include "platform/rtl/InfoType.h"
#include "serialisation/ObjetSerialisable.h"

#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

class TArticleNetXiSerialise;
class TBinaryFormatter;
class TBytesStream;
class TCustomNetDonnee;
class TNetDonneeNotification;
class TNetDonneeParametresBase;
class TNetXi;
struct IInterlocuteur;
struct IResultat;

QL_RESSOURCE(CommandeModification, RS_ModificationPendantTransaction,
             u"Tentative de modification de la base pendant une transaction.")

// A received command cannot be applied while a local transaction is open.
QL_EXCEPTION(EExceptionTraitementCommandeSousTransaction, Exception)

// Where a serialised command goes.
QL_ENUMERATION(TypeActionCommandeSerialisee, ACS_EcritureDansFichier, ACS_DiffusionClient)
using TypeActionsCommandeSerialisee = TEnsemble<TypeActionCommandeSerialisee>;

// One complete "CMD" record (marker, size, command) and where it goes.
struct TypeCommandeSerialisee {
  TBytes Flux;
  TypeActionsCommandeSerialisee Actions;
};

// An object that writes and reads itself inside a "CMD" record.
struct IFSFichierCommandes : IInterface {
  QL_INTERFACE(IFSFichierCommandes, IInterface, "{E6ADD6D5-013E-48E1-A802-9EACCB18B426}")
  virtual void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
  virtual void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) = 0;
};

// The format of command records: IFSFichierCommandes when the object has it,
// else as TFSTout.
class TFSFichierCommandes : public TFSTout {
  QL_CLASSE(TFSFichierCommandes, TFSTout)
public:
  static TypeClasseFormatSerialisation ClasseFormat();
  void Serialiser(IInterface* AObjet, IFormatter* AFormateur) const override;
  void Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const override;

protected:
  TFSFichierCommandes() = default;
};

// Attached to the class meta-information of a command class: the short
// alias it travels under.
struct IAvecAliasCommande : IInterface {
  QL_INTERFACE(IAvecAliasCommande, IInterface, "{F820CAB7-61CB-4359-88EE-9530DA93E395}")
  virtual TRef<IMetaInfo> GetMetaInfoAlias() = 0;
};

// Attached to an alias meta-information: the class it stands for.
struct IAliasCommande : IInterface {
  QL_INTERFACE(IAliasCommande, IInterface, "{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}")
  virtual TRef<IMetaInfoClasse> GetMetaInfoClasse() = 0;
};

// Whoever creates or reads a command frees it (Liberer): its interfaces
// never do.
class TCommandeModification : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
  QL_OBJET_SERIALISABLE(TCommandeModification, TObjetSerialisable)
public:
  TCommandeModification() : TImplemente(false) {}
  TCommandeModification(TCustomNetDonnee* ANetDonnee, TypeActionsCommandeSerialisee AActions)
      : TImplemente(false), FNetDonnee(ANetDonnee), FActions(AActions) {}

  // Applied through the block it names; nil on success.
  TRef<IResultat> Executer();

  // The block's name; reading finds the block of that name through the
  // formatter's serialisation context.
  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TCustomNetDonnee* NetDonnee() const { return FNetDonnee; }
  TypeActionsCommandeSerialisee Actions() const { return FActions; }

protected:
  // Attaches the alias a command class travels under (once).
  static void DeclarerAlias(IMetaInfoClasse* AMetaInfo, const TGUID& AGuidAlias, const String& ANomAlias);

  TCustomNetDonnee* FNetDonnee = nullptr;  // not owned
  TypeActionsCommandeSerialisee FActions;
};

// Marks the notification commands, which a player may skip.
struct ICommandeNotification : IInterface {
  QL_INTERFACE(ICommandeNotification, IInterface, "{CE4B2A32-5860-4353-BA07-A85862CD9B63}")
};

// The class of a command, with its alias attached.
#define QL_COMMANDE_MODIFICATION(NomClasse, NomParent, GuidAlias, NomAlias)                          \
  QL_OBJET_SERIALISABLE(NomClasse, NomParent)                                                        \
public:                                                                                              \
  static void DeclarerMetaInfo(const ::Quorlin::TClasseObjetSerialisable& AClasse,                   \
                               ::Quorlin::IMetaInfoClasse* AMetaInfo) {                              \
    ::Quorlin::TObjetSerialisable::DeclarerMetaInfo(AClasse, AMetaInfo);                             \
    DeclarerAlias(AMetaInfo, ::Quorlin::TGUID::De(GuidAlias), NomAlias);                          \
  }                                                                                                  \
                                                                                                     \
private:

class TCommandeModificationArticle : public TCommandeModification {
  QL_OBJET_SERIALISABLE(TCommandeModificationArticle, TCommandeModification)
public:
  using TCommandeModification::TCommandeModification;
  virtual TRef<IResultat> ExecuterSurTable(TNetXi* ATable) = 0;
};

// A snapshot of one article taken when the command is made.  Read back, the
// article stays as raw bytes until it is first used.
class TCommandeModificationArticleElementaire : public TCommandeModificationArticle {
  QL_COMMANDE_MODIFICATION(TCommandeModificationArticleElementaire, TCommandeModificationArticle,
                           "{51FE3DCF-49BA-482C-843B-55AB0950D83A}", u"MA")
public:
  TCommandeModificationArticleElementaire();
  // AGenre 0 creation, 1 modification.
  TCommandeModificationArticleElementaire(TNetXi* ATable, uint8_t AGenre, uint32_t ANumero);
  ~TCommandeModificationArticleElementaire() override;

  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  TRef<IResultat> ExecuterSurTable(TNetXi* ATable) override;

  uint8_t GenreModification() const { return FGenreModification; }
  void SetGenreModification(uint8_t AGenre) { FGenreModification = AGenre; }
  uint32_t Ident();
  TArticleNetXiSerialise* Article();
  bool ArticleDecode() const { return FArticle != nullptr; }

private:
  void DecoderArticle();

  uint8_t FGenreModification = 0;
  TArticleNetXiSerialise* FArticle = nullptr;  // owned
  std::unique_ptr<TBytesStream> FFluxBrut;
  TBinaryFormatter* FFormateurBrut = nullptr;  // owned
  TypeClasseFormatSerialisation FFormatBrut = nullptr;
};

class TCommandeSuppressionArticles : public TCommandeModificationArticle {
  QL_COMMANDE_MODIFICATION(TCommandeSuppressionArticles, TCommandeModificationArticle,
                           "{69DECF60-36C0-41A3-B2EF-A677B394C15C}", u"SB")
public:
  TCommandeSuppressionArticles();
  TCommandeSuppressionArticles(TNetXi* ATable, std::span<const uint32_t> ANumeros);

  // Written while the articles still exist: their Idents are read then.
  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Only the Idents the copy knows are kept, in order.
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  TRef<IResultat> ExecuterSurTable(TNetXi* ATable) override;

  const std::vector<uint32_t>& Numeros() const { return FNumeros; }

private:
  std::vector<uint32_t> FNumeros;
};

class TCommandeModificationParametreBase : public TCommandeModification {
  QL_COMMANDE_MODIFICATION(TCommandeModificationParametreBase, TCommandeModification,
                           "{D3580BD0-AD6B-4EFC-9406-D80C72135C16}", u"MP")
public:
  TCommandeModificationParametreBase();
  // A repeated parameter name fails ("Doublons non autorisés").
  TCommandeModificationParametreBase(TNetDonneeParametresBase* ABloc, String ANomParametres,
                                     int32_t ACodeModification, std::span<ICustomParametre* const> AParametres);

  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  const String& NomParametres() const { return FNomParametres; }
  int32_t CodeModification() const { return FCodeModification; }
  const TDictionnaireParametres& Parametres() const { return FParametres; }

private:
  String FNomParametres;
  int32_t FCodeModification = 0;
  TDictionnaireParametres FParametres;
};

// Invocation flags a recorded notification carries.
inline constexpr int32_t AutorisationNotificationAInvoquer = 0x10;
inline constexpr int32_t AutorisationNotificationCible = 0x2000;
inline constexpr int32_t AutorisationReponseAsynchrone = 0x100000;

class TCommandeNotification : public TImplemente<TCommandeModification, ICommandeNotification> {
  QL_COMMANDE_MODIFICATION(TCommandeNotification, TCommandeModification, "{5F6D5B7A-1ABB-449E-8317-69ADDCC5DD77}",
                           u"NO")
public:
  TCommandeNotification() = default;
  TCommandeNotification(TNetDonneeNotification* ABloc, const TGUID& AGuidService, int32_t AIndiceMethode,
                        TBytes AParametres, TBytes ADonneesAnnexes, int32_t AAutorisations,
                        std::vector<TGUID> ADestinataires, int32_t ANumeroAppel);

  void EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Delivered on the receiving side, when it is among the recipients.
  void Executer(IInterlocuteur* AInterlocuteur);
  using TCommandeModification::Executer;

  TGUID GuidService;
  int32_t IndiceMethode = 0;
  TBytes Parametres;
  TBytes DonneesAnnexes;
  int32_t Autorisations = 0;
  std::vector<TGUID> Destinataires;
  int32_t NumeroAppel = 0;
};

} // namespace Quorlin

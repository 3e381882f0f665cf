/*
 * Writes, reads and applies the modification commands. A command writes its block's name through
 * TCommandeModification and then its own fields, and its LireContenu must take them back in the
 * same order, because the block found from the name is needed to interpret what follows. Executer
 * hands a command to its block, while article commands act on a table through ExecuterSurTable.
 * Notifications have a second Executer that delivers them to one peer, as a service call or as the
 * reply to a waiting call. Aliases link each command class to its short name in both directions,
 * and a static initialiser at the end declares them.
 */
#include "database/commands/CommandeModification.h"

#include "serialisation/I_Interlocuteur.h"
#include "database/persistence/CustomNetDonnee.h"
#include "database/persistence/NetXi.h"
#include "database/persistence/SerialisateursArticle.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/DonneesAnnexes.h"
#include "serialisation/CustomParametre.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <algorithm>
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

// The one shared instance, made at the first call. The pointer stays valid while the program runs,
// so a command may keep it for a later decoding.
TypeClasseFormatSerialisation TFSFichierCommandes::ClasseFormat() {
  static const TFSFichierCommandes instance;
  return &instance;
}

void TFSFichierCommandes::Serialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  // The object receives this format too, so that what it nests, such as the article of an "MA"
  // command, is written by the same rules.
  if (auto fs = Supports<IFSFichierCommandes>(AObjet)) fs->EcrireContenu(AFormateur, this);
  else TFSTout::Serialiser(AObjet, AFormateur);
}

void TFSFichierCommandes::Deserialiser(IInterface* AObjet, IFormatter* AFormateur) const {
  if (auto fs = Supports<IFSFichierCommandes>(AObjet)) fs->LireContenu(AFormateur, this);
  else TFSTout::Deserialiser(AObjet, AFormateur);
}

// The result stays nil unless the block sets it. The block must be known by now, from the
// constructor or from LireContenu.
TRef<IResultat> TCommandeModification::Executer() {
  TRef<IResultat> resultat;
  FNetDonnee->AppliquerCommande(resultat, this);
  return resultat;
}

void TCommandeModification::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  // A command without a block still writes a name, an empty one, so the fields after it keep their
  // place.
  AFormateur->EcrireString(FNetDonnee ? FNetDonnee->Nom() : String());
}

// Without a context the name can't be resolved and EListError is thrown; an object that isn't a
// data block gives EInvalidCast. FNetDonnee changes only once both checks have passed.
void TCommandeModification::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation) {
  const String nom = AFormateur->LireString();
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  if (!contexte) throw EListError(Res(RS_ElementIntrouvable));
  auto* donnee = dynamic_cast<TCustomNetDonnee*>(contexte->GetObjet(nom));
  if (!donnee) throw EInvalidCast(u"Invalid class typecast");
  FNetDonnee = donnee;
}

} // namespace Quorlin

namespace Quorlin {

// --- aliases ---------------------------------------------------------------------------------

namespace {

// The link from a command class to its alias, used when writing.
class TDelegueAvecAliasCommande : public TImplemente<TObjetInterfacable, IAvecAliasCommande> {
  QL_CLASSE(TDelegueAvecAliasCommande, TObjetInterfacable)
public:
  explicit TDelegueAvecAliasCommande(IMetaInfo* AAlias) : FAlias(AAlias) {}
  TRef<IMetaInfo> GetMetaInfoAlias() override { return FAlias; }

private:
  TRef<IMetaInfo> FAlias;
};

// The link back from an alias to its class, used when reading. It keeps the class's name and looks
// it up at each call, so the alias holds no reference to the meta-information that already leads
// to it.
class TDelegueAliasCommande : public TImplemente<TObjetInterfacable, IAliasCommande> {
  QL_CLASSE(TDelegueAliasCommande, TObjetInterfacable)
public:
  explicit TDelegueAliasCommande(String ANomClasse) : FNomClasse(std::move(ANomClasse)) {}
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override {
    return Supports<IMetaInfoClasse>(TSingletonMetaInfo::GetMetaInfoParNom(FNomClasse));
  }

private:
  String FNomClasse;
};

} // namespace

void TCommandeModification::DeclarerAlias(IMetaInfoClasse* AMetaInfo, const TGUID& AGuidAlias,
                                          const String& ANomAlias) {
  // A class that already has an alias is left alone, so repeated declarations change nothing.
  if (!AMetaInfo || Supports<IAvecAliasCommande>(AMetaInfo)) return;
  TRef<IMetaInfo> alias = TSingletonMetaInfo::GetMetaInfo(AGuidAlias, ANomAlias);
  {
    auto* avecAlias = Nouveau<TDelegueAvecAliasCommande>(alias.Get());
    // Holds a reference to the new extension while it is being attached, and gives it up at the
    // end of the block.
    TRef<IInterface> garde(avecAlias->CommeInterface());
    AMetaInfo->AjouterExtension(IAvecAliasCommande::IID, avecAlias);
  }
  // An alias keeps the first class it was given. A second class declared with the same alias would
  // be written under it but read back as the first.
  if (Supports<IAliasCommande>(alias)) return;
  auto* classe = Nouveau<TDelegueAliasCommande>(AMetaInfo->GetNom());
  TRef<IInterface> garde(classe->CommeInterface());
  alias->AjouterExtension(IAliasCommande::IID, classe);
}

// --- article created or modified --------------------------------------------------------------

TCommandeModificationArticleElementaire::TCommandeModificationArticleElementaire() = default;

// The article is captured here, from its number in the table. The command goes both to the file
// and to the clients.
TCommandeModificationArticleElementaire::TCommandeModificationArticleElementaire(TNetXi* ATable, uint8_t AGenre,
                                                                                 uint32_t ANumero)
    : TCommandeModificationArticle(ATable, {TypeActionCommandeSerialisee::ACS_EcritureDansFichier,
                                            TypeActionCommandeSerialisee::ACS_DiffusionClient}),
      FGenreModification(AGenre), FArticle(Nouveau<TArticleNetXiSerialise>(ATable, ANumero)) {}

// FFormateurBrut works on FFluxBrut through a plain pointer. It is freed in this body, while the
// stream, destroyed afterwards as a member, still exists.
TCommandeModificationArticleElementaire::~TCommandeModificationArticleElementaire() {
  if (FArticle) FArticle->Liberer();
  if (FFormateurBrut) FFormateurBrut->Liberer();
}

void TCommandeModificationArticleElementaire::EcrireContenu(IFormatter* AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireContenu(AFormateur, AFormat);
  AFormateur->EcrireInt32(FGenreModification);
  // Decodes the article first if this command was itself read, so a received command can be
  // written again.
  TArticleNetXiSerialise* article = Article();
  // The article goes through a stream of its own because its length must come before its bytes.
  // That length lets a reader take the bytes without decoding them.
  TBytesStream flux;
  {
    // Uses the encoding and context of the outer formatter, so the article's bytes follow the same
    // conventions as the rest of the record. The inner formatter is gone before the stream is
    // copied out.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> article_formateur(
        Nouveau<TBinaryFormatter>(AFormateur->Encodage(), &flux, false));
    article_formateur->SetContexte(AFormateur->Contexte().Get());
    AFormat->Serialiser(article->CommeInterface(), article_formateur.get());
  }
  TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(AFormateur);
  if (!binaire) throw EInvalidCast(u"Invalid class typecast");
  binaire->EcrireFlux(&flux);
}

// Takes the article's bytes without interpreting them and prepares what DecoderArticle needs
// later: stream, formatter and format.
void TCommandeModificationArticleElementaire::LireContenu(IFormatter* AFormateur,
                                                          TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireContenu(AFormateur, AFormat);
  FGenreModification = static_cast<uint8_t>(AFormateur->LireInt32());
  TRef<IBinaryFormatter> binaire = Supports<IBinaryFormatter>(AFormateur);
  if (!binaire) throw EInvalidCast(u"Invalid class typecast");
  // On a repeated read the old formatter must go before the next line replaces the stream it
  // points to.
  if (FFormateurBrut) std::exchange(FFormateurBrut, nullptr)->Liberer();
  FFluxBrut = std::make_unique<TBytesStream>();
  binaire->LireFlux(FFluxBrut.get());
  // Back to the first byte, where the decoding starts.
  FFluxBrut->SetPosition(0);
  // Encoding and context are taken now, since AFormateur may no longer exist when the article is
  // first used.
  FFormateurBrut = Nouveau<TBinaryFormatter>(AFormateur->Encodage(), FFluxBrut.get(), false);
  FFormateurBrut->SetContexte(AFormateur->Contexte().Get());
  FFormatBrut = AFormat;
}

// Turns the raw bytes into an article once; later calls return at the first line. The block must
// be a TNetXi, as the article is laid out for its table.
void TCommandeModificationArticleElementaire::DecoderArticle() {
  if (FArticle) return;
  auto* table = dynamic_cast<TNetXi*>(FNetDonnee);
  if (!table) throw EInvalidCast(u"Invalid class typecast");
  // Number 0 refers to no existing article: the contents come from the bytes below, if there are
  // any.
  FArticle = Nouveau<TArticleNetXiSerialise>(table, 0);
  if (FFormateurBrut) {
    FFormatBrut->Deserialiser(FArticle->CommeInterface(), FFormateurBrut);
    // The formatter goes before its stream, and the raw bytes aren't kept beside the decoded
    // article.
    std::exchange(FFormateurBrut, nullptr)->Liberer();
    FFluxBrut.reset();
  }
}

TArticleNetXiSerialise* TCommandeModificationArticleElementaire::Article() {
  DecoderArticle();
  return FArticle;
}

// Not a plain accessor: on a command just read, it decodes the whole article.
uint32_t TCommandeModificationArticleElementaire::Ident() { return Article()->Ident(); }

// Passes the Ident and not a number, as article numbers belong to one copy of the table while
// Idents are shared between copies.
TRef<IResultat> TCommandeModificationArticleElementaire::ExecuterSurTable(TNetXi* ATable) {
  TArticleNetXiSerialise* article = Article();
  TRef<IResultat> erreur;
  ATable->AppliquerCommandeArticle(erreur, article->Enregistrement(), FGenreModification, article->Ident());
  return erreur;
}

// --- articles deleted -------------------------------------------------------------------------

TCommandeSuppressionArticles::TCommandeSuppressionArticles() = default;

// The numbers are copied, so the caller's span needn't outlive the call.
TCommandeSuppressionArticles::TCommandeSuppressionArticles(TNetXi* ATable, std::span<const uint32_t> ANumeros)
    : TCommandeModificationArticle(ATable, {TypeActionCommandeSerialisee::ACS_EcritureDansFichier,
                                            TypeActionCommandeSerialisee::ACS_DiffusionClient}),
      FNumeros(ANumeros.begin(), ANumeros.end()) {}

// Translates the local numbers into Idents, which other copies of the base can resolve.
void TCommandeSuppressionArticles::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireContenu(AFormateur, AFormat);
  auto* table = dynamic_cast<TNetXi*>(FNetDonnee);
  AFormateur->EcrireInt32(static_cast<int32_t>(FNumeros.size()));
  // Writes one value per number even when there is no Ident to give, so the count above stays
  // true. Numbers 12 and 0 give a count of 2, then the Ident of 12, then 0, which the reader
  // drops.
  for (uint32_t n : FNumeros)
    AFormateur->EcrireUInt32(n == 0 || !table || !table->Table() ? 0 : table->Table()->IdentParNumeroObligatoire(n));
}

void TCommandeSuppressionArticles::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireContenu(AFormateur, AFormat);
  auto* table = dynamic_cast<TNetXi*>(FNetDonnee);
  const int32_t n = AFormateur->LireInt32();
  // Refused before the loop, which would otherwise take a negative count for an empty list.
  if (n < 0) throw EReadError(u"Nombre d'articles négatif");
  FNumeros.clear();
  for (int32_t i = 0; i < n; ++i) {
    // Read before any test, so that a dropped Ident is still consumed. From Idents 501, 0 and 503,
    // with 503 unknown here, only the number of 501 is kept.
    const uint32_t ident = AFormateur->LireUInt32();
    const uint32_t numero = table && table->Table() && ident ? table->Table()->NumeroParIdent(ident) : 0;
    if (numero != 0) FNumeros.push_back(numero);
  }
}

TRef<IResultat> TCommandeSuppressionArticles::ExecuterSurTable(TNetXi* ATable) {
  TRef<IResultat> erreur;
  ATable->AppliquerCommandeSuppression(erreur, FNumeros);
  return erreur;
}

// --- parameters --------------------------------------------------------------------------------

TCommandeModificationParametreBase::TCommandeModificationParametreBase() = default;

TCommandeModificationParametreBase::TCommandeModificationParametreBase(TNetDonneeParametresBase* ABloc,
                                                                       String ANomParametres,
                                                                       int32_t ACodeModification,
                                                                       std::span<ICustomParametre* const> AParametres)
    : TCommandeModification(static_cast<TCustomNetDonnee*>(ABloc),
                            {TypeActionCommandeSerialisee::ACS_EcritureDansFichier,
                             TypeActionCommandeSerialisee::ACS_DiffusionClient}),
      FNomParametres(std::move(ANomParametres)), FCodeModification(ACodeModification) {
  // Keyed by each parameter's own name, the one EcrireContenu writes beside the object.
  for (ICustomParametre* p : AParametres) FParametres.Ajouter(p->GetNom(), p);
}

void TCommandeModificationParametreBase::EcrireContenu(IFormatter* AFormateur,
                                                       TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireContenu(AFormateur, AFormat);
  AFormateur->EcrireString(FNomParametres);
  AFormateur->EcrireInt32(FCodeModification);
  // The count comes first, as it alone tells the reader how many pairs follow.
  AFormateur->EcrireInt32(static_cast<int32_t>(FParametres.Count()));
  for (const auto& [nom, parametre] : FParametres.Elements()) {
    AFormateur->EcrireString(nom);
    AFormateur->EcrireObjet(parametre.Get(), TFSElements::ClasseFormat());
  }
}

void TCommandeModificationParametreBase::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireContenu(AFormateur, AFormat);
  FNomParametres = AFormateur->LireString();
  FCodeModification = AFormateur->LireInt32();
  const int32_t n = AFormateur->LireInt32();
  if (n < 0) throw EReadError(u"Nombre de paramètres négatif");
  for (int32_t i = 0; i < n; ++i) {
    const String nom = AFormateur->LireString();
    TRef<IInterface> objet = AFormateur->LireInterface(TFSElements::ClasseFormat());
    TRef<ICustomParametre> parametre = Supports<ICustomParametre>(objet);
    // An object of another kind stops the reading instead of being skipped.
    if (!parametre) throw EIntfCastError(u"Interface not supported");
    // The name travels beside the object, so it is put back on the parameter before the dictionary
    // files it under that name.
    parametre->SetNom(nom);
    FParametres.Ajouter(nom, parametre.Get());
  }
}

// --- notifications -----------------------------------------------------------------------------

TCommandeNotification::TCommandeNotification(TNetDonneeNotification* ABloc, const TGUID& AGuidService,
                                             int32_t AIndiceMethode, TBytes AParametres, TBytes ADonneesAnnexes,
                                             int32_t AAutorisations, std::vector<TGUID> ADestinataires,
                                             int32_t ANumeroAppel)
    : TImplemente(static_cast<TCustomNetDonnee*>(ABloc), {TypeActionCommandeSerialisee::ACS_DiffusionClient}),
      GuidService(AGuidService), IndiceMethode(AIndiceMethode), Parametres(std::move(AParametres)),
      DonneesAnnexes(std::move(ADonneesAnnexes)), Autorisations(AAutorisations),
      Destinataires(std::move(ADestinataires)), NumeroAppel(ANumeroAppel) {}

// Both byte blocks and the recipient list carry their lengths, so a reader can take the command
// whole even if it isn't addressed to it.
void TCommandeNotification::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::EcrireContenu(AFormateur, AFormat);
  AFormateur->EcrireGUID(GuidService);
  AFormateur->EcrireInt32(IndiceMethode);
  AFormateur->EcrireBytes(Parametres);
  AFormateur->EcrireBytes(DonneesAnnexes);
  AFormateur->EcrireInt32(Autorisations);
  AFormateur->EcrireInt32(static_cast<int32_t>(Destinataires.size()));
  for (const TGUID& g : Destinataires) AFormateur->EcrireGUID(g);
  AFormateur->EcrireInt32(NumeroAppel);
}

void TCommandeNotification::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TCommandeModification::LireContenu(AFormateur, AFormat);
  GuidService = AFormateur->LireGUID();
  IndiceMethode = AFormateur->LireInt32();
  Parametres = AFormateur->LireBytes();
  DonneesAnnexes = AFormateur->LireBytes();
  Autorisations = AFormateur->LireInt32();
  const int32_t k = AFormateur->LireInt32();
  if (k < 0) throw EReadError(u"Nombre de destinataires négatif");
  // Replaces any earlier list. With a count of zero it stays empty, and Executer then delivers to
  // nobody.
  Destinataires.clear();
  for (int32_t i = 0; i < k; ++i) Destinataires.push_back(AFormateur->LireGUID());
  NumeroAppel = AFormateur->LireInt32();
}

namespace {

// Whether the sender addressed this process.  It names its own images of
// the parties it notifies: in-process that is the receiving peer itself;
// across processes, the receiving peer is an image of the sender, reached
// through local parties that know the identifiers of their images over
// there.
bool EstDestinataire(IInterlocuteur* AInterlocuteur, const std::vector<TGUID>& ADestinataires) {
  // A party is named by its own identifier or by that of one of its images.
  const auto nomme = [&](IInterlocuteur* AI) {
    if (std::find(ADestinataires.begin(), ADestinataires.end(), AI->GetIdentifiant()) != ADestinataires.end())
      return true;
    for (const TGUID& id : AI->GetIdentifiantsImage())
      if (std::find(ADestinataires.begin(), ADestinataires.end(), id) != ADestinataires.end()) return true;
    return false;
  };
  if (nomme(AInterlocuteur)) return true;
  // A local peer that isn't named is no recipient. Only an image is worth the search through its
  // connections.
  if (!AInterlocuteur->EstImage()) return false;
  // For example, the list holds G and the peer is an image with another identifier: it matches if
  // a local party connected to it has G among its image identifiers. Connected images are passed
  // over.
  for (const TRef<IInterlocuteur>& local : AInterlocuteur->GetInterlocuteursConnectes())
    if (local && !local->EstImage() && nomme(local.Get())) return true;
  return false;
}

} // namespace

// Does nothing for a missing peer or one that isn't addressed. Otherwise the flags choose between
// a service call and a reply; with neither flag, nothing happens.
void TCommandeNotification::Executer(IInterlocuteur* AInterlocuteur) {
  if (!AInterlocuteur || !EstDestinataire(AInterlocuteur, Destinataires)) return;
  // Tested first, and it returns: flags 0x100010 carry both bits, yet the command is only invoked,
  // never treated as a reply.
  if (Autorisations & AutorisationNotificationAInvoquer) {
    // Only the missing proxy is absorbed; any other exception from the call reaches the caller.
    try {
      AInterlocuteur->GetGestionnaireInvocateursMultiplesCS()->InvoquerService(
          GuidService, IndiceMethode, Parametres, DonneesAnnexes, AInterlocuteur->GetGestionDonneesAnnexes().Get(),
          AInterlocuteur->GetContexteSerialisation().Get(), Autorisations, TousLesTypesDeClient);
    } catch (const EProxyNonRecense_GraveNePasIgnorer&) {
      // No local subscriber for that service.
    }
    return;
  }
  if (Autorisations & AutorisationReponseAsynchrone) {
    TRef<IGestionnaireReponsesServicesInvocables> reponses = AInterlocuteur->GetGestionnaireReponses();
    if (!reponses) return;
    // Method index -1 marks a call that ends without a reply to pass on, so its wait is simply
    // closed. Any other index comes with reply data in Parametres. NumeroAppel tells which waiting
    // call is meant.
    if (IndiceMethode == -1) reponses->TerminerAttente(NumeroAppel, false, String());
    else
      reponses->TransmettreReponse(NumeroAppel, IndiceMethode, AInterlocuteur->GetContexteSerialisation().Get(),
                                   Parametres, Autorisations);
  }
}

// Readers of "CMD" records find the commands by their alias from the start.
namespace {
// The value itself is of no use: initialising it runs the declarations before any record is read.
// A new command class needs its own line here, or its alias is unknown until something else
// declares the class.
const bool GCommandesDeclarees = [] {
  TCommandeModificationArticleElementaire::MetaInfoClasse();
  TCommandeSuppressionArticles::MetaInfoClasse();
  TCommandeModificationParametreBase::MetaInfoClasse();
  TCommandeNotification::MetaInfoClasse();
  TSingletonMetaInfo::GetMetaInfo(IAvecAliasCommande::IID, IAvecAliasCommande::NomInterface);
  TSingletonMetaInfo::GetMetaInfo(IAliasCommande::IID, IAliasCommande::NomInterface);
  TSingletonMetaInfo::GetMetaInfo(IFSFichierCommandes::IID, IFSFichierCommandes::NomInterface);
  return true;
}();
} // namespace

} // namespace Quorlin

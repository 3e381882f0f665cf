/*
 * Converts the outbox tables between their stored and in-memory forms, declares them to the
 * persistence engine and ties the base's transactions to those of its store. Stored rows refer to
 * their parent by identifier and rows in memory by number, so the conversions translate each
 * reference through the parent table. The version set on the base decides which form of the mails
 * is declared. The base also owns its peer and its services, which it releases in a fixed order.
 */
#include "outbox/NetBaseBBEE.h"

#include "database/persistence/DictionnaireConvertisseurs.h"
#include "communication/Interlocuteur.h"
#include "database/store/MonoFichierTransactionnel.h"

namespace Quorlin {

// --- stored tables ---------------------------------------------------------------------------------

TNetXiBBEE::TNetXiBBEE(const TypeCreationNetXi& ACreation)
    : TNetXiTrans(ACreation), FBaseBBEE(dynamic_cast<TBaseXiBBEE*>(ACreation.Owner)) {}

// Turns a stored parent identifier into the parent's number in ACible. The parent row therefore
// has to be loaded already, and a failed lookup is reported through AErreur. IdentDe is the
// reverse, used on writing.
uint32_t TNetXiBBEE::NumeroDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t AIdent) {
  return ConvertirIdentEnNumero(ACible, AIdent, true, Table(), AErreur, false, 0);
}

uint32_t TNetXiBBEE::IdentDe(TRef<IErreur>& AErreur, TXiClientServeur_* ACible, uint32_t ANumero) {
  return ConvertirNumeroEnIdent(ACible, ANumero, true, Table(), AErreur, false, 0);
}

// The values are assigned by position, here and in the conversions below that use braces:
// reordering the fields of either structure would silently mix columns of compatible types.
void TNetExpediteur::NetVersXi(TRef<IErreur>&, const TypeNetExpediteur& N, TypeExpediteur& A) {
  A = {N.Ident, N.AdresseEMail, N.EstPartagee};
}
void TNetExpediteur::XiVersNet(TRef<IErreur>&, const TypeExpediteur& A, TypeNetExpediteur& N) {
  N = {A.Ident, A.AdresseEMail, A.EstPartagee};
}

// The parent is the sender, so Expediteurs() is the table searched. Email and secret question rows
// do the same, whereas recipients refer to Emails().
void TNetCleChiffrement::NetVersXi(TRef<IErreur>& E, const TypeNetCleChiffrement& N, TypeCleChiffrement& A) {
  A = {N.Ident, NumeroDe(E, BaseBBEE()->Expediteurs(), N.IdentExpediteur), N.EmpreinteCleRecuperation,
       N.CleChiffrement};
}
void TNetCleChiffrement::XiVersNet(TRef<IErreur>& E, const TypeCleChiffrement& A, TypeNetCleChiffrement& N) {
  N = {A.Ident, IdentDe(E, BaseBBEE()->Expediteurs(), A.NumeroExpediteur), A.EmpreinteCleRecuperation,
       A.CleChiffrement};
}

void TNetEmail::NetVersXi(TRef<IErreur>& E, const TypeNetEmail& N, TypeEmail& A) {
  A = {N.Ident,         NumeroDe(E, BaseBBEE()->Expediteurs(), N.IdentExpediteur),
       N.MessageId,     N.Sujet,
       N.Date,          N.NomExpediteur,
       N.AUnePieceJointe, N.EstCompresse};
}
// Filled field by field, so this direction does not depend on the order of the stored structure's
// fields, unlike NetVersXi above.
void TNetEmail::XiVersNet(TRef<IErreur>& E, const TypeEmail& A, TypeNetEmail& N) {
  N.Ident = A.Ident;
  N.IdentExpediteur = IdentDe(E, BaseBBEE()->Expediteurs(), A.NumeroExpediteur);
  N.MessageId = A.MessageId;
  N.Sujet = A.Sujet;
  N.Date = A.Date;
  N.NomExpediteur = A.NomExpediteur;
  N.AUnePieceJointe = A.AUnePieceJointe;
  N.EstCompresse = A.EstCompresse;
}

// The old form has no compression field, so its mails are loaded as not compressed. In memory they
// are then ordinary TypeEmail rows, which the current form can write.
void TNetEmailAvant1_0_1_0::NetVersXi(TRef<IErreur>& E, const TypeNetEmailAvant1_0_1_0& N, TypeEmail& A) {
  A = {N.Ident,         NumeroDe(E, BaseBBEE()->Expediteurs(), N.IdentExpediteur),
       N.MessageId,     N.Sujet,
       N.Date,          N.NomExpediteur,
       N.AUnePieceJointe, false};
}

// The only table here whose parent is the mail: mails must be read before recipients, or the
// number could not be found.
void TNetDestinataire::NetVersXi(TRef<IErreur>& E, const TypeNetDestinataire& N, TypeDestinataire& A) {
  A = {N.Ident,  NumeroDe(E, BaseBBEE()->Emails(), N.IdentEmail), N.AdresseDestinataire, N.GenreDestinataire,
       N.Statut, N.DerniereErreur, N.NomDestinataire};
}
void TNetDestinataire::XiVersNet(TRef<IErreur>& E, const TypeDestinataire& A, TypeNetDestinataire& N) {
  N = {A.Ident,  IdentDe(E, BaseBBEE()->Emails(), A.NumeroEmail), A.AdresseDestinataire, A.GenreDestinataire,
       A.Statut, A.DerniereErreur, A.NomDestinataire};
}

void TNetQuestionSecrete::NetVersXi(TRef<IErreur>& E, const TypeNetQuestionSecrete& N, TypeQuestionSecrete& A) {
  A = {N.Ident, NumeroDe(E, BaseBBEE()->Expediteurs(), N.IdentExpediteur), N.QuestionSecrete, N.NomUtilisateur};
}
void TNetQuestionSecrete::XiVersNet(TRef<IErreur>& E, const TypeQuestionSecrete& A, TypeNetQuestionSecrete& N) {
  N = {A.Ident, IdentDe(E, BaseBBEE()->Expediteurs(), A.NumeroExpediteur), A.QuestionSecrete, A.NomUtilisateur};
}

// --- table declarations ----------------------------------------------------------------------------

void TInstanciateurExpediteur::Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise) {
  // The name is the table's key in the base: TableStockee finds a table by it, as DefinirVersion
  // does with EMAIL. Renaming one here means renaming it there.
  ABase->Declarer(&CreerNetDonnee<TNetExpediteur>, &TXiExpediteur::Classe(), u"EXPEDITEUR",
                                           ATailleMoyenne, ACacheServeurOptimise);
}

void TInstanciateurCleChiffrement::Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne,
                                              bool ACacheServeurOptimise) {
  ABase->Declarer(&CreerNetDonnee<TNetCleChiffrement>, &TXiCleChiffrement::Classe(),
                                               u"CLECHIFFREMENT", ATailleMoyenne, ACacheServeurOptimise);
}

void TInstanciateurEmail::Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne, bool ACacheServeurOptimise) {
  // Read at the moment of declaration. If the version changes afterwards the choice made here is
  // stale, which is why DefinirVersion checks it and declares again.
  const bool ancienne = TNetBaseBBEE::EmailsSansCompression(ABase->GetVersion());
  ABase->Declarer(ancienne ? &CreerNetDonnee<TNetEmailAvant1_0_1_0> : &CreerNetDonnee<TNetEmail>,
                                      &TXiEmail::Classe(), u"EMAIL", ATailleMoyenne, ACacheServeurOptimise);
}

void TInstanciateurDestinataire::Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne,
                                            bool ACacheServeurOptimise) {
  ABase->Declarer(&CreerNetDonnee<TNetDestinataire>, &TXiDestinataire::Classe(),
                                             u"DESTINATAIRE", ATailleMoyenne, ACacheServeurOptimise);
}

void TInstanciateurQuestionSecrete::Instancier(TNetBaseBBEE* ABase, int32_t ATailleMoyenne,
                                               bool ACacheServeurOptimise) {
  ABase->Declarer(&CreerNetDonnee<TNetQuestionSecrete>, &TXiQuestionSecrete::Classe(),
                                                 u"QUESTIONSECRETE", ATailleMoyenne, ACacheServeurOptimise);
}

// --- the base --------------------------------------------------------------------------------------

TNetBaseBBEE::TNetBaseBBEE(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                           IPersonnalisationNetBase* APersonnalisation, IInformationApplication* AInfoApplication)
    : TNetBaseTrans(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication),
      FBaseBBEE(dynamic_cast<TBaseXiBBEE*>(ABaseXi)) {}

// The services go first, while the peer they were built on still exists. The base then lets go of
// the peer before closing it, and last removes its transaction handler, so that no event reaches a
// destroyed object.
TNetBaseBBEE::~TNetBaseBBEE() {
  FServices.clear();
  if (FInterlocuteurPropre) {
    // Detached before Fermer, so the base no longer refers to a peer that is closing.
    DefinirInterlocuteur(nullptr);
    FInterlocuteurPropre->Fermer();
  }
  if (TGestionnaireInvocateursMultiples* evenements = Evenements())
    evenements->GetInvocateur<TEvenementTransaction>()->Desabonner(
        TEvenementTransaction::De<&TNetBaseBBEE::SurTransaction>(this));
}

// Creates the base's own peer and subscribes to transaction events. Services can be added only
// after this, as InstancierServices needs the peer. The destructor undoes both steps.
void TNetBaseBBEE::AfterConstruction() {
  TNetBaseTrans::AfterConstruction();
  FInterlocuteurPropre = Nouveau<TInterlocuteur>(RolesInterlocuteurBBEE, nullptr, nullptr, false, nullptr, nullptr,
                                                 false, nullptr, nullptr);
  DefinirInterlocuteur(FInterlocuteurPropre.Get());
  if (TGestionnaireInvocateursMultiples* evenements = Evenements())
    evenements->GetInvocateur<TEvenementTransaction>()->Abonner(
        TEvenementTransaction::De<&TNetBaseBBEE::SurTransaction>(this), false);
}

void TNetBaseBBEE::Declarer(TCreateurNetDonnee ACreateur, const TClasse* AClasseXi, const String& ANom,
                            int32_t ATailleMoyenne, bool ACacheServeurOptimise) {
  // Compared with the version of the file read, which keeps three numbers.
  DeclarerDonnee(ACreateur, AClasseXi, ANom, TypeVersion::Create(VersionTablesBBEE, 3, false), ATailleMoyenne,
                 ACacheServeurOptimise, false, TypeSensibiliteDonnees::SD_Normale);
}

// Gives null both for an unknown name and for a table that is not a TNetXiBBEE, so the caller has
// to test the result.
TNetXiBBEE* TNetBaseBBEE::TableStockee(const String& ANom) { return dynamic_cast<TNetXiBBEE*>(TrouverDonnee(ANom)); }

// Parents come before the tables that refer to them: senders first, mails before recipients.
// DefinirVersion runs this again after emptying the declarations, so it must stay repeatable.
void TNetBaseBBEE::InstancierTables() {
  TNetBaseTrans::InstancierTables();
  TInstanciateurExpediteur::Instancier(this, TailleMoyenneArticleBBEE, false);
  TInstanciateurCleChiffrement::Instancier(this, TailleMoyenneArticleBBEE, false);
  TInstanciateurEmail::Instancier(this, TailleMoyenneArticleBBEE, false);
  TInstanciateurDestinataire::Instancier(this, TailleMoyenneArticleBBEE, false);
  TInstanciateurQuestionSecrete::Instancier(this, TailleMoyenneArticleBBEE, false);
}

// Matches the wrong version in its full form and in the three-number form read from a header.
// DefinirVersion then puts VersionTablesBBEE in its place.
bool TNetBaseBBEE::EstVersionErronee(const TypeVersion& AVersion) {
  // The file header keeps three numbers: 2019.0.0.1 reads as 2019.0.0.
  return AVersion == VersionErroneeBBEE ||
         (AVersion.Nombre() == 3 && AVersion == TypeVersion::Create(VersionErroneeBBEE, 3, false));
}

void TNetBaseBBEE::DefinirVersion(const TypeVersion& AVersion, bool AEstVersionFichier) {
  TNetBaseTrans::DefinirVersion(EstVersionErronee(AVersion) ? VersionTablesBBEE : AVersion, AEstVersionFichier);
  // Every version of the outbox shares its first two numbers, so the engine
  // never declares the tables again: the mails' form must follow the
  // version here, or a base read in the old form would be written in it
  // under the new version's header.
  TNetXiBBEE* emails = TableStockee(u"EMAIL");
  // Compares the form declared with the form the version calls for. Example: the current form is
  // declared and an old file sets its version; the cast gives null, so false meets true and the
  // tables are declared again. When both agree, or when no mail table exists yet, nothing is
  // touched.
  if (emails && (dynamic_cast<TNetEmailAvant1_0_1_0*>(emails) != nullptr) != EmailsSansCompression(GetVersion())) {
    // Empties the base before the new declaration, so this has to happen before the rows are read,
    // not after.
    ViderDonnees();
    InstancierTables();
  }
}

bool TNetBaseBBEE::CommandesLisiblesSurConversion(const TypeVersion& AVersionStockee,
                                                  const TypeVersion& AVersionCourante) {
  // Both versions are cut to three numbers, so a difference in the fourth does not count.
  const TypeVersion stockee = TypeVersion::Create(AVersionStockee, 3, true);
  const TypeVersion courante = TypeVersion::Create(AVersionCourante, 3, true);
  // Only steps forward are listed: 1.0.0 to 1.0.1 or 1.0.2, and 1.0.1 to 1.0.2. Equal versions, a
  // step back such as 1.0.1 to 1.0.0, and any version not named give false, so a new version has
  // to be added here by hand.
  if (stockee == TypeVersion{1, 0, 0}) return courante == TypeVersion{1, 0, 1} || courante == TypeVersion{1, 0, 2};
  if (stockee == TypeVersion{1, 0, 1}) return courante == TypeVersion{1, 0, 2};
  return false;
}

bool TNetBaseBBEE::AccepteCommandesSurConversion() {
  return CommandesLisiblesSurConversion(GetVersion(), GetVersionLogiciel());
}

int32_t TNetBaseBBEE::ControlerFichier(IListeNetFormatterClass* AListe, int32_t ACodeEntete,
                                       const TClasseNetFormatter* AClasse, const TypeVersion& AVersionFichier,
                                       uint8_t AGenreFichier, TRef<IResultat>& AErreur) {
  const int32_t r =
      TNetBaseTrans::ControlerFichier(AListe, ACodeEntete, AClasse, AVersionFichier, AGenreFichier, AErreur);
  // Negative codes pass unchanged and the rest become 1: -2 stays -2, while 0 and 5 both give 1.
  // AErreur is left as the inherited check set it.
  return r < 0 ? r : 1;
}

void TNetBaseBBEE::SurTransaction(ITransactionBase* ATransaction, TypeEvenementTransaction AEvenement) {
  // The store's transaction follows the base's: held in a read bracket from
  // its start (the store's persistence thread applies nothing meanwhile),
  // and what a rolled back transaction wrote to the store goes with it.
  if (!FMonoFichier || !ATransaction || ATransaction->GetNiveau() != 0) return;
  // Only level 0 gets this far, so a nested transaction neither opens nor closes the bracket. The
  // flag records whether InterdireEcriture granted it, and a second start does not ask again while
  // it is held.
  if (AEvenement == TypeEvenementTransaction::evtTransactionDebut) {
    if (!FParentheseTransaction) FParentheseTransaction = FMonoFichier->InterdireEcriture(true);
    return;
  }
  // The commands were stored before this event, with the store's writes of
  // the transaction; whatever the transaction wrote besides is committed now.
  if (AEvenement == TypeEvenementTransaction::evtTransactionRollback) FMonoFichier->Rollback();
  else if (FParentheseTransaction) FMonoFichier->Commit();
  // Released after the commit or rollback, so the persistence thread cannot step in between. The
  // flag is cleared first and ensures that AutoriserEcriture answers one granted bracket exactly
  // once.
  if (FParentheseTransaction) {
    FParentheseTransaction = false;
    FMonoFichier->AutoriserEcriture();
  }
}

// Lets the engine create another base of this same class without knowing it; the caller receives a
// plain TNetBase pointer.
TNetBase* TNetBaseBBEE::NouvelleInstance(uint32_t AGenre, TBaseXi* ABaseXi, uint8_t AOptions,
                                         IPersonnalisationNetBase* APersonnalisation,
                                         IInformationApplication* AInfoApplication) {
  return Nouveau<TNetBaseBBEE>(AGenre, ABaseXi, AOptions, APersonnalisation, AInfoApplication);
}

} // namespace Quorlin
